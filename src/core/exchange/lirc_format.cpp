#include "exchange/lirc_format.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "exchange/lirc_space_encoding.h"
#include "exchange/text_lines.h"

namespace qmx5 {
namespace {

constexpr std::int64_t kDefaultFrequency = 38'000;  // Hz, when a remote names none
constexpr std::int64_t kDefaultGap = 100'000;       // microseconds, for a raw remote without one

// Flags the expansion follows; the others name encodings it cannot expand.
constexpr std::array<std::string_view, 7> kKnownFlags{"SPACE_ENC", "RAW_CODES", "CONST_LENGTH", "NO_HEAD_REP",
                                                      "NO_FOOT_REP", "REPEAT_HEADER", "REVERSE"};

struct RawCode {
    std::string Name;
    int Line = 0;
    std::vector<std::int64_t> Durations;
};

struct Code {
    std::string Name;
    int Line = 0;
    std::uint64_t Value = 0;
};

struct Remote {
    std::string Name;
    int Line = 0;
    std::map<std::string, std::vector<std::string>, std::less<>> Params;
    std::vector<std::string> Flags;
    std::vector<Code> Codes;
    std::vector<RawCode> RawCodes;
    std::string Problem;  // set when a value of the remote is bad
    int ProblemLine = 0;
};

// The values of a remote, read when it is expanded.
class RemoteValues {
public:
    explicit RemoteValues(const Remote& remote) : remote_(remote) {}

    std::optional<std::int64_t> Number(std::string_view key, std::int64_t fallback, std::string& why) const
    {
        const auto found = remote_.Params.find(key);
        if (found == remote_.Params.end() || found->second.empty())
            return fallback;
        const std::optional<std::uint64_t> value = ParseLircNumber(found->second.front());
        if (!value || *value > 1'000'000'000) {
            why = std::string(key) + " \"" + found->second.front() + "\" is not a number";
            return std::nullopt;
        }
        return static_cast<std::int64_t>(*value);
    }

    std::optional<LircPair> Durations(std::string_view key, std::string& why) const
    {
        const auto found = remote_.Params.find(key);
        if (found == remote_.Params.end())
            return LircPair{};
        LircPair pair;
        std::array<std::int64_t*, 2> fields{&pair.Mark, &pair.Space};
        for (std::size_t i = 0; i < found->second.size() && i < 2; ++i) {
            const std::optional<std::int64_t> value = ParseCount(found->second[i]);
            if (!value) {
                why = std::string(key) + " \"" + found->second[i] + "\" is not a duration";
                return std::nullopt;
            }
            *fields[i] = *value;
        }
        return pair;
    }

    bool Flag(std::string_view flag) const
    {
        return std::find(remote_.Flags.begin(), remote_.Flags.end(), flag) != remote_.Flags.end();
    }

private:
    const Remote& remote_;
};

class Reader {
public:
    void Line(int number, std::string_view line)
    {
        const std::size_t hash = line.find('#');
        const std::vector<std::string_view> words = Words(line.substr(0, hash));
        if (words.empty())
            return;
        const std::string_view first = words.front();
        const std::string_view second = words.size() > 1 ? words[1] : std::string_view{};
        if (first == "begin" && second == "remote") {
            remote_ = Remote{};
            remote_.Line = number;
            inRemote_ = true;
            section_.clear();
            return;
        }
        if (!inRemote_) {
            result_.Errors.push_back({number, "\"" + std::string(first) + "\" outside a remote"});
            return;
        }
        if (first == "end" && second == "remote") {
            Expand();
            inRemote_ = false;
            ++remotes_;
            return;
        }
        if (first == "begin" && (second == "codes" || second == "raw_codes")) {
            section_ = second;
            return;
        }
        if (first == "end") {
            section_.clear();
            return;
        }
        if (section_ == "codes")
            CodeLine(number, words);
        else if (section_ == "raw_codes")
            RawLine(number, words);
        else
            Param(words);
    }

    ImportedCodes Finish(int lastLine)
    {
        if (inRemote_)
            result_.Errors.push_back({lastLine, "remote \"" + remote_.Name + "\" has no \"end remote\""});
        if (remotes_ == 0 && result_.Errors.empty())
            result_.Errors.push_back({0, "no remote in the file"});
        return std::move(result_);
    }

private:
    void Problem(int number, std::string why)
    {
        if (remote_.Problem.empty()) {
            remote_.Problem = std::move(why);
            remote_.ProblemLine = number;
        }
    }

