#include "table/table_file_format.h"

#include <algorithm>
#include <charconv>

namespace qmx5 {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHex(std::string& out, unsigned value)
{
    if (value >= 16)
        AppendHex(out, value / 16);
    out += kHexDigits[value % 16];
}

}  // namespace

void AppendZeroPadded(std::string& out, std::int32_t value, int width)
{
    const std::int64_t wide = value;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const int count = static_cast<int>(end - digits);
    if (value < 0) {
        out += '-';
        --width;
    }
    if (count < width)
        out.append(static_cast<std::size_t>(width - count), '0');
    out.append(digits, end);
}

void AppendKeyedFields(std::string& out, const CodeRecord& record)
{
    out += "Twc:";
    AppendZeroPadded(out, record.Carrier, 3);
    out += ",Twb:";
    AppendZeroPadded(out, record.DataSize, 3);
    out += ",Twr:";
    AppendZeroPadded(out, record.Repeat, 3);
    out += ',';
    for (int k = 0; k < kRecordPatterns; ++k) {
        out += "Twp:";
        out += kHexDigits[k];
        out += ':';
        AppendZeroPadded(out, record.PatternHigh[k], 5);
        out += ' ';
        AppendZeroPadded(out, record.PatternWidth[k], 6);
        out += ',';
    }
    out += "Twd:";
    const int count = std::clamp<std::int32_t>(record.DataSize, 0, kRecordData);
    for (int i = 0; i < count; ++i)
        AppendHex(out, record.Data[i]);
    if (count % 2 == 1)
        AppendHex(out, record.Data[count - 1]);
}

}  // namespace qmx5
