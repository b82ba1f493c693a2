#include "exchange/flipper_format.h"
#include "base/text.h"

#include <charconv>
#include <map>
#include <optional>
#include <sstream>

#include "exchange/signal_bounds.h"
#include "exchange/text_lines.h"
#include "protocol/protocol_analysis.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

// The space after a last mark that has none in the data.
constexpr std::int64_t kLastMarkGap = 100'000;  // microseconds

// Durations a raw signal may hold: twice the pulses of a row, since no
// longer signal can be stored; more are counted, not kept.
constexpr std::size_t kMostRawValues = 2 * kSlotPulses;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Block {
    int FirstLine = 0;
    std::map<std::string, std::string, std::less<>> Keys;
    std::map<std::string, int, std::less<>> KeyLines;
    // Raw data as it is read, which may come on several "data:" lines.
    std::vector<std::int64_t> Data;
    std::int64_t DataCount = 0;
    std::optional<ImportError> DataError;
};

// "07 00 00 00" as a number, least significant byte first.
std::optional<std::uint32_t> LittleEndian(std::string_view text)
{
    const std::vector<std::string_view> bytes = Words(text);
    if (bytes.empty() || bytes.size() > 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned byte = 0;
        const std::string_view b = bytes[i];
        const auto [end, error] = std::from_chars(b.data(), b.data() + b.size(), byte, 16);
        if (b.size() != 2 || error != std::errc{} || end != b.data() + b.size())
            return std::nullopt;
        value |= byte << (8 * i);
    }
    return value;
}

bool IsFlipperFiletype(std::string_view value)
{
    return value == kFlipperFiletype || value == kFlipperLibraryFiletype;
}

class Reader {
public:
    explicit Reader(CodeSink& sink) : sink_(sink) {}

    void Line(int number, std::string_view line)
    {
        if (number == 1 && line.starts_with(kByteOrderMark))
            line.remove_prefix(kByteOrderMark.size());
        line = TrimBlanks(line);
        if (line.empty())
            return;
        if (line.front() == '#') {
            Close();
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            Error(number, {"not a \"key: value\" line", kFlipperNotKeyValueText});
            return;
        }
        const std::string key(TrimBlanks(line.substr(0, colon)));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (key == "Filetype" || key == "Version") {
            if (key == "Filetype")
                sawFiletype_ = IsFlipperFiletype(value);
            return;
        }
        if (key == "name") {
            Close();
            block_ = Block{};
            block_.FirstLine = number;
            open_ = true;
        } else if (!open_) {
            Error(number, {"\"" + key + "\" outside a signal (a signal starts with \"name:\")",
                           FlipperOutsideSignalText(key)});
            return;
        }
        block_.KeyLines.try_emplace(key, number);
        if (key == "data")
            AddData(number, value);
        else
            block_.Keys[key] = std::string(value);
    }

    void Finish()
    {
        Close();
        if (!sawFiletype_)
            sink_.Error({1, Reason{"not a Flipper IR file (no \"Filetype: IR signals file\" or \"Filetype: IR library file\")",
                                   kFlipperNotIrFileText}});
        else if (!any_)
            sink_.Error({0, Reason{"no signal in the file", kFlipperNoSignalText}});
    }

private:
    void Error(int line, Reason reason, std::string name = {})
    {
        any_ = true;
        sink_.Error({line, std::move(reason), std::move(name)});
    }

    int LineOf(std::string_view key) const
    {
        const auto found = block_.KeyLines.find(key);
        return found == block_.KeyLines.end() ? block_.FirstLine : found->second;
    }

    std::string Key(std::string_view key) const
    {
        const auto found = block_.Keys.find(key);
        return found == block_.Keys.end() ? std::string() : found->second;
    }

