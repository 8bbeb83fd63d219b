// The project life cycle against a recording main window: start-up with and without PRJ, the
// mode transitions, saving unnamed, deleted and template projects, the close query and the
// file commands that keep the editors in step.

#include "app/projectlifecycle.h"

#include "app/mainform_fakes.h"
#include "app/startup.h"
#include "common/paths.h"
#include "framework/environment/envcontext.h"
#include "framework/records/database.h"
#include "framework/records/dbrecord.h"
#include "framework/windows/windowscontext.h"
#include "project/dbtypes.h"
#include "project/fontuse.h"
#include "project/projectmodel.h"
#include "project/projectrecords.h"
#include "support/test_context.h"

#include <filesystem>
#include <set>

namespace panolcd::testing {
namespace {

using Log = std::vector<std::string>;

// The tests run with the temporary directory as the working folder. "panolcd" there is the base
// name under which the template panolcd.LC$ is found.
class LifeCycle : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
        // The save and open dialogs start here; that is why "ask" lines show Path("").
        EnvCtx().app.WorkDir = Path("");
        cycle_ = std::make_unique<ProjectLifeCycle>(form_, store_, Path("panolcd"));
    }
    void TearDown() override {
        cycle_.reset();
        CloseProjectColl();
        ContextTest::TearDown();
    }
    std::string Path(const std::string& name) const { return (TempDir() / name).string(); }
    // A saved project file of the given name.
    void MakeProject(const std::string& name) {
        NewProject();
        ASSERT_TRUE(store_.Save(Path(name)));
        CloseProjectColl();
        store_.saved.clear();
    }
    void Choose(const std::string& name, int filter = 1) {
        // Queues one dialog answer. The default filter 1 is the project filter that the "ask"
        // lines show.
        form_.answers.push_back(FileChoice{Path(name), filter});
    }

    FakeMainForm form_;
    TestStore store_;
    std::unique_ptr<ProjectLifeCycle> cycle_;
};

TEST_F(LifeCycle, StartUpReopensWhatPrjNames) {
    MakeProject("JOB.LCD");
    WriteFile("job.prg", "x");
    WriteFile("DAMAGED.LCD", "not a project");
    struct Case {
        std::string prj;
        WorkMode mode;
        std::string fileName; // of the project
        std::string program;
        std::string reopen; // what PRJ is written back as
    };
    // A missing LCD still gives an unnamed project in LCD mode. A missing PRG gives a bare
    // "Noname" program. A damaged LCD opens nothing and shows one message. An unknown extension
    // opens nothing and drops the reopen name.
    const Case cases[] = {
        {"", WorkMode::Nothing, "", "", ""},
        {"JOB.LCD", WorkMode::LcdProject, "JOB.LCD", "job.prg", "JOB.LCD"},
        // The template's new content, or its program, stands in; the name is kept for a retry.
        {"MISSING.LCD", WorkMode::LcdProject, "", "", "MISSING.LCD"},
        {"MISSING.PRG", WorkMode::BareProgram, "", "Noname", "MISSING.PRG"},
        {"DAMAGED.LCD", WorkMode::Nothing, "", "", "DAMAGED.LCD"}, // said why
        {"NOTES.TXT", WorkMode::Nothing, "", "", ""},
    };
    for (const Case& c : cases) {
        // Each case starts from no project, empty file command records and no messages, so earlier
        // cases cannot leak into it.
        CloseProjectColl();
        WindowsCtx().fileCmds = FileCmdRecs{};
        User().shown.clear();
        cycle_->RunProjectCmd(ProjectCmd::OpenLast, c.prj.empty() ? "" : Path(c.prj));
        EXPECT_EQ(cycle_->Mode(), c.mode) << c.prj;
        if (c.mode == WorkMode::LcdProject) {
            EXPECT_EQ(ProjectColl()->DBFileName, c.fileName.empty() ? "" : Path(c.fileName));
        }
        const std::string program = WindowsCtx().fileCmds.Prg.FileName;
        // "Noname" is not a path, so it is compared as it stands rather than joined to the
        // temporary directory.
        EXPECT_EQ(program, c.program.empty() || c.program == "Noname" ? c.program : Path(c.program))
            << c.prj;
        EXPECT_EQ(cycle_->ReopenName(), c.reopen.empty() ? "" : Path(c.reopen)) << c.prj;
        EXPECT_EQ(User().shown.size(), c.prj == "DAMAGED.LCD" ? 1u : 0u) << c.prj;
    }
}

