/*
 * Builds the editor's Qt dialogs: find and replace on a shared TSearchDialog base, go-to-line, and
 * the options form with its 4×4 colour grid. TEditorDialogs creates one of each and publishes
 * itself through a file-level pointer. The search dialogs turn their check boxes and radio buttons
 * into sf flag bits and back, and THistoryBox combos keep text histories. The options form keeps
 * its settings in `model_`. ReadControls copies widgets into the model and ShowModel copies the
 * model back, and each preset or scheme change runs read, model change, show. SetEditorClass
 * builds a sample editor that RefreshSample restyles from the model. An event filter checks number
 * boxes as focus leaves them, and accept checks everything.
 */
#include "editor/ui/editordialogs.h"

#include "common/ui/qtext.h"
#include "editor/ui/smarteditor.h"
#include "framework/environment/help.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/ui/helpviewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace panolcd {

// ---- THistoryBox

class THistoryBox final : public QComboBox {
public:
    // NoInsert stops Enter from adding items on its own; the list changes only through Remember.
    explicit THistoryBox(QWidget* parent) : QComboBox(parent) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
    }
    std::string Text() const { return FromQString(currentText()); }
    void SetText(const std::string& text) { setEditText(ToQString(text)); }
    // The box's text joins its list, newest first.
    void Remember(bool keepBlank = false) {
        const std::string text = Text();
        RememberInHistory(history_, text, keepBlank);
        // Clearing and refilling the list would emit index and text signals for each step, so they
        // are blocked. The edit text that clear() wipes is restored afterwards.
        const QSignalBlocker blocker(this);
        clear();
        for (const std::string& item : history_)
            addItem(ToQString(item));
        setEditText(ToQString(text));
    }

private:
    std::vector<std::string> history_;
};

