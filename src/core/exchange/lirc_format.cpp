#include "exchange/lirc_format.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <sstream>
#include <streambuf>

#include "exchange/lirc_frames.h"
#include "exchange/text_lines.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

constexpr std::size_t kLongestLine = 4095;          // characters: lircd refuses a longer line
constexpr std::size_t kMostRawDurations = 100'000;  // a raw code longer than this is no remote's
constexpr std::int64_t kDefaultFrequency = 38'000;  // Hz, when a remote names none
constexpr std::int64_t kLowestCarrier = 10'000;     // Hz
constexpr std::int64_t kHighestCarrier = 500'000;   // Hz
constexpr std::int64_t kLongest = 10'000'000;       // microseconds

// The protocols a "flags" line may name (at most one), and the other flags.
enum Protocol { kNone, kRaw, kRc5, kRc6, kRcmm, kSpaceEnc, kSpaceFirst, kGrundig, kBo, kSerial, kXmp };
struct FlagName {
    std::string_view Name;
    Protocol Of;  // kNone for the flags that are no protocol
};
constexpr std::array<FlagName, 16> kFlags{{{"RAW_CODES", kRaw},
                                           {"RC5", kRc5},
                                           {"SHIFT_ENC", kRc5},
                                           {"RC6", kRc6},
                                           {"RCMM", kRcmm},
                                           {"SPACE_ENC", kSpaceEnc},
                                           {"SPACE_FIRST", kSpaceFirst},
                                           {"GRUNDIG", kGrundig},
                                           {"BO", kBo},
                                           {"SERIAL", kSerial},
                                           {"XMP", kXmp},
                                           {"REVERSE", kNone},
                                           {"NO_HEAD_REP", kNone},
                                           {"NO_FOOT_REP", kNone},
                                           {"CONST_LENGTH", kNone},
                                           {"REPEAT_HEADER", kNone}}};

// The keys of a remote's block, with the values each takes.
constexpr std::array<std::string_view, 30> kOneValueKeys{
    "name",         "driver",        "dyncodes_name", "bits",        "flags",       "eps",
    "aeps",         "plead",         "ptrail",        "pre_data_bits", "pre_data",  "post_data_bits",
    "post_data",    "gap",           "repeat_gap",    "repeat_mask", "toggle_bit",  "toggle_bit_mask",
    "toggle_mask",  "rc6_mask",      "ignore_mask",   "manual_sort", "repeat_bit",  "suppress_repeat",
    "min_repeat",   "min_code_repeat", "frequency",   "duty_cycle",  "baud",        "serial_mode"};
constexpr std::array<std::string_view, 9> kPairKeys{"header", "three", "two", "one", "zero",
                                                    "foot",   "repeat", "pre", "post"};

