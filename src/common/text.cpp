/*
 * ASCII letter-case helpers, two three-way text comparisons, blank trimming and fixed-width
 * hexadecimal formatting. Both comparisons walk the shared prefix and then decide by length, so a
 * text sorts before any longer text that begins with it. They differ only in the key taken from
 * each byte: its ASCII upper case, or a weight from a table that is built on first use.
 */
#include "common/text.h"

#include <algorithm>

namespace panolcd {

// Only 'a'..'z' change; every other byte, including each byte above 127, comes back as it was.
char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

// Bytes are compared as unsigned after upper-casing, so bytes above 127 sort after ASCII. Example:
// "abc" against "ABD" meets 'C' (67) and 'D' (68) and gives -1. "ab" against "ABC" has an equal
// prefix, so the shorter text gives -1.
int CompareTextAscii(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    // The size test comes first, so texts of different lengths skip the byte walk.
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

std::string_view TrimBlanks(std::string_view text) {
    // Every byte up to 32 counts as blank. The cast keeps bytes above 127 large, so they are never
    // blank. The result is a view into the caller's text and lives only as long as that text.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

// Collation weight of each Windows-1250 byte: non-letters keep their code (below 256); letters
// weigh 256 + 16 * base letter + variant, the same for both letter cases.
struct Cp1250Weights {
    unsigned short weight[256];

    // The fill order matters: identity codes first, then plain letters, then accented forms, each
    // step overwriting the last. Example: 'c' is letter 2, so 'c' and 'C' weigh 288, its three
    // listed forms weigh 289, 290 and 291, and 'd' starts at 304.
    Cp1250Weights() {
        for (int c = 0; c < 256; ++c)
            weight[c] = static_cast<unsigned short>(c);
        // Each base letter with its accented forms in order; upper and lower case of each.
        struct Letter {
            char base;
            const char* lower;
            const char* upper;
        };
        static const Letter letters[] = {
            {'a', "\xE1\xE4\xE2\xE3\xB9", "\xC1\xC4\xC2\xC3\xA5"},
            {'c', "\xE8\xE6\xE7", "\xC8\xC6\xC7"},
            {'d', "\xEF\xF0", "\xCF\xD0"},
            {'e', "\xE9\xEC\xEB\xEA", "\xC9\xCC\xCB\xCA"},
            {'i', "\xED\xEE", "\xCD\xCE"},
            {'l', "\xE5\xBE\xB3", "\xC5\xBC\xA3"},
            {'n', "\xF2\xF1", "\xD2\xD1"},
            {'o', "\xF3\xF4\xF6\xF5", "\xD3\xD4\xD6\xD5"},
            {'r', "\xF8\xE0", "\xD8\xC0"},
            {'s', "\x9A\x9C\xBA\xDF", "\x8A\x8C\xAA\xDF"},
            {'t', "\x9D\xFE", "\x8D\xDE"},
            {'u', "\xFA\xF9\xFC\xFB", "\xDA\xD9\xDC\xDB"},
            {'y', "\xFD", "\xDD"},
            {'z', "\x9E\x9F\xBF", "\x8E\x8F\xAF"},
        };
        for (int b = 0; b < 26; ++b) {
            const auto w = static_cast<unsigned short>(256 + 16 * b);
            weight['a' + b] = weight['A' + b] = w;
        }
        // Each list holds at most five forms, so no form's weight reaches the next letter's block
        // of 16.
        for (const Letter& letter : letters) {
            const int base = 256 + 16 * (letter.base - 'a');
            // The upper list is read at the same index and the walk stops at the end of the lower
            // list, so both strings of an entry must be the same length.
            for (int v = 0; letter.lower[v] != '\0'; ++v) {
                const auto w = static_cast<unsigned short>(base + 1 + v);
                weight[static_cast<unsigned char>(letter.lower[v])] = w;
                weight[static_cast<unsigned char>(letter.upper[v])] = w;
            }
        }
    }
};

} // namespace

int CompareTextCp1250(std::string_view a, std::string_view b) {
    // A function-local static, built once by the language even when first calls happen at the same
    // time.
    static const Cp1250Weights table;
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned char makes bytes above 127 index entries 128..255 instead of a
        // negative position.
        const unsigned short wa = table.weight[static_cast<unsigned char>(a[i])];
        const unsigned short wb = table.weight[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string HexDigits(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // A negative digit count gives an empty text, and the loop never runs.
    std::string text(static_cast<std::size_t>(std::max(digits, 0)), '0');
    // The text is filled from the right, one nibble at a time. Missing high digits stay '0' and
    // surplus high digits of value are dropped. Example: 0x1ABC with 2 digits gives "BC".
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0x0F];
        value >>= 4;
    }
    return text;
}

std::string DollarHex(std::uint64_t value, int digits) {
    return "$" + HexDigits(value, digits);
}

} // namespace panolcd