    void Param(const std::vector<std::string_view>& words)
    {
        const std::string key(words.front());
        if (key == "name") {
            remote_.Name = words.size() > 1 ? std::string(words[1]) : std::string();
            return;
        }
        if (key == "flags") {
            for (std::size_t i = 1; i < words.size(); ++i) {
                std::string_view flags = words[i];
                while (!flags.empty()) {
                    const std::size_t bar = flags.find('|');
                    if (bar != 0)
                        remote_.Flags.emplace_back(flags.substr(0, bar));
                    flags.remove_prefix(bar == std::string_view::npos ? flags.size() : bar + 1);
                }
            }
            return;
        }
        std::vector<std::string>& values = remote_.Params[key];
        values.assign(words.begin() + 1, words.end());
    }

    void CodeLine(int number, const std::vector<std::string_view>& words)
    {
        const std::optional<std::uint64_t> value = words.size() > 1 ? ParseLircNumber(words[1]) : std::nullopt;
        if (!value) {
            Problem(number, "code \"" + std::string(words.front()) + "\" has no number");
            return;
        }
        remote_.Codes.push_back({std::string(words.front()), number, *value});
    }

    void RawLine(int number, const std::vector<std::string_view>& words)
    {
        if (words.front() == "name") {
            remote_.RawCodes.push_back({words.size() > 1 ? std::string(words[1]) : std::string(), number, {}});
            return;
        }
        if (remote_.RawCodes.empty()) {
            Problem(number, "durations before the first \"name\" of raw_codes");
            return;
        }
        for (std::string_view word : words) {
            const std::optional<std::int64_t> value = ParseCount(word);
            if (!value) {
                Problem(number, "\"" + std::string(word) + "\" is not a duration in microseconds");
                return;
            }
            remote_.RawCodes.back().Durations.push_back(*value);
        }
    }

    void Refuse(int line, const std::string& why)
    {
        result_.Errors.push_back({line, "remote \"" + remote_.Name + "\" cannot be expanded: " + why});
    }

    void Expand()
    {
        if (!remote_.Problem.empty()) {
            Refuse(remote_.ProblemLine, remote_.Problem);
            return;
        }
        for (const std::string& flag : remote_.Flags) {
            if (std::find(kKnownFlags.begin(), kKnownFlags.end(), flag) == kKnownFlags.end()) {
                Refuse(remote_.Line, "flag " + flag + " is not taken");
                return;
            }
        }
        const RemoteValues remote(remote_);
        std::string why;
        const std::optional<std::int64_t> hz = remote.Number("frequency", kDefaultFrequency, why);
        if (!hz || CarrierTenthsOfHz(*hz) == 0) {
            Refuse(remote_.Line, hz ? "frequency " + std::to_string(*hz) + " is no carrier" : why);
            return;
        }
        if (remote_.Codes.empty() && remote_.RawCodes.empty()) {
            Refuse(remote_.Line, "no codes");
            return;
        }
        const std::int32_t carrier = CarrierTenthsOfHz(*hz);
        if (!remote_.RawCodes.empty())
            ExpandRaw(remote, carrier);
        if (!remote_.Codes.empty())
            ExpandSpaceEncoded(remote, carrier);
    }

    void ExpandRaw(const RemoteValues& remote, std::int32_t carrier)
    {
        std::string why;
        const std::optional<std::int64_t> gap = remote.Number("gap", kDefaultGap, why);
        if (!gap) {
            Refuse(remote_.Line, why);
            return;
        }
        for (const RawCode& code : remote_.RawCodes) {
            if (code.Durations.empty()) {
                Refuse(code.Line, "raw code \"" + code.Name + "\" has no durations");
                continue;
            }
            IrSignal signal;
            signal.CarrierTenths = carrier;
            const std::vector<std::int64_t>& d = code.Durations;
            for (std::size_t i = 0; i < d.size(); i += 2) {
                const std::int64_t space = i + 1 < d.size() ? d[i + 1] : *gap;
                signal.Once.push_back({static_cast<std::int32_t>(d[i]), static_cast<std::int32_t>(d[i] + space)});
            }
            result_.Codes.push_back({code.Name, code.Line, std::move(signal)});
        }
    }