namespace {

QRadioButton* Radio(const char* caption, QWidget* parent) {
    return new QRadioButton(Utf8(caption), parent);
}

// The group has no parent of its own; adding it to a layout reparents it. Its two radio buttons
// become its children, so they form their own exclusive pair.
QGroupBox* Group(const char* title, QWidget* first, QWidget* second) {
    auto* group = new QGroupBox(Utf8(title));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(first);
    layout->addWidget(second);
    return group;
}

// F1 in a dialog does what its "Nápověda" button does.
void HelpKey(QDialog* dialog, QPushButton* help) {
    auto* key = new QShortcut(QKeySequence::HelpContents, dialog);
    // The F1 key clicks the button, so it runs the same help lambda.
    QObject::connect(key, &QShortcut::activated, help, &QPushButton::click);
}

// OK, Storno and Nápověda; Storno and Nápověda take no focus, so that leaving a box for them
// checks nothing.
QDialogButtonBox* Buttons(QDialog* dialog, int helpContext) {
    // A `helpContext` of 0 leaves out the help button; TSmartOptForm adds its own because its
    // topic depends on the page.
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    ok->setObjectName(QStringLiteral("btnOk"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Storno"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setFocusPolicy(Qt::NoFocus);
    // `accepted` goes through the virtual accept(), so TGotoLineForm and TSmartOptForm can
    // validate and keep the dialog open.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    if (helpContext != 0) {
        QPushButton* help =
            buttons->addButton(QString::fromUtf8("&Nápověda"), QDialogButtonBox::HelpRole);
        help->setObjectName(QStringLiteral("btnHelp"));
        help->setFocusPolicy(Qt::NoFocus);
        QObject::connect(help, &QPushButton::clicked, dialog,
                         [helpContext] { ShowHelpTopic(helpContext); });
        HelpKey(dialog, help);
    }
    return buttons;
}

} // namespace

// ---- TSearchDialog

TSearchDialog::TSearchDialog(QWidget* parent, const char* caption, bool replace) : QDialog(parent) {
    setWindowTitle(Utf8(caption));
    auto* layout = new QVBoxLayout(this);
    auto* boxes = new QGridLayout;
    find_ = new THistoryBox(this);
    find_->setObjectName(QStringLiteral("cbFind"));
    auto* findLabel = new QLabel(QString::fromUtf8("&Najít text:"), this);
    findLabel->setBuddy(find_);
    boxes->addWidget(findLabel, 0, 0);
    boxes->addWidget(find_, 0, 1);
    // Only the replace variant creates `replace_` and, below, `prompt_`. Flags and SetFlags test
    // `prompt_` for null before using it.
    if (replace) {
        replace_ = new THistoryBox(this);
        replace_->setObjectName(QStringLiteral("cbReplace"));
        auto* replaceLabel = new QLabel(QString::fromUtf8("N&ahradit textem:"), this);
        replaceLabel->setBuddy(replace_);
        boxes->addWidget(replaceLabel, 1, 0);
        boxes->addWidget(replace_, 1, 1);
    }
    boxes->setColumnStretch(1, 1);
    layout->addLayout(boxes);

    case_ = new QCheckBox(QString::fromUtf8("&Rozlišovat malá a velká"), this);
    words_ = new QCheckBox(QString::fromUtf8("Pouze celá &slova"), this);
    forwards_ = Radio("&Dopředu", this);
    backwards_ = Radio("Do&zadu", this);
    global_ = Radio("&Celý text", this);
    selected_ = Radio("&Označený text", this);
    fromCursor_ = Radio(replace ? "&Od místa &kurzoru" : "Od místa &kurzoru", this);
    entireScope_ = Radio(replace ? "O&d začátku (konce)" : "O&d začatku (konce)", this);
    auto* parameters = new QGroupBox(QString::fromUtf8("Parametry:"), this);
    auto* parameterLayout = new QVBoxLayout(parameters);
    parameterLayout->addWidget(case_);
    parameterLayout->addWidget(words_);
    if (replace) {
        prompt_ = new QCheckBox(QString::fromUtf8("&Potvrzovat náhradu"), this);
        parameterLayout->addWidget(prompt_);
    }
    auto* groups = new QGridLayout;
    groups->addWidget(parameters, 0, 0);
    groups->addWidget(Group("Směr:", forwards_, backwards_), 0, 1);
    groups->addWidget(Group("Oblast:", global_, selected_), 1, 0);
    groups->addWidget(Group("Počátek:", fromCursor_, entireScope_), 1, 1);
    layout->addLayout(groups);
    // The defaults correspond to flags of 0: forwards, whole text, from the caret.
    forwards_->setChecked(true);
    global_->setChecked(true);
    fromCursor_->setChecked(true);
    for (const auto& [box, name] :
         std::initializer_list<std::pair<QWidget*, const char*>>{{case_, "chbCase"},
                                                                 {words_, "chbWords"},
                                                                 {forwards_, "rbForwards"},
                                                                 {backwards_, "rbBackwards"},
                                                                 {global_, "rbGlobal"},
                                                                 {selected_, "rbSelText"},
                                                                 {fromCursor_, "rbFromCursor"},
                                                                 {entireScope_, "rbEntireScope"}})
        box->setObjectName(QString::fromLatin1(name));
    if (prompt_ != nullptr)
        prompt_->setObjectName(QStringLiteral("chbPrompt"));
}

QComboBox* TSearchDialog::FindBox() const {
    return find_;
}

// Forwards, whole text and entire scope have no bit; they are the cleared state. Example:
// backwards with the selection gives kBackwards | kSelection.
std::uint8_t TSearchDialog::Flags() const {
    std::uint8_t flags = 0;
    if (case_->isChecked())
        flags |= sf::kMatchCase;
    if (words_->isChecked())
        flags |= sf::kWholeWords;
    if (prompt_ != nullptr && prompt_->isChecked())
        flags |= sf::kPrompt;
    if (backwards_->isChecked())
        flags |= sf::kBackwards;
    if (selected_->isChecked())
        flags |= sf::kSelection;
    if (fromCursor_->isChecked())
        flags |= sf::kFromCaret;
    return flags;
}

// The inverse of Flags: each radio pair is set by checking whichever button the bit selects.
void TSearchDialog::SetFlags(std::uint8_t flags) {
    case_->setChecked((flags & sf::kMatchCase) != 0);
    words_->setChecked((flags & sf::kWholeWords) != 0);
    if (prompt_ != nullptr)
        prompt_->setChecked((flags & sf::kPrompt) != 0);
    ((flags & sf::kBackwards) != 0 ? backwards_ : forwards_)->setChecked(true);
    ((flags & sf::kSelection) != 0 ? selected_ : global_)->setChecked(true);
    ((flags & sf::kFromCaret) != 0 ? fromCursor_ : entireScope_)->setChecked(true);
}

int TSearchDialog::ExecInFindBox() {
    find_->setFocus();
    // Selecting the previous text lets new typing replace it.
    find_->lineEdit()->selectAll();
    return exec();
}

bool TSearchDialog::Execute() {
    return ExecInFindBox() == QDialog::Accepted;
}

// ---- TSmartFindForm

TSmartFindForm::TSmartFindForm(QWidget* parent) : TSearchDialog(parent, "Najít text", false) {
    setObjectName(QStringLiteral("TSmartFindForm"));
    // The button row goes below the base layout's boxes and groups.
    layout()->addWidget(Buttons(this, help_topic::kFind));
    resize(358, 205);
}

void TSmartFindForm::SetSearchSettings(const TSearchSettings& settings) {
    SetFlags(settings.flags);
    find_->SetText(settings.findText);
    // The restored search text also enters the history list.
    find_->Remember();
}

TSearchSettings TSmartFindForm::GetSearchSettings() const {
    TSearchSettings settings;
    settings.flags = Flags();
    settings.findText = find_->Text();
    return settings;
}

// ---- TSmartReplaceForm

TSmartReplaceForm::TSmartReplaceForm(QWidget* parent)
    : TSearchDialog(parent, "Nahradit text", true) {
    setObjectName(QStringLiteral("TSmartReplaceForm"));
    QDialogButtonBox* buttons = Buttons(this, help_topic::kReplace);
    QPushButton* all =
        buttons->addButton(QString::fromUtf8("Nahradit &vše"), QDialogButtonBox::ActionRole);
    all->setObjectName(QStringLiteral("btnReplaceAll"));
    // done() ends exec() with the custom code directly, bypassing accept().
    connect(all, &QPushButton::clicked, this, [this] { done(kReplaceAllResult); });
    layout()->addWidget(buttons);
    resize(360, 254);
}

QComboBox* TSmartReplaceForm::ReplaceBox() const {
    return replace_;
}

void TSmartReplaceForm::SetReplaceSettings(const TReplaceSettings& settings) {
    SetFlags(settings.flags);
    find_->SetText(settings.findText);
    replace_->SetText(settings.replaceText);
    find_->Remember();
    replace_->Remember();
}

TReplaceSettings TSmartReplaceForm::GetReplaceSettings() const {
    TReplaceSettings settings;
    settings.flags = Flags();
    settings.findText = find_->Text();
    settings.replaceText = replace_->Text();
    return settings;
}

bool TSmartReplaceForm::Execute(bool& all) {
    const int result = ExecInFindBox();
    // Replace All sets `all` and also counts as a go-ahead; Storno yields false.
    all = result == kReplaceAllResult;
    return result == QDialog::Accepted || all;
}

// ---- TGotoLineForm

TGotoLineForm::TGotoLineForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TGotoLineForm"));
    setWindowTitle(QString::fromUtf8("Přejít na řádku"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QString::fromUtf8("Přejít na řádku číslo:"), this);
    line_ = new THistoryBox(this);
    line_->setObjectName(QStringLiteral("cbLineNumber"));
    label->setBuddy(line_);
    layout->addWidget(label);
    layout->addWidget(line_);
    layout->addWidget(Buttons(this, 0));
    resize(350, 113);
}

QComboBox* TGotoLineForm::LineBox() const {
    return line_;
}

void TGotoLineForm::SetLineNumber(std::int32_t line) {
    line_->SetText(std::to_string(line));
}

bool TGotoLineForm::Execute() {
    // The current number goes into the history before the dialog is shown, with `keepBlank` set.
    line_->Remember(true);
    line_->setFocus();
    line_->lineEdit()->selectAll();
    return exec() == QDialog::Accepted;
}

std::int32_t TGotoLineForm::LineNumber() const {
    return BoxInteger(line_->Text(), 1);
}

void TGotoLineForm::accept() {
    // Numbers outside 1..MaxLine, or text that is not a number, report the error and keep the
    // dialog open, with focus back in the box.
    if (std::optional<std::string> error = RangeError(line_->Text(), 1, MaxLine)) {
        MsgBox("Chyba", *error, mb::kIconError);
        line_->setFocus();
        return;
    }
    QDialog::accept();
}

// ---- TColorGrid

class TColorGrid final : public QWidget {
public:
    TColorGrid(TSmartOptForm* form, QWidget* parent) : QWidget(parent), form_(form) {
        setObjectName(QStringLiteral("ColorGrid"));
        // 16 cells of 24 px make a fixed 96×96 widget.
        setFixedSize(4 * kCell, 4 * kCell);
    }
    static constexpr int kCell = 24;
    // Marks of the element's colours; none for a colour that is not on the grid.
    std::optional<int> foreground, background;
    // Cells run row by row: index 6 is column 2, row 1, at (48, 24).
    static QRect CellRect(int index) {
        return {index % 4 * kCell, index / 4 * kCell, kCell, kCell};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < 16; ++i) {
            const QRect cell = CellRect(i).adjusted(1, 1, -1, -1);
            painter.fillRect(cell, ColourOf(kGridColours[static_cast<std::size_t>(i)]));
            painter.setPen(Qt::gray);
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            // White ink is used on cells 0, 1, 2, 4, 5, 7 and 12, and black elsewhere. Both labels
            // can appear in the same cell.
            const QColor ink =
                i == 0 || (i >= 1 && i <= 7 && i != 3 && i != 6) || i == 12 ? Qt::white : Qt::black;
            painter.setPen(ink);
            if (foreground == i)
                painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("FG"));
            if (background == i)
                painter.drawText(cell, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("BG"));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        // Example: a press at (50, 30) gives 1 * 4 + 2 = 6.
        const int index = at.y() / kCell * 4 + at.x() / kCell;
        if (index < 0 || index >= 16)
            return;
        // The left button picks the foreground and the right button the background; other buttons
        // do nothing.
        if (event->button() == Qt::LeftButton)
            form_->PickGridColour(index, false);
        else if (event->button() == Qt::RightButton)
            form_->PickGridColour(index, true);
    }

private:
    TSmartOptForm* form_;
};

