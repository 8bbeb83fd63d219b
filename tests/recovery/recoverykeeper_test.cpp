// The keeper writes a copy once the user pauses (or after a minute of going on), rewrites it only
// when the text changed, and removes it when the document is saved or closed.

#include "recovery/recoverykeeper.h"

#include "support/test_context.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace panolcd::testing {
namespace {

using std::chrono::seconds;

class Keeper : public ContextTest {
protected:
    // Each second of the script: the user's input, the document's state, then a tick.
    struct Second {
        int at;
        bool input;
        const char* text;     // the document's text; nullptr: saved (no changes)
        const char* expected; // what the copy holds after the tick; nullptr: no copy
    };
    void Run(std::initializer_list<Second> script) {
        RecoveryStore store((TempDir() / "recovery/").string());
        RecoveryKeeper keeper(store, seconds(30));
        const auto t0 = RecoveryKeeper::Clock::time_point{} + seconds(1000);
        for (const Second& s : script) {
            const auto now = t0 + seconds(s.at);
            if (s.input)
                keeper.Activity(now);
            RecoveryDocument document{"project", original_, "LCD", s.text != nullptr, nullptr};
            const std::string text = s.text != nullptr ? s.text : "";
            document.text = [text] { return text; };
            keeper.Tick(now, {document});
            const std::vector<RecoveryEntry> copies = store.List();
            ASSERT_EQ(copies.size(), s.expected != nullptr ? 1u : 0u) << "second " << s.at;
            if (s.expected != nullptr) {
                EXPECT_EQ(store.ReadCopy(copies[0]), s.expected) << "second " << s.at;
                EXPECT_EQ(copies[0].original, original_);
                EXPECT_EQ(copies[0].loadHash, ContentHash("on disk"));
            }
        }
        EXPECT_EQ(ReadFile(original_), "on disk");
        keeper.RemoveAll();
    }
    void SetUp() override {
        ContextTest::SetUp();
        original_ = WriteFile("P.LCD", "on disk").string();
    }
    std::string original_;
};

// The user's input sets the pause (the schedule's own table has the timing rules).
TEST_F(Keeper, WritesOncePausedRewritesWhatChangedAndRemovesTheCopyOnceSaved) {
    Run({{0, true, "a", nullptr},
         {20, true, "ab", nullptr},
         {40, true, "abc", nullptr},
         {59, false, "abc", nullptr},
         {60, false, "abc", "abc"}, // changes went on: written after a minute all the same
         {70, true, "abcd", "abc"}, // the old copy stays until the next is due
         {100, false, "abcd", "abcd"},
         {101, false, nullptr, nullptr}}); // saved
}

TEST_F(Keeper, WritesEverythingAtOnceWhenTheSessionEndsAndNothingAfterACleanExit) {
    RecoveryStore store((TempDir() / "recovery/").string());
    RecoveryKeeper keeper(store, seconds(30));
    const auto text = [](std::string t) { return [t] { return std::optional<std::string>(t); }; };
    const std::vector<RecoveryDocument> documents = {
        {"project", original_, "LCD", true, text("project")},
        {"program", "", "PRG", true, text("program")},
        {"saved", "", "PRG", false, text("saved")},
        {"broken", "", "LCD", true, [] { return std::optional<std::string>(); }},
    };
    keeper.WriteAll(documents);
    std::vector<std::string> held;
    for (const RecoveryEntry& entry : store.List())
        held.push_back(*store.ReadCopy(entry));
    std::ranges::sort(held);
    EXPECT_EQ(held, (std::vector<std::string>{"program", "project"}));
    EXPECT_TRUE(keeper.LastError().has_value()); // the one that could not be made says so

    // The program closed and the project saved since the last tick: nothing is left to offer.
    RecoveryDocument saved = documents[0];
    saved.unsaved = false;
    keeper.WriteAll({saved});
    EXPECT_TRUE(store.List().empty());
    keeper.WriteAll(documents);
    EXPECT_EQ(store.List().size(), 2u);
    keeper.RemoveAll();
    EXPECT_TRUE(store.List().empty());
}

} // namespace
} // namespace panolcd::testing
