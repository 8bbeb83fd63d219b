/*
 * The main window of the Qt program: it builds actions, menus, tool bars, status panels and a
 * compiler output dock from definition tables, and hosts every child window in one MDI area.
 * Decisions and state live in a MainFormController and a MainFormSession. The window feeds the
 * controller the active child's edit capabilities, the editor caret state and the clipboard state,
 * then copies back enabled flags, checked buttons and panel texts on each action, child
 * activation, clipboard change and timer tick. Project commands are posted to the window itself
 * and run later through the controller's life cycle. The first show offers recovery or reopens the
 * last project, and the destructor saves the placement before tearing down children, project and
 * controller in that order.
 */
#include "app/ui/mainwindow.h"

#include "app/mainactions.h"
#include "app/mainformsession.h"
#include "app/ui/caselayersform.h"
#include "app/ui/recoveryguard.h"
#include "app/ui/windowplacement.h"
#include "build/ui/qtprocesslauncher.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "common/programtitle.h"
#include "common/ui/filedialogs.h"
#include "common/ui/qtext.h"
#include "editor/ui/editorwindows.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/programfiles.h"
#include "framework/environment/trace.h"
#include "framework/environment/ui/helpviewer.h"
#include "framework/environment/ui/syswrwindow.h"
#include "framework/records/database.h"
#include "framework/records/recordscontext.h"
#include "framework/windows/udbforms.h"
#include "framework/windows/windowmessages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>

// The resources of a static library are registered by hand, from outside any namespace.
static void RegisterToolbarPictures() {
    // Called first in the constructor, before CreateActions builds the ":/icons/" paths, so that
    // ActionIcon finds the pictures in the resources.
    Q_INIT_RESOURCE(icons);
}

