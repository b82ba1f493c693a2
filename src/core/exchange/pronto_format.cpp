#include "exchange/pronto_format.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "exchange/signal_bounds.h"
#include "exchange/text_lines.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

// The Pronto clock: a frequency word F is a carrier of kProntoClock / F Hz,
// and one carrier cycle lasts F * 10^6 / kProntoClock microseconds.
constexpr std::int64_t kProntoClock = 4'145'146;
constexpr std::int64_t kMaxWord = 0xFFFF;

// Carrier cycles of frequency word f in microseconds, half up.
std::int64_t Micros(std::int64_t cycles, std::int64_t f)
{
    return (2 * cycles * f * 1'000'000 + kProntoClock) / (2 * kProntoClock);
}

// Microseconds in carrier cycles of frequency word f, half up.
std::int64_t Cycles(std::int64_t micros, std::int64_t f)
{
    return (2 * micros * kProntoClock + f * 1'000'000) / (2 * f * 1'000'000);
}

std::optional<std::int64_t> HexWord(std::string_view word)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (word.size() != 4 || error != std::errc{} || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

std::string Word(std::int64_t value)
{
    char form[8];
    std::snprintf(form, sizeof form, "%04X", static_cast<unsigned>(value));
    return form;
}

// The words of a line one at a time, so that a line of any length is read
// without a list of its words.
class WordCursor {
public:
    explicit WordCursor(std::string_view text) : text_(text) {}
    std::optional<std::string_view> Next()
    {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
        if (at_ == text_.size())
            return std::nullopt;
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\t')
            ++at_;
        return text_.substr(start, at_ - start);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The code of one line, or why it is refused.
std::optional<IrSignal> ParseCode(std::string_view line, Reason& why)
{
    WordCursor words(line);
    std::int64_t header[4] = {};
    std::int64_t count = 0;
    IrSignal signal;
    std::int64_t once = 0, pairs = 0, f = 0;
    std::int64_t mark = 0;
    while (const std::optional<std::string_view> word = words.Next()) {
        const std::optional<std::int64_t> value = HexWord(*word);
        if (!value) {
            const std::string shown(word->substr(0, 16));
            why = {"\"" + shown + "\" is not a four-digit hexadecimal word", ProntoNotHexWordText(shown)};
            return std::nullopt;
        }
        if (count < 4) {
            header[count++] = *value;
            if (count < 4)
                continue;
            if (header[0] == 0x0100) {
                why = {"Pronto form 0100 is an unmodulated code; the board sends every code on a carrier",
                       kProntoUnmodulatedText};
                return std::nullopt;
            }
            if (header[0] != 0) {
                why = {"Pronto form " + Word(header[0]) + " is not taken; only learned codes (0000) are",
                       ProntoFormNotTakenText(Word(header[0]))};
                return std::nullopt;
            }
            f = header[1];
            if (f == 0) {
                why = {"frequency word 0000", kProntoZeroFrequencyText};
                return std::nullopt;
            }
            if (const auto problem = CarrierProblem(kProntoClock / f)) {
                why = Prefixed("frequency word " + Word(f) + ": ", ProntoFrequencyPrefixText(Word(f)), *problem);
                return std::nullopt;
            }
            once = header[2];
            pairs = header[2] + header[3];
            if (pairs > kSlotPulses) {
                why = {"its " + std::to_string(pairs) + " burst pairs are more than the 512 pulses a row holds",
                       ProntoTooManyPairsText(pairs)};
                return std::nullopt;
            }
            continue;
        }
        const std::int64_t index = count++ - 4;
        if (index >= 2 * pairs)
            continue;  // counted for the message below
        const std::int64_t micros = Micros(*value, f);
        if (const auto problem = DurationProblem(micros)) {
            const std::string at = std::to_string(count) + " (" + std::string(*word) + "): ";
            why = Prefixed("word " + at, ProntoWordPrefixText(at), *problem);
            return std::nullopt;
        }
        if (index % 2 == 0) {
            mark = *value;
            continue;
        }
        const Pulse pulse{static_cast<std::int32_t>(Micros(mark, f)), static_cast<std::int32_t>(Micros(mark + *value, f))};
        (index / 2 < once ? signal.Once : signal.Repeat).push_back(pulse);
    }
    if (count < 4) {
        why = {"a Pronto code needs at least four words", kProntoTooFewWordsText};
        return std::nullopt;
    }
    const std::int64_t expected = 4 + 2 * pairs;
    if (count != expected) {
        why = {"the counts call for " + std::to_string(expected) + " words, the line has " + std::to_string(count),
               ProntoWordCountText(expected, count)};
        return std::nullopt;
    }
    if (pairs == 0) {
        why = {"no burst pairs", kProntoNoBurstsText};
        return std::nullopt;
    }
    signal.CarrierTenths = static_cast<std::int32_t>((2 * kProntoClock + 100 * f) / (200 * f));
    return signal;
}

}  // namespace

void ReadPronto(std::istream& in, CodeSink& sink)
{
    bool any = false;
    ForEachStreamLine(in, [&](int number, std::string_view line) {
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#')
            return;
        any = true;
        std::string_view name;
        std::size_t cut = line.find('\t');
        if (cut == std::string_view::npos)
            cut = line.find(':');
        if (cut != std::string_view::npos) {
            name = TrimBlanks(line.substr(0, cut));
            line = line.substr(cut + 1);
        }
        Reason why;
        std::optional<IrSignal> signal = ParseCode(line, why);
        if (!signal) {
            sink.Error({number, why, std::string(name)});
            return;
        }
        sink.Code({std::string(name), number, std::move(*signal)});
    });
    if (!any)
        sink.Error({0, Reason{"no Pronto code in the file", kProntoNoCodeText}});
}

ImportedCodes ReadPronto(std::string_view text)
{
    std::istringstream in{std::string(text)};
    CollectingSink sink;
    ReadPronto(in, sink);
    return sink.Take();
}

std::string ProntoWords(const IrSignal& signal)
{
    const std::int64_t hz = std::int64_t{signal.CarrierTenths} * 100;
    const std::int64_t f = std::clamp<std::int64_t>((2 * kProntoClock + hz) / (2 * hz), 1, kMaxWord);
    std::string words;
    char word[8];
    const auto add = [&](std::int64_t value) {
        std::snprintf(word, sizeof word, words.empty() ? "%04X" : " %04X",
                      static_cast<unsigned>(std::clamp<std::int64_t>(value, 0, kMaxWord)));
        words += word;
    };
    add(0);
    add(f);
    add(static_cast<std::int64_t>(signal.Once.size()));
    add(static_cast<std::int64_t>(signal.Repeat.size()));
    for (const std::vector<Pulse>* part : {&signal.Once, &signal.Repeat}) {
        for (const Pulse& pulse : *part) {
            // The space is what is left of the whole period, so the period
            // comes back as exactly as the mark.
            const std::int64_t mark = std::max<std::int64_t>(1, Cycles(pulse.High, f));
            const std::int64_t period = Cycles(pulse.Width, f);
            add(mark);
            add(std::max<std::int64_t>(1, period - mark));
        }
    }
    return words;
}

std::string WritePronto(const std::vector<NamedSignal>& codes)
{
    std::string text;
    for (const NamedSignal& code : codes) {
        // A line that starts with "#" would read as a comment.
        std::string name = code.Name;
        if (name.starts_with('#'))
            name.front() = '_';
        text += name + '\t' + ProntoWords(code.Signal) + '\n';
    }
    return text;
}

}  // namespace qmx5
