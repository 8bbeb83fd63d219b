/*
 * Implements the object stream format on top of an abstract byte stream. OpenRead checks the fixed
 * header, reads the stream kind's user header, then jumps to the class table at the offset held in
 * the header, resolves every class name through the registry and seeks back to the data. OpenWrite
 * emits the header with offset 0 and the user header; Put gives each class an index on first use,
 * and Close appends the class table and rewrites the header with that table's position. Get reads
 * a class index, builds an object from the resolved factory and lets it load itself, counting
 * nesting depth. Every failure goes through RaiseError, so a subclass's StreamError sees it first.
 */
#include "framework/persistence/objstream.h"

#include "common/paths.h"
#include "common/shortstring.h"
#include "common/text.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace panolcd {
namespace {

// Exactly eight bytes with no terminator; it is copied and compared by sizeof, never used as a C
// string.
constexpr char kSignature[8] = {'R', 'B', 'S', 'T', 'R', 'E', 'A', 'M'};
// The header is the signature in bytes 0..7, the 32-bit version in 8..11 and the 32-bit
// class-table offset in 12..15, which makes kHeaderSize 16.
constexpr std::size_t kOffsetPos = 12;
// Nil's class index; it never collides with a real class because ClassIndexFor hands out indices
// from 0 upward.
constexpr std::int16_t kNilIndex = -1;
// Class indices are signed 16-bit with -1 reserved for nil.
constexpr std::size_t kMaxClasses = 32767;
// The least a class-table entry takes: its index and an empty name.
constexpr std::int64_t kMinEntrySize = 3;

} // namespace

// The header is prepared here so that Header() has signature and version before any open; the
// offset stays 0 until a write is closed.
TrbObjStream::TrbObjStream() {
    std::memcpy(header_.data(), kSignature, sizeof kSignature);
    WriteLE(header_.data() + 8, kVersion);
    WriteLE<std::int32_t>(header_.data() + kOffsetPos, 0);
}

// After OpenRead this is the offset read from the data; after a write's Close it is the patched
// position of the table.
std::int32_t TrbObjStream::ClassTableOffset() const {
    return ReadLE<std::int32_t>(header_.data() + kOffsetPos);
}

// The base lets the error through; an override can throw something else instead, and if it
// returns, RaiseError rethrows the original.
void TrbObjStream::StreamError(std::exception_ptr error) {
    std::rethrow_exception(error);
}

// The second rethrow is what keeps this [[noreturn]] when an overridden StreamError returns
// normally.
void TrbObjStream::RaiseError(std::exception_ptr error) {
    StreamError(error);
    std::rethrow_exception(error);
}

// Both opens require Closed, so opening a stream that is already open fails; Put and Get require
// their own mode.
void TrbObjStream::RequireMode(StreamMode mode) {
    if (mode_ != mode)
        Raise(ErbObjStreamWrongMode("RBStream Mode Err"));
}

// Without underlying bytes the error depends on the direction: EWriteError for writing, EReadError
// for reading. Raise never returns, so neither branch falls off the end.
ByteStream& TrbObjStream::Underlying(bool forWriting) {
    ByteStream* stream = GetStream();
    if (stream != nullptr)
        return *stream;
    if (forWriting)
        Raise(EWriteError());
    Raise(EReadError());
}

void TrbObjStream::SeekTo(std::int64_t position, bool forWriting) {
    if (Underlying(forWriting).Seek(position))
        return;
    if (forWriting)
        Raise(EWriteError());
    Raise(EReadError());
}

// A zero count returns before Underlying, so an empty write succeeds even with no underlying
// stream.
void TrbObjStream::WriteBytes(const void* buffer, std::size_t count) {
    if (count == 0)
        return;
    if (!Underlying(true).Write(buffer, count))
        Raise(EWriteError());
}

// A short read is an error, never a partial result.
void TrbObjStream::ReadBytes(void* buffer, std::size_t count) {
    if (count == 0)
        return;
    if (Underlying(false).Read(buffer, count) != count)
        Raise(EReadError());
}

