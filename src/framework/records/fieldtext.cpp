/*
 * Text helpers for field renderings: appending with a cap, padding and cutting to a width, taking
 * a format pattern out of a caption, checking a pattern against a value kind, and turning reals
 * into fixed, scientific or automatic-decimal text. The functions are independent of each other,
 * except that ExpoText uses FixedText and AlignRight for values that are not finite.
 */
#include "framework/records/fieldtext.h"

#include "common/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace panolcd {
namespace {

// Upper bound on the decimals FixedText will print.
constexpr int kMaxDecimals = 30;

} // namespace

// For example, text "abc" with capacity 5 and piece "defg" becomes "abcde"; a text already at or
// beyond capacity is left unchanged.
void AppendCapped(std::string& text, std::size_t capacity, std::string_view piece) {
    if (text.size() >= capacity)
        return;
    text.append(piece.substr(0, capacity - text.size()));
}

// A width that is negative or not larger than the text leaves it unchanged.
std::string AlignRight(std::string text, int width) {
    if (width > static_cast<int>(text.size()))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string PadRight(std::string text, int width) {
    if (width > static_cast<int>(text.size()))
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

// A negative width keeps the whole text.
std::string CutTo(std::string text, int width) {
    if (width >= 0 && static_cast<int>(text.size()) > width)
        text.resize(static_cast<std::size_t>(width));
    return text;
}

// Only the first "%" counts. For example, the caption "Temp $%6.2f C" gives "$%6.2f": the "$"
// before the "%" is taken, and the pattern ends at the next blank.
std::string CsvPattern(std::string_view caption) {
    const auto percent = caption.find('%');
    if (percent == std::string_view::npos)
        return {};
    const std::size_t start = percent > 0 && caption[percent - 1] == '$' ? percent - 1 : percent;
    std::size_t end = percent + 1;
    while (end < caption.size() && caption[end] != ' ')
        ++end;
    return std::string(caption.substr(start, end - start));
}

bool PatternFits(std::string_view pattern, PatternValue kind) {
    const std::string types = FormatDirectiveTypes(pattern);
    // Zero directives and more than one directive are both rejected.
    if (types.size() != 1)
        return false;
    const std::string_view accepted = kind == PatternValue::Integer ? "duxX"
                                      : kind == PatternValue::Real  ? "fge"
                                                                    : "s";
    return accepted.find(types[0]) != std::string_view::npos;
}

std::string FixedText(double value, int decimals) {
    return PrintfC("%.*f", std::clamp(decimals, 0, kMaxDecimals), value);
}

// For example, width 12 gives 5 significant digits: "%.4E" yields "1.2346E+03" for 1234.56, the
// exponent is padded to "003", and the result is right-aligned. Widths of 9 or less still print
// two significant digits, so the text can be longer than the width.
std::string ExpoText(double value, int width) {
    if (!std::isfinite(value))
        return AlignRight(FixedText(value, 0), width);
    // Room for the sign, "d.", "E+ddd"; at least two significant digits, at most 17.
    const int significant = std::clamp(width - 7, 2, 17);
    std::string text = PrintfC("%.*E", significant - 1, value);
    const auto e = text.find('E');
    // e + 2 skips the "E" and the exponent's sign.
    if (e != std::string::npos && e + 2 <= text.size()) {
        std::string exponent = text.substr(e + 2);
        if (exponent.size() < 3)
            exponent.insert(0, 3 - exponent.size(), '0');
        text = text.substr(0, e + 2) + exponent;
    }
    return AlignRight(text, width);
}

// For example, 9.99999 in width 4 has 1 integer digit and min(3,15) - 1 = 2 decimals. Scaled, it
// rounds to 1000, which is at least 10^(1+2), so the number would gain a digit and only 1 decimal
// is returned.
int AutoDecimals(double value, int width) {
    if (!std::isfinite(value))
        return 0;
    const double magnitude = std::fabs(value);
    int integerDigits = 1;
    // Counting stops at 309 digits, beyond the magnitude of any finite double.
    for (double limit = 10.0; magnitude >= limit && integerDigits < 309; limit *= 10.0)
        ++integerDigits;
    // One column goes to the decimal point and one more to a minus sign, and at most 15 digits are
    // used in all.
    int decimals = std::min(width - 1, 15) - integerDigits - (value < 0 ? 1 : 0);
    if (decimals < 0)
        return 0;
    const double scaled = magnitude * std::pow(10.0, decimals);
    if (scaled >= 2147483647.0 || PascalRound(scaled) >= std::pow(10.0, integerDigits + decimals))
        --decimals;
    return std::max(decimals, 0);
}

} // namespace panolcd
