#pragma once
// Real remote codes with what DecodeIR made of them, and the judgement of our
// analysis against it. The codes come as lines of scripts/lirc_db_codes.py
// (or scripts/flipper_db_codes.py, whose truth is what the Flipper sends):
//   source <TAB> truth <TAB> code
// truth being DecodeIR's decodes, "|" between them, each
// "protocol;device;subdevice;function;misc" (-1: not given).
//
// Each code is learned the way an imported code is (the capture the
// board would send for it, learned by the headless pipeline) and the slot it
// went into is analysed, as the lane caption and `qmx5ctl decode --protocol`
// do.
//
// DecodeIR's names are read in the public list's spelling:
// - case, spaces and "_" do not count ("G.I. Cable{1}" is "G.I.Cable{1}");
// - "NEC", "NECx" and "48-NEC" (one frame, so the repeat form is unknown) take
//   the name alone or with a 1 or a 2 after it;
// - "Tivo unit=N" is "TiVo" with U=N (its D=133 S=48 are constants the public
//   list does not print); "Kaseikyo-M.N" is "Kaseikyo" with M and
//   N, or the name the public list gives that maker's codes ("SharpDVD" for
//   170.90, "Mitsubishi-K" for 35.203, "Fujitsu" for 20.99).
// A code is right when the name matches one of DecodeIR's decodes and so do
// D, S and F: a subdevice of -1 (DecodeIR leaves out an S implied by D) wants
// no S printed. Fields DecodeIR reports only in its free-text "misc" (T, E,
// ...) are not compared.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/flipper_format.h"
#include "exchange/pronto_format.h"
#include "protocol/slot_protocol.h"
#include "table/learn_table.h"
#include "tool/capture_learner.h"

