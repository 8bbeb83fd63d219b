/*
 * Keeps the main window's tool-button, zoom, grid, case-layer and status-panel state, and pushes
 * it to the active screen window through the port; every screen call first checks that the port
 * returned one. ActiveChildChanged pulls a newly active screen's layer state back into the buttons
 * through ShowLayerState, then gives it the shared grid and case layer. ActionEnabled answers from
 * the active child kind, whether a project is open, the edit capability bits, the clipboard flag
 * and the terminal preview. GeneratePri runs the generator through a local host that relays commit
 * and file-reload commands to the windows.
 */
#include "app/mainformcontroller.h"

#include "app/mainactions.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "common/shortstring.h"
#include "designer/snapping.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/programfiles.h"
#include "framework/environment/trace.h"
#include "framework/exchange/safetycopy.h"
#include "framework/records/appdata.h"
#include "framework/records/database.h"
#include "framework/records/enumtypes.h"
#include "framework/windows/windowscontext.h"
#include "generator/syntaxparser.h"
#include "project/objectrecord.h"
#include "project/projectmodel.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace panolcd {
namespace {

// The bit of a screen's flags that puts the Help button down; it is the same value HelpFlag gives
// inserted objects.
constexpr std::uint8_t kHelpScreenFlag = 0x80;
// Layer 31 lies outside the case mask, so ApplyLayers shows it whatever the buttons say.
constexpr int kAlwaysShownLayer = 31;
// Bits 0..2 (BMP, TXT, GR) and 31 are left out, so HideLayers never touches the button layers or
// the always-shown layer.
constexpr std::uint32_t kCaseLayersMask = 0x7FFFFFF8u; // layers 3..30

// The three kinds that get caret and search status and the editor search actions; Screen and None
// do not.
bool IsEditor(ChildKind kind) {
    return kind == ChildKind::PrgEditor || kind == ChildKind::PriViewer ||
           kind == ChildKind::GeneralEditor;
}

// What the generator needs of the windows, through the main window.
class WindowsGeneratorHost final : public GeneratorHost {
public:
    explicit WindowsGeneratorHost(MainFormPort& port) : port_(port) {}
    // True unless the broadcast's result has the kCommitRefused bit set; false stops the
    // generation.
    bool CommitPendingEdits() override {
        return (port_.BroadcastEditCmd(ecCommitEdits) & kCommitRefused) == 0;
    }
    // Each file command is stored in the shared file commands just before its broadcast: first
    // load the include file as Pri, then reload it as Saved.
    void PriFileWritten(const std::string& priPath) override {
        WindowsCtx().fileCmds.Pri.Set(priPath, fcLoad);
        port_.BroadcastFileCmd(FileRecId::Pri);
        WindowsCtx().fileCmds.Saved.Set(priPath, fcReload);
        port_.BroadcastFileCmd(FileRecId::Saved);
    }
    // A given consent is kept in consents_ and true returned; a refusal keeps nothing and returns
    // false.
    bool MayReplaceReadOnly(const std::string& path) override {
        std::optional<ReadOnlyConsent> consent = AskReplaceReadOnly(path);
        if (consent)
            consents_.push_back(std::move(*consent));
        return consent.has_value();
    }

private:
    MainFormPort& port_;
    // Held until the host goes out of scope at the end of GeneratePri.
    std::vector<ReadOnlyConsent> consents_;
};

} // namespace

MainFormController::MainFormController(MainFormPort& port, ProjectStore& store,
                                       const std::string& programFile)
    : port_(port), lifeCycle_(port, store, programFile) {}

// Starts from an empty list and entry -1; if "EnCaseLayers" is not found or has no strings, the
// entry stays -1 and ChosenCaseLayer falls back to kFirstCaseLayer.
void MainFormController::LoadCaseLayerList() {
    caseLayerNames_.clear();
    chosenCaseEntry_ = -1;
    std::int16_t index = -1;
    if (const TEnumTypeDefStrings* type = AppFindEnumStrings("EnCaseLayers", index)) {
        for (int i = 0; i < type->Count(); ++i)
            caseLayerNames_.push_back(type->Get(i));
    }
    if (!caseLayerNames_.empty())
        chosenCaseEntry_ = 0;
}

