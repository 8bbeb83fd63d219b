/*
 * Builds the text lines that the command objects (case, OnKey, Wait, EditEnter and case bitmap)
 * show in the designer, and paints them into their box. Each RefreshFromRecord clears its fields,
 * then reads them again from a copy of the database record and the records of its variant
 * sub-database, then repaints. Lines joins those fields into the shown text, and PaintCommandText
 * draws whatever Lines returns. The case and case-bitmap objects also load their fields from a raw
 * record span, and the case-bitmap object stores its fields back.
 */
#include "designer/commandobjects.h"

#include "common/format.h"
#include "common/text.h"
#include "framework/records/appdata.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "framework/records/enumtypes.h"
#include "framework/records/stringfields.h"
#include "project/dbtypes.h"
#include "project/projectrecords.h"

#include <optional>

namespace panolcd {
namespace {

// The cap for code shown on one line. Variant lines read from records use kDisplayTextCap instead.
constexpr std::size_t kLineCap = 254;
constexpr std::size_t kDisplayTextCap = 255;

// Cuts by bytes, which is by characters in single-byte text.
std::string Cut(std::string text, std::size_t cap) {
    if (text.size() > cap)
        text.resize(cap);
    return text;
}

// The records of a sub-database of the object's record.
template <class Visit>
void ForEachVariant(const TDBRecordObj& record, std::uint16_t type, Visit visit) {
    // A record without the sub-database visits nothing, and null entries in it are skipped.
    const TDataBase* variants = record.GetDBTidDataBase(type);
    if (variants == nullptr)
        return;
    for (int i = 0; i < variants->Count(); ++i) {
        if (TDBRecordObj* variant = variants->Record(i))
            visit(*variant);
    }
}

// The name of a case layer, "$" + two hex digits when it has none; nothing without the
// enumeration type.
std::optional<std::string> CaseLayerName(std::uint8_t layer) {
    std::int16_t index = -1;
    const TEnumTypeDefStrings* names = AppFindEnumStrings("EnCaseLayers", index);
    // Without the enumeration type the caller shows no layer name at all, not even the hexadecimal
    // one.
    if (names == nullptr)
        return std::nullopt;
    std::string name = names->EnumValueText(layer);
    // A layer whose text is empty falls back to hexadecimal, so layer 0x2A gives "$2A".
    if (name.empty())
        name = DollarHex(layer, 2);
    return name;
}

} // namespace

std::string OneLineForm(std::string_view code) {
    return Cut(CompactCodeText(code), kLineCap);
}

void TLCDCommandBox::PaintCommandText(Painter& painter, const LcdRect& textRect) {
    const int lineHeight = painter.LineHeight();
    // With a zero or negative height every line would land on the same row, so nothing is painted.
    if (lineHeight <= 0)
        return;
    const Colour ink = Colour::Black;
    int top = textRect.top;
    // Painting stops at the first line whose top reaches the bottom. A line that starts inside but
    // runs past the bottom is still drawn, with textRect handed to the painter. Example: top 10,
    // bottom 40, height 12 draws lines at 10, 22 and 34, and the next one, at 46, is not drawn.
    for (const std::string& line : Lines()) {
        if (top >= textRect.bottom)
            break;
        painter.Text(textRect.left, top, line, ink, &textRect);
        top += lineHeight;
    }
}

void TLCDCaseObj::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                 Scroll scroll, bool skipGeometry) {
    TLCDObject::LoadFromRecord(record, look, scroll, skipGeometry);
    const ObjectRecordView view(record);
    ControlVariable = view.Sym(ObjectRecordView::kSymDx);
    Comment = view.ObjText();
}

void TLCDCaseObj::RefreshFromRecord(const TDBRecordObj* record, Scroll /*scroll*/) {
    // The fields are cleared first, so a null record shows the bare "case  of" and "end;".
    ControlVariable.clear();
    Comment.clear();
    VariantLines.clear();
    if (record != nullptr) {
        // The record is const, but ObjectRecordView is built over a mutable buffer, so it reads a
        // copy.
        std::vector<std::uint8_t> data = record->RecData;
        const ObjectRecordView view(data);
        ControlVariable = view.Sym(ObjectRecordView::kSymDx);
        Comment = view.ObjText();
        ForEachVariant(*record, kDBCaseVariants, [this](TDBRecordObj& variant) {
            std::string line;
            // Variant lines are taken as stored, up to 255 bytes, with no indentation added here.
            variant.GetLineAStr(line, kDisplayTextCap);
            VariantLines.push_back(line);
        });
    }
    Repaint();
}

