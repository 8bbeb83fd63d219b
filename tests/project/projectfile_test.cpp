// Project files: load into a fresh root, save with its safety copy, and damaged files that are
// refused with the place of the damage.

#include "app/startup.h"
#include "framework/environment/envcontext.h"
#include "framework/records/database.h"
#include "project/dbtypes.h"
#include "project/projectfile.h"
#include "support/test_context.h"

#include <filesystem>
#include <string>

namespace panolcd::testing {
namespace {

// A small project: one root record with a font bank and a screen holding a case object.
const std::string kProject = "* $00 $5000 { }\r\n"
                             "['ProjectName';'TermObjName';'FontBanks';'Screens']\r\n"
                             "<('Projekt';'T1';$0001;$0001)\r\n"
                             "* $00 $5010 { } ['FontNum';'FontFileName'] <(0;'system')>\r\n"
                             "* $00 $5012 { } ['ScrNum';'Objects'] <(1;$0001)\r\n"
                             "* $00 $5020 { } ['Kind';'ObjText';'SubDBLink'] <(12;'case';$0001)\r\n"
                             "* $00 $5022 { } ['CaseConstSym';'CaseLayer'] <('else';3)>\r\n"
                             ">>>\r\n";

// Every test gets the stream classes registered and the generated application data loaded before
// any project is read. TearDown closes whatever project the test left open, so the next test
// starts with no root collection.
class ProjectFile : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        RegisterStreamClasses();
        EnvCtx().app.LoadAppData(PANOLCD_GENERATED_APP_FILE);
    }
    void TearDown() override {
        // The project is closed while the base context still exists, before ContextTest::TearDown
        // runs.
        CloseProjectColl();
        ContextTest::TearDown();
    }
    // WriteFile takes bare names inside TempDir(), so the paths handed to load and save are built
    // the same way to point at those files.
    std::string Path(const char* name) const { return (TempDir() / name).string(); }
};

// The first save writes A.LCD fresh. The second save lands on an A.LCD that already exists. It
// must write the same bytes as the first save and leave the old contents in A.~CD.
TEST_F(ProjectFile, LoadSaveLoadSaveIsByteIdenticalAndKeepsTheSafetyCopy) {
    WriteFile("IN.LCD", kProject);
    // If the load fails, the count of messages shown to the user is printed.
    ASSERT_TRUE(LoadProjectFile(Path("IN.LCD")).ok) << User().shown.size();
    EXPECT_EQ(ProjectColl()->DBFileName, Path("IN.LCD"));
    // The root's instance address from the first load is kept so it can be compared after the
    // second load.
    const std::int16_t rootAdr = ProjectColl()->InstAdr;
    ASSERT_TRUE(SaveProjectFile(*ProjectColl(), Path("A.LCD")).ok);
    const std::string first = ReadFile(Path("A.LCD"));

    ASSERT_TRUE(LoadProjectFile(Path("A.LCD")).ok);
    EXPECT_EQ(ProjectColl()->InstAdr, rootAdr); // numbering restarts for every project
    // Overwriting A.LCD with a marker makes the safety copy's contents recognisable in A.~CD.
    WriteFile("A.LCD", "previous");
    ASSERT_TRUE(SaveProjectFile(*ProjectColl(), Path("A.LCD")).ok);
    EXPECT_EQ(ReadFile(Path("A.LCD")), first);
    EXPECT_EQ(ReadFile(Path("A.~CD")), "previous");
    EXPECT_EQ(ProjectColl()->DBFileName, Path("A.LCD"));
    EXPECT_TRUE(User().shown.empty()); // failures are reported, never shown
}

// A recovery copy holds what a save would write, and taking it changes nothing in the project.
TEST_F(ProjectFile, ItsTextInMemoryIsWhatASaveWritesAndLeavesTheProjectAsItWas) {
    // The loop runs once for the small text and once for the sample project, so both a tiny and a
    // full project are checked.
    WriteFile("SMALL.LCD", kProject);
    for (const std::string& file : {Path("SMALL.LCD"), std::string(PANOLCD_SAMPLE_PROJECT)}) {
        ASSERT_TRUE(LoadProjectFile(file).ok) << file;
        TDataBase& root = *ProjectColl();
        // The modified flag is set first so the test can show that ProjectText does not clear it.
        root.DBModified = true; // as an edit leaves it
        const std::string text = ProjectText(root);
        EXPECT_EQ(root.DBFileName, file);
        EXPECT_TRUE(root.IsModified());
        ASSERT_TRUE(SaveProjectFile(root, Path("SAVED.LCD")).ok);
        // The in-memory text must equal the bytes a real save writes.
        EXPECT_EQ(text, ReadFile(Path("SAVED.LCD"))) << file;
    }
}