// ---- TSmartOptForm

TSmartOptForm::TSmartOptForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TSmartOptForm"));
    setWindowTitle(QString::fromUtf8("Nastavení editoru"));
    std::vector<FontFamily> families;
    // The font list is built from every installed family along with its fixed-pitch flag.
    for (const QString& family : QFontDatabase::families())
        families.push_back({FromQString(family), QFontDatabase::isFixedPitch(family)});
    model_.fonts = EditorFontList(families);

    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->addTab(BuildEditorPage(), QStringLiteral("Editor"));
    pages_->addTab(BuildDisplayPage(), QString::fromUtf8("Zobrazování"));
    colourPage_ = BuildColourPage();
    pages_->addTab(colourPage_, QStringLiteral("Barvy"));
    layout->addWidget(pages_);
    QDialogButtonBox* buttons = Buttons(this, 0);
    // Buttons is given 0 here, so this help button is added by hand: the first page opens
    // kEditorPage and the other pages open kEditorOptions.
    QPushButton* help =
        buttons->addButton(QString::fromUtf8("&Nápověda"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btnHelp"));
    help->setFocusPolicy(Qt::NoFocus);
    connect(help, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(pages_->currentIndex() == 0 ? help_topic::kEditorPage
                                                  : help_topic::kEditorOptions);
    });
    HelpKey(this, help);
    layout->addWidget(buttons);
    // The sample is refreshed on each visit to the colour page, so edits on other pages show up
    // there.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        if (pages_->widget(page) == colourPage_)
            RefreshSample();
    });
    resize(441, 400);
}