// Division rather than count * bytesEach keeps the test free of overflow. Example: count 10,
// bytesEach 3: with 29 bytes left 29/3 is 9 and 10 > 9 fails; with 30 left, 10 > 10 is false and
// it passes. A negative count always fails; bytesEach of 0 or less checks the sign only.
void TrbObjStream::RequireRemaining(std::int64_t count, std::int64_t bytesEach) {
    const std::int64_t remaining = Underlying(false).Remaining();
    if (count < 0 || (bytesEach > 0 && count > remaining / bytesEach))
        Raise(EReadError());
}

// The length byte is the size of the cut text, so the text written and its length always agree.
void TrbObjStream::WriteStr(std::string_view text) {
    const std::string cut = CutShortString(text);
    WriteNum<std::uint8_t>(static_cast<std::uint8_t>(cut.size()));
    WriteBytes(cut.data(), cut.size());
}

// The length is a single byte, so at most 255 bytes are allocated and no RequireRemaining is
// needed; data that ends early fails in ReadBytes.
std::string TrbObjStream::ReadStr() {
    std::string text(ReadNum<std::uint8_t>(), '\0');
    ReadBytes(text.data(), text.size());
    return text;
}

// find returns npos when there is no zero byte, and substr(0, npos) keeps the whole text. A length
// over the 32-bit maximum is refused before any byte is written.
void TrbObjStream::WritePChar(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        Raise(EWriteError());
    WriteNum<std::int32_t>(static_cast<std::int32_t>(text.size()));
    WriteBytes(text.data(), text.size());
}

std::string TrbObjStream::ReadPChar() {
    const std::int32_t length = ReadNum<std::int32_t>();
    // Checked before allocating, so a negative or oversized length from damaged data fails here
    // instead of building a huge string.
    RequireRemaining(length);
    std::string text(static_cast<std::size_t>(length), '\0');
    ReadBytes(text.data(), text.size());
    // Cuts at the first zero byte: the stored bytes "ab\0cd" (length 5) come back as "ab".
    text.resize(std::strlen(text.c_str()));
    return text;
}

void TrbObjStream::OpenRead() {
    RequireMode(StreamMode::Closed);
    OpenStream(StreamMode::Reading);
    mode_ = StreamMode::Reading;
    // Both tables are cleared, so a stream reused after a write starts with no classes.
    readTable_.clear();
    writeTable_.clear();

    std::array<std::uint8_t, kHeaderSize> header{};
    ReadBytes(header.data(), header.size());
    // Besides signature and version, the table offset must not lie before the position just after
    // the fixed header, which rules out a table overlapping the header or a write that was never
    // closed (offset 0).
    const bool valid =
        std::memcmp(header.data(), kSignature, sizeof kSignature) == 0 &&
        ReadLE<std::uint32_t>(header.data() + 8) == kVersion &&
        ReadLE<std::int32_t>(header.data() + kOffsetPos) >= Underlying(false).Position();
    if (!valid)
        Raise(ErbObjStreamInvalid("Invalid RBSTREAM Header"));
    // Kept so ClassTableOffset and Header report what was read.
    header_ = header;

    // The user header comes first because ReadClassTable records the position after it as the
    // start of the object data.
    ReadUserHeader();
    ReadClassTable();
}

// Entries may come in any order and are placed by their stored index. An index outside 0..count-1
// raises EListError; a repeated index overwrites an entry and leaves another with an empty name,
// which then fails below as EClassNotFound.
void TrbObjStream::ReadClassTable() {
    const std::int64_t dataStart = Underlying(false).Position();
    SeekTo(ClassTableOffset(), false);
    const std::int32_t count = ReadNum<std::int32_t>();
    // Each entry takes at least 3 bytes, so a count of 1000 needs 3000 bytes left before the table
    // is allocated.
    RequireRemaining(count, kMinEntrySize);
    readTable_.assign(static_cast<std::size_t>(count), {});
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int16_t index = ReadNum<std::int16_t>();
        std::string name = ReadStr();
        if (index < 0 || index >= count)
            Raise(EListError(index));
        readTable_[static_cast<std::size_t>(index)].name = std::move(name);
    }
    // Every class is resolved before any object is read, so a missing one fails early.
    for (ReadEntry& entry : readTable_) {
        // Empty names are never looked up, so a slot no entry filled is reported as a missing
        // class.
        entry.factory = entry.name.empty() ? nullptr : ClassRegistry::Find(entry.name);
        if (entry.factory == nullptr)
            Raise(EClassNotFound(entry.name));
    }
    // Back to the first object record, where Get expects to read.
    SeekTo(dataStart, false);
}

