#include "learning/code_text.h"

#include <algorithm>
#include <cstdio>

namespace qmx5 {
namespace {

// Upper-case hexadecimal without leading zeros, as "%X" writes it.
void AppendHex(std::string& text, unsigned value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (n > 0)
        text += digits[--n];
}

std::string Printf(const char* format, auto... values)
{
    char text[160];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The symbols 0..lastIndex, a line ending before each cut: the first cut at
// dataEnd, then one every (dataEnd - repeatStart) symbols.
void AppendSymbolLines(std::vector<std::string>& lines, const WaveSlot& slot, std::int32_t dataEnd,
                       std::int32_t repeatStart)
{
    const std::int32_t step = dataEnd - repeatStart;
    std::int32_t cut = dataEnd;
    std::string line;
    const std::int32_t last = std::clamp<std::int32_t>(slot.LastIndex, 0, kSlotPulses);
    for (std::int32_t i = 0; i <= last; ++i) {
        if (i == cut) {
            lines.push_back(line + ":" + std::to_string(cut));
            line.clear();
            cut += step;
        }
        AppendHex(line, static_cast<unsigned>(slot.Symbols[i]));
    }
    if (!line.empty())
        lines.push_back(line);
}

}  // namespace

std::string FormatCodeText(const WaveSlot& slot, std::int32_t count)
{
    std::string text = "Code: ";
    const std::int32_t n = std::clamp<std::int32_t>(count, 0, kSlotPulses + 1);
    for (std::int32_t i = 0; i < n; ++i)
        AppendHex(text, static_cast<unsigned>(slot.Symbols[i]));
    return text;
}

std::vector<std::string> ExpertDump(const CodeRecord& record, std::int32_t repeatCount, const WaveSlot& slot)
{
    std::vector<std::string> lines;
    lines.push_back(Printf("Carry:%2d.%dkHz, DataSize:%d, Repeat:%d, Frames:%d", record.Carrier / 10,
                           record.Carrier % 10, record.DataSize, record.Repeat, repeatCount));
    for (int i = 0; i < kRecordPatterns; ++i)
        lines.push_back(Printf("W%01X:%5d %6d", i, record.PatternHigh[i], record.PatternWidth[i]));
    AppendSymbolLines(lines, slot, record.DataSize, record.Repeat);
    std::string code = "Code: ";
    const std::int32_t size = std::clamp<std::int32_t>(record.DataSize, 0, kRecordData);
    for (std::int32_t k = 0; k < size; ++k)
        AppendHex(code, record.Data[k]);
    lines.push_back(code);
    lines.push_back("-----");
    return lines;
}

}  // namespace qmx5