namespace panolcd {
namespace {

// Offsetting the project-command message number from QEvent::User keeps the type apart from Qt's
// own event types; event() recognises the posted command by comparing with this value.
const QEvent::Type kProjectCmdEvent = static_cast<QEvent::Type>(QEvent::User + kWmProjectCmd);

// A deferred project command on its way to the main window.
class ProjectCmdEvent final : public QEvent {
public:
    // The command travels by value inside the event; event() casts back to this class only after
    // checking the type, so no other class may be posted with kProjectCmdEvent.
    explicit ProjectCmdEvent(ProjectCmd command) : QEvent(kProjectCmdEvent), command_(command) {}
    ProjectCmd Command() const { return command_; }

private:
    ProjectCmd command_;
};

// Interval in milliseconds of the timer that lets the build poll its work and refreshes every
// action's state.
constexpr int kTickMs = 550;
// Minimum widths of the status panels by index. Panel 0 has width 0, so CreateStatusBar hides it
// and ShowPanels starts at 1; the last panel also gets the stretch.
constexpr std::array<int, MainFormController::kStatusPanels> kPanelWidths = {0, 64, 160, 50};
// Class name looked up in the form registry by RaiseRootWindow and CreateRootWindow.
constexpr char kRootWindowName[] = "F_LCROOT";

// Texts for one kind of file dialog; the suffix is what QFileDialog appends when the user types a
// name without one.
struct FileDialogDef {
    const char* title;
    const char* suffix;
    // "caption|pattern" pairs as the dialogs list them.
    const char* filters;
};

// EditorOpen leaves the switch and takes the final return, as does any value outside the listed
// kinds. AskFile splits the filters into a list in which index 1 is the first "caption|pattern"
// pair.
FileDialogDef DialogOf(FileDialogKind kind) {
    switch (kind) {
    case FileDialogKind::ProjectOpen:
        return {"Otevření projektu", "LCD",
                "Projekt LCD (*.lcd)|*.lcd|Projekt PRG (*.prg)|*.prg|Všechny (*.*)|*.*"};
    case FileDialogKind::ProjectSave:
        return {"Uložení projektu", "LCD",
                "Projekt LCD (*.lcd)|*.lcd|Projekt PRG (*.prg)|*.prg|Šablona projektu LCD "
                "(*.lc$)|*.lc$|Šablona projektu PRG (*.pr$)|*.pr$|Všechny (*.*)|*.*"};
    case FileDialogKind::ProjectTemplateOpen:
        return {"Nový projekt", "LC$",
                "Šablona nového projektu|*.lc$;*.pr$|Šablona projektu LCD (*.lc$)|*.lc$|Šablona "
                "projektu PRG (*.pr$)|*.pr$|Všechny (*.*)|*.*"};
    case FileDialogKind::EditorOpen:
        break;
    }
    return {"Otevření souboru", "PRG",
            "Program Vorn-Basic (*.prg)|*.prg|Obrazovky LCD (*.pri)|*.pri|Textový soubor "
            "(*.txt)|*.txt|Šablona projektu PRG (*.pr$)|*.pr$|Šablona projektu LCD "
            "(*.lc$)|*.lc$|Konfigurační soubor (*.ini)|*.ini|Všechny soubory(*.*)|*.*"};
}

// The action's own picture from the program's resources; none for actions without one.
QIcon ActionIcon(std::string_view name) {
    // The string_view carries its size because it need not end in a null. For example
    // "Grid_Action" gives ":/icons/Grid_Action.svg"; a missing file yields a null icon, so the
    // action shows its text only.
    const QString path = ":/icons/" + QString::fromLatin1(name.data(), name.size()) + ".svg";
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

} // namespace

// The order of steps matters: the session reads the arguments before anything reads settings; the
// controller exists before BuildCommands, whose callbacks call it; and the case-layer form exists
// before ShowButtons touches it.
TAppMainForm::TAppMainForm(const std::vector<std::string>& args, QWidget* parent)
    : TTrMainForm(parent), mdiArea_(new QMdiArea(this)) {
    RegisterToolbarPictures();
    setObjectName("TAppMainForm");
    setWindowTitle(kProgramTitle);
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    session_ = std::make_unique<MainFormSession>(args);
    // The controller keeps a reference to this window and to store_, and gets the settings file
    // name with the ".APP" ending.
    controller_ =
        std::make_unique<MainFormController>(*this, store_, ProgramFile(EnvCtx().settings, ".APP"));
    launcher_ = std::make_unique<QtProcessLauncher>();
    // The build generates the PRI text through the controller on demand. Its text callback writes
    // into status panel 3 and repaints the panels at once, without waiting for the next tick.
    build_ = std::make_unique<BuildCommands>(
        *this, *launcher_, [this] { return controller_->GeneratePri(); },
        [this](const std::string& text) {
            controller_->SetPanel(3, text);
            ShowPanels();
        });
    // Menus and tool bars look up actions by name with at(), so the actions must exist first. A
    // table entry naming no action throws std::out_of_range here, and main catches it as a start
    // failure.
    CreateActions();
    CreateMenusAndToolBars();
    CreateStatusBar();
    CreateOutputPane();
    controller_->SetGrid(session_->DesignerSettings().GRD, session_->DesignerSettings().GON);
    // The check mark is taken from the controller after SetGrid, so it shows what the controller
    // kept rather than the raw setting.
    actions_.at("Grid_Action")->setChecked(controller_->GridOn());
    SetFlatToolBars(session_->AppSettings().FTB);

    // Parented to the window, so Qt deletes it with the window. It stays hidden until
    // ShowCaseWindow finds the controller wanting it visible.
    caseLayers_ = new TCaseLayers_Form(this);
    editorDialogs_ = std::make_unique<TEditorDialogs>(this);
    caseLayers_->hide();
    controller_->LoadCaseLayerList();
    caseLayers_->SetEntries(controller_->CaseLayerNames(), controller_->ChosenCaseEntry());
    ShowButtons();
    // Each choice in the form goes to the controller first; the preview cases are then read back,
    // because choosing an entry can change them.
    connect(caseLayers_, &TCaseLayers_Form::EntryChosen, this, [this](int entry) {
        Guarded([&] {
            controller_->ChooseCaseEntry(entry);
            caseLayers_->SetPreviewCases(controller_->PreviewCases());
        });
    });
    connect(caseLayers_, &TCaseLayers_Form::PreviewVariantChosen, this,
            [this](int construct, int variant) {
                Guarded([&] {
                    controller_->ChoosePreviewVariant(construct, variant);
                    caseLayers_->SetPreviewCases(controller_->PreviewCases());
                });
            });
    // Closing the form by its own frame tells the controller, and ShowButtons then unchecks the
    // case-layer button to match.
    connect(caseLayers_, &TCaseLayers_Form::Closed, this, [this] {
        Guarded([&] {
            controller_->CaseWindowClosed();
            ShowButtons();
        });
    });

    // The object clipboard is the system clipboard whatever the settings say.
    EnvCtx().useClipboard = true;
    ConnectActions();
    // Each activation recomputes the edit capabilities and the buttons for the new child; a null
    // child yields capabilities 0.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow*) { Guarded([&] { ActiveChildChanged(); }); });
    // Parented to the window and stopped first in the destructor, so no tick runs UpdateActions
    // while the members are being torn down.
    tick_ = new QTimer(this);
    tick_->setInterval(kTickMs);
    connect(tick_, &QTimer::timeout, this, [this] {
        Guarded([&] {
            build_->Tick();
            UpdateActions();
        });
    });
    tick_->start();
    // Paste follows the clipboard at once rather than at the next tick. Queued: a cut has
    // deleted what it copied before the actions are asked.
    connect(
        QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
        [this] { Guarded([&] { UpdateActions(); }); }, Qt::QueuedConnection);
    // Placed after the tool bars and the dock exist, because restoreState finds them by object
    // name and the first-start size measures the bars.
    PlaceWindow();
    ActiveChildChanged();
    // The guard gets a callback and asks for the documents to recover when it needs them;
    // closeEvent tells it about a clean exit.
    recovery_ = new RecoveryGuard(this, session_->RecoverySettings(),
                                  [this] { return RecoveryDocuments(); });
    // A logout asks the program to keep its data: no question can be answered then.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this, [this] { EndSession(); },
        Qt::DirectConnection);
}

// The geometry is kept only once StartUp has run. The project to reopen is written every time, so
// it holds even when the window was never shown.
TAppMainForm::~TAppMainForm() {
    tick_->stop();
    // A window never shown has no place of its own to remember.
    if (started_) {
        const QByteArray geometry = saveGeometry();
        const QByteArray state = saveState();
        session_->WindowSettings().GEO.assign(geometry.constData(), geometry.size());
        session_->WindowSettings().STA.assign(state.constData(), state.size());
    }
    session_->AppSettings().PRJ =
        StoreBesideProgram(EnvCtx().settings, controller_->LifeCycle().ReopenName());
    // Children first: they may still refer to the project and the diagnostic channel.
    delete mdiArea_;
    mdiArea_ = nullptr;
    // The project collection closes only after the MDI area is gone, and the controller and
    // session are released last, since the children and the life cycle still use them up to that
    // point.
    CloseProjectColl();
    RecordsCtx().secondGlobalDB.reset();
    controller_.reset();
    session_.reset();
}

// Each MainActions entry becomes a QAction whose object name is the table name, and the same name
// keys actions_. A repeated name replaces the map entry, so later lookups reach the last action
// created.
void TAppMainForm::CreateActions() {
    for (const MainActionDef& def : MainActions()) {
        auto* action = new QAction(Utf8(def.caption), this);
        action->setObjectName(Utf8(def.name));
        if (!def.shortcut.empty())
            action->setShortcut(QKeySequence(Utf8(def.shortcut), QKeySequence::PortableText));
        // Shown in the menu only: the classic editor key map scrolls with Ctrl+Z.
        if (def.windowsOwnKey)
            action->setShortcutContext(Qt::WidgetShortcut);
        if (!def.tooltip.empty())
            action->setToolTip(Utf8(def.tooltip));
        action->setStatusTip(Utf8(def.status));
        action->setCheckable(def.checkable);
        action->setIcon(ActionIcon(def.name));
        actions_[std::string(def.name)] = action;
        addAction(action); // shortcuts work while a child has the focus
    }
    // A QActionGroup is exclusive by default: checking one zoom unchecks the other two. Zoom 1 is
    // the starting state until ShowButtons reads the controller's zoom.
    auto* zooms = new QActionGroup(this);
    for (const char* name : {"Zoom1_Action", "Zoom2_Action", "Zoom4_Action"})
        zooms->addAction(actions_.at(name));
    actions_.at("Zoom1_Action")->setChecked(true);
}

void TAppMainForm::CreateMenusAndToolBars() {
    // The lambda passes itself as self because a lambda cannot name itself, which lets it recurse
    // into submenus. "-" adds a separator and ">name" opens the named submenu. Submenus need a
    // QMenu target, so on a tool bar, or for an unknown name, the entry is skipped. Every other
    // entry must name an existing action.
    const auto fill = [this](QWidget* target, const MainMenuDef& def, auto&& self) -> void {
        for (std::string_view entry : def.entries) {
            if (entry == "-") {
                auto* separator = new QAction(target);
                separator->setSeparator(true);
                target->addAction(separator);
                continue;
            }
            if (entry.front() == '>') {
                const MainMenuDef* sub = FindSubMenu(entry.substr(1));
                auto* menu = qobject_cast<QMenu*>(target);
                if (sub == nullptr || menu == nullptr)
                    continue;
                QMenu* child = menu->addMenu(Utf8(sub->caption));
                child->setObjectName(Utf8(sub->name));
                child->menuAction()->setStatusTip(Utf8(sub->hint));
                self(child, *sub, self);
                continue;
            }
            target->addAction(actions_.at(std::string(entry)));
        }
    };
    for (const MainMenuDef& def : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(Utf8(def.caption));
        menu->setObjectName(Utf8(def.name));
        menu->menuAction()->setStatusTip(Utf8(def.hint));
        fill(menu, def, fill);
        // Only the Windows menu rebuilds its list of children each time it opens.
        if (std::string_view(def.name) == "Windows_Menu")
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { ListChildWindows(*menu); });
    }
    for (const MainMenuDef& def : ToolBars()) {
        QToolBar* bar = addToolBar(Utf8(def.name));
        bar->setObjectName(Utf8(def.name));
        bar->setFloatable(true);
        bar->setMovable(true);
        // The pictures are drawn on a 16-pixel grid (and stay sharp on 2x screens); at this
        // size all four bars fit one row of a 1280-pixel window.
        bar->setIconSize(QSize(16, 16));
        toolBars_[std::string(def.name)] = bar;
        fill(bar, def, fill);
    }
    // Each pair is linked both ways. The action shows or hides the bar, and a bar hidden by any
    // other path, such as restoreState or SetLcdToolbarsVisible, updates the check. Every pair
    // starts checked because new bars are visible.
    const std::pair<const char*, const char*> visibility[] = {
        {"FileClipboardToolVisible_Action", "FileClipboard_ToolBar"},
        {"LayersZoomToolVisible_Action", "LayersZoom_ToolBar"},
        {"RunToolBarVisible_Action", "Run_ToolBar"},
        {"LCDObjectsToolVisible_Action", "LCDObjects_ToolBar"}};
    for (const auto& [actionName, barName] : visibility) {
        QAction* action = actions_.at(actionName);
        QToolBar* bar = toolBars_.at(barName);
        action->setChecked(true);
        connect(action, &QAction::toggled, bar, &QToolBar::setVisible);
        connect(bar, &QToolBar::visibilityChanged, action, &QAction::setChecked);
    }
}

