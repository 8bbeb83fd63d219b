// Text objects: frames from the font, a frame that stays put without its font, the characters
// drawn at each zoom, the stored fields and the enumeration's text.

#include "designer/objectkinds.h"
#include "designer/textobjects.h"

#include "designer/lcdimage.h"
#include "designer/screenscene.h"
#include "designer/terminalview.h"
#include "framework/environment/envcontext.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/fntwriter.h"
#include "project/projectcontext.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <fstream>
#include <string>
#include <vector>

namespace panolcd::testing {
namespace {

// Glyphs of 3 × 3: 'A' a cross, 'B' a corner; every other code blank.
RasterGlyph Glyph(const char* rows) {
    // The glyph is 3 pixels wide, and its ink is read row by row from the pattern, one byte per
    // character, 1 for '#'.
    RasterGlyph glyph{3, {}};
    for (const char* c = rows; *c != 0; ++c)
        glyph.ink.push_back(*c == '#' ? 1 : 0);
    return glyph;
}

// SetUp points the executable path at a directory with no font, so only the project's banks supply
// fonts. It then builds a new project and writes T.FNT, a 3-pixel-high font covering all 256
// codes. Finally it registers that file as font bank 1.
class TextObjects : public DescriptionTest {
protected:
    void SetUp() override {
        DescriptionTest::SetUp();
        EnvCtx().settings.exePath = (TempDir() / "bin" / "panolcd").string(); // no default font
        NewProject();
        SetProjectFileName((TempDir() / "JOB.LCD").string());
        RasterFont font;
        font.height = 3;
        for (int code = 0; code < 256; ++code)
            font.glyphs.push_back(code == 'A'   ? Glyph("#.#.#.#.#")
                                  : code == 'B' ? Glyph("##.#..##.")
                                                : Glyph("........."));
        // WriteFnt's result is dereferenced without a check; the fixture relies on it succeeding
        // for this font.
        const auto bytes = WriteFnt(font);
        std::ofstream(TempDir() / "T.FNT", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()),
                   static_cast<std::streamsize>(bytes->size()));
        TDataBase& banks = *SubDataBase(RootRecord(), kDBFontBanks);
        auto bank = TDBRecordObj::New({}, 0, schema::kRecFontBank);
        FontBankRecordView(bank->RecData).SetFontNum(1);
        FontBankRecordView(bank->RecData).SetFontFileName("t.fnt");
        banks.Insert(std::move(bank));
    }

