// Compiling the sample project for real: F8 saves the program, generates the screens, starts the
// stand-in compiler as a child process, waits for its result file and puts the caret on the
// reported line of the PRG editor, marked as the error line.

#include "app/ui/mainwindow.h"

#include "common/cp1250.h"
#include "editor/ui/editorwindows.h"
#include "projectwindows/ui/rootwindow.h"
#include "support/sample_project.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <signal.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

using Compiling = testing::SampleProjectTest;

TEST_F(Compiling, AReportedErrorPutsTheCaretOnItsLine) {
    const fs::path project = UseSampleProject();
    const fs::path samples(PANOLCD_SAMPLE_FILES_DIR);
    fs::copy_file(samples / "DEMO.PRG", TempDir() / "DEMO.PRG");
    fs::create_directory(TempDir() / "tools");
    fs::copy_file(samples / "tools" / "vbc", TempDir() / "tools" / "vbc");
    fs::permissions(TempDir() / "tools" / "vbc", fs::perms::owner_all);
    WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\n[Main]\r\nAPP=DM=0 PRJ='" +
                                 FromFsPath(project) + "'\r\nWCOMPILE=CMD='" +
                                 FromFsPath(TempDir() / "tools" / "vbc") + " %s'\r\n");
    RegisterProjectWindows();
    TAppMainForm form({});
    form.show();
    QCoreApplication::sendPostedEvents();
    form.Action("OpenEdPRG_Action")->trigger();
    TVornEdit_MDIChild* prg = form.EditorWindow(ChildKind::PrgEditor);
    ASSERT_NE(prg, nullptr);
    SmartEditCore& core = prg->Editor().Core();
    core.SetCaret(0, 4);
    core.InsertText("CHYBA ");
    core.SetCaret(0, 0);

    ASSERT_EQ(form.Action("GenPRIandCompile_Action")->shortcut(), QKeySequence(Qt::Key_F8));
    form.Action("GenPRIandCompile_Action")->trigger();
    EXPECT_FALSE(core.Text().modified); // saved before the compiler ran
    EXPECT_TRUE(fs::exists(TempDir() / "DEMO.PRI"));
    EXPECT_EQ(form.StatusPanel(3)->text(), QString::fromUtf8("Překlad běží"));
    for (int i = 0; i < 200 && form.Build().Waiting(); ++i) {
        QTest::qWait(50);
        form.Build().Tick();
    }
    ASSERT_FALSE(form.Build().Waiting());
    EXPECT_EQ(form.StatusPanel(3)->text(), "Err=1: Neznamy prikaz CHYBA");
    EXPECT_EQ(core.CaretLine(), 4);
    EXPECT_EQ(core.CaretColumn(), 0);
    EXPECT_TRUE(prg->Editor().Vorn().ErrorMarkShown());
    EXPECT_EQ(prg->Editor().Vorn().ErrorLine(), 4);

    // Mended and compiled again: "Překlad OK", the mark gone, the image written.
    core.SetCaret(0, 4);
    core.RunCommand(4); // delete the word
    core.RunCommand(3); // and its blank
    form.Action("Compile_Action")->trigger();
    EXPECT_FALSE(prg->Editor().Vorn().ErrorMarkShown());
    for (int i = 0; i < 200 && form.Build().Waiting(); ++i) {
        QTest::qWait(50);
        form.Build().Tick();
    }
    EXPECT_EQ(form.StatusPanel(3)->text(), QString::fromUtf8("Překlad OK"));
    EXPECT_TRUE(fs::exists(TempDir() / "DEMO.bin"));
}

