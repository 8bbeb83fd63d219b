/*
 * Turns screens into image file bytes. It produces colour PNGs of the designer view through a
 * Raster and the Colour palette, one-bit BMPs and two-colour PNGs of the LCD picture, and a
 * contact sheet of several LCD pictures. The other functions only return bytes.
 * SaveScreenImageBesideProject additionally writes a BMP beside the project file, reporting
 * success or refusal in a message box.
 */
#include "designer/screenimage.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/pngfile.h"
#include "designer/pictureoutput.h"
#include "designer/terminalview.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/programfiles.h"
#include "framework/records/dbrecord.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"

#include <algorithm>

namespace panolcd {
namespace {

std::vector<std::uint8_t> RasterPng(const Raster& raster) {
    PalettePicture picture;
    picture.width = raster.Width();
    picture.height = raster.Height();
    // The palette has one entry per Colour in enum order, so each pixel's palette index is simply
    // Index of its colour. Pixels are stored row by row from the top.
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

} // namespace

std::vector<std::uint8_t> ScreenPng(const ScreenScene& scene, const GuiTextRenderer* text) {
    const LcdRect area = ScreenScene::LcdArea(scene.Zoom());
    // The canvas runs from the origin to the LCD area's far edges at the scene's zoom.
    Raster raster(area.right, area.bottom, Colour::White);
    scene.Paint(raster, text);
    return RasterPng(raster);
}

std::vector<std::uint8_t> ScreenBmp(const ScreenScene& scene) {
    return WriteMonoBmp(scene.PaintLcd().Image());
}

std::vector<std::uint8_t> TerminalBmp(const BmpImage& lcd, int zoom) {
    return WriteMonoBmp(ZoomedImage(lcd, zoom));
}

std::vector<std::uint8_t> TerminalPng(const BmpImage& lcd, int zoom) {
    const BmpImage zoomed = ZoomedImage(lcd, zoom);
    // The ink values are used directly as palette indices, 0 being white paper and 1 black ink.
    PalettePicture picture{zoomed.width, zoomed.height, {{255, 255, 255}, {0, 0, 0}}, zoomed.ink};
    return WritePng(picture);
}

std::vector<std::uint8_t> ContactSheetPng(const std::vector<SheetScreen>& screens, int zoom,
                                          const GuiTextRenderer* text) {
    if (screens.empty())
        return {};
    constexpr int kColumns = 3;
    constexpr int kGap = 8;
    int lcdWidth = 0;
    int lcdHeight = 0;
    for (const SheetScreen& screen : screens) {
        // Cells are sized by the largest screen, so every cell has the same size. At zoom 2 with
        // 128×64 and 240×128 screens, a cell is 480+2+8=490 wide.
        lcdWidth = std::max(lcdWidth, screen.lcd.width * zoom);
        lcdHeight = std::max(lcdHeight, screen.lcd.height * zoom);
    }
    const int captionHeight = text != nullptr ? text->LineHeight() + 2 : 0;
    const int cellWidth = lcdWidth + 2 + kGap; // the frame, then the gap
    const int cellHeight = lcdHeight + 2 + captionHeight + kGap;
    const int count = static_cast<int>(screens.size());
    const int columns = std::min(count, kColumns);
    // With 4 screens this gives 3 columns and 2 rows, and with 490-wide cells the sheet is
    // 8+3×490=1478 pixels wide.
    const int rows = (count + kColumns - 1) / kColumns;
    Raster sheet(kGap + columns * cellWidth, kGap + rows * cellHeight, Colour::White);
    for (int i = 0; i < count; ++i) {
        const SheetScreen& screen = screens[static_cast<std::size_t>(i)];
        // Screen i sits in column i%3 and row i/3; screen 4 starts at left 8+490.
        const int left = kGap + i % kColumns * cellWidth;
        const int top = kGap + i / kColumns * cellHeight;
        // The frame follows each screen's own size, so a smaller screen sits framed in the
        // top-left corner of its cell.
        const int right = left + screen.lcd.width * zoom + 1;
        const int bottom = top + screen.lcd.height * zoom + 1;
        for (int x = left; x <= right; ++x) {
            sheet.Set(x, top, Colour::Grey);
            sheet.Set(x, bottom, Colour::Grey);
        }
        for (int y = top; y <= bottom; ++y) {
            sheet.Set(left, y, Colour::Grey);
            sheet.Set(right, y, Colour::Grey);
        }
        // Each LCD pixel becomes a zoom×zoom block through integer division. Only ink is drawn,
        // and paper stays white.
        for (int y = 0; y < screen.lcd.height * zoom; ++y)
            for (int x = 0; x < screen.lcd.width * zoom; ++x)
                if (screen.lcd.Ink(x / zoom, y / zoom))
                    sheet.Set(left + 1 + x, top + 1 + y, Colour::Black);
        if (text != nullptr) {
            // The clip covers the caption row under the frame, as wide as the cell without its
            // gap.
            const LcdRect clip{left, bottom + 1, left + cellWidth - kGap,
                               bottom + 1 + captionHeight};
            text->DrawText(sheet, clip, left, bottom + 2, screen.caption, Colour::Black);
        }
    }
    return RasterPng(sheet);
}

std::optional<std::string> SaveScreenImageBesideProject(TDBRecordObj& screen, std::uint32_t layers,
                                                        bool helpMode) {
    // The folder beside the project, where a replaced file may be the user's own: its previous
    // version stays as the safety copy.
    constexpr bool kSafetyCopy = true;
    const ScreenRecordView view(screen.RecData);
    const std::string project = ProjectFileName();
    std::string file =
        ExtractFilePath(project) + ScreenFileStem(view) + (helpMode ? "_help" : "") + ".bmp";
    // Shows the error and yields an empty optional, which the caller returns.
    const auto refuse = [](const std::string& text) {
        MsgBox("", FileNameText(text), mb::kIconError | mb::kOk);
        return std::nullopt;
    };
    const std::string refused = Utf8ToCp1250("Obrázek nelze uložit do ");
    // The installed program's own files are refused before the output rules are checked.
    if (IsInstalledFile(EnvCtx().settings, file))
        return refuse(refused + file);
    if (auto failure = CheckPictureOutput(file, ProjectFiles(project), kSafetyCopy))
        return refuse(refused + *failure);
    // Unscrolled, without the selection marks: what the LCD shows.
    ScreenScene still(1);
    // A fresh zoom-1 scene loaded from the record keeps the open window's scrolling and selection
    // marks out. It keeps its current layers with the help mode set, while the `layers` argument
    // is applied only when painting.
    still.Load(screen);
    still.SetLayers(still.Layers(), helpMode);
    const std::vector<std::uint8_t> bytes = WriteMonoBmp(still.PaintLcd(layers).Image());
    if (auto failure = WritePicture(file, bytes, kSafetyCopy))
        return refuse(*failure);
    MsgBox("", Utf8ToCp1250("Uloženo do ") + FileNameText(file), mb::kIconInformation | mb::kOk);
    return file;
}

} // namespace panolcd
