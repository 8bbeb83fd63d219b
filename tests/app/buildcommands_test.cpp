// Compile and run of a bare program with a recording launcher: the checks and their order, the
// old result file removed, the wait for a result file that stood still, and where its error goes.

#include "app/buildcommands.h"

#include "app/mainform_fakes.h"
#include "app/mainformsession.h"
#include "app/startup.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "support/test_context.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

namespace panolcd::testing {
namespace {

// A ProcessLauncher that records each command it is asked to start instead of running it. Setting
// `fails` makes it report an error and record nothing, so tests can check the exact command line
// the build produced and how a failed launch is handled.
class RecordingLauncher final : public ProcessLauncher {
public:
    std::vector<CommandLine> started;
    bool fails = false;
    ChildState child;
    bool Start(const CommandLine& command, const std::string&, std::string& error) override {
        if (fails) {
            error = "Program nelze spustit";
            return false;
        }
        started.push_back(command);
        return true;
    }
    bool StartChild(const CommandLine& command, const std::string& dir,
                    std::string& error) override {
        // The child state is cleared before the start, so a failed start leaves `running` false
        // instead of carrying over the previous run's state.
        child = {};
        child.running = Start(command, dir, error);
        return child.running;
    }
    ChildState Child() override { return child; }
    void StopChild() override { child = {}; }
    std::string output; // what the child writes, handed out once
    std::string TakeChildOutput() override { return std::exchange(output, {}); }
};

// Each test starts with a two-line program A.PRG in the temp dir, registered as the loaded Prg
// file. The compiler template points at a vbc in the temp dir, and its %s becomes the program
// path, the only argument in the checks below.
class Building : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        program = FromFsPath(WriteFile("A.PRG", "begin\r\nend.\r\n"));
        WindowsCtx().fileCmds.Prg.Set(program, fcLoad);
        build.compilerTemplate = FromFsPath(TempDir()) + "/vbc %s";
    }
    std::vector<std::string> status;
    FakeMainForm form;
    RecordingLauncher launcher;
    // The status callback appends every text to `status`, so tests can assert the whole sequence
    // of statuses. `status`, `form` and `launcher` are declared above `build`, so they are
    // constructed before it.
    BuildCommands build{form, launcher, [] { return true; },
                        [this](const std::string& text) { status.push_back(text); }};
    std::string program;
};

// Four failures in turn: an unnamed program, a program deleted from disk, a template with %d
// instead of %s, and a Run with no .bin image. None of them reaches the launcher.
TEST_F(Building, AnUnsavedOrMissingProgramStartsNothing) {
    WindowsCtx().fileCmds.Prg.Set("noname", fcLoad);
    // With the name "noname", exactly one message is shown and the form records no calls, so the
    // save step is never reached.
    build.Compile(true);
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown[0].text, "Projekt *.PRG je t\xF8"
                                    "eba nejd\xF8\xEDve ulo\x9Eit");
    EXPECT_TRUE(form.Take().empty()); // nothing saved either

    WindowsCtx().fileCmds.Prg.Set(program, fcLoad);
    std::filesystem::remove(ToFsPath(program));
    build.Compile(false);
    EXPECT_EQ(User().shown.back().text, "Nelze spustit: chyba nebo soubor *.prg neexistuje");
    // For a missing file, the form still receives these three file calls, in this order, before
    // the message appears.
    EXPECT_EQ(form.Take(), (std::vector<std::string>{"file Prg '" + program + "' 4", "file Ed '' 4",
                                                     "file Saved '' 12"}));
    WriteFile("A.PRG", "begin\r\nend.\r\n");
    build.compilerTemplate = "vbc %d";
    build.Compile(false);
    // The unusable template is quoted in the message as written, so the user can see what to
    // change.
    EXPECT_NE(User().shown.back().text.find("vbc %d"), std::string::npos);
    build.loaderTemplate = "load %s";
    build.Run();
    // A loader template alone is not enough: with no A.bin beside the program, Run reports it and
    // starts nothing.
    EXPECT_EQ(User().shown.back().text, "Nelze spustit: chyba nebo soubor *.bin neexistuje");
    EXPECT_TRUE(launcher.started.empty());
}

