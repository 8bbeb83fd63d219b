/*
 * Turns a parameter string into a placeholder picture of what it will print. Quoted text is copied
 * as it stands. Each variable becomes a run of pattern characters chosen by its format word, width
 * and decimals. Every other character is skipped. In Edit mode only the first item is shown.
 * PreviewParser walks the string once with a single index, and per-item state is reset at the
 * start of each word. The output never exceeds 254 characters.
 */
#include "designer/preview.h"

#include "common/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace panolcd {
namespace {

// Caps the whole output and each repeated run within it.
constexpr std::size_t kPreviewCap = 254;
// Only the first 32 characters of a name are compared with the format words.
constexpr std::size_t kWordCap = 32;

enum class Format { Plain, Dec, Hex, Bin, Chr, Date, Time };

bool IsIdentChar(unsigned char c) {
    // Dots and brackets let member and indexed names read as one word.
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '[' || c == ']' || c == '_';
}

bool IsNumberChar(unsigned char c) {
    // Hex letters are accepted in either case even for decimal numbers; NumberValue then reads
    // such a run as 0. For example, ":1A" gives width 0, which shows a single "#".
    return c == '$' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::optional<Format> FormatWord(std::string_view word) {
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // ASCII-only lowering, so format words match in any case.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    if (lower == "dec")
        return Format::Dec;
    if (lower == "hex")
        return Format::Hex;
    if (lower == "bin")
        return Format::Bin;
    if (lower == "chr")
        return Format::Chr;
    if (lower == "date")
        return Format::Date;
    if (lower == "time")
        return Format::Time;
    return std::nullopt;
}

// Decimal, or hexadecimal after "$"; anything else reads as 0. Saturates far above any width
// the preview can show.
int NumberValue(std::string_view text) {
    constexpr int kSaturated = 1 << 20;
    const bool hex = !text.empty() && text.front() == '$';
    if (hex)
        text.remove_prefix(1);
    if (text.empty())
        return 0;
    int value = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return 0;
        // Clamping at every step keeps value * 16 below 2^25, so it cannot overflow. For example,
        // "$1F" gives 1, then 1 * 16 + 15 = 31.
        value = std::min(value * (hex ? 16 : 10) + digit, kSaturated);
    }
    return value;
}

class PreviewParser {
public:
    PreviewParser(std::string_view p, PreviewMode mode) : p_(p), mode_(mode) {}

    std::string Run() {
        // Stops at the end of the input or when the cap is reached; a single item may overshoot
        // the cap, and the result is trimmed below.
        while (i_ < p_.size() && out_.size() < kPreviewCap) {
            const auto c = static_cast<unsigned char>(p_[i_]);
            bool itemDone = false;
            if (c == '"') {
                Literal();
                itemDone = true;
            } else if (IsAsciiLetter(c)) {
                Word();
                itemDone = true;
            } else {
                // Anything but a quote or a letter is a separator and is dropped.
                ++i_;
            }
            // Edit mode previews only the first literal or variable.
            if (itemDone && mode_ == PreviewMode::Edit)
                break;
        }
        if (out_.size() > kPreviewCap)
            out_.resize(kPreviewCap);
        return out_;
    }

private:
    void Literal() {
        ++i_;
        // An unterminated literal runs to the end of the string.
        const std::size_t end = std::min(p_.find('"', i_), p_.size());
        out_.append(p_.substr(i_, end - i_));
        // The closing quote is skipped only if there is one.
        i_ = end < p_.size() ? end + 1 : end;
    }

    std::string_view Run(bool (*accepts)(unsigned char)) {
        const std::size_t from = i_;
        while (i_ < p_.size() && accepts(static_cast<unsigned char>(p_[i_])))
            ++i_;
        return p_.substr(from, i_ - from);
    }

    // Consumes the character that ends a run; true when it was ":".
    bool ColonFollows() {
        if (i_ >= p_.size())
            return false;
        return p_[i_++] == ':';
    }

    // A variable item, maybe with a format word first. The character that ends the name, the
    // width or the decimals is consumed with it.
    void Word() {
        format_ = Format::Plain;
        width_ = 0;
        decimals_.reset();
        // Run consumes the whole name, even though only its first 32 characters are kept for
        // matching.
        const std::string_view word = Run(IsIdentChar).substr(0, kWordCap);
        // After a format word, the next identifier is the variable name and is skipped. For
        // example, "hex Count:4" gives the hex format with width 4.
        if (const auto format = FormatWord(word)) {
            format_ = *format;
            while (i_ < p_.size() && p_[i_] == ' ')
                ++i_;
            Run(IsIdentChar);
        }
        // For example, "Temp:6:2 " gives width 6 and decimals 2, and the space that ends it is
        // consumed.
        if (ColonFollows()) {
            width_ = NumberValue(Run(IsNumberChar));
            if (ColonFollows()) {
                decimals_ = NumberValue(Run(IsNumberChar));
                if (i_ < p_.size())
                    ++i_;
            }
        }
        Emit();
    }

    void Emit() {
        const auto repeat = [this](char c) {
            // A width of 0 or less shows one character; larger widths are cut at the cap.
            const std::size_t n = std::min<std::size_t>(std::max(width_, 1), kPreviewCap);
            return std::string(n, c);
        };
        switch (format_) {
        case Format::Plain:
        case Format::Dec: {
            std::string digits = repeat('#');
            // The point goes at index width - decimals - 1, with at least one digit before it.
            // Width 6 and decimals 2 give index 3, so "###.##". When the width is larger than the
            // capped run, no point is placed.
            if (decimals_ && *decimals_ + 1 < width_ && width_ - *decimals_ >= 1 &&
                static_cast<std::size_t>(width_ - *decimals_) <= digits.size())
                digits[static_cast<std::size_t>(width_ - *decimals_ - 1)] = '.';
            out_ += digits;
            break;
        }
        case Format::Hex:
            out_ += repeat('%');
            break;
        case Format::Bin:
            out_ += repeat('|');
            break;
        case Format::Chr:
            // A character item is always one "@", whatever its width.
            out_ += '@';
            break;
        case Format::Date:
            // Date and time show fixed patterns that ignore width.
            out_ += "dd/mm/yyyy";
            break;
        case Format::Time:
            out_ += "hh:mm";
            break;
        }
    }

    std::string_view p_;
    PreviewMode mode_;
    std::size_t i_ = 0;
    std::string out_;
    // Format, width and decimals describe only the current item; Word resets them.
    Format format_ = Format::Plain;
    int width_ = 0;
    std::optional<int> decimals_;
};

} // namespace

std::string BuildPreview(std::string_view parameters, PreviewMode mode) {
    // A fresh parser for each call, so no state carries over between previews.
    return PreviewParser(parameters, mode).Run();
}

} // namespace panolcd
