// The compile loop told truly, with the real main window and real compiler processes: a program
// the user did not save is not compiled, an old result file is no new result, the compiler's
// output reaches the user, and closing ends a compile.

#include "app/ui/mainwindow.h"

#include "common/cp1250.h"
#include "editor/ui/editorwindows.h"
#include "projectwindows/ui/rootwindow.h"
#include "support/sample_project.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <fstream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

// Sets or clears the immutable flag, which keeps even root from removing the file.
bool SetImmutable(const fs::path& file, bool on) {
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

class CompileLoop : public testing::SampleProjectTest {
protected:
    void TearDown() override {
        for (const fs::path& file : immutable_)
            SetImmutable(file, false);
        for (const fs::path& dir : readOnly_)
            fs::permissions(dir, fs::perms::owner_all);
        SampleProjectTest::TearDown();
    }
    // The sample with its program, and `compiler` (a shell script's text, or none) as the
    // compiler of the settings.
    fs::path Setup(const std::string& compiler, const std::string& templateTail = " %s") {
        const fs::path project = UseSampleProject();
        fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "DEMO.PRG", TempDir() / "DEMO.PRG");
        const fs::path tool = TempDir() / "tools" / "vbc";
        fs::create_directories(tool.parent_path());
        if (!compiler.empty()) {
            WriteFile("tools/vbc", compiler);
            fs::permissions(tool, fs::perms::owner_all);
        }
        WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\n[Main]\r\nAPP=DM=0 PRJ='" +
                                     FromFsPath(project) + "'\r\nWCOMPILE=CMD='" +
                                     FromFsPath(tool) + templateTail + "'\r\n");
        RegisterProjectWindows();
        return tool;
    }
    std::unique_ptr<TAppMainForm> Open() {
        auto form = std::make_unique<TAppMainForm>(std::vector<std::string>{});
        form->show();
        QCoreApplication::sendPostedEvents();
        return form;
    }
    // Ticks as the main window's timer does, until the wait ends or `seconds` passed.
    static void Await(TAppMainForm& form, int seconds = 10) {
        for (int i = 0; i < seconds * 20 && form.Build().Waiting(); ++i) {
            QTest::qWait(50);
            form.Build().Tick();
        }
    }
    QString Status(TAppMainForm& form) { return form.StatusPanel(3)->text(); }
    // The file cannot be removed: immutable where the process may say so (root), else in a
    // folder its user cannot write.
    void Undeletable(const fs::path& file) {
        if (SetImmutable(file, true)) {
            immutable_.push_back(file);
            return;
        }
        fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        readOnly_.push_back(file.parent_path());
    }
    std::vector<fs::path> immutable_;
    std::vector<fs::path> readOnly_;
};

// The edit that was declined stays in the window only: nothing compiles the old file.
TEST_F(CompileLoop, AProgramTheUserDidNotSaveIsNotCompiled) {
    Setup(ReadFile(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "tools" / "vbc"));
    fs::permissions(TempDir() / "DEMO.PRG", fs::perms::owner_read);
    const auto form = Open();
    form->Action("OpenEdPRG_Action")->trigger();
    TVornEdit_MDIChild* prg = form->EditorWindow(ChildKind::PrgEditor);
    ASSERT_NE(prg, nullptr);
    prg->Editor().Core().SetCaret(0, 4);
    prg->Editor().Core().InsertText("CHYBA ");
    User().answers = {MsgResult::No}; // "… je jen pro čtení. Přesto ho přepsat?"
    form->Action("GenPRIandCompile_Action")->trigger();
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_NE(Cp1250ToUtf8(User().shown[0].text).find("je jen pro čtení"), std::string::npos);
    EXPECT_FALSE(form->Build().Waiting());
    EXPECT_EQ(Status(*form), QString::fromUtf8("Překlad se nespustil: program nebyl uložen"));
    QTest::qWait(300);
    EXPECT_FALSE(fs::exists(TempDir() / "DEMO.bin"));
    EXPECT_TRUE(prg->Editor().Core().Text().modified);
}

// Alt+X, No to the program, Yes to the project: the project is written, the program is not.
TEST_F(CompileLoop, ANoToSavingTheProgramHoldsWhenTheProjectIsSaved) {
    Setup("");
    const std::string program = ReadFile(TempDir() / "DEMO.PRG");
    const auto form = Open();
    form->Action("OpenEdPRG_Action")->trigger();
    TVornEdit_MDIChild* prg = form->EditorWindow(ChildKind::PrgEditor);
    ASSERT_NE(prg, nullptr);
    prg->Editor().Core().InsertText("' edit\r\n");
    const auto projectTime = fs::last_write_time(TempDir() / "DEMO.LCD");
    QTest::qWait(20);
    User().answers = {MsgResult::No, MsgResult::Yes}; // "… byl modifikován. Uložit?", project
    form->close();
    ASSERT_EQ(User().shown.size(), 2u);
    EXPECT_EQ(Cp1250ToUtf8(User().shown[1].text), "Uložit projekt");
    EXPECT_EQ(ReadFile(TempDir() / "DEMO.PRG"), program);
    EXPECT_NE(fs::last_write_time(TempDir() / "DEMO.LCD"), projectTime);
}

