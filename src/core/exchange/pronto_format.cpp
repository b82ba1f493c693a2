#include "exchange/pronto_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "exchange/text_lines.h"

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

// The code of one line, or why it is refused.
std::optional<IrSignal> ParseCode(const std::vector<std::string_view>& words, std::string& why)
{
    std::vector<std::int64_t> values;
    values.reserve(words.size());
    for (std::string_view word : words) {
        const std::optional<std::int64_t> value = HexWord(word);
        if (!value) {
            why = "\"" + std::string(word) + "\" is not a four-digit hexadecimal word";
            return std::nullopt;
        }
        values.push_back(*value);
    }
    if (values.size() < 4) {
        why = "a Pronto code needs at least four words";
        return std::nullopt;
    }
    if (values[0] != 0) {
        char form[8];
        std::snprintf(form, sizeof form, "%04X", static_cast<unsigned>(values[0]));
        why = std::string("Pronto form ") + form + " is not taken; only learned codes (0000) are";
        return std::nullopt;
    }
    const std::int64_t f = values[1];
    const std::int64_t once = values[2];
    const std::int64_t repeat = values[3];
    if (f == 0) {
        why = "frequency word 0000";
        return std::nullopt;
    }
    const std::size_t expected = 4 + 2 * static_cast<std::size_t>(once + repeat);
    if (values.size() != expected) {
        why = "the counts call for " + std::to_string(expected) + " words, the line has "
              + std::to_string(values.size());
        return std::nullopt;
    }
    if (once + repeat == 0) {
        why = "no burst pairs";
        return std::nullopt;
    }
    IrSignal signal;
    signal.CarrierTenths = static_cast<std::int32_t>((2 * kProntoClock + 100 * f) / (200 * f));
    for (std::int64_t i = 0; i < once + repeat; ++i) {
        const std::int64_t a = values[4 + 2 * i];
        const std::int64_t b = values[5 + 2 * i];
        const Pulse pulse{static_cast<std::int32_t>(Micros(a, f)), static_cast<std::int32_t>(Micros(a + b, f))};
        (i < once ? signal.Once : signal.Repeat).push_back(pulse);
    }
    return signal;
}

}  // namespace

ImportedCodes ReadPronto(std::string_view text)
{
    ImportedCodes result;
    ForEachLine(text, [&](int number, std::string_view line) {
        line = TrimBlanks(line);
        if (line.empty() || line.front() == '#')
            return;
        std::string_view name;
        std::size_t cut = line.find('\t');
        if (cut == std::string_view::npos)
            cut = line.find(':');
        if (cut != std::string_view::npos) {
            name = TrimBlanks(line.substr(0, cut));
            line = line.substr(cut + 1);
        }
        std::string why;
        std::optional<IrSignal> signal = ParseCode(Words(line), why);
        if (!signal) {
            result.Errors.push_back({number, why});
            return;
        }
        result.Codes.push_back({std::string(name), number, std::move(*signal)});
    });
    if (result.Codes.empty() && result.Errors.empty())
        result.Errors.push_back({0, "no Pronto code in the file"});
    return result;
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