TSmartOptForm::~TSmartOptForm() = default;

QWidget* TSmartOptForm::BuildEditorPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* speedRow = new QHBoxLayout;
    presets_ = new QComboBox(page);
    presets_->setObjectName(QStringLiteral("cbOptionsSpeed"));
    presets_->addItem(QString::fromUtf8("Standardní (Windows)"));
    presets_->addItem(QString::fromUtf8("Klasické (Borland IDE)"));
    // The classic preset is shown by default.
    presets_->setCurrentIndex(1);
    connect(presets_, &QComboBox::activated, this, [this](int preset) {
        // The controls are read first, so edits not yet in the model survive; the preset then
        // overrides, and ShowModel pushes the result back.
        ReadControls();
        model_.ApplyPreset(preset);
        ShowModel();
    });
    auto* speedLabel = new QLabel(QString::fromUtf8("&Rychlé nastavení:"), page);
    speedLabel->setBuddy(presets_);
    speedRow->addWidget(speedLabel);
    speedRow->addWidget(presets_, 1);
    layout->addLayout(speedRow);

    auto* options = new QGroupBox(QStringLiteral("Volby"), page);
    auto* grid = new QGridLayout(options);
    // The first 16 entries of OptionBoxes() fill two columns of eight (row i % 8, column i / 8).
    // Entries 16 to 18 are created on the display page.
    for (std::size_t i = 0; i < 16; ++i) {
        auto* box = new QCheckBox(ToQString(OptionBoxes()[i].caption), options);
        grid->addWidget(box, static_cast<int>(i % 8), static_cast<int>(i / 8));
        optionBoxes_[i] = box;
    }
    layout->addWidget(options);

    auto* numbers = new QGridLayout;
    const struct {
        NumberBox box;
        const char* label;
        const char* name;
    } boxes[] = {{NumberBox::BlockIndent, "&Odsazení bloku:", "cbBlockIndent"},
                 {NumberBox::UndoLimit, "&Undo limit:", "cbUndoLimit"},
                 {NumberBox::TabSize, "Šířka &tabulátoru:", "cbTabSize"}};
    int row = 0;
    for (const auto& entry : boxes) {
        auto* box = new THistoryBox(page);
        box->setObjectName(QString::fromLatin1(entry.name));
        // Installing the form as the filter sends the box's focus-out to eventFilter for checking.
        box->installEventFilter(this);
        auto* label = new QLabel(Utf8(entry.label), page);
        label->setBuddy(box);
        numbers->addWidget(label, row, 0);
        numbers->addWidget(box, row, 1);
        numberBoxes_[static_cast<std::size_t>(entry.box)] = box;
        ++row;
    }
    extensions_ = new THistoryBox(page);
    extensions_->setObjectName(QStringLiteral("cbSyntaxHighlight"));
    auto* extensionLabel = new QLabel(QString::fromUtf8("Zvýrazňovat &syntaxi u:"), page);
    extensionLabel->setBuddy(extensions_);
    numbers->addWidget(extensionLabel, row, 0);
    numbers->addWidget(extensions_, row, 1);
    layout->addLayout(numbers);
    layout->addStretch();
    return page;
}