// The compiler's folder cannot be written and keeps a result of an earlier compile that said
// all went well: the compile that fails now is not reported as a success.
TEST_F(CompileLoop, AnOldResultFileIsNoNewResult) {
    Setup("#!/bin/sh\nsleep 1\necho \"nelze zapsat $0.ERR\" >&2\nexit 3\n");
    Undeletable(WriteFile("tools/vbc.ERR", "ERRCODE=0\r\nERRTEXT=''\r\nERRFILE=''\r\nERRLINE=0\r\n"
                                           "ERRPOSBEG=-1\r\nERRPOSEND=-1\r\n"));
    const auto form = Open();
    form->Action("Compile_Action")->trigger();
    EXPECT_TRUE(Status(*form).contains(QString::fromUtf8("nelze smazat")))
        << Status(*form).toStdString();
    QStringList seen;
    for (int i = 0; i < 200 && form->Build().Waiting(); ++i) {
        QTest::qWait(50);
        form->Build().Tick();
        seen << Status(*form);
    }
    EXPECT_FALSE(seen.contains(QString::fromUtf8("Překlad OK")));
    EXPECT_EQ(Status(*form), QString::fromUtf8("Překladač skončil (kód 3)"));
    ASSERT_FALSE(User().shown.empty());
    const std::string message = Cp1250ToUtf8(User().shown.back().text);
    EXPECT_NE(message.find("nezapsal výsledek"), std::string::npos) << message;
    EXPECT_NE(message.find("nelze zapsat"), std::string::npos) << message; // its own words
}

// What the compiler writes is shown as it comes; a compiler that fails without a result is
// quoted in the message.
TEST_F(CompileLoop, TheCompilersOutputIsShown) {
    Setup("#!/bin/sh\necho \"překládám $1\"\nprintf '\\033[31mchyba:\\033[0m nelze číst\\n' >&2\n"
          "exit 4\n");
    const auto form = Open();
    form->Action("Compile_Action")->trigger();
    Await(*form);
    const QString shown = form->findChild<QPlainTextEdit*>("CompilerOutput_Text")->toPlainText();
    EXPECT_EQ(shown, QString::fromUtf8("překládám ") +
                         QString::fromStdString(FromFsPath(TempDir() / "DEMO.PRG")) +
                         QString::fromUtf8("\nchyba: nelze číst\n"));
    EXPECT_TRUE(form->CompilerOutputPane()->isVisible());
    ASSERT_FALSE(User().shown.empty());
    EXPECT_NE(Cp1250ToUtf8(User().shown.back().text).find("chyba: nelze číst"), std::string::npos);
}

// Every end of a compile ends "Překlad běží"; closing the project ends its compiler, and the
// build actions follow what is open.
TEST_F(CompileLoop, ClosingEndsTheCompileAndTheActionsFollowWhatIsOpen) {
    const fs::path tool =
        Setup("#!/bin/sh\necho $$ > \"$0.id\"\nprintf 'ERRCODE=x\\r\\n' > \"$0.ERR\"\n"
              "exec sleep 60\n");
    const auto form = Open();
    form->Action("Compile_Action")->trigger();
    Await(*form, 3); // the malformed result is read while the compiler still runs
    EXPECT_FALSE(form->Build().Waiting());
    EXPECT_NE(Status(*form), QString::fromUtf8("Překlad běží"));
    long id = 0;
    std::ifstream(tool.string() + ".id") >> id;
    ASSERT_GT(id, 0);
    // A no keeps the project and its compiler; a yes ends both.
    User().shown.clear();
    User().answers = {MsgResult::No};
    form->Action("CloseProject_Action")->trigger();
    EXPECT_EQ(Cp1250ToUtf8(User().shown.at(0).text), "Překlad ještě běží. Zastavit jej?");
    EXPECT_EQ(::kill(static_cast<pid_t>(id), 0), 0);
    EXPECT_TRUE(form->Action("StopCompile_Action")->isEnabled());
    User().answers = {MsgResult::Yes, MsgResult::No}; // stop it; "Uložit projekt": no
    form->Action("CloseProject_Action")->trigger();
    QTest::qWait(100);
    EXPECT_NE(::kill(static_cast<pid_t>(id), 0), 0);
    for (const char* action : {"GenPRI_Action", "GenPRIandCompile_Action", "Compile_Action",
                               "RunPRG_Action", "StopCompile_Action"})
        EXPECT_FALSE(form->Action(action)->isEnabled()) << action;
    EXPECT_EQ(Status(*form), "");
}

} // namespace
} // namespace panolcd
