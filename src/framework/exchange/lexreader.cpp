#include "framework/exchange/lexreader.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/shortstring.h"
#include "framework/environment/msgbox.h"
#include "framework/environment/restext.h"
#include "framework/exchange/clipboardstream.h"
#include "framework/persistence/bytestream.h"
#include "framework/persistence/streamerrors.h"

#include <cstring>

namespace panolcd {
namespace {

constexpr char kEndMark = 26;
constexpr int kTextExpected = 148;

const std::string& LineTooLongText() {
    static const std::string text = Utf8ToCp1250("Příliš dlouhá řádka");
    return text;
}

} // namespace

TLexicalElemReader::TLexicalElemReader(std::string_view fileName, const TokenSettings& settings)
    : fileName_(fileName), settings_(settings) {
    for (unsigned c = 0; c <= 32; ++c)
        blanks_[c] = true;
    // A tab (or another control character) that separates values must be seen.
    const auto separator = static_cast<unsigned char>(settings_.valueSeparator);
    if (separator < 32)
        blanks_[separator] = false;

    if (fileName.empty()) {
        ClipBoardStreamMan().BeginRead();
        input_ = &ClipBoardStreamMan().Stream();
        return;
    }
    const auto existing = FindExistingFile(fileName);
    file_ = FileByteStream::OpenExisting(existing ? *existing : ToFsPath(fileName));
    if (!file_)
        throw EFOpenError(fileName);
    input_ = file_.get();
}

TLexicalElemReader::~TLexicalElemReader() {
    if (!file_)
        ClipBoardStreamMan().EndRead();
}

// The index of the line end (CR, LF or the end mark) of the line that starts at the buffer's
// unread part; the unread size when it has none yet. The next LF is found once for all the
// lines before it, so that lines ended by a lone CR do not search the buffer again each.
std::size_t TLexicalElemReader::LineEnd() {
    const char* begin = buffer_.data() + bufferStart_;
    const std::size_t size = bufferEnd_ - bufferStart_;
    if (nextLf_ == kNoLf || nextLf_ < bufferStart_) {
        const void* lf = std::memchr(begin, '\n', size);
        nextLf_ = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data())
                     : bufferEnd_;
    }
    std::size_t end = nextLf_ - bufferStart_;
    if (const void* cr = std::memchr(begin, '\r', end))
        end = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
    if (const void* mark = std::memchr(begin, kEndMark, end))
        end = static_cast<std::size_t>(static_cast<const char*>(mark) - begin);
    return end;
}

// Keeps the unread part and reads on behind it. A full buffer without a single line end: the
// line cannot be taken in. The reader stops on its first character that does not fit, and the
// error names that place.
void TLexicalElemReader::Refill() {
    const std::size_t tail = bufferEnd_ - bufferStart_;
    if (tail == kBufferSize) {
        error_ = true;
        lineNumber_ += 1;
        line_ = {};
        column_ = kBufferSize + 1;
        throw EStreamError(LineTooLongText() + " " + std::to_string(lineNumber_) + ":" +
                           std::to_string(column_));
    }
    std::memmove(buffer_.data(), buffer_.data() + bufferStart_, tail);
    bufferStart_ = 0;
    bufferEnd_ = tail;
    nextLf_ = kNoLf;
    const std::size_t asked = kBufferSize - tail;
    const std::size_t got = input_->Read(buffer_.data() + tail, asked);
    bufferEnd_ += got;
    streamDone_ = got < asked || input_->Remaining() == 0;
}

// A line ends at CR LF, LF, a lone CR or the end mark: files written on Linux, in git or by
// other tools read as ours do. The line is read in place from the buffer.
bool TLexicalElemReader::TakeLine() {
    while (!inputEnded_) {
        if (skipLf_ && bufferStart_ < bufferEnd_) {
            if (buffer_[bufferStart_] == '\n')
                ++bufferStart_;
            skipLf_ = false;
        }
        const char* begin = buffer_.data() + bufferStart_;
        const std::size_t size = bufferEnd_ - bufferStart_;
        const std::size_t end = LineEnd();
        if (end == size && !streamDone_) {
            Refill();
            continue;
        }
        if (end == size || begin[end] == kEndMark) {
            // The data or the end mark ends the last line; an empty one is no line.
            inputEnded_ = true;
            if (end == 0)
                break;
        }
        line_ = {begin, end};
        bufferStart_ += end;
        if (bufferStart_ < bufferEnd_ && buffer_[bufferStart_] == '\r') {
            ++bufferStart_;
            if (bufferStart_ < bufferEnd_) {
                if (buffer_[bufferStart_] == '\n')
                    ++bufferStart_;
            } else if (!streamDone_) {
                skipLf_ = true; // its LF, if any, comes with the next refill
            }
        } else if (bufferStart_ < bufferEnd_) {
            ++bufferStart_; // the LF
        }
        ++lineNumber_;
        return true;
    }
    line_ = {};
    column_ = 0;
    return false;
}

