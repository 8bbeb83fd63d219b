/*
 * Builds the designer's object property dialogs from a table in which each entry names a dialog,
 * gives its caption and lists its field definitions in order, and RegisterPropertyDialogs turns
 * every entry into a factory. TObjectProp_Dlg creates one control and one transfer validator per
 * definition, keeps both lists in definition order, and lays them out in a single column.
 * TCornerProp_Dlg builds its controls the same way but arranges the line, rectangle and bar fields
 * in a grid, where the second corner's labels and symbols switch between an absolute and a
 * relative page. A field's position in the record is found from its validator's data pointer, so
 * the checks and the corner conversions read and write the record buffer directly.
 */
#include "designer/ui/propertydialogs.h"

#include "common/cp1250.h"
#include "common/littleendian.h"
#include "common/ui/qtext.h"
#include "framework/dataentry/checks.h"
#include "framework/dataentry/enumvalidators.h"
#include "framework/dataentry/numberedits.h"
#include "framework/dataentry/refvalidators.h"
#include "framework/dataentry/stringedits.h"
#include "framework/environment/msgbox.h"
#include "framework/windows/ui/udbform.h"
#include "project/objectrecord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace panolcd {
namespace {

// Length limit for symbol text fields; TCornerProp_Dlg also uses this exact value to tell symbol
// fields from the comment or data field.
constexpr std::int32_t kSymbol = 17;
// Length limit for comment, data and text fields.
constexpr std::int32_t kText = 255;
// Upper bound of the X and Y positions in the text records.
constexpr std::int32_t kLargestPosition = 2000;
// Bound, both positive and negative, of coordinates in graph and corner records, and the range
// InRange accepts after a conversion.
constexpr std::int32_t kLargest = 32767;
// Upper bound for the new width and height in the size alignment dialog.
constexpr std::int32_t kLargestSize = 1000;
// Value a bitmap bank combo gives a new record when no bitmap is chosen.
constexpr std::uint8_t kNoBitmap = 255;

// One table entry: name is the key passed to RegisterDialog and FindDialogClass, corners makes the
// factory build a TCornerProp_Dlg when set, and check selects extra record validation for a plain
// dialog.
struct DialogDef {
    const char* name;
    const char* caption;
    std::vector<PropFieldDef> fields;
    std::optional<CornerDialog> corners = std::nullopt;
    PropCheck check = PropCheck::None;
};

// Symbol fields carry kSymbol in low as their length limit, and TCornerProp_Dlg finds them by that
// value.
PropFieldDef Symbol(const char* label, const char* name) {
    return {PropField::Text, label, name, kSymbol, 0};
}

// Fields shared by the text, Print, EDIT and EDITP dialogs; only the label of the last field
// differs between them.
std::vector<PropFieldDef> TextFields(const char* lastLabel) {
    return {{PropField::FontBank, "Font", "FontBank_ComboBox", 0, 0},
            {PropField::Number, "Pozice X", "X1_Edit", 0, kLargestPosition},
            {PropField::Number, "Pozice Y", "Y1_Edit", 0, kLargestPosition},
            Symbol("Symbol X", "SymX1_Edit"),
            Symbol("Symbol Y", "SymY1_Edit"),
            {PropField::Text, lastLabel, "Text_Edit", kText, 0}};
}

// The graph type comes first and the four corners sit at positions 1 to 4, because the graph
// validator in TObjectProp_Dlg reads the record by those indices.
std::vector<PropFieldDef> GraphFields(const char* dataLabel) {
    return {{PropField::Enum, "Typ grafu", "GraphType_ComboBox", 0, 2},
            {PropField::Number, "Pozice X1", "X1_Edit", -kLargest, kLargest},
            {PropField::Number, "Pozice Y1", "Y1_Edit", -kLargest, kLargest},
            {PropField::Number, "Pozice X2", "X2_Edit", -kLargest, kLargest},
            {PropField::Number, "Pozice Y2", "Y2_Edit", -kLargest, kLargest},
            Symbol("Symbol X1", "SymX1_Edit"),
            Symbol("Symbol Y1", "SymY1_Edit"),
            Symbol("Symbol X2", "SymX2_Edit"),
            Symbol("Symbol Y2", "SymY2_Edit"),
            {PropField::Text, dataLabel, "Data_Edit", kText, 0}};
}

// The four corners with their ranges, the six symbols and the comment or data: what the line,
// rectangle and bar records hold after their options.
std::vector<PropFieldDef> CornerFieldDefs(std::int32_t low1, std::int32_t low2,
                                          const char* textLabel, const char* textName) {
    // The X2 and Y2 labels are empty because TCornerProp_Dlg shows them from its own stacked
    // pages. low1 and low2 are the lower bounds, so a line lets its second corner go negative (as
    // a relative Dx), and the bar allows negative values in all four corners.
    return {{PropField::Number, "pozice X1", "X1_Edit", low1, kLargest},
            {PropField::Number, "pozice Y1", "Y1_Edit", low1, kLargest},
            {PropField::Number, "", "X2_Edit", low2, kLargest},
            {PropField::Number, "", "Y2_Edit", low2, kLargest},
            Symbol("Symbol X1", "SymX1_Edit"),
            Symbol("Symbol Y1", "SymY1_Edit"),
            Symbol("Symbol X2", "SymX2_Edit"),
            Symbol("Symbol Y2", "SymY2_Edit"),
            Symbol("Symbol Dx", "SymDx_Edit"),
            Symbol("Symbol Dy", "SymDy_Edit"),
            {PropField::Text, textLabel, textName, kText, 0}};
}

// Takes head by value and appends tail, so the head fields come first; the corner dialogs need the
// check boxes ahead of the corners, because the first check found becomes the relative toggle.
std::vector<PropFieldDef> Join(std::vector<PropFieldDef> head, std::vector<PropFieldDef> tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Check box for the kOptUseRelDxDy bit, with the bit in low and lastOfField in high; the line
// passes false because its direction check follows, while the rectangle and the bar pass true.
PropFieldDef RelativeCheck(bool lastOfField) {
    return {PropField::Check, "Rel Dx Dy", "RelDxDy_CheckBox", kOptUseRelDxDy, lastOfField};
}

// Built once, on the first call, as a function-local static; the factories registered below keep
// references to these entries, which stay valid for the rest of the program.
const std::vector<DialogDef>& Dialogs() {
    static const std::vector<DialogDef> dialogs = {
        {"TLCDObjTextProp_Dlg", "Parametry objektu LCD Text", TextFields("Text")},
        {"TLCDObjPrintLineProp_Dlg", "Parametry objektu příkazu Print",
         TextFields("Parametry Print")},
        {"TLCDObjEditProp_Dlg", "Parametry objektu příkazu EDIT", TextFields("Parametr Edit")},
        {"TLCDObjEditPProp_Dlg", "Parametry objektu příkazu EDITP", TextFields("Parametr EditP")},
        {"TPointProperties_Dlg",
         "Parametry objektu Bod (Point)",
         {{PropField::Number, "Pozice X", "X1_Edit", 0, kLargest},
          {PropField::Number, "Pozice Y", "Y1_Edit", 0, kLargest},
          Symbol("Symbol X", "SymX1_Edit"),
          Symbol("Symbol Y", "SymY1_Edit"),
          {PropField::Text, "Komentář", "Comment_Edit", kText, 0}}},
        {"TLineProperties_Dlg", "Parametry objektu Úsečka (Line)",
         Join({RelativeCheck(false),
               {PropField::Check, "Směr JZ->SV", "LineSwNe_CheckBox", kOptLineSwNe, 1}},
              CornerFieldDefs(0, -kLargest, "Komentář", "Comment_Edit")),
         CornerDialog::Line},
        {"TRectangleProperties_Dlg", "Parametry objektu obdélník (Rect/FillRect)",
         Join({RelativeCheck(true)}, CornerFieldDefs(0, 0, "Komentář", "Comment_Edit")),
         CornerDialog::Rectangle},
        {"TCircleProperties_Dlg",
         "Parametry objektu kružnice (Circle)",
         {{PropField::Number, "Střed X", "CentreX_Edit", 0, kLargest},
          {PropField::Number, "Střed Y", "CentreY_Edit", 0, kLargest},
          {PropField::Number, "Poloměr", "Radius_Edit", 0, kLargest},
          Symbol("Symbol X", "SymX1_Edit"),
          Symbol("Symbol Y", "SymY1_Edit"),
          Symbol("Symbol poloměru", "SymR_Edit"),
          {PropField::Text, "Komentář", "Comment_Edit", kText, 0}}},
        {"TLCDGraphObjPropDlg", "Parametry objektu GRAPH", GraphFields("N,yData,yValMin,yValMax"),
         std::nullopt, PropCheck::Graph},
        {"TLCDGraphXYObjPropDlg", "Parametry objektu GraphXY",
         GraphFields("N,xData,yData,xValMin,xValMax,yValMin,yValMax"), std::nullopt,
         PropCheck::Graph},
        {"TLCDBarObjPropDlg", "Parametry objektu grafu typu BAR",
         Join({{PropField::Enum, "Směr grafu", "BarDirection_ComboBox", 0, 3}, RelativeCheck(true)},
              CornerFieldDefs(-kLargest, -kLargest, "Val,ValMin,ValMax", "Data_Edit")),
         CornerDialog::Bar},
        {"TRefProjCaseBmpLookUp_Dlg",
         "Parametry objektu Case BMP",
         {{PropField::BitmapBank, "Bitmapa", "BitmapBank_ComboBox", 0, 0},
          {PropField::Text, "Komentář", "Comment_Edit", kText, 0}}},
        {"TAlignment_Dlg",
         "Zarovnání pozice",
         {{PropField::Radio, "Horizontální", "HorzMode_RadioGroup", 0, 5},
          {PropField::Radio, "Vertikální", "VertMode_RadioGroup", 0, 5}}},
        {"TSingleAlign_Dlg",
         "Zarovnání pozice",
         {{PropField::Radio, "Horizontální", "HorzCentre_RadioGroup", 0, 1},
          {PropField::Radio, "Vertikální", "VertCentre_RadioGroup", 0, 1}}},
        {"TAlignSize_Dlg",
         "Srovnání rozměrů",
         {{PropField::Radio, "Šířka", "WidthMode_RadioGroup", 0, 3},
          {PropField::Radio, "Výška", "HeightMode_RadioGroup", 0, 3},
          {PropField::Number, "Nová šířka", "NewWidth_Edit", 0, kLargestSize},
          {PropField::Number, "Nová výška", "NewHeight_Edit", 0, kLargestSize}}},
        {"TRefProjBmpLookUp_Dlg",
         "Parametry obrazovky",
         {{PropField::Byte, "Číslo obrazovky", "ScrNum_Edit", 0, 255},
          {PropField::Text, "Identifikátor obrazovky", "ScrSymb_Edit", kSymbol, 0},
          {PropField::Text, "Název obrazovky", "ScrName_Edit", 64, 0},
          {PropField::BitmapBank, "Soubor podkladové bitmapy", "BmpNum_ComboBox", 0, 0}}},
        {"TRefProjHlpBmpLookUp_Dlg",
         "Parametry obrazovky Help",
         {{PropField::BitmapBank, "Soubor podkladové bitmapy", "HlpBmpNum_ComboBox", 0, 0}}},
    };
    return dialogs;
}

} // namespace

// ---- TObjectProp_Dlg

TObjectProp_Dlg::TObjectProp_Dlg(QWidget* owner, const char* caption,
                                 std::vector<PropFieldDef> fields, Unplaced)
    : TTrValDialog(owner), defs_(std::move(fields)) {
    // Builds the controls without any layout, so the caller decides where they go: the other
    // constructor places them in a column, TCornerProp_Dlg in its own grid.
    setWindowTitle(Utf8(caption));
    BuildFields();
}

TObjectProp_Dlg::TObjectProp_Dlg(QWidget* owner, const char* caption,
                                 std::vector<PropFieldDef> fields, PropCheck check)
    : TObjectProp_Dlg(owner, caption, std::move(fields), Unplaced{}) {
    // The layout step comes after the fields are built because LayOutColumn places the widgets by
    // their index in widgets_.
    LayOutColumn();
    if (check == PropCheck::Graph) {
        // A graph record is accepted only when CheckGraphCorners returns no message; otherwise
        // Refuse shows the message and returns false.
        RecordValidator().OnValidate = [this](TRecordValidator&, TrBuffer record) {
            // The graph type comes first, then the four corners.
            return Refuse(
                CheckGraphCorners({GraphDialogOptions(), IntIn(record, 1), IntIn(record, 2),
                                   IntIn(record, 3), IntIn(record, 4)}));
        };
    }
}

// Creates one widget and one validator per definition and appends both in definition order, so
// index i in widgets_, validators_ and defs_ always refers to the same field.
void TObjectProp_Dlg::BuildFields() {
    for (const PropFieldDef& f : defs_) {
        QWidget* widget = nullptr;
        TCtrlValidator* validator = nullptr;
        switch (f.kind) {
        case PropField::FontBank:
        case PropField::BitmapBank: {
            auto* combo = new QComboBox(this);
            combo->setEditable(false);
            // Bank combos take no range; DefAttributs gets only the value a new record starts
            // with.
            auto& v = AddValidator<TTrRefByteLookUpCombo_Validator>();
            // A new record's font is bank 0; a new bitmap is none.
            v.DefAttributs(0, f.kind == PropField::FontBank ? 0 : kNoBitmap);
            widget = combo;
            validator = &v;
            break;
        }
        case PropField::Enum: {
            auto* combo = new QComboBox(this);
            combo->setEditable(false);
            auto& v = AddValidator<TTrEnumCombo_Validator>();
            // Enum combos accept the values from low to high, for example 0 to 2 for the graph
            // type.
            v.DefAttributs(0, f.low, f.high);
            widget = combo;
            validator = &v;
            break;
        }
        case PropField::Radio: {
            auto* group = new RadioGroup(this);
            // The title sits on the group itself, so LayOutColumn adds the group without a row
            // label.
            group->setTitle(Utf8(f.label));
            auto& v = AddValidator<TTrMskEnumRadioGroup_Validator>();
            v.DefAttributs(0, f.low, 0xFF, f.high);
            widget = group;
            validator = &v;
            break;
        }
        case PropField::Check: {
            auto* box = new QCheckBox(Utf8(f.label), this);
            auto& v = AddValidator<TTrWordChecks_Validator>();
            // For check boxes, low is the bit mask, cast to 16 bits, and high is read as a flag
            // holding the lastOfField value from RelativeCheck or from the table.
            v.DefAttributs(0, static_cast<std::uint16_t>(f.low), f.high != 0);
            widget = box;
            validator = &v;
            break;
        }
        case PropField::Byte: {
            auto& v = AddValidator<TTrByteEdit_Validator>();
            // Byte edits are limited to low..high, for example 0 to 255 for the screen number.
            v.DefAttributs(0, f.low, f.high);
            widget = new QLineEdit(this);
            validator = &v;
            break;
        }
        case PropField::Number: {
            auto& v = AddValidator<TTrIntegerEdit_Validator>();
            // Integer edits are limited to low..high, for example -32767 to 32767 for the graph
            // corners.
            v.DefAttributs(0, f.low, f.high);
            widget = new QLineEdit(this);
            validator = &v;
            break;
        }
        case PropField::Text: {
            auto& v = AddValidator<TTrStringEdit_Validator>();
            // For text fields, low is the maximum length (17 for symbols, 255 for comments), and
            // input is limited to PrintableChars().
            v.DefAttributs(0, static_cast<std::uint16_t>(f.low), PrintableChars());
            widget = new QLineEdit(this);
            validator = &v;
            break;
        }
        }
        // The object name is taken from the table, so each control carries the name given there.
        widget->setObjectName(QString::fromLatin1(f.name));
        widgets_.push_back(widget);
        validators_.push_back(validator);
    }
}

// Places the controls in a form layout in field order, with the OkStornoButtons row below; the
// width is fixed at 440 and the height comes from the size hint.
void TObjectProp_Dlg::LayOutColumn() {
    auto* form = new QFormLayout;
    for (std::size_t i = 0; i < defs_.size(); ++i) {
        // Radio groups and check boxes carry their own caption.
        if (defs_[i].kind == PropField::Radio || defs_[i].kind == PropField::Check)
            form->addRow(widgets_[i]);
        else
            form->addRow(Utf8(defs_[i].label), widgets_[i]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkStornoButtons());
    resize(440, sizeHint().height());
}

void TObjectProp_Dlg::MapDialogData(std::span<std::uint8_t> buffer) {
    // Transfers between the record buffer and the controls through the parallel widget and
    // validator lists.
    TransferTo(widgets_, validators_, buffer);
}

// Byte offset of a field in the record: its validator's data pointer minus the start of the record
// validator's buffer. With this offset, IntIn and WordIn can read the same field in any buffer
// laid out like the record, such as the candidate passed to OnValidate. A field whose data starts
// 8 bytes into the record gives 8.
std::size_t TObjectProp_Dlg::OffsetOf(int index) {
    return static_cast<std::size_t>(Validator(index).DataPtr().data() -
                                    RecordValidator().Buffer().data());
}

std::int32_t TObjectProp_Dlg::IntIn(TrBuffer buffer, int index) {
    // Reads four little-endian bytes at the field's offset, for example bytes 8 to 11 for offset
    // 8.
    return ReadLE<std::int32_t>(buffer.data() + OffsetOf(index));
}

void TObjectProp_Dlg::SetIntIn(TrBuffer buffer, int index, std::int32_t value) {
    WriteLE<std::int32_t>(buffer.data() + OffsetOf(index), value);
}

std::uint16_t TObjectProp_Dlg::WordIn(TrBuffer buffer, int index) {
    return ReadLE<std::uint16_t>(buffer.data() + OffsetOf(index));
}

// Turns an optional error text into a validation answer: no message means accept, while a message
// is shown in an error box and the record is refused.
bool TObjectProp_Dlg::Refuse(const std::optional<std::string>& message) {
    if (!message)
        return true;
    MsgBox({}, *message, mb::kIconError | mb::kOk);
    return false;
}

// ---- TCornerProp_Dlg

TCornerProp_Dlg::TCornerProp_Dlg(QWidget* owner, const char* caption, CornerDialog dialog,
                                 std::vector<PropFieldDef> fields)
    : TObjectProp_Dlg(owner, caption, std::move(fields), Unplaced{}), dialog_(dialog) {
    // Sorts the fields by kind and keeps their table order: check boxes, the four corner numbers,
    // the optional direction enum, the symbol texts (length kSymbol), and the one remaining text
    // field, which is the comment or the data.
    std::vector<int> numbers;
    std::vector<int> symbols;
    int comment = -1;
    int direction = -1;
    for (int i = 0; i < FieldCount(); ++i) {
        switch (Def(i).kind) {
        case PropField::Check:
            checks_.push_back(i);
            break;
        case PropField::Number:
            numbers.push_back(i);
            break;
        case PropField::Enum:
            direction = i;
            break;
        default:
            if (Def(i).low == kSymbol)
                symbols.push_back(i);
            else
                comment = i;
            break;
        }
    }
    // The corners are the first four numbers in table order: X1, Y1, X2, Y2.
    x1_ = numbers[0], y1_ = numbers[1], x2_ = numbers[2], y2_ = numbers[3];

    auto* grid = new QGridLayout;
    int row = 0;
    // Only the bar dialog has an enum, its direction, and it takes the top row.
    if (direction >= 0) {
        grid->addWidget(new QLabel(Utf8(Def(direction).label), this), row, 0);
        grid->addWidget(Field(direction), row++, 1);
    }
    // The check boxes share one row and each spans two columns: the first starts at column 0, the
    // second at column 2.
    for (std::size_t i = 0; i < checks_.size(); ++i)
        grid->addWidget(Field(checks_[i]), row, static_cast<int>(i) * 2, 1, 2);
    ++row;
    // Rows for the first corner: X1 with symbols[0], Y1 with symbols[1].
    for (int i = 0; i < 2; ++i, ++row) {
        grid->addWidget(new QLabel(Utf8(Def(numbers[static_cast<std::size_t>(i)]).label), this),
                        row, 0);
        grid->addWidget(Field(numbers[static_cast<std::size_t>(i)]), row, 1);
        grid->addWidget(new QLabel(Utf8(Def(symbols[static_cast<std::size_t>(i)]).label), this),
                        row, 2);
        grid->addWidget(Field(symbols[static_cast<std::size_t>(i)]), row, 3);
    }
    // Two page sets, "Abs" and "Rel": the second corner's labels, and its symbols (SymX2, SymY2
    // or SymDx, SymDy).
    labels_ = new QStackedWidget(this);
    symbols_ = new QStackedWidget(this);
    // The page labels get the height of an edit so that, stacked in a column, they line up with
    // the X2 and Y2 edits beside them.
    const int editHeight = Field(x2_)->sizeHint().height();
    const std::array<std::array<const char*, 2>, 2> labelTexts{
        {{"pozice X2", "pozice Y2"}, {"šířka Dx", "výška Dy"}}};
    for (int page = 0; page < 2; ++page) {
        const char* name = page == 0 ? "Abs" : "Rel";
        auto* labelPage = new QWidget;
        labelPage->setObjectName(QString::fromLatin1(name));
        auto* labelGrid = new QGridLayout(labelPage);
        labelGrid->setContentsMargins(0, 0, 0, 0);
        auto* symbolPage = new QWidget;
        symbolPage->setObjectName(QString::fromLatin1(name));
        auto* symbolGrid = new QGridLayout(symbolPage);
        symbolGrid->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 2; ++i) {
            auto* label = new QLabel(
                Utf8(labelTexts[static_cast<std::size_t>(page)][static_cast<std::size_t>(i)]),
                labelPage);
            label->setFixedHeight(editHeight);
            labelGrid->addWidget(label, i, 0);
            // Symbols 2 and 3 (SymX2, SymY2) go to page 0, and symbols 4 and 5 (SymDx, SymDy) go
            // to page 1; for page 1, row 1 the index is 2 + 2 + 1 = 5.
            const int symbol = symbols[static_cast<std::size_t>(2 + page * 2 + i)];
            auto* symbolLabel = new QLabel(Utf8(Def(symbol).label), symbolPage);
            symbolLabel->setFixedHeight(editHeight);
            symbolGrid->addWidget(symbolLabel, i, 0);
            symbolGrid->addWidget(Field(symbol), i, 1);
        }
        labels_->addWidget(labelPage);
        symbols_->addWidget(symbolPage);
    }
    // Each stack spans the two rows of the X2 and Y2 edits, which stay in place when the page
    // changes.
    grid->addWidget(labels_, row, 0, 2, 1);
    grid->addWidget(Field(x2_), row, 1);
    grid->addWidget(Field(y2_), row + 1, 1);
    grid->addWidget(symbols_, row, 2, 2, 2);
    row += 2;
    grid->addWidget(new QLabel(Utf8(Def(comment).label), this), row, 0);
    grid->addWidget(Field(comment), row, 1, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(OkStornoButtons());
    resize(520, sizeHint().height());

    // QCheckBox::clicked is not emitted by setChecked, only by the user's click. In all three
    // corner entries the first check is the relative toggle; only the line dialog has a second
    // check, the direction.
    connect(qobject_cast<QCheckBox*>(Field(checks_[0])), &QCheckBox::clicked, this,
            [this] { RelativeClicked(); });
    if (checks_.size() > 1)
        connect(qobject_cast<QCheckBox*>(Field(checks_[1])), &QCheckBox::clicked, this,
                [this] { DirectionClicked(); });
    // Every record must pass CheckCorners for this kind of corner dialog before it is accepted.
    RecordValidator().OnValidate = [this](TRecordValidator&, TrBuffer record) {
        return Refuse(CheckCorners(dialog_, CornersIn(record)));
    };
}

void TCornerProp_Dlg::MapDialogData(std::span<std::uint8_t> buffer) {
    // Sets the flag for its own lifetime and clears it on destruction, even when the transfer
    // throws.
    struct Filling {
        bool& flag;
        explicit Filling(bool& f) : flag(f) { flag = true; }
        ~Filling() { flag = false; }
    };
    {
        // While the controls are being filled, the click handlers see filling_ and ignore the
        // changes the filling makes.
        const Filling filling(filling_);
        TObjectProp_Dlg::MapDialogData(buffer);
    }
    // After filling, the pages follow the record's relative bit; with no record, the absolute page
    // shows.
    ShowPages(!RecordValidator().Buffer().empty() &&
              (CornersIn(RecordValidator().Buffer()).options & kOptUseRelDxDy) != 0);
}

// Returns "Abs" or "Rel", the object name of the label page currently shown.
QString TCornerProp_Dlg::ShownPage() const {
    return labels_->currentWidget()->objectName();
}

CornerFields TCornerProp_Dlg::CornersIn(TrBuffer buffer) {
    // The options word is read at the first check box's field, and the corners at the four number
    // fields.
    return {WordIn(buffer, checks_.front()), IntIn(buffer, x1_), IntIn(buffer, y1_),
            IntIn(buffer, x2_), IntIn(buffer, y2_)};
}

// Validates the check boxes and the given corner fields first, and stores them only when all of
// them pass. A failing edit therefore leaves the record unchanged and the click is undone. Storing
// the checks puts the new option bit into the record before the conversion reads it.
bool TCornerProp_Dlg::TakeFields(std::initializer_list<int> fields, QCheckBox* box) {
    std::vector<int> taken = checks_;
    taken.insert(taken.end(), fields.begin(), fields.end());
    for (const int field : taken) {
        if (!Validator(field).Validate()) {
            UndoClick(box);
            return false;
        }
    }
    for (const int field : taken)
        Validator(field).StoreData();
    return true;
}

void TCornerProp_Dlg::Refill(std::initializer_list<int> fields) {
    filling_ = true;
    // Writes the stored values back into the controls with filling_ set, so no click handler
    // reacts.
    for (const int field : fields)
        Validator(field).FillToControl(Validator(field).DataPtr());
    filling_ = false;
}

void TCornerProp_Dlg::RelativeClicked() {
    auto* box = qobject_cast<QCheckBox*>(Field(checks_[0]));
    // Ignores clicks caused by filling and clicks made before a record is loaded.
    if (filling_ || RecordValidator().Buffer().empty())
        return;
    Guarded([&] {
        if (!TakeFields({x1_, y1_, x2_, y2_}, box))
            return;
        const TrBuffer record = RecordValidator().Buffer();
        CornerFields corners = CornersIn(record);
        // The toggled bit and the validated corners give new X2 and Y2 values; only those two
        // values change in the record.
        ApplyRelativeToggle(corners);
        if (!InRange({corners.x2, corners.y2}, box))
            return;
        SetIntIn(record, x2_, corners.x2);
        SetIntIn(record, y2_, corners.y2);
        Refill({x2_, y2_});
        // The pages switch only after a successful conversion; a refused one keeps the old pages
        // and the box goes back to its earlier state.
        ShowPages((corners.options & kOptUseRelDxDy) != 0);
    });
}

// Follows the same steps as RelativeClicked for the direction check, but only X1 and X2 are
// validated, converted and written back; the Y values and the pages stay as they are.
void TCornerProp_Dlg::DirectionClicked() {
    auto* box = qobject_cast<QCheckBox*>(Field(checks_[1]));
    if (filling_ || RecordValidator().Buffer().empty())
        return;
    Guarded([&] {
        if (!TakeFields({x1_, x2_}, box))
            return;
        const TrBuffer record = RecordValidator().Buffer();
        CornerFields corners = CornersIn(record);
        ApplyDirectionToggle(corners);
        if (!InRange({corners.x1, corners.x2}, box))
            return;
        SetIntIn(record, x1_, corners.x1);
        SetIntIn(record, x2_, corners.x2);
        Refill({x1_, x2_});
    });
}

bool TCornerProp_Dlg::InRange(std::initializer_list<std::int32_t> values, QCheckBox* box) {
    // Converting may leave the edits' range (a width of 60000 from -30000 .. 30000): the click is
    // undone, so the edits never show what the dialog would refuse.
    if (std::ranges::all_of(values, [](std::int32_t v) { return v >= -kLargest && v <= kLargest; }))
        return true;
    UndoClick(box);
    MsgBox({}, Utf8ToCp1250("Chyba : výsledná hodnota mimo meze <-32767;32767>"),
           mb::kIconError | mb::kOk);
    return false;
}

// Flips the box back with filling_ set, so the change does not run a click handler.
void TCornerProp_Dlg::UndoClick(QCheckBox* box) {
    filling_ = true;
    box->setChecked(!box->isChecked());
    filling_ = false;
    // The stored bits follow the box again.
    for (const int check : checks_) {
        Validator(check).Validate();
        Validator(check).StoreData();
    }
}

// Both stacks always show the same page: 0 for absolute, 1 for relative.
void TCornerProp_Dlg::ShowPages(bool relative) {
    labels_->setCurrentIndex(relative ? 1 : 0);
    symbols_->setCurrentIndex(relative ? 1 : 0);
}

void RegisterPropertyDialogs() {
    // Entries whose name is already registered are skipped, so calling this again, or after
    // another registration, leaves the existing factories in place.
    for (const DialogDef& def : Dialogs()) {
        if (FindDialogClass(def.name) != nullptr)
            continue;
        // Each call of the factory builds a new dialog with its own copy of the entry's fields.
        RegisterDialog(def.name, [&def](QWidget* owner) -> std::unique_ptr<TValidatedDialog> {
            if (def.corners)
                return std::make_unique<TCornerProp_Dlg>(owner, def.caption, *def.corners,
                                                         def.fields);
            return std::make_unique<TObjectProp_Dlg>(owner, def.caption, def.fields, def.check);
        });
    }
}

} // namespace panolcd
