/*
 * Adds the AppData user header to the file object stream and writes the application data and
 * parameter records as one file. On read only the first kCheckedSize bytes of the user header must
 * match; the remaining bytes are kept as read. WriteAppData writes the two records to a temporary
 * file and renames it over the target only after Close has written the class table.
 */
#include "framework/records/appdatastream.h"

#include "common/paths.h"
#include "framework/records/appdata.h"
#include "framework/records/parrecords.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace panolcd {
namespace {

// Only the checked prefix is filled from here; ReadUserHeader compares exactly these bytes.
constexpr std::uint8_t kUserHeaderTemplate[TAppDataStream::kCheckedSize] = {7,   'A', 'p', 'p',
                                                                            'D', 'a', 't', 'a'};

} // namespace

TAppDataStream::TAppDataStream(std::string_view fileName) : TrbFileObjStream(fileName) {
    std::memcpy(userHeader_.data(), kUserHeaderTemplate, sizeof kUserHeaderTemplate);
}

// Called before ~TrbFileObjStream runs, because there WriteUserHeader and the other overrides
// would no longer dispatch to this class.
TAppDataStream::~TAppDataStream() {
    // Closed here, while this class's overrides are still those dispatched.
    CloseQuietly();
}

void TAppDataStream::WriteUserHeader() {
    WriteBytes(userHeader_.data(), userHeader_.size());
}

void TAppDataStream::ReadUserHeader() {
    std::array<std::uint8_t, kUserHeaderSize> header{};
    ReadBytes(header.data(), header.size());
    if (std::memcmp(header.data(), userHeader_.data(), kCheckedSize) != 0)
        Raise(ErbObjStreamInvalid("Invalid AppData Stream UserHeader"));
    // The unchecked rest of the header is kept, so a later write of this stream repeats it.
    userHeader_ = header;
}

void WriteAppData(std::string_view fileName, const TAppData* appData,
                  const TParRecData* parRecData) {
    // Written beside the file and put in place only when complete, so a failed write leaves an
    // existing description as it was.
    const std::string name(fileName);
    const std::string temp = name + ".new";
    try {
        // The stream lives only inside the try block, so on failure its destructor closes the file
        // before the catch removes it. The two records are read back in this order; either may be
        // nil.
        TAppDataStream stream(temp);
        stream.OpenWrite();
        stream.Put(appData);
        stream.Put(parRecData);
        stream.Close();
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(ToFsPath(temp), ec);
        throw;
    }
    std::error_code ec;
    // The non-throwing overload; on failure the temporary file is removed and the error is
    // reported as EFCreateError for the target name.
    std::filesystem::rename(ToFsPath(temp), ToFsPath(name), ec);
    if (ec) {
        std::filesystem::remove(ToFsPath(temp), ec);
        throw EFCreateError(name);
    }
}

} // namespace panolcd
