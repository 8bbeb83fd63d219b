/*
 * Keeps recovery copies as file pairs in one folder: <id>.copy holds the document bytes, <id>.info
 * a line-based record of the original name, kind, time, owning process, load hash and size. Writes
 * and removals run at once, or, after WriteInBackground has started the worker, are queued as jobs
 * the worker runs in order. Flush waits until the queue is empty and no job runs; List and
 * ReadCopy flush first, so they see every queued change. Listing keeps only info files that parse
 * and whose copy has the recorded size; Orphans keeps those whose owner no longer runs.
 */
#include "recovery/recoverystore.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/text.h"
#include "framework/exchange/safetycopy.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace panolcd {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kInfoHead = "panolcd-recovery 1";
constexpr std::string_view kCopyExt = ".copy";
constexpr std::string_view kInfoExt = ".info";

// A value on one line: '%', CR and LF as %25, %0D, %0A (a file name may hold any of them).
std::string Escaped(std::string_view value) {
    std::string text;
    for (const char c : value) {
        if (c == '%' || c == '\n' || c == '\r') {
            // Only these three characters are escaped; a percent sign always becomes %25, so
            // Unescaped can tell it apart from a code.
            text += '%' + HexDigits(static_cast<unsigned char>(c), 2);
        } else {
            text += c;
        }
    }
    return text;
}

std::string Unescaped(std::string_view text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign is decoded only when two more characters follow it; otherwise it is kept
        // as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            value += static_cast<char>(
                std::strtoul(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            value += text[i];
        }
    }
    return value;
}

// Seven key lines follow the head line; ParsedInfo needs all seven. The hash is written as 16 hex
// digits and read back in base 16.
std::string InfoText(const RecoveryEntry& entry) {
    return std::string(kInfoHead) + "\noriginal=" + Escaped(entry.original) +
           "\nkind=" + Escaped(entry.kind) + "\ntime=" + std::to_string(entry.time) +
           "\npid=" + std::to_string(entry.owner.pid) +
           "\nstart=" + std::to_string(entry.owner.startTicks) +
           "\nhash=" + HexDigits(entry.loadHash, 16) + "\nsize=" + std::to_string(entry.size) +
           "\n";
}

// None for anything but a whole info file of this kind.
std::optional<RecoveryEntry> ParsedInfo(std::string_view text) {
    if (!text.starts_with(kInfoHead) || !text.ends_with('\n'))
        return std::nullopt;
    RecoveryEntry entry;
    int seen = 0;
    // Parsing starts after the head and its newline; since the text ends in a newline, find never
    // misses for a position inside the text.
    for (std::size_t at = kInfoHead.size() + 1; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = line.substr(0, equals);
        const std::string value(line.substr(equals + 1));
        const auto number = [&value]() { return std::strtoull(value.c_str(), nullptr, 10); };
        if (key == "original")
            entry.original = Unescaped(value);
        else if (key == "kind")
            entry.kind = Unescaped(value);
        else if (key == "time")
            entry.time = static_cast<std::int64_t>(number());
        else if (key == "pid")
            entry.owner.pid = static_cast<long>(number());
        else if (key == "start")
            entry.owner.startTicks = number();
        else if (key == "hash")
            entry.loadHash = std::strtoull(value.c_str(), nullptr, 16);
        else if (key == "size")
            entry.size = number();
        else
            continue; // written by a later version
        // Only known keys are counted; unknown ones are skipped.
        ++seen;
    }
    // An info file needs at least seven known lines and a positive process id.
    if (seen < 7 || entry.owner.pid <= 0)
        return std::nullopt;
    return entry;
}

// Writes through ReplacingFile and, once committed, makes the file readable and writable by its
// owner only; gives none on success, else a message with the file name and the system error text.
std::optional<std::string> WriteWhole(const std::string& path, std::string_view bytes) {
    int code = 0;
    const std::unique_ptr<ReplacingFile> file = ReplacingFile::Create(path, code);
    if (file != nullptr) {
        file->SetCopyName({}); // a copy of a copy helps nobody
        if (file->Write(bytes) && file->Commit()) {
            std::error_code ignored;
            fs::permissions(ToFsPath(path), fs::perms::owner_read | fs::perms::owner_write,
                            ignored);
            return std::nullopt;
        }
        code = file->Error();
    }
    return Utf8ToCp1250("Obnovovací kopii nelze zapsat: ") + FileNameText(path) + " (" +
           std::strerror(code) + ")";
}

} // namespace

// Only absolute values count: XDG_STATE_HOME /s gives /s/panolcd/recovery/, otherwise HOME /h
// gives /h/.local/state/panolcd/recovery/; with neither the result is empty.
std::string RecoveryFolder(std::string_view stateHome, std::string_view home) {
    if (stateHome.starts_with('/'))
        return AppendSeparator(std::string(stateHome)) + "panolcd/recovery/";
    if (home.starts_with('/'))
        return AppendSeparator(std::string(home)) + ".local/state/panolcd/recovery/";
    return {};
}

std::string RecoveryFolderFromEnvironment() {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    return RecoveryFolder(state ? state : "", home ? home : "");
}

std::uint64_t ContentHash(std::string_view bytes) {
    // FNV-1a over 8-byte words, then the last bytes one by one: enough to tell a changed file
    // (not meant against anyone who wants a collision), and quick on a large project, whose
    // copy is hashed while the window waits.
    constexpr std::uint64_t kPrime = 1099511628211ull;
    // The length is mixed into the starting value, so inputs of different lengths start apart.
    std::uint64_t hash = 14695981039346656037ull ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        // memcpy reads the word in the machine's byte order without alignment demands.
        std::memcpy(&word, bytes.data() + at, sizeof word);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29; // the high bits of a word reach the low ones
    }
    for (; at < bytes.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
    return hash;
}

