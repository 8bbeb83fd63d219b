// The terminal's view of a screen: which case variant each construct shows, the LAYER=VARIANT
// choices, the zoomed picture, and the design window's preview with editing resting.

#include "designer/terminalview.h"

#include "designer/screendesigner.h"
#include "designer_fixture.h"
#include "framework/windows/commands.h"
#include "generator/generator_fixture.h"
#include "support/test_context.h"

#include <filesystem>
#include <iterator>
#include <set>

namespace panolcd::testing {
namespace {

// Gives the mask with only this layer's bit set, so a layer mask can be built by OR-ing these
// together.
constexpr std::uint32_t Bit(int layer) {
    return std::uint32_t{1} << layer;
}

// The tests below number the constructs 0, 1 and 2 in this list order and number the variants by
// their position in each list. STAV switches among layers 3, 4 and 5, and its ELSE variant is on
// 5. REZIM switches between 6 and 7. PRAZDNY has no variants, so it adds no layer.
const std::vector<CaseConstruct> kConstructs = {
    {"STAV", {{"0", 3}, {"1", 4}, {"ELSE", 5}}},
    {"REZIM", {{"RUCNI", 6}, {"Else", 7}}},
    {"PRAZDNY", {}},
};

// Every expected mask is 0x7 (layers 0..2) plus one variant layer from STAV and one from REZIM.
// For the fourth case, Bit(4) wins over Bit(5) because "1" comes before "ELSE" in STAV's list. For
// the fifth case, bits 9, 0 and 31 belong to no construct, so both constructs fall back to their
// first variants, 3 and 6.
TEST(TerminalView, EachConstructShowsOneVariant) {
    struct Case {
        std::uint32_t chosen;
        std::uint32_t shown;
        std::uint32_t expected;
    } const cases[] = {
        {0, 0, 0x7 | Bit(3) | Bit(6)},                              // first variants
        {Bit(4), 0, 0x7 | Bit(4) | Bit(6)},                         // one chosen, the other first
        {Bit(4), Bit(5) | Bit(7), 0x7 | Bit(4) | Bit(7)},           // chosen before shown
        {0, Bit(5) | Bit(4), 0x7 | Bit(4) | Bit(6)},                // list order decides
        {Bit(9) | Bit(0), Bit(9) | Bit(31), 0x7 | Bit(3) | Bit(6)}, // no construct's layers
        {Bit(7) | Bit(5), 0, 0x7 | Bit(5) | Bit(7)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TerminalLayers(kConstructs, c.chosen, c.shown), c.expected)
            << std::hex << c.chosen << " " << c.shown;
    // With no constructs, chosen and shown bits add nothing, and only the base layers 0x7 remain.
    EXPECT_EQ(TerminalLayers({}, Bit(4), Bit(4)), 0x7u);
}

// The left side names a construct either by one of its layers ("5") or by its name in any case
// ("stav"). A right side that matches a variant's text, in any case, picks that variant. "STAV=3"
// and "REZIM=2" expect the variant at that one-based position, and "STAV=4" expects none.
TEST(TerminalView, CaseChoicesNameAConstructAndAVariant) {
    struct Case {
        const char* text;
        int construct; // -1: none
        int variant;   // -1: none
    } const cases[] = {
        {"3=1", 0, 1},        {"4=ELSE", 0, 2},   {"5=else", 0, 2}, {"stav=0", 0, 0},
        {"STAV=3", 0, 2},     {"STAV=4", 0, -1},  {"3=0", 0, 0},    {"7=rucni", 1, 0},
        {"REZIM=2", 1, 1},    {"rezim=x", 1, -1}, {"8=1", -1, -1},  {"JINY=1", -1, -1},
        {"PRAZDNY=1", 2, -1},
    };
    for (const Case& c : cases) {
        CaseChoice choice;
        ASSERT_FALSE(ParseCaseChoice(c.text, choice)) << c.text;
        // -1 means no construct owns that layer or name. "8=1" parses but finds nothing, whereas
        // "2=1" below is refused by the parser itself.
        const int construct = FindConstruct(kConstructs, choice);
        EXPECT_EQ(construct, c.construct) << c.text;
        if (construct >= 0) {
            EXPECT_EQ(FindVariant(kConstructs[static_cast<std::size_t>(construct)], choice),
                      c.variant)
                << c.text;
        }
    }
    // These are refused before any lookup: an empty side, a missing '=', layers 0, 2, 31 and -1.
    // Each failure is a single line that begins with "--case ", so it can be printed as one
    // message about the option.
    for (const char* bad : {"", "3", "=1", "3=", "2=1", "31=1", "0=0", "=", "-1=2"}) {
        CaseChoice choice;
        const auto failure = ParseCaseChoice(bad, choice);
        ASSERT_TRUE(failure) << bad;
        EXPECT_EQ(failure->find('\n'), std::string::npos);
        EXPECT_EQ(failure->rfind("--case ", 0), 0u) << *failure;
    }
}

TEST(TerminalView, EachLcdPixelBecomesAZoomBlock) {
    // The picture is 3 × 2 with one ink byte per pixel, row by row, so ink is at (0,0) and (2,1).
    BmpImage lcd{3, 2, 1, {1, 0, 0, 0, 0, 1}};
    const BmpImage zoomed = ZoomedImage(lcd, 2);
    EXPECT_EQ(zoomed.width, 6);
    EXPECT_EQ(zoomed.height, 4);
    EXPECT_EQ(zoomed.ink, (std::vector<std::uint8_t>{1, 1, 0, 0, 0, 0, //
                                                     1, 1, 0, 0, 0, 0, //
                                                     0, 0, 0, 0, 1, 1, //
                                                     0, 0, 0, 0, 1, 1}));
    // Scrolled by one block and a half-window beyond the LCD: the surface around it.
    Raster raster(6, 3, Colour::Red);
    // At a block of 2 and a scroll of {2, 2}, window pixel x shows LCD pixel (x + 2) / 2, and
    // window rows 0..1 show LCD row 1. Window x 0..1 → LCD x 1 gives paper, x 2..3 → LCD x 2 gives
    // ink, and x 4..5 → LCD x 3 lies past the width and gives surface. Window row 2 → LCD row 2
    // lies past the height, so the whole row is surface.
    PaintTerminal(raster, lcd, 2, {2, 2});
    const Colour I = kTerminalInk, P = kTerminalPaper, S = kTerminalSurface;
    const std::vector<Colour> expected = {P, P, I, I, S, S, //
                                          P, P, I, I, S, S, //
                                          S, S, S, S, S, S};
    std::vector<Colour> got;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            got.push_back(raster.At(x, y));
    EXPECT_EQ(got, expected);
}

// The preview shows what the LCD shows, block by block; while it is on clicks, keys and
// commands change nothing, and turning it off gives back the selection and the scroll.
TEST_F(Designer, ThePreviewShowsTheLcdAndEditingRests) {
    // The check below maps window pixel (x, y) to LCD pixel ((x + 4) / 2, (y + 2) / 2). That is
    // the scroll of {4, 2} set here, at 2 window pixels per LCD pixel.
    ScreenDesigner& designer = Open(2);
    Add(kObjRectangle, {10, 8, 60, 40});
    TLCDObject& line = Add(kObjLine, {20, 30, 120, 90});
    designer.SetScroll({4, 2});
    Click(line);
    ASSERT_TRUE(line.Selected());
    // The stored bytes and the change count are the baseline: after all the attempted edits below,
    // both must come back identical.
    designer.StoreObjects();
    const std::vector<std::uint8_t> stored = Records().Record(1)->RecData;
    const int changes = designer.ChangeCount();

    // F12 turns the preview on; the second F12 further down turns it off.
    ASSERT_TRUE(designer.KeyDown(DesignerKey::F12, {}));
    EXPECT_TRUE(designer.TerminalPreview());
    EXPECT_EQ(designer.EditCaps(), cap::kHelp);
    Raster raster(600, 300, Colour::Red);
    designer.Paint(raster, nullptr);
    // The preview is compared against the base layers 0x7 painted straight from the scene.
    const BmpImage lcd = designer.Scene().PaintLcd(0x7).Image();
    int wrong = 0;
    std::set<Colour> colours;
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            // Window pixel (0,0) checks LCD pixel (2,1). Pixels mapping past the 240 × 128 LCD
            // must show the silver surround.
            const int lx = (x + 4) / 2;
            const int ly = (y + 2) / 2;
            const Colour want = lx >= 240 || ly >= 128 ? Colour::Silver
                                : lcd.Ink(lx, ly)      ? Colour::Black
                                                       : Colour::White;
            wrong += raster.At(x, y) != want;
            colours.insert(raster.At(x, y));
        }
    }
    EXPECT_EQ(wrong, 0);
    // All three colours must appear, and the LCD must have more than 100 inked pixels, so the
    // match above is not just over a blank picture.
    EXPECT_EQ(colours, (std::set<Colour>{Colour::Black, Colour::White, Colour::Silver}));
    EXPECT_GT(std::count(lcd.ink.begin(), lcd.ink.end(), 1), 100);

