/*
 * Implements the text-bearing LCD objects: painting in the design window and on the LCD canvas,
 * loading and storing record fields, and converting between record coordinates and the window
 * frame. Each LoadFromRecord calls its parent with skipGeometry true and reads its own fields. It
 * then builds the frame last through LoadFrame, because with a measurable font the frame's size
 * comes from the font and the text. RecordToFrame and FrameToRecord form a pair, exact inverses
 * when the font cannot be measured. Stored fields carry the record's text, not the shown preview.
 */
#include "designer/textobjects.h"

#include "common/text.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "project/dbtypes.h"
#include "project/lcdfont.h"
#include "project/projectrecords.h"

#include <algorithm>

namespace panolcd {
namespace {

LcdBrush ToLcdBrush(const Brush& brush) {
    return {brush.clear, Index(brush.colour)};
}

LcdCoords CoordsOf(std::span<std::uint8_t> record) {
    const ObjectRecordView view(record);
    return {view.X1(), view.Y1(), view.X2(), view.Y2()};
}

} // namespace

// A locked object paints a silver background whatever its look says. The background pass runs only
// for an opaque brush, and the ink is printed over it.
void TLCDTextObj::PaintContent(Painter& painter) {
    const FontView font = font_.Font();
    if (font.Empty())
        return;
    const LcdRect inner = InnerArea();
    const Brush brush = Locked() ? Brush{false, Colour::Silver} : Look.brush;
    // The cells' background inside the frame; the ink on top of it, all of it, as the terminal
    // prints it: a glyph's ink may reach past its width into the next cell and past the frame.
    if (!brush.clear)
        DrawText(painter, inner, inner.left, inner.top, ToLcdBrush(brush), Zoom(), font,
                 DisplayText);
    PrintText(painter, inner.left, inner.top, Zoom(), font, DisplayText);
}

// With frame left 100, inner left 2, ink width 30 LCD pixels and zoom 2, the ink ends at 162. The
// ink box shares the frame's top-left corner, so the union only grows right and down.
LcdRect TLCDTextObj::PaintArea() const {
    const LcdRect frame = WindowRect();
    const FontView font = font_.Font();
    const int z = Zoom();
    if (font.Empty() || z <= 0)
        return frame;
    const LcdRect inner = InnerArea();
    const std::int64_t left = std::int64_t{frame.left} + inner.left;
    const std::int64_t top = std::int64_t{frame.top} + inner.top;
    const LcdRect ink{frame.left, frame.top,
                      SaturateToInt(left + std::int64_t{TextInkWidth(font, DisplayText)} * z),
                      SaturateToInt(top + std::int64_t{font.CellHeight()} * z)};
    return frame.United(ink);
}

// Prints at the record coordinates with zoom 1, that is in LCD pixels.
void TLCDTextObj::PaintLcd(LcdCanvas& lcd, Scroll scroll) const {
    const FontView font = font_.Font();
    if (font.Empty() || Zoom() <= 0)
        return;
    const LcdCoords at = FrameToRecord(scroll, Bounds());
    PrintText(lcd, at.x1, at.y1, 1, font, DisplayText);
}

void TLCDTextObj::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                 Scroll scroll, bool skipGeometry) {
    // Geometry is skipped here so the frame is built only once the font and text are read.
    TLCDObject::LoadFromRecord(record, look, scroll, true);
    const ObjectRecordView view(record);
    font_.SetFont(view.ParamByte());
    SymX1 = view.Sym(ObjectRecordView::kSymX1);
    SymY1 = view.Sym(ObjectRecordView::kSymY1);
    DisplayText = view.ObjText();
    if (!skipGeometry)
        LoadFrame(record, scroll);
}

void TLCDTextObj::LoadFrame(std::span<std::uint8_t> record, Scroll scroll) {
    SetBounds(RecordToFrame(CoordsOf(record), scroll));
}

void TLCDTextObj::StoreFields(ObjectFields& fields) const {
    fields.param = font_.Number();
    fields.symbols[ObjectRecordView::kSymX1] = SymX1;
    fields.symbols[ObjectRecordView::kSymY1] = SymY1;
    fields.objText = DisplayText;
}

