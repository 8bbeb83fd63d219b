// Recovery copies kept apart from the documents: written whole, for their owner only, listed
// only when whole, and offered back only when the program that wrote them no longer runs.

#include "recovery/recoveryschedule.h"
#include "recovery/recoverystore.h"

#include "app/batch.h"
#include "support/test_context.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fstream>
#include <string>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace panolcd::testing {
namespace {

namespace fs = std::filesystem;

TEST(RecoveryFolder, FollowsTheStateFolderOfTheBaseDirectoryRules) {
    const struct {
        const char* state;
        const char* home;
        const char* folder;
    } cases[] = {
        {"/s", "/h", "/s/panolcd/recovery/"},
        {"/s/", "/h", "/s/panolcd/recovery/"},
        {"", "/h", "/h/.local/state/panolcd/recovery/"},
        {"rel", "/h", "/h/.local/state/panolcd/recovery/"}, // relative: ignored
        {"", "", ""},
        {"", "rel", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecoveryFolder(c.state, c.home), c.folder) << c.state << " " << c.home;
}

// A process that has ended: a child that exited and was waited for.
long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

RecoveryEntry Document(std::string id, std::string original, std::string kind,
                       std::uint64_t loadHash = 0) {
    RecoveryEntry entry;
    entry.id = std::move(id);
    entry.original = std::move(original);
    entry.kind = std::move(kind);
    entry.loadHash = loadHash;
    return entry;
}

// A child killed and not yet waited for: its id still answers kill(pid, 0).
long Zombie() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    ::kill(child, SIGKILL);
    const std::string stat = "/proc/" + std::to_string(child) + "/stat";
    for (int i = 0; i < 500; ++i) {
        std::string line;
        std::getline(std::ifstream(stat), line);
        if (line.find(") Z") != std::string::npos)
            break;
        ::usleep(10000);
    }
    return child;
}

class RecoveryCopies : public ContextTest {
protected:
    std::string Folder() const { return (TempDir() / "state/panolcd/recovery/").string(); }
    void Check(bool background);
    static unsigned Mode(const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
};

// Written at once, or in order on a thread of their own as the window has them written.
TEST_F(RecoveryCopies, AreWrittenWholeForTheirOwnerAndNeverTouchTheDocument) {
    for (const bool background : {false, true}) {
        fs::remove_all(Folder());
        Check(background);
    }
}

void RecoveryCopies::Check(bool background) {
    const fs::path original = WriteFile("DEMO.LCD", "saved");
    WriteFile("DEMO.~CD", "older");
    RecoveryStore store(Folder());
    if (background)
        store.WriteInBackground();
    const struct {
        std::string original;
        std::string kind;
        std::string bytes;
    } documents[] = {
        {original.string(), "LCD", std::string("unsaved\0\r\n", 10)},
        {"", "PRG", "new program"},
        {(TempDir() / "odd%name\nwith a line.PRG").string(), "PRG", ""},
    };
    std::vector<std::string> ids;
    for (const auto& d : documents) {
        ids.push_back(store.NewId());
        ASSERT_EQ(
            store.Write(Document(ids.back(), d.original, d.kind, ContentHash("saved")), d.bytes),
            std::nullopt)
            << background;
    }
    // Written again: still one entry, with the new bytes.
    ASSERT_EQ(store.Write(Document(ids[1], "", "PRG", 0), "new program, longer"), std::nullopt);

    const std::vector<RecoveryEntry> listed = store.List();
    ASSERT_EQ(listed.size(), 3u) << background;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto found = std::ranges::find(listed, ids[i], &RecoveryEntry::id);
        ASSERT_NE(found, listed.end()) << i;
        EXPECT_EQ(found->original, documents[i].original);
        EXPECT_EQ(found->kind, documents[i].kind);
        EXPECT_EQ(found->owner, ThisProcess());
        EXPECT_EQ(found->loadHash, i == 1 ? 0 : ContentHash("saved"));
        EXPECT_EQ(store.ReadCopy(*found), i == 1 ? "new program, longer" : documents[i].bytes);
        EXPECT_EQ(Mode(found->copyFile), 0600u);
        EXPECT_NE(found->copyFile.find(Folder()), std::string::npos);
    }
    EXPECT_EQ(Mode(Folder()), 0700u);
    EXPECT_EQ(ReadFile(original), "saved");
    EXPECT_EQ(ReadFile(TempDir() / "DEMO.~CD"), "older");
    EXPECT_EQ(FileContentHash(original.string()), ContentHash("saved"));
    // Nothing is offered while the program that wrote them runs.
    EXPECT_TRUE(store.Orphans().empty());