// Only bars in the top area count. For example, bars 300 and 200 pixels wide with spacing 6 give
// 300 + 12 + 200 + 12 = 524. The height returned is 0; only the width is measured.
QSize TAppMainForm::SizeShowingEveryToolBar() const {
    // The bars stand in one row; the layout adds its spacing around each.
    const int spacing = layout() != nullptr ? layout()->spacing() : 0;
    int width = 0;
    for (const auto& [name, bar] : toolBars_) {
        if (toolBarArea(bar) == Qt::TopToolBarArea)
            width += bar->sizeHint().width() + 2 * spacing;
    }
    return {width, 0};
}

// restoreState comes first so the bars and the dock return to their places. The saved geometry is
// used only if it yields a normal rectangle that fits a current screen and restoreGeometry accepts
// it. Otherwise FirstStartSize may give a size; if it gives none, the window fills the available
// area and is maximised.
void TAppMainForm::PlaceWindow() {
    const TMainWinNameObject& saved = session_->WindowSettings();
    if (!saved.STA.empty())
        restoreState(QByteArray(saved.STA.data(), static_cast<qsizetype>(saved.STA.size())));
    const QByteArray geometry(saved.GEO.data(), static_cast<qsizetype>(saved.GEO.size()));
    QList<QRect> screens;
    for (const QScreen* each : QGuiApplication::screens())
        screens.push_back(each->geometry());
    // A place on a screen that is gone, or larger than the screen now, is forgotten.
    const std::optional<QRect> normal = SavedNormalGeometry(geometry);
    if (normal && FitsOnAScreen(*normal, screens) && restoreGeometry(geometry))
        return;
    // With no screen the available rectangle is a null QRect.
    const QRect available = screen() != nullptr ? screen()->availableGeometry() : QRect();
    if (const std::optional<QSize> size = FirstStartSize(SizeShowingEveryToolBar(), available)) {
        resize(*size);
        return;
    }
    // The whole screen also where no window manager maximises windows.
    setGeometry(available);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// One QLabel per entry of panels_, owned by the status bar. Only the last one gets stretch 1, so
// it takes the width the others leave.
void TAppMainForm::CreateStatusBar() {
    statusBar()->setObjectName("MainForm_StatusBar");
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* panel = new QLabel(statusBar());
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setMinimumWidth(kPanelWidths[i]);
        panel->setVisible(kPanelWidths[i] > 0);
        statusBar()->addWidget(panel, i + 1 == panels_.size() ? 1 : 0);
        panels_[i] = panel;
    }
}