// A measurable font sizes the frame from the widest glyph and ignores x2 and y2. Max width 6, 5
// characters, zoom 2 and margin 1 give width 62; cell height 8 gives 18.
Frame TLCDTextObj::RecordToFrame(const LcdCoords& coords, Scroll scroll) const {
    Frame frame = BaseRecordToFrame(coords, scroll);
    const std::int64_t z = Zoom();
    const std::int64_t m = Metrics().margin;
    const FontView font = font_.Font();
    if (font.Measurable()) {
        frame.width = SaturateToInt(std::int64_t{font.MaxWidth()} *
                                        static_cast<std::int64_t>(DisplayText.size()) * z +
                                    2 * m);
        frame.height = SaturateToInt(std::int64_t{font.CellHeight()} * z + 2 * m);
    } else {
        // The exact inverse of FrameToRecord, so that a screen opened and stored without its
        // font keeps every byte.
        frame.width = SaturateToInt((std::int64_t{coords.x2} - coords.x1) * z);
        frame.height = SaturateToInt((std::int64_t{coords.y2} - coords.y1) * z);
    }
    return frame;
}

// x2 is x1 plus the frame width in whole LCD pixels, margins included, so width 62 at zoom 2 gives
// x1 + 31. A zoom below 1 counts as 1 to keep the division defined.
LcdCoords TLCDTextObj::FrameToRecord(Scroll scroll, const Frame& frame) const {
    LcdCoords coords = BaseFrameToRecord(scroll, frame);
    const int z = std::max(Zoom(), 1);
    coords.x2 = SaturateToInt(std::int64_t{frame.width / z} + coords.x1);
    coords.y2 = SaturateToInt(std::int64_t{frame.height / z} + coords.y1);
    return coords;
}

// With skipGeometry, DisplayText keeps the record's text, because the preview is built only
// together with the frame.
void TLCDPrintLineObj::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                      Scroll scroll, bool skipGeometry) {
    TLCDTextObj::LoadFromRecord(record, look, scroll, true);
    Parameters = ObjectRecordView(record).ObjText();
    if (skipGeometry)
        return;
    DisplayText = BuildPreview(Mode());
    LoadFrame(record, scroll);
}

std::string TLCDPrintLineObj::BuildPreview(PreviewMode mode) const {
    return panolcd::BuildPreview(Parameters, mode);
}

// Parameters replaces the text, so the preview is never stored.
void TLCDPrintLineObj::StoreFields(ObjectFields& fields) const {
    TLCDTextObj::StoreFields(fields);
    fields.objText = Parameters;
}

void TLCDEnumObj::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                 Scroll scroll, bool skipGeometry) {
    TLCDTextObj::LoadFromRecord(record, look, scroll, true);
    PreviewSymbol = ObjectRecordView(record).Sym(ObjectRecordView::kSymDy);
    if (!skipGeometry)
        LoadFrame(record, scroll);
}

// Record extents are taken before any field changes, so the object keeps its size in LCD pixels. A
// null record clears the text and repaints but leaves the frame.
void TLCDEnumObj::RefreshFromRecord(const TDBRecordObj* record, Scroll scroll) {
    const LcdCoords current = FrameToRecord(scroll, Bounds());
    DisplayText.clear();
    if (record == nullptr) {
        Repaint();
        return;
    }
    std::vector<std::uint8_t> data = record->RecData;
    const ObjectRecordView view(data);
    SetFont(view.ParamByte());
    SymX1 = view.Sym(ObjectRecordView::kSymX1);
    SymY1 = view.Sym(ObjectRecordView::kSymY1);
    PreviewSymbol = view.Sym(ObjectRecordView::kSymDy);
    std::string longest;
    if (const TDataBase* constants = record->GetDBTidDataBase(kDBEnumVariants)) {
        for (int i = 0; i < constants->Count(); ++i) {
            const TDBRecordObj* constant = constants->Record(i);
            if (constant == nullptr)
                continue;
            std::vector<std::uint8_t> bytes = constant->RecData;
            const EnumVariantRecordView variant(bytes);
            const std::string text = variant.EnumConstStr();
            // Symbols match ignoring ASCII letter case, and the first match ends the search. Among
            // unmatched constants, the first of the greatest length is kept.
            if (SameTextAscii(variant.EnumConstSym(), PreviewSymbol)) {
                DisplayText = text;
                break;
            }
            if (text.size() > longest.size())
                longest = text;
        }
    }
    if (DisplayText.empty())
        DisplayText = longest;
    if (DisplayText.empty())
        DisplayText = "En?";
    // The record's corner with the old extents; with a measurable font, RecordToFrame recomputes
    // the size from the new text anyway.
    SetBounds(RecordToFrame({view.X1(), view.Y1(),
                             SaturateToInt(std::int64_t{view.X1()} + current.x2 - current.x1),
                             SaturateToInt(std::int64_t{view.Y1()} + current.y2 - current.y1)},
                            scroll));
}

} // namespace panolcd