    void AddData(int number, std::string_view text)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
                ++at;
            const std::size_t start = at;
            while (at < text.size() && text[at] != ' ' && text[at] != '\t')
                ++at;
            if (at == start)
                break;
            const std::string_view word = text.substr(start, at - start);
            ++block_.DataCount;
            if (block_.DataError || block_.Data.size() == kMostRawValues)
                continue;
            const std::optional<std::int64_t> value = ParseCount(word);
            if (!value) {
                const std::string shown(word.substr(0, 16));
                block_.DataError = ImportError{number, Reason{"\"" + shown + "\" in data is not a duration in microseconds",
                                                              FlipperDataNotDurationText(shown)}};
                continue;
            }
            if (const auto problem = DurationProblem(*value)) {
                const std::string at = std::to_string(block_.DataCount);
                block_.DataError = ImportError{number, Prefixed("value " + at + " of data: ", FlipperDataPrefixText(at), *problem)};
                continue;
            }
            block_.Data.push_back(*value);
        }
    }

    void Close()
    {
        if (!open_)
            return;
        open_ = false;
        any_ = true;
        const std::string name = Key("name");
        const std::string type = Key("type");
        std::optional<IrSignal> signal;
        if (type == "raw")
            signal = Raw(name);
        else if (type == "parsed")
            signal = Parsed(name);
        else
            Error(LineOf("type"), {"type \"" + type + "\" is neither raw nor parsed",
                                   FlipperUnknownTypeText(type)}, name);
        if (signal)
            sink_.Code({name, block_.FirstLine, std::move(*signal)});
    }

    std::optional<IrSignal> Raw(const std::string& name)
    {
        const std::optional<std::int64_t> hz = ParseCount(Key("frequency"));
        if (!hz) {
            Error(LineOf("frequency"), {"frequency \"" + Key("frequency") + "\" is not a carrier in Hz",
                                        FlipperBadFrequencyText(Key("frequency"))}, name);
            return std::nullopt;
        }
        if (const auto problem = CarrierProblem(*hz)) {
            Error(LineOf("frequency"), Prefixed("frequency: ", "frequency: ", *problem), name);
            return std::nullopt;
        }
        if (block_.DataError) {
            Error(block_.DataError->Line, {block_.DataError->Message, block_.DataError->Japanese}, name);
            return std::nullopt;
        }
        if (block_.DataCount == 0) {
            Error(LineOf("data"), {"no data", kFlipperNoDataText}, name);
            return std::nullopt;
        }
        if (block_.DataCount > static_cast<std::int64_t>(kMostRawValues)) {
            const std::string pulses = std::to_string((block_.DataCount + 1) / 2);
            Error(LineOf("data"), {"its " + pulses + " pulses are more than the 512 a row holds",
                                   FlipperTooManyPulsesText(pulses)}, name);
            return std::nullopt;
        }
        const std::vector<std::int64_t>& data = block_.Data;
        IrSignal signal;
        signal.CarrierTenths = CarrierTenthsOfHz(*hz);
        for (std::size_t i = 0; i < data.size(); i += 2) {
            const std::int64_t space = i + 1 < data.size() ? data[i + 1] : kLastMarkGap;
            signal.Once.push_back({static_cast<std::int32_t>(data[i]), static_cast<std::int32_t>(data[i] + space)});
        }
        return signal;
    }

    std::optional<IrSignal> Parsed(const std::string& name)
    {
        const std::string protocol = Key("protocol");
        const std::optional<std::uint32_t> address = LittleEndian(Key("address"));
        const std::optional<std::uint32_t> command = LittleEndian(Key("command"));
        if (!address || !command) {
            Error(LineOf(address ? "command" : "address"),
                  {"address and command must be hexadecimal bytes (\"07 00 00 00\")",
                   kFlipperBadBytesText},
                  name);
            return std::nullopt;
        }
        std::optional<IrSignal> signal = FlipperPulses({protocol, *address, *command});
        if (!signal)
            Error(LineOf("protocol"), {"protocol \"" + protocol + "\" is not known",
                                       FlipperUnknownProtocolText(protocol)}, name);
        return signal;
    }

    CodeSink& sink_;
    Block block_;
    bool open_ = false;
    bool any_ = false;
    bool sawFiletype_ = false;
};

// The parsed signal of `match`, the protocol of `signal`, when the Flipper's
// own encoding of it is analysed as the same protocol with the same fields
// and repeats as `signal` does (a single frame stays one).
std::optional<FlipperSignal> ParsedAsSent(const ProtocolMatch& match, const IrSignal& signal)
{
    const auto parsed = FlipperParsed(match);
    if (!parsed)
        return std::nullopt;
    const auto sent = FlipperPulses(*parsed);
    if (!sent || sent->Repeat.empty() != signal.Repeat.empty())
        return std::nullopt;
    // The Flipper starts its toggle at 0: a toggle is no part of the code.
    const auto withoutToggle = [](std::vector<std::pair<std::string, long long>> fields) {
        std::erase_if(fields, [](const auto& field) { return field.first == "T"; });
        return fields;
    };
    const auto again = AnalyzeProtocol(HeldPulses(*sent), sent->CarrierTenths * 100.0);
    if (!again || again->Name != match.Name || withoutToggle(again->Fields) != withoutToggle(match.Fields))
        return std::nullopt;
    return parsed;
}

}  // namespace

void ReadFlipper(std::istream& in, CodeSink& sink)
{
    Reader reader(sink);
    ForEachStreamLine(in, [&](int number, std::string_view line) { reader.Line(number, line); });
    reader.Finish();
}

ImportedCodes ReadFlipper(std::string_view text)
{
    std::istringstream in{std::string(text)};
    CollectingSink sink;
    ReadFlipper(in, sink);
    return sink.Take();
}

std::string WriteFlipper(const std::vector<NamedSignal>& codes)
{
    std::string text = std::string("Filetype: ") + kFlipperFiletype + "\nVersion: 1\n";
    for (const NamedSignal& code : codes) {
        const std::vector<Pulse> held = HeldPulses(code.Signal);
        const std::int64_t carrierHz = std::int64_t{code.Signal.CarrierTenths} * 100;
        text += "# \nname: " + code.Name + '\n';
        // A code in a protocol the Flipper knows goes as its parsed signal,
        // when what the Flipper sends for it is the same protocol, repeats
        // included (its NEC repeats by ditto: an NEC2 code stays raw).
        const auto match = AnalyzeProtocol(held, static_cast<double>(carrierHz));
        if (const auto parsed = match ? ParsedAsSent(*match, code.Signal) : std::nullopt) {
            text += "type: parsed\nprotocol: " + parsed->Protocol + "\naddress: " + FlipperHex(parsed->Address)
                    + "\ncommand: " + FlipperHex(parsed->Command) + '\n';
            continue;
        }
        text += "type: raw\nfrequency: " + std::to_string(carrierHz) + "\nduty_cycle: 0.330000\ndata:";
        for (const Pulse& pulse : held)
            text += ' ' + std::to_string(pulse.High) + ' ' + std::to_string(pulse.Width - pulse.High);
        text += '\n';
    }
    return text;
}

}  // namespace qmx5
