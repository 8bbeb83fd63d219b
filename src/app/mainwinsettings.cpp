/*
 * Reads and writes the GEO and STA keys of the MAINWIN entry, storing raw bytes in memory and two
 * hexadecimal digits per byte in the text; every other keyword goes to the base TNameObject.
 */
#include "app/mainwinsettings.h"

#include "common/text.h"
#include "framework/environment/paramscanner.h"

#include <optional>

namespace panolcd {
namespace {

// Returns nullopt for an odd length or any character that HexDigit rejects; for example "4A0F"
// gives the two bytes 0x4A and 0x0F.
std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The high digit is worth 16 times the low one: 'A' then '3' gives 10*16+3 = 163.
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
        text += HexDigits(static_cast<unsigned char>(c), 2);
    return text;
}

} // namespace

bool TMainWinNameObject::ParseParam(const std::string& keyword) {
    // A result of 1 means GEO, 2 means STA, and 0 means neither, in which case the keyword goes to
    // the base class.
    const int item = MatchKeyword(keyword, "GEO|STA|");
    if (item == 0)
        return TNameObject::ParseParam(keyword);
    std::string& value = item == 1 ? GEO : STA;
    const std::optional<std::string> bytes = FromHex(ScanRun());
    value = bytes.value_or(std::string());
    // True only when the value was not whole hex bytes, the error case the header describes; the
    // key is then left empty.
    return !bytes;
}

std::string TMainWinNameObject::BuildParamText() const {
    std::string text = TNameObject::BuildParamText();
    if (!GEO.empty())
        text += " GEO=" + ToHex(GEO);
    if (!STA.empty())
        text += " STA=" + ToHex(STA);
    return text;
}

} // namespace panolcd
