/*
 * Checks how saved files are named and replaced. SafetyCopyName derives the backup name.
 * ReplacingFile writes into a hidden temporary file, and Commit puts that file in place of the
 * target, turning the previous version into the safety copy. Each TEST_F works in the fixture's
 * temporary directory: it creates a ReplacingFile with Create, writes, then commits or abandons,
 * and checks contents, entry counts, modes, inodes and links afterwards. The read-only tests add
 * ReadOnlyConsent and AskReplaceReadOnly, which let a save replace a file whose mode forbids
 * writing only while a consent object lives.
 */
#include "framework/exchange/safetycopy.h"

#include "support/test_context.h"

#include "framework/exchange/exchangecontext.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace panolcd {
namespace {

using testing::ContextTest;

// The copy name replaces the first character of the extension with '~' and keeps at most two more
// of its characters, so "ABCDEFGH" gives "~BC", "C" gives "~" and "CD" gives "~D". A name without
// an extension gets ".~", and the last case shows that a dot in a directory name is not taken for
// the extension.
TEST(TokenSafetyCopy, Names) {
    struct Case {
        const char* name;
        const char* copy;
    };
    const Case cases[] = {
        {"PROJ.LCD", "PROJ.~CD"},
        {"PROG.PRG", "PROG.~RG"},
        {"/home/u/p.lcd", "/home/u/p.~cd"},
        {"C:\\WORK\\TERM.LCD", "C:\\WORK\\TERM.~CD"},
        {"NAME", "NAME.~"},
        {"A.C", "A.~"},
        {"A.CD", "A.~D"},
        {"DATA.ABCDEFGH", "DATA.~BC"},
        {"dir.x/FILE", "dir.x/FILE.~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafetyCopyName(c.name), c.copy) << c.name;
}

class TokenReplacingFile : public ContextTest {
protected:
    // Builds a path inside the fixture's temporary directory, as a string because Create and the
    // POSIX calls take one.
    std::string Path(const char* name) const { return (TempDir() / name).string(); }
    // Counts every entry of the temporary directory, hidden temporaries included, so a file left
    // by a failed or abandoned save raises the count.
    std::size_t FileCount() const {
        return static_cast<std::size_t>(std::distance(
            std::filesystem::directory_iterator(TempDir()), std::filesystem::directory_iterator()));
    }
};

// Even with no target yet, the commit removes the stale copy, and a commit with nothing written
// makes an empty target.
TEST_F(TokenReplacingFile, WithoutAnOldFileTheOldCopyIsStillDeleted) {
    WriteFile("P.~RI", "older");
    int error = 0;
    auto file = ReplacingFile::Create(Path("P.PRI"), error);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Commit());
    EXPECT_EQ(ReadFile(Path("P.PRI")), "");
    EXPECT_FALSE(std::filesystem::exists(Path("P.~RI")));
}

// The first file leaves its scope after a write without Commit, and the second is abandoned before
// committing, so that Commit returns false; a count of one shows neither left its temporary
// behind.
TEST_F(TokenReplacingFile, AbandonedOrDestroyedFilesChangeNothing) {
    WriteFile("P.PRI", "old");
    int error = 0;
    {
        auto file = ReplacingFile::Create(Path("P.PRI"), error);
        ASSERT_TRUE(file);
        file->Write("new");
    }
    auto file = ReplacingFile::Create(Path("P.PRI"), error);
    file->Abandon();
    EXPECT_FALSE(file->Commit());
    EXPECT_EQ(ReadFile(Path("P.PRI")), "old");
    EXPECT_EQ(FileCount(), 1u);
}

// SafetyCopyName gives "P.~CD" back unchanged, because its extension already starts with '~', so
// target and copy share one name and only the new bytes must win.
TEST_F(TokenReplacingFile, ANameWithACopyExtensionKeepsNoCopy) {
    WriteFile("P.~CD", "old");
    int error = 0;
    auto file = ReplacingFile::Create(Path("P.~CD"), error);
    ASSERT_TRUE(file);
    file->Write("new");
    EXPECT_TRUE(file->Commit());
    EXPECT_EQ(ReadFile(Path("P.~CD")), "new");
}

// Create reports failure by an empty result and the errno in its out parameter; a missing
// directory gives ENOENT.
TEST_F(TokenReplacingFile, CreationFailureGivesErrno) {
    int error = 0;
    EXPECT_FALSE(ReplacingFile::Create(Path("no/such/P.PRI"), error));
    EXPECT_EQ(error, ENOENT);
}

// A disk that refuses the bytes, whether at a write or when the last of them go out at the
// commit, leaves the old file and nothing else. The file size limit refuses them whoever runs
// the test.
TEST_F(TokenReplacingFile, BytesTheDiskRefusesLeaveTheOldFile) {
    WriteFile("P.LCD", "old");
    // The && runs Commit only if Write succeeded, so a refusal at either step yields written ==
    // false and its errno in Error().
    for (const std::size_t size : {std::size_t{10}, std::size_t{300000}}) {
        int error = 0;
        auto file = ReplacingFile::Create(Path("P.LCD"), error);
        ASSERT_TRUE(file);
        rlimit before{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
        rlimit tiny = before;
        // A 4-byte limit lets no file grow past 4 bytes, far below both sizes written.
        tiny.rlim_cur = 4;
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with the
        // signal ignored, the write fails with EFBIG instead, which the loop checks.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        const bool written = file->Write(std::string(size, 'x')) && file->Commit();
        ::setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written) << size;
        EXPECT_EQ(file->Error(), EFBIG) << size;
        EXPECT_EQ(ReadFile(Path("P.LCD")), "old") << size;
        EXPECT_EQ(FileCount(), 1u) << size;
    }
}

// The commit must rename rather than copy: the old inode ends up under the copy name, and the
// former copy "older" is gone.
TEST_F(TokenReplacingFile, TheOldVersionKeepsItsNameUntilTheNewOneTakesIt) {
    WriteFile("P.LCD", "old");
    WriteFile("P.~CD", "older");
    struct stat before {};
    ASSERT_EQ(::stat(Path("P.LCD").c_str(), &before), 0);
    int error = 0;
    auto file = ReplacingFile::Create(Path("P.LCD"), error);
    ASSERT_TRUE(file);
    file->Write("new");
    // While it is written, the new file is hidden: nothing that lists or matches names sees it.
    for (const auto& entry : std::filesystem::directory_iterator(TempDir())) {
        const std::string name = entry.path().filename().string();
        // The temporary is recognised only by its leading dot, so the test does not depend on its
        // exact name.
        EXPECT_TRUE(name == "P.LCD" || name == "P.~CD" || name.front() == '.') << name;
    }
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(ReadFile(Path("P.LCD")), "new");
    EXPECT_EQ(ReadFile(Path("P.~CD")), "old");
    struct stat copy {};
    ASSERT_EQ(::stat(Path("P.~CD").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_ino, before.st_ino); // the old file itself, not a copy of its bytes
    EXPECT_EQ(FileCount(), 2u);
}

TEST_F(TokenReplacingFile, ASaveStoppedAfterTheSafetyCopyLeavesNothingBehindTheNext) {
    // Stopped between its two steps, a save left the copy as a second name of the file.
    WriteFile("P.LCD", "old");
    // link gives both names one inode; the commit must still end with "old" alone under P.~CD and
    // "new" under P.LCD, two entries in all.
    ASSERT_EQ(::link(Path("P.LCD").c_str(), Path("P.~CD").c_str()), 0);
    int error = 0;
    auto file = ReplacingFile::Create(Path("P.LCD"), error);
    ASSERT_TRUE(file);
    file->Write("new");
    ASSERT_TRUE(file->Commit());
    EXPECT_EQ(ReadFile(Path("P.LCD")), "new");
    EXPECT_EQ(ReadFile(Path("P.~CD")), "old");
    EXPECT_EQ(FileCount(), 2u);
}

// Masks with 07777 to drop the file-type bits, so the result compares directly with values such as
// 0600.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Writes `bytes` through a ReplacingFile; 0 or the errno value of the failure.
int Replace(const std::string& path, const std::string& bytes) {
    int error = 0;
    auto file = ReplacingFile::Create(path, error);
    if (!file)
        return error;
    // Commit runs only after a successful Write, and Error() then reports whichever step failed.
    if (!file->Write(bytes) || !file->Commit())
        return file->Error();
    return 0;
}

// A save killed while it wrote leaves its temporary file; the next save of that file removes it
// and those of other processes that ended, but not one of a save still in progress (this
// process's, its parent's) nor files of other names.
TEST_F(TokenReplacingFile, TheNextSaveRemovesWhatKilledSavesLeft) {
    WriteFile("P.LCD", "old");
    // The pipe makes the parent wait until the child has really written its temporary before it is
    // killed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        int error = 0;
        auto file = ReplacingFile::Create(Path("P.LCD"), error);
        // One MiB is written so the temporary exists with content; the child then blocks in pause
        // until the signal ends it.
        if (file && file->Write(std::string(std::size_t{1} << 20, 'x')))
            static_cast<void>(::write(ready[1], "w", 1));
        ::pause();
        ::_exit(1);
    }
    char written = 0;
    ASSERT_EQ(::read(ready[0], &written, 1), 1);
    ::kill(killed, SIGKILL);
    ::waitpid(killed, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    const std::string dead = std::to_string(killed);
    // Temporaries are named '.' + target + ".~" + pid + '-' + counter + ".tmp", so the killed
    // child's is ".P.LCD.~<pid>-0.tmp".
    const std::string left = ".P.LCD.~" + dead + "-0.tmp";
    ASSERT_TRUE(std::filesystem::exists(Path(left.c_str())));
    // The test's parent process is alive, so a temporary carrying its pid must be treated as a
    // save in progress.
    const std::string live = std::to_string(::getppid());
    // Names of another kind, of the same dead process.
    const std::string kept[] = {"P.LCD.~" + dead + "-0.tmp",    ".P.LCD.~x" + dead + "-0.tmp",
                                ".P.LCD.~" + dead + "-0.tmp.1", ".Q.LCD.~" + dead + "-0.tmp",
                                ".P.LCD.~" + dead + ".tmp",     ".P.LCD." + dead + "-0.tmp"};
    // Each kept name differs from the pattern in one part: no leading dot, a letter after '~', a
    // trailing suffix, another target, no counter, no '~'.
    for (const std::string& name : kept)
        WriteFile(name, "other");
    WriteFile(".P.LCD.~" + live + "-0.tmp", "in progress");
    // A temporary of the copy name for the dead pid, with counter 3, must be removed too.
    WriteFile(".P.~CD.~" + dead + "-3.tmp", "copy in the making");
    int error = 0;
    // Create alone cleans up: the check right after shows the dead child's file gone before
    // anything is written.
    auto inProgress = ReplacingFile::Create(Path("P.LCD"), error);
    ASSERT_TRUE(inProgress);
    EXPECT_FALSE(std::filesystem::exists(Path(left.c_str())));

    // This second save runs while inProgress is still open, and its cleanup must leave
    // inProgress's temporary in place.
    ASSERT_EQ(Replace(Path("P.LCD"), "new"), 0);
    EXPECT_EQ(ReadFile(Path("P.LCD")), "new");
    EXPECT_EQ(ReadFile(Path("P.~CD")), "old");
    EXPECT_FALSE(std::filesystem::exists(Path((".P.~CD.~" + dead + "-3.tmp").c_str())));
    for (const std::string& name : kept)
        EXPECT_EQ(ReadFile(Path(name.c_str())), "other") << name;
    EXPECT_EQ(ReadFile(Path((".P.LCD.~" + live + "-0.tmp").c_str())), "in progress");
    // P.LCD, its copy, the kept files, the parent's and this process's save in progress.
    EXPECT_EQ(FileCount(), 2u + std::size(kept) + 2u);
    // Committing inProgress after another save has replaced P.LCD shows that its temporary
    // survived that cleanup.
    inProgress->Write("mine");
    EXPECT_TRUE(inProgress->Commit());
    EXPECT_EQ(ReadFile(Path("P.LCD")), "mine");
}

TEST_F(TokenReplacingFile, TheNewVersionKeepsTheModeOfTheOld) {
    // Each mode, including an unusual one such as 0604, must carry over to the replacement.
    for (const mode_t mode : {0600, 0640, 0755, 0604}) {
        WriteFile("P.LCD", "old");
        ASSERT_EQ(::chmod(Path("P.LCD").c_str(), mode), 0);
        ASSERT_EQ(Replace(Path("P.LCD"), "new"), 0);
        EXPECT_EQ(ReadFile(Path("P.LCD")), "new");
        EXPECT_EQ(ModeOf(Path("P.LCD")), mode) << std::oct << mode;
    }
}

// With a 0600 target, the temporary must have no group or other bits (mask 077) while it holds the
// new bytes, and exactly one hidden entry must exist.
TEST_F(TokenReplacingFile, APrivateFileIsNeverReadableByOthersWhileItIsWritten) {
    WriteFile("P.LCD", "old");
    ASSERT_EQ(::chmod(Path("P.LCD").c_str(), 0600), 0);
    int error = 0;
    auto file = ReplacingFile::Create(Path("P.LCD"), error);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write("new"));
    int temporaries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TempDir())) {
        if (entry.path().filename().string().front() != '.')
            continue;
        ++temporaries;
        EXPECT_EQ(ModeOf(entry.path().string()) & 077, 0u);
    }
    EXPECT_EQ(temporaries, 1);
}