std::vector<std::string> TLCDCaseObj::Lines() const {
    // Example: control variable "X" with comment "mode" gives "case X of { mode }".
    std::vector<std::string> lines{"case " + ControlVariable + " of" +
                                   (Comment.empty() ? "" : " { " + Comment + " }")};
    lines.insert(lines.end(), VariantLines.begin(), VariantLines.end());
    lines.emplace_back("end;");
    return lines;
}

void TLCDOnKeyObj::RefreshFromRecord(const TDBRecordObj* record, Scroll /*scroll*/) {
    Comment.clear();
    VariantLines.clear();
    if (record != nullptr) {
        std::vector<std::uint8_t> data = record->RecData;
        Comment = ObjectRecordView(data).ObjText();
        ForEachVariant(*record, kDBOnKeyVariants, [this](TDBRecordObj& variant) {
            // Copied for each variant for the same reason as the object's own record.
            std::vector<std::uint8_t> bytes = variant.RecData;
            const OnKeyVariantRecordView view(bytes);
            // Example: symbol "K1" with code "a:=1" gives "  K1: a:=1;". Multi-line code is
            // compacted and cut by OneLineForm.
            VariantLines.push_back("  " + view.OnKeyConstSym() + ": " +
                                   OneLineForm(view.OnKeyConstCode()) + ";");
        });
    }
    Repaint();
}

std::vector<std::string> TLCDOnKeyObj::Lines() const {
    std::vector<std::string> lines{Comment.empty() ? "OnKey" : "OnKey { " + Comment + " }"};
    lines.insert(lines.end(), VariantLines.begin(), VariantLines.end());
    lines.emplace_back("end;");
    return lines;
}

void TLCDCmdWaitObj::RefreshFromRecord(const TDBRecordObj* record, Scroll /*scroll*/) {
    // Reset first, so a null record shows "Wait 0:" followed by " ;".
    Timeout = 0;
    Statement.clear();
    if (record != nullptr) {
        std::vector<std::uint8_t> data = record->RecData;
        const ObjectRecordView view(data);
        Timeout = view.WaitTimeout();
        Statement = view.ObjText();
    }
    Repaint();
}

std::vector<std::string> TLCDCmdWaitObj::Lines() const {
    return {"Wait " + std::to_string(Timeout) + ":", " " + OneLineForm(Statement) + ";"};
}

void TLCDEditEnterObj::RefreshFromRecord(const TDBRecordObj* record, Scroll /*scroll*/) {
    Statement.clear();
    if (record != nullptr) {
        std::vector<std::uint8_t> data = record->RecData;
        Statement = ObjectRecordView(data).ObjText();
    }
    Repaint();
}

std::vector<std::string> TLCDEditEnterObj::Lines() const {
    // An empty statement collapses to one line. Otherwise there are four lines, with the statement
    // cut to one line.
    if (Statement.empty())
        return {"EditEnter ;"};
    return {"EditEnter", " begin", "  " + OneLineForm(Statement), " end;"};
}

void TLCDCaseBmpObj::LoadFromRecord(std::span<std::uint8_t> record, const ObjectLook& look,
                                    Scroll scroll, bool skipGeometry) {
    TLCDObject::LoadFromRecord(record, look, scroll, skipGeometry);
    const ObjectRecordView view(record);
    bitmap_.SetBitmap(view.ParamByte());
    Comment = view.ObjText();
}

// The counterpart of LoadFromRecord: the bitmap number goes back as the param byte and the comment
// as the object text.
void TLCDCaseBmpObj::StoreFields(ObjectFields& fields) const {
    fields.param = bitmap_.Number();
    fields.objText = Comment;
}

std::vector<std::string> TLCDCaseBmpObj::Lines() const {
    std::string first;
    // The layer prefix appears only for case layers whose enumeration type is found. Example: a
    // case layer named "L1" with bitmap 5 gives "{L1} bitmap 5;", and the comment follows on its
    // own line.
    if (Layer >= kFirstCaseLayer && Layer <= kLastCaseLayer) {
        if (const auto name = CaseLayerName(Layer))
            first = "{" + *name + "} ";
    }
    first += "bitmap " + std::to_string(bitmap_.Number()) + ";";
    std::vector<std::string> lines{first};
    if (!Comment.empty())
        lines.push_back("{ " + Comment + " }");
    return lines;
}

} // namespace panolcd