    // Nothing edits: a click beside the line, a drag of it, the keys, the commands.
    designer.MouseDown(MouseButton::Left, false, 500, 250);
    designer.MouseUp(MouseButton::Left, false, 500, 250);
    Drag(Center(line).left, Center(line).top, Center(line).left + 40, Center(line).top);
    designer.MouseDown(MouseButton::Right, false, Center(line).left, Center(line).top);
    // A right click on the line must leave no context menu waiting.
    EXPECT_FALSE(designer.TakePendingMenu());
    for (const DesignerKey key : {DesignerKey::Delete, DesignerKey::Right, DesignerKey::Enter})
        EXPECT_FALSE(designer.KeyDown(key, {})) << static_cast<int>(key);
    EXPECT_FALSE(designer.KeyDown(DesignerKey::D, {false, true, false}));
    designer.EditCommand(kEditDelete);
    designer.EditCommand(kEditCut);
    designer.InsertObject(kGraphicLayer, kGraphicLayer, 0, kObjRectangle);
    designer.DeleteAll();
    designer.SendSelectionBack();
    // The two Adds left undoable steps, so the Undo below is a real attempt that the preview must
    // block.
    ASSERT_TRUE(designer.History().CanUndo()); // the lines added above
    designer.Undo();
    EXPECT_FALSE(designer.KeyDown(DesignerKey::Z, {false, true, false}));
    // The change count, window closes, record count and stored bytes are all checked to prove no
    // edit reached the data.
    EXPECT_EQ(designer.ChangeCount(), changes);
    EXPECT_EQ(host_.closes, 0);
    ASSERT_EQ(Records().Count(), 2);
    designer.StoreObjects();
    EXPECT_EQ(Records().Record(1)->RecData, stored);

