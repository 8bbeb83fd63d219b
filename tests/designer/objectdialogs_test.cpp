// The property dialogs' records and rules: filled from an object and taken back unchanged, the
// second corner as width and height, the line's direction, and the checks on OK in their order.

#include "designer/objectdialogs.h"

#include "designer/screenscene.h"
#include "project/recordview.h"
#include "support/test_context.h"

#include <string>
#include <vector>

namespace panolcd::testing {
namespace {

// Gives the dialog tests the DescriptionTest fixture.
class ObjectDialogs : public DescriptionTest {};

// Builds a zeroed object record. Text kinds go on the text layer and the rest on the graphic
// layer. The bar gets parameter byte 2 and the case bitmap 255. The six symbols are named S0 to
// S5, and the print line gets an expression as its text while every other kind gets plain text.
std::vector<std::uint8_t> Record(std::uint8_t kind, LcdCoords c, std::uint16_t options = 0) {
    std::vector<std::uint8_t> record(ObjectRecordView::kSize, 0);
    const ObjectRecordView view(record);
    view.SetKind(kind);
    view.SetLayer(kind >= kObjText && kind <= kObjEnum ? kTextLayer : kGraphicLayer);
    view.SetOptions(options);
    view.SetParamByte(kind == kObjBar ? 2 : kind == kObjCaseBmp ? 255 : 0);
    view.SetX1(c.x1), view.SetY1(c.y1), view.SetX2(c.x2), view.SetY2(c.y2);
    for (int s = 0; s < 6; ++s)
        view.SetSym(static_cast<ObjectRecordView::Symbol>(s), "S" + std::to_string(s));
    view.SetObjText(kind == kObjPrintLine ? "\"A=\",A:2" : "text");
    return record;
}

// For every listed kind at zooms 1 and 4, a dialog is filled from a loaded object and applied
// unedited at scroll 8,4. Storing the object must then give back the record byte for byte. The
// cases cover both line directions and both corner forms.
TEST_F(ObjectDialogs, AConfirmedDialogWithNoEditsChangesNoByte) {
    struct Case {
        std::uint8_t kind;
        LcdCoords coords;
        std::uint16_t options;
    } const cases[] = {
        {kObjPoint, {5, 6, 5, 6}, 0},
        {kObjLine, {10, 20, 30, 25}, 0},
        {kObjLine, {30, 20, 10, 25}, kOptLineSwNe},
        {kObjLine, {10, 20, 30, 25}, kOptUseRelDxDy},
        {kObjRectangle, {1, 2, 40, 30}, kOptUseRelDxDy},
        {kObjFilledRect, {1, 2, 40, 30}, 0},
        {kObjCircle, {100, 60, 40, 0}, 0},
        {kObjGraph, {10, 10, 90, 60}, 0},
        {kObjGraphXY, {10, 10, 90, 60}, kOptUseRelDxDy},
        {kObjBar, {10, 10, 20, 60}, kOptUseRelDxDy},
        {kObjCaseBmp, {0, 0, 20, 20}, 0},
        {kObjPrintLine, {3, 4, 40, 15}, 0},
    };
    for (const Case& c : cases) {
        for (const int zoom : {1, 4}) {
            std::vector<std::uint8_t> record = Record(c.kind, c.coords, c.options);
            const std::vector<std::uint8_t> before = record;
            auto object = CreateObjectOfKind(c.kind, zoom);
            object->LoadFromRecord(record, LookOfKind(c.kind), {8, 4}, false);
            std::vector<std::uint8_t> dialog = FillDialogRecord(*object, {8, 4});
            // The filled dialog record has exactly the size that the kind's dialog declares.
            ASSERT_EQ(dialog.size(), ObjectDialogOf(c.kind)->recordSize) << int(c.kind);
            // A relative graph's second corner is its width and height.
            if (c.kind == kObjGraphXY) {
                // For the case 10,10,90,60 the int32 at offset 9 holds 90 − 10 = 80, not 90.
                EXPECT_EQ(RecordView(dialog).Get<std::int32_t>(9), c.coords.x2 - c.coords.x1);
            }
            ApplyDialogRecord(*object, dialog, {8, 4});
            object->StoreToRecord(record, {8, 4});
            EXPECT_EQ(record, before) << int(c.kind) << " zoom " << zoom;
        }
    }
    // The wait command has no property dialog.
    EXPECT_FALSE(ObjectDialogOf(kObjCmdWait));
}

// CornerFields hold options, x1, y1, x2, y2. Switching to relative turns x2 into 30 − 10 = 20 and
// y2 into 9 − 5 = 4. Switching back adds x1 again: 10 + 20 = 30.
TEST_F(ObjectDialogs, RelativeCornersAndTheLineDirection) {
    CornerFields f{0, 10, 5, 30, 9};
    f.options |= kOptUseRelDxDy;
    ApplyRelativeToggle(f);
    EXPECT_EQ(f.x2, 20);
    EXPECT_EQ(f.y2, 4);
    f.options &= ~kOptUseRelDxDy;
    ApplyRelativeToggle(f);
    EXPECT_EQ(f.x2, 30);

    // A south-west line in relative form is refused when its Dx is positive.
    CornerFields rel{kOptUseRelDxDy | kOptLineSwNe, 10, 0, 5, 8};
    EXPECT_EQ(CheckCorners(CornerDialog::Line, rel), Cz("Chyba : šířka Dx > 0"));
    rel.options = kOptUseRelDxDy;
    // Toggling the direction of the relative line moves x1 to the other end, 10 + 5 = 15, and
    // negates Dx to −5. The line then passes as south-west.
    ApplyDirectionToggle(rel);
    rel.options |= kOptLineSwNe;
    EXPECT_EQ(rel.x1, 15);
    EXPECT_EQ(rel.x2, -5);
    EXPECT_EQ(CheckCorners(CornerDialog::Line, rel), std::nullopt);
    CornerFields abs{0, 10, 0, 30, 8};
    // In absolute form the toggle swaps the two x values.
    ApplyDirectionToggle(abs);
    EXPECT_EQ(abs.x1, 30);
    EXPECT_EQ(abs.x2, 10);

    // A relative line entered with width 10 at X1 = 20 stores X2 = 30.
    auto line = CreateObjectOfKind(kObjLine, 1);
    std::vector<std::uint8_t> record = Record(kObjLine, {20, 5, 25, 9}, kOptUseRelDxDy);
    line->LoadFromRecord(record, LookOfKind(kObjLine), {}, false);
    std::vector<std::uint8_t> dialog = FillDialogRecord(*line, {});
    // CornersOf reads the line's fields out of the dialog record and SetCorners writes them back;
    // in between only the width changes.
    CornerFields entered = CornersOf(CornerDialog::Line, dialog);
    entered.x2 = 10;
    SetCorners(CornerDialog::Line, dialog, entered);
    ApplyDialogRecord(*line, dialog, {});
    line->StoreToRecord(record, {});
    EXPECT_EQ(ObjectRecordView(record).X2(), 30);
}

// Each case gives a dialog, its fields and the exact message CheckCorners must return, or none. An
// absolute south-west line needs X1 ≥ X2, the reverse of the plain rule. A relative rectangle
// accepts negative sizes such as −5,−5.
TEST_F(ObjectDialogs, TheChecksOnOkAndTheirOrder) {
    struct Case {
        CornerDialog dialog;
        CornerFields fields;
        const char* message; // nullptr: accepted
    } const cases[] = {
        {CornerDialog::Line, {kOptUseRelDxDy, 0, 0, -1, 0}, "Chyba : šířka Dx < 0"},
        {CornerDialog::Line, {kOptUseRelDxDy | kOptLineSwNe, 0, 0, 1, 0}, "Chyba : šířka Dx > 0"},
        {CornerDialog::Line, {kOptUseRelDxDy, 0, 9, 3, 5}, nullptr},
        // No relative form makes a frame of negative size.
        {CornerDialog::Line, {kOptUseRelDxDy, 0, 9, 3, -5}, "Chyba : výška Dy < 0"},
        {CornerDialog::Bar, {kOptUseRelDxDy, 0, 9, 3, -5}, "Chyba : výška Dy < 0"},
        {CornerDialog::Bar, {kOptUseRelDxDy, 0, 9, -3, 5}, "Chyba : šířka Dx < 0"},
        {CornerDialog::Bar, {kOptUseRelDxDy, 9, 9, 0, 0}, nullptr},
        // Both corners wrong: the vertical rule comes first.
        {CornerDialog::Line, {0, 9, 9, 1, 1}, "Chyba : Pozice Y1 > Pozice Y2"},
        {CornerDialog::Line, {0, 9, 1, 1, 9}, "Chyba : Pozice X1 > Pozice X2"},
        {CornerDialog::Line, {kOptLineSwNe, 1, 1, 9, 9}, "Chyba : Pozice X1 < Pozice X2"},
        {CornerDialog::Line, {kOptLineSwNe, 9, 1, 1, 9}, nullptr},
        {CornerDialog::Rectangle, {0, 9, 9, 1, 1}, "Chyba : Pozice Y1 > Pozice Y2"},
        {CornerDialog::Rectangle, {0, 9, 1, 1, 9}, "Chyba : Pozice X1 > Pozice X2"},
        {CornerDialog::Rectangle, {kOptUseRelDxDy, 9, 9, -5, -5}, nullptr},
        {CornerDialog::Bar, {0, 9, 1, 1, 9}, "Chyba : Pozice X1 > Pozice X2"},
    };
    for (const Case& c : cases) {
        const auto message = CheckCorners(c.dialog, c.fields);
        // The graphs follow the absolute rectangle.
        if (c.dialog == CornerDialog::Rectangle && (c.fields.options & kOptUseRelDxDy) == 0) {
            EXPECT_EQ(CheckGraphCorners(c.fields), message);
        }
        // When no message is expected, printing the message on failure shows what was refused.
        if (c.message == nullptr)
            EXPECT_FALSE(message) << *message;
        else
            EXPECT_EQ(message, Cz(c.message));
    }
    // The bar's fields lie one byte further than the line's.
    std::vector<std::uint8_t> bar(376, 0);
    // In this zeroed 376-byte record the bar's options are a uint16 at offset 1 and x1 is an int32
    // at offset 3.
    SetCorners(CornerDialog::Bar, bar, {kOptUseRelDxDy, 1, 2, 3, 4});
    EXPECT_EQ(RecordView(bar).Get<std::int32_t>(3), 1);
    EXPECT_EQ(RecordView(bar).Get<std::uint16_t>(1), kOptUseRelDxDy);
}

// A relative graph at zoom 2 shows 140 − 100 = 40 at offset 9 and 60 − 10 = 50 at offset 13 of its
// dialog record.
TEST_F(ObjectDialogs, ARelativeGraphIsEnteredAsWidthAndHeight) {
    std::vector<std::uint8_t> record = Record(kObjGraph, {100, 10, 140, 60}, kOptUseRelDxDy);
    auto graph = CreateObjectOfKind(kObjGraph, 2);
    graph->LoadFromRecord(record, LookOfKind(kObjGraph), {}, false);
    std::vector<std::uint8_t> dialog = FillDialogRecord(*graph, {});
    const RecordView view(dialog);
    EXPECT_EQ(view.Get<std::int32_t>(9), 40);
    EXPECT_EQ(view.Get<std::int32_t>(13), 50);
    // A width smaller than X1 is no error in this form; a negative one is.
    EXPECT_FALSE(CheckGraphCorners({kOptUseRelDxDy, 100, 10, 40, 50}));
    EXPECT_EQ(CheckGraphCorners({kOptUseRelDxDy, 100, 10, -1, 50}), Cz("Chyba : šířka Dx < 0"));
    // Setting the width to 20 stores X2 = 100 + 20 = 120, while the untouched height keeps Y2 = 10
    // + 50 = 60.
    view.Set<std::int32_t>(9, 20);
    ApplyDialogRecord(*graph, dialog, {});
    graph->StoreToRecord(record, {});
    EXPECT_EQ(ObjectRecordView(record).X2(), 120);
    EXPECT_EQ(ObjectRecordView(record).Y2(), 60);
}

// Kinds 0 and 20 open no dialog: EditInPropertyDialog returns false and shows the class name once
// for each, so two messages are counted.
TEST_F(ObjectDialogs, AKindWithoutADialogShowsItsClassName) {
    for (const std::uint8_t kind : {std::uint8_t{0}, std::uint8_t{20}}) {
        auto object = CreateObjectOfKind(kind, 1);
        EXPECT_FALSE(EditInPropertyDialog(*object, {}));
    }
    ASSERT_EQ(User().shown.size(), 2u);
    EXPECT_EQ(User().shown[0].text, "TLCDObject");
    EXPECT_EQ(User().shown[1].text, "TLCDObject");
}

} // namespace
} // namespace panolcd::testing
