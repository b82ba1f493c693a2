#pragma once
// Hand-made captures and a recording sink for the decoder tests.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "decode/recognition.h"
#include "base/wave_buffer.h"

namespace qmx5::test {

// A capture given as its pattern table and symbol sequence; every pulse is
// its pattern. Closed as a whole: DataEnd = number of symbols, RepeatStart 0.
inline WaveBuffer MakeCapture(const std::vector<Pulse>& patterns, const std::vector<int>& symbols, int slot = 0)
{
    WaveBuffer wave;
    wave.CurrentSlot = slot;
    WaveSlot& s = wave.Slots[slot];
    for (std::size_t i = 0; i < patterns.size(); ++i)
        s.Patterns[i] = patterns[i];
    s.PatternCount = static_cast<int>(patterns.size());
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        s.Symbols[i] = symbols[i];
        s.Pulses[i] = patterns[symbols[i]];
    }
    s.Symbols[symbols.size()] = 0;
    s.LastIndex = static_cast<int>(symbols.size()) - 1;
    wave.DataEnd = static_cast<int>(symbols.size());
    return wave;
}

// A capture given as pulses only (the time-sliced decoders read no symbols).
inline WaveBuffer MakePulses(const std::vector<Pulse>& pulses, int slot = 0)
{
    WaveBuffer wave;
    wave.CurrentSlot = slot;
    WaveSlot& s = wave.Slots[slot];
    for (std::size_t i = 0; i < pulses.size(); ++i)
        s.Pulses[i] = pulses[i];
    s.LastIndex = pulses.empty() ? 0 : static_cast<int>(pulses.size()) - 1;
    wave.DataEnd = static_cast<int>(pulses.size());
    return wave;
}

// Bits of the bytes, least significant first, as symbols.
inline void AppendBits(std::vector<int>& symbols, const std::vector<std::uint8_t>& bytes, int zero, int one,
                       int bitsPerByte = 8)
{
    for (const std::uint8_t byte : bytes) {
        for (int b = 0; b < bitsPerByte; ++b)
            symbols.push_back((byte >> b) & 1 ? one : zero);
    }
}

// Pulses that hold `levels` (true = mark) for `unit` microseconds each; a
// run of marks and the run of spaces after it make one pulse. A space run
// before the first mark is dropped.
inline std::vector<Pulse> PulsesFromLevels(const std::vector<bool>& levels, int unit)
{
    std::vector<Pulse> pulses;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i] && (i == 0 || !levels[i - 1]))
            pulses.push_back({0, 0});
        if (pulses.empty())
            continue;
        pulses.back().Width += unit;
        if (levels[i])
            pulses.back().High += unit;
    }
    return pulses;
}

struct RecordingSink : DecodeSink {
    std::vector<std::pair<int, std::string>> results;
    std::vector<std::string> log;
    std::map<std::pair<int, int>, std::string> logic;  // (slot, index) -> cell

    void ShowDecodeResult(int slot, const std::string& text) override { results.emplace_back(slot, text); }
    void AppendLog(const std::string& line) override { log.push_back(line); }
    void SetLogicCell(int slot, int index, const std::string& text) override { logic[{slot, index}] = text; }

    std::string Result() const { return results.empty() ? "(none)" : results.back().second; }
};

}  // namespace qmx5::test
