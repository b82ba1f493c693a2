#pragma once
// Codes and learned rows as the tests need them: only the fields a test
// cares about are named, the rest stay zero.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "table/code_record.h"
#include "table/learn_table.h"

namespace qmx5::testing {

class CodeBuilder {
public:
    CodeBuilder& EntryFlag(std::int32_t flag) { record_.EntryFlag = flag; return *this; }
    CodeBuilder& Carrier(std::int32_t tenthsOfKhz) { record_.Carrier = tenthsOfKhz; return *this; }
    CodeBuilder& Repeat(std::int32_t firstRepeated) { record_.Repeat = firstRepeated; return *this; }
    CodeBuilder& Pattern(int index, std::int32_t high, std::int32_t width)
    {
        record_.PatternHigh[index] = high;
        record_.PatternWidth[index] = width;
        return *this;
    }
    // The symbols from Data[0] on; the count becomes DataSize unless
    // DataSize says otherwise afterwards.
    CodeBuilder& Symbols(std::initializer_list<std::uint8_t> symbols)
    {
        int i = 0;
        for (const std::uint8_t symbol : symbols)
            record_.Data[i++] = symbol;
        record_.DataSize = i;
        return *this;
    }
    CodeBuilder& DataSize(std::int32_t size) { record_.DataSize = size; return *this; }
    CodeBuilder& FillData(std::uint8_t symbol) { record_.Data.fill(symbol); return *this; }

    CodeRecord Build() const { return record_; }
    operator CodeRecord() const { return record_; }

private:
    CodeRecord record_;
};

// A row that holds a learned code: its Carry and Frames cells and its record.
inline void PutLearnedRow(LearnTable& table, int row, const CodeRecord& record, const std::string& carry = "38.0kHz",
                          const std::string& frames = "1")
{
    table.SetCell(ColCarry, row, carry);
    table.SetCell(ColFrames, row, frames);
    table.SetRecord(row, record);
}

}  // namespace qmx5::testing