TEST_F(LifeCycle, AKeptNameGivesWayToWhatTheUserOpensSavesOrCloses) {
    MakeProject("JOB.LCD");
    // A missing LCD keeps its name for reopening until Save As writes a real file, which then
    // becomes the reopen name.
    cycle_->RunProjectCmd(ProjectCmd::OpenLast, Path("MISSING.LCD"));
    Choose("SAVED.LCD");
    EXPECT_TRUE(cycle_->SaveProjectAsAction());
    EXPECT_EQ(cycle_->ReopenName(), Path("SAVED.LCD"));

    cycle_->RunProjectCmd(ProjectCmd::OpenLast, Path("MISSING.PRG"));
    // No declines saving, so the close goes ahead and the reopen name is cleared.
    User().answers = {MsgResult::No};
    EXPECT_TRUE(cycle_->CloseProjectAction());
    EXPECT_EQ(cycle_->ReopenName(), "");

    cycle_->RunProjectCmd(ProjectCmd::OpenLast, Path("MISSING.LCD"));
    User().answers = {MsgResult::No};
    Choose("JOB.LCD");
    // The action only closes what is open and posts OpenDialog. The queued dialog answer is used
    // when the test runs that posted command itself.
    cycle_->OpenProjectAction();
    cycle_->RunProjectCmd(ProjectCmd::OpenDialog);
    EXPECT_EQ(cycle_->ReopenName(), Path("JOB.LCD"));
}

TEST_F(LifeCycle, OpeningAProjectAnnouncesItsProgramAndIncludeFile) {
    MakeProject("JOB.LCD");
    cycle_->OpenLcdProject(Path("JOB.LCD"));
    // Opening announces the program and include file with command 1, then creates the root window.
    // The project is left unmodified.
    EXPECT_EQ(form_.Take(), (Log{"file Prg '" + Path("JOB.PRG") + "' 1",
                                 "file Pri '" + Path("JOB.PRI") + "' 1", "create root"}));
    EXPECT_FALSE(ProjectColl()->IsModified());
    // An empty name with a project open only raises the existing root window.
    cycle_->OpenLcdProject("");
    EXPECT_EQ(form_.Take(), (Log{"raise root"}));
    // Opening another file while one is open first closes the old project's windows.
    cycle_->OpenLcdProject(Path("JOB.LCD"));
    EXPECT_EQ(form_.Take().front(), "close project windows");
}

TEST_F(LifeCycle, TheTemplateOpensAsAnUnnamedProjectFromNewAndFromTheOpenDialog) {
    // Running NewLcd or choosing the template in the open dialog must both give an unnamed project
    // whose program is "Noname", renamed on first save, and whose include file closes if unnamed.
    MakeProject("panolcd.LC$");
    for (const bool fromOpenDialog : {false, true}) {
        CloseProjectColl();
        form_.Take();
        if (fromOpenDialog) {
            Choose("panolcd.LC$");
            cycle_->RunProjectCmd(ProjectCmd::OpenDialog);
        } else {
            cycle_->RunProjectCmd(ProjectCmd::NewLcd);
        }
        ASSERT_NE(ProjectColl(), nullptr);
        EXPECT_EQ(ProjectColl()->DBFileName, "");
        EXPECT_EQ(WindowsCtx().fileCmds.Prg.FileName, "Noname");
        EXPECT_EQ(WindowsCtx().fileCmds.Prg.Command, fcRenameNoname);
        EXPECT_EQ(WindowsCtx().fileCmds.Pri.Command, fcCloseIfUnnamed);
    }
}