    void ExpandSpaceEncoded(const RemoteValues& remote, std::int32_t carrier)
    {
        LircTimings t;
        std::string why;
        const auto pair = [&](std::string_view key, LircPair& into) {
            const std::optional<LircPair> value = remote.Durations(key, why);
            if (value)
                into = *value;
            return value.has_value();
        };
        const auto number = [&](std::string_view key, std::int64_t& into) {
            const std::optional<std::int64_t> value = remote.Number(key, 0, why);
            if (value)
                into = *value;
            return value.has_value();
        };
        const bool ok = pair("header", t.header) && pair("one", t.one) && pair("zero", t.zero)
                        && pair("foot", t.foot) && pair("pre", t.pre) && pair("post", t.post)
                        && pair("repeat", t.repeat) && number("plead", t.plead) && number("ptrail", t.ptrail)
                        && number("gap", t.gap) && number("repeat_gap", t.repeatGap) && number("bits", t.bits)
                        && number("pre_data_bits", t.preBits) && number("post_data_bits", t.postBits);
        if (!ok) {
            Refuse(remote_.Line, why);
            return;
        }
        const auto data = [&](std::string_view key, std::uint64_t& into) {
            const auto found = remote_.Params.find(key);
            if (found == remote_.Params.end() || found->second.empty())
                return true;
            const std::optional<std::uint64_t> value = ParseLircNumber(found->second.front());
            if (value)
                into = *value;
            return value.has_value();
        };
        if (!data("pre_data", t.preData) || !data("post_data", t.postData)) {
            Refuse(remote_.Line, "pre_data or post_data is not a number");
            return;
        }
        if (t.bits <= 0 || t.bits > 64 || t.preBits > 64 || t.postBits > 64) {
            Refuse(remote_.Line, "bits must be 1 to 64");
            return;
        }
        if (t.one.Mark + t.one.Space == 0 || t.zero.Mark + t.zero.Space == 0) {
            Refuse(remote_.Line, "no timing for one or zero");
            return;
        }
        t.constLength = remote.Flag("CONST_LENGTH");
        t.noHeadRep = remote.Flag("NO_HEAD_REP");
        t.noFootRep = remote.Flag("NO_FOOT_REP");
        t.repeatHeader = remote.Flag("REPEAT_HEADER");
        t.reverse = remote.Flag("REVERSE");
        const bool repeatCode = t.repeat.Mark > 0 || t.repeat.Space > 0;
        for (const Code& code : remote_.Codes) {
            IrSignal signal;
            signal.CarrierTenths = carrier;
            signal.Once = LircFrame(t, code.Value, false);
            signal.Repeat = repeatCode ? LircRepeatFrame(t) : LircFrame(t, code.Value, true);
            result_.Codes.push_back({code.Name, code.Line, std::move(signal)});
        }
    }

    ImportedCodes result_;
    Remote remote_;
    bool inRemote_ = false;
    std::string section_;
    int remotes_ = 0;
};

}  // namespace

ImportedCodes ReadLirc(std::string_view text)
{
    Reader reader;
    int last = 0;
    ForEachLine(text, [&](int number, std::string_view line) {
        reader.Line(number, line);
        last = number;
    });
    return reader.Finish(last);
}

std::string WriteLirc(const std::vector<NamedSignal>& codes)
{
    std::string text = "# Raw codes written by the Q-MX5 tool.\n";
    for (const NamedSignal& code : codes) {
        // LIRC names are single words.
        std::string name = code.Name;
        std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '#'; }, '_');
        const std::vector<Pulse> pulses = HeldPulses(code.Signal);
        const Pulse last = pulses.empty() ? Pulse{} : pulses.back();
        text += "\nbegin remote\n  name  " + name + "\n  flags RAW_CODES\n  eps   30\n  aeps  100\n  frequency "
                + std::to_string(std::int64_t{code.Signal.CarrierTenths} * 100) + "\n  gap   "
                + std::to_string(last.Width - last.High) + "\n  begin raw_codes\n    name " + name + "\n     ";
        for (std::size_t i = 0; i < pulses.size(); ++i) {
            text += ' ' + std::to_string(pulses[i].High);
            if (i + 1 < pulses.size())
                text += ' ' + std::to_string(pulses[i].Width - pulses[i].High);
        }
        text += "\n  end raw_codes\nend remote\n";
    }
    return text;
}

}  // namespace qmx5
