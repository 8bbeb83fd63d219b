// The main window's rules without widgets: layers, zoom, object insertion, enabled actions,
// status texts and the generation command.

#include "app/mainformcontroller.h"

#include "app/mainactions.h"
#include "app/mainform_fakes.h"
#include "app/startup.h"
#include "framework/environment/envcontext.h"
#include "framework/environment/trace.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/windowscontext.h"
#include "project/dbtypes.h"
#include "project/objectrecord.h"
#include "project/projectfile.h"
#include "project/projectmodel.h"
#include "schema/appschema.h"
#include "support/test_context.h"

#include <filesystem>

namespace panolcd::testing {
namespace {

// Each test gets a fresh controller over the fake form and store. A Screen child is active, so
// screen-directed commands reach form_.screen unless a test changes form_.active.
class Controller : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        // The app data is loaded before the controller is built. The layer tests expect 28 case
        // layer names once the list is loaded on the next lines.
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
        controller_ =
            std::make_unique<MainFormController>(form_, store_, (TempDir() / "panolcd").string());
        controller_->LoadCaseLayerList();
        // Set only after construction, so the controller starts with no active child and each test
        // decides what it sees next.
        form_.active = ChildKind::Screen;
    }
    void TearDown() override {
        // Teardown runs in reverse order: the controller first, then the project collection, then
        // the base fixture.
        controller_.reset();
        CloseProjectColl();
        ContextTest::TearDown();
    }
    FakeScreen& Screen() { return form_.screen; }

    FakeMainForm form_;
    TestStore store_;
    std::unique_ptr<MainFormController> controller_;
};

TEST_F(Controller, LayerButtonsApplyToTheActiveScreen) {
    EXPECT_EQ(controller_->CaseLayerNames().size(), 28u);
    EXPECT_EQ(controller_->ChosenCaseEntry(), 0);
    Screen().layers = 0xFFFFFFFFu;
    controller_->SetLayerButton(0, false);
    // From all bits set, clearing button 0 drops bit 0 and bits 3 to 30. Bits 1, 2 and 31 remain,
    // which gives 0x80000006.
    EXPECT_EQ(Screen().layers, 0x80000006u); // BMP and every case layer off, 31 stays
    controller_->ChooseCaseEntry(2);         // Case is up: nothing applied
    EXPECT_EQ(Screen().layers, 0x80000006u);
    controller_->SetCaseButton(true);
    // Case entry e maps to layer e + 3. Entry 2 adds 0x20 (bit 5); entry 27 replaces it with
    // 0x40000000 (bit 30), and bits 1, 2 and 31 stay as they were.
    EXPECT_EQ(Screen().layers, 0x80000026u);
    EXPECT_TRUE(controller_->CaseWindowVisible());
    controller_->ChooseCaseEntry(27);
    EXPECT_EQ(Screen().layers, 0xC0000006u);
    // Closing the case window also releases the case button and hides the chosen case layer again.
    controller_->CaseWindowClosed();
    EXPECT_FALSE(controller_->Buttons().caseLayer);
    EXPECT_FALSE(controller_->CaseWindowVisible());
    EXPECT_EQ(Screen().layers, 0x80000006u);
}

TEST_F(Controller, LayerStateOfAScreenShowsOnTheButtons) {
    // The mask is read back in the other direction. Bit 5 set means case button down with entry 2;
    // bit 0 clear means BMP off; bit 1 set means TXT on; flag 0x80 means help.
    controller_->ShowLayerState(0x80000022u, 0x80);
    EXPECT_TRUE(controller_->Buttons().help);
    EXPECT_FALSE(controller_->Buttons().bmp);
    EXPECT_TRUE(controller_->Buttons().txt);
    EXPECT_TRUE(controller_->Buttons().caseLayer);
    EXPECT_EQ(controller_->ChosenCaseEntry(), 2);
    // No bit from 3 to 30 is set, so the case button goes up and the case window is hidden.
    controller_->ShowLayerState(0x7, 0);
    EXPECT_FALSE(controller_->Buttons().caseLayer);
    EXPECT_FALSE(controller_->CaseWindowVisible());
}