std::uint8_t MainFormController::ChosenCaseLayer() const {
    if (chosenCaseEntry_ < 0)
        return kFirstCaseLayer;
    // Entry 2 gives kFirstCaseLayer + 2; the min caps a large entry at 255 instead of letting the
    // cast wrap it to a low layer.
    return static_cast<std::uint8_t>(std::min(chosenCaseEntry_ + kFirstCaseLayer, 255));
}

// The entry is not checked against the list. The preview follows it even while Case is up, but the
// layers change only while Case is down.
void MainFormController::ChooseCaseEntry(int entry) {
    chosenCaseEntry_ = entry;
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->SetPreviewCaseLayer(ChosenCaseLayer());
    if (buttons_.caseLayer)
        ApplyLayers();
}

void MainFormController::CaseWindowClosed() {
    // Going through SetCaseButton also reapplies the layers and clears caseWindowVisible_.
    SetCaseButton(false);
}

bool MainFormController::CaseWindowVisible() const {
    // The flag follows the Case button, but the window stays hidden while a non-screen child is
    // active.
    return caseWindowVisible_ && port_.ActiveChild() == ChildKind::Screen;
}

// Order matters: the three button layers, then every case layer hidden, then only the chosen one
// shown, then layer 31.
void MainFormController::ApplyLayers() {
    ScreenWindowOps* screen = port_.ActiveScreen();
    if (screen == nullptr)
        return;
    const std::array<bool, 3> shown = {buttons_.bmp, buttons_.txt, buttons_.gr};
    for (int layer = 0; layer < 3; ++layer) {
        if (shown[static_cast<std::size_t>(layer)])
            screen->ShowLayer(layer);
        else
            screen->HideLayer(layer);
    }
    // Hiding the whole mask first drops a case layer shown before: after the choice moves from
    // layer 4 to 5, only 5 remains.
    screen->HideLayers(kCaseLayersMask);
    if (buttons_.caseLayer)
        screen->ShowLayer(ChosenCaseLayer());
    screen->ShowLayer(kAlwaysShownLayer);
}

void MainFormController::SetHelpButton(bool down) {
    buttons_.help = down;
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->SetHelpMode(down);
}

// A layer outside 0..2 changes nothing and does not reapply the layers.
void MainFormController::SetLayerButton(int layer, bool down) {
    switch (layer) {
    case 0:
        buttons_.bmp = down;
        break;
    case 1:
        buttons_.txt = down;
        break;
    case 2:
        buttons_.gr = down;
        break;
    default:
        return;
    }
    ApplyLayers();
}

void MainFormController::SetCaseButton(bool down) {
    buttons_.caseLayer = down;
    ApplyLayers();
    // Set after ApplyLayers; CaseWindowVisible still requires a screen to be active.
    caseWindowVisible_ = down;
}

// Stored even with no screen active and not checked against 1, 2 or 4; ZoomCycle cycles only
// those.
void MainFormController::SetZoom(int zoom) {
    currentZoom_ = zoom;
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->SetZoom(zoom);
}

// Kept even without a screen; ActiveChildChanged hands step and on to each screen that becomes
// active, so all screens share one grid.
void MainFormController::SetGrid(int step, bool on) {
    gridStep_ = ClampGridStep(step);
    gridOn_ = on;
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->SetGrid(gridStep_, gridOn_);
}

void MainFormController::SetTerminalPreview(bool on) {
    if (ScreenWindowOps* screen = port_.ActiveScreen()) {
        // The case layer goes first so the preview starts on the case-layer window's choice.
        screen->SetPreviewCaseLayer(ChosenCaseLayer());
        screen->SetTerminalPreview(on);
    }
}

bool MainFormController::TerminalPreviewOn() const {
    const ScreenWindowOps* screen = port_.ActiveScreen();
    return screen != nullptr && screen->TerminalPreview();
}

std::vector<PreviewCase> MainFormController::PreviewCases() const {
    const ScreenWindowOps* screen = port_.ActiveScreen();
    // Empty with no screen or with the preview off, so callers need not check either.
    if (screen == nullptr || !screen->TerminalPreview())
        return {};
    return screen->PreviewCases();
}