QWidget* TSmartOptForm::BuildDisplayPage() {
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    auto* numbersGroup = new QGroupBox(QString::fromUtf8("Čísla řádek"), page);
    auto* numbersLayout = new QVBoxLayout(numbersGroup);
    const char* const captions[] = {"Ne&zobrazovat", "&Malé písmo", "Velik&ost nastaveného písma"};
    const char* const names[] = {"rbLnHiden", "rbLnSmall", "rbLnDefault"};
    // The radio order matches the ShowLineNumbers order that ReadControls and ShowModel rely on.
    for (std::size_t i = 0; i < 3; ++i) {
        lineNumbers_[i] = Radio(captions[i], numbersGroup);
        lineNumbers_[i]->setObjectName(QString::fromLatin1(names[i]));
        numbersLayout->addWidget(lineNumbers_[i]);
    }
    layout->addWidget(numbersGroup, 0, 0);

    auto* keys = new QWidget(page);
    auto* keysLayout = new QVBoxLayout(keys);
    keysLayout->setContentsMargins(0, 0, 0, 0);
    keyMaps_ = new QListWidget(keys);
    keyMaps_->setObjectName(QStringLiteral("lbKeystrokeMap"));
    keyMaps_->addItem(QString::fromUtf8("Standardní (Windows)"));
    keyMaps_->addItem(QString::fromUtf8("Klasická (Borland IDE)"));
    keyMaps_->setMaximumHeight(48);
    auto* keysLabel = new QLabel(QString::fromUtf8("Profil &klávesnice:"), keys);
    keysLabel->setBuddy(keyMaps_);
    keysLayout->addWidget(keysLabel);
    keysLayout->addWidget(keyMaps_);
    // The main window's shortcuts win over these keys of the classic map.
    auto* note = new QLabel(QString::fromUtf8("Klávesy Ctrl+A, Ctrl+C, Ctrl+E, Ctrl+F, Ctrl+G, "
                                              "Ctrl+S, Ctrl+V a Ctrl+X klasického "
                                              "profilu patří hlavnímu oknu."),
                            keys);
    note->setObjectName(QStringLiteral("lblKeyMapNote"));
    note->setWordWrap(true);
    keysLayout->addWidget(note);
    layout->addWidget(keys, 0, 1);

    // This option spans both grid columns in row 1.
    optionBoxes_[18] = new QCheckBox(ToQString(OptionBoxes()[18].caption), page);
    layout->addWidget(optionBoxes_[18], 1, 0, 1, 2);
    const struct {
        std::size_t option;
        NumberBox box;
        const char* label;
        const char* name;
    } framed[] = {{16, NumberBox::RightMargin, "&Sloupec :", "cbRightMargin"},
                  {17, NumberBox::GutterWidth, "Šířka p&anelu:", "cbGutterWidth"}};
    int row = 2;
    // Options 16 and 17 each sit beside their number box, on rows 2 and 3.
    for (const auto& entry : framed) {
        optionBoxes_[entry.option] =
            new QCheckBox(ToQString(OptionBoxes()[entry.option].caption), page);
        auto* box = new THistoryBox(page);
        box->setObjectName(QString::fromLatin1(entry.name));
        box->installEventFilter(this);
        auto* label = new QLabel(Utf8(entry.label), page);
        label->setBuddy(box);
        auto* line = new QHBoxLayout;
        line->addWidget(label);
        line->addWidget(box, 1);
        layout->addWidget(optionBoxes_[entry.option], row, 0);
        layout->addLayout(line, row, 1);
        numberBoxes_[static_cast<std::size_t>(entry.box)] = box;
        ++row;
    }

    fontName_ = new QComboBox(page);
    fontName_->setObjectName(QStringLiteral("cbFontName"));
    for (const std::string& font : model_.fonts)
        fontName_->addItem(ToQString(font));
    auto* fontLabel = new QLabel(QString::fromUtf8("&Font editoru:"), page);
    fontLabel->setBuddy(fontName_);
    auto* height = new THistoryBox(page);
    height->setObjectName(QStringLiteral("cbFontHeight"));
    // The height box is checked on focus-out like the others; eventFilter gives it its own check
    // and example update.
    height->installEventFilter(this);
    numberBoxes_[static_cast<std::size_t>(NumberBox::FontSize)] = height;
    auto* heightLabel = new QLabel(QString::fromUtf8("&Velikost:"), page);
    heightLabel->setBuddy(height);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontName_, 1);
    fontRow->addWidget(heightLabel);
    fontRow->addWidget(height);
    layout->addWidget(fontLabel, row, 0);
    layout->addLayout(fontRow, row, 1);
    ++row;
    example_ = new QLabel(QStringLiteral("AaBbYyZz"), page);
    example_->setObjectName(QStringLiteral("pnlFontExample"));
    example_->setFrameShape(QFrame::StyledPanel);
    example_->setAlignment(Qt::AlignCenter);
    example_->setMinimumHeight(40);
    layout->addWidget(new QLabel(QString::fromUtf8("Příklad:"), page), row, 0);
    layout->addWidget(example_, row, 1);
    // Only the family changes here; the size follows the height box's focus-out.
    connect(fontName_, &QComboBox::activated, this, [this](int index) {
        QFont font = example_->font();
        font.setFamily(fontName_->itemText(index));
        example_->setFont(font);
    });
    layout->setRowStretch(row + 1, 1);
    return page;
}

