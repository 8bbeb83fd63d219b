// A project deeper than 254 characters, named on the command line: it opens, its program is
// edited and saved, its screens are generated, and it is the project remembered at exit.

#include "app/ui/mainwindow.h"

#include "app/startup.h"
#include "common/paths.h"
#include "editor/ui/editorwindows.h"
#include "framework/records/database.h"
#include "framework/windows/windowscontext.h"
#include "projectwindows/ui/rootwindow.h"
#include "support/test_context.h"

#include <QAction>
#include <QCoreApplication>

#include <filesystem>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

using LongPaths = testing::ContextTest;

TEST_F(LongPaths, AProjectDeeperThanAShortStringOpensSavesAndGenerates) {
    fs::copy_file(PANOLCD_GENERATED_APP_FILE, TempDir() / "panolcd.APP");
    RegisterProjectWindows();
    std::string relative;
    // The two depths share one growing relative path, so the 1000 pass goes deeper below the 300
    // pass's directories instead of starting over.
    for (const std::size_t depth : {300u, 1000u}) {
        // Each step adds a 201-character component until the temporary directory plus relative
        // path reaches the depth. With a 40-character temporary directory, relative reaches 402
        // for depth 300 (442 in all), then 1005 for depth 1000 (1045 in all).
        while (FromFsPath(TempDir()).size() + relative.size() < depth)
            relative += std::string(200, 'd') + "/";
        const fs::path dir = TempDir() / relative;
        fs::create_directories(dir);
        fs::copy_file(PANOLCD_SAMPLE_PROJECT, dir / "JOB.LCD");
        fs::copy_file(fs::path(PANOLCD_SAMPLE_FILES_DIR) / "DEMO.PRG", dir / "JOB.PRG");
        const std::string project = FromFsPath(dir / "JOB.LCD");
        // The stale PRJ entry ensures the final check can only pass if the project named on the
        // command line replaced it in the Main section.
        WriteFile("panolcd.INI", "[SECTIONS]\r\nRD_SECTION=Main\r\nWR_SECTION=Main\r\n[Main]\r\n"
                                 "APP=UPD=1 DM=0 PRJ='/old/LAST.LCD'\r\n");
        EnvCtx().settings = {};
        // The project is passed as the command-line argument, and nullopt means the start was
        // prepared without an error.
        ASSERT_EQ(PrepareStart(FromFsPath(TempDir() / "panolcd"), {project}), std::nullopt);
        {
            // The form lives only in this block; its destruction at the closing brace is what
            // writes panolcd.INI, which the check after the block reads.
            TAppMainForm form({});
            form.show();
            QCoreApplication::sendPostedEvents();
            EXPECT_TRUE(User().shown.empty()) << User().shown[0].text;
            ASSERT_NE(ProjectColl(), nullptr) << depth;
            EXPECT_EQ(ProjectColl()->DBFileName, project);
            form.Action("OpenEdPRG_Action")->trigger();
            TVornEdit_MDIChild* prg = form.EditorWindow(ChildKind::PrgEditor);
            ASSERT_NE(prg, nullptr);
            EXPECT_EQ(WindowsCtx().fileCmds.Prg.FileName, FromFsPath(dir / "JOB.PRG"));
            prg->Editor().Core().SetCaret(0, 0);
            prg->Editor().Core().InsertText("{ saved } ");

            form.Action("SaveProject_Action")->trigger();
            form.Action("GenPRI_Action")->trigger();
            EXPECT_TRUE(User().shown.empty()) << User().shown[0].text;
            EXPECT_TRUE(fs::exists(dir / "JOB.~CD")) << depth; // the project written anew
            EXPECT_EQ(ReadFile(dir / "JOB.PRG").rfind("{ saved } ", 0), 0u) << depth;
            EXPECT_TRUE(fs::exists(dir / "JOB.PRI")) << depth;
            EXPECT_TRUE(fs::exists(dir / "JOB.T10")) << depth;
        }
        // Remembered beside the program as it lies there.
        EXPECT_NE(ReadFile(TempDir() / "panolcd.INI").find("PRJ='" + relative + "JOB.LCD'"),
                  std::string::npos)
            << depth;
    }
}

} // namespace
} // namespace panolcd
