#pragma once
// Keeps a recovery copy of every open document that has changes not saved: written once the
// user has paused (RecoverySchedule), rewritten only when the text changed, removed when the
// document is saved or closed, and all of them written at once when the session ends.
// Widget-free: the window side lists the documents on every tick and reports the user's input.

#include "recovery/recoveryschedule.h"
#include "recovery/recoverystore.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace panolcd {

struct RecoveryDocument {
    std::string key;      // the same while the document is open
    std::string fileName; // empty for a document never saved
    std::string kind;     // "LCD", "PRG", ...
    bool unsaved = false;
    // The bytes a save would write; none when they cannot be made (no copy is written then).
    std::function<std::optional<std::string>()> text;
};

class RecoveryKeeper {
public:
    using Clock = RecoverySchedule::Clock;

    RecoveryKeeper(RecoveryStore& store, std::chrono::seconds delay);

    // The user typed, clicked or dragged: changes may be going on.
    void Activity(Clock::time_point now) { lastActivity_ = now; }
    // Writes the copies that are due and removes those of documents saved or closed.
    void Tick(Clock::time_point now, const std::vector<RecoveryDocument>& documents);
    // Every document with changes, now (the session ends).
    void WriteAll(const std::vector<RecoveryDocument>& documents);
    // The copies of this process: a clean exit leaves none.
    void RemoveAll();
    // A copy an ended run left, now restored into the open document `key`: from now on that
    // document's copy (owned by this process, so no other start offers it), removed once the
    // document is saved or closed.
    void Adopt(const std::string& key, const RecoveryEntry& copy);

    // The last write's failure (Windows-1250), none after a success.
    const std::optional<std::string>& LastError() const { return lastError_; }

private:
    struct Kept {
        explicit Kept(std::chrono::seconds delay) : schedule(delay) {}
        RecoverySchedule schedule;
        std::string id;            // empty until a copy is written
        std::uint64_t written = 0; // the hash of what the copy holds
        std::string hashedName;    // the file the load hash is of
        std::uint64_t loadHash = 0;
        std::optional<Clock::time_point> seen; // activity already given to the schedule
    };

    // Closed documents, and saved ones, need no copy any more.
    void ForgetSavedAndClosed(const std::vector<RecoveryDocument>& documents);
    Kept& KeptFor(const RecoveryDocument& document);
    void Write(const RecoveryDocument& document, Kept& kept);
    void Forget(const std::string& key);

    RecoveryStore& store_;
    std::chrono::seconds delay_;
    std::optional<Clock::time_point> lastActivity_;
    std::map<std::string, Kept> kept_;
    std::optional<std::string> lastError_;
};

} // namespace panolcd