TEST_F(TokenReplacingFile, TheOwnerIsKeptWhereTheSystemAllowsIt) {
    // Giving a file to another owner needs superuser rights, so the test is skipped otherwise; uid
    // 4321 and gid 4322 need no existing account.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another owner";
    WriteFile("P.LCD", "old");
    ASSERT_EQ(::chown(Path("P.LCD").c_str(), 4321, 4322), 0);
    ASSERT_EQ(Replace(Path("P.LCD"), "new"), 0);
    struct stat info {};
    ASSERT_EQ(::stat(Path("P.LCD").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
}

TEST_F(TokenReplacingFile, ALinkStaysALinkAndTheFileItNamesIsReplaced) {
    namespace fs = std::filesystem;
    fs::create_directories(TempDir() / "real");
    struct Case {
        const char* what;
        fs::path linkTarget; // as written in the link
    } const cases[] = {
        {"relative", fs::path("real") / "T.LCD"},
        {"absolute", TempDir() / "real" / "T.LCD"},
    };
    // For both link forms, the link must stay as written, the named file must get the bytes with
    // its 0600 mode and its copy beside it, and no copy may appear beside the link.
    for (const Case& c : cases) {
        WriteFile("real/T.LCD", "old");
        ::chmod(Path("real/T.LCD").c_str(), 0600);
        // Removes the previous case's link so that create_symlink can make a fresh one.
        fs::remove(TempDir() / "P.LCD");
        fs::create_symlink(c.linkTarget, TempDir() / "P.LCD");
        ASSERT_EQ(Replace(Path("P.LCD"), "new"), 0) << c.what;
        EXPECT_TRUE(fs::is_symlink(TempDir() / "P.LCD")) << c.what;
        EXPECT_EQ(fs::read_symlink(TempDir() / "P.LCD"), c.linkTarget) << c.what;
        EXPECT_EQ(ReadFile(Path("real/T.LCD")), "new") << c.what;
        EXPECT_EQ(ModeOf(Path("real/T.LCD")), 0600u) << c.what;
        // The safety copy is the named file's, beside it; nothing beside the link.
        EXPECT_EQ(ReadFile(Path("real/T.~CD")), "old") << c.what;
        EXPECT_FALSE(fs::exists(TempDir() / "P.~CD")) << c.what;
    }
    // A chain of links, and one naming a file that does not exist yet.
    fs::create_symlink("P.LCD", TempDir() / "Q.LCD");
    // Q.LCD names P.LCD, which names real/T.LCD, so the whole chain is followed to the real file.
    ASSERT_EQ(Replace(Path("Q.LCD"), "third"), 0);
    EXPECT_EQ(ReadFile(Path("real/T.LCD")), "third");
    // real/NEW.LCD does not exist, so the save must create it through the dangling link rather
    // than replace the link.
    fs::create_symlink("real/NEW.LCD", TempDir() / "N.LCD");
    ASSERT_EQ(Replace(Path("N.LCD"), "made"), 0);
    EXPECT_TRUE(fs::is_symlink(TempDir() / "N.LCD"));
    EXPECT_EQ(ReadFile(Path("real/NEW.LCD")), "made");
    // Links that never end are refused.
    fs::create_symlink("L2", TempDir() / "L1");
    fs::create_symlink("L1", TempDir() / "L2");
    // L1 and L2 name each other; the save fails with ELOOP and L1 is left a link.
    EXPECT_EQ(Replace(Path("L1"), "x"), ELOOP);
    EXPECT_TRUE(fs::is_symlink(TempDir() / "L1"));
}

TEST_F(TokenReplacingFile, AReadOnlyFileIsReplacedOnlyWithAConsent) {
    // A 0444 file is refused with EACCES and left untouched until a ReadOnlyConsent for its path
    // exists, and the replacement keeps the 0444 mode.
    WriteFile("P.LCD", "old");
    ASSERT_EQ(::chmod(Path("P.LCD").c_str(), 0444), 0);
    EXPECT_TRUE(IsReadOnlyFile(Path("P.LCD")));
    EXPECT_EQ(Replace(Path("P.LCD"), "new"), EACCES);
    EXPECT_EQ(ReadFile(Path("P.LCD")), "old");
    EXPECT_EQ(FileCount(), 1u);
    {
        const ReadOnlyConsent consent(Path("P.LCD"));
        ASSERT_EQ(Replace(Path("P.LCD"), "new"), 0);
    }
    EXPECT_EQ(ReadFile(Path("P.LCD")), "new");
    EXPECT_EQ(ModeOf(Path("P.LCD")), 0444u);
    // Once the consent's scope ends, the context's set of consents is empty again.
    EXPECT_TRUE(ExchangeCtx().readOnlyConsents.empty());
    // The consent ended with its holder.
    EXPECT_EQ(Replace(Path("P.LCD"), "newer"), EACCES);
    // Through a link, the named file's mode counts.
    std::filesystem::create_symlink("P.LCD", TempDir() / "L.LCD");
    EXPECT_TRUE(IsReadOnlyFile(Path("L.LCD")));
    EXPECT_EQ(Replace(Path("L.LCD"), "newer"), EACCES);
    // A missing file does not count as read-only, so a new file needs no consent.
    EXPECT_FALSE(IsReadOnlyFile(Path("NONE.LCD")));
    WriteFile("W.LCD", "w");
    EXPECT_FALSE(IsReadOnlyFile(Path("W.LCD")));
}

// AskReplaceReadOnly returns a consent without asking when the file is writable, nothing after the
// answer No, and an engaged consent after Yes.
TEST_F(TokenReplacingFile, TheUserIsAskedBeforeAReadOnlyFileIsReplaced) {
    WriteFile("W.LCD", "w");
    ASSERT_TRUE(AskReplaceReadOnly(Path("W.LCD"))); // writable: nothing asked
    EXPECT_TRUE(User().shown.empty());

    WriteFile("P.LCD", "old");
    ASSERT_EQ(::chmod(Path("P.LCD").c_str(), 0444), 0);
    // The fixture's User() replays the queued answers and records every message shown.
    User().answers = {MsgResult::No};
    EXPECT_FALSE(AskReplaceReadOnly(Path("P.LCD")));
    ASSERT_EQ(User().shown.size(), 1u);
    EXPECT_EQ(User().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(User().shown[0].text, testing::Cz("Soubor ") + Path("P.LCD") +
                                        testing::Cz(" je jen pro čtení. Přesto ho přepsat?"));
    // A No leaves no consent behind, so the save is still refused.
    EXPECT_EQ(Replace(Path("P.LCD"), "new"), EACCES);

    User().answers = {MsgResult::Yes};
    {
        // The optional holds the consent only inside this scope, and the save made within it
        // succeeds.
        const std::optional<ReadOnlyConsent> consent = AskReplaceReadOnly(Path("P.LCD"));
        ASSERT_TRUE(consent);
        EXPECT_EQ(Replace(Path("P.LCD"), "new"), 0);
    }
    EXPECT_EQ(ReadFile(Path("P.LCD")), "new");
}

} // namespace
} // namespace panolcd
