/*
 * Checks that FormatText expands printf-style formats into a complete string, with more than 500
 * characters, hex and zero-padded numbers, an empty argument and Japanese text.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text_format.h"

namespace qmx5 {
namespace {

TEST(FormatText, GivesTheWholeTextHoweverLong)
{
    const std::string long_(500, 'x');
    EXPECT_EQ(FormatText("%s:%d (%02X)", long_.c_str(), 7, 0xAB), long_ + ":7 (AB)");
    EXPECT_EQ(FormatText("Twp:%X:%05d %06d", 15u, 560, 1120), "Twp:F:00560 001120");
    EXPECT_EQ(FormatText("%s", ""), "");
    EXPECT_EQ(FormatText("転送に失敗しました。%d", 3), "転送に失敗しました。3");
}

}  // namespace
}  // namespace qmx5
