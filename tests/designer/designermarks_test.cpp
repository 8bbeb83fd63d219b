// The design window's marks: a Wait object the include file leaves out and an object beyond the
// LCD are hatched in the window, stroke for stroke at every zoom; the LCD picture has none of it.

#include "designer/designermarks.h"

#include "designer/screenscene.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <algorithm>
#include <tuple>

namespace panolcd::testing {
namespace {

class Marks : public DescriptionTest {
protected:
    static void AddObject(TDataBase& objects, std::uint8_t kind, const LcdCoords& c) {
        auto record = TDBRecordObj::New({}, 0, schema::kRecObject);
        record->RecData = NewObjectRecord({kind});
        const ObjectRecordView object(record->RecData);
        object.SetX1(c.x1), object.SetY1(c.y1), object.SetX2(c.x2), object.SetY2(c.y2);
        objects.Insert(std::move(record));
    }
    // 'r' red, 'm' magenta, '.' any other colour, of a square of `size` pixels at (x, y).
    static std::vector<std::string> Tile(const Raster& raster, int x, int y, int size) {
        std::vector<std::string> rows;
        for (int j = 0; j < size; ++j) {
            std::string row;
            for (int i = 0; i < size; ++i) {
                const Colour c = raster.At(x + i, y + j);
                row += c == Colour::Red ? 'r' : c == Colour::Magenta ? 'm' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }
    static int Count(const Raster& raster, const LcdRect& r, Colour colour) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += raster.At(x, y) == colour;
        return count;
    }
};

TEST_F(Marks, LeftOutAndOffLcdObjectsAreHatchedInTheWindowOnly) {
    NewProject();
    auto screen = TDBRecordObj::New({}, 0, schema::kRecScreen);
    ScreenRecordView(screen->RecData).SetLayerMask(0x80000007);
    auto objects = TDataBase::New(nullptr, kDBScreenObjects, 0, 0);
    AddObject(*objects, kObjCmdWait, {10, 20, 50, 40});
    AddObject(*objects, kObjCmdWait, {100, 20, 140, 40});     // the second: left out
    AddObject(*objects, kObjRectangle, {230, 60, 250, 80});   // 10 of 20 columns beyond the LCD
    AddObject(*objects, kObjRectangle, {200, 100, 239, 127}); // up to the LCD's last pixel
    screen->EnsureSubDBs().Insert(std::move(objects));

    struct Case {
        int zoom;
        std::vector<std::string> leftOut; // at LCD (110, 30)
        std::vector<std::string> offLcd;  // at LCD (244, 64)
    };
    const std::vector<Case> cases = {
        {1, {"r...", "...r", "..r.", ".r.."}, {"m...", ".m..", "..m.", "...m"}},
        {2,
         {"rr......", "r......r", "......rr", ".....rr.", "....rr..", "...rr...", "..rr....",
          ".rr....."},
         {"mm......", ".mm.....", "..mm....", "...mm...", "....mm..", ".....mm.", "......mm",
          "m......m"}},
        {4,
         {"rrrr............", "rrr............r", "rr............rr", "r............rrr",
          "............rrrr", "...........rrrr.", "..........rrrr..", ".........rrrr...",
          "........rrrr....", ".......rrrr.....", "......rrrr......", ".....rrrr.......",
          "....rrrr........", "...rrrr.........", "..rrrr..........", ".rrrr..........."},
         {"mmmm............", ".mmmm...........", "..mmmm..........", "...mmmm.........",
          "....mmmm........", ".....mmmm.......", "......mmmm......", ".......mmmm.....",
          "........mmmm....", ".........mmmm...", "..........mmmm..", "...........mmmm.",
          "............mmmm", "m............mmm", "mm............mm", "mmm............m"}},
    };
    for (const Case& c : cases) {
        const int z = c.zoom;
        ScreenScene scene(z);
        scene.Load(*screen);
        Raster raster(260 * z, 140 * z);
        scene.Paint(raster, nullptr);
        EXPECT_EQ(Tile(raster, 110 * z, 30 * z, 4 * z), c.leftOut) << "zoom " << z;
        EXPECT_EQ(Tile(raster, 244 * z, 64 * z, 4 * z), c.offLcd) << "zoom " << z;

        const auto& list = scene.Objects();
        // The first Wait and the object that ends on the LCD's edge carry no mark; the rectangle
        // is hatched beyond the LCD only.
        for (const std::size_t unmarked : {0u, 3u}) {
            const LcdRect frame = list[unmarked].object->WindowRect();
            EXPECT_EQ(Count(raster, frame, Colour::Red) + Count(raster, frame, Colour::Magenta), 0)
                << "zoom " << z << " object " << unmarked;
        }
        const LcdRect offLcd = list[2].object->WindowRect();
        EXPECT_EQ(Count(raster, {offLcd.left, offLcd.top, 240 * z, offLcd.bottom}, Colour::Magenta),
                  0)
            << "zoom " << z;
        EXPECT_EQ(Count(raster, list[1].object->WindowRect(), Colour::Magenta), 0);

        // The LCD shows the rectangle's part on it and nothing of the marks.
        const LcdImage lcd = scene.PaintLcd();
        EXPECT_EQ(std::count(lcd.Image().ink.begin(), lcd.Image().ink.end(), 1),
                  (10 + 10 + 19) + (40 + 40 + 26 + 26))
            << "zoom " << z;
        EXPECT_TRUE(lcd.Ink(230, 60) && lcd.Ink(239, 80) && lcd.Ink(230, 79) && !lcd.Ink(231, 79));
    }
}

// "Beyond the LCD" is judged by what an object draws: a point's pixel, not its 80 x 80 frame.
TEST_F(Marks, AnObjectIsOffTheLcdByWhatItDraws) {
    NewProject();
    const std::tuple<std::uint8_t, LcdCoords, LcdSize, bool> cases[] = {
        {kObjPoint, {100, 50, 180, 130}, {240, 128}, false},
        {kObjPoint, {239, 127, 319, 207}, {240, 128}, false},
        {kObjPoint, {240, 5, 320, 85}, {240, 128}, true},
        {kObjPoint, {127, 63, 207, 143}, {128, 64}, false},
        {kObjPoint, {128, 63, 208, 143}, {128, 64}, true},
        {kObjCircle, {9, 64, 10, 0}, {240, 128}, true}};
    for (const auto& [kind, at, lcd, off] : cases) {
        auto screen = TDBRecordObj::New({}, 0, schema::kRecScreen);
        ScreenRecordView(screen->RecData).SetLayerMask(0x80000007);
        auto objects = TDataBase::New(nullptr, kDBScreenObjects, 0, 0);
        AddObject(*objects, kind, at);
        screen->EnsureSubDBs().Insert(std::move(objects));
        for (const int z : {1, 2, 4}) {
            ScreenScene scene(z);
            scene.Load(*screen);
            EXPECT_EQ(MarkedObjects(scene.Objects(), {}, lcd).size(), off ? 1u : 0u)
                << "kind " << int{kind} << " at " << at.x1 << "," << at.y1 << ", zoom " << z;
        }
    }
}

} // namespace
} // namespace panolcd::testing