// Compile deletes the stale vbc.ERR, pushes two statuses and waits. The first Tick finds no file,
// the second sees a new one, and the third finds it unchanged and parses it.
TEST_F(Building, TheResultIsReadOnceItStandsStillAndItsErrorIsShown) {
    const auto errFile = TempDir() / "vbc.ERR"; // the derived upper-case name, found in any case
    WriteFile("vbc.ERR", "stale");
    build.Compile(false);
    ASSERT_EQ(launcher.started.size(), 1u);
    // The template's vbc part becomes the program to start, so the arguments hold only the
    // substituted program path.
    EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{program}));
    EXPECT_FALSE(std::filesystem::exists(errFile)); // the old result went first
    EXPECT_EQ(status, (std::vector<std::string>{"", "P\xF8"
                                                    "eklad b\xEC\x9E\xED"}));
    EXPECT_TRUE(build.Waiting());

    build.Tick(); // no file yet
    // A file named without its directory, in other letter case: the program beside it.
    WriteFile("vbc.ERR", "ERRCODE=5\r\nERRTEXT='Syntax'\r\nERRFILE='a.prg'\r\nERRLINE=2\r\n"
                         "ERRPOSBEG=1\r\nERRPOSEND=3\r\n");
    // ERRFILE gives 'a.prg' with no directory, so the expected path is the program's directory
    // plus the name in the lower case written in the file.
    const std::string lower = ExtractFilePath(program) + "a.prg";
    form.Take();
    build.Tick(); // seen once: it may still grow
    EXPECT_TRUE(build.Waiting());
    build.Tick();
    EXPECT_FALSE(build.Waiting());
    EXPECT_EQ(status.back(), "Err=5: Syntax");
    // The 2 and the 1-3 come from ERRLINE, ERRPOSBEG and ERRPOSEND.
    EXPECT_EQ(form.Take(), (std::vector<std::string>{"error at 1 2:1-3 '" + lower + "'"}));
}

TEST_F(Building, ALaunchFailureReportsAndDoesNotWait) {
    launcher.fails = true;
    build.Compile(false);
    EXPECT_FALSE(build.Waiting());
    ASSERT_FALSE(User().shown.empty());
    // The message carries the launcher's error text and the full command line: the template's
    // directory, "/vbc ", then the program path.
    EXPECT_EQ(User().shown.back().text, Cz("Překlad se nespustil.\nProgram nelze spustit\n"
                                           "Příkazová řádka: ") +
                                            FromFsPath(TempDir()) + "/vbc " + program);
    EXPECT_EQ(User().shown.back().buttons, MsgButtons::Ok); // a setting, not an internal error
    EXPECT_EQ(status.back(), Cz("Překlad se nespustil"));
    launcher.fails = false;
    WriteFile("A.bin", "image");
    build.loaderTemplate = "load %s";
    // Once launching works again, "load %s" splits at the space. "load" is started, and its first
    // argument is the program path with .bin in place of .PRG.
    build.Run();
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].program, "load");
    EXPECT_EQ(launcher.started[0].arguments[0], ChangeFileExt(program, ".bin"));
}

TEST_F(Building, ALongPathIsPassedWhole) {
    // The path is built to exactly 236, then 254 characters. Folders of 40 'd's plus a slash (41
    // characters) are added while base + relative + 46 < length. After the last folder, more than
    // 5 characters remain, so at least two 'p's precede ".PRG".
    for (const std::size_t length : {236u, 254u}) {
        // Folders of 40 characters, then one that brings the program's path to `length`.
        std::string relative;
        const std::size_t base = FromFsPath(TempDir()).size() + 1;
        while (base + relative.size() + 41 + 5 < length)
            relative += std::string(40, 'd') + "/";
        // The 4 subtracted leaves room for ".PRG", so the final size equals `length`, as the
        // assert below checks.
        relative += std::string(length - base - relative.size() - 4, 'p') + ".PRG";
        const std::string longProgram = FromFsPath(WriteFile(relative, "begin\r\nend.\r\n"));
        ASSERT_EQ(longProgram.size(), length);
        WindowsCtx().fileCmds.Prg.Set(longProgram, fcLoad);
        launcher.started.clear();
        launcher.child = {}; // the previous compiler ended
        build.Compile(false);
        EXPECT_TRUE(User().shown.empty()) << length << ": " << User().shown.front().text;
        ASSERT_EQ(launcher.started.size(), 1u) << length;
        EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{longProgram}));
        EXPECT_TRUE(build.Waiting()) << length;
    }
}

TEST_F(Building, AToolWithoutATemplateSaysWhereToSetItUp) {
    WriteFile("A.bin", "image");
    const struct {
        std::function<void()> run;
        const char* text; // UTF-8, as the box shows it
    } table[] = {
        {[this] { build.Compile(false); }, "Překladač není nastaven (Nastavení → Spuštění "
                                           "překladače)"},
        {[this] { build.Run(); }, "Zavaděč není nastaven (Nastavení → Spuštění "
                                  "programu)"},
    };
    build.compilerTemplate.clear();
    build.loaderTemplate.clear();
    for (const auto& row : table) {
        User().shown.clear();
        row.run();
        ASSERT_EQ(User().shown.size(), 1u) << row.text;
        // The shown text is converted with FileNameToUtf8 before comparing, since the table holds
        // UTF-8.
        EXPECT_EQ(FileNameToUtf8(User().shown[0].text), row.text);
        // A missing template is reported at once, leaving nothing to wait for.
        EXPECT_FALSE(build.Waiting());
    }
    EXPECT_TRUE(launcher.started.empty());
}