    for (const std::string& id : ids)
        store.Remove(id);
    EXPECT_TRUE(store.List().empty());
    EXPECT_TRUE(fs::is_empty(Folder()));

    // A folder that cannot be made: said at once, or by the next look at the background.
    WriteFile("blocked", "a file where the folder would be");
    RecoveryStore blocked((TempDir() / "blocked/recovery/").string());
    if (background)
        blocked.WriteInBackground();
    const auto failure = blocked.Write(Document(blocked.NewId(), "", "PRG"), "x");
    blocked.Flush();
    EXPECT_NE(background ? blocked.TakeBackgroundError() : failure, std::nullopt) << background;
    EXPECT_EQ(blocked.TakeBackgroundError(), std::nullopt); // each failure said once
}

TEST_F(RecoveryCopies, OnlyWholeCopiesOfEndedProgramsAreOffered) {
    const ProcessStamp self = ThisProcess();
    const struct {
        const char* name;
        ProcessStamp owner;
        bool offered;
    } writers[] = {
        {"ended", {EndedProcess(), 1}, true},
        {"killed, not yet waited for", {Zombie(), 0}, true},
        {"running", self, false},
        {"id-reused", {self.pid, self.startTicks + 1}, true}, // the id now names another process
    };
    for (const auto& w : writers) {
        RecoveryStore store(Folder(), w.owner);
        ASSERT_EQ(store.Write(Document(store.NewId(), w.name, "LCD", 0), w.name), std::nullopt);
    }
    // Entries a crash cut in the middle of writing: never listed.
    RecoveryStore store(Folder());
    const std::string cut = store.NewId();
    ASSERT_EQ(store.Write(Document(cut, "cut", "LCD", 0), "whole bytes"), std::nullopt);
    fs::resize_file(Folder() + cut + ".copy", 5);
    const std::string noInfo = store.NewId();
    ASSERT_EQ(store.Write(Document(noInfo, "no info", "LCD", 0), "x"), std::nullopt);
    fs::remove(Folder() + noInfo + ".info");
    WriteFile("state/panolcd/recovery/garbage.info", "panolcd-recovery 1\noriginal=x\n");

    std::vector<std::string> offered;
    for (const RecoveryEntry& entry : RecoveryStore(Folder()).Orphans())
        offered.push_back(entry.original);
    std::ranges::sort(offered);
    EXPECT_EQ(offered,
              (std::vector<std::string>{"ended", "id-reused", "killed, not yet waited for"}));
}

TEST(RecoverySchedule, WritesAfterAPauseOrAtTheLatestAfterTheLongestWait) {
    using std::chrono::seconds;
    const RecoverySchedule::Clock::time_point t0{};
    const struct {
        std::vector<int> changes; // seconds after t0
        int due;                  // seconds after t0; -1 for nothing due
    } cases[] = {
        {{}, -1},
        {{0}, 30},
        {{0, 10, 20}, 50},
        {{0, 20, 40}, 60}, // changes go on: written after 60 s all the same
        {{0, 29, 58, 87}, 60},
    };
    for (const auto& c : cases) {
        RecoverySchedule schedule(seconds(30));
        for (const int at : c.changes)
            schedule.Changed(t0 + seconds(at));
        const auto due = schedule.Due();
        EXPECT_EQ(due.has_value(), c.due >= 0) << c.changes.size();
        if (due) {
            EXPECT_EQ(*due, t0 + seconds(c.due)) << c.changes.size();
        }
        schedule.Done();
        EXPECT_FALSE(schedule.Due().has_value());
    }
}

TEST_F(RecoveryCopies, AreListedForTheUserWithTimeSizeAndDocument) {
    RecoveryStore store(Folder(), {EndedProcess(), 1});
    ASSERT_EQ(store.Write(Document(store.NewId(), "/home/u/DEMO.LCD", "LCD", 0), "12345"),
              std::nullopt);
    ASSERT_EQ(store.Write(Document(store.NewId(), "", "PRG", 0), "1"), std::nullopt);
    std::ostringstream out; // XDG_STATE_HOME is the test's own "state" folder
    std::ostringstream err;
    EXPECT_EQ(RunBatchCommand("panolcd", {"--recover-list"}, out, err), 0) << err.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("  5 B  /home/u/DEMO.LCD\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  1 B  (nový dokument PRG)\n"), std::string::npos) << text;
    EXPECT_EQ(std::ranges::count(text, '\n'), 2) << text;
}

} // namespace
} // namespace panolcd::testing
