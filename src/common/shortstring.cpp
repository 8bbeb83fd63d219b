/*
 * Stores and reads length-prefixed byte fields. Byte 0 holds the length, and up to min(capacity,
 * kShortStringMax) text bytes follow, so a field needs that many bytes plus one.
 */
#include "common/shortstring.h"

#include <algorithm>
#include <cstring>

namespace panolcd {

std::string CutShortString(std::string_view text, std::size_t capacity) {
    const std::size_t limit = std::min(capacity, kShortStringMax);
    return std::string(text.substr(0, std::min(text.size(), limit)));
}

void StoreShortString(std::uint8_t* field, std::size_t capacity, std::string_view text) {
    const std::size_t limit = std::min(capacity, kShortStringMax);
    const std::size_t length = std::min(text.size(), limit);
    field[0] = static_cast<std::uint8_t>(length);
    if (length > 0)
        std::memmove(field + 1, text.data(), length); // the text may be the field's own
    // The unused tail is zeroed, so equal texts leave equal field bytes.
    std::memset(field + 1 + length, 0, limit - length);
}

std::string LoadShortString(const std::uint8_t* field, std::size_t capacity) {
    return std::string(ShortStringView(field, capacity));
}

std::string_view ShortStringView(const std::uint8_t* field, std::size_t capacity) {
    const std::size_t limit = std::min(capacity, kShortStringMax);
    // A length byte past the limit is clamped, so a damaged field never reads beyond its bytes.
    const std::size_t length = std::min<std::size_t>(field[0], limit);
    return {reinterpret_cast<const char*>(field + 1), length};
}

} // namespace panolcd