TEST_F(LifeCycle, ModeTransitions) {
    MakeProject("JOB.LCD");
    WriteFile("PROG.PRG", "x");
    EXPECT_EQ(cycle_->Mode(), WorkMode::Nothing);

    Choose("JOB.LCD");
    cycle_->OpenProjectAction();
    // Opening from an empty state first broadcasts the closing commands for every file record,
    // then posts command 3 for the dialog.
    EXPECT_EQ(form_.Take(), (Log{"file Prg '' 6", "file Ed '' 6", "file Saved '' 13",
                                 "file Pri '' 10", "file Prg '' 10", "file Ed '' 10", "post 3"}));
    cycle_->RunProjectCmd(ProjectCmd::OpenDialog);
    EXPECT_EQ(cycle_->Mode(), WorkMode::LcdProject);

    // No answers the close question for the open LCD project before switching to the program.
    User().answers = {MsgResult::No};
    Choose("PROG.PRG");
    cycle_->OpenProjectAction();
    cycle_->RunProjectCmd(ProjectCmd::OpenDialog);
    EXPECT_EQ(cycle_->Mode(), WorkMode::BareProgram);
    EXPECT_EQ(cycle_->ReopenName(), Path("PROG.PRG"));

    EXPECT_TRUE(cycle_->CloseProjectAction());
    EXPECT_EQ(cycle_->Mode(), WorkMode::Nothing);

    // New project with a PRG template chosen.
    Choose("other.pr$");
    // Choosing a PRG template stores its name and posts command 2. The test then runs NewPrg,
    // which opens a bare "Noname" program.
    cycle_->NewProjectAction();
    EXPECT_EQ(cycle_->PrgTemplateName, Path("other.pr$"));
    EXPECT_EQ(form_.log.back(), "post 2");
    cycle_->RunProjectCmd(ProjectCmd::NewPrg);
    EXPECT_EQ(cycle_->Mode(), WorkMode::BareProgram);
    EXPECT_EQ(WindowsCtx().fileCmds.Prg.FileName, "Noname");
}

TEST_F(LifeCycle, CloseQueryAlwaysAsksAndAFailedSaveKeepsTheProject) {
    MakeProject("JOB.LCD");
    cycle_->OpenLcdProject(Path("JOB.LCD"));
    form_.Take();

    // Yes to the close question with a failing store: the close is refused and the project stays
    // open.
    User().answers = {MsgResult::Yes};
    store_.failSave = true;
    EXPECT_FALSE(cycle_->CloseProjectAction());
    ASSERT_NE(ProjectColl(), nullptr);
    EXPECT_EQ(User().shown.back().text, Cz("Uložit projekt"));
    EXPECT_EQ(form_.Take(), (Log{"file Prg '" + Path("JOB.PRG") + "' 6", "file Ed '' 6", "edit 11",
                                 "file Saved '' 13"}));

    // Leaving the program asks too: No lets it end, a save that fails keeps it open.
    User().answers = {MsgResult::Yes};
    // Leaving asks the same question. Yes with a failing save keeps the program running; No lets
    // it end without saving. That makes three questions in all.
    EXPECT_FALSE(cycle_->QueryExit());
    User().answers = {MsgResult::No};
    EXPECT_TRUE(cycle_->QueryExit());
    EXPECT_EQ(User().shown.size(), 3u);
    ASSERT_NE(ProjectColl(), nullptr);
    form_.Take();

    // An editor whose own save did not happen keeps the project open, and nothing more is asked.
    form_.fileReply = kSaveNotDone;
    EXPECT_FALSE(cycle_->CloseProjectAction());
    EXPECT_FALSE(cycle_->QueryExit());
    EXPECT_EQ(User().shown.size(), 3u);
    EXPECT_EQ(form_.Take(), (Log{"file Prg '" + Path("JOB.PRG") + "' 6", "file Saved '' 13",
                                 "file Prg '" + Path("JOB.PRG") + "' 6", "file Saved '' 13"}));
    form_.fileReply = 0;

    // Asked again right after a save; Yes saves in place, then the project closes.
    store_.failSave = false;
    User().answers = {MsgResult::Yes};
    // A successful Yes saves in place to JOB.LCD, announces the saved files and the edit
    // broadcasts, closes the windows and then sends the closing commands. The fourth question is
    // counted.
    EXPECT_TRUE(cycle_->CloseProjectAction());
    EXPECT_EQ(ProjectColl(), nullptr);
    EXPECT_EQ(store_.saved, (Log{Path("JOB.LCD")}));
    EXPECT_EQ(form_.Take(), (Log{"file Prg '" + Path("JOB.PRG") + "' 6", "file Ed '' 6", "edit 11",
                                 "file Prg '" + Path("JOB.PRG") + "' 4", "file Ed '' 4", "edit 12",
                                 "file Saved '' 13", "close project windows", "file Pri '' 10",
                                 "file Prg '' 10", "file Ed '' 10"}));
    EXPECT_EQ(User().shown.size(), 4u);
}

