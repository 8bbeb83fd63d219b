// Number and date-time tokens of the token reader.

#include "common/text.h"
#include "framework/environment/conversions.h"
#include "framework/exchange/datetimetoken.h"
#include "framework/exchange/lexreader.h"

namespace panolcd {
namespace {

// Texts naming the characters a token may start with, as the error reports show them.
constexpr const char* kByteClass = "not (Ch in [''$'',''0''..''9'',''A''..''F''])";
constexpr const char* kWordClass = "not (Ch in [''$'',''-'',''0''..''9'',''A''..''F''])";
constexpr const char* kRealClass = "not (Ch in [''.'',''+'',''-'',''0''..''9'',''E''])";

constexpr const char* kByteRange = " <0;$FF> ";
constexpr const char* kWordRange = " <0;$FFFF> ";
constexpr const char* kLongIntRange = " <-Maxint;Maxint> ";
constexpr const char* kDWordRange = " <0;$FFFFFFFF> ";
constexpr const char* kRealRange = " <-1.0E+38;1.0E+38> ";

constexpr std::size_t kTextCapacity = 255;

bool IsDecimalOrMinus(char c) {
    return IsAsciiDigit(c) || c == '-';
}

bool StartsByte(char c) {
    return c == '$' || IsHexDigitChar(c);
}

bool StartsWord(char c) {
    return c == '-' || StartsByte(c);
}

bool IsRealChar(char c) {
    return IsAsciiDigit(c) || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e';
}

} // namespace

std::string TLexicalElemReader::TakeRun(bool (*member)(char)) {
    const std::size_t start = column_ - 1;
    std::size_t end = start;
    while (end < line_.size() && member(line_[end]))
        ++end;
    if (end == start)
        return {};
    column_ = end;
    return std::string(line_.substr(start, end - start));
}

// "$" and hexadecimal digits, or decimal digits with "-". A token that starts with a
// hexadecimal letter is taken whole, letters and digits, so that it is refused as one bad
// number rather than read from its first decimal digit on.
std::string TLexicalElemReader::TakeIntToken() {
    if (CurrentChar() != '$')
        return TakeRun(IsDecimalOrMinus(CurrentChar()) ? IsDecimalOrMinus : IsHexDigitChar);
    const std::size_t start = column_ - 1;
    std::size_t end = start + 1;
    while (end < line_.size() && IsHexDigitChar(line_[end]))
        ++end;
    column_ = end;
    return std::string(line_.substr(start, end - start));
}

// Numbers are written as "$" and up to eight hexadecimal digits, or as an optional "-" and
// decimal digits. Such a token (of up to nine decimal digits) is read in place; any other token
// is left to TakeIntToken and the conversions, which also word the errors.
std::optional<TLexicalElemReader::PlainNumber> TLexicalElemReader::TakePlainNumber() {
    const std::size_t start = column_ - 1;
    if (line_[start] == '$') {
        std::size_t end = start + 1;
        std::uint32_t bits = 0;
        for (; end < line_.size() && end - start <= 8; ++end) {
            const int digit = HexDigit(line_[end]);
            if (digit < 0)
                break;
            bits = bits << 4 | static_cast<std::uint32_t>(digit);
        }
        if (end == start + 1 || (end < line_.size() && IsHexDigitChar(line_[end])))
            return std::nullopt;
        column_ = end;
        return PlainNumber{bits, true};
    }
    const bool negative = line_[start] == '-';
    const std::size_t first = negative ? start + 1 : start;
    std::size_t end = first;
    std::int64_t value = 0;
    for (; end < line_.size() && end - first < 9 && IsAsciiDigit(line_[end]); ++end)
        value = value * 10 + (line_[end] - '0');
    if (end == first || (end < line_.size() && IsDecimalOrMinus(line_[end])))
        return std::nullopt;
    column_ = end;
    return PlainNumber{negative ? -value : value, false};
}

std::optional<std::int32_t>
TLexicalElemReader::ReadIntToken(bool (*starts)(char), const char* classText, IntConversion convert,
                                 std::int32_t max, std::int32_t min, const char* rangeText) {
    if (error_)
        return std::nullopt;
    if (!starts(NextChar())) {
        Error(kErrLexical, classText);
        return std::nullopt;
    }
    const std::size_t tokenColumn = column_;
    if (const std::optional<PlainNumber> plain = TakePlainNumber()) {
        // "$FFFFFFFF" is -1, as the conversions read it.
        const std::int64_t value =
            plain->hex ? static_cast<std::int32_t>(plain->value) : plain->value;
        if (value >= min && value <= max)
            return static_cast<std::int32_t>(value);
        column_ = tokenColumn;
    }
    std::string text = TakeIntToken();
    std::int32_t value = 0;
    convert(text, kTextCapacity, value, 0, max, min);
    if (!text.empty()) {
        Error(kErrSemantic, text + rangeText);
        return std::nullopt;
    }
    return value;
}

std::uint8_t TLexicalElemReader::ReadByte() {
    const auto value = ReadIntToken(StartsByte, kByteClass, StrToIntLim, 255, 0, kByteRange);
    return value ? static_cast<std::uint8_t>(*value) : 255;
}

std::uint16_t TLexicalElemReader::ReadWord() {
    const auto value = ReadIntToken(StartsWord, kWordClass, StrToIntLim, 65535, 0, kWordRange);
    return value ? static_cast<std::uint16_t>(*value) : 65535;
}

std::int32_t TLexicalElemReader::ReadLongInt() {
    // Symmetric limits: -2147483648 is out of range.
    const auto value = ReadIntToken(StartsWord, kWordClass, StrToLongIntLim, 2147483647,
                                    -2147483647, kLongIntRange);
    return value.value_or(-1);
}

std::uint32_t TLexicalElemReader::ReadDateTime(int form) {
    constexpr std::uint32_t kFailed = 0xFFFFFFFF;
    if (error_)
        return kFailed;
    const char first = NextChar();
    const std::size_t start = column_ == 0 ? 0 : column_ - 1;
    const bool unknownDate =
        form != kDateTimeFormZet && first == '?' && StartsUnknownDate(line_, start, settings_);
    if (!unknownDate && !StartsWord(first)) {
        Error(kErrLexical, kWordClass);
        return kFailed;
    }
    if (unknownDate || StartsDateTimeToken(line_, start, settings_)) {
        const DateTimeToken token = ReadDateTimeToken(line_, start, form, settings_);
        column_ = token.end; // on the token's last character
        if (!token.value) {
            Error(kErrLexical, token.errorText);
            return kFailed;
        }
        return *token.value;
    }
    const std::size_t tokenColumn = column_;
    if (const std::optional<PlainNumber> plain = TakePlainNumber()) {
        if (plain->value >= 0)
            return static_cast<std::uint32_t>(plain->value);
        column_ = tokenColumn;
    }
    std::string text = TakeIntToken();
    std::uint32_t value = 0;
    StrToDWordLim(text, kTextCapacity, value, 0, 0xFFFFFFFF, 0);
    if (!text.empty()) {
        Error(kErrSemantic, text + kDWordRange);
        return kFailed;
    }
    return value;
}

double TLexicalElemReader::ReadReal() {
    constexpr double kFailed = 0;
    if (error_)
        return kFailed;
    if (!IsRealChar(NextChar())) {
        Error(kErrLexical, kRealClass);
        return kFailed;
    }
    std::string text = TakeRun(IsRealChar);
    double value = 0;
    StrToRealLim(text, kTextCapacity, value, 0, 1.0E+38, -1.0E+38);
    if (!text.empty()) {
        Error(kErrSemantic, text + kRealRange);
        return kFailed;
    }
    return value;
}

} // namespace panolcd