void TrbObjStream::OpenWrite() {
    RequireMode(StreamMode::Closed);
    OpenStream(StreamMode::Writing);
    mode_ = StreamMode::Writing;
    readTable_.clear();
    writeTable_.clear();
    // Offset 0 until Close patches it: a stream that is never closed cannot be read.
    WriteLE<std::int32_t>(header_.data() + kOffsetPos, 0);
    // The offset field is 0 at this point; WriteClassTable later seeks back and rewrites these 16
    // bytes.
    WriteBytes(header_.data(), header_.size());
    WriteUserHeader();
}

// Only a write appends the table; a read just closes the underlying stream, and closing an already
// closed stream only sets the mode.
void TrbObjStream::Close() {
    if (mode_ == StreamMode::Writing)
        WriteClassTable();
    if (mode_ != StreamMode::Closed)
        CloseStream();
    mode_ = StreamMode::Closed;
}

void TrbObjStream::WriteClassTable() {
    // The table begins where the data ends; its position has to fit the header's 32-bit field.
    const std::int64_t offset = Underlying(true).Position();
    if (offset > std::numeric_limits<std::int32_t>::max())
        Raise(EWriteError());
    WriteLE<std::int32_t>(header_.data() + kOffsetPos, static_cast<std::int32_t>(offset));
    WriteNum<std::int32_t>(static_cast<std::int32_t>(writeTable_.size()));
    // Entries go out in name order, each with its own index; the reader places them by index, so
    // the order does not matter to it.
    for (const WriteEntry& entry : writeTable_) {
        WriteNum<std::int16_t>(entry.index);
        WriteStr(entry.name);
    }
    // Rewrites the whole header with the patched offset, making the stream readable.
    SeekTo(0, true);
    WriteBytes(header_.data(), header_.size());
}

void TrbObjStream::CloseQuietly() noexcept {
    try {
        Close();
    } catch (...) { // NOLINT(bugprone-empty-catch): a destructor must not throw
    }
}

// Binary search over the name-sorted table with ASCII case ignored, so "TFoo" and "tfoo" share an
// index. A new class gets the current table size as its index: putting "TB" and then "TA" gives TB
// 0 and TA 1, stored as [TA:1, TB:0]. At most 32767 classes fit, because indices are signed 16-bit
// and -1 means nil.
std::int16_t TrbObjStream::ClassIndexFor(const std::string& className) {
    const auto byName = [](const WriteEntry& entry, const std::string& name) {
        return CompareTextAscii(entry.name, name) < 0;
    };
    const auto it = std::lower_bound(writeTable_.begin(), writeTable_.end(), className, byName);
    if (it != writeTable_.end() && SameTextAscii(it->name, className))
        return it->index;
    if (writeTable_.size() >= kMaxClasses)
        Raise(ErbObjStream("Too many classes in one stream"));
    const auto index = static_cast<std::int16_t>(writeTable_.size());
    writeTable_.insert(it, WriteEntry{CutShortString(className), index});
    return index;
}

// Nil writes only the index -1 and no body; otherwise the object writes its own fields after its
// class index.
void TrbObjStream::Put(const TrbStreamable* object) {
    RequireMode(StreamMode::Writing);
    if (object == nullptr) {
        WriteNum<std::int16_t>(kNilIndex);
        return;
    }
    WriteNum<std::int16_t>(ClassIndexFor(object->ClassName()));
    object->SaveToStream(*this);
}