TEST_F(LifeCycle, SavingUnnamedDeletedAndTemplateProjects) {
    // With no template file on disk, NewLcd opens fresh content.
    cycle_->RunProjectCmd(ProjectCmd::NewLcd); // no template on disk: new content
    ASSERT_NE(ProjectColl(), nullptr);
    form_.Take();

    // Unnamed: asked in the working directory; a template name writes the program as .PR$.
    Choose("MINE.LC$", 3);
    EXPECT_TRUE(cycle_->SaveProjectAction());
    Log log = form_.Take();
    EXPECT_EQ(log.front(), "ask 1 '" + Path("") + "' '' 1");
    EXPECT_NE(std::find(log.begin(), log.end(), "file Prg '" + Path("MINE.PR$") + "' 5"),
              log.end());
    EXPECT_TRUE(std::filesystem::exists(Path("MINE.LC$")));
    EXPECT_EQ(ProjectColl()->DBFileName, Path("MINE.LC$"));

    // Deleted from disk: asked with its old directory and name; a cancel saves nothing.
    std::filesystem::remove(Path("MINE.LC$"));
    // A file deleted from disk is asked for again with its old directory and name. The empty
    // dialog queue cancels, so nothing is saved.
    EXPECT_FALSE(cycle_->SaveProjectAction());
    EXPECT_EQ(form_.Take().front(), "ask 1 '" + Path("") + "' 'MINE.LC$' 1");

    // A failed write keeps the old name and the modified flag.
    store_.failSave = true;
    // Marked modified so the test can check that a failed Save As leaves the flag set as well as
    // the name unchanged.
    ProjectColl()->DBModified = true;
    Choose("OTHER.LCD");
    EXPECT_FALSE(cycle_->SaveProjectAsAction());
    EXPECT_EQ(ProjectColl()->DBFileName, Path("MINE.LC$"));
    EXPECT_TRUE(ProjectColl()->IsModified());
}

TEST_F(LifeCycle, TheInstalledSampleIsSavedElsewhere) {
    std::filesystem::create_directories(TempDir() / "share/examples");
    MakeProject("share/examples/DEMO.LCD");
    const std::string installed = ReadFile(Path("share/examples/DEMO.LCD"));
    EnvCtx().settings.dataDir = Path("share") + "/";
    cycle_->OpenLcdProject(Path("share/examples/DEMO.LCD"));
    form_.Take();

    // Save and the close question's yes ask for a place, starting in the work folder.
    EXPECT_FALSE(cycle_->SaveProjectAction());
    EXPECT_EQ(form_.Take().front(), "ask 1 '" + Path("") + "' 'DEMO.LCD' 1");
    User().answers = {MsgResult::Yes};
    // Yes to the exit question also asks for a place; the second-to-last log line is that request.
    // Nothing is saved because the dialog was cancelled.
    cycle_->QueryExit();
    const Log asked = form_.Take();
    EXPECT_NE(asked.at(asked.size() - 2).find("ask 1 "), std::string::npos);
    EXPECT_TRUE(store_.saved.empty());

    Choose("MINE.LCD");
    // Once a place is chosen, the project is written there and renamed, and the installed file
    // keeps its content.
    EXPECT_TRUE(cycle_->SaveProjectAction());
    EXPECT_EQ(store_.saved, (Log{Path("MINE.LCD")}));
    EXPECT_EQ(ProjectColl()->DBFileName, Path("MINE.LCD"));
    EXPECT_EQ(ReadFile(Path("share/examples/DEMO.LCD")), installed);
}

TEST_F(LifeCycle, ARefusedCommitStopsTheSave) {
    MakeProject("JOB.LCD");
    const std::string before = ReadFile(Path("JOB.LCD"));
    cycle_->OpenLcdProject(Path("JOB.LCD"));
    ProjectColl()->DBModified = true;
    // Editors refuse to commit, so both Save and Save As stop before writing. The project file,
    // its name and its modified flag are unchanged, and no JOB.~CD or NEW.LCD appears.
    form_.commitReply = kCommitRefused;
    form_.Take();
    EXPECT_FALSE(cycle_->SaveProjectAction());
    Choose("NEW.LCD");
    EXPECT_FALSE(cycle_->SaveProjectAsAction());
    EXPECT_TRUE(store_.saved.empty());
    EXPECT_EQ(ProjectColl()->DBFileName, Path("JOB.LCD"));
    EXPECT_TRUE(ProjectColl()->IsModified());
    EXPECT_EQ(ReadFile(Path("JOB.LCD")), before);
    EXPECT_FALSE(std::filesystem::exists(Path("JOB.~CD")));
    EXPECT_FALSE(std::filesystem::exists(Path("NEW.LCD")));
    for (const std::string& line : form_.Take())
        EXPECT_NE(line, "edit 12") << "announced as saved";
}