// The dock stays hidden until ShowCompilerOutput gets text. The fixed font and the absence of
// wrapping keep the columns of compiler messages aligned.
void TAppMainForm::CreateOutputPane() {
    outputPane_ = new QDockWidget(QStringLiteral("Výstup překladače"), this);
    outputPane_->setObjectName("CompilerOutput_Pane");
    outputText_ = new QPlainTextEdit(outputPane_);
    outputText_->setObjectName("CompilerOutput_Text");
    outputText_->setReadOnly(true);
    outputText_->setLineWrapMode(QPlainTextEdit::NoWrap);
    outputText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    outputPane_->setWidget(outputText_);
    addDockWidget(Qt::BottomDockWidgetArea, outputPane_);
    outputPane_->hide();
}

// Empty text clears the pane but leaves it as it is. Any other text replaces the contents, scrolls
// to the last line and shows the pane.
void TAppMainForm::ShowCompilerOutput(const std::string& text) {
    if (text.empty()) {
        outputText_->clear();
        return;
    }
    outputText_->setPlainText(ToQString(text));
    outputText_->moveCursor(QTextCursor::End);
    outputText_->ensureCursorVisible();
    outputPane_->show();
}

// Unlike the at() lookups used inside this file, an unknown name gives nullptr here.
QAction* TAppMainForm::Action(const std::string& name) const {
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

QToolBar* TAppMainForm::ToolBar(const std::string& name) const {
    const auto found = toolBars_.find(name);
    return found == toolBars_.end() ? nullptr : found->second;
}

// The handler is moved into the slot. UpdateActions runs after it, so enabled states reflect what
// the handler changed without waiting for a tick.
void TAppMainForm::On(const std::string& name, std::function<void()> handler) {
    connect(actions_.at(name), &QAction::triggered, this, [this, handler = std::move(handler)] {
        Guarded(handler);
        UpdateActions();
    });
}

// The check mark is set before the style, so a call from the settings in the constructor and a
// later toggle leave both in step. The sunk rule is appended to either style, so checked buttons
// look the same on both kinds of bar.
void TAppMainForm::SetFlatToolBars(bool flat) {
    actions_.at("FlatToolBars_Action")->setChecked(flat);
    // A flat button shows its edge only under the mouse. A checked one (a shown layer, the
    // zoom, the help screen) stays sunk on either kind of bar, with the same box so that
    // nothing beside it moves.
    const QString raised = flat ? QStringLiteral("QToolButton { border: 1px solid transparent; "
                                                 "padding: 2px; } QToolButton:hover { "
                                                 "border: 1px outset palette(mid); }")
                                : QStringLiteral("QToolButton { border: 1px outset "
                                                 "palette(mid); padding: 2px; }");
    const QString sunk = QStringLiteral(" QToolButton:checked, QToolButton:pressed { border: 1px "
                                        "inset palette(dark); background: palette(mid); }");
    for (const auto& [name, bar] : toolBars_)
        bar->setStyleSheet(raised + sunk);
}

// Replaces Qt's default context menu of the main window with the four bar toggles, the output
// dock's own toggle action and the flat-bar option.
QMenu* TAppMainForm::createPopupMenu() {
    auto* menu = new QMenu(this);
    for (const char* name : {"FileClipboardToolVisible_Action", "LayersZoomToolVisible_Action",
                             "RunToolBarVisible_Action", "LCDObjectsToolVisible_Action"})
        menu->addAction(actions_.at(name));
    menu->addAction(outputPane_->toggleViewAction());
    menu->addSeparator();
    menu->addAction(actions_.at("FlatToolBars_Action"));
    return menu;
}

// controller_ is released in the destructor, and a call after that returns at once. The order is
// clipboard, then capabilities, then editor status, then the per-action enabled flags, and the
// entries set after the loop override what ActionEnabled gave.
void TAppMainForm::UpdateActions() {
    if (controller_ == nullptr)
        return;
    controller_->SetClipboardHasText(EnvCtx().clipboard->HasText());
    if (auto* child = dynamic_cast<ChildWindow*>(mdiArea_->currentSubWindow()))
        controller_->EditCapsChanged(child->EditCaps());
    if (TVornEdit_MDIChild* editor = ActiveEditor()) {
        SmartEditCore& core = editor->Editor().Core();
        EditorStatus status;
        status.caretLine = core.CaretLine();
        // The reported column adds the editor's virtual blanks to the stored caret column; for
        // example 8 + 2 gives 10.
        status.caretColumn = core.CaretColumn() + core.VirtualBlanks();
        status.readOnly = core.readOnly;
        // Overwrite is reported when the insert-mode bit is clear in the editor options.
        status.overwrite = (core.options & eo::kInsertMode) == 0;
        status.modified = core.Text().modified;
        status.incrementalSearch = core.InIncrementalSearch();
        status.searchText = core.IncrementalText();
        controller_->RefreshStatus(&status);
    } else {
        controller_->RefreshStatus(nullptr);
    }
    for (const auto& [name, action] : actions_)
        action->setEnabled(controller_->ActionEnabled(name));
    NameUndoKeys();
    // Set after the loop, so the build's running state decides this action whatever the controller
    // says.
    actions_.at("StopCompile_Action")->setEnabled(build_->CompilerRunning());
    // The window's F12 turns its preview on and off too.
    actions_.at("TerminalPreview_Action")->setChecked(controller_->TerminalPreviewOn());
    if (caseLayers_ != nullptr)
        caseLayers_->SetPreviewCases(controller_->PreviewCases());
    // Editors, other windows and none at all hide the case-layer window.
    ShowCaseWindow();
    ShowPanels();
}

void TAppMainForm::NameUndoKeys() {
    // The classic key map scrolls with Ctrl+Z: the menu names the keys that undo in every map.
    TVornEdit_MDIChild* editor = ActiveEditor();
    // Only an active editor in the classic key map switches to the Alt keys; with no editor the
    // table's shortcuts apply.
    const bool classic =
        editor != nullptr && editor->Editor().Core().keyMapping == KeyMapping::Classic;
    for (const auto& [name, classicKey] : {std::pair{"EditUndo_Action", "Alt+Backspace"},
                                           std::pair{"EditRedo_Action", "Alt+Shift+Backspace"}}) {
        const QKeySequence key(classic ? QString::fromLatin1(classicKey)
                                       : Utf8(FindMainAction(name)->shortcut),
                               QKeySequence::PortableText);
        // UpdateActions calls this on every tick, so the shortcut is replaced only when it
        // differs.
        if (actions_.at(name)->shortcut() != key)
            actions_.at(name)->setShortcut(key);
    }
}

// The layer buttons copy the controller's flags. The zoom check follows only the values 1, 2 and
// 4; for example zoom 2 checks "Zoom2_Action", and any other value leaves the previous check in
// place.
void TAppMainForm::ShowButtons() {
    const LayerButtons& buttons = controller_->Buttons();
    const std::pair<const char*, bool> checks[] = {{"HelpScr_Action", buttons.help},
                                                   {"BmpLayer_Action", buttons.bmp},
                                                   {"TextLayer_Action", buttons.txt},
                                                   {"GraphicLayer_Action", buttons.gr},
                                                   {"CaseLayer_Action", buttons.caseLayer}};
    for (const auto& [name, down] : checks)
        actions_.at(name)->setChecked(down);
    const int zoom = controller_->CurrentZoom();
    if (zoom == 1 || zoom == 2 || zoom == 4)
        actions_.at("Zoom" + std::to_string(zoom) + "_Action")->setChecked(true);
    caseLayers_->SetChosen(controller_->ChosenCaseEntry());
    ShowCaseWindow();
}

// Returns early when the visibility already matches, so repeated calls from UpdateActions neither
// move nor re-show the form. The first-show position is counted from the window's right edge: with
// a window 1280 wide and a form 200 wide, x is 1280 - 200 - 24 = 1056, mapped to global
// coordinates.
void TAppMainForm::ShowCaseWindow() {
    const bool showCase = controller_->CaseWindowVisible();
    if (showCase == caseLayers_->isVisible())
        return;
    // First shown near the main window's top right, out of the menus' way.
    if (showCase && !caseLayersPlaced_) {
        caseLayers_->move(mapToGlobal(QPoint(width() - caseLayers_->width() - 24, 72)));
        caseLayersPlaced_ = true;
    }
    caseLayers_->setVisible(showCase);
}

// Without a ChildWindow the capabilities are 0. The layer buttons are read back only when a screen
// window became active.
void TAppMainForm::ActiveChildChanged() {
    std::uint32_t caps = 0;
    if (auto* child = dynamic_cast<ChildWindow*>(mdiArea_->currentSubWindow()))
        caps = child->EditCaps();
    controller_->ActiveChildChanged(caps, EnvCtx().clipboard->HasText());
    if (ActiveScreen() != nullptr)
        ShowButtons();
    UpdateActions();
}

// After the destructor has deleted the MDI area this gives None. Diagnostic windows are plain
// sub-windows around a TMDIChild_SysWr0 widget, so they are recognised by their widget.
ChildKind TAppMainForm::ActiveChild() const {
    QMdiSubWindow* child = mdiArea_ != nullptr ? mdiArea_->currentSubWindow() : nullptr;
    if (child == nullptr)
        return ChildKind::None;
    if (const auto* known = dynamic_cast<const ChildWindow*>(child))
        return known->Kind();
    if (qobject_cast<const TMDIChild_SysWr0*>(child->widget()) != nullptr)
        return ChildKind::Diagnostic;
    return ChildKind::Other;
}

// Windows that are closing are skipped. For the general editor the file name must also match by
// SameTextCp1250; for every other kind the first window of that kind is returned and the name is
// ignored.
TVornEdit_MDIChild* TAppMainForm::EditorWindow(ChildKind kind, const std::string& fileName) const {
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        auto* editor = dynamic_cast<TVornEdit_MDIChild*>(child);
        if (editor == nullptr || editor->Kind() != kind || editor->IsClosing())
            continue;
        if (kind != ChildKind::GeneralEditor ||
            SameTextCp1250(editor->Logic().FileName(), fileName))
            return editor;
    }
    return nullptr;
}