void MainFormController::ChoosePreviewVariant(int construct, int variant) {
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->ChoosePreviewVariant(construct, variant);
}

// Cycles 1 → 2 → 4 → 1; a zoom of 3 stays 3 and is only set again.
void MainFormController::ZoomCycle() {
    switch (currentZoom_) {
    case 1:
        currentZoom_ = 2;
        break;
    case 2:
        currentZoom_ = 4;
        break;
    case 4:
        currentZoom_ = 1;
        break;
    default:
        break; // any other zoom is only applied again
    }
    SetZoom(currentZoom_);
}

// Example: visibleLayers 0x25 (bits 0, 2, 5) puts BMP and GR down, TXT up, Case down, and the
// entry to 5 − kFirstCaseLayer. Without case bits the chosen entry keeps its old value.
void MainFormController::ShowLayerState(std::uint32_t visibleLayers, std::uint8_t flags) {
    buttons_.help = (flags & kHelpScreenFlag) != 0;
    buttons_.bmp = (visibleLayers & 0x1u) != 0;
    buttons_.txt = (visibleLayers & 0x2u) != 0;
    buttons_.gr = (visibleLayers & 0x4u) != 0;
    const std::uint32_t caseLayers = visibleLayers & kCaseLayersMask;
    buttons_.caseLayer = caseLayers != 0;
    caseWindowVisible_ = buttons_.caseLayer;
    if (caseLayers == 0)
        return;
    int lowest = kFirstCaseLayer;
    while ((caseLayers & (1u << lowest)) == 0)
        ++lowest;
    chosenCaseEntry_ = lowest - kFirstCaseLayer;
}

// False for an unknown action or no active screen. CaseAware moves to the case layer only while
// Case is down; Fixed keeps the home layer.
bool MainFormController::InsertObject(std::string_view actionName) {
    const InsertActionDef* action = FindInsertAction(actionName);
    ScreenWindowOps* screen = port_.ActiveScreen();
    if (action == nullptr || screen == nullptr)
        return false;
    std::uint8_t layer = action->homeLayer;
    std::uint8_t homeLayer = action->homeLayer;
    switch (action->rule) {
    case InsertLayerRule::CaseAware:
        if (buttons_.caseLayer)
            layer = ChosenCaseLayer();
        break;
    case InsertLayerRule::Fixed:
        break;
    case InsertLayerRule::CaseOnly:
        // Also refuses when the chosen layer lies past kLastCaseLayer, e.g. when the list has more
        // entries than there are case layers.
        if (!buttons_.caseLayer || ChosenCaseLayer() > kLastCaseLayer)
            return false;
        layer = homeLayer = ChosenCaseLayer();
        break;
    }
    // The help flag comes from the Help button at insertion time.
    screen->InsertObject(layer, homeLayer, HelpFlag(), action->kind);
    return true;
}

void MainFormController::SelectedToBack() {
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->SelectedToBack();
}

void MainFormController::SelectedToFront() {
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->SelectedToFront();
}

// Only the active screen; ActionEnabled disables this while the terminal preview is on.
void MainFormController::ClearAllObjects() {
    if (ScreenWindowOps* screen = port_.ActiveScreen())
        screen->DeleteAll();
}

void MainFormController::EditCapsChanged(std::uint32_t editCaps) {
    // With no active child the bits are zeroed, so the edit actions disable even if a closing
    // window still reports caps.
    editCaps_ = port_.ActiveChild() == ChildKind::None ? 0 : editCaps;
}

// Panel 1 (cursor or caret) is cleared for every change; a screen refills it from mouse moves.
void MainFormController::ActiveChildChanged(std::uint32_t editCaps, bool clipboardHasText) {
    panels_[1].clear();
    if (ScreenWindowOps* screen = port_.ActiveScreen()) {
        ShowLayerState(screen->VisibleLayers(), screen->Flags());
        const int zoom = screen->Zoom();
        // Any other zoom leaves currentZoom_ as it was, so ZoomCycle still starts from one of 1, 2
        // and 4.
        if (zoom == 1 || zoom == 2 || zoom == 4)
            currentZoom_ = zoom;
        // The grid is the same in every screen window.
        screen->SetGrid(gridStep_, gridOn_);
        screen->SetPreviewCaseLayer(ChosenCaseLayer());
        // Its own selection, not the one of the window active before.
        panels_[2].clear();
        screen->ShowSelectionInStatus();
    }
    editCaps_ = port_.ActiveChild() == ChildKind::None ? 0 : editCaps;
    clipboardHasText_ = clipboardHasText;
}