QWidget* TSmartOptForm::BuildColourPage() {
    auto* page = new QWidget;
    schemes_ = new QComboBox(page);
    schemes_->setObjectName(QStringLiteral("cbColorSpeed"));
    auto* schemeLabel = new QLabel(QString::fromUtf8("&Rychlé nastavení:"), page);
    schemeLabel->setBuddy(schemes_);
    // This page uses fixed geometry instead of layouts, because the sample editor is placed later
    // at (8, 192).
    schemeLabel->setGeometry(8, 8, 120, 20);
    schemes_->setGeometry(130, 6, 270, 24);
    // Read, change, show: other edits are kept, the chosen scheme is applied to the model, and the
    // element's attributes and the sample are redrawn.
    connect(schemes_, &QComboBox::activated, this, [this](int scheme) {
        ReadControls();
        model_.PickScheme(scheme);
        ShowAttributes();
        RefreshSample();
    });
    elements_ = new QListWidget(page);
    elements_->setObjectName(QStringLiteral("lbElement"));
    auto* elementLabel = new QLabel(QString::fromUtf8("&Element:"), page);
    elementLabel->setBuddy(elements_);
    elementLabel->setGeometry(8, 36, 120, 18);
    elements_->setGeometry(8, 54, 150, 132);
    connect(elements_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 occurs when the list is cleared; such changes are ignored, as are those made
        // while `filling_` is set.
        if (filling_ || row < 0)
            return;
        // Each item's UserRole holds its element index, stored by SetEditorClass.
        model_.element = elements_->item(row)->data(Qt::UserRole).toInt();
        ShowAttributes();
    });
    // The grid is given the form as its target, so cell clicks call PickGridColour.
    grid_ = new TColorGrid(this, page);
    auto* gridLabel = new QLabel(QString::fromUtf8("&Barva:"), page);
    gridLabel->setBuddy(grid_);
    grid_->setFocusPolicy(Qt::StrongFocus);
    gridLabel->setGeometry(170, 36, 100, 18);
    grid_->move(170, 54);
    auto* attributes = new QGroupBox(QString::fromUtf8("Atributy textu:"), page);
    attributes->setGeometry(280, 48, 120, 110);
    auto* attributeLayout = new QVBoxLayout(attributes);
    const char* const captions[] = {"&Tučné", "&Kurzíva", "&Podtržené"};
    const char* const names[] = {"chbBold", "chbItalic", "chbUnderline"};
    for (int bit = 0; bit < 3; ++bit) {
        QCheckBox* box = new QCheckBox(Utf8(captions[bit]), attributes);
        box->setObjectName(QString::fromLatin1(names[bit]));
        attributeLayout->addWidget(box);
        styles_[static_cast<std::size_t>(bit)] = box;
        // `clicked` fires only on user action, not on setChecked, so ShowAttributes does not echo
        // back into the model. Bits 0, 1 and 2 are bold, italic and underline.
        connect(box, &QCheckBox::clicked, this, [this, bit](bool on) {
            model_.SetStyleBit(bit, on);
            RefreshSample();
        });
    }
    page->setMinimumSize(410, 320);
    return page;
}

QComboBox* TSmartOptForm::NumberBoxOf(NumberBox box) const {
    return numberBoxes_[static_cast<std::size_t>(box)];
}

// This is a linear search by option bit rather than by position; a bit with no box gives nullptr.
QCheckBox* TSmartOptForm::OptionBoxOf(int bit) const {
    for (std::size_t i = 0; i < OptionBoxes().size(); ++i) {
        if (OptionBoxes()[i].bit == bit)
            return optionBoxes_[i];
    }
    return nullptr;
}