TEST_F(Controller, ZoomCycle) {
    // The cycle is 1, 2, 4, 1. A zoom outside the cycle, such as 3, stays as it is.
    const std::pair<int, int> steps[] = {{1, 2}, {2, 4}, {4, 1}, {3, 3}};
    for (const auto& [from, to] : steps) {
        controller_->SetZoom(from);
        // The screen is zeroed so that the check after the cycle proves the controller wrote the
        // zoom back even when it did not change.
        Screen().zoom = 0;
        controller_->ZoomCycle();
        EXPECT_EQ(controller_->CurrentZoom(), to);
        EXPECT_EQ(Screen().zoom, to); // re-applied also when unchanged
    }
}

TEST_F(Controller, InsertedObjectsGoToTheirLayer) {
    struct Case {
        const char* action;
        bool caseDown;
        int entry;
        bool help;
        const char* expected; // empty: nothing inserted
    } const cases[] = {
        {"LCDObjText_Action", false, 0, false, "insert 7 1/1 0"},
        {"LCDObjText_Action", true, 2, false, "insert 7 5/1 0"},
        {"LCDObjLine_Action", true, -1, true, "insert 3 3/2 128"},
        {"LCDObjEnum_Action", true, 2, false, "insert 11 1/1 0"},
        {"LCDObjOnKey_Action", true, 4, false, "insert 13 7/1 0"},
        {"LCDObjCaseBMP_Action", false, 2, false, ""},
        {"LCDObjCaseBMP_Action", true, 2, false, "insert 19 5/5 0"},
    };
    // Every case sets the case button, entry and help button before inserting. Case entry e again
    // means layer e + 3: entry 2 gives layer 5 and entry 4 gives layer 7. Enum objects stay on
    // layer 1 even with the case button down.
    for (const Case& c : cases) {
        controller_->SetCaseButton(c.caseDown);
        controller_->ChooseCaseEntry(c.entry);
        controller_->SetHelpButton(c.help);
        // Cleared so the comparison sees only this insertion.
        Screen().log.clear();
        // InsertObject must return true exactly when a log line is expected.
        EXPECT_EQ(controller_->InsertObject(c.action), *c.expected != '\0') << c.action;
        EXPECT_EQ(Screen().log,
                  *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{})
            << c.action;
        // The case-BMP action is enabled only while the case button is down.
        EXPECT_EQ(controller_->ActionEnabled("LCDObjCaseBMP_Action"), c.caseDown);
    }
    // With no screen active, an object can neither be inserted nor offered.
    form_.active = ChildKind::GeneralEditor;
    EXPECT_FALSE(controller_->InsertObject("LCDObjText_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("LCDObjText_Action"));
}

TEST_F(Controller, ActionsFollowTheActiveChildAndWhatIsOpen) {
    form_.active = ChildKind::None;
    // With no child, the capabilities passed in are dropped, so every edit and window action stays
    // off.
    controller_->ActiveChildChanged(cap::kCut | cap::kPaste, true);
    EXPECT_EQ(controller_->EditCaps(), 0u); // no child: no capabilities
    EXPECT_FALSE(controller_->ActionEnabled("EditCut_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("WindowCloseAll_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("SaveProject_Action"));
    // Nothing open: nothing to generate, compile or run.
    EXPECT_FALSE(controller_->ActionEnabled("GenPRI_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("Compile_Action"));

    form_.active = ChildKind::PrgEditor;
    // The mask given for the program editor enables cut and close-others, but not original size or
    // zoom.
    controller_->ActiveChildChanged(0x478, false);
    EXPECT_TRUE(controller_->ActionEnabled("EditCut_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("EditPaste_Action")); // no text on the clipboard
    // Paste needs both the capability and text on the clipboard.
    controller_->SetClipboardHasText(true);
    EXPECT_TRUE(controller_->ActionEnabled("EditPaste_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("OrigFormSize_Action"));
    EXPECT_TRUE(controller_->ActionEnabled("WindowCloseOthers_Action"));
    EXPECT_FALSE(controller_->ActionEnabled("ZoomChange_Action"));
    EXPECT_TRUE(controller_->HelpGoesToChild());

    // Naming a program file is enough for Save to become available.
    WindowsCtx().fileCmds.Prg.Set("X.PRG", fcLoad);
    EXPECT_TRUE(controller_->ActionEnabled("SaveProject_Action"));
}

TEST_F(Controller, ActiveScreenSetsButtonsAndZoom) {
    Screen().layers = 0x80000011u;
    Screen().zoom = 4;
    // Changing the active child clears panel 1.
    controller_->SetPanel(1, "[1,2]");
    // The screen's zoom of 4 is taken over. Layer bit 4 in 0x80000011 selects case entry 1, since
    // entry = layer - 3.
    controller_->ActiveChildChanged(cap::kOrigSize, false);
    EXPECT_EQ(controller_->Panel(1), "");
    EXPECT_EQ(controller_->CurrentZoom(), 4);
    EXPECT_EQ(controller_->ChosenCaseEntry(), 1);
    EXPECT_TRUE(controller_->ActionEnabled("OrigFormSize_Action"));
    // A zoom that is not one of the button zooms leaves the current zoom unchanged.
    Screen().zoom = 3; // not a zoom of the buttons: kept as it was
    controller_->ActiveChildChanged(0, false);
    EXPECT_EQ(controller_->CurrentZoom(), 4);
}

TEST_F(Controller, TheGridIsClampedAndReachesEveryScreenThatBecomesActive) {
    // The step is clamped to the range 1 to 32: 0 becomes 1 and 99 becomes 32. The on or off flag
    // is kept as given.
    for (const auto& [step, on, kept] : {std::tuple{4, true, 4}, {0, false, 1}, {99, true, 32}}) {
        controller_->SetGrid(step, on);
        EXPECT_EQ(controller_->GridStep(), kept);
        EXPECT_EQ(controller_->GridOn(), on);
    }
    // Each SetGrid reached the active screen at once, and activating a child sends the current
    // grid again. That is why "grid 32 on" appears twice.
    controller_->ActiveChildChanged(0, false);
    EXPECT_EQ(Screen().log,
              (std::vector<std::string>{"grid 4 on", "grid 1 off", "grid 32 on", "grid 32 on"}));
    // Without a screen the grid setting is only stored; the screen log stays empty.
    form_.active = ChildKind::PrgEditor; // no screen: the grid is only kept
    Screen().log.clear();
    controller_->SetGrid(8, false);
    EXPECT_TRUE(Screen().log.empty());
    EXPECT_EQ(controller_->GridStep(), 8);
}

TEST_F(Controller, StatusTexts) {
    controller_->ShowCursorPosition(12, -3);
    EXPECT_EQ(controller_->Panel(1), "[12,-3]");
    controller_->ShowObjectInfo(1, 2, 3, 4, std::string(70, 'd'));
    // The info panel is cut to 73 characters: "[1,2,3,4] " (10 characters) plus 63 of the 70
    // letters.
    EXPECT_EQ(controller_->Panel(2), "[1,2,3,4] " + std::string(63, 'd'));

    form_.active = ChildKind::PrgEditor;
    EditorStatus editor;
    editor.caretLine = 9;
    editor.caretColumn = 0;
    editor.modified = true;
    controller_->RefreshStatus(&editor);
    EXPECT_EQ(controller_->Panel(1), "10: 1");
    EXPECT_EQ(controller_->Panel(2), Cz("Vkládání | Změněn"));
    editor.overwrite = true;
    editor.modified = false;
    editor.incrementalSearch = true;
    editor.searchText = "abc";
    controller_->RefreshStatus(&editor);
    // Overwrite mode replaces the insert text. With modified off, no second part follows.
    EXPECT_EQ(controller_->Panel(2), Cz("Přepisování"));
    EXPECT_EQ(controller_->Panel(3), Cz("Hledá se: abc"));
    editor.readOnly = true;
    controller_->RefreshStatus(&editor);
    // Read-only mode takes the place of the insert or overwrite text.
    EXPECT_EQ(controller_->Panel(2), Cz("Pouze ke čtení"));

    form_.active = ChildKind::Other;
    // For a child without editor status, panels 1 and 2 are cleared.
    controller_->RefreshStatus(nullptr);
    EXPECT_EQ(controller_->Panel(1), "");
    EXPECT_EQ(controller_->Panel(2), "");
}

TEST_F(Controller, GenerationNeedsASavedProject) {
    // With no project open, generation does nothing and shows no message.
    controller_->GeneratePri(); // no project: nothing at all
    EXPECT_TRUE(User().shown.empty());
    NewProject();
    // A project that has never been saved produces a single information message and no output.
    controller_->GeneratePri();
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown[0].text, Cz("Projekt je třeba nejdříve uložit"));
    EXPECT_EQ(User().shown[0].kind, MsgKind::Information);

    // An installed sample's place is not written either.
    std::filesystem::create_directories(TempDir() / "share/examples");
    // A project saved under the data directory's examples folder counts as unsaved, so no PRI is
    // written beside it.
    EnvCtx().settings.dataDir = (TempDir() / "share").string() + "/";
    ASSERT_TRUE(store_.Save((TempDir() / "share/examples/GEN.LCD").string()));
    controller_->GeneratePri();
    ASSERT_EQ(User().shown.size(), 2u);
    EXPECT_EQ(User().shown[1].text, Cz("Projekt je třeba nejdříve uložit"));
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "share/examples/GEN.PRI"));
    // Cleared so that the next save counts as an ordinary place.
    EnvCtx().settings.dataDir.clear();

    const std::string file = (TempDir() / "GEN.LCD").string();
    ASSERT_TRUE(store_.Save(file));
    // Discards earlier log lines so the check sees only what generation broadcast.
    form_.Take();
    controller_->GeneratePri();
    const std::string pri = (TempDir() / "GEN.PRI").string();
    EXPECT_TRUE(std::filesystem::exists(pri));
    EXPECT_TRUE(std::filesystem::exists(TempDir() / "GEN.T10"));
    // Generation writes the PRI and a T10 beside the project. The log then holds one edit
    // broadcast, followed by Pri and Saved file commands that name the new PRI.
    EXPECT_EQ(form_.Take(), (std::vector<std::string>{"edit 11", "file Pri '" + pri + "' 1",
                                                      "file Saved '" + pri + "' 3"}));
}

// F7 names what the include file left out in the diagnostic output, and the first of it on the
// status bar: here an OnKey object on the sample's help screen.
TEST_F(Controller, GenerationTellsOfTheObjectsItLeftOut) {
    // Collects the text of each trace message and ignores messages that carry no text.
    struct Lines final : TraceChannelWindow {
        void HandleTraceMessage(int, const std::string* text) override {
            if (text != nullptr)
                shown.push_back(*text);
        }
        std::vector<std::string> shown;
    } diagnostics;
    // Channel 0 receives the warning; it is unregistered at the end of the test.
    RegisterTraceChannel(0, &diagnostics);
    const std::string file = (TempDir() / "GEN.LCD").string();
    std::filesystem::copy_file(PANOLCD_SAMPLE_PROJECT, file);
    ASSERT_TRUE(LoadProjectFile(file).ok);
    TDataBase& objects =
        *FindProjectDBs(kDBScreens).front()->Record(0)->GetDBTidDataBase(kDBScreenObjects);
    auto onKey = TDBRecordObj::New({}, 0, schema::kRecObjectOnKey);
    onKey->RecData = NewObjectRecord({.kind = kObjCmdOnKey, .helpMode = true});
    objects.Insert(std::move(onKey));
    // Generation still succeeds. The warning goes to the trace, prefixed with the file name, and
    // to panel 3, prefixed with "PRI: ". No message box is shown.
    EXPECT_TRUE(controller_->GeneratePri());
    EXPECT_EQ(diagnostics.shown,
              std::vector<std::string>{
                  file + ": warning: screen 1: second OnKey object is not generated"});
    EXPECT_EQ(controller_->Panel(3), "PRI: screen 1: second OnKey object is not generated");
    EXPECT_TRUE(User().shown.empty());
    UnregisterTraceChannel(0, &diagnostics);
}

TEST_F(Controller, EveryMenuAndToolbarEntryIsAnAction) {
    for (const auto& groups : {MainMenus(), SubMenus(), ToolBars()}) {
        for (const MainMenuDef& menu : groups) {
            // A "-" entry is a separator. An entry starting with '>' names a submenu; any other
            // entry must be a registered action.
            for (std::string_view entry : menu.entries) {
                if (entry == "-")
                    continue;
                if (entry.front() == '>')
                    EXPECT_NE(FindSubMenu(entry.substr(1)), nullptr) << entry;
                else
                    EXPECT_NE(FindMainAction(entry), nullptr) << entry;
            }
        }
    }
    EXPECT_EQ(FindMainAction("EditorReplace_Action")->shortcut, "Ctrl+A");
    EXPECT_EQ(FindMainAction("EditorFindNext_Action")->shortcut, "Ctrl+L");
    EXPECT_EQ(FindMainAction("EditorIncFind_Action")->shortcut, "Ctrl+E");
    // The insertion menu and toolbar draw on 18 actions.
    EXPECT_EQ(InsertActions().size(), 18u);
}

} // namespace
} // namespace panolcd::testing
