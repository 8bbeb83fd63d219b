/*
 * Hosts a TVornBasicEditor in a child window of the main window's MDI area and hands the work to a
 * VornEditWindow. That object calls back through the EditorWindowPort overrides here for captions,
 * file-name dialogs, broadcasts and closing. The main window drives the window in two ways:
 * through Find, Replace and the other dialog commands, and through messages to HandleMessage. File
 * commands arrive as kWmFileCmd with the record in lParam, the same shape Broadcast sends out. The
 * popup menu's check marks are not bound to any state, so UpdateChecks reruns after the commands
 * and dialogs that can change read-only or line-number display.
 */
#include "editor/ui/editorwindows.h"

#include "common/cp1250.h"
#include "common/programtitle.h"
#include "common/ui/filedialogs.h"
#include "common/ui/qtext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/ui/helpviewer.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QShowEvent>

namespace panolcd {
namespace {

constexpr char kAllFilters[] =
    "Program Vorn-Basic (*.prg)|*.prg|Obrazovky LCD (*.pri)|*.pri|Textový soubor "
    "(*.txt)|*.txt|Šablona projektu PRG (*.pr$)|*.pr$|Šablona projektu LCD (*.lc$)|*.lc$|"
    "Konfigurační soubor (*.ini)|*.ini|Všechny soubory(*.*)|*.*";
constexpr char kProgramSaveFilters[] =
    "Program Vorn-Basic (*.prg)|*.prg|Obrazovky LCD (*.pri)|*.pri|Textový soubor "
    "(*.txt)|*.txt|Šablona projektu PRG (*.pr$)|*.pr$|Všechny soubory(*.*)|*.*";

} // namespace

// editor_ is declared before logic_, so it already exists when logic_ is handed its Core and Vorn;
// swapping the two fields would pass logic_ an unmade editor.
TVornEdit_MDIChild::TVornEdit_MDIChild(EditorWindowKind kind, TPanoEditNameObject* settings,
                                       QWidget* parent)
    : TBroadcastForm(parent), editor_(new TVornBasicEditor(this)),
      logic_(kind, editor_->Core(), editor_->Vorn(), *this, settings) {
    resize(435, 300);
    setWidget(editor_);
    editor_->setFrameShape(QFrame::NoFrame);
    // The editor is shown and focused later, in showEvent, once the window itself appears.
    editor_->hide();
    // BuildPopupMenu must run before UpdateChecks, which dereferences lineNumbers_ without a null
    // check.
    BuildPopupMenu();
    logic_.Start();
    UpdateChecks();
    // Chosen among the other windows, or the main window back from another program (the area
    // deactivates its window with the main window).
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Only the step into the active state schedules a check; a state change of a
                // window that was already active does not.
                if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                    ScheduleFileCheck();
            });
}

ChildKind TVornEdit_MDIChild::Kind() const {
    switch (logic_.Kind()) {
    case EditorWindowKind::Prg:
        return ChildKind::PrgEditor;
    case EditorWindowKind::Pri:
        return ChildKind::PriViewer;
    case EditorWindowKind::General:
        break;
    }
    // A kind outside the switch also ends up here as a general editor.
    return ChildKind::GeneralEditor;
}

std::uint32_t TVornEdit_MDIChild::HandleMessage(std::uint32_t message, std::uint32_t wParam,
                                                std::uint32_t lParam) {
    switch (message) {
    case kWmQueryEditCaps:
        return logic_.EditCaps();
    case kWmEditCmd:
        // A nonzero result is a help topic to open; the message itself always answers 0.
        if (const int topic = logic_.EditCommand(wParam); topic != 0)
            ShowHelpTopic(topic);
        return 0;
    case kWmFileCmd: {
        // lParam carries the record, as Broadcast sends it. The checks are refreshed afterwards
        // because the command may have changed read-only or line numbers.
        const std::uint32_t reply = logic_.FileCommand(static_cast<FileRecId>(lParam));
        UpdateChecks();
        return reply;
    }
    default:
        return TBroadcastForm::HandleMessage(message, wParam, lParam);
    }
}

namespace {

// With eoFindAtCursor the dialogs start with the word at the caret.
std::string FindTextFor(SmartEditCore& core, const std::string& last) {
    // With the option on and the caret inside a word, the dialog opens on that word. With the
    // option off, or with no word at the caret, it keeps the last search text.
    if ((core.options & eo::kFindAtCursor) == 0)
        return last;
    const std::string word = core.WordAtCaret();
    return word.empty() ? last : word;
}

} // namespace