// Checks run in order and the first match decides, so the preview check must come before the
// screen-only checks. Known actions not listed here are enabled; unknown names give false. Paste
// needs both the cap bit and text on the clipboard.
bool MainFormController::ActionEnabled(std::string_view name) const {
    const ChildKind active = port_.ActiveChild();
    const bool projectOpen = ProjectColl() != nullptr;
    if (name == "CloseProject_Action" || name == "SaveProject_Action" ||
        name == "SaveProjectAs_Action")
        return projectOpen || !WindowsCtx().fileCmds.Prg.FileName.empty();
    if (name == "OpenEdPRG_Action" || name == "OpenEdPRI_Action" || name == "GenPRI_Action")
        return projectOpen;
    // A compile or a run needs a project or a program to work on.
    if (name == "GenPRIandCompile_Action" || name == "Compile_Action" || name == "RunPRG_Action")
        return projectOpen || !WindowsCtx().fileCmds.Prg.FileName.empty();
    if (name == "SavePRG_Action" || name == "SavePRGAs_Action" ||
        name == "ImportFileToEditor_Action")
        return active == ChildKind::PrgEditor || active == ChildKind::GeneralEditor;
    if (name == "EditorOptions_Action" || name == "EditorFind_Action" ||
        name == "EditorFindNext_Action" || name == "EditorIncFind_Action" ||
        name == "EditorGoToLine_Action")
        return IsEditor(active);
    if (name == "EditorReplace_Action")
        return active == ChildKind::PrgEditor || active == ChildKind::GeneralEditor;
    if (name == "EditUndo_Action")
        return (editCaps_ & cap::kUndo) != 0;
    if (name == "EditRedo_Action")
        return (editCaps_ & cap::kRedo) != 0;
    if (name == "EditDel_Action")
        return (editCaps_ & cap::kDelete) != 0;
    if (name == "EditCut_Action")
        return (editCaps_ & cap::kCut) != 0;
    if (name == "EditCopy_Action")
        return (editCaps_ & cap::kCopy) != 0;
    if (name == "EditPaste_Action")
        return (editCaps_ & cap::kPaste) != 0 && clipboardHasText_;
    if (name == "OrigFormSize_Action")
        return (editCaps_ & cap::kOrigSize) != 0;
    if (name == "OrigAllFormSize_Action" || name == "MaximizeRestoreMDIChild_Action" ||
        name == "WindowCascade_Action" || name == "WindowTileHorizontal_Action" ||
        name == "WindowTileVertical_Action" || name == "WindowArrange_Action" ||
        name == "WindowMinimizeAll_Action" || name == "WindowCloseAll_Action" ||
        name == "WindowCloseOthers_Action" || name == "WindowClose_Action")
        return active != ChildKind::None;
    if (name == "TerminalPreview_Action")
        return active == ChildKind::Screen;
    // The preview shows the screen; nothing is put on it or taken off meanwhile.
    if (TerminalPreviewOn() &&
        (name == "ToBackLCDObj_Action" || name == "ToFrontLCDObj_Action" ||
         name == "ClearAllLCDObj_Action" || FindInsertAction(name) != nullptr))
        return false;
    // Zoom is not in the preview list above, so it stays enabled during the preview.
    if (name == "ZoomChange_Action" || name == "ToBackLCDObj_Action" ||
        name == "ToFrontLCDObj_Action" || name == "ClearAllLCDObj_Action")
        return active == ChildKind::Screen;
    if (name == "LCDObjCaseBMP_Action")
        return active == ChildKind::Screen && buttons_.caseLayer;
    if (FindInsertAction(name) != nullptr)
        return active == ChildKind::Screen;
    return FindMainAction(name) != nullptr;
}