    // Builds a raw object record: the kind, the text layer, the font number in the parameter byte,
    // the four coordinates and the text. Every other byte stays zero.
    static std::vector<std::uint8_t> Record(std::uint8_t kind, std::uint8_t font,
                                            const LcdCoords& c, const std::string& text) {
        std::vector<std::uint8_t> record(ObjectRecordView::kSize, 0);
        const ObjectRecordView view(record);
        view.SetKind(kind);
        view.SetLayer(kTextLayer);
        view.SetParamByte(font);
        view.SetX1(c.x1), view.SetY1(c.y1), view.SetX2(c.x2), view.SetY2(c.y2);
        view.SetObjText(text);
        return record;
    }
};

// "ABA" is 3 glyphs of 3 pixels, so the text is 9 × 3 LCD pixels. In window pixels the frame is
// that size times z, plus margin m on every side, and moved by the offset {3, 5}. At zoom 2, for
// example, the left edge is 20 - 3 - m and the width is 18 + 2m. Storing subtracts the offset
// again: X1 returns to 10, and X2 carries the margins converted back to LCD pixels.
TEST_F(TextObjects, FramesFollowTheFontAndStoreBack) {
    for (const int z : {1, 2, 4}) {
        const int m = MetricsOf(z).margin;
        TLCDTextObj text(z);
        auto record = Record(kObjText, 1, {10, -20, 0, 0}, "ABA");
        text.LoadFromRecord(record, LookOfKind(kObjText), {3, 5}, false);
        EXPECT_EQ(text.Bounds(),
                  (Frame{10 * z - 3 - m, -20 * z - 5 - m, 9 * z + 2 * m, 3 * z + 2 * m}))
            << z;
        text.StoreToRecord(record, {3, 5});
        const ObjectRecordView view(record);
        EXPECT_EQ(view.X1(), 10);
        EXPECT_EQ(view.Y1(), -20);
        EXPECT_EQ(view.X2(), 10 + 9 + 2 * m / z);
        EXPECT_EQ(view.Y2(), -20 + 3 + 2 * m / z);
    }
}

// Bank 7 is not registered, so no font loads. Ten load/store cycles must still leave every byte as
// it was, for each text-bearing kind at each zoom.
TEST_F(TextObjects, WithoutItsFontAFrameKeepsEveryByte) {
    for (const std::uint8_t kind : {kObjText, kObjPrintLine, kObjEdit, kObjEditP, kObjEnum}) {
        for (const int z : {1, 2, 4}) {
            auto record = Record(kind, 7, {5, 6, 40, 19}, "V:3"); // bank 7 has no file
            const std::vector<std::uint8_t> before = record;
            for (int cycle = 0; cycle < 10; ++cycle) {
                std::unique_ptr<TLCDTextObj> object;
                if (kind == kObjText)
                    object = std::make_unique<TLCDTextObj>(z);
                else if (kind == kObjEnum)
                    object = std::make_unique<TLCDEnumObj>(z);
                else
                    object = std::make_unique<TLCDEditObj>(z);
                // The offset {1, 3} applied when loading must be undone when storing, or the frame
                // would creep on every cycle.
                object->LoadFromRecord(record, LookOfKind(kind), {1, 3}, false);
                EXPECT_TRUE(object->Font().Empty());
                object->StoreToRecord(record, {1, 3});
            }
            EXPECT_EQ(record, before) << int(kind) << " zoom " << z;
        }
    }
}

TEST_F(TextObjects, StatementsPreviewTheirParametersAndStoreOnlyWhatTheyOwn) {
    // The preview shows the literal "X=" and then V:2 as two '#' placeholders.
    auto record = Record(kObjPrintLine, 1, {0, 0, 10, 10}, "\"X=\",V:2");
    const ObjectRecordView view(record);
    view.SetParam(0xAABBCC01); // bytes 5..7 are not the font's
    view.SetSym(ObjectRecordView::kSymX1, "X0");
    view.SetSym(ObjectRecordView::kSymX2, "kept");
    view.SetOptions(0x1234);
    TLCDPrintLineObj print(1);
    print.LoadFromRecord(record, LookOfKind(kObjPrintLine), {}, false);
    EXPECT_EQ(print.DisplayText, "X=##");
    EXPECT_EQ(print.SymX1, "X0");
    print.SymY1 = "Y0";
    print.Select();
    // The object was selected before storing, yet no selected flag may reach the record. SymY1,
    // which the object set, is written. SymX2 and the options, which it never touched, keep their
    // bytes, and the parameter reads back as just the font number, 1.
    print.StoreToRecord(record, {});
    EXPECT_EQ(view.ObjText(), "\"X=\",V:2");
    EXPECT_EQ(view.Param(), 1u);
    EXPECT_EQ(view.Sym(ObjectRecordView::kSymY1), "Y0");
    EXPECT_EQ(view.Sym(ObjectRecordView::kSymX2), "kept");
    EXPECT_EQ(view.Options(), 0x1234);
    EXPECT_EQ(view.Flags() & kObjFlagSelected, 0);

    TLCDEditObj edit(1);
    // Only the first variable's width, 4, becomes placeholders; ",Other:2" adds nothing to the
    // preview.
    auto editRecord = Record(kObjEdit, 1, {0, 0, 10, 10}, "EdVar:4,Other:2");
    edit.LoadFromRecord(editRecord, LookOfKind(kObjEdit), {}, false);
    EXPECT_EQ(edit.DisplayText, "####");
}

// LCD pixels as rows of '#' and '.'.
std::vector<std::string> LcdRows(const LcdImage& image, int left, int top, int width, int height) {
    // Each LCD pixel becomes one character, row by row, from (left, top), for easy comparison with
    // expected pictures.
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string row;
        for (int x = left; x < left + width; ++x)
            row += image.Ink(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(TextObjects, CharactersOnTheLcdAndTheirZoomedPicture) {
    // The edit field previews its literal: "AB".
    auto record = Record(kObjEdit, 1, {2, 1, 0, 0}, "\"AB\"");
    TLCDEditObj zoom1(1);
    zoom1.LoadFromRecord(record, LookOfKind(kObjEdit), {}, false);
    LcdImage lcd({240, 128});
    zoom1.PaintLcd(lcd, {});
    EXPECT_EQ(LcdRows(lcd, 0, 0, 10, 5), (std::vector<std::string>{
                                             "..........",
                                             "..#.###...",
                                             "...#.#....",
                                             "..#.###...",
                                             "..........",
                                         }));

    for (const int z : {1, 2, 4}) {
        TLCDEditObj object(z);
        object.LoadFromRecord(record, LookOfKind(kObjEdit), {}, false);
        Raster raster(240 * z, 128 * z, Colour::White);
        Painter painter(raster, object.WindowRect());
        object.Paint(painter);
        int mismatches = 0;
        int green = 0;
        for (int y = 0; y < raster.Height(); ++y) {
            for (int x = 0; x < raster.Width(); ++x) {
                // A window pixel is black exactly where LCD pixel (x / z, y / z) is inked, so each
                // LCD pixel becomes a solid z × z block.
                mismatches += (raster.At(x, y) == Colour::Black) != lcd.Ink(x / z, y / z);
                green += raster.At(x, y) == Colour::Green;
            }
        }
        EXPECT_EQ(mismatches, 0) << "zoom " << z;
        // The edit field's green behind the characters, all of each cell.
        EXPECT_EQ(green, (6 * 3 - 10) * z * z) << "zoom " << z;

        object.Lock();
        Painter locked(raster, object.WindowRect());
        object.Paint(locked);
        // LCD pixel (3,1) is the gap in A's top row. Once the object is locked, that unlit pixel
        // paints silver instead of green.
        EXPECT_EQ(raster.At(3 * z, 1 * z), Colour::Silver) << "zoom " << z;
    }
}

TEST_F(TextObjects, InkPastAGlyphsWidthShowsInTheWindowAsOnTheLcd) {
    // 'C' is 3 pixels wide but inks its fourth and fifth columns, inside the next cell.
    RasterFont font;
    font.height = 3;
    // Each row of the 5-column bitmap inks only columns 3 and 4, both past the 3-pixel width set
    // below.
    const std::vector<std::uint8_t> past{0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1};
    for (int code = 0; code < 256; ++code)
        font.glyphs.push_back({5, code == 'C' ? past : std::vector<std::uint8_t>(15, 0)});
    std::vector<std::uint8_t> bytes = *WriteFnt(font);
    // Patches the first byte of 'C''s 4-byte table entry, which the test treats as the glyph's
    // width, to 3. The bitmap stays 5 columns wide.
    bytes[FontView::kTableAt + 4 * ('C' - FontView(bytes.data(), bytes.size()).First())] = 3;
    std::ofstream(TempDir() / "I.FNT", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    auto bank = TDBRecordObj::New({}, 0, schema::kRecFontBank);
    FontBankRecordView(bank->RecData).SetFontNum(2);
    FontBankRecordView(bank->RecData).SetFontFileName("i.fnt");
    SubDataBase(RootRecord(), kDBFontBanks)->Insert(std::move(bank));

    for (const std::uint8_t kind : {kObjEdit, kObjEditP, kObjText}) {
        auto record = Record(kind, 2, {2, 1, 0, 0}, "CC");
        // Text objects take their text as it is, while edit fields take a quoted literal.
        ObjectRecordView(record).SetObjText(kind == kObjText ? "CC" : "\"CC\"");
        for (const int z : {1, 2, 4}) {
            auto object = CreateObjectOfKind(kind, z);
            object->LoadFromRecord(record, LookOfKind(kind), {}, false);
            LcdImage lcd({240, 128});
            object->PaintLcd(lcd, {});
            // The first 'C' starts at x = 2 and inks columns 5 and 6. The second starts 3 columns
            // later, at x = 5, and inks columns 8 and 9. Nothing past the advance is clipped.
            const std::string row = ".....##.##..";
            EXPECT_EQ(LcdRows(lcd, 0, 0, 12, 5),
                      (std::vector<std::string>{std::string(12, '.'), row, row, row,
                                                std::string(12, '.')}));
            Raster raster(16 * z, 8 * z);
            Painter painter(raster, object->WindowRect());
            object->Paint(painter);
            int mismatches = 0;
            for (int y = 0; y < raster.Height(); ++y)
                for (int x = 0; x < raster.Width(); ++x)
                    mismatches += (raster.At(x, y) == Colour::Black) != lcd.Ink(x / z, y / z);
            EXPECT_EQ(mismatches, 0) << int(kind) << " zoom " << z;
        }
    }
}

// The enumeration's record owns three constants in a sub-database, and the symbol in the kSymDy
// field picks which one to preview.
TEST_F(TextObjects, AnEnumerationShowsItsNamedConstantOrTheLongest) {
    auto record = TDBRecordObj::New("", 0, schema::kRecObjectEnum);
    record->RecData = Record(kObjEnum, 1, {4, 5, 30, 20}, "");
    auto constants = TDataBase::New(nullptr, kDBEnumVariants, 0, 0);
    for (const auto& [symbol, text] :
         {std::pair("RUCNI", "B"), std::pair("AUTO", "ABA"), std::pair("VYP", "AB")}) {
        auto constant = TDBRecordObj::New("", 0, schema::kRecEnumVariant);
        EnumVariantRecordView(constant->RecData).SetEnumConstSym(symbol);
        EnumVariantRecordView(constant->RecData).SetEnumConstStr(text);
        constants->Insert(std::move(constant));
    }
    record->EnsureSubDBs().Insert(std::move(constants));
    struct Case {
        const char* symbol;
        const char* shown;
    } const cases[] = {{"rucni", "B"}, {"vyp", "AB"}, {"NIC", "ABA"}, {"", "ABA"}};
    for (const Case& c : cases) {
        ObjectRecordView(record->RecData).SetSym(ObjectRecordView::kSymDy, c.symbol);
        TLCDEnumObj object(2);
        object.LoadFromRecord(record->RecData, LookOfKind(kObjEnum), {}, false);
        object.RefreshFromRecord(record.get(), {});
        EXPECT_EQ(object.DisplayText, c.shown) << c.symbol;
        EXPECT_EQ(object.PreviewSymbol, c.symbol);
        // At zoom 2 the width is 3 pixels per character times 2, plus 20: 26 for "B" and 38 for
        // "ABA".
        EXPECT_EQ(object.Bounds().width,
                  3 * static_cast<int>(std::string(c.shown).size()) * 2 + 20);
    }
    // Without the constants' sub-database, the refreshed object shows "En?" in place of a value.
    record->SubDBs.reset();
    TLCDEnumObj none(1);
    none.RefreshFromRecord(record.get(), {});
    EXPECT_EQ(none.DisplayText, "En?");
}

} // namespace
} // namespace panolcd::testing

namespace panolcd::testing {
namespace {

// The terminal prints every column of every glyph: 'D' is 5 pixels wide and inks columns 5..7
// too, so the last one reaches 3 columns past a frame the font's widest glyph (5) sizes. A font
// too short to size frames keeps the stored frame, which no longer cuts the text either. The LCD
// picture, the terminal view and the design window at every zoom show the same pixels.
TEST_F(TextObjects, InkPastTheFrameIsDrawnWholeAtEveryZoom) {
    // Writes an 8-column font of height 3, with 'D' as the default character. Only 'D' has ink.
    // The byte treated as its width is set to 5, and so is the widest-glyph byte. The font is then
    // registered under the given bank number, and the file's size is returned.
    const auto install = [this](int bank, std::uint8_t first, int glyphs, const char* file) {
        RasterFont font;
        font.height = 3;
        font.first = first;
        font.defaultChar = 'D';
        // 'D' inks columns 0, 5, 6, 7 / 1, 7 / 0, 5, 6, 7, row by row. Columns 5..7 lie past its
        // width of 5.
        const std::vector<std::uint8_t> d{1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0,
                                          0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1};
        for (int code = first; code < first + glyphs; ++code)
            font.glyphs.push_back({8, code == 'D' ? d : std::vector<std::uint8_t>(24, 0)});
        std::vector<std::uint8_t> bytes = *WriteFnt(font);
        bytes[FontView::kTableAt + 4 * ('D' - first)] = 5;
        bytes[FontView::kMaxWidthAt] = 5;
        std::ofstream(TempDir() / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        auto record = TDBRecordObj::New({}, 0, schema::kRecFontBank);
        FontBankRecordView(record->RecData).SetFontNum(static_cast<std::uint8_t>(bank));
        FontBankRecordView(record->RecData).SetFontFileName(file);
        SubDataBase(RootRecord(), kDBFontBanks)->Insert(std::move(record));
        return bytes.size();
    };
    // The full 256-glyph font is large enough to size frames. The single-glyph one is not, so case
    // three falls back to its stored frame.
    ASSERT_GE(install(2, 0, 256, "wide.fnt"), FontView::kMeasurableSize);
    ASSERT_LT(install(3, 'D', 1, "short.fnt"), FontView::kMeasurableSize);
    // At x = 1 the first 'D' inks columns 1, 6, 7, 8 of row 1. The second starts at 6 and inks 6,
    // 11, 12, 13, which gives ".#....###..###..".
    const std::vector<std::string> dd{std::string(16, '.'), ".#....###..###..", "..#....##....#..",
                                      ".#....###..###..", std::string(16, '.')};
    const struct {
        const char* what;
        std::uint8_t kind;
        std::uint8_t font;
        LcdCoords at;
        std::vector<std::string> lcd; // 16 × 5 from the LCD's corner
    } cases[] = {
        {"text, frame from the font", kObjText, 2, {1, 1, 0, 0}, dd},
        {"print, frame from the font", kObjPrintLine, 2, {1, 1, 0, 0}, dd},
        {"text, stored frame of 4 × 2", kObjText, 3, {1, 1, 5, 3}, dd},
    };
    for (const auto& c : cases) {
        auto record = Record(c.kind, c.font, c.at, c.kind == kObjText ? "DD" : "\"DD\"");
        for (const int z : {1, 2, 4}) {
            ScreenScene scene(z);
            // Append returns the new object, so the record can be loaded into it in place.
            scene.Append(CreateObjectOfKind(c.kind, z), nullptr)
                .LoadFromRecord(record, LookOfKind(c.kind), {}, false);
            scene.SetLayers(0x7, false);
            const LcdImage lcd = scene.PaintLcd();
            EXPECT_EQ(LcdRows(lcd, 0, 0, 16, 5), c.lcd) << c.what << " zoom " << z;
            Raster terminal(16 * z, 5 * z);
            // The terminal picture is drawn unscrolled from the same LCD image, so its pixels can
            // be compared one-to-one with the window.
            PaintTerminal(terminal, lcd.Image(), z, {});
            Raster window(16 * z, 5 * z);
            scene.Paint(window, nullptr);
            int terminalWrong = 0;
            int windowWrong = 0;
            for (int y = 0; y < 5 * z; ++y) {
                for (int x = 0; x < 16 * z; ++x) {
                    // The expected ink for window pixel (x, y) is the case's LCD map at (x / z, y
                    // / z); both the terminal and the window must match it.
                    const bool ink =
                        c.lcd[static_cast<std::size_t>(y / z)][static_cast<std::size_t>(x / z)] ==
                        '#';
                    terminalWrong += (terminal.At(x, y) == kTerminalInk) != ink;
                    windowWrong += (window.At(x, y) == Colour::Black) != ink;
                }
            }
            EXPECT_EQ(terminalWrong, 0) << c.what << " zoom " << z;
            EXPECT_EQ(windowWrong, 0) << c.what << " zoom " << z;
        }
    }
}

} // namespace
} // namespace panolcd::testing