void TVornEdit_MDIChild::Find(TSmartFindForm& dialog) {
    SmartEditCore& core = editor_->Core();
    TSearchSettings settings = core.search;
    settings.findText = FindTextFor(core, settings.findText);
    dialog.SetSearchSettings(settings);
    // The dialog worked on a copy, so cancelling leaves core.search as it was.
    if (!dialog.Execute())
        return;
    core.search = dialog.GetSearchSettings();
    core.Find();
    editor_->Refresh();
}

void TVornEdit_MDIChild::Replace(TSmartReplaceForm& dialog) {
    // The PRI viewer never replaces anything, and the dialog is not even shown.
    if (logic_.Kind() == EditorWindowKind::Pri)
        return;
    SmartEditCore& core = editor_->Core();
    TReplaceSettings settings = core.replace;
    settings.findText = FindTextFor(core, settings.findText);
    dialog.SetReplaceSettings(settings);
    bool all = false;
    if (!dialog.Execute(all))
        return;
    core.replace = dialog.GetReplaceSettings();
    try {
        core.Replace(all);
    } catch (const std::exception& e) {
        CaptionedMsgBox(kProgramTitle, e.what(),
                        mb::kIconError); // the replacements were taken back
    }
    // Runs after a failed replace too, so the view matches the restored text.
    editor_->Refresh();
}

void TVornEdit_MDIChild::LineJump(TGotoLineForm& dialog) {
    dialog.MaxLine = logic_.LineJumpMaximum();
    dialog.SetLineNumber(logic_.LineJumpValue());
    if (dialog.Execute())
        logic_.LineJump(dialog.LineNumber());
}

namespace {
TSmartEditor* MakeVornBasicEditor(QWidget* parent) {
    return new TVornBasicEditor(parent);
}
} // namespace

void TVornEdit_MDIChild::Options(TSmartOptForm& dialog) {
    // The dialog is given a factory for TVornBasicEditor, so any editor it builds has this
    // window's class.
    dialog.SetEditorClass(&MakeVornBasicEditor);
    dialog.SampleText = QString::fromUtf8(
        "{ Zvýrazňování syntaxe }\r\nif A < B then A := B\r\nB := 10 + 20;\r\nS := 'Nazdar'\r\n"
        "asm\r\n  MOV EAX, EBX\r\nend\r\n");
    TSmartEditorSettings settings = logic_.Settings();
    dialog.LoadSettings(settings);
    // On cancel the window's settings stay untouched; only an accepted dialog reaches
    // ApplyOptions.
    if (!dialog.Execute())
        return;
    dialog.StoreSettings(settings);
    logic_.ApplyOptions(settings);
    UpdateChecks();
}

void TVornEdit_MDIChild::FindNext() {
    editor_->Core().FindNext();
    editor_->Refresh();
}

void TVornEdit_MDIChild::IncrementalFind() {
    editor_->Core().BeginIncrementalSearch();
    editor_->setFocus();
    editor_->Refresh();
}

bool TVornEdit_MDIChild::CanClose() {
    return logic_.CanClose();
}

void TVornEdit_MDIChild::showEvent(QShowEvent* event) {
    TBroadcastForm::showEvent(event);
    editor_->show();
    editor_->setFocus();
}

void TVornEdit_MDIChild::ScheduleFileCheck() {
    // Several activations before the queued call runs collapse into a single check.
    if (fileCheckPending_)
        return;
    fileCheckPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared before the check, so an activation during the check queues
            // another one.
            fileCheckPending_ = false;
            // The window may have begun closing between the queuing and the call.
            if (IsClosing())
                return;
            Guarded([this] { logic_.CheckFileOnDisk(); });
            UpdateChecks();
        },
        Qt::QueuedConnection);
}

void TVornEdit_MDIChild::SetCaption(const std::string& caption) {
    setWindowTitle(ToQString(caption));
}

void TVornEdit_MDIChild::RefreshEditor() {
    editor_->TextReplaced();
}

void TVornEdit_MDIChild::CloseWindow() {
    close();
}

std::optional<std::string> TVornEdit_MDIChild::AskSaveFileName(const std::string& initialDir,
                                                               const std::string& fileName) {
    // PRG windows offer the program filters with PRG as the default suffix; other windows offer
    // all filters and no default suffix.
    if (logic_.Kind() == EditorWindowKind::Prg)
        return panolcd::AskSaveFileName(this, "Uložení programu", kProgramSaveFilters, "PRG",
                                        initialDir, fileName);
    return panolcd::AskSaveFileName(this, "Uložení souboru", kAllFilters, "", initialDir, fileName);
}

