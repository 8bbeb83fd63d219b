// Screens of any project that loads, drawn at every zoom as --render draws them: in the
// designer's view with and without the help screen, and as the terminal shows them.

#include "support.h"

#include "designer/fonttext.h"
#include "designer/raster.h"
#include "designer/screenimage.h"
#include "designer/screenscene.h"
#include "framework/records/database.h"
#include "project/dbtypes.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"

using namespace panolcd;
using namespace panolcd::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    // Beside the sample's fonts and pictures, which its banks name.
    if (!LoadProjectFile(ScratchFile("INPUT.LCD", AsText(data, size))).ok)
        return 0;
    static const FontTextRenderer text(PANOLCD_FUZZ_DEFAULT_FONT);
    for (TDataBase* screens : FindProjectDBs(kDBScreens)) {
        for (int i = 0; i < screens->Count(); ++i) {
            TDBRecordObj* screen = screens->Record(i);
            if (screen == nullptr)
                continue;
            for (const int zoom : {1, 2, 4}) {
                ScreenScene scene(zoom);
                scene.Load(*screen);
                const std::uint32_t layers = scene.Layers();
                for (const bool help : {false, true}) {
                    scene.SetLayers(layers, help);
                    const LcdRect area = ScreenScene::LcdArea(zoom);
                    Raster raster(area.right, area.bottom);
                    scene.Paint(raster, &text);
                    const BmpImage lcd = scene.PaintLcd(0xFFFFFFFF).Image();
                    if (lcd.ink.size() !=
                        static_cast<std::size_t>(lcd.width) * static_cast<std::size_t>(lcd.height))
                        Fail("the terminal's picture does not match its size");
                    TerminalBmp(lcd, zoom);
                }
            }
        }
    }
    CloseProjectColl();
    return 0;
}
