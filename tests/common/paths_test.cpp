/*
 * Checks the path helpers, which accept both Windows and Linux spellings: splitting a name into
 * folder, file name and extension, replacing the extension, adding a separator, and expanding
 * relative names against a base. The PathsOnDisk fixture works in its temporary folder. There it
 * tests lookup of existing files without regard to letter case, and the execute-permission test
 * used when programs are picked.
 */
#include "common/paths.h"

#include "support/test_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

namespace panolcd {
namespace {

TEST(Paths, PartsOfWindowsAndLinuxNames) {
    EXPECT_EQ(ExtractFilePath("C:\\A\\X.APP"), "C:\\A\\");
    EXPECT_EQ(ExtractFileName("C:\\A\\X.APP"), "X.APP");
    EXPECT_EQ(ExtractFilePath("/home/u/job.lcd"), "/home/u/");
    // A drive with no separator after it counts as the folder part.
    EXPECT_EQ(ExtractFilePath("C:X.APP"), "C:");
    EXPECT_EQ(ExtractFilePath("X.APP"), "");
    // A dot in a folder name is not an extension.
    EXPECT_EQ(ExtractFileExt("/a.b/name"), "");
    EXPECT_EQ(ExtractFileExt("sub\\name.lcd"), ".lcd");
    EXPECT_TRUE(HasDirectoryPart("sub\\x"));
    // ./x has a folder part, unlike a bare name.
    EXPECT_TRUE(HasDirectoryPart("./x"));
    EXPECT_FALSE(HasDirectoryPart("x.ini"));
}

TEST(Paths, ChangeFileExt) {
    EXPECT_EQ(ChangeFileExt("D:\\X\\JOB.LCD", ".INI"), "D:\\X\\JOB.INI");
    EXPECT_EQ(ChangeFileExt("/a.b/JOB", ".PRG"), "/a.b/JOB.PRG");
    // Only the last extension is replaced.
    EXPECT_EQ(ChangeFileExt("x.tar.gz", ".LC$"), "x.tar.LC$");
    // A trailing dot is an empty extension and is replaced rather than appended to.
    EXPECT_EQ(ChangeFileExt("name.", ".T10"), "name.T10");
}

TEST(Paths, SeparatorsAndExpansion) {
    EXPECT_EQ(AppendSeparator("C:\\WORK"), "C:\\WORK\\");
    EXPECT_EQ(AppendSeparator("C:\\WORK\\"), "C:\\WORK\\");
    EXPECT_EQ(AppendSeparator("/work"), "/work/");
    EXPECT_EQ(ExpandFileName("./data/../x.app", "/home/u"), "/home/u/x.app");
    // Against a Windows base the result keeps backslashes and the trailing separator.
    EXPECT_EQ(ExpandFileName(".\\sub\\", "C:\\W"), "C:\\W\\sub\\");
    EXPECT_EQ(ExpandFileName("/abs/./f", "/ignored"), "/abs/f");
}

class PathsOnDisk : public testing::ContextTest {};

TEST_F(PathsOnDisk, FindsFilesWithoutRegardToLetterCase) {
    const auto file = WriteFile("Proj/Screens.PRG", "x");
    const std::string dir = FromFsPath(TempDir());
    EXPECT_EQ(FindExistingFile(dir + "/Proj/Screens.PRG"), file);
    EXPECT_EQ(FindExistingFile(dir + "/proj/SCREENS.prg"), file);
    // Backslashes count as separators, and the name returned is the spelling on disk.
    EXPECT_EQ(FindExistingFile(dir + "\\PROJ\\screens.prg"), file);
    EXPECT_FALSE(FindExistingFile(dir + "/proj/other.prg"));
    EXPECT_FALSE(FindExistingFile(""));
}

TEST_F(PathsOnDisk, ExecutableFiles) {
    namespace fs = std::filesystem;
    const fs::path program = WriteFile("tool", "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    const fs::path text = WriteFile("notes.txt", "x");
    fs::permissions(text, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(TempDir() / "dir");
    fs::permissions(TempDir() / "dir", fs::perms::owner_all);
    fs::create_symlink(program, TempDir() / "link");
    const std::pair<const char*, bool> cases[] = {
        {"tool", true}, {"link", true}, {"notes.txt", false}, {"dir", false}, {"missing", false},
    };
    // The symlink counts through its executable target; a folder with execute bits and a missing
    // name do not.
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(IsExecutableFile(TempDir() / name), expected) << name;
}

} // namespace
} // namespace panolcd
