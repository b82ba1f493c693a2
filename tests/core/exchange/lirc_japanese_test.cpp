// The window lists the refusals of an import in Japanese: every refusal of
// the lircd.conf reader, of a code or of the file as a whole, carries its
// Japanese text to the report, with the English that qmx5ctl prints.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "exchange/exchange_report.h"

namespace qmx5 {
namespace {

// A space-encoded remote around `body` (settings, then codes).
std::string Remote(const std::string& settings, const std::string& codes = "    KEY_1 0x1\n")
{
    return "begin remote\n  name tv\n" + settings + "  begin codes\n" + codes + "  end codes\nend remote\n";
}

const std::string kTimes = "  bits 4\n  one 560 1690\n  zero 560 560\n  gap 40000\n";

struct JapaneseCase {
    const char* name;
    std::string text;
    std::string english;   // the start of the first English line, as qmx5ctl prints it
    std::string japanese;  // the first line the window shows
};

class LircRefusalInJapanese : public testing::TestWithParam<JapaneseCase> {};

ExchangeReport Import(const std::string& text)
{
    std::istringstream in(text);
    ExchangeReport report;
    ImportSink sink(250, report);
    sink.SetFile("r.lircd.conf");
    ReadCodes(in, sink, ExchangeFormat::Lirc);
    return report;
}

bool HasLatinWord(const std::string& reason, const std::string& word)
{
    return reason.find(word) != std::string::npos;
}

TEST_P(LircRefusalInJapanese, ReachesTheWindowsListBesideTheEnglish)
{
    const JapaneseCase& c = GetParam();
    const ExchangeReport report = Import(c.text);
    ASSERT_FALSE(report.Refused().empty());
    const std::vector<std::string> english = report.Lines();
    const std::vector<std::string> japanese = report.LinesJapanese();
    EXPECT_EQ(english.front().substr(0, c.english.size()), c.english) << english.front();
    EXPECT_EQ(japanese.front(), c.japanese);
    // No refusal falls back to the English in the window.
    for (const RefusedCode& refused : report.Refused()) {
        EXPECT_FALSE(refused.Japanese.empty()) << refused.Reason;
        for (const char* word : {" of remote ", " has ", " is ", " no ", " not ", " the "})
            EXPECT_FALSE(HasLatinWord(refused.Japanese, word)) << refused.Japanese;
    }
}

std::string LongRaw()
{
    std::string durations;
    for (int i = 0; i < 100'001; ++i)
        durations += i % 20 == 19 ? "560\n" : "560 ";
    return "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n    name A\n" + durations
           + "  end raw_codes\nend remote\n";
}

INSTANTIATE_TEST_SUITE_P(
    EveryReason, LircRefusalInJapanese,
    testing::Values(
        // The file as a whole.
        JapaneseCase{"NoRemote", "# nothing here\n", "r.lircd.conf: no remote", "r.lircd.conf: リモコンがありません"},
        JapaneseCase{"NoEndRemote", "begin remote\n  name tv\n" + kTimes + "  begin codes\n    KEY_1 0x1\n",
                     "r.lircd.conf:8: remote \"tv\" has no \"end remote\"",
                     "r.lircd.conf 8 行目: リモコン「tv」に「end remote」がありません"},
        JapaneseCase{"BeginInsideRemote", "begin remote\n  name tv\nbegin remote\n  name b\nend remote\n",
                     "r.lircd.conf:3: remote \"tv\" has no \"end remote\" before",
                     "r.lircd.conf 3 行目: リモコン「tv」の「end remote」がないまま「begin remote」があります"},
        JapaneseCase{"NoCodes", "begin remote\n  name tv\nend remote\n", "r.lircd.conf:1: remote \"tv\" has no codes",
                     "r.lircd.conf 1 行目: リモコン「tv」にコードがありません"},
        JapaneseCase{"Include", "include \"other.conf\"\n" + Remote(kTimes), "r.lircd.conf:1: \"include\"",
                     "r.lircd.conf 1 行目: 「include」のファイルは読みません: そのファイルを直接取り込んでください"},
        JapaneseCase{"LineTooLong", Remote(kTimes + "  name " + std::string(5000, 'x') + "\n"),
                     "r.lircd.conf:7: line longer than 4095",
                     "r.lircd.conf 7 行目: 1 行が 4095 文字を超えています"},
        JapaneseCase{"SettingAfterCodes", "begin remote\n  name tv\n" + kTimes + "  begin codes\n    KEY_1 0x1\n"
                                          "  end codes\n  eps 30\nend remote\n",
                     "r.lircd.conf:10: \"eps\" comes after the codes of remote \"tv\"",
                     "r.lircd.conf 10 行目: 「eps」がリモコン「tv」のコードの後にあり、コードには使われません: "
                     "「begin codes」の前に移してください"},
        JapaneseCase{"CodesTwice", Remote(kTimes, "    KEY_1 0x1\n  end codes\n  begin codes\n    KEY_2 0x2\n"),
                     "r.lircd.conf:11: \"KEY_2\" of remote \"tv\": codes are already defined (line 10)",
                     "r.lircd.conf 11 行目: リモコン「tv」の「KEY_2」: コードはすでに定義されています (10 行目)"},
        // A remote's block: every code refused with it.
        JapaneseCase{"UnknownSetting", Remote(kTimes + "  colour red\n"), "r.lircd.conf:9: \"KEY_1\" of remote \"tv\": \"colour\" is no lircd.conf setting (line 7)",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: 「colour」は lircd.conf の設定ではありません (7 行目)"},
        JapaneseCase{"PairWithoutSpace", Remote(kTimes + "  header 9000\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: 「header」にはマークとスペースが要ります (7 行目)"},
        JapaneseCase{"SettingWithoutValue", Remote(kTimes + "  eps\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: 「eps」には値が要ります (7 行目)"},
        JapaneseCase{"UnknownFlag", Remote(kTimes + "  flags WOBBLE\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: LIRC にフラグ「WOBBLE」はありません (7 行目)"},
        JapaneseCase{"TwoEncodings", Remote(kTimes + "  flags RC5|SPACE_ENC\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: flags に符号化方式が 2 つ以上あります (7 行目)"},
        JapaneseCase{"RawCodesFlagWithValues", Remote(kTimes + "  flags RAW_CODES\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: RAW_CODES ですが、コードは「raw_codes」でなく値です (7 行目)"},
        JapaneseCase{"Serial", Remote(kTimes + "  flags SERIAL\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: GRUNDIG、BO、SERIAL のコードは LIRC 自身も送りません (7 行目)"},
        JapaneseCase{"NotANumber", Remote(kTimes + "  pre_data 0xZZ\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: pre_data の「0xZZ」は数値ではありません (7 行目)"},
        JapaneseCase{"OverTheMost", Remote("  bits 65\n  one 560 1690\n  zero 560 560\n  gap 40000\n"),
                     "r.lircd.conf:8: \"KEY_1\"",
                     "r.lircd.conf 8 行目: リモコン「tv」の「KEY_1」: bits 65 は 64 を越えます (3 行目)"},
        JapaneseCase{"MoreThan64Bits", Remote(kTimes + "  pre_data_bits 32\n  post_data_bits 32\n"),
                     "r.lircd.conf:10: \"KEY_1\"",
                     "r.lircd.conf 10 行目: リモコン「tv」の「KEY_1」: pre_data、コード、post_data で 64 ビットを越えます (3 行目)"},
        JapaneseCase{"NoGap", Remote("  bits 4\n  one 560 1690\n  zero 560 560\n"), "r.lircd.conf:7: \"KEY_1\"",
                     "r.lircd.conf 7 行目: リモコン「tv」の「KEY_1」: 「gap」がありません: フレームの後の無信号の長さがわかりません (1 行目)"},
        JapaneseCase{"NoCarrier", Remote(kTimes + "  frequency 0\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: frequency 0: キャリアなしで送るコードは取り込めません (7 行目)"},
        JapaneseCase{"CarrierOutside", Remote(kTimes + "  frequency 9999\n"), "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: frequency 9999 Hz は赤外線のキャリア (10 kHz から 500 kHz) ではありません (7 行目)"},
        JapaneseCase{"NoOneOrZero", Remote("  bits 4\n  gap 40000\n"), "r.lircd.conf:6: \"KEY_1\"",
                     "r.lircd.conf 6 行目: リモコン「tv」の「KEY_1」: one と zero に長さがありません: 受信機が自分で解読するコードの名前だけのリモコンで、LIRC もパルスを送りません (1 行目)"},
        JapaneseCase{"XmpBitsNotFours", Remote("  bits 6\n  flags XMP\n  zero 210 760\n  one 0 135\n  gap 80000\n"),
                     "r.lircd.conf:9: \"KEY_1\"",
                     "r.lircd.conf 9 行目: リモコン「tv」の「KEY_1」: XMP は 4 ビットずつ送るので、bits、pre_data_bits、post_data_bits は 4 の倍数でなければなりません (1 行目)"},
        JapaneseCase{"XmpWithoutOne", Remote("  bits 8\n  flags XMP\n  zero 210 760\n  gap 80000\n"),
                     "r.lircd.conf:8: \"KEY_1\"",
                     "r.lircd.conf 8 行目: リモコン「tv」の「KEY_1」: XMP には zero のマークとスペース、one のスペースが要ります (1 行目)"},
        JapaneseCase{"RcmmOddBits", Remote("  bits 5\n  flags RCMM\n  zero 166 277\n  one 166 444\n  two 166 611\n"
                                           "  three 166 777\n  gap 30000\n"),
                     "r.lircd.conf:11: \"KEY_1\"",
                     "r.lircd.conf 11 行目: リモコン「tv」の「KEY_1」: RCMM は 2 ビットずつ送るので、bits、pre_data_bits、post_data_bits は偶数でなければなりません (1 行目)"},
        JapaneseCase{"RcmmWithoutThree", Remote("  bits 8\n  flags RCMM\n  zero 166 277\n  one 166 444\n  two 166 611\n"
                                                "  gap 30000\n"),
                     "r.lircd.conf:10: \"KEY_1\"",
                     "r.lircd.conf 10 行目: リモコン「tv」の「KEY_1」: RCMM には zero、one、two、three の長さが要ります (1 行目)"},
        // One code.
        JapaneseCase{"CodeWithoutValue", Remote(kTimes, "    KEY_1\n"), "r.lircd.conf:8: \"KEY_1\" of remote \"tv\": no value",
                     "r.lircd.conf 8 行目: リモコン「tv」の「KEY_1」: 値がありません"},
        JapaneseCase{"ValueNotANumber", Remote(kTimes, "    KEY_1 0x1G\n"), "r.lircd.conf:8: \"KEY_1\"",
                     "r.lircd.conf 8 行目: リモコン「tv」の「KEY_1」: 「0x1G」は数値ではありません"},
        JapaneseCase{"FrameSendsNothing", Remote("  bits 0\n  one 560 1690\n  zero 560 560\n  gap 40000\n"),
                     "r.lircd.conf:8: \"KEY_1\"", "r.lircd.conf 8 行目: リモコン「tv」の「KEY_1」: フレームは何も送りません"},
        JapaneseCase{"ConstLengthTooShort", Remote("  bits 4\n  flags CONST_LENGTH\n  one 560 1690\n  zero 560 560\n"
                                                   "  ptrail 560\n  gap 5000\n"),
                     "r.lircd.conf:10: \"KEY_1\"",
                     "r.lircd.conf 10 行目: リモコン「tv」の「KEY_1」: CONST_LENGTH ではギャップ 5000 がフレーム (6170 us) より長くなければなりません"},
        JapaneseCase{"RawZeroSpace", "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n"
                                     "    name A\n      900 0 560\n  end raw_codes\nend remote\n",
                     "r.lircd.conf:6: \"A\"", "r.lircd.conf 6 行目: リモコン「raw」の「A」: フレームのスペースが 0 us です (長さがありません)"},
        JapaneseCase{"RawGapOverTenSeconds", "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n"
                                             "  begin raw_codes\n    name A\n      900 10000001 560\n  end raw_codes\nend remote\n",
                     "r.lircd.conf:6: \"A\"",
                     "r.lircd.conf 6 行目: リモコン「raw」の「A」: フレームのスペースが 10000001 us です (10 秒を越えます)"},
        JapaneseCase{"RawEvenCount", "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n"
                                     "    name A\n      900 450 560 560\n  end raw_codes\nend remote\n",
                     "r.lircd.conf:6: \"A\"",
                     "r.lircd.conf 6 行目: リモコン「raw」の「A」: 長さが 4 個です。生のコードはマークで終わるため、長さは奇数個です"},
        JapaneseCase{"RawNotADuration", "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n"
                                        "    name A\n      900 45o 560\n  end raw_codes\nend remote\n",
                     "r.lircd.conf:7: \"A\"", "r.lircd.conf 7 行目: リモコン「raw」の「A」: 「45o」はマイクロ秒の長さではありません"},
        JapaneseCase{"RawNameWithoutName", "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n"
                                           "    name\n      900 450 560\n  end raw_codes\nend remote\n",
                     "r.lircd.conf:6: \"\"", "r.lircd.conf 6 行目: リモコン「raw」の「」: 「name」に名前がありません"},
        JapaneseCase{"RawDurationsBeforeName", "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n"
                                               "  begin raw_codes\n      900 450 560\n  end raw_codes\nend remote\n",
                     "r.lircd.conf:6: durations before",
                     "r.lircd.conf 6 行目: raw_codes の最初の「name」より前に長さがあります"},
        JapaneseCase{"RawTooManyDurations", LongRaw(), "r.lircd.conf:5007: \"A\"",
                     "r.lircd.conf 5007 行目: リモコン「raw」の「A」: 長さが 100000 個を超えています"}),
    [](const testing::TestParamInfo<JapaneseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qmx5