TEST_F(LifeCycle, ABareProgramWithoutItsEditorIsNotReportedSaved) {
    WriteFile("PROG.PRG", "x");
    cycle_->OpenProgram(Path("PROG.PRG"));
    // No editor window holds the program. Both saves must then fail with error messages and send
    // no Prg file command.
    form_.prgEditor = false; // no editor window holds it
    form_.editorWindows = false;
    form_.Take();
    EXPECT_FALSE(cycle_->SaveProjectAction());
    Choose("COPY.PRG", 2);
    EXPECT_FALSE(cycle_->SaveProjectAsAction());
    ASSERT_EQ(User().shown.size(), 2u);
    EXPECT_EQ(User().shown[0].kind, MsgKind::Error);
    for (const std::string& line : form_.Take())
        EXPECT_EQ(line.rfind("file Prg", 0), std::string::npos) << line;
}

TEST_F(LifeCycle, ABareProgramIsNeverSavedIntoAProjectFile) {
    WriteFile("PROG.PRG", "x");
    cycle_->OpenProgram(Path("PROG.PRG"));
    form_.Take();
    Choose("COPY.LCD", 1);
    // A bare program is saved only as a program: the dialog is shown with filter 2, COPY.LCD
    // becomes COPY.PRG with command 5, and the store writes nothing.
    EXPECT_TRUE(cycle_->SaveProjectAsAction());
    EXPECT_EQ(form_.Take(), (Log{"ask 1 '" + Path("") + "' '' 2",
                                 "file Prg '" + Path("COPY.PRG") + "' 5", "file Ed '' 4"}));
    EXPECT_TRUE(store_.saved.empty());
}

TEST_F(LifeCycle, SaveAsAsksBeforeReplacingWhatTheDialogDidNotAskAbout) {
    struct Case {
        const char* typed; // the dialog asked about this name when it existed
        int filter;
        std::vector<MsgResult> answers;
        Log asked;         // files asked about
        const char* saved; // the file written; nullptr: nothing saved
    } const cases[] = {
        {"NEW1.prg",
         saveFilter::kLcd,
         {MsgResult::Yes, MsgResult::Yes},
         {"NEW1.LCD", "NEW1.PRG"},
         "NEW1.LCD"},
        {"NEW1.prg", saveFilter::kLcd, {MsgResult::No}, {"NEW1.LCD"}, nullptr},
        {"NEW1.prg",
         saveFilter::kLcd,
         {MsgResult::Yes, MsgResult::No},
         {"NEW1.LCD", "NEW1.PRG"},
         nullptr},
        {"NEW1.LCD", saveFilter::kLcd, {MsgResult::No}, {"NEW1.PRG"}, nullptr},
        {"NEW1",
         saveFilter::kAll,
         {MsgResult::Yes, MsgResult::Yes},
         {"NEW1.LCD", "NEW1.PRG"},
         "NEW1.LCD"},
        {"new1.lcd",
         saveFilter::kLcd,
         {MsgResult::Yes, MsgResult::Yes},
         {"NEW1.LCD", "NEW1.PRG"},
         "NEW1.LCD"}, // one file of a name, whatever the letter case it was typed in
        // The project's own file and program are not asked about again.
        {"JOB.LCD", saveFilter::kLcd, {}, {}, "JOB.LCD"},
        {"job.lcd", saveFilter::kLcd, {}, {}, "JOB.LCD"},
        {"FRESH.LCD", saveFilter::kLcd, {}, {}, "FRESH.LCD"},
    };
    // Every case rebuilds JOB.LCD, JOB.PRG and the existing NEW1 pair, and removes FRESH.LCD. Each
    // answer sequence therefore meets the same files.
    for (const Case& c : cases) {
        CloseProjectColl();
        MakeProject("JOB.LCD");
        WriteFile("JOB.PRG", "own");
        WriteFile("NEW1.LCD", "old project");
        WriteFile("NEW1.PRG", "old program");
        std::filesystem::remove(Path("FRESH.LCD"));
        cycle_->OpenLcdProject(Path("JOB.LCD"));
        form_.Take();
        User().shown.clear();
        // Answers are used in order. A case with fewer answers than questions would meet an empty
        // queue.
        User().answers.assign(c.answers.begin(), c.answers.end());
        store_.saved.clear();
        Choose(c.typed, c.filter);
        EXPECT_EQ(cycle_->SaveProjectAsAction(), c.saved != nullptr) << c.typed;
        Log asked;
        for (const ShownMessage& shown : User().shown)
            asked.push_back(shown.text);
        Log expected;
        for (const std::string& file : c.asked)
            expected.push_back("Soubor " + Path(file) + Cz(" existuje. Přepsat?"));
        EXPECT_EQ(asked, expected) << c.typed;
        EXPECT_EQ(store_.saved, c.saved ? Log{Path(c.saved)} : Log{}) << c.typed;
        // A refused replacement leaves the old NEW1.LCD as it was, keeps the project's name, and
        // sends no program save with command 5.
        if (!c.saved) {
            EXPECT_EQ(ReadFile(Path("NEW1.LCD")), "old project");
            EXPECT_EQ(ProjectColl()->DBFileName, Path("JOB.LCD"));
            for (const std::string& line : form_.Take())
                EXPECT_EQ(line.find("' 5"), std::string::npos) << "program saved: " << line;
        }
    }

    // A bare program saved as another: the replaced program is asked about.
    CloseProjectColl();
    WriteFile("PROG.PRG", "x");
    cycle_->OpenProgram(Path("PROG.PRG"));
    User().shown.clear();
    User().answers = {MsgResult::No};
    // A bare program saved with the PRG filter becomes NEW1.PRG. Only that existing program is
    // asked about, and No stops the save.
    Choose("NEW1.lcd", saveFilter::kPrg);
    EXPECT_FALSE(cycle_->SaveProjectAsAction());
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown[0].text, "Soubor " + Path("NEW1.PRG") + Cz(" existuje. Přepsat?"));
}

