#include <gtest/gtest.h>

#include "shell/sjis.h"

namespace qmx5 {
namespace {

TEST(ShiftJis, RoundTripsJapaneseAndHalfWidthKatakana)
{
    const std::string cp932 = "\x96\xB3\x82\xB5 \xCC\xA7\xB2\xD9";  // "無し ﾌｧｲﾙ"
    const std::string utf8 = Cp932ToUtf8(cp932);
    EXPECT_EQ(utf8, "無し ﾌｧｲﾙ");
    EXPECT_EQ(Utf8ToCp932(utf8), cp932);
}

TEST(ShiftJis, InvalidBytesBecomeReplacementWithoutLosingTheRest)
{
    EXPECT_EQ(Cp932ToUtf8(std::string("A\x81", 2)), "A\xEF\xBF\xBD");
    EXPECT_EQ(Cp932ToUtf8(std::string("\xA0Z", 2)), "\xEF\xBF\xBDZ");
    EXPECT_EQ(Utf8ToCp932("x\xF0\x9F\x98\x80y"), "x?y");
}

}  // namespace
}  // namespace qmx5
