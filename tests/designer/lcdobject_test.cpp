// The object base: record and frame geometry at every zoom and scroll position, hit areas,
// dragging, zoom changes, layers, locking, z-order and the selection and command box pictures.

#include "designer/lcdobject.h"
#include "designer/objectkinds.h"

#include "designer/objectstack.h"
#include "designer_fakes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace panolcd {
namespace {

using testing::FakeTextRenderer;
using testing::Picture;

// Mapping record coordinates to a window frame and back must give the same coordinates again. This
// holds for negative, off-LCD and inverted coordinates, under positive and negative scrolls, at
// zooms 1, 2 and 4. The failure message names the zoom, scroll and x1 of the case that broke.
TEST(LcdObject, RecordAndFrameAreInverseAtEveryZoomAndScroll) {
    const LcdCoords coords[] = {
        {0, 0, 0, 0}, {-3, -7, 10, 4}, {100, 50, 239, 127}, {-40, 5, -2, 6}};
    const Scroll scrolls[] = {{0, 0}, {3, 7}, {13, 1}, {-5, -9}};
    for (const int zoom : {1, 2, 4}) {
        TLCDObject object(zoom);
        for (const Scroll& s : scrolls) {
            for (const LcdCoords& c : coords) {
                const Frame f = object.RecordToFrame(c, s);
                EXPECT_EQ(object.FrameToRecord(s, f), c)
                    << "zoom " << zoom << " scroll " << s.h << "," << s.v << " x1 " << c.x1;
            }
        }
    }
    // A one-pixel object at zoom 1 is 11 window pixels across: the pixel and two margins of 5.
    TLCDObject one(1);
    // The left edge is x1 less the horizontal scroll less the margin: 7 − 2 − 5 = 0. The top is 9
    // − 3 − 5 = 1.
    EXPECT_EQ(one.RecordToFrame({7, 9, 7, 9}, {2, 3}), (Frame{0, 1, 11, 11}));
    TLCDObject four(4);
    // At zoom 4 each LCD pixel is 4 window pixels and the margin is 20. Left is −1·4 − 20 = −24
    // and top is −20. The width is two pixels, 8 + 40 = 48, and the height one pixel, 4 + 40 = 44.
    EXPECT_EQ(four.RecordToFrame({-1, 0, 0, 0}, {0, 0}), (Frame{-24, -20, 48, 44}));
}

// Area 1 is the inner area, 2 to 9 are the eight 5 × 5 handles clockwise from the top-left corner,
// and 0 is a miss. The middle handles start at (40 − 5) / 2 = 17 across and (30 − 5) / 2 = 12
// down. So 16 and 22 on the top row fall between handles, as does 39,17 on the right side, and
// points outside the frame miss.
TEST(LcdObject, HitAreasAreTriedInOrder) {
    TLCDObject object(1);
    object.SetBounds({0, 0, 40, 30}); // margin 5
    struct Case {
        int x, y, area;
    } const cases[] = {
        {10, 10, 1}, {5, 5, 1},  {34, 24, 1}, {0, 0, 2},   {4, 4, 2},   {17, 0, 3},  {21, 4, 3},
        {16, 0, 0},  {22, 0, 0}, {35, 0, 4},  {39, 12, 5}, {39, 17, 0}, {35, 25, 6}, {20, 29, 7},
        {0, 29, 8},  {0, 12, 9}, {40, 0, 0},  {-1, 5, 0},  {39, 29, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(object.HitTest(c.x, c.y), c.area) << c.x << "," << c.y;
    // The top-left corner gives the diagonal cursor, the top-middle handle the vertical one and
    // the left-middle handle the horizontal one.
    EXPECT_EQ(object.CursorAt(0, 0), Cursor::SizeNwSe);
    EXPECT_EQ(object.CursorAt(17, 0), Cursor::SizeNS);
    EXPECT_EQ(object.CursorAt(0, 12), Cursor::SizeWE);
    // Once the kind is the multiple-selection frame, the point that was area 1 reports 0.
    object.Kind = kObjMultiSelFrame;
    EXPECT_EQ(object.HitTest(10, 10), 0);
}

// Each case presses, moves once and releases, all in control coordinates. The frame starts at
// 100,50 and is 60 window pixels per zoom step on each side.
TEST(LcdObject, DraggingMovesAndResizesAndSnapsToTheZoom) {
    struct Case {
        const char* what;
        int zoom;
        MouseButton button;
        int downX, downY; // control coordinates at the press
        int moveX, moveY;
        Frame expected; // after the release
    } const cases[] = {
        {"move", 1, MouseButton::Left, 20, 20, 27, 13, {107, 43, 60, 60}},
        {"right button selects only", 1, MouseButton::Right, 20, 20, 27, 13, {100, 50, 60, 60}},
        // The left edge follows the mouse past the right one; the width stays at the minimum.
        {"left handle past the right edge", 1, MouseButton::Left, 0, 30, 90, 30, {190, 50, 11, 60}},
        {"bottom-right", 1, MouseButton::Left, 59, 59, 69, 49, {100, 50, 70, 50}},
        {"top-middle below the minimum", 1, MouseButton::Left, 30, 0, 30, 70, {100, 120, 60, 11}},
        // At zoom 4 the frame snaps down to multiples of 4, also below zero.
        {"zoom 4 snaps toward minus infinity",
         4,
         MouseButton::Left,
         120,
         120,
         15,
         123,
         {-8, 52, 240, 240}},
    };
    // The move case shifts by 27 − 20 = 7 and 13 − 20 = −7, giving 107,43. The minimum of 11 is
    // one LCD pixel plus two margins of 5. In the zoom-4 case the move is −105, 3: the left edge
    // 100 − 105 = −5 snaps down to −8, the top 53 snaps to 52, and the size stays 240.
    for (const Case& c : cases) {
        TLCDObject object(c.zoom);
        object.SetBounds({100, 50, 60 * c.zoom, 60 * c.zoom});
        // Either button selects on the press; only the left one changes the frame, so the
        // right-button case ends where it began.
        object.MouseDown(c.button, false, c.downX, c.downY);
        EXPECT_TRUE(object.Selected()) << c.what;
        object.MouseMove(false, c.moveX, c.moveY);
        object.MouseUp(c.button, false, c.moveX, c.moveY);
        EXPECT_EQ(object.Bounds(), c.expected) << c.what;
        // After the release no drag is left pending.
        EXPECT_FALSE(object.Dragging()) << c.what;
    }
}

// The mouse-down handler runs after the object has selected itself, so it records the selected
// state.
TEST(LcdObject, HandlersRunAroundTheObjectsOwnProcessing) {
    TLCDObject object(1);
    std::vector<std::string> calls;
    object.OnMouseDown = [&](TLCDObject& o, MouseButton, bool, int, int) {
        calls.push_back(o.Selected() ? "down after select" : "down before select");
    };
    object.OnMouseMove = [&](TLCDObject& o, bool, int, int) {
        calls.push_back("move at " + std::to_string(o.Bounds().left));
    };
    object.OnMouseUp = [&](TLCDObject&, MouseButton, bool, int, int) { calls.push_back("up"); };
    object.OnDoubleClick = [&](TLCDObject&) { calls.push_back("double"); };
    object.MouseDown(MouseButton::Left, false, 10, 10);
    object.MouseMove(false, 15, 10);
    // DoubleClick by itself reports nothing; the double click is reported after the up handler of
    // the next release, and only for that one release.
    object.DoubleClick();
    object.MouseUp(MouseButton::Left, false, 15, 10);
    object.MouseUp(MouseButton::Left, false, 15, 10); // consumed: no second double click
    EXPECT_EQ(calls,
              (std::vector<std::string>{"down after select", "move at 0", "up", "double", "up"}));
}

// Zooming to 2, then 4, then back to 1 must restore the frame exactly at each scroll.
TEST(LcdObject, ZoomChangesGoBackExactly) {
    for (const Scroll s : {Scroll{0, 0}, Scroll{3, 5}, Scroll{7, 1}}) {
        TLCDObject object(1);
        const Frame start{-13, 21, 37, 11};
        object.SetBounds(start);
        object.SetZoom(s, 2);
        // The zoom scales the frame about the scroll origin. At scroll 3,5 the left becomes 2·(3 −
        // 13) − 3 = −23 and the top 2·(5 + 21) − 5 = 47. Width and height, margins included,
        // double to 74 and 22.
        EXPECT_EQ(object.Bounds(), (Frame{2 * (s.h - 13) - s.h, 2 * (s.v + 21) - s.v, 74, 22}));
        object.SetZoom(s, 4);
        // Going up to 4 and straight down to 1 must lose nothing through rounding.
        object.SetZoom(s, 1);
        EXPECT_EQ(object.Bounds(), start) << s.h << "," << s.v;
        EXPECT_EQ(object.Zoom(), 1);
    }
}

// Layer n is shown only when bit n of the mask is set, so layers 32 and 200 stay hidden even under
// an all-ones mask. An object with the help-screen flag is shown only in help mode, and one
// without it only outside help mode.
TEST(LcdObject, LayersHelpScreenAndLocking) {
    TLCDObject object(1);
    struct Case {
        std::uint8_t layer;
        std::uint8_t flags;
        std::uint32_t layers;
        bool help;
        bool shown;
    } const cases[] = {
        {31, 0, 0x80000000u, false, true},
        {31, 0, 0x7FFFFFFFu, false, false},
        {32, 0, 0xFFFFFFFFu, false, false},
        {200, 0, 0xFFFFFFFFu, false, false},
        {1, kObjFlagHelpScreen, 0x2, true, true},
        {1, kObjFlagHelpScreen, 0x2, false, false},
        {1, 0, 0x2, true, false},
    };
    for (const Case& c : cases) {
        object.Layer = c.layer;
        // The selected flag is set again before every case, so each hidden case proves that
        // ApplyLayers clears it.
        object.Flags = c.flags | kObjFlagSelected;
        object.ApplyLayers(c.layers, c.help);
        EXPECT_EQ(object.Visible, c.shown) << int(c.layer);
        EXPECT_EQ(object.Selected(), c.shown) << int(c.layer); // hiding deselects
    }

    // Locked while selected, then unlocked: clickable again at once.
    ObjectStack stack;
    TLCDObject below(1);
    stack.Add(below);
    stack.Add(object);
    object.Layer = 1;
    object.Flags = 0;
    object.ApplyLayers(0x2, false);
    // Giving below the same frame makes both objects cover 10,10; once unlocked, the object added
    // later is the one found there.
    below.SetBounds(object.Bounds());
    object.Select();
    object.Lock();
    // While locked, State reports 2; after unlocking it reports the selected flag alone, so the
    // selection outlives the lock.
    EXPECT_EQ(object.State(), 2);
    EXPECT_EQ(stack.ObjectAt(10, 10), &below); // a press on a locked object goes through
    object.Unlock();
    EXPECT_EQ(stack.ObjectAt(10, 10), &object);
    EXPECT_EQ(object.State(), kObjFlagSelected);
    // Pressing the one below brings it to the front; the list order is not the stack's.
    below.MouseDown(MouseButton::Left, false, 10, 10);
    // The press moves below to the end of the paint order, so it is painted last, and ObjectAt
    // then finds it at the shared point.
    EXPECT_EQ(stack.PaintOrder().back(), &below);
    EXPECT_EQ(stack.ObjectAt(10, 10), &below);
}

// The red rectangle runs along columns 2 and 17 and rows 2 and 13 of the 20 × 16 frame. So rows 2
// and 13 are red all across, and row 10, clear of every handle, shows only the two sides. The
// middle handles start at (20 − 5) / 2 = 7 across and (16 − 5) / 2 = 5 down.
TEST(LcdObject, SelectionFrameAndHandlesAtZoom1) {
    TLCDObject object(1);
    object.Kind = kObjPoint; // no content of its own here
    object.SetBounds({0, 0, 20, 16});
    Raster raster(20, 16, Colour::Yellow);
    Painter unselected(raster, object.WindowRect());
    // Unselected, the object paints nothing, so the raster stays all yellow.
    object.Paint(unselected);
    EXPECT_EQ(Picture(raster), Picture(Raster(20, 16, Colour::Yellow)));

    // Handles of 5 × 5 (the middle ones centred), the red rectangle inset by 2 between them.
    object.Select();
    // The same yellow raster is painted again, now with the selection marks over it.
    Painter painter(raster, object.WindowRect());
    object.Paint(painter);
    const std::string handles = "rrrrr..rrrrr...rrrrr";
    const std::string full(20, 'r');
    const std::string sides = "rrrrr..........rrrrr";
    const std::string frame = "..r..............r..";
    EXPECT_EQ(Picture(raster), (std::vector<std::string>{
                                   handles, handles, full, handles, handles, sides, sides, sides,
                                   sides, sides, frame, handles, handles, full, handles, handles}));
}

// Selection lives in memory: a record stored with the bit set (by another program) loads
// unselected, so that no picture shows its handles.
TEST(LcdObject, AStoredSelectedBitIsNotLoaded) {
    std::vector<std::uint8_t> record(ObjectRecordView::kSize, 0);
    const ObjectRecordView view(record);
    view.SetKind(kObjRectangle);
    view.SetLayer(kGraphicLayer);
    view.SetFlags(kObjFlagSelected | kObjFlagHelpScreen);
    // The corners 0,0 and 9,9 make a 10 × 10 rectangle.
    view.SetX2(9), view.SetY2(9);
    auto object = CreateObjectOfKind(kObjRectangle, 1);
    object->LoadFromRecord(record, LookOfKind(kObjRectangle), {}, false);
    // Loading drops the selected bit and keeps the help-screen bit.
    EXPECT_EQ(object->Flags, kObjFlagHelpScreen);
    Raster raster(30, 30);
    Painter painter(raster, object->WindowRect());
    object->Paint(painter);
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            EXPECT_NE(raster.At(x, y), Colour::Red) << x << "," << y;
}

// Keeps the rectangle handed over for the command text instead of drawing any text, so the test
// can check where the text would go.
class RecordingCommand final : public TLCDCmdObject {
public:
    using TLCDCmdObject::TLCDCmdObject;
    LcdRect textRect{};
    void PaintCommandText(Painter&, const LcdRect& rect) override { textRect = rect; }
};

TEST(LcdObject, CommandBoxIsARaisedSilverBox) {
    RecordingCommand command(1);
    command.Kind = kObjCmdWait;
    command.Look = LookOfKind(kObjCmdWait);
    command.SetBounds({0, 0, 22, 20}); // inner area 5..16 × 5..14
    Raster raster(22, 20, Colour::Yellow);
    Painter painter(raster, command.WindowRect());
    command.Paint(painter);
    const std::vector<std::string> picture = Picture(raster);
    // Rows 5 to 14 and columns 5 to 16 are the inner area of the 22 × 20 frame with margin 5;
    // everything else is margin.
    const std::vector<std::string> inner(picture.begin() + 5, picture.begin() + 15);
    std::vector<std::string> box;
    for (const std::string& row : inner)
        box.push_back(row.substr(5, 12));
    // Two white lines along the top and left, two grey ones along the bottom and right, each
    // leaving out its end point.
    EXPECT_EQ(box, (std::vector<std::string>{
                       "############",
                       "#wwwwwwwwws#",
                       "#wwwwwwwwsg#",
                       "#wwssssssgg#",
                       "#wwssssssgg#",
                       "#wwssssssgg#",
                       "#wwssssssgg#",
                       "#wsgggggggg#",
                       "#sggggggggg#",
                       "############",
                   }));
    // The text rectangle starts at the silver face, window 8,8. The face covers columns 8 to 13
    // and rows 8 to 11, so right and bottom lie one past it, at 14 and 12.
    EXPECT_EQ(command.textRect.left, 8);
    EXPECT_EQ(command.textRect.top, 8);
    EXPECT_EQ(command.textRect.right, 14);
    EXPECT_EQ(command.textRect.bottom, 12);
}

// Kind 42 has no drawing of its own. Painting it selected hands three lines to the text renderer,
// and they are compared exactly as the fake collected them.
TEST(LcdObject, UnknownKindsShowTheirStateAndDamagedFramesAreSafe) {
    TLCDObject object(1);
    object.Kind = 42;
    object.SetBounds({10, 20, 60, 60});
    object.Flags = kObjFlagSelected;
    object.SavePosition();
    Raster raster(100, 100);
    FakeTextRenderer text;
    Painter painter(raster, object.WindowRect(), &text);
    object.Paint(painter);
    EXPECT_EQ(text.texts,
              (std::vector<std::string>{"16,26 10,20 S=$01", "16,40 E=1 0,0", "16,53 10,20"}));

    // Coordinates from a damaged record: anywhere in the int range, or inverted.
    std::vector<std::uint8_t> record(ObjectRecordView::kSize, 0);
    const ObjectRecordView view(record);
    // Each damaged coordinate set is loaded at zooms 1 and 4, then selected, painted, hit-tested
    // at 0,0 and stored. The test asks only that all of this completes with a non-negative hit
    // area.
    for (const LcdCoords c : {LcdCoords{INT_MAX, INT_MIN, INT_MIN, INT_MAX},
                              LcdCoords{50, 50, -100000, -100000}, LcdCoords{0, 0, INT_MAX, 3}}) {
        view.SetX1(c.x1), view.SetY1(c.y1), view.SetX2(c.x2), view.SetY2(c.y2);
        for (const int zoom : {1, 4}) {
            TLCDObject damaged(zoom);
            damaged.LoadFromRecord(record, LookOfKind(42), {0, 0}, false);
            damaged.Select();
            Painter p(raster, damaged.WindowRect());
            damaged.Paint(p);
            EXPECT_GE(damaged.HitTest(0, 0), 0);
            // Storing writes into the same record, so the zoom-4 pass loads what the zoom-1 pass
            // stored, not the coordinates set above.
            damaged.StoreToRecord(record, {0, 0});
        }
    }
}

} // namespace
} // namespace panolcd