// The bank of `number` in the open project's font or bitmap banks.
TDBRecordObj* Bank(std::uint16_t type, std::uint8_t number) {
    // Searches linearly by the bank number that FontBankRecordView reads from each record. It
    // returns null when the root has no such database or no bank matches.
    TDataBase* banks = SubDataBase(RootRecord(), type);
    for (int i = 0; banks != nullptr && i < banks->Count(); ++i) {
        if (FontBankRecordView(banks->Record(i)->RecData).FontNum() == number)
            return banks->Record(i);
    }
    return nullptr;
}

std::string BankName(std::uint16_t type, std::uint8_t number) {
    TDBRecordObj* bank = Bank(type, number);
    // "(none)" marks a missing bank, so a failed lookup shows up in the comparison rather than
    // crashing.
    return bank != nullptr ? FontBankRecordView(bank->RecData).FontFileName() : "(none)";
}

// Save as into another folder: the fonts and pictures named beside the old file are copied
// (Ano), named in full where they are (Ne), or nothing is written (Zrušit); a different file
// of the same name in the new folder is asked about; a file named in full stays so.
TEST_F(LifeCycle, SaveAsIntoAnotherFolderTakesTheBankFilesAlongOrNamesThemInFull) {
    namespace fs = std::filesystem;
    const fs::path samples(PANOLCD_SAMPLE_FILES_DIR);
    fs::create_directories(TempDir() / "old");
    fs::create_directories(TempDir() / "shared");
    fs::copy_file(PANOLCD_SAMPLE_PROJECT, TempDir() / "old/DEMO.LCD");
    // The project's bank files sit beside it in old/. Only tucny.fnt lives elsewhere, and bank 2
    // is pointed to it by full path after each open.
    for (const char* file : {"velky.fnt", "pozadi.bmp", "napoveda.bmp", "porucha.bmp", "rucni.bmp"})
        fs::copy_file(samples / file, TempDir() / "old" / file);
    fs::copy_file(samples / "tucny.fnt", TempDir() / "shared/tucny.fnt");
    const std::string shared = Path("shared/tucny.fnt");
    const std::string velky = ReadFile(samples / "velky.fnt");
    using enum MsgResult;
    const struct {
        const char* what;
        std::vector<MsgResult> answers;
        const char* there; // new/velky.fnt before the save
        bool saved, velkyCopied, picturesCopied;
    } cases[] = {
        {"Zrušit", {Cancel}, nullptr, false, false, false},
        {"Ano", {Yes}, nullptr, true, true, true},
        {"Ne", {No}, nullptr, true, false, false},
        {"Ano, the same font there", {Yes}, "velky", true, true, true},
        {"Ano, another font kept", {Yes, No}, "other", true, false, true},
        {"Ano, another font replaced", {Yes, Yes}, "other", true, true, true},
        {"Ano, then Zrušit", {Yes, Cancel}, "other", false, false, false},
    };
    for (const auto& c : cases) {
        fs::remove_all(TempDir() / "new");
        fs::create_directories(TempDir() / "new");
        if (c.there != nullptr)
            WriteFile("new/velky.fnt", std::string(c.there) == "velky" ? velky : c.there);
        // A snapshot of new/, used to prove that a cancelled save leaves the folder exactly as it
        // was.
        const std::set<fs::path> before{fs::directory_iterator(TempDir() / "new"), {}};
        cycle_->OpenLcdProject(Path("old/DEMO.LCD"));
        FontBankRecordView(Bank(kDBFontBanks, 2)->RecData).SetFontFileName(shared);
        User().shown.clear();
        User().answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(cycle_->SaveAs(Path("new/DEMO.LCD")), c.saved) << c.what;
        // Exactly one message is shown per queued answer. An existing new/velky.fnt with the same
        // content adds no second question.
        EXPECT_EQ(User().shown.size(), c.answers.size()) << c.what;
        if (!c.saved) {
            EXPECT_EQ((std::set<fs::path>{fs::directory_iterator(TempDir() / "new"), {}}), before)
                << c.what;
            EXPECT_EQ(BankName(kDBFontBanks, 1), "velky.fnt") << c.what;
            continue;
        }
        // Reopened from the new folder: every bank's file is found, the fonts load.
        cycle_->OpenLcdProject(Path("new/DEMO.LCD"));
        EXPECT_EQ(BankName(kDBFontBanks, 1), c.velkyCopied ? "velky.fnt" : Path("old/velky.fnt"))
            << c.what;
        EXPECT_EQ(BankName(kDBBitmapBanks, 3),
                  c.picturesCopied ? "porucha.bmp" : Path("old/porucha.bmp"))
            << c.what;
        EXPECT_EQ(BankName(kDBFontBanks, 2), shared) << c.what;
        for (const std::uint16_t type : {kDBFontBanks, kDBBitmapBanks}) {
            for (const std::uint8_t number : {1, 2})
                EXPECT_TRUE(FileExistsAnyCase(BankFile(type, number))) << c.what;
        }
        // Font 1 must load without falling back, which shows that the named file is found and
        // readable.
        FontUse font;
        font.SetFont(1);
        EXPECT_FALSE(font.IsFallback()) << c.what;
        EXPECT_FALSE(font.Font().Empty()) << c.what;
        if (c.there != nullptr && std::string(c.there) == "other") {
            EXPECT_EQ(ReadFile(TempDir() / "new/velky.fnt"), c.velkyCopied ? velky : "other")
                << c.what;
        }
        // A bank named by full path is never copied into the new folder.
        EXPECT_FALSE(fs::exists(TempDir() / "new/tucny.fnt")) << c.what;
    }
}