TVornEdit_MDIChild* TAppMainForm::ActiveEditor() const {
    return dynamic_cast<TVornEdit_MDIChild*>(mdiArea_->currentSubWindow());
}

// A minimised child is restored first; activating it alone would leave it as an icon.
void TAppMainForm::Raise(QMdiSubWindow* child) {
    if (child->isMinimized())
        child->showNormal();
    mdiArea_->setActiveSubWindow(child);
}

// addSubWindow makes the MDI area the owner. The same pointer is returned so callers can load a
// file in one expression.
TVornEdit_MDIChild* TAppMainForm::AddEditorWindow(TVornEdit_MDIChild* window) {
    mdiArea_->addSubWindow(window);
    window->show();
    mdiArea_->setActiveSubWindow(window);
    return window;
}

bool TAppMainForm::RaisePrgEditor() {
    TVornEdit_MDIChild* editor = EditorWindow(ChildKind::PrgEditor);
    if (editor == nullptr)
        return false;
    Raise(editor);
    return true;
}

bool TAppMainForm::HasPrgEditor() const {
    return EditorWindow(ChildKind::PrgEditor) != nullptr;
}

void TAppMainForm::CreatePrgEditor() {
    // The editor loads whatever file the PRG file record names at this moment.
    auto* editor = AddEditorWindow(new TViewFilePRG_MDIChild(&session_->PrgEditorSettings()));
    editor->Logic().LoadFile(WindowsCtx().fileCmds.Prg.FileName);
}