// The settings the build writes, in a build folder copied elsewhere: the start opens the copy's
// sample and the compile runs the copy's compiler.
TEST_F(Building, ACopiedBuildFolderUsesItsOwnSampleAndCompiler) {
    namespace fs = std::filesystem;
    // A real build folder is made by copying the generated APP file and running the CMake script
    // that writes the default INI with the sample project. The folder is then copied elsewhere, so
    // any path left pointing at the original would show up in the checks.
    const fs::path original = TempDir() / "build" / "bin";
    fs::create_directories(original);
    fs::copy_file(PANOLCD_GENERATED_APP_FILE, original / "panolcd.APP");
    const std::string write = std::string("'") + PANOLCD_CMAKE_COMMAND + "' -DDEST='" +
                              (original / "panolcd.INI").string() + "' -DSAMPLE='" +
                              PANOLCD_SAMPLE_PROJECT + "' -P '" + PANOLCD_WRITE_DEFAULT_INI + "'";
    // std::system returns the script's exit status, and 0 means the INI was written. The command
    // is printed on failure.
    ASSERT_EQ(std::system(write.c_str()), 0) << write;
    const fs::path copy = TempDir() / "moved" / "bin";
    fs::create_directories(copy);
    fs::copy(original, copy, fs::copy_options::recursive);
    const std::string dir = FromFsPath(copy) + "/";

    SettingsLocation& where = EnvCtx().settings;
    // The settings are located from the copy's directory plus the base name "panolcd".
    // OpenSettings returns nullopt when it succeeds.
    LocateSettingsFile(dir + "panolcd", {}, where);
    ASSERT_EQ(OpenSettings(where), std::nullopt);
    RegisterStreamClasses();
    MainFormSession session({});
    // The sample project resolves under the copy, and the file is really there.
    EXPECT_EQ(session.AppSettings().PRJ, dir + "examples/DEMO.LCD");
    EXPECT_TRUE(fs::is_regular_file(copy / "examples" / "DEMO.LCD"));

    WindowsCtx().fileCmds.Prg.Set(dir + "examples/DEMO.PRG", fcLoad);
    // The compiler command is taken from the copy's settings, so the started program must be the
    // vbc under the copy's examples/tools.
    build.compilerTemplate = session.CompilerSettings().CMD;
    build.Compile(false);
    ASSERT_EQ(launcher.started.size(), 1u) << (User().shown.empty() ? "" : User().shown[0].text);
    EXPECT_EQ(launcher.started[0].program, dir + "examples/tools/vbc");
    EXPECT_TRUE(fs::is_regular_file(copy / "examples" / "tools" / "vbc"));
}

// The program's save did not happen (declined or failed): the compiler would read the old file.
TEST_F(Building, AProgramWhoseSaveDidNotHappenIsNotCompiled) {
    // The form answers the save with kSaveNotDone. Compile(true) then starts nothing, does not
    // wait, and says why in the status.
    form.fileReply = kSaveNotDone;
    build.Compile(true);
    EXPECT_TRUE(launcher.started.empty());
    EXPECT_FALSE(build.Waiting());
    EXPECT_EQ(status.back(), Cz("Překlad se nespustil: program nebyl uložen"));
}

// A Windows compiler under Wine names the program by its drive path: its error is found there.
TEST_F(Building, AnErrorInAFileNamedByWineIsShownInItsEditor) {
    // WINEPREFIX points at a folder that does not exist under the temp dir. The error file names
    // the program by its Z: path with backslashes, and the expected editor path is the program's
    // own path.
    ASSERT_EQ(::setenv("WINEPREFIX", FromFsPath(TempDir() / "noprefix").c_str(), 1), 0);
    std::string windows = "Z:" + program;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    build.Compile(false);
    WriteFile("vbc.ERR", "ERRCODE=3\r\nERRTEXT='x'\r\nERRFILE='" + windows +
                             "'\r\nERRLINE=2\r\nERRPOSBEG=0\r\nERRPOSEND=1\r\n");
    form.Take();
    launcher.child = {.exited = true}; // gone: its file is read at once
    build.Tick();
    ::unsetenv("WINEPREFIX");
    // The 2 and the 0-1 come from the error file's ERRLINE, ERRPOSBEG and ERRPOSEND.
    EXPECT_EQ(form.Take(), (std::vector<std::string>{"error at 1 2:0-1 '" + program + "'"}));
}

} // namespace
} // namespace panolcd::testing
