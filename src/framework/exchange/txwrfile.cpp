/*
 * Writes text through a ReplacingFile, so the target keeps its previous version until Close
 * commits the new one. The constructor checks the name and creates the replacing file. Every write
 * form ends in Put, which records the first failure in errorText_, marks the object closed and
 * abandons the temporary file. Close commits and then stamps the optional DOS date. The free
 * functions convert a file's modification time to and from a packed DOS date-time in local time.
 */
#include "framework/exchange/txwrfile.h"

#include "common/paths.h"
#include "common/shortstring.h"
#include "framework/environment/conversions.h"
#include "framework/records/datetime.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace panolcd {
namespace {

constexpr int kIoFileNotOpen = 103;

std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

} // namespace

TTxWrFile::TTxWrFile(std::string_view fileName) : fileName_(fileName) {
    // A cut name would write another file than the one asked for.
    errorText_ = SystemTakesFileName(fileName_) ? CheckFileName(fileName_)
                                                : SystemLongFileNameText(fileName_);
    // A refused name leaves file_ null; closed_ keeps Put and Close from ever touching it, and
    // Put's non-empty errorText_ is kept.
    if (!errorText_.empty()) {
        closed_ = true;
        return;
    }
    int err = 0;
    file_ = ReplacingFile::Create(fileName_, err);
    // SetIoError sets closed_ here too, so a null file_ is never reached later.
    if (!file_)
        SetIoError(err);
}

TTxWrFile::~TTxWrFile() {
    Close();
    // committed_ is only set after a successful Commit, so file_ is non-null here; any Put that
    // succeeded, even an empty one, keeps the file.
    if (committed_ && nothingWritten_) {
        std::error_code ignored; // a link stays a link: the file it names goes
        std::filesystem::remove(file_->TargetPath(), ignored);
    }
}

// Abandoning drops the temporary file, so a partly written text never replaces the target.
void TTxWrFile::SetIoError(int err) {
    errorText_ = CutShortString(fileName_ + "-" + IoErrorTextForErrno(err, true));
    closed_ = true;
    if (file_)
        file_->Abandon();
}

void TTxWrFile::Put(std::string_view text, bool lineEnd) {
    if (closed_) {
        if (errorText_.empty()) // writing after Close: the file is no longer open
            errorText_ = CutShortString(fileName_ + "-" + IoErrorText(kIoFileNotOpen));
        return;
    }
    // The line end goes in as a second Write; ReplacingFile gathers both before writing them out.
    if (!file_->Write(text) || (lineEnd && !file_->Write("\r\n"))) {
        SetIoError(file_->Error());
        return;
    }
    nothingWritten_ = false;
}

void TTxWrFile::WriteLn(std::string_view text) {
    // A 300-character text is cut to its first 255 characters, then CR LF follows.
    Put(text.substr(0, std::min(text.size(), kShortStringMax)), true);
}

void TTxWrFile::Write(std::string_view text) {
    Put(text.substr(0, std::min(text.size(), kShortStringMax)), false);
}

void TTxWrFile::WriteLnZ(std::string_view text) {
    // "AB\0CD" writes "AB"; text without a zero is written whole.
    Put(UpToZero(text), true);
}

void TTxWrFile::WriteZ(std::string_view text) {
    Put(UpToZero(text), false);
}

void TTxWrFile::WriteBytes(std::string_view bytes) {
    Put(bytes, false);
}

void TTxWrFile::Close() {
    if (closed_)
        return;
    // Set before Commit, so a failed commit is not retried and later writes are refused.
    closed_ = true;
    if (!file_->Commit()) {
        SetIoError(file_->Error());
        return;
    }
    committed_ = true;
    // The date goes on after the rename; failing here records an error, but the new file stays in
    // place.
    if (fileDate_ != 0 && !SetFileAgeOf(fileName_, fileDate_))
        errorText_ = CutShortString(fileName_ + "-" + IoErrorTextForErrno(errno, true));
}

std::int32_t TTxWrFile::FileAge() const {
    return FileAgeOf(fileName_);
}

std::int32_t FileAgeOf(std::string_view fileName) {
    std::error_code error;
    const auto stamp = std::filesystem::last_write_time(ToFsPath(fileName), error);
    if (error)
        return -1;
    // The conversion to time_t drops fractions of a second; tm years count from 1900 and months
    // from 0, hence the adjustments.
    const auto system = std::chrono::file_clock::to_sys(stamp);
    const std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return -1;
    const DateTimeParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                              local.tm_hour,        local.tm_min,     local.tm_sec};
    const auto packed = PackDosDateTime(parts);
    if (!packed)
        return -1;
    return static_cast<std::int32_t>(*packed);
}

bool SetFileAgeOf(std::string_view fileName, std::uint32_t dosDateTime) {
    const auto parts = UnpackDosDateTime(dosDateTime);
    if (!parts) {
        errno = EINVAL;
        return false;
    }
    std::tm local{};
    local.tm_year = parts->year - 1900;
    local.tm_mon = parts->month - 1;
    local.tm_mday = parts->day;
    local.tm_hour = parts->hour;
    local.tm_min = parts->minute;
    local.tm_sec = parts->second;
    // -1 lets mktime decide whether daylight saving time applies.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) {
        errno = EINVAL;
        return false;
    }
    const auto stamp =
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds));
    std::error_code error;
    std::filesystem::last_write_time(ToFsPath(fileName), stamp, error);
    if (error) {
        // Put into errno so Close can report it as it reports other system errors.
        errno = error.value();
        return false;
    }
    return true;
}

} // namespace panolcd
