// Font files (*.FNT): any bytes load, and every code draws at every zoom, also across the edges
// of the raster, or is skipped.

#include "support.h"

#include "designer/raster.h"
#include "project/lcdfont.h"

using namespace panolcd;
using namespace panolcd::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FreshContext();
    const TLCDFontObject font(0, ScratchFile("INPUT.FNT", AsText(data, size)));
    const FontView view = font.View();
    for (const int zoom : {1, 2, 4}) {
        Raster raster(240 * zoom, 128 * zoom);
        Painter painter(raster, raster.Bounds());
        const LcdRect clip = raster.Bounds();
        std::string all;
        for (int code = 1; code < 256; ++code) {
            const std::string one(1, static_cast<char>(code));
            DrawText(painter, clip, (code % 16) * 15 * zoom, (code / 16) * 8 * zoom, {}, zoom, view,
                     one);
            all += one;
        }
        // Across the far edges and from outside.
        DrawText(painter, clip, 0, 0, LcdBrush{false, 1}, zoom, view, all);
        DrawText(painter, clip, 235 * zoom, 124 * zoom, LcdBrush{false, 1}, zoom, view, all);
        DrawText(painter, clip, -7, -3, {}, zoom, view, all);
    }
    if (TextWidth(view, std::string_view("\x01\x7f\xff", 3)) < 0)
        Fail("a text has a negative width");
    return 0;
}
