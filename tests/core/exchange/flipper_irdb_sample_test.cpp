// The import of parsed Flipper signals against what the Flipper itself sends:
// real signals of the public Flipper IR database (data/flipper_irdb_sample.tsv
// says where they came from and how their decodes were made) are imported,
// learned, and must be analysed as the Flipper's transmission decodes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/protocol/decodeir_truth.h"

namespace qmx5 {
namespace {

using namespace decodeir;

TEST(FlipperIrdbSample, ParsedSignalsComeInAsTheFlipperSendsThem)
{
    std::ifstream in(QMX5_SOURCE_DIR "/tests/core/exchange/data/flipper_irdb_sample.tsv");
    ASSERT_TRUE(in);
    const std::vector<RealCode> codes = ParseCodes(in);
    ASSERT_EQ(codes.size(), 39u) << "the fixture lost lines";

    ImportAnalyzer analyzer;
    int failed = 0;
    std::ostringstream failures;
    for (const RealCode& code : codes) {
        bool readable = false;
        const auto ours = analyzer.Analyze(code.Code, &readable);
        ASSERT_TRUE(readable) << code.Source;
        const Verdict verdict = Judge(code.Truths, ours);
        if (verdict != Verdict::Right && ++failed)
            failures << "  " << code.Code << " (" << code.Source << "): the Flipper sends " << TruthText(code.Truths)
                     << "; imported as " << ProtocolText(ours) << " (" << VerdictName(verdict) << ")\n";
    }
    EXPECT_EQ(failed, 0) << "signals imported otherwise than the Flipper sends them:\n" << failures.str();
}

}  // namespace
}  // namespace qmx5
