// The import of parsed Flipper signals against what the Flipper itself sends:
// real signals of the public Flipper IR database (data/flipper_irdb_sample.tsv
// says where they came from and how their decodes were made) are imported,
// learned, and must be analysed as the Flipper's transmission decodes.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "core/protocol/decodeir_truth.h"
#include "tool/code_render.h"
#include "exchange/exchange_format.h"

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

std::vector<RealCode> Fixture()
{
    std::ifstream in(QMX5_SOURCE_DIR "/tests/core/exchange/data/flipper_irdb_sample.tsv");
    EXPECT_TRUE(in);
    return ParseCodes(in);
}

// A parsed signal as the Flipper's encoder uses it: the protocol and the
// address and command bits it sends (NEC is NECext with the complements the
// NEC encoder adds).
struct Parsed {
    std::string Protocol;
    unsigned long long Address = 0, Command = 0;
    bool operator==(const Parsed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Parsed& parsed)
{
    return out << parsed.Protocol << std::hex << " address 0x" << parsed.Address << " command 0x" << parsed.Command
               << std::dec;
}

unsigned long long Bytes(const std::string& text)
{
    unsigned long long value = 0;
    std::istringstream in(text);
    int shift = 0;
    for (std::string byte; in >> byte; shift += 8)
        value |= std::stoull(byte, nullptr, 16) << shift;
    return value;
}

Parsed Sent(const std::string& protocol, unsigned long long address, unsigned long long command)
{
    struct Widths {
        const char* protocol;
        int address, command;
    };
    // The bits of address and command each encoder of the firmware puts into the frame.
    static const Widths widths[] = {{"NEC", 8, 8},     {"NECext", 16, 16}, {"NEC42", 13, 8}, {"Samsung32", 8, 8},
                                    {"SIRC", 5, 7},    {"SIRC15", 8, 7},   {"SIRC20", 13, 7}, {"RC5", 5, 6},
                                    {"RC5X", 5, 6},    {"RC6", 8, 8},      {"RCA", 4, 8},     {"Pioneer", 8, 8},
                                    {"Kaseikyo", 26, 10}};
    for (const Widths& w : widths) {
        if (protocol != w.protocol)
            continue;
        Parsed parsed{protocol, address & ((1ULL << w.address) - 1), command & ((1ULL << w.command) - 1)};
        if (protocol == "NEC")
            parsed = {"NECext", parsed.Address | (~parsed.Address & 0xFF) << 8,
                      parsed.Command | (~parsed.Command & 0xFF) << 8};
        return parsed;
    }
    return {protocol + "?", address, command};
}

// The database's decode of each signal, rendered and exported, is the parsed
// signal the database holds: what the Flipper sends alike. NEC42 is left out:
// the Flipper follows its frame with NEC's repeat, not Aiwa's, so an Aiwa code
// is no NEC42 signal.
TEST(FlipperIrdbSample, RenderedCodesExportAsTheParsedSignalsTheDatabaseHolds)
{
    int compared = 0;
    for (const RealCode& code : Fixture()) {
        const std::vector<std::string> held = Split(code.Code, ':');
        ASSERT_EQ(held.size(), 4u) << code.Code;
        if (held[1] == "NEC42")
            continue;
        const Truth& truth = code.Truths.front();
        ProtocolCall call{truth.Protocol, {{"D", truth.Device}}};
        if (truth.Subdevice >= 0)
            call.Parameters.emplace_back("S", truth.Subdevice);
        call.Parameters.emplace_back("F", truth.Function);
        auto made = RenderCode(call);
        ASSERT_TRUE(std::holds_alternative<ImportedCode>(made)) << CallText(call) << ": " << std::get<RenderError>(made).Text();
        const ImportedCode& rendered = std::get<ImportedCode>(made);
        const std::string file = WriteCodes(ExchangeFormat::Flipper, {{rendered.Name, rendered.Signal}});
        std::map<std::string, std::string> fields;
        std::istringstream lines(file);
        for (std::string line; std::getline(lines, line);) {
            if (const auto colon = line.find(": "); colon != std::string::npos)
                fields[line.substr(0, colon)] = line.substr(colon + 2);
        }
        ASSERT_EQ(fields["type"], "parsed") << CallText(call) << " (" << code.Source << "):\n" << file;
        EXPECT_EQ(Sent(fields["protocol"], Bytes(fields["address"]), Bytes(fields["command"])),
                  Sent(held[1], Bytes(held[2]), Bytes(held[3])))
            << CallText(call) << " (" << code.Source << ", " << code.Code << "):\n" << file;
        ++compared;
    }
    EXPECT_EQ(compared, 36);
}

}  // namespace
}  // namespace qmx5