bool MainFormController::HelpGoesToChild() const {
    return port_.ActiveChild() != ChildKind::None && (editCaps_ & cap::kHelp) != 0;
}

// Example: (12, 7) puts "[12,7]" in panel 1.
void MainFormController::ShowCursorPosition(int x, int y) {
    panels_[1] = "[" + std::to_string(x) + "," + std::to_string(y) + "]";
}

// Example: (0, 0, 10, 20, "Text") gives "[0,0,10,20] Text"; the description is cut to
// kObjectInfoCap (63) bytes, so an empty one leaves just the bracket and a space.
void MainFormController::ShowObjectInfo(int left, int top, int right, int bottom,
                                        std::string_view description) {
    panels_[2] = "[" + std::to_string(left) + "," + std::to_string(top) + "," +
                 std::to_string(right) + "," + std::to_string(bottom) + "] " +
                 std::string(description.substr(0, kObjectInfoCap));
}

// Panel 3 is cleared only while it still holds the search text put there, so a hint written since
// stays.
void MainFormController::RefreshStatus(const EditorStatus* editor) {
    const ChildKind active = port_.ActiveChild();
    if (active == ChildKind::Screen)
        return; // the screen window reports for itself
    // The search text shown leaves with the search; a hint shown since stays.
    const std::string searching = editor != nullptr && editor->incrementalSearch && IsEditor(active)
                                      ? Utf8ToCp1250("Hledá se: ") + editor->searchText
                                      : std::string();
    if (!searchShown_.empty() && searching.empty() && panels_[3] == searchShown_)
        panels_[3].clear();
    searchShown_ = searching;
    if (!IsEditor(active) || editor == nullptr) {
        panels_[1].clear();
        panels_[2].clear();
        return;
    }
    panels_[1] =
        std::to_string(editor->caretLine + 1) + ": " + std::to_string(editor->caretColumn + 1);
    const std::string modified = editor->modified ? Utf8ToCp1250(" | Změněn") : std::string();
    // Panel 2 shows read-only or the insert/overwrite mode, with the modified mark appended.
    if (editor->readOnly)
        panels_[2] = Utf8ToCp1250("Pouze ke čtení") + modified;
    else
        panels_[2] = Utf8ToCp1250(editor->overwrite ? "Přepisování" : "Vkládání") + modified;
    if (!searching.empty())
        panels_[3] = searching;
}

// False with no project, with an unsaved one, or on generator errors; all errors go in one message
// box.
bool MainFormController::GeneratePri() {
    const TDataBase* project = ProjectColl();
    if (project == nullptr)
        return false;
    // The include file goes beside the project, which an installed sample's place is not for.
    if (project->DBFileName.empty() || IsInstalledFile(EnvCtx().settings, project->DBFileName)) {
        MsgBox("", Utf8ToCp1250("Projekt je třeba nejdříve uložit"),
               mb::kIconInformation | mb::kOk);
        return false;
    }
    WindowsGeneratorHost host(port_);
    const GenerationResult result = GenerateProjectCode(host);
    if (!result.errors.empty()) {
        std::string text;
        for (const std::string& error : result.errors)
            text += (text.empty() ? "" : "\n") + error;
        MsgBox("", text, mb::kIconError | mb::kOk);
        return false;
    }
    ReportLeftOut(result.leftOut);
    return true;
}

// Example: three left out give "PRI: <first> (+2)" in panel 3 and three "file: warning: object"
// lines in the trace.
void MainFormController::ReportLeftOut(const std::vector<std::string>& leftOut) {
    if (leftOut.empty())
        return;
    // Every line to the diagnostic output, beside the generator's other warnings; the status bar
    // shows the first, so that it is seen also while that window is closed.
    const std::string file = ProjectFileName();
    for (const std::string& object : leftOut)
        TraceLine(0, file + ": warning: " + object);
    std::string first = "PRI: " + leftOut.front();
    if (leftOut.size() > 1)
        first += " (+" + std::to_string(leftOut.size() - 1) + ")";
    SetPanel(3, first);
}

} // namespace panolcd
