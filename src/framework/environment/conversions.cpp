/*
 * Turns typed texts into checked numbers, checks file names, and maps input/output error codes and
 * errno values to message texts. Each StrTo…Lim function passes its text to a parser that returns
 * nullopt on bad syntax. The shared SetLimResult then either stores the value and empties the
 * text, or replaces the text with a resource message, so the caller's text also carries the error
 * out. Messages are looked up by number through ResText.
 */
#include "framework/environment/conversions.h"

#include "common/cp1250.h"
#include "common/paths.h"
#include "common/shortstring.h"
#include "common/text.h"
#include "framework/environment/restext.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>

namespace panolcd {
namespace {

// Resource text numbers handed to ResText.
constexpr int kTextIntSyntax = 134;
constexpr int kTextOutOfLimits = 135;
constexpr int kTextLongIntSyntax = 138;
constexpr int kTextRealSyntax = 139;
constexpr int kTextBadExtension = 132;
constexpr int kTextBadFileName = 133;
constexpr int kTextIoError = 131;

// Only blanks and tabs are skipped; any other white space stays in and makes the text ill formed.
std::string_view SkipLeadingBlanks(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    return text.substr(pos);
}

// The decimal order of a well-formed unsigned real text: the power of ten of its first
// significant digit, plus one ("5" gives 1, "0.05" gives -1, "1E400" gives 401).
std::int64_t DecimalOrder(std::string_view text) {
    std::int64_t order = 0;
    bool seenPoint = false;
    bool significant = false;
    std::size_t pos = 0;
    for (; pos < text.size() && (IsAsciiDigit(text[pos]) || text[pos] == '.'); ++pos) {
        const char c = text[pos];
        if (c == '.') {
            seenPoint = true;
            continue;
        }
        // Digits before the point count up from the first nonzero digit, and zeros after the point
        // count down until one appears. For "0.05" the leading 0 changes nothing, the 0 after the
        // point gives -1, and the 5 ends the count.
        if (!significant && c != '0')
            significant = true;
        if (!seenPoint && significant)
            ++order;
        else if (seenPoint && !significant)
            --order;
    }
    // A text of zeros has no order; a very low value keeps the caller's "> 0" test false.
    if (!significant)
        return INT64_MIN / 2; // zero
    // The caller has checked the syntax, so anything left after the digits is the exponent marker.
    if (pos < text.size()) {  // exponent
        ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negative = text[pos++] == '-';
        std::int64_t exponent = 0;
        for (; pos < text.size(); ++pos)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[pos] - '0'), 1'000'000'000);
        order += negative ? -exponent : exponent;
    }
    return order;
}

// Sets the result of a checked conversion: empty text and the value, or the error text.
template <typename T>
void SetLimResult(std::string& text, std::size_t capacity, T& value, const std::optional<T>& parsed,
                  int syntaxTextId, unsigned flags, T max, T min) {
    // A failed parse leaves `value` untouched and reports the syntax message chosen by the caller.
    if (!parsed) {
        text = CutShortString(ResText(syntaxTextId), capacity);
        return;
    }
    const T v = *parsed;
    // The excluded ends are tested apart from the range: with kLimExcludeMin and min 0, the value
    // 0 is refused but 1 is taken.
    if (!(v >= min && v <= max) || ((flags & kLimExcludeMin) && v == min) ||
        ((flags & kLimExcludeMax) && v == max)) {
        // The out-of-limits message gets a trailing blank before it is cut to capacity.
        text = CutShortString(ResText(kTextOutOfLimits) + " ", capacity);
        return;
    }
    text.clear();
    value = v;
}

} // namespace

