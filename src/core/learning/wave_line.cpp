/*
 * Reads the fixed-position fields of a wave-data line.
 */
#include "learning/wave_line.h"

#include "base/text_number.h"

namespace qmx5 {

std::string_view FieldAt(std::string_view line, std::size_t first, std::size_t last)
{
    // A start beyond the end would make substr throw; an end beyond it merely shortens the field.
    if (line.size() < first)
        return {};
    return line.substr(first - 1, last - first + 1);
}

WaveLine ParseWaveLine(std::string_view line)
{
    WaveLine wave;
    wave.Index = ParseInt(FieldAt(line, 2, 4)).value_or(0);
    wave.High = ParseInt(FieldAt(line, 7, 11)).value_or(0);
    wave.Width = ParseInt(FieldAt(line, 13, 18)).value_or(0);
    return wave;
}

}  // namespace qmx5
