#include "programming/transmit_commands.h"

#include <algorithm>

#include "base/text_format.h"

namespace qmx5 {

std::string OutputSelectLine(const OutputSelection& outputs)
{
    std::string line = command::OutputSelect;
    for (bool on : outputs)
        line += on ? '1' : '0';
    return line;
}

std::string EntryFlagLine(int flag) { return FormatText(command::EntryFlag, flag); }
std::string CarrierLine(int carrier) { return FormatText(command::Carrier, carrier); }
std::string DataSizeLine(int dataSize) { return FormatText(command::DataSize, dataSize); }
std::string RepeatLine(int repeat) { return FormatText(command::Repeat, repeat); }
std::string StoreLine(int slot) { return FormatText(command::Store, slot); }
std::string ListLine(int slot) { return FormatText(command::List, slot); }

std::string PatternLine(int index, int high, int width)
{
    return FormatText(command::Pattern, static_cast<unsigned>(index), high, width);
}

std::string FireLine(const std::string& frames) { return command::Fire + frames; }

std::vector<std::string> SendCodeRecord(const CodeRecord& record, int entryFlag)
{
    std::vector<std::string> lines = {
        EntryFlagLine(entryFlag),
        CarrierLine(record.Carrier),
        DataSizeLine(record.DataSize),
        RepeatLine(record.Repeat),
    };
    for (int i = 0; i < kRecordPatterns; ++i)
        lines.push_back(PatternLine(i, record.PatternHigh[i], record.PatternWidth[i]));

    // A record never holds more than its Data capacity; guard a damaged one.
    const int count = std::clamp(record.DataSize, 0, kRecordData);
    std::string data = command::Data;
    for (int i = 0; i < count; ++i)
        data += FormatText("%X", static_cast<unsigned>(record.Data[i]));
    if (count % 2 == 1)
        data += FormatText("%X", static_cast<unsigned>(record.Data[count - 1]));
    lines.push_back(std::move(data));
    return lines;
}

}  // namespace qmx5