std::unique_ptr<TrbStreamable> TrbObjStream::Get() {
    RequireMode(StreamMode::Reading);
    const std::int16_t index = ReadNum<std::int16_t>();
    if (index == kNilIndex)
        return nullptr;
    // Any index other than -1 must name a table entry, and every entry's factory was resolved at
    // open, so the factory called below is never nil.
    if (index < 0 || static_cast<std::size_t>(index) >= readTable_.size())
        Raise(EListError(index));
    // Each nested object record that is read counts once; the limit stops damaged or hostile data
    // from recursing until the stack runs out.
    if (getDepth_ >= kMaxNesting)
        Raise(EReadError());
    // The guard undoes the count also when loading throws, so a failed read does not leave the
    // depth raised.
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(getDepth_);
    auto object = readTable_[static_cast<std::size_t>(index)].factory();
    // Defaults are set before loading, so fields the record does not carry keep defined values.
    object->InitDefaults();
    object->LoadFromStream(*this);
    return object;
}

// The loaded object lives in a unique_ptr and is destroyed on return or when Assign throws;
// `target` gets a copy through Assign, never the object itself.
bool TrbObjStream::GetInto(TrbStreamable& target) {
    const auto loaded = Get();
    if (loaded == nullptr)
        return false;
    target.Assign(*loaded);
    return true;
}

TrbFileObjStream::TrbFileObjStream(std::string_view fileName) : fileName_(fileName) {}

TrbFileObjStream::~TrbFileObjStream() {
    // Called here rather than in the base destructor, while CloseStream still dispatches to this
    // class.
    CloseQuietly();
}

void TrbFileObjStream::OpenStream(StreamMode mode) {
    // Any previous file is released first, so a failed open leaves no file behind.
    file_.reset();
    if (mode == StreamMode::Reading) {
        file_ = FileByteStream::OpenExisting(ToFsPath(fileName_));
        if (file_ == nullptr)
            Raise(EFOpenError(fileName_));
        return;
    }
    // Writing creates the file or truncates an existing one.
    file_ = FileByteStream::Create(ToFsPath(fileName_));
    if (file_ == nullptr)
        Raise(EFCreateError(fileName_));
}

void TrbFileObjStream::CloseStream() {
    if (file_ == nullptr)
        return;
    // A failed close only matters after writing, where data may not have reached the file; after
    // reading it is ignored. The file is released before the error is raised.
    const bool flushed = file_->Close();
    file_.reset();
    if (!flushed && Mode() == StreamMode::Writing)
        Raise(EWriteError());
}

TrbMemoryObjStream::TrbMemoryObjStream() : buffer_(std::make_unique<MemoryByteStream>()) {}

TrbMemoryObjStream::TrbMemoryObjStream(std::vector<std::uint8_t> bytes)
    : buffer_(std::make_unique<MemoryByteStream>(std::move(bytes))) {}

TrbMemoryObjStream::~TrbMemoryObjStream() {
    CloseQuietly();
}

const std::vector<std::uint8_t>& TrbMemoryObjStream::Bytes() const {
    // A static empty vector gives a valid reference when there is no buffer.
    static const std::vector<std::uint8_t> none;
    return buffer_ ? buffer_->Data() : none;
}

// Afterwards GetStream returns null, so OpenRead fails with "MemoryStream=nil" until OpenWrite
// makes a new buffer.
std::vector<std::uint8_t> TrbMemoryObjStream::ReleaseBuffer() {
    if (buffer_ == nullptr)
        return {};
    auto bytes = buffer_->TakeData();
    buffer_.reset();
    return bytes;
}

void TrbMemoryObjStream::OpenStream(StreamMode mode) {
    // Writing replaces the buffer, dropping its earlier bytes; reading rewinds the existing buffer
    // so a stream just written can be read from its header.
    if (mode == StreamMode::Writing) {
        buffer_ = std::make_unique<MemoryByteStream>();
        return;
    }
    if (buffer_ == nullptr)
        Raise(ErbObjStream("MemoryStream=nil"));
    buffer_->Seek(0);
}

} // namespace panolcd
