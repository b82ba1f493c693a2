// Reading the board's wave-data and summary lines and the numbers in them.
#include <gtest/gtest.h>

#include "learning/summary_line.h"
#include "base/text_number.h"
#include "learning/wave_line.h"

namespace qmx5 {
namespace {

struct WaveCase {
    const char* line;
    int index, high, width;
};

// The cuts are fixed, counting from 1: index at 2 to 4, High at 7 to 11, Width at 13 to 18. Each
// field is converted by itself, so an unreadable or missing one gives 0 and leaves the others
// intact.
TEST(WaveLineTest, FieldsAreCutByPosition)
{
    const WaveCase cases[] = {
        {"[000],00560,001120", 0, 560, 1120},
        {"[511],99999,999999", 511, 99999, 999999},
        {"[ 12],  563,  1127", 12, 563, 1127},     // leading blanks allowed
        {"[007],00560,001120,extra", 7, 560, 1120},  // nothing after position 18 is read
        {"[abc],00560,001120", 0, 560, 1120},      // an index that does not convert reads 0
        {"[003],0x560,001120", 3, 0, 1120},
        {"[003],00560,", 3, 560, 0},               // a missing field reads 0
        {"[04", 4, 0, 0},
        {"[003]#00560;001120", 3, 560, 1120},      // separators are not examined
        {"[-01],00560,001120", -1, 560, 1120},
    };
    for (const WaveCase& c : cases) {
        const WaveLine wave = ParseWaveLine(c.line);
        EXPECT_EQ(wave.Index, c.index) << c.line;
        EXPECT_EQ(wave.High, c.high) << c.line;
        EXPECT_EQ(wave.Width, c.width) << c.line;
    }
}

TEST(SummaryLineTest, CarrierTextRunsFromPosition12UpToKhz)
{
    // Position 12, counted from 1, is the character after "Ave.  Freq:". In the sixth line the
    // first "kHz" starts at 5, so the length falls back to four characters, which gives "38.0".
    const std::pair<const char*, const char*> cases[] = {
        {"Ave.  Freq:38.0kHz", "38.0"},
        {"Ave.  Freq:38.0 kHz", "38.0 "},
        {"Ave.  Freq:56.87kHz, n=3", "56.87"},
        {"Ave.  Freq:38.0", "38.0"},          // no "kHz": four characters
        {"Ave.  Freq:38.05 ms", "38.0"},
        {"Ave.kHz....38.0kHz", "38.0"},       // the first "kHz" starts before 12
        {"Ave.  Freq:kHz", ""},
        {"Ave.", ""},
    };
    for (const auto& [line, text] : cases)
        EXPECT_EQ(CarrierText(line), text) << line;
}

TEST(TextNumberTest, IntegersAsTheEditBoxesTakeThem)
{
    EXPECT_EQ(ParseInt("20"), 20);
    EXPECT_EQ(ParseInt("  -15"), -15);
    EXPECT_EQ(ParseInt("+7"), 7);
    EXPECT_EQ(ParseInt("2147483647"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the literal with a
    // minus sign would have a wider type.
    EXPECT_EQ(ParseInt("-2147483648"), -2147483647 - 1);
    // Blanks are taken before the number but not after it, and a value outside 32 bits is refused,
    // not clamped.
    for (const char* bad : {"", " ", "-", "2 0", "20 ", "20%", "x", "2147483648", "99999999999999999999"})
        EXPECT_FALSE(ParseInt(bad).has_value()) << '"' << bad << '"';
}

TEST(TextNumberTest, TenthsTruncateTowardZero)
{
    // "56.87" gives 568, not 569. Blanks may stand on both sides here, unlike in ParseInt.
    // 214748364.7 is the largest value whose tenths fit a 32-bit int.
    const std::pair<const char*, int> cases[] = {
        {"38.0", 380}, {"56.87", 568}, {"38", 380}, {"38.", 380}, {".5", 5}, {" 40.0 ", 400}, {"0", 0},
        {"214748364.7", 2147483647},
    };
    for (const auto& [text, tenths] : cases)
        EXPECT_EQ(ParseTenths(text), tenths) << text;
    for (const char* bad : {"", ".", "-38.0", "38,0", "3 8", "38.0.1", "abc", "214748364.8", "1e3"})
        EXPECT_FALSE(ParseTenths(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace qmx5