std::optional<std::int32_t> ParseIntText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    text.remove_prefix(pos);
    if (text.empty())
        return std::nullopt;

    // Hexadecimal digits are collected as raw bits, so "$80000000" becomes INT32_MIN rather than
    // overflowing. A ninth digit is refused before any digit is read.
    if (text.front() == '$') {
        text.remove_prefix(1);
        if (text.empty() || text.size() > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        for (const char c : text) {
            const int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            bits = bits << 4 | static_cast<std::uint32_t>(digit);
        }
        return static_cast<std::int32_t>(bits);
    }

    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // The magnitude may reach exactly 2^31 so that "-2147483648" parses; "2147483648" is
        // refused by the positive check below.
        if (magnitude > std::int64_t{1} << 31)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void StrToIntLim(std::string& text, std::size_t capacity, std::int32_t& value, unsigned flags,
                 std::int32_t max, std::int32_t min) {
    // Both integer forms share ParseIntText; only the syntax message differs.
    SetLimResult(text, capacity, value, ParseIntText(text), kTextIntSyntax, flags, max, min);
}

void StrToLongIntLim(std::string& text, std::size_t capacity, std::int32_t& value, unsigned flags,
                     std::int32_t max, std::int32_t min) {
    SetLimResult(text, capacity, value, ParseIntText(text), kTextLongIntSyntax, flags, max, min);
}

std::optional<std::int64_t> ParseDWordText(std::string_view text) {
    text = SkipLeadingBlanks(text);
    // A hexadecimal text reuses ParseIntText's bit pattern read as unsigned, so "$FFFFFFFF" gives
    // 4294967295, not -1.
    if (!text.empty() && text.front() == '$') {
        const std::optional<std::int32_t> bits = ParseIntText(text);
        if (!bits)
            return std::nullopt;
        return static_cast<std::int64_t>(static_cast<std::uint32_t>(*bits));
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (!IsAsciiDigit(c))
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Stopping as soon as 2^32-1 is passed also keeps the sum from overflowing on long digit
        // strings.
        if (magnitude > std::int64_t{UINT32_MAX})
            return std::nullopt;
    }
    return negative ? -magnitude : magnitude;
}

void StrToDWordLim(std::string& text, std::size_t capacity, std::uint32_t& value, unsigned flags,
                   std::uint32_t max, std::uint32_t min) {
    // Parsing and the limit check run in 64 bits with widened limits, so "-1" reaches SetLimResult
    // as -1 and fails the limits. `value` is written only when the text was emptied, that is on
    // success.
    const std::optional<std::int64_t> parsed = ParseDWordText(text);
    std::int64_t wide = 0;
    SetLimResult(text, capacity, wide, parsed, kTextLongIntSyntax, flags, std::int64_t{max},
                 std::int64_t{min});
    if (text.empty())
        value = static_cast<std::uint32_t>(wide);
}

std::optional<double> ParseRealText(std::string_view text) {
    text = SkipLeadingBlanks(text);
    std::size_t pos = 0;
    const auto digits = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && IsAsciiDigit(text[pos]))
            ++pos;
        return pos - start;
    };
    // The grammar is checked by hand first, so from_chars sees only plain decimal numbers and
    // never words such as "inf" or "nan".
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    const std::size_t mantissaStart = pos;
    std::size_t mantissaDigits = digits();
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        mantissaDigits += digits();
    }
    // At least one mantissa digit is needed on one side of the point: "." and "E5" are refused.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (digits() == 0)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    // from_chars, unlike strtod, does not follow the locale's decimal point.
    const char* first = text.data() + (text.front() == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    double result = 0;
    const auto [end, error] = std::from_chars(first, last, result, std::chars_format::general);
    if (end != last)
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Beyond a double: infinite when the number's decimal order is positive, else zero.
        const bool negative = text.front() == '-';
        // The order is read from the unsigned part: "1E400" gives 401 and becomes infinity, while
        // "1E-400" gives -399 and becomes zero, each with the text's sign.
        const bool huge = DecimalOrder(text.substr(mantissaStart)) > 0;
        if (huge)
            return negative ? -HUGE_VAL : HUGE_VAL;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc())
        return std::nullopt;
    return result;
}

