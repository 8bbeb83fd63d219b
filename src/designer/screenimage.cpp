#include "designer/screenimage.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/pngfile.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/programfiles.h"
#include "framework/exchange/safetycopy.h"
#include "framework/records/dbrecord.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

namespace panolcd {

std::vector<std::uint8_t> ScreenPng(const ScreenScene& scene, const GuiTextRenderer* text) {
    const LcdRect area = ScreenScene::LcdArea(scene.Zoom());
    Raster raster(area.right, area.bottom, Colour::White);
    scene.Paint(raster, text);
    PalettePicture picture;
    picture.width = raster.Width();
    picture.height = raster.Height();
    for (int c = 0; c < Index(Colour::Count); ++c) {
        const Rgb rgb = RgbOf(static_cast<Colour>(c));
        picture.palette.push_back({rgb.r, rgb.g, rgb.b});
    }
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            picture.pixels.push_back(Index(raster.At(x, y)));
    return WritePng(picture);
}

std::vector<std::uint8_t> ScreenBmp(const ScreenScene& scene) {
    return WriteMonoBmp(scene.PaintLcd().Image());
}

std::optional<std::string> SaveScreenImageBesideProject(TDBRecordObj& screen, std::uint32_t layers,
                                                        bool helpMode) {
    const ScreenRecordView view(screen.RecData);
    const std::string stem =
        view.ScrSymb().empty() ? "Scr" + std::to_string(view.ScrNum()) : view.ScrSymb();
    const std::string file = ExtractFilePath(ProjectFileName()) + stem + ".bmp";
    const std::string refused = Utf8ToCp1250("Obrázek nelze uložit do ") + FileNameText(file);
    if (IsInstalledFile(EnvCtx().settings, file)) {
        MsgBox("", refused, mb::kIconError | mb::kOk);
        return std::nullopt;
    }
    // Unscrolled, without the selection marks: what the LCD shows.
    ScreenScene still(1);
    still.Load(screen);
    still.SetLayers(layers, helpMode);
    const std::vector<std::uint8_t> bytes = ScreenBmp(still);
    // Put in place whole, so that a failed write keeps the previous picture; no safety copy, the
    // picture is made again at any time.
    int code = 0;
    std::unique_ptr<ReplacingFile> out = ReplacingFile::Create(file, code);
    if (out != nullptr)
        out->SetCopyName({});
    if (out == nullptr ||
        !out->Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) ||
        !out->Commit()) {
        MsgBox("", refused, mb::kIconError | mb::kOk);
        return std::nullopt;
    }
    MsgBox("", Utf8ToCp1250("Uloženo do ") + FileNameText(file), mb::kIconInformation | mb::kOk);
    return file;
}

} // namespace panolcd