// An existing viewer is raised as it is, without reloading the file.
TVornEdit_MDIChild* TAppMainForm::OpenPriViewer() {
    if (TVornEdit_MDIChild* viewer = EditorWindow(ChildKind::PriViewer)) {
        Raise(viewer);
        return viewer;
    }
    auto* viewer = AddEditorWindow(new TViewFilePRI_MDIChild(&session_->PriViewerSettings()));
    viewer->Logic().LoadFile(WindowsCtx().fileCmds.Pri.FileName);
    return viewer;
}

// For program errors an existing editor is raised, or one is created when the PRG file exists; the
// lookup that follows gives null when neither happened. Screen errors open the viewer if one is
// open or the PRI file exists. The location is shown only when some window was found or opened.
void TAppMainForm::ShowErrorLocation(const TCompileResult& result) {
    const BusyCursorGuard busy(static_cast<TTrMainForm*>(this));
    const FileCmdRecs& records = WindowsCtx().fileCmds;
    TVornEdit_MDIChild* window = nullptr;
    switch (result.where) {
    case ErrorPlace::Program:
        if (!RaisePrgEditor() && FileExistsAnyCase(records.Prg.FileName))
            CreatePrgEditor();
        window = EditorWindow(ChildKind::PrgEditor);
        break;
    case ErrorPlace::Screens:
        if (EditorWindow(ChildKind::PriViewer) != nullptr ||
            FileExistsAnyCase(records.Pri.FileName))
            window = OpenPriViewer();
        break;
    case ErrorPlace::Other:
        if (FileExistsAnyCase(result.file))
            window = OpenInGeneralEditor(result.file);
        break;
    case ErrorPlace::None:
        break;
    }
    if (window != nullptr)
        window->Logic().ShowErrorLocation(result.line, result.begin, result.end);
}

// An editor already holding the file is raised. It is reloaded only when AskToSave returns true;
// otherwise it is returned with its current text.
TVornEdit_MDIChild* TAppMainForm::OpenInGeneralEditor(const std::string& fileName) {
    const BusyCursorGuard busy(static_cast<TTrMainForm*>(this));
    TVornEdit_MDIChild* editor = EditorWindow(ChildKind::GeneralEditor, fileName);
    if (editor != nullptr) {
        Raise(editor);
        // Opened again: read anew from disk, but not over unsaved edits unasked.
        if (!editor->Logic().AskToSave())
            return editor;
    } else {
        editor = AddEditorWindow(new TPanoEditor_MDIChild(&session_->EditorSettings()));
    }
    editor->Logic().LoadFile(fileName);
    return editor;
}

// Only screen children have screen operations; every other child, and no child, gives nullptr.
ScreenWindowOps* TAppMainForm::ActiveScreen() {
    auto* child = dynamic_cast<ChildWindow*>(mdiArea_->currentSubWindow());
    return child != nullptr && child->Kind() == ChildKind::Screen ? child->ScreenOps() : nullptr;
}

void TAppMainForm::ShowCursorPosition(int x, int y) {
    controller_->ShowCursorPosition(x, y);
    ShowPanels();
}