void StrToRealLim(std::string& text, std::size_t capacity, double& value, unsigned flags,
                  double max, double min) {
    SetLimResult(text, capacity, value, ParseRealText(text), kTextRealSyntax, flags, max, min);
}

std::string LongFileNameText(std::string_view name) {
    // The message is built in Windows-1250, with the name appended as given.
    return Utf8ToCp1250("Jméno souboru je delší než 254 znaků, soubor nelze použít: ") +
           std::string(name);
}

bool SystemTakesFileName(std::string_view name) {
    // The name is measured in UTF-8 bytes, as the file system stores it. PATH_MAX counts the
    // terminating zero, hence ">=".
    const std::string path = FileNameToUtf8(name);
    if (path.size() >= PATH_MAX)
        return false;
    for (std::size_t begin = 0; begin < path.size();) {
        // Each part between slashes is measured on its own. A leading or doubled slash makes an
        // empty part of length zero, which passes.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        if (end - begin > NAME_MAX)
            return false;
        begin = end + 1;
    }
    return true;
}

std::string SystemLongFileNameText(std::string_view name) {
    return Utf8ToCp1250("Jméno souboru je delší, než systém dovoluje, soubor nelze použít: ") +
           std::string(name);
}

std::string CheckFileName(std::string_view name, std::string_view requiredExt) {
    std::string upper = AsciiUpper(name);
    if (!requiredExt.empty()) {
        // The upper-cased extension, cut to 6 characters, is compared without regard to ASCII
        // case; the refusal shows that extension rather than the name.
        const std::string ext = ExtractFileExt(upper).substr(0, 6);
        if (SameTextAscii(ext, requiredExt))
            return {};
        return ext + "-" + ResText(kTextBadExtension);
    }
    // CLOCK$ is mapped to CON so that the device test below refuses it too.
    if (upper == "CLOCK$")
        upper = "CON";
    // Any 4-character name is cut to 3, so COM1 or LPT2 compares as COM or LPT. An empty name is
    // refused as well.
    if (upper.size() == 4)
        upper.resize(3); // COM1, LPT2, NUL1...
    static constexpr std::string_view kDevices[] = {"CON", "AUX", "COM", "PRN", "LPT", "NUL"};
    bool refused = upper.empty();
    for (const std::string_view device : kDevices)
        refused = refused || upper == device;
    if (refused)
        return std::string(name) + "-" + ResText(kTextBadFileName);
    return {};
}

std::string IoErrorText(int code) {
    switch (code) {
    case 0:
        return {};
    case 1:
        return ResText(101);
    case 2:
        return ResText(102);
    case 3:
        return ResText(103);
    case 4:
        return ResText(104);
    case 5:
        return ResText(105);
    case 6:
        return ResText(106);
    case 12:
        return ResText(107);
    case 15:
        return ResText(108);
    case 16:
        return ResText(109);
    case 17:
        return ResText(110);
    default:
        break;
    }
    // The ranges map by offset: code 103 gives text 114, code 150 text 118, code 162 text 130.
    if (code >= 100 && code <= 106)
        return ResText(111 + (code - 100));
    if (code >= 150 && code <= 162)
        return ResText(118 + (code - 150));
    // Any other code is shown by its number after the general input/output error text.
    return ResText(kTextIoError) + " " + std::to_string(code);
}

int IoErrorCodeForErrno(int err, bool writing) {
    // Returns -1 for an errno it does not translate. EIO depends on the direction, while ENOSPC,
    // EDQUOT and EFBIG give 101 either way.
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return 5;
    case EBADF:
        return 6;
    case EINVAL:
        return 12;
    case EXDEV:
        return 17;
    case EIO:
        return writing ? 101 : 100;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    default:
        return -1;
    }
}

std::string IoErrorTextForErrno(int err, bool writing) {
    const int code = IoErrorCodeForErrno(err, writing);
    // An untranslated errno is shown by its own value, not by -1.
    if (code < 0)
        return ResText(kTextIoError) + " " + std::to_string(err);
    return IoErrorText(code);
}

} // namespace panolcd
