/*
 * Implements RecoveryKeeper on a map of entries keyed by document key. Each Tick first drops the
 * entries of documents no longer listed or no longer unsaved, removing their copies from the
 * store, then feeds each unsaved document's schedule with the newest reported activity and writes
 * the copies that are due. An entry gets its id from the store on its first write; a write is
 * skipped when the text hashes the same as the copy already holds. Adopt takes over a copy left by
 * another run under its old id, and RemoveAll deletes every copy this keeper made.
 */
#include "recovery/recoverykeeper.h"

#include "common/cp1250.h"

#include <algorithm>
#include <iterator>

namespace panolcd {

RecoveryKeeper::RecoveryKeeper(RecoveryStore& store, std::chrono::seconds delay)
    : store_(store), delay_(delay) {}

void RecoveryKeeper::ForgetSavedAndClosed(const std::vector<RecoveryDocument>& documents) {
    // The iterator is advanced before Forget runs, because Forget erases that map node.
    for (auto it = kept_.begin(); it != kept_.end();) {
        const auto open = std::ranges::find(documents, it->first, &RecoveryDocument::key);
        const std::string key = (it++)->first;
        if (open == documents.end() || !open->unsaved)
            Forget(key);
    }
}

// try_emplace makes an entry with a fresh schedule only for a key not seen yet. The load hash is
// taken again whenever the file name differs, as after save-as; it is 0 for a document with no
// file or a file that cannot be read.
RecoveryKeeper::Kept& RecoveryKeeper::KeptFor(const RecoveryDocument& document) {
    Kept& kept = kept_.try_emplace(document.key, delay_).first->second;
    if (kept.hashedName != document.fileName) {
        // Taken when the document is first seen with changes: the file then still holds what
        // was loaded (or last saved).
        kept.hashedName = document.fileName;
        kept.loadHash =
            document.fileName.empty() ? 0 : FileContentHash(document.fileName).value_or(0);
    }
    return kept;
}

void RecoveryKeeper::Tick(Clock::time_point now, const std::vector<RecoveryDocument>& documents) {
    ForgetSavedAndClosed(documents);
    for (const RecoveryDocument& document : documents) {
        if (!document.unsaved)
            continue;
        Kept& kept = KeptFor(document);
        // A document found with changes and no copy starts waiting from this tick even if no
        // activity was reported, so it is written within the delay.
        if (kept.id.empty() && !kept.schedule.Waiting())
            kept.schedule.Changed(now);
        // Each activity time is given to the schedule once per document. Example with delay 30s:
        // first seen at t=10 and activity at t=10 give due = min(10+30, 10+60) = 40, so the tick
        // at t=40 writes the copy.
        if (lastActivity_ && kept.seen != lastActivity_) {
            kept.seen = lastActivity_;
            kept.schedule.Changed(*lastActivity_);
        }
        const std::optional<Clock::time_point> due = kept.schedule.Due();
        if (due && now >= *due) {
            Write(document, kept);
            kept.schedule.Done();
        }
    }
}

// Writes regardless of the schedules; Write still skips a copy whose text has not changed.
void RecoveryKeeper::WriteAll(const std::vector<RecoveryDocument>& documents) {
    // A copy of what was saved since the last tick would be offered as lost work.
    ForgetSavedAndClosed(documents);
    for (const RecoveryDocument& document : documents) {
        if (!document.unsaved)
            continue;
        Kept& kept = KeptFor(document);
        Write(document, kept);
        kept.schedule.Done();
    }
}

void RecoveryKeeper::RemoveAll() {
    // Forget erases the entry it is given, so the loop ends once every copy is removed.
    while (!kept_.empty())
        Forget(kept_.begin()->first);
}

void RecoveryKeeper::Adopt(const std::string& key, const RecoveryEntry& copy) {
    // Any earlier entry for the document, and the copy it wrote, are dropped first.
    Forget(key);
    Kept& kept = kept_.try_emplace(key, delay_).first->second;
    kept.id = copy.id;
    kept.hashedName = copy.original;
    kept.loadHash = copy.loadHash; // the file the restored text was made from
    const std::optional<std::string> bytes = store_.ReadCopy(copy);
    if (!bytes)
        return;
    // Written again under the old id; the store stamps it with this process as owner.
    lastError_ = store_.Write(copy, *bytes);
    if (!lastError_)
        kept.written = ContentHash(*bytes);
    store_.Flush(); // another start must no longer take the copy for a crashed run's
}

void RecoveryKeeper::Write(const RecoveryDocument& document, Kept& kept) {
    // A document without a text function counts the same as one whose text cannot be made.
    const std::optional<std::string> text = document.text ? document.text() : std::nullopt;
    if (!text) {
        lastError_ =
            Utf8ToCp1250("Obnovovací kopii nelze vytvořit: ") + FileNameText(document.fileName);
        return;
    }
    const std::uint64_t hash = ContentHash(*text);
    // The skip applies only once a copy exists; a new entry with written 0 is always written.
    if (!kept.id.empty() && hash == kept.written)
        return; // the user only looked around: the copy still holds this
    if (kept.id.empty())
        kept.id = store_.NewId();
    RecoveryEntry entry;
    entry.id = kept.id;
    entry.original = document.fileName;
    entry.kind = document.kind;
    entry.loadHash = kept.loadHash;
    lastError_ = store_.Write(std::move(entry), *text);
    if (!lastError_)
        kept.written = hash;
}

// The store is asked to remove a file only when a copy was written, that is when the entry has an
// id.
void RecoveryKeeper::Forget(const std::string& key) {
    const auto found = kept_.find(key);
    if (found == kept_.end())
        return;
    if (!found->second.id.empty())
        store_.Remove(found->second.id);
    kept_.erase(found);
}

} // namespace panolcd
