// Graphic objects: the LCD pixels of every shape at zoom 1, the window's picture as their
// block-scaled copy, lines and circles against the test's own Bresenham and midpoint rules, the
// frames of lines, points and circles, and the graph previews.

#include "designer/graphicobjects.h"
#include "designer/objectkinds.h"

#include "designer/lcdimage.h"
#include "designer_fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace panolcd {
namespace {

// A zeroed record of the object size with kind, graphic layer, options, parameter and the four
// coordinates set; for a circle the third coordinate is the radius, as the circle tests pass it.
std::vector<std::uint8_t> ShapeRecord(std::uint8_t kind, const LcdCoords& c,
                                      std::uint16_t options = 0, std::uint32_t param = 0) {
    std::vector<std::uint8_t> record(ObjectRecordView::kSize, 0);
    const ObjectRecordView view(record);
    view.SetKind(kind);
    view.SetLayer(kGraphicLayer);
    view.SetOptions(options);
    view.SetParam(param);
    view.SetX1(c.x1), view.SetY1(c.y1), view.SetX2(c.x2), view.SetY2(c.y2);
    return record;
}

// One string per LCD row from the top-left corner, '#' for an inked pixel and '.' for a clear one.
std::vector<std::string> LcdRows(const LcdImage& image, int width, int height) {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += image.Ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Each shape is checked at zoom 1 on the 8 × 6 corner of the LCD, then drawn in the window at zoom
// 1, 2 and 4 with no scroll, where a pixel must be black exactly when the LCD pixel it covers is
// inked.
TEST(GraphicObjects, ShapesOnTheLcdAndTheirZoomedPictures) {
    struct Case {
        const char* what;
        std::uint8_t kind;
        LcdCoords coords;
        std::uint16_t options;
        std::vector<std::string> lcd; // 8 × 6 from the LCD's corner
    } const cases[] = {
        {"point",
         kObjPoint,
         {2, 1, 2, 1},
         0,
         {"........", "..#.....", "........", "........", "........", "........"}},
        {"rectangle",
         kObjRectangle,
         {1, 1, 5, 3},
         0,
         {"........", ".#####..", ".#...#..", ".#####..", "........", "........"}},
        {"filled rectangle",
         kObjFilledRect,
         {1, 1, 3, 2},
         0,
         {"........", ".###....", ".###....", "........", "........", "........"}},
        // The terminal draws a rectangle from either corner.
        {"rectangle, corners swapped",
         kObjRectangle,
         {5, 3, 1, 1},
         0,
         {"........", ".#####..", ".#...#..", ".#####..", "........", "........"}},
        {"rectangle, across swapped",
         kObjRectangle,
         {5, 1, 1, 3},
         0,
         {"........", ".#####..", ".#...#..", ".#####..", "........", "........"}},
        {"filled rectangle, corners swapped",
         kObjFilledRect,
         {3, 2, 1, 1},
         0,
         {"........", ".###....", ".###....", "........", "........", "........"}},
        {"filled rectangle, down swapped",
         kObjFilledRect,
         {1, 2, 3, 1},
         0,
         {"........", ".###....", ".###....", "........", "........", "........"}},
    };
    for (const Case& c : cases) {
        auto record = ShapeRecord(c.kind, c.coords, c.options);
        TLCDVectGrObj one(1);
        one.LoadFromRecord(record, LookOfKind(c.kind), {}, false);
        LcdImage lcd({240, 128});
        one.PaintLcd(lcd, {});
        EXPECT_EQ(LcdRows(lcd, 8, 6), c.lcd) << c.what;
        for (const int z : {1, 2, 4}) {
            TLCDVectGrObj object(z);
            object.LoadFromRecord(record, LookOfKind(c.kind), {}, false);
            Raster raster(16 * z, 12 * z, Colour::White);
            Painter painter(raster, object.WindowRect());
            object.Paint(painter);
            int mismatches = 0;
            // Window pixel (x, y) covers LCD pixel (x / z, y / z): at zoom 4 the point's pixel (2,
            // 1) becomes the black block 8..11 × 4..7.
            for (int y = 0; y < raster.Height(); ++y)
                for (int x = 0; x < raster.Width(); ++x)
                    mismatches += (raster.At(x, y) == Colour::Black) != lcd.Ink(x / z, y / z);
            EXPECT_EQ(mismatches, 0) << c.what << " zoom " << z;
        }
    }
}

// The pixels of a shape near the LCD: -10..249 × -10..137.
class Pixels {
public:
    // The box covers x -10..249 and y -10..137, two pixels beyond the -8..247 × -8..135 that the
    // pictures are checked on; (-10, -10) is index 0 and (249, 137) the last, 38479.
    static constexpr long kLow = -10, kWidth = 260, kHeight = 148;
    // Pixels outside the box are dropped, so lines and circles far larger than the LCD record only
    // their part near it.
    void Set(long x, long y) {
        if (Near(x, y))
            ink_[static_cast<std::size_t>((y - kLow) * kWidth + x - kLow)] = true;
    }
    bool At(long x, long y) const {
        return Near(x, y) && ink_[static_cast<std::size_t>((y - kLow) * kWidth + x - kLow)];
    }

private:
    static bool Near(long x, long y) {
        return x >= kLow && y >= kLow && x < kLow + kWidth && y < kLow + kHeight;
    }
    std::vector<bool> ink_ = std::vector<bool>(kWidth * kHeight);
};

// Bresenham as the terminal steps it from (x0, y0): the error term decides each step along the
// longer axis.
Pixels ReferenceLine(long x0, long y0, long x1, long y1) {
    // Example (10, 10) to (30, 15): dx 20, dy 5, error starts at -10; the first three pixels stay
    // on row 10, error is 10 when the third is set, and the fourth steps to (13, 11).
    Pixels p;
    const long dx = std::labs(x1 - x0), dy = std::labs(y1 - y0);
    const long sx = x1 < x0 ? -1 : 1, sy = y1 < y0 ? -1 : 1;
    const bool alongX = dx >= dy;
    const long major = alongX ? dx : dy, minor = alongX ? dy : dx;
    long error = 2 * minor - major, k = 0;
    // i runs from 0 to major inclusive, so both corners are inked: a major of 20 gives 21 pixels.
    for (long i = 0; i <= major; ++i) {
        if (alongX)
            p.Set(x0 + sx * i, y0 + sy * k);
        else
            p.Set(x0 + sx * k, y0 + sy * i);
        // Only an error above 0 steps the minor axis; at exactly 0 it waits, so the pixels can
        // differ with the corner the line starts from.
        if (error > 0) {
            ++k;
            error -= 2 * major;
        }
        error += 2 * minor;
    }
    return p;
}

// The midpoint circle: from (r, 0) up the first octant, mirrored eight ways.
Pixels ReferenceCircle(long cx, long cy, long r) {
    Pixels p;
    // Radius 0 gives the single centre pixel; radius 1 gives the four pixels at distance 1 and no
    // diagonals, because once y is 1, x drops to 0 and the loop ends.
    for (long x = r, y = 0, d = 1 - r; y <= x;) {
        // Each (x, y) is set with both coordinate orders and all four sign pairs; on the axes and
        // the diagonal the copies coincide.
        for (const auto& [a, b] : {std::pair{x, y}, {y, x}})
            for (const long u : {-a, a})
                for (const long v : {-b, b})
                    p.Set(cx + u, cy + v);
        ++y;
        if (d < 0) {
            d += 2 * y + 1;
        } else {
            --x;
            d += 2 * (y - x) + 1;
        }
    }
    return p;
}

// The shape of `record` drawn in the LCD picture, and in the window at each zoom scrolled to
// the expected pixels' box and 2 more (cut to -8..247 × -8..135), must both be `expected`.
void ExpectPicture(std::vector<std::uint8_t>& record, const Pixels& expected, const char* what) {
    // The expected pixels' box, grown by 2 on each side and kept within -8..247 × -8..135, with
    // right and bottom exclusive: a lone pixel at (20, 9) gives 18..22 × 7..11, a 5 × 5 window.
    long left = 248, top = 136, right = -8, bottom = -8;
    for (long y = -8; y < 136; ++y)
        for (long x = -8; x < 248; ++x)
            if (expected.At(x, y)) {
                left = std::min(left, std::max(x - 2, -8L));
                top = std::min(top, std::max(y - 2, -8L));
                right = std::max(right, std::min(x + 3, 248L));
                bottom = std::max(bottom, std::min(y + 3, 136L));
            }
    // With no expected pixel in that range left stays 248 and right -8, and the case stops here.
    ASSERT_LT(left, right) << what;
    for (const int z : {1, 2, 4}) {
        // Scrolled by the box's corner, window pixel (0, 0) shows LCD pixel (left, top).
        const Scroll scroll{static_cast<int>(left * z), static_cast<int>(top * z)};
        TLCDVectGrObj object(z);
        object.LoadFromRecord(record, LookOfKind(ObjectRecordView(record).Kind()), scroll, false);
        LcdImage lcd({240, 128});
        object.PaintLcd(lcd, scroll);
        int wrong = 0;
        // The LCD picture is checked whole and must come out the same whatever the window's
        // scroll.
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 240; ++x)
                wrong += lcd.Ink(x, y) != expected.At(x, y);
        EXPECT_EQ(wrong, 0) << what << ": LCD pixels wrong, zoom " << z;
        Raster raster(static_cast<int>((right - left) * z), static_cast<int>((bottom - top) * z));
        Painter painter(raster, object.WindowRect());
        object.Paint(painter);
        wrong = 0;
        for (int y = 0; y < raster.Height(); ++y)
            for (int x = 0; x < raster.Width(); ++x)
                wrong +=
                    (raster.At(x, y) == Colour::Black) != expected.At(x / z + left, y / z + top);
        EXPECT_EQ(wrong, 0) << what << ": window pixels wrong, zoom " << z;
    }
}

// Each line must match the reference stepped from its first corner; the reference ignores
// kOptLineSwNe, so the flag may not change any pixel, and the two longest lines are compared only
// near the LCD.
TEST(GraphicObjects, LinesRunFromTheFirstCornerToTheSecondWithBothEnds) {
    struct Case {
        LcdCoords c;
        std::uint16_t options;
    } const cases[] = {{{10, 10, 30, 15}, 0},             // shallow, east-south-east
                       {{130, 5, 135, 30}, 0},            // steep, south-south-east
                       {{120, 5, 100, 25}, kOptLineSwNe}, // 45 degrees south-west to north-east
                       {{30, 40, 10, 40}, kOptLineSwNe},  // horizontal with the flag: 21 pixels
                       {{10, 40, 30, 40}, 0},             // and without
                       {{40, 20, 40, 3}, 0},              // vertical, upwards
                       {{40, 20, 3, 27}, 0},  // west-south-west, corners reversed, no flag
                       {{40, 20, 35, 2}, 0},  // north-north-west
                       {{20, 30, 50, 22}, 0}, // east-north-east
                       {{20, 30, 25, 2}, 0},  // north-north-east
                       {{50, 5, 44, 31}, kOptLineSwNe}, // south-south-west
                       {{7, 7, 7, 7}, 0},               // one pixel
                       {{7, 7, 7, 7}, kOptLineSwNe},    // one pixel with the flag
                       {{-100000, 60, 100000, 70}, 0},  // longer than 65 536 pixels, across the LCD
                       {{100, -70000, 110, 70000}, kOptLineSwNe}};
    for (const Case& c : cases) {
        auto record = ShapeRecord(kObjLine, c.c, c.options);
        const std::string what = std::to_string(c.c.x1) + "," + std::to_string(c.c.y1) + "," +
                                 std::to_string(c.c.x2) + "," + std::to_string(c.c.y2);
        ExpectPicture(record, ReferenceLine(c.c.x1, c.c.y1, c.c.x2, c.c.y2), what.c_str());
    }
}

TEST(GraphicObjects, CirclesAreCentredOnTheirPixel) {
    // Radii 0 to 50 about (60, 64); the largest reaches from 10 to 110 across and 14 to 114 down,
    // all on the LCD.
    for (int r = 0; r <= 50; ++r) {
        auto record = ShapeRecord(kObjCircle, {60, 64, r, 0});
        ExpectPicture(record, ReferenceCircle(60, 64, r), ("radius " + std::to_string(r)).c_str());
    }
    // Only the topmost part, around (120, 60), falls inside the compared area, though the
    // reference still walks the whole first octant.
    auto big = ShapeRecord(kObjCircle, {120, 100060, 100000, 0}); // its top crosses the LCD
    ExpectPicture(big, ReferenceCircle(120, 100060, 100000), "radius 100000");
    // A point sits on X1, Y1 whichever corner of its frame that is.
    Pixels dot;
    dot.Set(20, 9);
    // The second corner lies right and below, left and below, or left and above the first.
    for (const LcdCoords c : {LcdCoords{20, 9, 30, 15}, {20, 9, 10, 15}, {20, 9, 10, 3}}) {
        auto point = ShapeRecord(kObjPoint, c);
        ExpectPicture(point, dot, "point");
    }
}

TEST(GraphicObjects, FramesGiveTheirRecordsBack) {
    TLCDVectGrObj circle(1);
    auto record = ShapeRecord(kObjCircle, {100, 60, 40, 0});
    circle.LoadFromRecord(record, LookOfKind(kObjCircle), {}, false);
    // Diameter 81 plus a 5-pixel margin on each side: left 100 - 40 - 5 = 55 and top 60 - 40 - 5 =
    // 15.
    EXPECT_EQ(circle.Bounds(), (Frame{55, 15, 91, 91})); // 81 pixels across and the margins
    // Resized to a non-square frame: the largest circle that fits, from the top-left.
    circle.SetBounds({55, 15, 91, 71});
    // The inner area becomes 81 × 61, so the diameter is 61 and the radius 30, centred at 55 + 5 +
    // 30 = 90 and 15 + 5 + 30 = 50.
    EXPECT_EQ(circle.FrameToRecord({}, circle.Bounds()), (LcdCoords{90, 50, 30, 0}));

    const struct {
        std::uint8_t kind;
        LcdCoords c;
        std::uint16_t options;
    } cases[] = {{kObjCircle, {100, 60, 40, 0}, 0},
                 {kObjCircle, {-7, 3, 0, 0}, 0},
                 {kObjCircle, {5, 5, -3, 0}, 0},
                 {kObjLine, {30, 5, 10, 25}, kOptLineSwNe},
                 {kObjLine, {30, 25, 10, 5}, 0},
                 {kObjLine, {10, 25, 30, 5}, kOptLineSwNe},
                 {kObjLine, {10, 5, 10, 25}, kOptLineSwNe},
                 {kObjPoint, {20, 9, 10, 3}, 0},
                 {kObjRectangle, {30, 25, 10, 5}, 0},
                 {kObjFilledRect, {120, 70, 100, 60}, 0},
                 {kObjFilledRect, {100, 70, 120, 60}, 0}};
    // Each case is loaded at zoom 1, 2 and 4 with no scroll, scrolled right and down, and scrolled
    // left; the cases include a negative radius, swapped corners and the line flag.
    for (const auto& c : cases)
        for (const int z : {1, 2, 4})
            for (const Scroll scroll : {Scroll{}, Scroll{8 * z, 4 * z}, Scroll{-12 * z, 0}}) {
                TLCDVectGrObj object(z);
                auto stored = ShapeRecord(c.kind, c.c, c.options);
                const auto before = stored;
                object.LoadFromRecord(stored, LookOfKind(c.kind), scroll, false);
                // Turning the frame into coordinates and back must give the same frame.
                EXPECT_EQ(
                    object.RecordToFrame(object.FrameToRecord(scroll, object.Bounds()), scroll),
                    object.Bounds());
                // Storing without a move must leave every record byte as loaded, options and
                // reversed corners included.
                object.StoreToRecord(stored, scroll);
                EXPECT_EQ(stored, before) << int(c.kind) << " zoom " << z;
            }
}

TEST(GraphicObjects, GraphPreviews) {
    std::vector<int> offsets;
    for (int i = 0; i <= 10; ++i)
        offsets.push_back(SampleOffset(10, 10, i));
    // Ten samples of amplitude 10 make one swing up and back down, at 0 on samples 0, 5 and 10.
    EXPECT_EQ(offsets, (std::vector<int>{0, 5, 9, 9, 5, 0, -5, -9, -9, -5, 0}));

    // Points of a 30 × 20 plot at zoom 1 (its frame starts 5 pixels off the raster): count 10,
    // step 3, from the middle row.
    TLCDGraphObj points(1);
    auto record = ShapeRecord(kObjGraph, {0, 0, 29, 19}, 0, 0);
    points.LoadFromRecord(record, LookOfKind(kObjGraph), {}, false);
    Raster raster(40, 30, Colour::White);
    Painter painter(raster, points.WindowRect());
    points.Paint(painter);
    // Sample i lands at x 3 * i, on the middle row 10 shifted by its offset.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(raster.At(3 * i, 10 + offsets[static_cast<std::size_t>(i)]), Colour::Black) << i;
    EXPECT_EQ(raster.At(29, 0), Colour::Green); // the plot rectangle

    // At zoom 4 a plot narrower than 8 pixels shows only its rectangle.
    TLCDGraphObj narrow(4);
    auto small = ShapeRecord(kObjGraph, {0, 0, 1, 9}, 0, 1);
    narrow.LoadFromRecord(small, LookOfKind(kObjGraph), {}, false);
    Raster r4(80, 120, Colour::White);
    Painter p4(r4, narrow.WindowRect());
    narrow.Paint(p4);
    // Not one pixel may be black, so no sample is drawn.
    for (int y = 0; y < r4.Height(); ++y)
        for (int x = 0; x < r4.Width(); ++x)
            EXPECT_NE(r4.At(x, y), Colour::Black) << x << "," << y;

    // A bar growing downwards fills the lower half of its plot.
    struct BarCase {
        // Probes 5 pixels either side of the 20-pixel plot's middle: direction 0 inks the upper
        // half, 1 the lower, 2 the left and 3 the right.
        std::uint8_t direction;
        int inkX, inkY, clearX, clearY;
    } const bars[] = {
        {0, 10, 5, 10, 15}, {1, 10, 15, 10, 5}, {2, 5, 10, 15, 10}, {3, 15, 10, 5, 10}};
    for (const BarCase& b : bars) {
        TLCDGraphObj bar(1);
        auto barRecord = ShapeRecord(kObjBar, {0, 0, 19, 19}, 0, b.direction);
        bar.LoadFromRecord(barRecord, LookOfKind(kObjBar), {}, false);
        Raster rb(30, 30, Colour::White);
        Painter pb(rb, bar.WindowRect());
        bar.Paint(pb);
        EXPECT_EQ(rb.At(b.inkX, b.inkY), Colour::Black) << int(b.direction);
        EXPECT_EQ(rb.At(b.clearX, b.clearY), Colour::White) << int(b.direction);
    }
}

// There is no expectation: a case passes when loading and painting into a 50 × 50 raster and into
// the LCD image return without failing, at zoom 1 and 4.
TEST(GraphicObjects, DamagedCoordinatesPaintNothingOutsideTheRaster) {
    for (const std::uint8_t kind : {kObjLine, kObjCircle, kObjRectangle, kObjGraph, kObjBar}) {
        for (const LcdCoords c : {LcdCoords{INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                                  LcdCoords{INT_MAX, 0, INT_MIN, 5}, LcdCoords{5, 5, -9, -9}}) {
            auto record = ShapeRecord(kind, c, kOptLineSwNe);
            for (const int z : {1, 4}) {
                std::unique_ptr<TLCDGraphicBase> object;
                // Kinds from kObjGraph up are drawn by the graph class and the others by the
                // vector class, both through the common base.
                if (kind >= kObjGraph)
                    object = std::make_unique<TLCDGraphObj>(z);
                else
                    object = std::make_unique<TLCDVectGrObj>(z);
                object->LoadFromRecord(record, LookOfKind(kind), {}, false);
                Raster raster(50, 50);
                Painter painter(raster, object->WindowRect());
                object->Paint(painter);
                LcdImage lcd({240, 128});
                object->PaintLcd(lcd, {});
            }
        }
    }
}

} // namespace
} // namespace panolcd
