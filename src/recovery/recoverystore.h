#pragma once
// Recovery copies: what a document held that was not saved, kept in a folder of the user's
// state — never beside the document, never in place of it — so that a crash, a power cut or a
// killed session costs only the last seconds of work. A copy is two files named by its id:
// "ID.copy", the document's bytes, and "ID.info", what it is a copy of, written after the copy,
// so that only whole entries are listed.

#include "common/processes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    std::string folder_;
    ProcessStamp self_;
    unsigned next_ = 0;
};

} // namespace panolcd