// A full path that does not fit a bank's 254 characters is refused before anything is written.
TEST_F(LifeCycle, SaveAsRefusesAFullBankPathLongerThanABankHolds) {
    namespace fs = std::filesystem;
    // The bare name is 254 characters: 250 letters plus ".fnt". Prefixing the old folder's full
    // path makes it longer than a bank holds.
    const std::string name = std::string(250, 'v') + ".fnt";
    fs::create_directories(TempDir() / "old");
    fs::create_directories(TempDir() / "new");
    fs::copy_file(PANOLCD_SAMPLE_PROJECT, TempDir() / "old/DEMO.LCD");
    fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "velky.fnt", TempDir() / "old" / name);
    cycle_->OpenLcdProject(Path("old/DEMO.LCD"));
    FontBankRecordView(Bank(kDBFontBanks, 1)->RecData).SetFontFileName(name);
    // No asks for full names. Naming the path in full then fails with a second, error message that
    // names the path. new/ stays empty and the bank keeps its bare name.
    User().answers = {MsgResult::No};
    EXPECT_FALSE(cycle_->SaveAs(Path("new/DEMO.LCD")));
    ASSERT_EQ(User().shown.size(), 2u);
    EXPECT_EQ(User().shown[1].kind, MsgKind::Error);
    EXPECT_NE(User().shown[1].text.find(Path("old/" + name)), std::string::npos);
    EXPECT_TRUE(fs::is_empty(TempDir() / "new"));
    EXPECT_EQ(BankName(kDBFontBanks, 1), name);
}