namespace qmx5::decodeir {

struct Truth {
    std::string Protocol;  // as DecodeIR spells it
    long long Device = -1, Subdevice = -1, Function = -1;
    std::string Misc;
};

struct RealCode {
    std::string Source;
    std::vector<Truth> Truths;
    std::string Code;  // Pronto Hex, or "flipper:PROTOCOL:ADDRESS BYTES:COMMAND BYTES"
};

inline std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        parts.emplace_back(text.substr(start, end - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

// One code of a line; nothing for a comment ("#"), an empty or a malformed line.
inline std::optional<RealCode> ParseLine(std::string_view line)
{
    if (line.empty() || line.front() == '#')
        return std::nullopt;
    const std::vector<std::string> columns = Split(line, '\t');
    if (columns.size() != 3)
        return std::nullopt;
    RealCode code{columns[0], {}, columns[2]};
    for (const std::string& decode : Split(columns[1], '|')) {
        const std::vector<std::string> fields = Split(decode, ';');
        if (fields.size() != 5)
            return std::nullopt;
        try {
            code.Truths.push_back({fields[0], std::stoll(fields[1]), std::stoll(fields[2]), std::stoll(fields[3]),
                                   fields[4]});
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return code;
}

inline std::vector<RealCode> ParseCodes(std::istream& in)
{
    std::vector<RealCode> codes;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (auto code = ParseLine(line))
            codes.push_back(std::move(*code));
    }
    return codes;
}

inline std::string NameKey(std::string_view name)
{
    std::string key;
    for (const char c : name)
        if (c != ' ' && c != '_')
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

inline std::optional<long long> Field(const ProtocolMatch& match, std::string_view name)
{
    for (const auto& [field, value] : match.Fields)
        if (field == name)
            return value;
    return std::nullopt;
}

// DecodeIR's name as a key in the public list's spelling, and the fields its
// name carries.
struct Expectation {
    std::string Name;
    std::vector<std::pair<std::string, long long>> Fields;
};

inline Expectation Expect(const Truth& truth)
{
    Expectation expected{NameKey(truth.Protocol), {}};
    long long a = 0, b = 0;
    char end = 0;
    if (std::sscanf(expected.Name.c_str(), "tivounit=%lld%c", &a, &end) == 1)
        expected = {"tivo", {{"U", a}}};
    else if (std::sscanf(expected.Name.c_str(), "kaseikyo-%lld.%lld%c", &a, &b, &end) == 2)
        expected = {"kaseikyo", {{"M", a}, {"N", b}}};
    return expected;
}

// The public list names some makers' Kaseikyo codes, which DecodeIR 2.40
// still called "Kaseikyo-M.N": the name stands for M and N.
inline std::optional<std::string> NamedKaseikyo(const Expectation& expected)
{
    if (expected.Name != "kaseikyo")
        return std::nullopt;
    const long long m = expected.Fields[0].second, n = expected.Fields[1].second;
    if (m == 170 && n == 90)
        return "sharpdvd";
    if (m == 35 && n == 203)
        return "mitsubishi-k";
    if (m == 20 && n == 99)
        return "fujitsu";
    return std::nullopt;
}

inline bool NameMatches(const Expectation& expected, std::string_view ours)
{
    const std::string got = NameKey(ours);
    if (got == expected.Name)
        return true;
    const bool oneFrameNec = expected.Name == "nec" || expected.Name == "necx" || expected.Name == "48-nec";
    return oneFrameNec && (got == expected.Name + "1" || got == expected.Name + "2");
}

inline bool FieldsMatch(const Truth& truth, const Expectation& expected, const ProtocolMatch& match)
{
    const auto device = Field(match, "D");
    const auto subdevice = Field(match, "S");
    const auto function = Field(match, "F");
    // TiVo's D=133 S=48 are constants of the protocol, not parameters.
    if (expected.Name == "tivo")
        return function == truth.Function && Field(match, "U") == expected.Fields[0].second;
    if (truth.Device >= 0 && device != truth.Device)
        return false;
    // NECx's S defaults to D: DecodeIR prints it, the public list leaves it out.
    const bool impliedS = expected.Name.starts_with("necx") && truth.Subdevice == truth.Device;
    if (truth.Subdevice >= 0 ? subdevice != truth.Subdevice && !(impliedS && !subdevice)
                             : subdevice.has_value())
        return false;
    if (truth.Function >= 0 && function != truth.Function)
        return false;
    for (const auto& [name, value] : expected.Fields)
        if (Field(match, name) != value)
            return false;
    return true;
}

enum class Verdict { Right, WrongFields, WrongProtocol, None };

inline Verdict Judge(const std::vector<Truth>& truths, const std::optional<ProtocolMatch>& ours)
{
    if (!ours)
        return Verdict::None;
    Verdict verdict = Verdict::WrongProtocol;
    for (const Truth& truth : truths) {
        Expectation expected = Expect(truth);
        if (const auto named = NamedKaseikyo(expected); named && NameKey(ours->Name) == *named)
            expected = {*named, {}};
        if (!NameMatches(expected, ours->Name))
            continue;
        if (FieldsMatch(truth, expected, *ours))
            return Verdict::Right;
        verdict = Verdict::WrongFields;
    }
    return verdict;
}

inline const char* VerdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Right: return "right";
    case Verdict::WrongFields: return "wrong fields";
    case Verdict::WrongProtocol: return "wrong protocol";
    case Verdict::None: return "none";
    }
    return "";
}

// DecodeIR's decodes as text: "NEC D=32 S=159 F=0 (no repeat)", " | " between.
inline std::string TruthText(const std::vector<Truth>& truths)
{
    std::string text;
    for (const Truth& truth : truths) {
        if (!text.empty())
            text += " | ";
        text += truth.Protocol;
        if (truth.Device >= 0)
            text += " D=" + std::to_string(truth.Device);
        if (truth.Subdevice >= 0)
            text += " S=" + std::to_string(truth.Subdevice);
        if (truth.Function >= 0)
            text += " F=" + std::to_string(truth.Function);
        if (!truth.Misc.empty())
            text += " (" + truth.Misc + ")";
    }
    return text;
}

// A parsed signal of a Flipper file from "flipper:PROTOCOL:ADDRESS:COMMAND".
inline std::string FlipperFileOf(std::string_view code)
{
    const std::vector<std::string> parts = Split(code.substr(code.find(':') + 1), ':');
    if (parts.size() != 3)
        return {};
    return "Filetype: IR signals file\nVersion: 1\n#\nname: Code\ntype: parsed\nprotocol: " + parts[0] +
           "\naddress: " + parts[1] + "\ncommand: " + parts[2] + "\n";
}

// Learns codes as the import does and analyses the slot each went into.
class ImportAnalyzer {
public:
    // Nothing when the code does not read.
    std::optional<ProtocolMatch> Analyze(const std::string& code, bool* readable = nullptr)
    {
        const ImportedCodes read = code.starts_with("flipper:") ? ReadFlipper(FlipperFileOf(code)) : ReadPronto(code);
        if (readable)
            *readable = read.Codes.size() == 1;
        if (read.Codes.size() != 1)
            return std::nullopt;
        if (!learner_ || learner_->Table().Row() >= kTableRows)
            learner_ = std::make_unique<CaptureLearner>();
        learner_->ClearWave();
        const int row = learner_->Learn(CaptureOf(read.Codes.front().Signal));
        return AnalyzeSlot(learner_->Slot(), learner_->Table().Cell(ColCarry, row));
    }

private:
    std::unique_ptr<CaptureLearner> learner_;
};

}  // namespace qmx5::decodeir
