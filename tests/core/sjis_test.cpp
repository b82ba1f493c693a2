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

TEST(ShiftJis, MissingCharactersAreNamedOnceInTheirOrder)
{
    const struct {
        std::string text;
        std::string missing;
    } cases[] = {
        {"", ""},
        {"Amp, volume up ~\\", ""},
        {"無し ﾌｧｲﾙ テーブル，①", ""},
        {"café € TV", "é€"},
        {"/home/josé/rémote.Csv", "é"},
        {"x\xF0\x9F\x93\xBA" "y\xF0\x9F\x93\xBA", "\xF0\x9F\x93\xBA"},
        {std::string("a\xFF" "b\xC3", 4), "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp932MissingCharacters(c.text), c.missing) << c.text;
        EXPECT_EQ(FitsCp932(c.text), c.missing.empty()) << c.text;
        if (c.missing.empty())
            EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(c.text)), c.text);
        else
            EXPECT_NE(Cp932ToUtf8(Utf8ToCp932(c.text)), c.text);
    }
}

}  // namespace
}  // namespace qmx5
