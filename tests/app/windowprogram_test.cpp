/*
 * Tests how the launcher finds, names and reports its separate window program. Each TEST_F builds
 * a small tree of shell-script stubs in the fixture's temporary folder, with execute bits set or
 * cleared. FindWindowProgram must pick a runnable copy beside the program before an installed one
 * reached from bin. StartedProgramPath must read and remove PANOLCD_PROGRAM, ProgramPathByName
 * must search PATH only for bare names, and RunWindowProgram must say where it looked when nothing
 * is found. Expected values are built with Path, so they go through FromFsPath just as the paths
 * passed to the calls do.
 */
#include "app/windowprogram.h"

#include "app/startup.h"
#include "common/paths.h"
#include "support/test_context.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

class WindowProgram : public testing::ContextTest {
protected:
    // A program file; `runnable` sets its execute bits.
    void Program(const std::string& name, bool runnable = true) {
        // The file only needs to exist with a shebang; the permissions set next decide whether it
        // counts as a program.
        const std::filesystem::path path = WriteFile(name, "#!/bin/sh\n");
        // owner_all includes the execute bit; read and write alone leave a file that exists but
        // must not be chosen.
        std::filesystem::permissions(path, runnable ? std::filesystem::perms::owner_all
                                                    : std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
    }
    // Builds expected strings from the same base the calls get, so comparisons do not depend on
    // how TempDir spells its path.
    std::string Path(const std::string& name) const { return FromFsPath(TempDir() / name); }
};

TEST_F(WindowProgram, FoundBesideTheProgramElseWhereItIsInstalled) {
    struct Case {
        const char* what;
        bool beside;         // bin/panolcd-gui exists
        bool besideRunnable; // ... and may be run
        bool installed;      // libexec/panolcd/panolcd-gui exists
        // The installed place relative to bin; an empty value means there is none, so even an
        // existing libexec copy is then not found.
        const char* fromBin;
        const char* expected; // relative to the test's folder; "" = none
    };
    const Case cases[] = {
        {"a build folder", true, true, false, "../libexec/panolcd", "bin/panolcd-gui"},
        {"both: the build's own first", true, true, true, "../libexec/panolcd", "bin/panolcd-gui"},
        {"installed", false, false, true, "../libexec/panolcd", "libexec/panolcd/panolcd-gui"},
        {"a file beside that cannot run", true, false, true, "../libexec/panolcd",
         "libexec/panolcd/panolcd-gui"},
        {"no installed place", false, false, true, "", ""},
        {"neither", false, false, false, "../libexec/panolcd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both trees are wiped and rebuilt for each row, so one case's files cannot satisfy the
        // next.
        std::filesystem::remove_all(TempDir() / "bin");
        std::filesystem::remove_all(TempDir() / "libexec");
        std::filesystem::create_directories(TempDir() / "bin");
        std::filesystem::create_directories(TempDir() / "libexec/panolcd");
        // The program itself exists in every row; only the window program's two places vary.
        Program("bin/panolcd");
        if (c.beside)
            Program("bin/panolcd-gui", c.besideRunnable);
        if (c.installed)
            Program("libexec/panolcd/panolcd-gui");
        const std::string expected = *c.expected ? Path(c.expected) : std::string();
        EXPECT_EQ(FindWindowProgram(Path("bin/panolcd"), c.fromBin), expected);
    }
}

TEST_F(WindowProgram, TheStartedPathIsTakenOutOfTheEnvironment) {
    ::setenv("PANOLCD_PROGRAM", "/opt/tools/bin/panolcd", 1);
    EXPECT_EQ(StartedProgramPath("panolcd-gui"), "/opt/tools/bin/panolcd");
    // The variable is removed once read, so a process started afterwards does not inherit it.
    EXPECT_EQ(std::getenv("PANOLCD_PROGRAM"), nullptr); // what the window starts is not told
    // Started by itself, the window program is the program.
    EXPECT_EQ(ExtractFileName(StartedProgramPath("panolcd-gui")), "panolcd_core_tests");
}

// Without /proc the program is found by the name it was started with: that name decides which
// window program is started, so a bare name is the one on PATH, never one in the current folder.
TEST_F(WindowProgram, AProgramStartedByABareNameIsTheOneOnThePath) {
    std::filesystem::create_directories(TempDir() / "bin");
    std::filesystem::create_directories(TempDir() / "other");
    Program("bin/panolcd");
    // other comes first on PATH but holds no panolcd, so the search must go on to bin.
    const std::string path = Path("other") + ":" + Path("bin");
    EXPECT_EQ(ProgramPathByName("panolcd", path), Path("bin/panolcd"));
    // An absolute name comes back as given, although no such file exists.
    EXPECT_EQ(ProgramPathByName(Path("other/panolcd"), path), Path("other/panolcd"));
    const std::filesystem::path current = std::filesystem::current_path();
    // From TempDir, a relative name with a folder resolves against the current folder instead of
    // being searched on PATH.
    std::filesystem::current_path(TempDir());
    EXPECT_EQ(ProgramPathByName("other/panolcd", path), Path("other/panolcd"));
    // Restores the working folder so later tests start where they expect.
    std::filesystem::current_path(current);
}

TEST_F(WindowProgram, AMissingWindowProgramIsReportedWithWhereItWasLookedFor) {
    // Only the program exists: there is no window program beside it or in an installed place.
    Program("panolcd");
    std::ostringstream err;
    // argv is built from writable char arrays and ends in nullptr, as a C main's argv does.
    char program[] = "panolcd";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(RunWindowProgram(Path("panolcd"), argv, err), EXIT_FAILURE);
    // Only the start of the message is checked, up to where it begins naming the other places
    // searched.
    EXPECT_NE(err.str().find("panolcd: program okna panolcd-gui nen\xC3\xAD u programu " +
                             Path("panolcd") + " ani v "),
              std::string::npos)
        << err.str();
}

} // namespace
} // namespace panolcd