// The status tells of the compile in hand only: a failed start, a closed project and a compiler
// that answers after the close leave nothing of an earlier compile behind.
TEST_F(Compiling, TheStatusTellsOfNoCompileButTheCurrentOne) {
    const fs::path project = UseSampleProject();
    const fs::path samples(PANOLCD_SAMPLE_FILES_DIR);
    fs::copy_file(samples / "DEMO.PRG", TempDir() / "DEMO.PRG");
    fs::create_directory(TempDir() / "tools");
    fs::copy_file(samples / "tools" / "vbc", TempDir() / "tools" / "vbc");
    fs::permissions(TempDir() / "tools" / "vbc", fs::perms::owner_all);
    // Answers late, with an error, beside itself.
    fs::permissions(
        WriteFile("tools/slow",
                  "#!/bin/sh\nsleep 1\nprintf \"ERRCODE=7\\r\\nERRTEXT='late'\\r\\n"
                  "ERRFILE=''\\r\\nERRLINE=1\\r\\nERRPOSBEG=-1\\r\\nERRPOSEND=-1\\r\\n\""
                  " > \"$0.ERR\"\n"),
        fs::perms::owner_all);
    const std::string tools = FromFsPath(TempDir() / "tools") + "/";
    WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\n[Main]\r\nAPP=DM=0 PRJ='" +
                                 FromFsPath(project) + "'\r\nWCOMPILE=CMD='" + tools +
                                 "vbc %s'\r\n");
    RegisterProjectWindows();
    TAppMainForm form({});
    form.show();
    QCoreApplication::sendPostedEvents();
    const auto compileWith = [&form](const std::string& templateText) {
        return [&form, templateText] {
            form.Build().compilerTemplate = templateText;
            form.Build().Compile(false);
        };
    };
    // Ticks for up to two seconds, as the main window's timer does.
    const auto tick = [&form] {
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(50);
            form.Build().Tick();
        }
    };
    const struct {
        const char* step;
        std::function<void()> run;
        bool ticks;
        QString status;
        bool waiting;
    } steps[] = {
        {"compiled", [&form] { form.Action("Compile_Action")->trigger(); }, true,
         QString::fromUtf8("Překlad OK"), false},
        {"start failed", compileWith(tools + "missing %s"), false,
         QString::fromUtf8("Překlad se nespustil"), false},
        {"running", compileWith(tools + "slow %s"), false, QString::fromUtf8("Překlad běží"), true},
        {"project closed",
         [this, &form] {
             User().answers = {MsgResult::Yes}; // stop the compiler that still runs
             form.Action("CloseProject_Action")->trigger();
         },
         true, "", false},
    };
    for (const auto& step : steps) {
        step.run();
        if (step.ticks)
            tick();
        EXPECT_EQ(form.StatusPanel(3)->text(), step.status) << step.step;
        EXPECT_EQ(form.Build().Waiting(), step.waiting) << step.step;
    }
}

// A compiler that hangs: F8 and F9 ask before they go on, and "Zastavit překlad" ends it.
TEST_F(Compiling, AHungCompilerIsAskedAboutAndStopped) {
    const fs::path project = UseSampleProject();
    fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "DEMO.PRG", TempDir() / "DEMO.PRG");
    WriteFile("DEMO.bin", "image");
    const fs::path hang = WriteFile("hang", "#!/bin/sh\necho $$ > \"$0.id\"\nexec sleep 60\n");
    fs::permissions(hang, fs::perms::owner_all);
    WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\n[Main]\r\nAPP=DM=0 PRJ='" +
                                 FromFsPath(project) + "'\r\nWCOMPILE=CMD='" + FromFsPath(hang) +
                                 " %s'\r\nVSLOADER=CMD='/bin/true %s'\r\n");
    RegisterProjectWindows();
    TAppMainForm form({});
    form.show();
    QCoreApplication::sendPostedEvents();
    QAction* stop = form.Action("StopCompile_Action");
    // The id of the compiler running now, once it wrote it.
    const auto compiler = [this] {
        long id = 0;
        for (int i = 0; i < 100 && id == 0; ++i, QTest::qWait(50))
            std::ifstream(TempDir() / "hang.id") >> id;
        fs::remove(TempDir() / "hang.id");
        return static_cast<pid_t>(id);
    };
    const auto gone = [](pid_t id) { return id > 0 && ::kill(id, 0) != 0; };
    EXPECT_FALSE(stop->isEnabled());
    form.Action("GenPRIandCompile_Action")->trigger();
    const pid_t first = compiler();
    EXPECT_TRUE(stop->isEnabled());
    for (const auto& [action, answer] :
         {std::pair{"GenPRIandCompile_Action", MsgResult::No},
          std::pair{"RunPRG_Action", MsgResult::No}, std::pair{"Compile_Action", MsgResult::Yes}}) {
        User().shown.clear();
        User().answers = {answer};
        form.Action(action)->trigger();
        ASSERT_EQ(User().shown.size(), 1u) << action;
        EXPECT_EQ(Cp1250ToUtf8(User().shown[0].text), "Překlad ještě běží. Zastavit jej?");
        EXPECT_EQ(User().shown[0].defaultButton, MsgDefault::No); // Enter lets it run
        EXPECT_EQ(gone(first), answer == MsgResult::Yes) << action;
        if (answer == MsgResult::No) {
            QTest::qWait(300);
            EXPECT_FALSE(fs::exists(TempDir() / "hang.id")) << action; // no second compiler
        }
    }
    const pid_t second = compiler(); // after the yes
    EXPECT_EQ(form.StatusPanel(3)->text(), QString::fromUtf8("Překlad běží"));
    stop->trigger();
    EXPECT_TRUE(gone(second));
    EXPECT_FALSE(form.Build().Waiting());
    EXPECT_FALSE(stop->isEnabled());
    QTest::qWait(600); // a tick tells nothing more
    EXPECT_EQ(form.StatusPanel(3)->text(), QString::fromUtf8("Překlad zastaven"));
}

} // namespace
} // namespace panolcd