    ASSERT_TRUE(designer.KeyDown(DesignerKey::F12, {}));
    EXPECT_FALSE(designer.TerminalPreview());
    // Turning the preview off restores the earlier selection of the line and the {4, 2} scroll,
    // and editing works again: Delete now removes one of the two records.
    EXPECT_TRUE(line.Selected());
    EXPECT_EQ(designer.SelectedCount(), 1);
    EXPECT_EQ(designer.ScrollPosition().h, 4);
    EXPECT_EQ(designer.ScrollPosition().v, 2);
    EXPECT_NE(designer.EditCaps(), cap::kHelp);
    EXPECT_TRUE(designer.KeyDown(DesignerKey::Delete, {}));
    EXPECT_EQ(Records().Count(), 1);
}

} // namespace
} // namespace panolcd::testing

namespace panolcd::testing {
namespace {

// The terminal view draws exactly the objects the generator writes, and the design window hatches
// every other one: a construct switches to case layer 4 only.
TEST_F(GeneratorTest, TheTerminalViewDrawsWhatTheGeneratorWritesAndTheWindowMarksTheRest) {
    // Places a copy of the default font file beside the executable path in the settings, so text
    // cases have glyphs to generate and draw.
    EnvCtx().settings.exePath = (TempDir() / "panolcd").string();
    std::filesystem::copy_file(PANOLCD_DEFAULT_FONT_FILE, TempDir() / "panolcd.FNT");
    const struct {
        const char* what;
        std::uint8_t kind;
        std::uint8_t layer;
        bool written;
    } cases[] = {
        {"rectangle, graphics layer", kObjRectangle, kGraphicLayer, true},
        {"rectangle, text layer", kObjRectangle, kTextLayer, false},
        {"rectangle, bitmap layer", kObjRectangle, 0, false},
        {"fill, switched case layer", kObjFilledRect, 4, true},
        {"fill, case layer no construct switches to", kObjFilledRect, 6, false},
        {"text, text layer", kObjText, kTextLayer, true},
        {"text, graphics layer", kObjText, kGraphicLayer, false},
        {"text, switched case layer", kObjText, 4, true},
        {"point, layer 31", kObjPoint, 31, false},
    };
    TDataBase& objects = *AddScreen(1, "S", "");
    // Puts case i in a grid of five columns 48 pixels apart and rows 32 pixels apart; case 6, for
    // example, sits at (48, 32).
    const auto cell = [](std::size_t i) {
        return LcdCoords{static_cast<int>(i % 5) * 48, static_cast<int>(i / 5) * 32, 0, 0};
    };
    // Each object gets the unique text "o<i>", so the test can find out whether the generator
    // wrote it by searching the output.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const LcdCoords at = cell(i);
        AddObject(objects, Obj(cases[i].kind)
                               .Layer(cases[i].layer)
                               .X1(at.x1)
                               .Y1(at.y1)
                               .X2(at.x1 + 20)
                               .Y2(at.y1 + 10)
                               .Text("o" + std::to_string(i)));
    }
    // The construct sits on the text layer and has one variant, "0", on layer 4. Layer 6 therefore
    // belongs to no construct.
    TDBRecordObj& box =
        AddObject(objects, Obj(kObjCmdCase).Layer(kTextLayer).X1(200).Y1(100).X2(230).Y2(120));
    AddCaseVariant(objects, box, "0", 4);
    ASSERT_TRUE(Generate().generated);
    const std::string pri = Pri();