TEST_F(ProjectFile, DamagedFilesAreRefusedWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::uint32_t line;
        std::size_t column = 0; // 0: not checked
    };
    const Case cases[] = {
        {"truncated", kProject.substr(0, kProject.find("(0;'sys") + 4), 4},
        {"wrong type word", "* $00 $5010 { } ['FontNum'] <(1)>", 1},
        {"unknown type word", "* $00 $4321 { } ['FontNum'] <(1)>", 1},
        {"bad token", "* $00 $5000 { } ['PrgBankNum']\r\n<(x)>", 2},
        {"unbalanced bracket", "* $00 $5000 { } ['ProjectName']\r\n<('a'>", 2},
        {"nested # database", "* $00 $5000 { } ['FontBanks']\r\n<($0001)\r\n# $00 $5010 { }>", 3},
        {"text after the end", "* $00 $5000 { } ['ProjectName'] <('a')>\r\n* $00", 2},
        {"no root record", "* $00 $5000 { } ['ProjectName']\r\n<>", 2},
        {"two root records", "* $00 $5000 { } ['ProjectName'] <('a')\r\n('b')>", 2},
        {"over-long line",
         "* $00 $5000 { } ['ProjectName']\r\n<('" + std::string(5000, 'a') + "')>", 2, 4097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // WriteFile returns the full path, which the message prefix is compared against.
        const auto file = WriteFile("BAD.LCD", c.text).string();
        const ProjectFileResult result = LoadProjectFile(file);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.line, c.line);
        EXPECT_FALSE(result.message.empty());
        // rfind(prefix, 0) == 0 checks that Text() starts with "file:line:", for example
        // ".../BAD.LCD:2:".
        EXPECT_EQ(result.Text().rfind(file + ":" + std::to_string(c.line) + ":", 0), 0u);
        if (c.column != 0) {
            EXPECT_EQ(result.column, c.column) << result.Text();
        }
        // A refused file must leave no project open.
        EXPECT_EQ(ProjectColl(), nullptr);
    }
    // A file that cannot be opened has no line, so its text starts with just "path: ".
    const ProjectFileResult missing = LoadProjectFile(Path("NONE.LCD"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.Text().rfind(Path("NONE.LCD") + ": ", 0), 0u);
    EXPECT_TRUE(User().shown.empty());
}

// Written with LF or lone CR ends (git, Linux tools), with the line numbers of its damage.
std::string WithLineEnds(std::string text, const char* end) {
    // The loop steps past each replacement by its own length, so the new ending is never searched
    // again. For example, "a\r\nb\r\n" with "\n" becomes "a\nb\n".
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;
         at += std::string(end).size())
        text.replace(at, 2, end);
    return text;
}

TEST_F(ProjectFile, FilesWithLfOrCrLineEndsReadAsOursAndAreWrittenWithCrLf) {
    // The sample is saved once to get the canonical CRLF text that every converted copy must
    // round-trip back to.
    ASSERT_TRUE(LoadProjectFile(PANOLCD_SAMPLE_PROJECT).ok);
    ASSERT_TRUE(SaveProjectFile(*ProjectColl(), Path("A.LCD")).ok);
    const std::string ours = ReadFile(Path("A.LCD"));
    for (const char* end : {"\n", "\r"}) {
        // Longer than the reader's buffer: every line must end where it does.
        std::string text = WithLineEnds(ours, end);
        // The converted text must be longer than 4096 bytes, so line ends fall across the reader's
        // buffer boundary.
        ASSERT_GT(text.size(), 4096u);
        WriteFile("LF.LCD", text);
        const ProjectFileResult loaded = LoadProjectFile(Path("LF.LCD"));
        ASSERT_TRUE(loaded.ok) << loaded.Text();
        ASSERT_TRUE(SaveProjectFile(*ProjectColl(), Path("B.LCD")).ok);
        // Whatever endings were read, the save writes CRLF and matches the original bytes.
        EXPECT_EQ(ReadFile(Path("B.LCD")), ours);

        const auto bad = WriteFile("BAD.LCD", WithLineEnds("* $00 $5000 { }\r\n['PrgBankNum']"
                                                           "\r\n\r\n<(x)>",
                                                           end));
        const ProjectFileResult refused = LoadProjectFile(bad.string());
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.line, 4u) << refused.Text();
    }
}

// The directory NO/DIR does not exist under the temp directory, so the save must fail with a
// message. The project keeps the name it was loaded from.
TEST_F(ProjectFile, AFailedSaveIsReported) {
    WriteFile("IN.LCD", kProject);
    ASSERT_TRUE(LoadProjectFile(Path("IN.LCD")).ok);
    const ProjectFileResult saved = SaveProjectFile(*ProjectColl(), Path("NO/DIR/A.LCD"));
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.message.empty());
    EXPECT_EQ(ProjectColl()->DBFileName, Path("IN.LCD"));
}

} // namespace
} // namespace panolcd::testing
