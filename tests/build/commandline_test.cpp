// The tools' command lines: templates split before the path goes in, so no file name is ever
// interpreted; the refusals; the compiler's result file and its report.

#include "build/commandline.h"
#include "build/compileresult.h"
#include "common/cp1250.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <unistd.h>

namespace panolcd {
namespace {

using Args = std::vector<std::string>;

// Each row expects the template to be split into words first and %s filled afterwards, so spaces,
// semicolons, $(), and backticks in the path stay literal inside one argument.
TEST(ToolCommandLine, ThePathStaysOneArgumentWhateverItHolds) {
    const struct {
        const char* templateText;
        const char* path;
        const char* program;
        // Rows also show that single quotes keep '-f=%s' as one word with the path spliced in, %%
        // yields a lone %, %0:s counts as %s, and surplus spaces vanish.
        Args arguments;
    } table[] = {
        {"/opt/vbc %s", "/p/A.PRG", "/opt/vbc", {"/p/A.PRG"}},
        {"/opt/vbc -o out %s", "/my dir/A.PRG", "/opt/vbc", {"-o", "out", "/my dir/A.PRG"}},
        {"\"/opt/my tools/vbc\" %s",
         "/p/a;rm -rf x.PRG",
         "/opt/my tools/vbc",
         {"/p/a;rm -rf x.PRG"}},
        {"vbc '-f=%s' %%", "/p/$(id)`x`.PRG", "vbc", {"-f=/p/$(id)`x`.PRG", "%"}},
        {"vbc %0:s", "/p/A.PRG", "vbc", {"/p/A.PRG"}},
        {"  vbc   %s  ", "/q", "vbc", {"/q"}},
    };
    for (const auto& row : table) {
        CommandError error;
        const std::optional<CommandLine> command =
            BuildCommandLine(row.templateText, row.path, error);
        // ASSERT ends the row before command is dereferenced when empty, and prints the refusal
        // message.
        ASSERT_TRUE(command.has_value()) << row.templateText << ": " << error.message;
        EXPECT_EQ(command->program, row.program) << row.templateText;
        EXPECT_EQ(command->arguments, row.arguments) << row.templateText;
    }
}

TEST(ToolCommandLine, BadFormatsAreRefused) {
    const struct {
        std::string templateText;
        // The three bad directives are refused with a message; a blank template is refused with
        // the message left empty.
        bool formatError;
    } table[] = {
        {"vbc %d", true},    // not a string
        {"vbc %s %x", true}, // a second, unknown one
        {"vbc %", true},     // cut short
        {"   ", false},      // no program
    };
    for (const auto& row : table) {
        CommandError error;
        EXPECT_FALSE(BuildCommandLine(row.templateText, "/p/A.PRG", error).has_value())
            << row.templateText;
        EXPECT_EQ(!error.message.empty(), row.formatError) << row.templateText;
    }
}

// The stem of the compiler's file name, cut at its first dot and uppercased, gets .ERR in the
// compiler's folder, for example /opt/Vbc.Exe.sh becomes /opt/VBC.ERR. A dot in a folder is not
// cut, wine or wine64 is skipped for the program it runs, and no file name gives nullopt. A
// template without %s still builds.
TEST(ToolCommandLine, TheResultFileComesFromTheCompilersOwnName) {
    const struct {
        const char* templateText;
        std::optional<std::string> path;
    } table[] = {
        {"c:\\tools\\vbc.exe %s", "c:\\tools\\VBC.ERR"},
        {"/opt/vbc %s", "/opt/VBC.ERR"},
        {"\"/opt/my tools/vbc\" %s", "/opt/my tools/VBC.ERR"},
        {"\"c:\\my tools\\vbc.exe\" a.prg", "c:\\my tools\\VBC.ERR"},
        {"/home/u/v1.exercises/vbc %s", "/home/u/v1.exercises/VBC.ERR"},
        {"/opt/Vbc.Exe.sh %s", "/opt/VBC.ERR"},
        {"wine /opt/vorn/VBC.EXE %s", "/opt/vorn/VBC.ERR"},
        {"/usr/bin/wine64 'c:\\vorn\\vbc.exe' %s", "c:\\vorn\\VBC.ERR"},
        {"wine", std::nullopt},
        {"/opt/ %s", std::nullopt},
    };
    for (const auto& row : table) {
        CommandError error;
        const std::optional<CommandLine> command =
            BuildCommandLine(row.templateText, "/v1.exercises/A.PRG", error);
        ASSERT_TRUE(command.has_value()) << row.templateText;
        EXPECT_EQ(ResultFilePath(*command), row.path) << row.templateText;
    }
}

// A relative path with a folder lies beside the program; a bare name is left to PATH.
TEST(ToolCommandLine, AProgramBesidePanoLcdIsFoundFromItsFolder) {
    const struct {
        const char* program;
        const char* started;
    } table[] = {
        {"examples/tools/vbc", "/b/bin/examples/tools/vbc"},
        {"./vbc", "/b/bin/vbc"},
        {"../tools/vbc", "/b/tools/vbc"},
        {"vbc", "vbc"},
        {"/opt/vbc", "/opt/vbc"},
        {"", ""},
    };
    // dir ends in a separator; a relative name with a folder is joined to it and normalised
    // (../tools/vbc gives /b/tools/vbc), while bare, absolute and empty names pass through.
    for (const auto& row : table)
        EXPECT_EQ(ProgramBesideDir(row.program, "/b/bin/"), row.started) << row.program;
}

// A program chosen for a template takes the place of its program only: the file and the other
// arguments stay, and the chosen path splits back as one word whatever it holds.
TEST(ToolCommandLine, AChosenProgramReplacesOnlyTheTemplatesProgram) {
    // TemplateWithProgram rewrites the text and BuildCommandLine parses it back, so each row
    // checks both together.
    const struct {
        const char* templateText;
        const char* chosen;
        const char* program;
        // Where the template has no %s the file is appended last, and %%s stays a literal %s
        // argument rather than the file slot.
        Args arguments; // with the file "F"
    } table[] = {
        {"old %s", "/opt/vbc", "/opt/vbc", {"F"}},
        {"'/old dir/vbc' -o out %s -v",
         "/opt/my \"100%\" it's/vbc",
         "/opt/my \"100%\" it's/vbc",
         {"-o", "out", "F", "-v"}},
        {"  old\t%0:s", "/opt/vbc", "/opt/vbc", {"F"}},
        {"old -x", "/opt/vbc", "/opt/vbc", {"-x", "F"}}, // no file passed: it is added
        {"", "/opt/vbc", "/opt/vbc", {"F"}},
        {"old %%s", "/opt/vbc", "/opt/vbc", {"%s", "F"}},
        // Under wine the Windows program is the one chosen; wine itself replaces wine.
        {"wine C:\\VBC.EXE %s", "/w/drive_c/vbc2.exe", "wine", {"/w/drive_c/vbc2.exe", "F"}},
        {"wine", "/w/vbc.exe", "wine", {"/w/vbc.exe", "F"}},
        {"/usr/bin/wine C:\\VBC.EXE %s", "/opt/wine64", "/opt/wine64", {"C:\\VBC.EXE", "F"}},
    };
    // Under wine, a chosen Windows program replaces wine's argument or is inserted when there is
    // none, while choosing a wine binary replaces wine and keeps its argument.
    for (const auto& row : table) {
        const std::string text = TemplateWithProgram(row.templateText, row.chosen);
        CommandError error;
        const std::optional<CommandLine> command = BuildCommandLine(text, "F", error);
        ASSERT_TRUE(command.has_value()) << text;
        EXPECT_EQ(command->program, row.program) << text;
        EXPECT_EQ(command->arguments, row.arguments) << text;
    }
}
// Keys match in any letter case and a trailing \r is dropped. With duplicates the first wins, so
// ERRLINE stays 3. Doubled apostrophes inside single quotes are kept as they are, and the unquoted
// ErrText yields an empty text. ERRTEXT and ERRFILE may be absent, but a missing ERRLINE or a
// non-integer ERRCODE gives nullopt.
TEST(CompilerReportFile, KeysValuesAndFailures) {
    const struct {
        std::vector<std::string> lines;
        bool parses;
        const char* status; // the error text (UTF-8) for a report that does not parse
        std::int32_t line, begin;
        const char* file;
    } table[] = {
        {{"ERRCODE=0", "ERRTEXT=''", "ERRFILE=''", "ERRLINE=0", "ERRPOSBEG=-1", "ERRPOSEND=-1"},
         true,
         "P\xF8"
         "eklad OK",
         0,
         -1,
         ""},
        {{"errcode=5", "ErrText=no quotes", "ERRFILE=\"/p/A.PRG\"", "ERRLINE=3", "ERRPOSBEG=2",
          "ERRPOSEND=4", "ERRLINE=9"},
         true,
         "Err=5: ",
         3,
         2,
         "/p/A.PRG"},
        {{"ERRCODE=1", "ERRTEXT='it''s \"odd\"'\r", "ERRFILE='x'", "ERRLINE=1", "ERRPOSBEG=0",
          "ERRPOSEND=0"},
         true,
         "Err=1: it''s \"odd\"",
         1,
         0,
         "x"},
        {{"ERRCODE=x", "ERRLINE=1", "ERRPOSBEG=0", "ERRPOSEND=0"},
         false,
         "Soubor s výsledkem překladu /p/VBC.ERR: hodnota 'x' klíče ERRCODE není celé číslo",
         0,
         0,
         ""},
        {{"ERRCODE=1", "ERRPOSBEG=0", "ERRPOSEND=0"},
         false,
         "Soubor s výsledkem překladu /p/VBC.ERR: chybí klíč ERRLINE",
         0,
         0,
         ""},
    };
    for (const auto& row : table) {
        std::string error;
        const std::optional<CompilerReport> report =
            ParseCompilerReport(row.lines, "/p/VBC.ERR", error);
        // lines[0] identifies the row in failure output.
        ASSERT_EQ(report.has_value(), row.parses) << row.lines[0];
        if (!report) {
            // The error comes back in CP1250, so it is converted before comparing it with the
            // UTF-8 expectation.
            EXPECT_EQ(Cp1250ToUtf8(error), row.status);
            continue;
        }
        EXPECT_EQ(CompileStatusText(*report), row.status);
        EXPECT_EQ(report->line, row.line);
        EXPECT_EQ(report->begin, row.begin);
        EXPECT_EQ(report->file, row.file);
    }
    // An opening quote without its closing one yields an empty string.
    EXPECT_EQ(Unquote("'one"), "");
}

// Wine's drives as its prefix keeps them: a link per drive letter, Z: the root by default.
TEST(CompilerReportFile, AWindowsCompilersFileNamesAreMadeLinuxPaths) {
    namespace fs = std::filesystem;
    const fs::path prefix =
        fs::temp_directory_path() / ("wineprefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "dosdevices");
    fs::create_directories(prefix / "drive_c");
    // A relative link resolves against dosdevices, so c: leads to the prefix's own drive_c.
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    // d: is an absolute link outside the prefix, so its target replaces the drive.
    fs::create_directory_symlink("/srv/lcd", prefix / "dosdevices" / "d:");
    const std::string root = prefix.string();
    const struct {
        std::string_view prefix;
        std::string_view name;
        std::string expected;
    } rows[] = {
        {root, "C:\\PRG\\A.PRG", root + "/drive_c/PRG/A.PRG"},
        {root, "d:\\vyroba\\A.PRG", "/srv/lcd/vyroba/A.PRG"},
        {root, "Z:\\home\\jan\\A.PRG", "/home/jan/A.PRG"}, // no link: the root
        {root, "E:\\A.PRG", "E:\\A.PRG"},                  // a drive Wine does not know
        {"/nonexistent", "z:/tmp/A.PRG", "/tmp/A.PRG"},
        {root, "Z:", "/"},
        {root, "/home/jan/A.PRG", "/home/jan/A.PRG"},
        {root, "A.PRG", "A.PRG"},
        {root, "AB:\\A.PRG", "AB:\\A.PRG"},
        {root, "1:\\A.PRG", "1:\\A.PRG"},
        {root, "", ""},
    };
    // Drive letters match in either case, and an unlinked Z: maps to the root. An unknown letter,
    // a name without a drive, a two-character or digit drive, and the empty string come back
    // unchanged; z: still maps to the root under a prefix that does not exist.
    for (const auto& row : rows)
        EXPECT_EQ(FromWineName(row.name, row.prefix), row.expected) << row.name;
    // remove_all deletes the links without following them, so /srv/lcd is not touched.
    fs::remove_all(prefix);
}

} // namespace
} // namespace panolcd