std::optional<std::uint64_t> FileContentHash(const std::string& fileName) {
    std::string bytes;
    if (ReadFileBytes(fileName, bytes) != 0)
        return std::nullopt;
    return ContentHash(bytes);
}

RecoveryStore::RecoveryStore(std::string folder, ProcessStamp self)
    : folder_(std::move(folder)), self_(self) {}

// Stopping lets the worker finish every queued job first, because Work returns only when the queue
// is empty.
RecoveryStore::~RecoveryStore() {
    if (!worker_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void RecoveryStore::WriteInBackground() {
    // Starts the worker once; later calls do nothing.
    if (!worker_.joinable())
        worker_ = std::thread([this] { Work(); });
}

void RecoveryStore::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Woken by new jobs, by stop, and after each job it notifies so that Flush can check
        // again.
        changed_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty())
            return; // stopped, and everything is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The lock is released during file work, so Write and Remove can queue meanwhile; busy_
        // lets Flush see the job still running.
        lock.unlock();
        std::optional<std::string> failure;
        if (job.entry)
            failure = WriteNow(std::move(*job.entry), job.bytes);
        else
            RemoveNow(job.id);
        lock.lock();
        busy_ = false;
        // Only the first background failure is kept until TakeBackgroundError collects it.
        if (failure && !backgroundError_)
            backgroundError_ = std::move(failure);
        changed_.notify_all();
    }
}

void RecoveryStore::Flush() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

std::optional<std::string> RecoveryStore::TakeBackgroundError() {
    const std::lock_guard lock(mutex_);
    return std::exchange(backgroundError_, std::nullopt);
}

// Process id, start ticks and a counter: unique within this run, and two runs differ in process id
// or start ticks.
std::string RecoveryStore::NewId() {
    return std::to_string(self_.pid) + "-" + std::to_string(self_.startTicks) + "-" +
           std::to_string(next_++);
}

// With the worker running, the bytes are copied into the job and none is returned at once; a
// failure later comes only through TakeBackgroundError.
std::optional<std::string> RecoveryStore::Write(RecoveryEntry entry, std::string_view bytes) {
    if (!worker_.joinable())
        return WriteNow(std::move(entry), bytes);
    {
        const std::lock_guard lock(mutex_);
        std::string id = entry.id;
        jobs_.push_back({std::move(id), std::move(entry), std::string(bytes)});
    }
    changed_.notify_all();
    return std::nullopt;
}

std::optional<std::string> RecoveryStore::WriteNow(RecoveryEntry entry, std::string_view bytes) {
    std::error_code error;
    fs::create_directories(ToFsPath(folder_), error);
    if (error)
        return Utf8ToCp1250("Složku obnovovacích kopií nelze vytvořit: ") + FileNameText(folder_) +
               " (" + error.message() + ")";
    // The folder is made accessible to its owner only; a failure here is not reported.
    fs::permissions(ToFsPath(folder_), fs::perms::owner_all, error);
    entry.time = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    entry.owner = self_;
    entry.size = bytes.size();
    // The copy is written before the info, so an info file never names a copy not written yet.
    if (auto failure = WriteWhole(folder_ + entry.id + std::string(kCopyExt), bytes))
        return failure;
    return WriteWhole(folder_ + entry.id + std::string(kInfoExt), InfoText(entry));
}

void RecoveryStore::Remove(std::string_view id) {
    if (!worker_.joinable()) {
        RemoveNow(id);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({std::string(id), std::nullopt, {}});
    }
    changed_.notify_all();
}

void RecoveryStore::RemoveNow(std::string_view id) {
    std::error_code ignored;
    // The info first: a copy without one is never listed.
    fs::remove(ToFsPath(folder_ + std::string(id) + std::string(kInfoExt)), ignored);
    fs::remove(ToFsPath(folder_ + std::string(id) + std::string(kCopyExt)), ignored);
}

std::vector<RecoveryEntry> RecoveryStore::List() const {
    Flush();
    std::vector<RecoveryEntry> entries;
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(ToFsPath(folder_), error)) {
        const std::string name = FromFsPath(file.path().filename());
        // Only .info files count; names starting with a dot are skipped.
        if (!name.ends_with(kInfoExt) || name.starts_with('.'))
            continue;
        std::string text;
        if (ReadFileBytes(folder_ + name, text) != 0)
            continue;
        std::optional<RecoveryEntry> entry = ParsedInfo(text);
        if (!entry)
            continue;
        entry->id = name.substr(0, name.size() - kInfoExt.size());
        entry->copyFile = folder_ + entry->id + std::string(kCopyExt);
        std::error_code sizeError;
        // A copy whose size differs from the recorded one, or cannot be measured, is left out.
        if (fs::file_size(ToFsPath(entry->copyFile), sizeError) != entry->size || sizeError)
            continue;
        entries.push_back(std::move(*entry));
    }
    // Oldest first; copies written in the same second are ordered by id.
    std::ranges::sort(entries, [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.time != b.time ? a.time < b.time : a.id < b.id;
    });
    return entries;
}

std::vector<RecoveryEntry> RecoveryStore::Orphans() const {
    std::vector<RecoveryEntry> entries = List();
    // StillRuns decides from the recorded process id and start ticks.
    std::erase_if(entries, [](const RecoveryEntry& entry) { return StillRuns(entry.owner); });
    return entries;
}

// Gives none when the copy cannot be read or its size differs from the one recorded.
std::optional<std::string> RecoveryStore::ReadCopy(const RecoveryEntry& entry) const {
    Flush();
    std::string bytes;
    if (ReadFileBytes(entry.copyFile, bytes) != 0 || bytes.size() != entry.size)
        return std::nullopt;
    return bytes;
}

} // namespace panolcd
