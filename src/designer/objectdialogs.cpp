/*
 * Moves the screen objects' properties into the flat byte records the property dialogs edit and
 * back again. FillDialogRecord picks a layout by the object's dynamic type (text kinds with a text
 * dialog, the case bitmap, or a graphic kind by Kind) and writes fields at fixed offsets;
 * ApplyDialogRecord reads the same offsets back and places the object, turning width and height
 * into a second corner when the object uses the relative form. EditInPropertyDialog chains fill,
 * EditDialogRecord and apply, and while the dialog runs a file-scope value holds a relative
 * graph's option for GraphDialogOptions. The corner helpers convert and check the line, rectangle
 * and bar coordinates.
 */
#include "designer/objectdialogs.h"

#include "common/cp1250.h"
#include "designer/commandobjects.h"
#include "designer/graphicobjects.h"
#include "designer/objectkinds.h"
#include "designer/textobjects.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/records/appdata.h"
#include "framework/records/recordobject.h"
#include "framework/records/recordtype.h"
#include "project/recordview.h"

#include <algorithm>

namespace panolcd {
namespace {

// The stride between consecutive symbol fields: each takes the symbol cap plus one byte.
constexpr std::size_t kSymbolBytes = kObjSymbolCap + 1;

// Where the fields of the line and rectangle records lie; the bar's come one byte later.
struct CornerLayout {
    std::size_t options, x1, y1, x2, y2, symbols, text;
};
// The bar's fields sit one byte later because its byte 0 holds the low byte of the object's
// Parameter, as FillDialogRecord writes it.
constexpr CornerLayout kLineLayout{0, 2, 6, 10, 14, 18, 120};
constexpr CornerLayout kBarLayout{1, 3, 7, 11, 15, 19, 121};

// Every dialog other than Bar, the rectangle included, uses the line layout.
CornerLayout LayoutOf(CornerDialog dialog) {
    return dialog == CornerDialog::Bar ? kBarLayout : kLineLayout;
}

// The graph records: type at 0, corners from 1, four symbols, the data parameters.
constexpr std::size_t kGraphX1 = 1, kGraphY1 = 5, kGraphX2 = 9, kGraphY2 = 13, kGraphSymbols = 17,
                      kGraphText = 85;

} // namespace

// Reads through a view over a private copy, so the caller's span is only read.
CornerFields CornersOf(CornerDialog dialog, std::span<const std::uint8_t> record) {
    std::vector<std::uint8_t> copy(record.begin(), record.end());
    const RecordView view(copy);
    const CornerLayout l = LayoutOf(dialog);
    return {view.Get<std::uint16_t>(l.options), view.Get<std::int32_t>(l.x1),
            view.Get<std::int32_t>(l.y1), view.Get<std::int32_t>(l.x2),
            view.Get<std::int32_t>(l.y2)};
}

// Writes only the options and the four corners; symbols, text and the bar's parameter byte keep
// their bytes.
void SetCorners(CornerDialog dialog, std::span<std::uint8_t> record, const CornerFields& f) {
    const RecordView view(record);
    const CornerLayout l = LayoutOf(dialog);
    view.Set(l.options, f.options);
    view.Set(l.x1, f.x1);
    view.Set(l.y1, f.y1);
    view.Set(l.x2, f.x2);
    view.Set(l.y2, f.y2);
}

// The options already hold the new bit. Example: x1=10, x2=30 switched to relative gives x2=20 as
// the width; switched back, 10+20 gives 30 again.
void ApplyRelativeToggle(CornerFields& f) {
    if ((f.options & kOptUseRelDxDy) != 0) {
        f.x2 -= f.x1;
        f.y2 -= f.y1;
    } else {
        f.x2 += f.x1;
        f.y2 += f.y1;
    }
}

// Relative example: x1=10, width 20 becomes x1=30, width -20, the same two x positions with their
// order reversed.
void ApplyDirectionToggle(CornerFields& f) {
    if ((f.options & kOptUseRelDxDy) != 0) {
        f.x1 += f.x2;
        f.x2 = -f.x2;
    } else {
        std::swap(f.x1, f.x2);
    }
}

// Relative: a south-west line refuses Dx>0, any other line Dx<0; lines and bars refuse Dy<0, bars
// Dx<0 too, and a relative rectangle passes. Absolute: Y1 must not exceed Y2, and X1 must not
// exceed X2, reversed for a south-west line. Example: absolute line, bit clear, X1=50, X2=20 gives
// the "X1 > X2" message.
std::optional<std::string> CheckCorners(CornerDialog dialog, const CornerFields& f) {
    const bool relative = (f.options & kOptUseRelDxDy) != 0;
    const bool southWest = dialog == CornerDialog::Line && (f.options & kOptLineSwNe) != 0;
    // The messages are written in UTF-8 and returned in Windows-1250.
    const auto message = [](const char* utf8) { return Utf8ToCp1250(utf8); };
    if (relative) {
        if (dialog == CornerDialog::Line && southWest && f.x2 > 0)
            return message("Chyba : šířka Dx > 0");
        if (dialog == CornerDialog::Line && !southWest && f.x2 < 0)
            return message("Chyba : šířka Dx < 0");
        // No relative form may make a frame of negative size.
        if (dialog != CornerDialog::Rectangle && f.y2 < 0)
            return message("Chyba : výška Dy < 0");
        if (dialog == CornerDialog::Bar && f.x2 < 0)
            return message("Chyba : šířka Dx < 0");
        return std::nullopt;
    }
    if (f.y2 < f.y1)
        return message("Chyba : Pozice Y1 > Pozice Y2");
    if (southWest && f.x1 < f.x2)
        return message("Chyba : Pozice X1 < Pozice X2");
    if (!southWest && f.x2 < f.x1)
        return message("Chyba : Pozice X1 > Pozice X2");
    return std::nullopt;
}

namespace {

// Non-zero only while a GraphDialogScope lives.
std::uint16_t graphDialogOptions = 0;

// Holds the options of the graph whose dialog runs, for as long as it runs.
struct GraphDialogScope {
    explicit GraphDialogScope(std::uint16_t options) { graphDialogOptions = options; }
    // The destructor resets it on every exit from the scope, the early return after a cancelled
    // dialog included.
    ~GraphDialogScope() { graphDialogOptions = 0; }
    GraphDialogScope(const GraphDialogScope&) = delete;
    GraphDialogScope& operator=(const GraphDialogScope&) = delete;
};

} // namespace

std::uint16_t GraphDialogOptions() {
    return graphDialogOptions;
}

// The relative check passes only the relative bit and the absolute check passes 0, so the record's
// other option bits never take part.
std::optional<std::string> CheckGraphCorners(const CornerFields& f) {
    // As width and height the bar's rules apply: neither may be negative.
    if ((f.options & kOptUseRelDxDy) != 0)
        return CheckCorners(CornerDialog::Bar, {kOptUseRelDxDy, f.x1, f.y1, f.x2, f.y2});
    return CheckCorners(CornerDialog::Rectangle, {0, f.x1, f.y1, f.x2, f.y2});
}

// Empty when the kind has no dialog or the object is none of the handled types. The coordinates
// come from the frame at the given scroll.
std::vector<std::uint8_t> FillDialogRecord(const TLCDObject& object, Scroll scroll) {
    const auto def = ObjectDialogOf(object.Kind);
    if (!def)
        return {};
    std::vector<std::uint8_t> record(def->recordSize, 0);
    const RecordView view(record);
    const LcdCoords c = object.FrameToRecord(scroll, object.Bounds());
    // Text dialogs hold the font, the origin only and two symbols; a print line puts its
    // Parameters where others put their display text.
    if (const auto* text = dynamic_cast<const TLCDTextObj*>(&object);
        text && TraitsOf(object.Kind).textDialog) {
        view.Set<std::uint8_t>(0, text->FontNumber());
        view.Set(1, c.x1);
        view.Set(5, c.y1);
        view.SetText(9, kObjSymbolCap, text->SymX1);
        view.SetText(26, kObjSymbolCap, text->SymY1);
        const auto* print = dynamic_cast<const TLCDPrintLineObj*>(text);
        view.SetText(43, kObjTextCap, print != nullptr ? print->Parameters : text->DisplayText);
        return record;
    }
    if (const auto* caseBmp = dynamic_cast<const TLCDCaseBmpObj*>(&object)) {
        view.Set<std::uint8_t>(0, caseBmp->BitmapNumber());
        view.SetText(1, kObjTextCap, caseBmp->Comment);
        return record;
    }
    const auto* graphic = dynamic_cast<const TLCDGraphicBase*>(&object);
    if (graphic == nullptr)
        return {};
    // Relative example: c.x1=10, c.x2=40 gives x2=30, the width.
    const bool relative = graphic->UsesRelDxDy();
    const std::int32_t x2 = relative ? c.x2 - c.x1 : c.x2;
    const std::int32_t y2 = relative ? c.y2 - c.y1 : c.y2;
    switch (object.Kind) {
    // A point stores only its first corner.
    case kObjPoint:
        view.Set(0, c.x1);
        view.Set(4, c.y1);
        view.SetText(8, kObjSymbolCap, graphic->Symbols[0]);
        view.SetText(25, kObjSymbolCap, graphic->Symbols[1]);
        view.SetText(42, kObjTextCap, graphic->Text);
        break;
    // A circle stores x1, y1 and x2 as read, never the relative form, and no y2; ApplyDialogRecord
    // keeps y2 from the old frame.
    case kObjCircle:
        view.Set(0, c.x1);
        view.Set(4, c.y1);
        view.Set(8, c.x2);
        for (std::size_t i = 0; i < 3; ++i)
            view.SetText(12 + i * kSymbolBytes, kObjSymbolCap, graphic->Symbols[i]);
        view.SetText(63, kObjTextCap, graphic->Text);
        break;
    case kObjGraph:
    case kObjGraphXY:
        // No control shows the relative form, yet a relative graph is entered as one.
        view.Set<std::uint8_t>(0, static_cast<std::uint8_t>(graphic->Parameter & 0xFF));
        view.Set(kGraphX1, c.x1);
        view.Set(kGraphY1, c.y1);
        view.Set(kGraphX2, x2);
        view.Set(kGraphY2, y2);
        for (std::size_t i = 0; i < 4; ++i)
            view.SetText(kGraphSymbols + i * kSymbolBytes, kObjSymbolCap, graphic->Symbols[i]);
        view.SetText(kGraphText, kObjTextCap, graphic->Text);
        break;
    // Bar and line by Kind; any other graphic kind is treated as a rectangle.
    default: {
        const CornerDialog dialog = object.Kind == kObjBar    ? CornerDialog::Bar
                                    : object.Kind == kObjLine ? CornerDialog::Line
                                                              : CornerDialog::Rectangle;
        const CornerLayout l = LayoutOf(dialog);
        if (dialog == CornerDialog::Bar)
            view.Set<std::uint8_t>(0, static_cast<std::uint8_t>(graphic->Parameter & 0xFF));
        SetCorners(dialog, record, {graphic->Options, c.x1, c.y1, x2, y2});
        for (std::size_t i = 0; i < graphic->Symbols.size(); ++i)
            view.SetText(l.symbols + i * kSymbolBytes, kObjSymbolCap, graphic->Symbols[i]);
        view.SetText(l.text, kObjTextCap, graphic->Text);
        break;
    }
    }
    return record;
}

void ApplyDialogRecord(TLCDObject& object, std::span<std::uint8_t> record, Scroll scroll) {
    const RecordView view(record);
    // Read before any change, so kinds without a second corner in the record keep the old size.
    const LcdCoords old = object.FrameToRecord(scroll, object.Bounds());
    if (auto* text = dynamic_cast<TLCDTextObj*>(&object);
        text && TraitsOf(object.Kind).textDialog) {
        text->SetFont(view.Get<std::uint8_t>(0));
        text->SymX1 = view.Text(9, kObjSymbolCap);
        text->SymY1 = view.Text(26, kObjSymbolCap);
        if (auto* print = dynamic_cast<TLCDPrintLineObj*>(text)) {
            print->Parameters = view.Text(43, kObjTextCap);
            print->DisplayText = print->BuildPreview(print->Mode());
        } else {
            text->DisplayText = view.Text(43, kObjTextCap);
        }
        const std::int32_t x = view.Get<std::int32_t>(1);
        const std::int32_t y = view.Get<std::int32_t>(5);
        // The size is kept: old x1=5, x2=25 with a new x=40 gives x2=60; the sum is taken in 64
        // bits and saturated.
        object.SetBounds(
            object.RecordToFrame({x, y, SaturateToInt(std::int64_t{x} + old.x2 - old.x1),
                                  SaturateToInt(std::int64_t{y} + old.y2 - old.y1)},
                                 scroll));
        return;
    }
    if (auto* caseBmp = dynamic_cast<TLCDCaseBmpObj*>(&object)) {
        caseBmp->SetBitmap(view.Get<std::uint8_t>(0));
        caseBmp->Comment = view.Text(1, kObjTextCap);
        return;
    }
    auto* graphic = dynamic_cast<TLCDGraphicBase*>(&object);
    if (graphic == nullptr)
        return;
    LcdCoords c = old;
    // UsesRelDxDy is asked at the call, which in the corner case comes after Options took the
    // record's value.
    const auto fromRelative = [&](std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                  std::int32_t y2) {
        const bool relative = graphic->UsesRelDxDy();
        c = {x1, y1, relative ? SaturateToInt(std::int64_t{x1} + x2) : x2,
             relative ? SaturateToInt(std::int64_t{y1} + y2) : y2};
    };
    const auto setParamByte = [&](std::uint8_t value) {
        // Replaces the low byte only; the upper 24 bits of Parameter stay.
        graphic->Parameter = (graphic->Parameter & 0xFFFFFF00u) | value;
    };
    switch (object.Kind) {
    case kObjPoint: {
        const std::int32_t x = view.Get<std::int32_t>(0);
        const std::int32_t y = view.Get<std::int32_t>(4);
        // No second corner: the frame keeps its size.
        c = {x, y, SaturateToInt(std::int64_t{x} + old.x2 - old.x1),
             SaturateToInt(std::int64_t{y} + old.y2 - old.y1)};
        graphic->Symbols[0] = view.Text(8, kObjSymbolCap);
        graphic->Symbols[1] = view.Text(25, kObjSymbolCap);
        graphic->Text = view.Text(42, kObjTextCap);
        break;
    }
    case kObjCircle:
        // The record has no y2 for a circle, so the old one stays.
        c = {view.Get<std::int32_t>(0), view.Get<std::int32_t>(4), view.Get<std::int32_t>(8),
             old.y2};
        for (std::size_t i = 0; i < 3; ++i)
            graphic->Symbols[i] = view.Text(12 + i * kSymbolBytes, kObjSymbolCap);
        graphic->Text = view.Text(63, kObjTextCap);
        break;
    case kObjGraph:
    case kObjGraphXY:
        setParamByte(view.Get<std::uint8_t>(0));
        fromRelative(view.Get<std::int32_t>(kGraphX1), view.Get<std::int32_t>(kGraphY1),
                     view.Get<std::int32_t>(kGraphX2), view.Get<std::int32_t>(kGraphY2));
        for (std::size_t i = 0; i < 4; ++i)
            graphic->Symbols[i] = view.Text(kGraphSymbols + i * kSymbolBytes, kObjSymbolCap);
        graphic->Text = view.Text(kGraphText, kObjTextCap);
        break;
    default: {
        const CornerDialog dialog = object.Kind == kObjBar    ? CornerDialog::Bar
                                    : object.Kind == kObjLine ? CornerDialog::Line
                                                              : CornerDialog::Rectangle;
        const CornerLayout l = LayoutOf(dialog);
        if (dialog == CornerDialog::Bar)
            setParamByte(view.Get<std::uint8_t>(0));
        // The bar's layout already skips its parameter byte.
        const CornerFields f = CornersOf(dialog, record);
        graphic->Options = f.options;
        fromRelative(f.x1, f.y1, f.x2, f.y2);
        for (std::size_t i = 0; i < graphic->Symbols.size(); ++i)
            graphic->Symbols[i] = view.Text(l.symbols + i * kSymbolBytes, kObjSymbolCap);
        graphic->Text = view.Text(l.text, kObjTextCap);
        break;
    }
    }
    // PlaceAt rather than SetBounds, so a kind that remembers which corners the coordinates name
    // gets them.
    object.PlaceAt(c, scroll);
}

// False without application data, for an unknown record type, a size mismatch, a failed creation,
// or a dialog not closed with OK; in each case `record` is untouched.
bool EditDialogRecord(const char* recordType, std::vector<std::uint8_t>& record) {
    if (EnvCtx().app.AppData == nullptr)
        return false;
    std::int16_t index = -1;
    TRecordTypeDscr* type =
        EnvCtx().app.AppData->RecTypesDscrColl->GetRecordTypeDscr(recordType, index);
    // The size check guards the copy below, which writes RecData from the start of `record`.
    if (type == nullptr || type->GetRecSize() != record.size())
        return false;
    TDscrRecObj edited;
    bool failed = false;
    edited.CreateFromData(recordType, index, record.data(), record.size(), failed);
    // A dialog that is not there runs nothing and changes nothing.
    if (failed || edited.EditRecord() != DialogResult::Ok)
        return false;
    // Only after OK are the edits copied back.
    std::ranges::copy(edited.RecData, record.begin());
    return true;
}

bool EditInPropertyDialog(TLCDObject& object, Scroll scroll) {
    const auto dialog = ObjectDialogOf(object.Kind);
    if (!dialog) {
        // A kind without properties of its own says what it is.
        MsgBox("", object.ClassName(), mb::kIconInformation | mb::kOk);
        return false;
    }
    // The dialog edits this local copy, so a cancel leaves the object unchanged.
    std::vector<std::uint8_t> record = FillDialogRecord(object, scroll);
    const auto* graphic = dynamic_cast<const TLCDGraphicBase*>(&object);
    const bool graph = object.Kind == kObjGraph || object.Kind == kObjGraphXY;
    {
        // Only a graph in the relative form sets the option; the scope closes before
        // ApplyDialogRecord, so GraphDialogOptions is 0 again when the record is applied.
        const GraphDialogScope scope(
            graph && graphic != nullptr && graphic->UsesRelDxDy() ? kOptUseRelDxDy : 0);
        if (!EditDialogRecord(dialog->recordType, record))
            return false;
    }
    ApplyDialogRecord(object, record, scroll);
    return true;
}

} // namespace panolcd