void TSmartOptForm::SetEditorClass(EditorFactory make) {
    // The same factory keeps the existing sample.
    if (make == class_)
        return;
    class_ = make;
    delete sample_;
    // The old sample is deleted before its replacement is made, and the model is repointed to the
    // new sample's syntax in this same call.
    sample_ = make(colourPage_);
    sample_->setObjectName(QStringLiteral("SampleEditor"));
    sample_->setGeometry(8, 192, 400, 120);
    sample_->SetDisplayOnly(true);
    sample_->Core().SetHighlightActive(true);
    sample_->setFocusPolicy(Qt::NoFocus);
    // A filter on the viewport lets clicks in the sample select elements, via eventFilter.
    sample_->viewport()->installEventFilter(this);
    sample_->show();
    model_.SetEditorClass(&sample_->Core().Syntax());
    const EditorSyntax& syntax = sample_->Core().Syntax();
    // Both lists are refilled with signals blocked, so no element or scheme handler runs
    // mid-rebuild; scheme 0 is shown afterwards.
    const QSignalBlocker blockElements(elements_);
    elements_->clear();
    for (int i = 0; i < syntax.ElementCount(); ++i) {
        auto* item = new QListWidgetItem(ToQString(syntax.ElementName(i)), elements_);
        item->setData(Qt::UserRole, i);
    }
    const QSignalBlocker blockSchemes(schemes_);
    schemes_->clear();
    for (int i = 0; i < syntax.SchemeCount(); ++i)
        schemes_->addItem(ToQString(syntax.SchemeName(i)), i);
    schemes_->setCurrentIndex(0);
}

void TSmartOptForm::LoadSettings(const TSmartEditorSettings& settings) {
    model_.Load(settings);
    const QString inUse = EditorFontFamily(settings.FontName, settings.FontSize);
    model_.ShowFontInUse(FromQString(inUse));
    // When the model's font list differs in size from the combo, the combo is refilled so that
    // `fontIndex` points at the same entry.
    if (fontName_->count() != static_cast<int>(model_.fonts.size())) {
        fontName_->clear();
        for (const std::string& family : model_.fonts)
            fontName_->addItem(ToQString(family));
    }
    ShowModel();
    // Each loaded value also enters its box's history.
    for (THistoryBox* box : numberBoxes_)
        box->Remember();
    extensions_->Remember();
    QFont font = example_->font();
    font.setFamily(inUse);
    // Example: a stored size of 0 shows as 1 and a size of 100 as 72, for the example label only.
    font.setPointSize(std::clamp(settings.FontSize, 1, 72));
    example_->setFont(font);
    {
        // Row 0 is selected silently; ShowAttributes then runs explicitly for the model's current
        // element.
        const QSignalBlocker blocker(elements_);
        elements_->setCurrentRow(0);
    }
    ShowAttributes();
    RefreshSample();
}

bool TSmartOptForm::Execute() {
    if (sample_ != nullptr) {
        sample_->Core().Clear();
        // The sample gets fresh text with the caret at the start and an empty undo history, so the
        // insertion cannot be undone in the sample.
        sample_->Core().InsertText(FromQString(SampleText));
        sample_->Core().SetCaretOffset(0);
        sample_->Core().History().Clear();
        RefreshSample();
    }
    return exec() == QDialog::Accepted;
}

void TSmartOptForm::StoreSettings(TSmartEditorSettings& settings) {
    // The model only knows what ReadControls last copied, so the controls are read before storing.
    ReadControls();
    model_.Store(settings);
}

void TSmartOptForm::ReadControls() {
    for (std::size_t i = 0; i < OptionBoxes().size(); ++i)
        model_.SetOption(OptionBoxes()[i].bit, optionBoxes_[i]->isChecked());
    for (std::size_t i = 0; i < numberBoxes_.size(); ++i)
        model_.numbers[i] = numberBoxes_[i]->Text();
    model_.extensions = extensions_->Text();
    model_.fontIndex = fontName_->currentIndex();
    model_.keyMapping = keyMaps_->currentRow();
    // The first checked radio decides; if neither of the first two is checked, the default font
    // size is used.
    model_.lineNumbers = lineNumbers_[0]->isChecked()   ? ShowLineNumbers::Hidden
                         : lineNumbers_[1]->isChecked() ? ShowLineNumbers::SmallFont
                                                        : ShowLineNumbers::DefaultFont;
}

void TSmartOptForm::ShowModel() {
    for (std::size_t i = 0; i < OptionBoxes().size(); ++i)
        optionBoxes_[i]->setChecked(model_.Option(OptionBoxes()[i].bit));
    for (std::size_t i = 0; i < numberBoxes_.size(); ++i)
        numberBoxes_[i]->SetText(model_.numbers[i]);
    extensions_->SetText(model_.extensions);
    fontName_->setCurrentIndex(model_.fontIndex);
    // A negative mapping leaves the list's current row untouched.
    if (model_.keyMapping >= 0)
        keyMaps_->setCurrentRow(model_.keyMapping);
    lineNumbers_[static_cast<std::size_t>(model_.lineNumbers)]->setChecked(true);
}

void TSmartOptForm::ShowAttributes() {
    const int element = model_.element;
    if (element < 0 || element >= static_cast<int>(model_.elements.size()))
        return;
    const TLexElementMap& map = model_.elements[static_cast<std::size_t>(element)];
    const bool applies = model_.StyleApplies();
    for (int bit = 0; bit < 3; ++bit) {
        QCheckBox* box = styles_[static_cast<std::size_t>(bit)];
        // Bit n of Style drives box n: underline (bit 2) tests mask 4. The boxes are disabled when
        // StyleApplies() is false.
        box->setChecked((map.Style & (1u << bit)) != 0);
        box->setEnabled(applies);
    }
    // GridIndexOf gives no mark for a colour that is not on the grid.
    grid_->foreground = GridIndexOf(map.Foreground);
    grid_->background = GridIndexOf(map.Background);
    grid_->update();
}

