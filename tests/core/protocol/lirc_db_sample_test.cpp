// The analysis against real remote codes: a sample of the public LIRC remotes
// database with DecodeIR's decode of each as the truth (data/lirc_db_sample.tsv
// says where it came from and how it was drawn).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/protocol/decodeir_truth.h"

namespace qmx5 {
namespace {

using namespace decodeir;

struct Tally {
    int Codes = 0, Right = 0;
    std::string Failures;
};

// Each code of a fixture imported, learned and analysed, judged against
// DecodeIR's decode.
Tally Analyse(const char* fixture)
{
    std::ifstream in(std::string(QMX5_SOURCE_DIR "/tests/core/protocol/data/") + fixture);
    EXPECT_TRUE(in) << fixture;
    const std::vector<RealCode> codes = ParseCodes(in);
    ImportAnalyzer analyzer;
    Tally tally;
    std::ostringstream failures;
    for (const RealCode& code : codes) {
        bool readable = false;
        const auto ours = analyzer.Analyze(code.Code, &readable);
        EXPECT_TRUE(readable) << code.Source;
        const Verdict verdict = Judge(code.Truths, ours);
        if (verdict == Verdict::Right)
            ++tally.Right;
        else
            failures << "  " << code.Source << ": DecodeIR " << TruthText(code.Truths) << "; ours "
                     << ProtocolText(ours) << " (" << VerdictName(verdict) << ")\n";
        ++tally.Codes;
    }
    tally.Failures = failures.str();
    return tally;
}

TEST(LircDbSample, AnalysisNamesNineteenOfTwentyRealCodesAsDecodeIrDoes)
{
    const Tally tally = Analyse("lirc_db_sample.tsv");
    ASSERT_EQ(tally.Codes, 300) << "the fixture lost lines";
    EXPECT_GE(tally.Right * 100, 95 * tally.Codes) << tally.Right << " of " << tally.Codes
                                                   << " right; the others:\n"
                                                   << tally.Failures;
}

// Real codes of protocols and remotes' habits the analysis once missed
// (data/lirc_db_gaps.tsv lists them).
TEST(LircDbSample, CodesOnceMissedAreNamedAsDecodeIrNamesThem)
{
    const Tally tally = Analyse("lirc_db_gaps.tsv");
    ASSERT_EQ(tally.Codes, 44) << "the fixture lost lines";
    EXPECT_EQ(tally.Right, tally.Codes) << "named otherwise:\n" << tally.Failures;
}

ProtocolMatch Match(std::string name, std::vector<std::pair<std::string, long long>> fields)
{
    return {std::move(name), std::move(fields)};
}

// The reading of DecodeIR's names and fields the survey and the test above
// rely on.
TEST(LircDbSample, JudgementReadsDecodeIrNamesInThePublicSpelling)
{
    struct Case {
        const char* truth;
        std::optional<ProtocolMatch> ours;
        Verdict expected;
    };
    const Case cases[] = {
        {"NEC;32;159;0;no repeat", Match("NEC1", {{"D", 32}, {"S", 159}, {"F", 0}}), Verdict::Right},
        {"NEC;32;159;0;no repeat", Match("NEC", {{"D", 32}, {"S", 159}, {"F", 0}}), Verdict::Right},
        {"NEC;32;159;0;no repeat", Match("NEC1", {{"D", 32}, {"S", 159}, {"F", 1}}), Verdict::WrongFields},
        {"NEC;32;159;0;no repeat", Match("NECx1", {{"D", 32}, {"S", 159}, {"F", 0}}), Verdict::WrongProtocol},
        {"NEC1;32;159;0;", Match("NEC2", {{"D", 32}, {"S", 159}, {"F", 0}}), Verdict::WrongProtocol},
        // DecodeIR leaves out an S implied by D; printing it is a wrong field.
        {"NEC;80;-1;23;no repeat", Match("NEC1", {{"D", 80}, {"F", 23}}), Verdict::Right},
        {"NEC;80;-1;23;no repeat", Match("NEC1", {{"D", 80}, {"S", 175}, {"F", 23}}), Verdict::WrongFields},
        {"G.I. Cable{1};0;-1;10;", Match("G.I.Cable{1}", {{"D", 0}, {"F", 10}}), Verdict::Right},
        {"G.I. Cable{1};0;-1;10;", Match("G.I.Cable", {{"D", 0}, {"F", 10}}), Verdict::WrongProtocol},
        {"Dish_Network;4;0;14;", Match("Dish_Network", {{"D", 4}, {"S", 0}, {"F", 14}}), Verdict::Right},
        {"Tivo unit=3;133;48;15;", Match("TiVo", {{"F", 15}, {"U", 3}}), Verdict::Right},
        {"Tivo unit=3;133;48;15;", Match("TiVo", {{"F", 15}, {"U", 2}}), Verdict::WrongFields},
        {"Tivo unit=3;133;48;15;", Match("TiVo", {{"F", 16}, {"U", 3}}), Verdict::WrongFields},
        {"Kaseikyo-170.90;8;48;65;E=1",
         Match("Kaseikyo", {{"D", 8}, {"S", 48}, {"F", 65}, {"M", 170}, {"N", 90}}), Verdict::Right},
        {"Kaseikyo-170.90;8;48;65;E=1",
         Match("Kaseikyo", {{"D", 8}, {"S", 48}, {"F", 65}, {"M", 67}, {"N", 83}}), Verdict::WrongFields},
        {"Kaseikyo-170.90;8;48;65;E=1", Match("SharpDVD", {{"D", 8}, {"S", 48}, {"F", 65}}), Verdict::Right},
        {"Kaseikyo-170.90;8;48;65;E=1", Match("Denon-K", {{"D", 8}, {"S", 48}, {"F", 65}}), Verdict::WrongProtocol},
        {"Sharp{1};1;-1;5;", std::nullopt, Verdict::None},
        // Two decodes: either may be matched.
        {"Sharp{1};1;-1;5;|Denon{1};1;-1;5;", Match("Denon{1}", {{"D", 1}, {"F", 5}}), Verdict::Right},
    };
    for (const Case& c : cases) {
        const auto code = ParseLine(std::string("src\t") + c.truth + "\t0000 006d 0000 0000");
        ASSERT_TRUE(code) << c.truth;
        EXPECT_EQ(Judge(code->Truths, c.ours), c.expected) << c.truth << " / " << ProtocolText(c.ours);
    }
}

}  // namespace
}  // namespace qmx5
