// A project folder received from someone else, started by naming its project: the profile beside
// it starts its compiler and its loader only once the user has allowed each.

#include "app/ui/mainwindow.h"

#include "app/startup.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "projectwindows/ui/rootwindow.h"
#include "support/test_context.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

using ProfileConsent = testing::ContextTest;

TEST_F(ProfileConsent, TheToolsOfAProfileBesideTheProjectRunOnlyOnceAllowed) {
    // The received profile JOB.INI starts with these same settings and continues their last line
    // with a PRJ entry naming the project, so this string must not end in a line break.
    const std::string settings = "[SECTIONS]\r\nRD_SECTION=Main\r\n[Main]\r\nAPP=DM=0";
    WriteFile("panolcd.INI", settings + "\r\n");
    // The generated application data goes beside the executable name given to PrepareStart below,
    // inside TempDir.
    fs::copy_file(PANOLCD_GENERATED_APP_FILE, TempDir() / "panolcd.APP");
    const fs::path dir = TempDir() / "received";
    fs::create_directories(dir / "tools");
    fs::copy_file(PANOLCD_SAMPLE_PROJECT, dir / "JOB.LCD");
    fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "DEMO.PRG", dir / "JOB.PRG");
    // Each tool leaves a mark of having run; the compiler reports success.
    for (const char* tool : {"cc", "load"})
        fs::permissions(
            WriteFile(std::string("received/tools/") + tool,
                      "#!/bin/sh\n: > \"$0.ran\"\nprintf 'ERRCODE=0\\r\\nERRTEXT=OK\\r\\n"
                      "ERRFILE=\\r\\nERRLINE=0\\r\\nERRPOSBEG=-1\\r\\nERRPOSEND=-1\\r\\n'"
                      " > \"$0.ERR\"\n"),
            fs::perms::owner_all);
    const std::string tools = FromFsPath(dir / "tools") + "/";
    // Each command is the tool's path followed by %s. The questions are expected to show that
    // path, a space, then a path in the project's folder beginning with JOB.
    WriteFile("received/JOB.INI", settings + " PRJ='" + FromFsPath(dir / "JOB.LCD") +
                                      "'\r\nWCOMPILE=CMD='" + tools + "cc %s'\r\nVSLOADER=CMD='" +
                                      tools + "load %s'\r\n");
    WriteFile("received/JOB.bin", "image");
    // The start names only the project, as when a user opens a received folder. nullopt means the
    // start reported no error.
    ASSERT_EQ(PrepareStart(FromFsPath(TempDir() / "panolcd"), {FromFsPath(dir / "JOB.LCD")}),
              std::nullopt);
    RegisterProjectWindows();
    TAppMainForm form({});
    form.show();
    // Runs the work queued while the window was built, before any action is triggered.
    QCoreApplication::sendPostedEvents();

    // Whether the tool ran within a second, its result read.
    const auto ran = [&](const char* tool) {
        const fs::path mark = dir / "tools" / (std::string(tool) + ".ran");
        // At most 50 waits of 20 ms, about a second. It keeps waiting after the mark appears while
        // the build still waits, so Tick reads the tool's result before the status is checked.
        for (int i = 0; i < 50 && (!fs::exists(mark) || form.Build().Waiting()); ++i) {
            QTest::qWait(20);
            form.Build().Tick();
        }
        return fs::exists(mark);
    };
    // Each row triggers one action once. The rows run in order and build on each other: a refusal,
    // then an allowance, then a third compile that must not ask again. The loader is asked
    // separately even after the compiler was allowed.
    const struct {
        const char* action;
        const char* tool;
        MsgResult answer; // Ok: no question is expected
        const char* question;
        bool runs;
        const char* status;
    } steps[] = {
        {"Compile_Action", "cc", MsgResult::No, "spouští překladač: ", false,
         "Překladač nespuštěn: příkaz profilu JOB.INI nebyl povolen"},
        {"Compile_Action", "cc", MsgResult::Yes, "spouští překladač: ", true, "Překlad OK"},
        {"Compile_Action", "cc", MsgResult::Ok, "", true, "Překlad OK"},
        {"RunPRG_Action", "load", MsgResult::No, "spouští zavaděč: ", false,
         "Zavaděč nespuštěn: příkaz profilu JOB.INI nebyl povolen"},
        {"RunPRG_Action", "load", MsgResult::Yes, "spouští zavaděč: ", true, nullptr},
    };
    for (const auto& step : steps) {
        std::error_code ignored;
        // Removes the previous step's mark, so only this step's run counts. The error_code keeps a
        // missing mark from throwing.
        fs::remove(dir / "tools" / (std::string(step.tool) + ".ran"), ignored);
        User().shown.clear();
        // Exactly one queued answer, for the single question expected.
        User().answers = {step.answer};
        form.Action(step.action)->trigger();
        if (step.answer == MsgResult::Ok) {
            // The streamed text is read only when the expectation fails, which is when a question
            // was shown.
            EXPECT_TRUE(User().shown.empty()) << step.action << ": " << User().shown[0].text;
        } else {
            ASSERT_EQ(User().shown.size(), 1u) << step.action;
            const std::string question = User().shown[0].text;
            // The shown text is compared in CP1250, so the expected Czech prefix is converted
            // before it is joined with the command.
            EXPECT_NE(question.find(Utf8ToCp1250(step.question) + tools + step.tool + " " +
                                    FromFsPath(dir) + "/JOB."),
                      std::string::npos)
                << question;
        }
        EXPECT_EQ(ran(step.tool), step.runs) << step.action << " " << int(step.answer);
        // The loader row has no expected status, so only its question and its run are checked.
        if (step.status != nullptr) {
            EXPECT_EQ(form.StatusPanel(3)->text(), QString::fromUtf8(step.status)) << step.action;
        }
    }
}

} // namespace
} // namespace panolcd
