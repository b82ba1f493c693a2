#include "exchange/flipper_format.h"

#include <charconv>
#include <map>
#include <optional>

#include "exchange/text_lines.h"
#include "protocol/protocol_analysis.h"

namespace qmx5 {
namespace {

// The space after a last mark that has none in the data.
constexpr std::int64_t kLastMarkGap = 100'000;  // microseconds

struct Block {
    int FirstLine = 0;
    std::map<std::string, std::string, std::less<>> Keys;
    std::map<std::string, int, std::less<>> KeyLines;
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

class Reader {
public:
    void Line(int number, std::string_view line)
    {
        line = TrimBlanks(line);
        if (line.empty())
            return;
        if (line.front() == '#') {
            Close();
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            Error(number, "not a \"key: value\" line");
            return;
        }
        const std::string key(TrimBlanks(line.substr(0, colon)));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (key == "Filetype" || key == "Version") {
            if (key == "Filetype")
                sawFiletype_ = value == kFlipperFiletype;
            return;
        }
        if (key == "name") {
            Close();
            block_ = Block{number, {}, {}};
            open_ = true;
        } else if (!open_) {
            Error(number, "\"" + key + "\" outside a signal (a signal starts with \"name:\")");
            return;
        }
        // Long raw data may come on several "data:" lines.
        std::string& stored = block_.Keys[key];
        stored = key == "data" && !stored.empty() ? stored + ' ' + std::string(value) : std::string(value);
        block_.KeyLines.try_emplace(key, number);
    }

    ImportedCodes Finish()
    {
        Close();
        if (!sawFiletype_)
            result_.Errors.insert(result_.Errors.begin(), {1, "not a Flipper IR signals file (no \"Filetype: IR signals file\")"});
        else if (result_.Codes.empty() && result_.Errors.empty())
            result_.Errors.push_back({0, "no signal in the file"});
        return std::move(result_);
    }

private:
    void Error(int line, std::string message) { result_.Errors.push_back({line, std::move(message)}); }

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

    void Close()
    {
        if (!open_)
            return;
        open_ = false;
        const std::string name = Key("name");
        const std::string type = Key("type");
        std::optional<IrSignal> signal;
        if (type == "raw")
            signal = Raw(name);
        else if (type == "parsed")
            signal = Parsed(name);
        else
            Error(LineOf("type"), "signal \"" + name + "\": type \"" + type + "\" is neither raw nor parsed");
        if (signal)
            result_.Codes.push_back({name, block_.FirstLine, std::move(*signal)});
    }

    std::optional<IrSignal> Raw(const std::string& name)
    {
        const std::optional<std::int64_t> hz = ParseCount(Key("frequency"));
        if (!hz || CarrierTenthsOfHz(*hz) == 0) {
            Error(LineOf("frequency"), "signal \"" + name + "\": frequency \"" + Key("frequency")
                                           + "\" is not a carrier in Hz");
            return std::nullopt;
        }
        const std::string text = Key("data");
        const std::vector<std::string_view> words = Words(text);
        if (words.empty()) {
            Error(LineOf("data"), "signal \"" + name + "\" has no data");
            return std::nullopt;
        }
        std::vector<std::int64_t> data;
        data.reserve(words.size());
        for (std::string_view word : words) {
            const std::optional<std::int64_t> value = ParseCount(word);
            if (!value) {
                Error(LineOf("data"), "signal \"" + name + "\": \"" + std::string(word)
                                          + "\" in data is not a duration in microseconds");
                return std::nullopt;
            }
            data.push_back(*value);
        }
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
                  "signal \"" + name + "\": address and command must be hexadecimal bytes (\"07 00 00 00\")");
            return std::nullopt;
        }
        std::optional<IrSignal> signal = FlipperPulses({protocol, *address, *command});
        if (!signal)
            Error(LineOf("protocol"), "signal \"" + name + "\": protocol \"" + protocol + "\" is not known");
        return signal;
    }

    ImportedCodes result_;
    Block block_;
    bool open_ = false;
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

ImportedCodes ReadFlipper(std::string_view text)
{
    Reader reader;
    ForEachLine(text, [&](int number, std::string_view line) { reader.Line(number, line); });
    return reader.Finish();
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