void TAppMainForm::ShowObjectInfo(int left, int top, int right, int bottom,
                                  std::string_view description) {
    controller_->ShowObjectInfo(left, top, right, bottom, description);
    ShowPanels();
}

void TAppMainForm::ClearObjectInfo() {
    controller_->SetPanel(2, {});
    ShowPanels();
}

void TAppMainForm::ShowHint(std::string_view text) {
    controller_->SetPanel(3, std::string(text));
    ShowPanels();
}

// Panel 0 is hidden and never written. While the pointer rests on an item its hint replaces the
// controller's text in panel 3.
void TAppMainForm::ShowPanels() {
    for (std::size_t i = 1; i < panels_.size(); ++i)
        panels_[i]->setText(ToQString(controller_->Panel(static_cast<int>(i))));
    // The hint of the item under the pointer outlasts the tick's refresh.
    if (!pointerHint_.isEmpty())
        panels_[3]->setText(pointerHint_);
}

// The command is delivered from a zero-time timer, after the current event has finished. The
// QPointer turns null if the child is deleted meanwhile, and target is used only while the child
// lives.
void TAppMainForm::PostEditCmdToActive(EditCmd command) {
    QPointer<QMdiSubWindow> child = mdiArea_->currentSubWindow();
    auto* target = dynamic_cast<MessageTarget*>(child.data());
    if (target == nullptr)
        return; // the main window ignores edit commands
    QTimer::singleShot(0, this, [child, target, command] {
        if (child)
            Guarded([&] { target->HandleMessage(kWmEditCmd, command, 0); });
    });
}

// Closing a child can delete it and change the list, so the targets are gathered first as
// QPointers. A child that refuses to close stays open.
void TAppMainForm::CloseChildren(bool allButActive) {
    QMdiSubWindow* active = mdiArea_->currentSubWindow();
    std::vector<QPointer<QMdiSubWindow>> snapshot;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!allButActive || child != active)
            snapshot.emplace_back(child);
    }
    for (const QPointer<QMdiSubWindow>& child : snapshot) {
        if (child)
            child->close();
    }
}

// Minimised children keep their place. For example three windows in a viewport 600 high, tiled
// horizontally, get heights of 200 at y 0, 200 and 400; with 601 the integer division leaves the
// last pixel row empty.
void TAppMainForm::TileChildren(bool horizontal) {
    std::vector<QMdiSubWindow*> shown;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!child->isMinimized())
            shown.push_back(child);
    }
    if (shown.empty())
        return;
    const QSize area = mdiArea_->viewport()->size();
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* child = shown[static_cast<std::size_t>(i)];
        child->showNormal();
        if (horizontal)
            child->setGeometry(0, i * area.height() / count, area.width(), area.height() / count);
        else
            child->setGeometry(i * area.width() / count, 0, area.width() / count, area.height());
    }
}

// The entries added on the previous opening are deleted first, and deleting an action also removes
// it from the menu. The first nine titles get an "&1" to "&9" mnemonic and the tenth shows a plain
// "10". The QPointer makes an entry do nothing if its window closed while the menu was open.
void TAppMainForm::ListChildWindows(QMenu& menu) {
    for (QAction* action : windowListActions_)
        delete action;
    windowListActions_.clear();
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    if (children.isEmpty())
        return;
    windowListActions_.push_back(menu.addSeparator());
    // The current one, not the active one: a menu that is open takes the activation.
    const QMdiSubWindow* current = mdiArea_->currentSubWindow();
    for (qsizetype i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        const QString number = i < 9 ? QString("&%1 ").arg(i + 1) : QString("%1 ").arg(i + 1);
        QAction* action = menu.addAction(number + child->windowTitle());
        action->setCheckable(true);
        action->setChecked(child == current);
        connect(action, &QAction::triggered, this, [this, child = QPointer<QMdiSubWindow>(child)] {
            if (child == nullptr)
                return;
            if (child->isMinimized())
                child->showNormal();
            mdiArea_->setActiveSubWindow(child);
        });
        windowListActions_.push_back(action);
    }
}

void TAppMainForm::PostProjectCmd(ProjectCmd command) {
    // Qt takes the event and deletes it after delivery. The command runs later in event(), after
    // the caller has returned.
    QCoreApplication::postEvent(this, new ProjectCmdEvent(command));
}

std::uint32_t TAppMainForm::BroadcastFileCmd(FileRecId record) {
    return Broadcast(this, kWmFileCmd, 0, static_cast<std::uint32_t>(record));
}

std::uint32_t TAppMainForm::BroadcastEditCmd(EditCmd command) {
    return Broadcast(this, kWmEditCmd, command, 0);
}

