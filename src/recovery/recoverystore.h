#pragma once
// Recovery copies: what a document held that was not saved, kept in a folder of the user's
// state — never beside the document, never in place of it — so that a crash, a power cut or a
// killed session costs only the last seconds of work. A copy is two files named by its id:
// "ID.copy", the document's bytes, and "ID.info", what it is a copy of, written after the copy,
// so that only whole entries are listed.

#include "common/processes.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace panolcd {

// $XDG_STATE_HOME/panolcd/recovery/, else HOME/.local/state/panolcd/recovery/ (relative folders
// are ignored, as the base directory rules ask); empty when there is neither. Ends in '/'.
std::string RecoveryFolder(std::string_view stateHome, std::string_view home);
std::string RecoveryFolderFromEnvironment();

// What tells whether a file changed since it was loaded.
std::uint64_t ContentHash(std::string_view bytes);
// Of the file as it is now; none when it cannot be read.
std::optional<std::uint64_t> FileContentHash(const std::string& fileName);

struct RecoveryEntry {
    std::string id;
    std::string original;  // the document's file (stored name); empty for one never saved
    std::string kind;      // what the document is: its extension without the dot ("LCD", "PRG")
    std::int64_t time = 0; // of the copy, seconds since 1970
    ProcessStamp owner;
    std::uint64_t loadHash = 0; // of the original when it was loaded; 0 for none
    std::uint64_t size = 0;     // of the copy, in bytes
    std::string copyFile;       // the copy's path
};

class RecoveryStore {
public:
    explicit RecoveryStore(std::string folder, ProcessStamp self = ThisProcess());
    // Waits for the writes still running in the background.
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // From now on Write and Remove run in order on a thread of their own, so that writing a
    // large copy (and waiting for the disk) never holds the window up. Their failures then come
    // from TakeBackgroundError. List and ReadCopy wait for what is queued.
    void WriteInBackground();
    // Waits until every queued write and removal is done.
    void Flush() const;
    // The first failure of a background write since the last call (Windows-1250).
    std::optional<std::string> TakeBackgroundError();

    const std::string& Folder() const { return folder_; }
    // An id no other document of any process has.
    std::string NewId();
    // Writes or replaces the copy of `entry.id` (the time and owner are set here); the error
    // text (Windows-1250) when it fails. The folder is made, for its owner only, when missing.
    std::optional<std::string> Write(RecoveryEntry entry, std::string_view bytes);
    void Remove(std::string_view id);
    // Every whole entry, oldest first.
    std::vector<RecoveryEntry> List() const;
    // Those of processes that no longer run: what a crash or a kill left behind.
    std::vector<RecoveryEntry> Orphans() const;
    // The copy's bytes; none when it cannot be read whole.
    std::optional<std::string> ReadCopy(const RecoveryEntry& entry) const;

private:
    struct Job {
        std::string id;
        std::optional<RecoveryEntry> entry; // none: remove
        std::string bytes;
    };
    std::optional<std::string> WriteNow(RecoveryEntry entry, std::string_view bytes);
    void RemoveNow(std::string_view id);
    void Work();

    std::string folder_;
    ProcessStamp self_;
    unsigned next_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::optional<std::string> backgroundError_;
    std::thread worker_;
};

} // namespace panolcd