char TLexicalElemReader::CurrentChar() const {
    if (column_ == 0 || column_ > line_.size())
        return 0;
    return line_[column_ - 1];
}

char TLexicalElemReader::NextNonBlank() {
    std::size_t next = column_; // the index of the character after the current one
    for (;;) {
        for (; next < line_.size(); ++next) {
            const char c = line_[next];
            if (!IsBlank(c)) {
                column_ = next + 1;
                return c;
            }
        }
        if (!TakeLine())
            return 0;
        next = 0;
    }
}

// After '{': on to the matching '}'. Quoted strings inside are skipped whole, so a '}' between
// quotes does not end the comment. False at the end of the input.
bool TLexicalElemReader::SkipComment() {
    for (;;) {
        const char c = NextNonBlank();
        if (c == 0)
            return false;
        if (c == '}')
            return true;
        if (IsQuote(c)) {
            ReadQuoted();
            if (error_)
                return false;
        }
    }
}

char TLexicalElemReader::NextChar() {
    if (error_)
        return 0;
    for (;;) {
        const char c = NextNonBlank();
        if (c != '{')
            return c;
        if (!SkipComment())
            return 0;
    }
}

char TLexicalElemReader::PeekChar() {
    const char c = NextChar();
    // NextChar moves on by one column before it looks, so one column back reads `c` again.
    if (c != 0 && column_ > 0)
        --column_;
    return c;
}

std::string TLexicalElemReader::ReadQuoted() {
    std::string text;
    ReadQuotedInto(text);
    return text;
}

void TLexicalElemReader::ReadQuotedInto(std::string& text) {
    text.clear();
    if (error_)
        return;
    const char quote = CurrentChar();
    if (!IsQuote(quote)) {
        Expected('\'');
        return;
    }
    std::size_t from = column_; // index just after the opening quote
    for (;;) {
        const std::size_t end = line_.find(quote, from);
        if (end != std::string::npos) {
            text.append(line_, from, end - from);
            column_ = end + 1;
            return;
        }
        text.append(line_, from).append("\r\n");
        if (!TakeLine()) {
            Expected(quote);
            text.clear();
            return;
        }
        from = 0;
    }
}

bool TLexicalElemReader::AtQuote() {
    if (error_)
        return false;
    if (IsQuote(NextChar()))
        return true;
    Expected('\'');
    return false;
}

std::string TLexicalElemReader::ReadString() {
    return AtQuote() ? ReadQuoted() : std::string();
}

std::span<const TLexicalElemReader::QuotedPart> TLexicalElemReader::ReadStringParts() {
    if (AtQuote())
        return ReadQuotedParts();
    partCount_ = 0;
    return {};
}

std::span<const TLexicalElemReader::QuotedPart> TLexicalElemReader::ReadQuotedParts() {
    partCount_ = 0;
    for (;;) {
        if (partCount_ == parts_.size())
            parts_.emplace_back();
        QuotedPart& part = parts_[partCount_];
        part.quote = CurrentChar();
        ReadQuotedInto(part.text);
        if (error_) {
            partCount_ = 0;
            return {};
        }
        ++partCount_;
        // The next part starts right after the closing quote, on the same line.
        if (column_ >= line_.size() || !IsQuote(line_[column_]))
            return {parts_.data(), partCount_};
        ++column_;
    }
}

char TLexicalElemReader::SkipValue() {
    if (error_)
        return 0;
    char c = NextChar();
    if (IsQuote(c)) {
        ReadQuotedParts();
        return NextChar();
    }
    while (c != 0 && c != ')' && c != ';' && c != settings_.valueSeparator)
        c = NextChar();
    return c;
}

std::string TLexicalElemReader::ReadRawLine() {
    if (error_ || !TakeLine())
        return {};
    std::string text(line_);
    line_ = {};
    column_ = 0;
    return text;
}

void TLexicalElemReader::Error(int kind, std::string_view text) {
    if (error_)
        return; // the first error is the one worth showing; the rest follow from it
    error_ = true;
    const std::string message =
        std::string(text) + " " + std::to_string(lineNumber_) + ":" + std::to_string(column_);
    MsgBox(ResText(kind), CutShortString(message), mb::kIconError | mb::kOk);
}

void TLexicalElemReader::Expected(char c) {
    if (error_)
        return;
    error_ = true;
    const std::string what =
        c == '\'' ? std::string("''' or '") + settings_.altQuote + "'" : std::string("'") + c + "'";
    const std::string message = ResText(kTextExpected) + " " + what + "  " +
                                std::to_string(lineNumber_) + ":" + std::to_string(column_);
    MsgBox(ResText(kErrSyntax), CutShortString(message), mb::kIconQuestion | mb::kOk);
}

} // namespace panolcd