bool Has(const auto& list, std::string_view key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

std::uint64_t Mask(int bits)
{
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

std::uint64_t Reverse(std::uint64_t value, int bits)
{
    std::uint64_t reversed = 0;
    for (int i = 0; i < bits; ++i) {
        if ((value >> i) & 1)
            reversed |= std::uint64_t{1} << (bits - 1 - i);
    }
    return reversed;
}

// Calls `line(number, text)` for every line of `in` without its line end,
// and `tooLong(number)` instead for a line over kLongestLine characters,
// which is never held whole.
template <typename F, typename G>
void ForEachLircLine(std::istream& in, F&& line, G&& tooLong)
{
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr)
        return;
    std::string text;
    int number = 0;
    bool overflow = false;
    bool any = false;
    for (int c = buffer->sbumpc();; c = buffer->sbumpc()) {
        if (c == std::char_traits<char>::eof() || c == '\n') {
            if (c == std::char_traits<char>::eof() && !any)
                return;
            ++number;
            if (overflow) {
                tooLong(number);
            } else {
                if (!text.empty() && text.back() == '\r')
                    text.pop_back();
                line(number, std::string_view(text));
            }
            text.clear();
            overflow = false;
            any = false;
            if (c == std::char_traits<char>::eof())
                return;
            continue;
        }
        any = true;
        if (text.size() < kLongestLine + 1)
            text.push_back(static_cast<char>(c));
        else
            overflow = true;
    }
}

// A value of a remote's block as written, with its line.
struct Param {
    std::vector<std::string> Values;
    int Line = 0;
};

// What the remote's block says, read before its first code.
struct Remote {
    std::string Name;
    int Line = 0;
    std::map<std::string, Param, std::less<>> Params;
    Reason Problem;  // set when the block itself is wrong: every code is refused with it
    int ProblemLine = 0;
    bool Prepared = false;
    bool HasCodes = false;
    LircRemote Timings;
    bool Reversed = false;
    std::int32_t CarrierTenths = 0;
};

// A raw code whose durations are still being read.
struct RawCode {
    std::string Name;
    int Line = 0;
    std::vector<std::int64_t> Durations;
    Reason Problem;
    int ProblemLine = 0;
};

class Reader {
public:
    explicit Reader(CodeSink& sink) : sink_(sink) {}

    void Line(int number, std::string_view line)
    {
        if (!line.empty() && line.front() == '#')
            return;
        const std::vector<std::string_view> all = Words(line);
        if (all.empty())
            return;
        if (all.front().front() == '#' && !IndentedCodeNamedWithHash(all))
            return;
        // A raw code's name is taken whole, "#" or not.
        if (section_ == Section::RawCodes && Lower(all.front()) == "name") {
            StartRawCode(number, all.size() > 1 ? all[1] : std::string_view());
            return;
        }
        // A word that starts with "#" after the first starts a comment.
        std::vector<std::string_view> words = all;
        const auto comment = std::find_if(words.begin() + 1, words.end(),
                                          [](std::string_view word) { return word.front() == '#'; });
        words.erase(comment, words.end());
        const std::string key = Lower(words.front());
        const std::string second = words.size() > 1 ? Lower(words[1]) : std::string();

        if (section_ == Section::Outside) {
            if (key == "begin" && second == "remote")
                StartRemote(number);
            else if (key == "include")
                sink_.Error({number, Reason{"\"include\" of another file is not followed: import that file itself",
                                             kLircIncludeText}});
            return;
        }
        if (key == "begin" && (second == "codes" || second == "raw_codes")) {
            StartCodes(number, second == "raw_codes" ? Section::RawCodes : Section::Codes);
            return;
        }
        if (key == "begin" && second == "remote") {
            sink_.Error({number, Reason{"remote \"" + remote_.Name + "\" has no \"end remote\" before this \"begin remote\"",
                                         LircRemoteNotEndedBeforeBeginText(remote_.Name)}});
            EndRemote();
            StartRemote(number);
            return;
        }
        if (key == "end" && (second == "codes" || second == "raw_codes" || second == "remote")) {
            FinishRawCode();
            section_ = second == "remote" ? Section::Outside : Section::Remote;
            if (second == "remote")
                EndRemote();
            return;
        }
        switch (section_) {
        case Section::Codes:
            CodeLine(number, words);
            break;
        case Section::RawCodes:
            RawLine(number, words);
            break;
        default:
            ParamLine(number, key, words);
            break;
        }
    }

    void LineTooLong(int number)
    {
        const Reason why{"line longer than " + std::to_string(kLongestLine) + " characters, as lircd takes none",
                         LircLineTooLongText(kLongestLine)};
        if (section_ == Section::Outside)
            return;  // skipped as any text outside a remote
        if (section_ == Section::RawCodes && raw_.Line != 0) {
            if (raw_.Problem.English.empty()) {
                raw_.Problem = why;
                raw_.ProblemLine = number;
            }
        } else {
            sink_.Error({number, why});
        }
    }

    void Finish(int lastLine)
    {
        if (section_ != Section::Outside) {
            FinishRawCode();
            sink_.Error({lastLine, Reason{"remote \"" + remote_.Name + "\" has no \"end remote\"",
                                          LircRemoteNotEndedText(remote_.Name)}});
            EndRemote();
        } else if (remotes_ == 0) {
            sink_.Error({0, Reason{"no remote in the file", kLircNoRemoteText}});
        }
        if (!anyCode_ && emptyRemoteLine_ > 0)
            sink_.Error({emptyRemoteLine_, Reason{"remote \"" + emptyRemote_ + "\" has no codes",
                                                  LircRemoteWithoutCodesText(emptyRemote_)}});
    }

private:
    enum class Section { Outside, Remote, Codes, RawCodes };

    // lircd takes an indented line such as "#KEY 0x10" in the codes as a
    // code named "#KEY"; only a line at the left margin is a comment there.
    bool IndentedCodeNamedWithHash(const std::vector<std::string_view>& words) const
    {
        return section_ == Section::Codes && words.size() > 1 && ParseLircNumber(words[1]).has_value();
    }

    void StartRemote(int number)
    {
        remote_ = Remote{};
        remote_.Line = number;
        section_ = Section::Remote;
        ++remotes_;
    }

    // A remote without codes is no fault (lircd takes it), unless the file
    // has no code at all.
    void EndRemote()
    {
        section_ = Section::Outside;
        if (!remote_.HasCodes && emptyRemote_.empty()) {
            emptyRemote_ = remote_.Name;
            emptyRemoteLine_ = remote_.Line;
        }
    }

    void SetProblem(int line, Reason why)
    {
        if (remote_.Problem.English.empty()) {
            remote_.Problem = std::move(why);
            remote_.ProblemLine = line;
        }
    }

    void ParamLine(int number, const std::string& key, const std::vector<std::string_view>& words)
    {
        const bool pair = Has(kPairKeys, key);
        if (!pair && !Has(kOneValueKeys, key)) {
            SetProblem(number, {"\"" + std::string(words.front()) + "\" is no lircd.conf setting",
                                LircUnknownSettingText(std::string(words.front()))});
            return;
        }
        if (words.size() < (pair ? 3u : 2u)) {
            SetProblem(number, {"\"" + std::string(words.front()) + "\" needs " + (pair ? "a mark and a space" : "a value"),
                                LircSettingNeedsValueText(std::string(words.front()), pair)});
            return;
        }
        if (remote_.Prepared) {
            sink_.Error({number, Reason{"\"" + std::string(words.front()) + "\" comes after the codes of remote \""
                                            + remote_.Name + "\", which were read without it: move it above \"begin codes\"",
                                        LircSettingAfterCodesText(std::string(words.front()), remote_.Name)}});
            return;
        }
        if (key == "name")
            remote_.Name = std::string(words[1]);
        Param& param = remote_.Params[key];
        param.Values.assign(words.begin() + 1, words.end());
        param.Line = number;
    }

    void StartCodes(int number, Section section)
    {
        FinishRawCode();
        if (remote_.HasCodes && remote_.Prepared) {
            SetProblem(number, {"codes are already defined", kLircCodesAgainText});
        }
        section_ = section;
        if (!remote_.Prepared)
            Prepare(section == Section::RawCodes);
    }

    void CodeLine(int number, const std::vector<std::string_view>& words)
    {
        remote_.HasCodes = true;
        const std::string name(words.front());
        if (!remote_.Problem.English.empty()) {
            RefuseCode(number, name, RemoteProblem());
            return;
        }
        if (words.size() < 2) {
            RefuseCode(number, name, {"no value", kLircNoValueText});
            return;
        }
        // "KEY 0x10 0x11": LIRC sends the values in turn, one a frame.
        const LircRemote& t = remote_.Timings;
        std::vector<std::uint64_t> values;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::optional<std::uint64_t> value = ParseLircNumber(words[i]);
            if (!value) {
                RefuseCode(number, name, {"\"" + std::string(words[i]) + "\" is not a number",
                                          LircNotNumberText(std::string(words[i]))});
                return;
            }
            values.push_back(remote_.Reversed ? Reverse(*value & Mask(t.bits), t.bits) : *value & Mask(t.bits));
        }
        Send(number, name, values, {});
    }

    void StartRawCode(int number, std::string_view name)
    {
        FinishRawCode();
        raw_ = RawCode{};
        raw_.Name = std::string(name);
        raw_.Line = number;
        if (raw_.Name.empty()) {
            raw_.Problem = {"\"name\" without a name", kLircNameWithoutNameText};
            raw_.ProblemLine = number;
        }
    }

    void RawLine(int number, const std::vector<std::string_view>& words)
    {
        if (raw_.Line == 0) {
            remote_.HasCodes = true;
            sink_.Error({number, Reason{"durations before the first \"name\" of the raw codes",
                                        kLircDurationsBeforeNameText}});
            return;
        }
        for (std::string_view word : words) {
            if (!raw_.Problem.English.empty())
                return;
            const std::optional<std::uint64_t> value = ParseLircNumber(word);
            if (!value)
                raw_.Problem = {"\"" + std::string(word) + "\" is not a duration in microseconds",
                                LircNotDurationText(std::string(word))};
            else if (raw_.Durations.size() >= kMostRawDurations)
                raw_.Problem = {"more than " + std::to_string(kMostRawDurations) + " durations",
                                LircTooManyDurationsText(kMostRawDurations)};
            if (!raw_.Problem.English.empty())
                raw_.ProblemLine = number;
            else
                raw_.Durations.push_back(static_cast<std::int64_t>(std::min<std::uint64_t>(*value, kLongest + 1)));
        }
    }

    void FinishRawCode()
    {
        if (raw_.Line == 0)
            return;
        remote_.HasCodes = true;
        RawCode raw = std::move(raw_);
        raw_ = RawCode{};
        if (!remote_.Problem.English.empty())
            RefuseCode(raw.Line, raw.Name, RemoteProblem());
        else if (!raw.Problem.English.empty())
            RefuseCode(raw.ProblemLine, raw.Name, raw.Problem);
        else if (raw.Durations.size() % 2 == 0)
            RefuseCode(raw.Line, raw.Name,
                       {std::to_string(raw.Durations.size()) + " durations: a raw code ends with a mark, so their "
                        "number is odd",
                        LircEvenDurationsText(raw.Durations.size())});
        else
            Send(raw.Line, raw.Name, {}, raw.Durations);
    }

    void Send(int line, const std::string& name, const std::vector<std::uint64_t>& values,
              const std::vector<std::int64_t>& raw)
    {
        anyCode_ = true;
        Reason why;
        std::optional<IrSignal> signal = LircSignal(remote_.Timings, values, raw, remote_.CarrierTenths, why);
        if (!signal) {
            RefuseCode(line, name, why);
            return;
        }
        sink_.Code({name, line, std::move(*signal)});
    }

    void RefuseCode(int line, const std::string& name, const Reason& why)
    {
        anyCode_ = true;
        sink_.Error({line, Prefixed("\"" + name + "\" of remote \"" + remote_.Name + "\": ",
                                    LircCodePrefixText(remote_.Name, name), why)});
    }

    // The remote's own problem as each of its codes is refused with it.
    Reason RemoteProblem() const
    {
        const std::string line = std::to_string(remote_.ProblemLine);
        return {remote_.Problem.English + " (line " + line + ")", remote_.Problem.Japanese + LircProblemLineText(line)};
    }

    // The remote's timings from its block, once, when its codes begin.
    void Prepare(bool rawSection)
    {
        remote_.Prepared = true;
        Protocol protocol = kNone;
        bool reverse = false;
        bool constLength = false, noHeadRep = false, noFootRep = false, repeatHeader = false;
        if (const Param* flags = Find("flags")) {
            std::string_view list = flags->Values.front();
            while (true) {
                const std::size_t bar = list.find('|');
                const std::string flag = Upper(list.substr(0, bar));
                const auto known = std::find_if(kFlags.begin(), kFlags.end(),
                                                [&](const FlagName& f) { return f.Name == flag; });
                if (known == kFlags.end())
                    return SetProblem(flags->Line, {"LIRC knows no flag \"" + flag + "\"",
                                                 LircUnknownFlagText(flag)});
                if (known->Of != kNone && protocol != kNone)
                    return SetProblem(flags->Line, {"more than one encoding in the flags",
                                                 kLircTwoEncodingsText});
                if (known->Of != kNone)
                    protocol = known->Of;
                reverse |= flag == "REVERSE";
                constLength |= flag == "CONST_LENGTH";
                noHeadRep |= flag == "NO_HEAD_REP";
                noFootRep |= flag == "NO_FOOT_REP";
                repeatHeader |= flag == "REPEAT_HEADER";
                if (bar == std::string_view::npos)
                    break;
                list.remove_prefix(bar + 1);
            }
        }
        if (rawSection)
            protocol = kRaw;
        else if (protocol == kRaw)
            return SetProblem(Find("flags")->Line, {"RAW_CODES, but the codes are values, not \"raw_codes\"",
                                                   kLircRawFlagWithValuesText});
        if (protocol == kGrundig || protocol == kBo || protocol == kSerial)
            return SetProblem(Find("flags")->Line, {"LIRC itself sends no GRUNDIG, BO or SERIAL codes",
                                                   kLircUnsentEncodingText});

        LircRemote& t = remote_.Timings;
        t.constLength = constLength;
        t.noHeadRep = noHeadRep;
        t.noFootRep = noFootRep;
        t.repeatHeader = repeatHeader;
        const bool ok = Pair("header", t.header) && Pair("one", t.one) && Pair("zero", t.zero) && Pair("two", t.two)
                        && Pair("three", t.three) && Pair("foot", t.foot) && Pair("pre", t.pre)
                        && Pair("post", t.post) && Pair("repeat", t.repeat) && Time("plead", t.plead)
                        && Time("ptrail", t.ptrail) && Time("repeat_gap", t.repeatGap) && Gap(t)
                        && Bits("bits", t.bits) && Bits("pre_data_bits", t.preBits)
                        && Bits("post_data_bits", t.postBits) && Value("pre_data", t.preData)
                        && Value("post_data", t.postData) && Value("rc6_mask", t.rc6Mask)
                        && Value("repeat_mask", t.repeatMask) && Value("toggle_mask", t.toggleMask) && Carrier();
        if (!ok)
            return;
        if (protocol != kRaw && t.preBits + t.bits + t.postBits > 64)
            return SetProblem(Find("bits") != nullptr ? Find("bits")->Line : remote_.Line, {"more than 64 bits in pre_data, the code and post_data",
                               kLircTooManyBitsText});
        t.preData &= Mask(t.preBits);
        t.postData &= Mask(t.postBits);
        if (reverse && protocol != kRaw) {
            remote_.Reversed = true;
            t.preData = Reverse(t.preData, t.preBits);
            t.postData = Reverse(t.postData, t.postBits);
        }
        // RC6 marks its toggle bit, which lasts twice as long, by toggle_bit
        // where it has no rc6_mask.
        std::uint64_t toggleBit = 0;
        if (!Value("toggle_bit", toggleBit) || !Value("repeat_bit", toggleBit))
            return;
        const int all = t.preBits + t.bits + t.postBits;
        if (protocol == kRc6 && t.rc6Mask == 0 && toggleBit > 0 && static_cast<int>(toggleBit) <= all)
            t.rc6Mask = std::uint64_t{1} << (all - static_cast<int>(toggleBit));
        switch (protocol) {
        case kRaw:
            t.Encoding = LircEncoding::Raw;
            break;
        case kRcmm:
            t.Encoding = LircEncoding::Rcmm;
            break;
        case kXmp:
            t.Encoding = LircEncoding::Xmp;
            break;
        case kRc5:
        case kRc6:
            t.Encoding = LircEncoding::BiPhase;
            break;
        case kSpaceFirst:
            t.Encoding = LircEncoding::SpaceFirst;
            break;
        default:
            t.Encoding = LircEncoding::MarkFirst;
            break;
        }
        if (LircShortestGap(t) == 0)
            return SetProblem(Find("gap") != nullptr ? Find("gap")->Line : remote_.Line,
                              {"no \"gap\": the silence after each frame is not given",
                               kLircNoGapText});
        const Reason timing = LircTimingProblem(t);
        if (!timing.English.empty())
            SetProblem(remote_.Line, timing);
    }

    const Param* Find(std::string_view key) const
    {
        const auto found = remote_.Params.find(key);
        return found == remote_.Params.end() ? nullptr : &found->second;
    }

    bool Number(std::string_view key, std::size_t index, std::uint64_t most, std::uint64_t& into)
    {
        const Param* param = Find(key);
        if (param == nullptr || index >= param->Values.size())
            return true;
        const std::optional<std::uint64_t> value = ParseLircNumber(param->Values[index]);
        if (!value) {
            SetProblem(param->Line, {std::string(key) + " \"" + param->Values[index] + "\" is not a number",
                                    LircKeyNotNumberText(std::string(key), param->Values[index])});
            return false;
        }
        if (*value > most) {
            SetProblem(param->Line, {std::string(key) + " " + param->Values[index] + " is over " + std::to_string(most),
                                     LircKeyTooLargeText(std::string(key), param->Values[index], most)});
            return false;
        }
        into = *value;
        return true;
    }

    bool Time(std::string_view key, std::int64_t& into)
    {
        std::uint64_t value = 0;
        if (!Number(key, 0, kLongest, value))
            return false;
        into = static_cast<std::int64_t>(value);
        return true;
    }

    bool Pair(std::string_view key, LircPair& into)
    {
        std::uint64_t mark = 0, space = 0;
        if (!Number(key, 0, kLongest, mark) || !Number(key, 1, kLongest, space))
            return false;
        into = {static_cast<std::int64_t>(mark), static_cast<std::int64_t>(space)};
        return true;
    }

    bool Gap(LircRemote& t)
    {
        std::uint64_t gap = 0, gap2 = 0;
        if (!Number("gap", 0, kLongest, gap) || !Number("gap", 1, kLongest, gap2))
            return false;
        t.gap = static_cast<std::int64_t>(gap);
        t.gap2 = static_cast<std::int64_t>(gap2);
        return true;
    }

    bool Bits(std::string_view key, int& into)
    {
        std::uint64_t value = 0;
        if (!Number(key, 0, 64, value))
            return false;
        into = static_cast<int>(value);
        return true;
    }

    bool Value(std::string_view key, std::uint64_t& into)
    {
        return Number(key, 0, ~std::uint64_t{0}, into);
    }

    bool Carrier()
    {
        std::uint64_t hz = kDefaultFrequency;
        if (!Number("frequency", 0, ~std::uint64_t{0}, hz))
            return false;
        // A code without a carrier (LIRC's frequency 0) has no place in the
        // table, whose rows are all sent on one.
        if (hz == 0) {
            SetProblem(Find("frequency")->Line, {"frequency 0: a code sent without a carrier is not taken",
                                                 kLircZeroFrequencyText});
            return false;
        }
        if (hz < kLowestCarrier || hz > kHighestCarrier) {
            SetProblem(Find("frequency")->Line,
                       {"frequency " + std::to_string(hz) + " Hz is no infrared carrier (10 kHz to 500 kHz)",
                        LircNotCarrierText(hz)});
            return false;
        }
        remote_.CarrierTenths = CarrierTenthsOfHz(static_cast<std::int64_t>(hz));
        return true;
    }

    CodeSink& sink_;
    Section section_ = Section::Outside;
    Remote remote_;
    RawCode raw_;
    int remotes_ = 0;
    bool anyCode_ = false;  // a code or a refused code
    std::string emptyRemote_;
    int emptyRemoteLine_ = 0;
};

}  // namespace

void ReadLirc(std::istream& in, CodeSink& sink)
{
    Reader reader(sink);
    int last = 0;
    ForEachLircLine(
        in,
        [&](int number, std::string_view line) {
            reader.Line(number, line);
            last = number;
        },
        [&](int number) {
            reader.LineTooLong(number);
            last = number;
        });
    reader.Finish(last);
}

ImportedCodes ReadLirc(std::string_view text)
{
    std::istringstream in{std::string(text)};
    CollectingSink sink;
    ReadLirc(in, sink);
    return sink.Take();
}

}  // namespace qmx5