void TSmartOptForm::PickGridColour(int index, bool background) {
    const int element = model_.element;
    if (element < 0 || element >= static_cast<int>(model_.elements.size()))
        return;
    (background ? grid_->background : grid_->foreground) = index;
    // A colour that is not on the grid stays until the user picks another.
    const TLexElementMap& map = model_.elements[static_cast<std::size_t>(element)];
    // Example: a right-click on cell 3 while the foreground is off-grid keeps map.Foreground and
    // takes kGridColours[3] as the background.
    const std::uint32_t foreground =
        grid_->foreground ? kGridColours[static_cast<std::size_t>(*grid_->foreground)]
                          : map.Foreground;
    const std::uint32_t back = grid_->background
                                   ? kGridColours[static_cast<std::size_t>(*grid_->background)]
                                   : map.Background;
    model_.PickColours(foreground, back);
    grid_->update();
    RefreshSample();
}

void TSmartOptForm::RefreshSample() {
    if (sample_ == nullptr)
        return;
    ReadControls();
    // The sample's own settings are the base, so anything the model does not store stays as it
    // was.
    TSmartEditorSettings settings = sample_->Settings();
    model_.Store(settings);
    sample_->ApplySettings(settings);
    // Highlighting is switched on again after ApplySettings.
    sample_->Core().SetHighlightActive(true);
    sample_->Refresh();
}

void TSmartOptForm::Report(const TSmartOptModel::Failure& failure) {
    // `checking_` stays set while the message box and setFocus move the focus, so eventFilter does
    // not start a second check.
    checking_ = true;
    MsgBox("Chyba", failure.message, mb::kIconError);
    QComboBox* box = NumberBoxOf(failure.box);
    // Each number box is a direct child of its page, so this switches to the page that holds the
    // faulty box.
    pages_->setCurrentWidget(box->parentWidget());
    box->setFocus();
    checking_ = false;
}

void TSmartOptForm::accept() {
    ReadControls();
    // One failed check keeps the dialog open.
    if (std::optional<TSmartOptModel::Failure> failure = model_.CheckAll()) {
        Report(*failure);
        return;
    }
    QDialog::accept();
}

bool TSmartOptForm::eventFilter(QObject* watched, QEvent* event) {
    if (sample_ != nullptr && watched == sample_->viewport() &&
        event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Every row whose element matches the clicked one becomes current, which runs the row
            // handler and updates the attributes.
            const int element = sample_->ElementAt(mouse->position().toPoint());
            for (int row = 0; row < elements_->count(); ++row) {
                if (elements_->item(row)->data(Qt::UserRole).toInt() == element)
                    elements_->setCurrentRow(row);
            }
        }
        // Returning false passes the press on to the sample editor as well.
        return false;
    }
    // Leaving a box for another control checks it; a popup, a message box or the dialog
    // closing takes the focus without leaving.
    const auto focusLeft = [event] {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
    };
    // Hidden dialogs are not checked, so closing the form raises no error.
    if (focusLeft() && !checking_ && isVisible()) {
        ReadControls();
        std::optional<TSmartOptModel::Failure> failure;
        if (watched == NumberBoxOf(NumberBox::FontSize)) {
            failure = model_.CheckFontSize();
            if (!failure) {
                QFont font = example_->font();
                // The example shows the new size only after the font-size check passes.
                font.setPointSize(BoxInteger(model_.Number(NumberBox::FontSize), 5));
                example_->setFont(font);
            }
        } else {
            failure = model_.CheckNumbers();
        }
        if (failure)
            Report(*failure);
    }
    // Events go on to normal processing even after a check.
    return QDialog::eventFilter(watched, event);
}

// ---- TEditorDialogs

namespace {
// The only pointer to the current TEditorDialogs; Instance() returns it, and it is null before
// construction and after destruction.
TEditorDialogs* gDialogs = nullptr;
}

// All four dialogs are created with `parent` as their Qt owner; this destructor deletes none of
// them.
TEditorDialogs::TEditorDialogs(QWidget* parent)
    : find(new TSmartFindForm(parent)), replace(new TSmartReplaceForm(parent)),
      gotoLine(new TGotoLineForm(parent)), options(new TSmartOptForm(parent)) {
    gDialogs = this;
}

TEditorDialogs::~TEditorDialogs() {
    // The pointer is cleared only if it still refers to this object, so destroying an older
    // instance cannot unregister a newer one.
    if (gDialogs == this)
        gDialogs = nullptr;
}

TEditorDialogs* TEditorDialogs::Instance() {
    return gDialogs;
}

} // namespace panolcd
