/*
 * Checks the conversion between CP932 bytes and UTF-8 in both directions. A bad byte on the way in
 * becomes U+FFFD, a character with no CP932 form becomes a question mark on the way out, and the
 * text around either survives. The missing-character list is checked against the converters
 * themselves, so the two cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include "base/sjis.h"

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
    // Z is no hex digit, so the escape ends at A0. That byte is replaced alone and must not take
    // the Z with it as a trail byte.
    EXPECT_EQ(Cp932ToUtf8(std::string("\xA0Z", 2)), "\xEF\xBF\xBDZ");
    EXPECT_EQ(Utf8ToCp932("x\xF0\x9F\x98\x80y"), "x?y");
}

TEST(ShiftJis, TextFilesAreShiftJisUnlessMarkedUtf8)
{
    struct Case {
        std::string bytes, text;
    };
    const Case cases[] = {
        {"\x83\x68\x83\x89\x83\x43\x83\x6f\x81\x5b\r\n", "ドライバー\r\n"},
        {"\x95\x5c\\", "表\\"},  // 0x5C as a trail byte, then a backslash
        {"\xEF\xBB\xBF\xE8\xA1\xA8", "表"},
        {"a\x80" "b", "a\uFFFDb"},
        {"a\x83", "a\uFFFD"},  // a lead byte at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFileToUtf8(c.bytes), c.text) << c.bytes;
}

TEST(ShiftJis, CharactersShiftJisCannotHoldBecomeQuestionMarks)
{
    // 95 5C is one character whose second byte equals a backslash. The four-byte emoji gives one
    // question mark, not four.
    EXPECT_EQ(Utf8ToCp932("a€表😀b"), "a?\x95\x5c?b");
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
        // A text that fits must survive the round trip; one that does not must come back changed.
        if (c.missing.empty())
            EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(c.text)), c.text);
        else
            EXPECT_NE(Cp932ToUtf8(Utf8ToCp932(c.text)), c.text);
    }
}

}  // namespace
}  // namespace qmx5
