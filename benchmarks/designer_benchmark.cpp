// How fast the designer follows the mouse on a full screen: painting 300 objects of mixed kinds
// at each zoom, and 100-step drags of one object and of a 50-object group through the controller.
// Run: ./bench (a Release build gives the figures that matter).

#include "app/processcontext.h"
#include "app/startup.h"
#include "designer/fonttext.h"
#include "designer/headlesshost.h"
#include "designer/screendesigner.h"
#include "framework/environment/envcontext.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace panolcd {
namespace {

// A project whose one screen holds 300 objects of every kind, spread over the LCD.
struct FullScreen {
    // Declared before `designer`, so it is destroyed after the designer that was built from it;
    // its `screen` pointer is set before the designer is constructed.
    HeadlessDesignerHost host;
    std::unique_ptr<ScreenDesigner> designer;

    // The steps run in a fixed order: a fresh context, stream classes, the program's app data and
    // a new project. Then a screen record is made and its raw pointer is handed to the host. The
    // pointer is taken before `Insert(std::move(screen))`, because `screen` is empty after the
    // move. Only then are the designer built and shown and the 300 objects inserted.
    explicit FullScreen(int zoom) {
        ResetContext();
        RegisterStreamClasses();
        EnvCtx().settings.exePath = PANOLCD_BENCH_PROGRAM;
        EnvCtx().app.LoadAppData(PANOLCD_BENCH_APP_FILE);
        NewProject();
        auto screen = TDBRecordObj::New({}, 0, schema::kRecScreen);
        ScreenRecordView(screen->RecData).SetLayerMask(0x80000007);
        host.screen = screen.get();
        SubDataBase(RootRecord(), kDBScreens)->Insert(std::move(screen));
        designer = std::make_unique<ScreenDesigner>(host, zoom);
        designer->ShowScreen();
        // 17 kinds taken in turn by `i % 17`. Since 300 = 17 × 17 + 11, the first 11 kinds get 18
        // objects each and the other 6 get 17.
        const std::uint8_t kinds[] = {
            kObjPoint,     kObjLine,      kObjRectangle, kObjFilledRect, kObjCircle,  kObjText,
            kObjPrintLine, kObjEdit,      kObjEditP,     kObjEnum,       kObjCmdCase, kObjCmdOnKey,
            kObjCmdWait,   kObjEditEnter, kObjGraph,     kObjGraphXY,    kObjBar};
        for (int i = 0; i < 300; ++i) {
            const std::uint8_t kind = kinds[i % std::size(kinds)];
            // The layer is chosen by the numeric values of the constants, not by their order in
            // `kinds`: kinds from `kObjText` to `kObjEditEnter` go on layer 1, all others on layer
            // 2.
            const std::uint8_t layer = kind >= kObjText && kind <= kObjEditEnter ? 1 : 2;
            designer->InsertObject(layer, layer, 0, kind);
            // Takes the scene's last object as the one `InsertObject` just added.
            TLCDObject& object = *designer->Scene().Objects().back().object;
            // Positions are spread with x in 0..199 and y in 0..99. For example, i = 10 gives x =
            // 370 % 200 = 170 and y = 230 % 100 = 30, which is a 30 × 20 record rectangle from
            // (170, 30) to (200, 50).
            const int x = (i * 37) % 200;
            const int y = (i * 23) % 100;
            object.SetBounds(object.RecordToFrame({x, y, x + 30, y + 20}, {}));
        }
    }
    // The designer is released before the project collection is closed and the context is
    // released.
    ~FullScreen() {
        designer.reset();
        CloseProjectColl();
        ReleaseContext();
    }
};

// Each iteration clears the raster to white first, so every paint starts from the same image. The
// raster is 240 × zoom + 11 by 128 × zoom + 13, for example 491 × 269 at zoom 2.
void PaintFullScreen(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    FullScreen screen(zoom);
    const FontTextRenderer text;
    Raster raster(240 * zoom + 11, 128 * zoom + 13);
    for (auto _ : state) {
        raster.Clear(Colour::White);
        screen.designer->Paint(raster, &text);
        // Reading one pixel through `DoNotOptimize` keeps the paint from being optimised away.
        benchmark::DoNotOptimize(raster.At(0, 0));
    }
}
BENCHMARK(PaintFullScreen)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// Each iteration presses at the centre of the first object and makes 100 moves that stay within
// 0..6 and 0..4 pixels of the press. It releases at the press point, so the items counter counts
// the moves.
void DragOneObject(benchmark::State& state) {
    FullScreen screen(2);
    TLCDObject& object = *screen.designer->Scene().Objects().front().object;
    for (auto _ : state) {
        const Frame f = object.Bounds();
        const int x = f.left + f.width / 2;
        const int y = f.top + f.height / 2;
        screen.designer->MouseDown(MouseButton::Left, false, x, y);
        for (int step = 1; step <= 100; ++step)
            screen.designer->MouseMove(false, x + step % 7, y + step % 5);
        screen.designer->MouseUp(MouseButton::Left, false, x, y);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(DragOneObject)->Unit(benchmark::kMicrosecond);

// The selection setup below runs once, outside the timed loop. The "selected" counter reports how
// many objects the designer ends up holding as selected.
void DragGroupOf50(benchmark::State& state) {
    FullScreen screen(2);
    // Fifty selected, then a shift-click and the key let go: the selection frame takes them.
    for (int i = 0; i < 50; ++i)
        screen.designer->Scene().Objects()[static_cast<std::size_t>(i)].object->Select();
    const Frame first = screen.designer->Scene().Objects().front().object->Bounds();
    const int fx = first.left + first.width / 2;
    const int fy = first.top + first.height / 2;
    screen.designer->MouseDown(MouseButton::Left, true, fx, fy);
    screen.designer->MouseUp(MouseButton::Left, true, fx, fy);
    screen.designer->KeyUp({});
    state.counters["selected"] = screen.designer->SelectedCount();
    for (auto _ : state) {
        // The frame's bounds are read again every iteration, and the press lands one pixel inside
        // its left edge at half its height.
        const Frame f = screen.designer->SelectionFrame().Bounds();
        const int x = f.left + 1;
        const int y = f.top + f.height / 2;
        screen.designer->MouseDown(MouseButton::Left, false, x, y);
        for (int step = 1; step <= 100; ++step)
            screen.designer->MouseMove(false, x + step % 9, y + step % 4);
        screen.designer->MouseUp(MouseButton::Left, false, x, y);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(DragGroupOf50)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace panolcd

// Generates `main` for the benchmarks registered above.
BENCHMARK_MAIN();