// Gives nullopt when file dialogs are suppressed, the dialog is cancelled or nothing is selected.
// filterIndex is 1-based, and values outside the list keep the dialog's first filter. The returned
// index is the chosen filter's position plus 1, so a filter not found in the list comes back as 0.
// Only the editor dialog accepts a file that does not exist yet.
std::optional<FileChoice> TAppMainForm::AskFile(FileDialogKind kind, const std::string& initialDir,
                                                const std::string& fileName, int filterIndex) {
    if (FileDialogsSuppressed())
        return std::nullopt;
    const FileDialogDef def = DialogOf(kind);
    QFileDialog dialog(this, Utf8(def.title), FileNameToQString(initialDir));
    const QStringList filters = NameFilters(def.filters);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    dialog.setDefaultSuffix(Utf8(def.suffix));
    if (kind == FileDialogKind::ProjectSave) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(kind == FileDialogKind::EditorOpen ? QFileDialog::AnyFile
                                                              : QFileDialog::ExistingFile);
    }
    if (!fileName.empty())
        dialog.selectFile(FileNameToQString(fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    FileChoice choice;
    choice.fileName = FileNameFromQString(dialog.selectedFiles().front());
    choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return choice;
}

// The toggles in the menu follow through each bar's visibilityChanged connection.
void TAppMainForm::SetLcdToolbarsVisible(bool visible) {
    toolBars_.at("LCDObjects_ToolBar")->setVisible(visible);
    toolBars_.at("LayersZoom_ToolBar")->setVisible(visible);
}

// Gives false when the root class is not registered or no open record window has that class;
// otherwise only the first matching window is shown.
bool TAppMainForm::RaiseRootWindow() {
    const TUDBFormObj* rootClass = FindUDBFormClass(kRootWindowName);
    if (rootClass == nullptr)
        return false;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        auto* window = dynamic_cast<RecordWindow*>(child);
        if (window == nullptr || UDBFormClassOf(*window) != rootClass->Class)
            continue;
        window->ShowEditWindow();
        return true;
    }
    return false;
}

// A missing class makes this a silent no-op rather than an error.
void TAppMainForm::CreateRootWindow(TDataBase& project, TDBRecordObj* rootRecord) {
    // Until the root window's class is registered there is nothing to open.
    if (FindUDBFormClass(kRootWindowName) == nullptr)
        return;
    OpenUDBForm(kRootWindowName, &project, rootRecord, -1, 0, -1);
}

void TAppMainForm::CloseProjectWindows() {
    // SetNoAskClose comes first so that closing asks no question about saving.
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (auto* window = dynamic_cast<RecordWindow*>(child)) {
            window->SetNoAskClose(true);
            window->CloseWindow();
        }
    }
}

// The build decides whether a running compile may be stopped; the project life cycle calls this
// before it ends.
bool TAppMainForm::MayEndCompile() {
    return build_->MayStopCompile();
}

void TAppMainForm::ProjectClosed() {
    build_->Forget();
}

// During the destructor the MDI area is already null, so this gives nullptr instead of walking a
// deleted area.
TMDIChild_SysWr0* TAppMainForm::DiagnosticWindow() const {
    if (!mdiArea_)
        return nullptr;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
        if (auto* window = qobject_cast<TMDIChild_SysWr0*>(sub->widget()))
            return window;
    }
    return nullptr;
}

// An existing window is restored if minimised and activated. A new one is wrapped in a sub-window
// that deletes itself on close, sized to the widget's own size.
TMDIChild_SysWr0* TAppMainForm::OpenDiagnosticWindow() {
    const BusyCursorGuard busy(static_cast<TTrMainForm*>(this));
    TMDIChild_SysWr0* window = DiagnosticWindow();
    if (window) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (sub && sub->isMinimized())
            sub->showNormal();
        mdiArea_->setActiveSubWindow(sub);
    } else {
        window = new TMDIChild_SysWr0;
        QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->resize(window->size());
        sub->show();
    }
    return window;
}

bool TAppMainForm::event(QEvent* event) {
    // The command runs with the session's stored project name, and returning true marks the event
    // as handled, so the base class never sees it.
    if (event->type() == kProjectCmdEvent) {
        const ProjectCmd command = static_cast<ProjectCmdEvent*>(event)->Command();
        Guarded(
            [&] { controller_->LifeCycle().RunProjectCmd(command, session_->AppSettings().PRJ); });
        UpdateActions();
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        // Hints go to panel 3 while the pointer rests on their item; the empty tip that comes
        // when it leaves (or the menu closes) gives the panel back to its own text.
        pointerHint_ = static_cast<QStatusTipEvent*>(event)->tip();
        ShowPanels();
        return true;
    }
    return TTrMainForm::event(event);
}

// While sessionEnding_ is set the window closes without any question. Otherwise the life cycle's
// QueryExit decides, and a refusal keeps the window open only when file dialogs are allowed.
void TAppMainForm::closeEvent(QCloseEvent* event) {
    if (sessionEnding_) {
        event->accept();
        return;
    }
    // The close query asks about saving; a save asked for that did not happen keeps the program
    // open. Unattended nobody could answer, so the program ends.
    bool mayClose = true;
    Guarded([&] { mayClose = controller_->LifeCycle().QueryExit(); });
    if (!mayClose && !FileDialogsSuppressed()) {
        event->ignore();
        return;
    }
    TTrMainForm::closeEvent(event);
    event->accept();
    // Saved or given up by the user: nothing is left to recover.
    recovery_->CleanExit();
    // The help viewer is a window of its own: left open, it would keep the program running
    // without its main window, and the settings unwritten.
    if (HelpViewer* help = HelpViewer::Instance(false))
        help->close();
}

// The started_ flag makes this run once, on the first show, and also tells the destructor that a
// placement exists to save. The last project is opened through a posted command, so it runs after
// the show has finished.
void TAppMainForm::StartUp() {
    if (started_)
        return;
    started_ = true;
    if (!OfferRecovery())
        PostProjectCmd(ProjectCmd::OpenLast);
    if (TraceMask() != 0)
        OpenDiagnosticWindow();
}

void TAppMainForm::showEvent(QShowEvent* event) {
    // The base class handles the show first; StartUp then runs on every show but does its work
    // only on the first.
    TTrMainForm::showEvent(event);
    StartUp();
}

} // namespace panolcd