TEST_F(LifeCycle, SaveNameFollowsTheChosenFilter) {
    struct Case {
        const char* name;
        int filter;
        bool project;
        const char* expected;
    } const cases[] = {
        {"a", saveFilter::kLcd, true, "a.LCD"},
        {"a.lcd", saveFilter::kLcd, true, "a.lcd"},
        {"a.prg", saveFilter::kPrg, true, "a.LCD"},
        {"a.lcd", saveFilter::kLcd, false, "a.PRG"},
        {"a.LC$", saveFilter::kAll, false, "a.PR$"},
        {"a", saveFilter::kPrgTemplate, false, "a.PR$"},
        {"a.txt", saveFilter::kAll, false, "a.txt"},
        {"a", saveFilter::kAll, true, "a.LCD"},
        {"a.v1", saveFilter::kLcd, true, "a.v1.LCD"},
    };
    // The filter's extension is added when the name has no known extension. A project chosen with
    // the PRG filter still becomes .LCD, and a program chosen as .lcd or .LC$ becomes .PRG or
    // .PR$. An unknown extension such as .txt is kept for a program, while a project's "a.v1" gets
    // .LCD appended.
    for (const Case& c : cases)
        EXPECT_EQ(SaveNameFor(FileChoice{c.name, c.filter}, c.project), c.expected) << c.name;
}

// Names as long as the system takes open whole; one it cannot take is refused, never cut, and
// stays the one PRJ names.
TEST_F(LifeCycle, LongFileNamesOpenWholeAndOnlyWhatTheSystemRefusesIsRefused) {
    std::string deep; // folders of 200 characters, to a path of about 1000
    // Four folders of 201 characters each give a prefix of 804 characters.
    while (deep.size() < 800)
        deep += std::string(200, 'd') + "/";
    std::filesystem::create_directories(Path(deep));
    MakeProject(deep + "JOB.LCD");
    WriteFile(deep + "JOB.PRG", "x");
    std::string huge = deep; // longer in all than a path the system takes
    // Adding 201-character folders until the length reaches 4100 gives 4221 characters, past what
    // the system accepts as a path.
    while (huge.size() < 4100)
        huge += std::string(200, 'h') + "/";
    const struct {
        std::string prj;
        WorkMode mode;
    } cases[] = {
        {Path(deep + "JOB.LCD"), WorkMode::LcdProject},
        {Path(deep + std::string(300, 'x') + ".LCD"), WorkMode::Nothing}, // a part too long
        {Path(huge + "JOB.LCD"), WorkMode::Nothing},
    };
    for (const auto& c : cases) {
        CloseProjectColl();
        WindowsCtx().fileCmds = FileCmdRecs{};
        User().shown.clear();
        // In every case the reopen name is kept exactly as given, whether or not the file opened.
        cycle_->RunProjectCmd(ProjectCmd::OpenLast, c.prj);
        EXPECT_EQ(cycle_->Mode(), c.mode) << c.prj.size();
        EXPECT_EQ(cycle_->ReopenName(), c.prj) << c.prj.size();
        if (c.mode == WorkMode::LcdProject) {
            EXPECT_TRUE(User().shown.empty()) << User().shown[0].text;
            ASSERT_NE(ProjectColl(), nullptr);
            EXPECT_EQ(ProjectColl()->DBFileName, c.prj);
            EXPECT_EQ(WindowsCtx().fileCmds.Prg.FileName, Path(deep + "JOB.PRG"));
        } else {
            // A refused name shows one message that ends with the full name given, never a
            // shortened one.
            ASSERT_EQ(User().shown.size(), 1u) << c.prj.size();
            EXPECT_EQ(User().shown[0].text,
                      Cz("Jméno souboru je delší, než systém dovoluje, soubor nelze použít: ") +
                          c.prj);
        }
    }
}

} // namespace
} // namespace panolcd::testing
