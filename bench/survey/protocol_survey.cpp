// How often the protocol analysis agrees with DecodeIR on real remote codes.
//
//   protocol_survey CODES.tsv [--examples N] [--codes OUT.tsv]
//
// CODES.tsv holds lines of scripts/lirc_db_codes.py or scripts/flipper_db_codes.py. Prints, as Markdown, the
// share of codes named right overall and per protocol (by DecodeIR's first
// decode), and up to N failing codes per protocol (code, truth, what we
// said). --codes writes every code's verdict: source, verdict, ours, truth.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/protocol/decodeir_truth.h"

namespace {

using namespace qmx5;
using namespace qmx5::decodeir;

// Count is indexed by the numeric value of Verdict, and the report relies on that order: 0 right,
// 1 wrong fields, 2 wrong protocol, 3 none. The four add up to Codes. Changing the enumeration's
// order would mislabel the columns without any error.
struct Tally {
    int Codes = 0;
    int Count[4] = {};
    std::vector<std::string> Examples;
};

// An empty total gives 0.0% instead of a division by zero, as when no code in the file was
// readable. One of three gives 33.3%.
std::string Percent(int part, int whole)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
    return text;
}

int Usage()
{
    std::cerr << "usage: protocol_survey CODES.tsv [--examples N] [--codes OUT.tsv]\n";
    return 2;
}

}  // namespace

// Returns 2 for a bad command line, 1 when the input cannot be opened and 0 once the report is
// printed, however many codes were judged wrong.
int main(int argc, char** argv)
{
    std::string input, codesOut;
    int examples = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last, without its value, fails this test and falls through to the
        // "--" branch, which prints the usage. A second file name ends there too.
        if (arg == "--examples" && i + 1 < argc)
            examples = std::stoi(argv[++i]);
        else if (arg == "--codes" && i + 1 < argc)
            codesOut = argv[++i];
        else if (arg.starts_with("--") || !input.empty())
            return Usage();
        else
            input = arg;
    }
    if (input.empty())
        return Usage();
    std::ifstream in(input);
    if (!in) {
        std::cerr << "protocol_survey: cannot read " << input << "\n";
        return 1;
    }
    const std::vector<RealCode> codes = ParseCodes(in);
    std::ofstream verdicts;
    if (!codesOut.empty())
        verdicts.open(codesOut);

    ImportAnalyzer analyzer;
    std::map<std::string, Tally> byProtocol;
    Tally all;
    int unreadable = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const RealCode& code : codes) {
        bool readable = false;
        const auto ours = analyzer.Analyze(code.Code, &readable);
        // Unreadable codes are only counted: they enter no tally, so they do not lower the
        // percentages, and they get no line in the verdict file.
        if (!readable) {
            ++unreadable;
            continue;
        }
        const Verdict verdict = Judge(code.Truths, ours);
        // The judgement sees all the truths of a code, but its row is chosen by the first alone,
        // so each code counts in exactly one row. This needs at least one truth per code.
        Tally& tally = byProtocol[code.Truths.front().Protocol];
        // Both tallies are updated together, which keeps the overall counts equal to the sums of
        // the rows.
        for (Tally* t : {&tally, &all}) {
            ++t->Codes;
            ++t->Count[static_cast<int>(verdict)];
        }
        // Keeps the first failures in file order, up to the limit for each protocol. The cast
        // makes the comparison signed, so a limit of zero or below keeps none.
        if (verdict != Verdict::Right && static_cast<int>(tally.Examples.size()) < examples)
            tally.Examples.push_back("- `" + code.Source + "`: truth " + TruthText(code.Truths) + "; ours " +
                                     ProtocolText(ours) + " (" + VerdictName(verdict) + ")\n  `" + code.Code +
                                     "`\n");
        if (verdicts.is_open())
            verdicts << code.Source << '\t' << VerdictName(verdict) << '\t' << ProtocolText(ours) << '\t'
                     << TruthText(code.Truths) << '\n';
    }
    // Covers the analysis, the judging and the writing of verdicts, but not the parsing of the
    // input, which was finished before the clock started.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::cout << "Codes: " << all.Codes << " (unreadable: " << unreadable << "), right: "
              << all.Count[0] << " = **" << Percent(all.Count[0], all.Codes) << "**; wrong fields "
              << all.Count[1] << ", wrong protocol " << all.Count[2] << ", none " << all.Count[3] << " ("
              << seconds << " s)\n\n";
    // A map cannot be ordered by its values, so the rows are copied out. They arrive sorted by
    // name, and the stable sort keeps that order among protocols with equally many codes.
    std::vector<std::pair<std::string, Tally>> rows(byProtocol.begin(), byProtocol.end());
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.Codes > b.second.Codes; });
    std::cout << "| DecodeIR protocol | codes | right | wrong fields | wrong protocol | none | right % |\n"
                 "|---|---:|---:|---:|---:|---:|---:|\n";
    for (const auto& [name, t] : rows)
        std::cout << "| " << name << " | " << t.Codes << " | " << t.Count[0] << " | " << t.Count[1] << " | "
                  << t.Count[2] << " | " << t.Count[3] << " | " << Percent(t.Count[0], t.Codes) << " |\n";
    if (examples > 0) {
        std::cout << "\n### Failing examples\n";
        for (const auto& [name, t] : rows) {
            // A protocol without a kept failure gets no heading.
            if (t.Examples.empty())
                continue;
            std::cout << "\n#### " << name << " (" << Percent(t.Count[0], t.Codes) << " right of " << t.Codes
                      << ")\n";
            for (const std::string& example : t.Examples)
                std::cout << example;
        }
    }
    return 0;
}