std::optional<std::string> TVornEdit_MDIChild::AskInsertFileName(const std::string& initialDir) {
    const char* suffix = logic_.Kind() == EditorWindowKind::Prg ? "PRG" : "TXT";
    return AskOpenFileName(this, "Vložit soubor", kAllFilters, suffix, initialDir);
}

void TVornEdit_MDIChild::Broadcast(FileRecId record) {
    // The message goes to the top-level window with wParam 0 and the record in lParam, the form
    // the kWmFileCmd case of HandleMessage reads.
    panolcd::Broadcast(dynamic_cast<MessageTarget*>(window()), kWmFileCmd, 0,
                       static_cast<std::uint32_t>(record));
}

void TVornEdit_MDIChild::BringForward() {
    // A minimized window is restored before being made active; outside an MDI area only the
    // restoring happens.
    if (isMinimized())
        showNormal();
    if (mdiArea() != nullptr)
        mdiArea()->setActiveSubWindow(this);
}

QMenu* TVornEdit_MDIChild::BookmarkMenu(const QString& title, bool toggle) {
    // popup_ owns the submenu, so popup_ must exist first; BuildPopupMenu creates it before either
    // call.
    auto* menu = new QMenu(title, popup_);
    for (int mark = 0; mark < TextBuffer::kBookmarks; ++mark) {
        // The ampersand makes the mark number the item's mnemonic.
        QAction* item = menu->addAction(QStringLiteral("&%1. záložka").arg(mark));
        item->setCheckable(toggle);
        connect(item, &QAction::triggered, this, [this, mark, toggle] {
            if (toggle)
                editor_->Core().ToggleBookmark(mark);
            else
                editor_->Core().GotoBookmark(mark);
            editor_->Refresh();
        });
    }
    // Going to: only the set ones; setting: the set ones checked.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, toggle] {
        const QList<QAction*> items = menu->actions();
        // An action's index equals its mark number, because the menu holds only these actions,
        // added in mark order. A negative offset means the mark is unset.
        for (int mark = 0; mark < static_cast<int>(items.size()); ++mark) {
            const bool set = editor_->Core().BookmarkOffset(mark) >= 0;
            if (toggle)
                items[mark]->setChecked(set);
            else
                items[mark]->setEnabled(set);
        }
    });
    return menu;
}

void TVornEdit_MDIChild::BuildPopupMenu() {
    popup_ = new QMenu(this);
    // The PRI viewer gets no read-only item, so readOnly_ stays null for it.
    const bool viewer = logic_.Kind() == EditorWindowKind::Pri;
    if (!viewer) {
        readOnly_ = popup_->addAction(QStringLiteral("Pouze pro čtení"));
        readOnly_->setObjectName(QStringLiteral("TogleReadOnly_Action"));
        readOnly_->setCheckable(true);
        connect(readOnly_, &QAction::triggered, this, [this] {
            logic_.ToggleReadOnly();
            UpdateChecks();
        });
    }
    lineNumbers_ = popup_->addAction(QStringLiteral("Čísla řádek"));
    lineNumbers_->setObjectName(QStringLiteral("ShowLineNumbers_Action"));
    lineNumbers_->setCheckable(true);
    connect(lineNumbers_, &QAction::triggered, this, [this] {
        logic_.ToggleLineNumbers();
        UpdateChecks();
    });
    popup_->addSeparator();
    popup_->addMenu(BookmarkMenu(QStringLiteral("Přejít &na záložku"), false));
    popup_->addMenu(BookmarkMenu(QStringLiteral("Položit &záložku"), true));
    popup_->addSeparator();
    options_ = popup_->addAction(QStringLiteral("Možnosti"));
    options_->setObjectName(QStringLiteral("EdOptions_Action"));
    connect(options_, &QAction::triggered, this, [this] {
        // If no dialog set exists, the action does nothing.
        if (TEditorDialogs* dialogs = TEditorDialogs::Instance())
            Options(*dialogs->options);
    });
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The checks are refreshed just before the menu shows, so it matches the current state.
        UpdateChecks();
        popup_->popup(editor_->mapToGlobal(at));
    });
}

void TVornEdit_MDIChild::UpdateChecks() {
    // readOnly_ is null in the PRI viewer, where the item is never created.
    if (readOnly_ != nullptr)
        readOnly_->setChecked(editor_->Core().readOnly);
    lineNumbers_->setChecked(logic_.LineNumbersShown());
}

} // namespace panolcd
