/*
 * Checks HexDigit at both ends of the digit and both letter ranges, on the character just outside
 * each, and on NUL, space and high bytes, which all give -1.
 */
#include "common/text.h"

#include <gtest/gtest.h>

#include <utility>

namespace panolcd {
namespace {

TEST(Text, HexDigitValuesAndTheCharactersAroundThem) {
    const std::pair<char, int> cases[] = {
        {'0', 0},   {'9', 9},  {'A', 10}, {'F', 15},    {'a', 10},    {'f', 15},
        {'/', -1},  {':', -1}, {'@', -1}, {'G', -1},    {'`', -1},    {'g', -1},
        {'\0', -1}, {' ', -1}, {'$', -1}, {'\xC1', -1}, {'\xE1', -1}, {'\xFF', -1},
    };
    for (const auto& [c, value] : cases)
        EXPECT_EQ(HexDigit(c), value) << static_cast<int>(static_cast<unsigned char>(c));
}

} // namespace
} // namespace panolcd
