#include "common/shortstring.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>

namespace panolcd {
namespace {

TEST(ShortString, CutToCapacity) {
    EXPECT_EQ(CutShortString("identifier-longer-than-16", 16), "identifier-longe");
    EXPECT_EQ(CutShortString("short", 16), "short");
    EXPECT_EQ(CutShortString(std::string(300, 'x')).size(), 255u);
    EXPECT_EQ(CutShortString(std::string(300, 'x'), 1000).size(), 255u);
}

TEST(ShortString, FieldTakesCapacityPlusOneBytes) {
    std::array<std::uint8_t, 8> field;
    field.fill(0xEE);
    StoreShortString(field.data(), 4, "abcdef");
    EXPECT_EQ(field[0], 4);
    EXPECT_EQ(std::string(field.begin() + 1, field.begin() + 5), "abcd");
    EXPECT_EQ(field[5], 0xEE); // past the field: untouched
    EXPECT_EQ(LoadShortString(field.data(), 4), "abcd");
}

TEST(ShortString, LengthByteIsClampedWhenRead) {
    std::array<std::uint8_t, 5> field = {200, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(LoadShortString(field.data(), 4), "abcd");
    // Read in place the same way, and never past 255 characters whatever the capacity.
    EXPECT_EQ(ShortStringView(field.data(), 4), "abcd");
    EXPECT_EQ(ShortStringView(field.data(), 4).data(), reinterpret_cast<const char*>(&field[1]));
    std::array<std::uint8_t, 300> wide{};
    wide[0] = 255;
    EXPECT_EQ(ShortStringView(wide.data(), 1000).size(), 255u);
}

TEST(ShortString, StoredFromEmptyAndFromItsOwnBytes) {
    std::array<std::uint8_t, 6> field = {3, 'x', 'y', 'z', 'q', 'q'};
    StoreShortString(field.data(), 5, std::string_view()); // a view of no bytes at all
    EXPECT_EQ(field, (std::array<std::uint8_t, 6>{0, 0, 0, 0, 0, 0}));
    field = {3, 'x', 'y', 'z', 0, 0};
    // The field's own text, one character on: overlapping bytes are moved, not mixed.
    StoreShortString(field.data(), 5, std::string_view(reinterpret_cast<char*>(&field[2]), 2));
    EXPECT_EQ(LoadShortString(field.data(), 5), "yz");
    EXPECT_EQ(field[3], 0);
}

} // namespace
} // namespace panolcd