    ScreenScene scene(1);
    scene.Load(*Sub(kDBScreens).Record(0));
    // All layers are made visible, so the design window draws every object and hatches the ones
    // the terminal would skip.
    scene.SetLayers(~std::uint32_t{0}, false);
    // With nothing chosen and every bit shown, the terminal sees layers 0..2 plus layer 4, the
    // construct's first variant.
    const LcdImage terminal = scene.PaintLcd(TerminalLayers(CaseConstructs(scene), 0, ~0u));
    Raster window(260, 140);
    scene.Paint(window, nullptr);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const bool generated = pri.find("o" + std::to_string(i)) != std::string::npos;
        const LcdCoords at = cell(i);
        int ink = 0;
        // Ink is counted over 40 × 16 pixels from the cell's corner, which is larger than the 20 ×
        // 10 object, so text running past the frame is still caught.
        for (int y = at.y1; y < at.y1 + 16; ++y)
            for (int x = at.x1; x < at.x1 + 40; ++x)
                ink += terminal.Ink(x, y);
        // The scene's objects are indexed as they were added, with the construct appended last, so
        // index i is case i.
        const LcdRect frame = scene.Objects()[i].object->WindowRect();
        int hatched = 0;
        for (int y = frame.top; y < frame.bottom; ++y)
            for (int x = frame.left; x < frame.right; ++x)
                hatched += window.At(x, y) == Colour::Red;
        // Each case must agree three ways: written by the generator, inked on the terminal, and
        // not hatched in the window — or the reverse of all three.
        EXPECT_EQ(generated, c.written) << c.what;
        EXPECT_EQ(ink > 0, c.written) << c.what;
        EXPECT_EQ(hatched > 0, !c.written) << c.what;
    }
}

} // namespace
} // namespace panolcd::testing
