#pragma once
// Small text helpers over Windows-1250 byte strings. Letter-case rules here are ASCII only, as
// the keywords, class names and INI names they serve are ASCII.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace panolcd {

char AsciiUpper(char c);
std::string AsciiUpper(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
int CompareTextAscii(std::string_view a, std::string_view b);
// Dictionary order of Windows-1250 texts for lists the user reads: letter case ignored, accented
// letters right after their base letter (a < á < ä < b < c < č < d), everything that is no letter
// before the letters. -1, 0 or 1.
int CompareTextCp1250(std::string_view a, std::string_view b);

// The value of a hexadecimal digit of either case; -1 for any other character. A table: files
// hold numbers by the million.
inline constexpr std::array<signed char, 256> kHexDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = static_cast<signed char>(10 + i);
        values['a' + i] = static_cast<signed char>(10 + i);
    }
    return values;
}();
constexpr int HexDigit(char c) {
    return kHexDigitValues[static_cast<unsigned char>(c)];
}

constexpr bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsHexDigitChar(char c) {
    return HexDigit(c) >= 0;
}

// The last `digits` hexadecimal digits of `value`, upper case, with leading zeros ("00FF").
std::string HexDigits(std::uint64_t value, int digits);
// The same after a dollar, as files and dialogs write hexadecimal numbers ("$00FF").
std::string DollarHex(std::uint64_t value, int digits);

// Blanks and control characters (codes 0..32) at both ends removed.
std::string_view TrimBlanks(std::string_view text);

} // namespace panolcd
