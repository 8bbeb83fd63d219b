// Where the compiler's result file is looked for, with real child processes: a stand-in compiler
// of the test's own, named by a path, found through PATH or run through a stand-in wine, all in
// folders whose names hold ".exe". The compile has to end with the compiler's report.

#include "app/buildcommands.h"

#include "app/mainform_fakes.h"
#include "build/ui/qtprocesslauncher.h"
#include "common/cp1250.h"
#include "common/paths.h"
#include "support/test_context.h"

#include <QTest>

#include <cstdlib>

namespace panolcd::testing {
namespace {

namespace fs = std::filesystem;

// Writes a successful report beside itself, under its own name with ".ERR" for any ".EXE".
constexpr const char* kCompiler =
    "#!/bin/sh\n"
    "result=\"${0%.[Ee][Xx][Ee]}.ERR\"\n"
    "[ -r \"$1\" ] || exit 2\n"
    "printf \"ERRCODE=0\\r\\nERRTEXT=''\\r\\nERRFILE='%s'\\r\\nERRLINE=0\\r\\nERRPOSBEG=-1\\r\\n"
    "ERRPOSEND=-1\\r\\n\" \"$1\" > \"$result.tmp\" && mv \"$result.tmp\" \"$result\"\n";
// Runs the Windows program it is given, as wine does.
constexpr const char* kWine = "#!/bin/sh\nexec \"$@\"\n";

class ScopedPath {
public:
    explicit ScopedPath(const std::string& value) {
        if (const char* old = std::getenv("PATH"))
            old_ = old;
        setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string old_;
};

class CompilerLocation : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        root = TempDir() / "v1.exercises";
        fs::create_directories(root / "bin.exe");
        fs::create_directories(root / "win.exe");
        program = FromFsPath(WriteFile("v1.exercises/A.PRG", "begin\r\nend.\r\n"));
        Script("v1.exercises/bin.exe/vbc", kCompiler);
        Script("v1.exercises/bin.exe/wine", kWine);
        Script("v1.exercises/win.exe/VBC.EXE", kCompiler);
        WindowsCtx().fileCmds.Prg.Set(program, fcLoad);
    }
    void Script(const std::string& name, const std::string& text) {
        fs::permissions(WriteFile(name, text), fs::perms::owner_all);
    }
    // Ticks until the compile ends or five seconds passed.
    void Wait() {
        for (int i = 0; i < 100 && build.Waiting(); ++i) {
            QTest::qWait(50);
            build.Tick();
        }
    }
    fs::path root;
    std::string program;
    std::vector<std::string> status;
    FakeMainForm form;
    QtProcessLauncher launcher;
    BuildCommands build{form, launcher, [] { return true; },
                        [this](const std::string& text) { status.push_back(text); }};
};

TEST_F(CompilerLocation, TheResultIsFoundBesideTheCompilerThatRan) {
    const std::string bin = FromFsPath(root / "bin.exe");
    const std::string win = FromFsPath(root / "win.exe");
    const struct {
        std::string templateText;
        std::string resultFile; // the file the compiler wrote
    } table[] = {
        {bin + "/vbc %s", bin + "/vbc.ERR"},
        {"vbc %s", bin + "/vbc.ERR"},
        {"'" + bin + "/vbc' '%s'", bin + "/vbc.ERR"},
        {"wine " + win + "/VBC.EXE %s", win + "/VBC.ERR"},
        {"wine \"" + win + "/VBC.EXE\" %s", win + "/VBC.ERR"},
    };
    const ScopedPath path(bin + ":/usr/bin:/bin");
    for (const auto& row : table) {
        status.clear();
        build.compilerTemplate = row.templateText;
        build.Compile(false);
        EXPECT_TRUE(User().shown.empty()) << row.templateText << ": " << User().shown[0].text;
        Wait();
        EXPECT_FALSE(build.Waiting()) << row.templateText << " looked for " << build.ResultPath();
        EXPECT_EQ(status, (std::vector<std::string>{"",
                                                    "P\xF8"
                                                    "eklad b\xEC\x9E\xED",
                                                    "P\xF8"
                                                    "eklad OK"}))
            << row.templateText;
        EXPECT_TRUE(fs::exists(ToFsPath(row.resultFile))) << row.templateText;
        User().shown.clear();
    }
}

TEST_F(CompilerLocation, WithoutAResultFileTheCompileSaysSoAtOnce) {
    const ScopedPath path(FromFsPath(root / "bin.exe") + ":/usr/bin:/bin");
    const std::pair<std::string, std::vector<std::string>> table[] = {
        {"wine", {""}}, // no program to run, so no result to wait for
        {"nosuchcompiler %s", {"", Cz("Překlad se nespustil")}},
    };
    for (const auto& [templateText, said] : table) {
        User().shown.clear();
        status.clear();
        build.compilerTemplate = templateText;
        build.Compile(false);
        EXPECT_FALSE(build.Waiting()) << templateText;
        EXPECT_EQ(User().shown.size(), 1u) << templateText;
        EXPECT_EQ(status, said) << templateText;
    }
}

// A compiler that cannot start or ends without its report is told of at once, with the program
// and why, or how it ended. One that cannot start is the user's setting: an ordinary box under
// the program's title with the command line, not an internal error.
TEST_F(CompilerLocation, ACompilerWithoutAReportSaysWhyAtOnce) {
    const std::string bin = FromFsPath(root / "bin.exe");
    Script("v1.exercises/bin.exe/quits", "#!/bin/sh\nexit 3\n");
    Script("v1.exercises/bin.exe/dies", "#!/bin/sh\nkill -9 $$\n");
    Script("v1.exercises/bin.exe/odd", "#!/no/shell\n");
    WriteFile("v1.exercises/bin.exe/plain", "#!/bin/sh\n");
    const ScopedPath path(bin);
    const std::pair<std::string, std::string> table[] = {
        // the first line of the message
        {"quits", "Překladač skončil (kód 3) a nezapsal výsledek " + bin + "/QUITS.ERR"},
        {"dies", "Překladač byl ukončen a nezapsal výsledek " + bin + "/DIES.ERR"},
        {bin + "/plain", "soubor nemá právo ke spuštění (chmod +x)"},
        {bin + "/missing", "soubor neexistuje"},
        {"odd", "soubor není program pro tento systém nebo chybí jeho interpret"},
        {bin, "je to adresář"},
    };
    for (const auto& [program, text] : table) {
        User().shown.clear();
        build.compilerTemplate = program + " %s";
        build.Compile(false);
        for (int i = 0; i < 20 && build.Waiting(); ++i) { // a second at most
            QTest::qWait(50);
            build.Tick();
        }
        EXPECT_FALSE(build.Waiting()) << program;
        ASSERT_EQ(User().shown.size(), 1u) << program;
        const ShownMessage& box = User().shown[0];
        EXPECT_EQ(box.buttons, MsgButtons::Ok) << program;
        const std::string shown = Cp1250ToUtf8(box.text);
        if (text.starts_with("P")) {
            EXPECT_EQ(shown.substr(0, shown.find('\n')), text);
            continue;
        }
        EXPECT_EQ(box.caption, "PanoLCD") << program;
        EXPECT_EQ(shown, "Překlad se nespustil.\nProgram " + program + " nelze spustit: " + text +
                             "\nPříkazová řádka: " + program + " " +
                             WindowsCtx().fileCmds.Prg.FileName);
        EXPECT_EQ(status.back(), Cz("Překlad se nespustil")) << program;
    }
}

} // namespace
} // namespace panolcd::testing
