#pragma once
// The board's transmit command set: the lines that hand one code to the
// board, pick its infrared outputs, make it transmit, and store or list its
// table slots. Lines are bare text; the sender adds header and delimiter.
#include <array>
#include <string>
#include <vector>

#include "table/code_record.h"

namespace qmx5 {

// The command forms, each with the unit of its value. "%03d" widens for
// larger values; nothing is ever clipped.
namespace command {
inline constexpr const char* OutputSelect = "Tp:";      // then "1"/"0" for IR1..IR4
inline constexpr const char* FormatTransmit = "Tm:";    // "Tm:name,d:data,f:frames"
inline constexpr const char* EntryFlag = "Twf:%03d";    // 0 a code, 999 the slot is deleted
inline constexpr const char* Carrier = "Twc:%03d";      // 0.1 kHz
inline constexpr const char* DataSize = "Twb:%03d";     // symbols
inline constexpr const char* Repeat = "Twr:%03d";       // index of the first repeated symbol
inline constexpr const char* Pattern = "Twp:%01X:%05d,%06d";  // index, mark us, period us
inline constexpr const char* Data = "Twd:";             // then one hex digit per symbol
inline constexpr const char* Fire = "Tf:";              // then the frame count as typed
inline constexpr const char* Store = "Tws:%03d";        // slot 1..250
inline constexpr const char* List = "Twl:%03d";         // slot 1..250
}  // namespace command

inline constexpr int kEntryFlagCode = 0;
inline constexpr int kEntryFlagDeleted = 999;

// Checked state of the outputs "IR1" .. "IR4" (ckTp1 .. ckTp4).
using OutputSelection = std::array<bool, 4>;

std::string OutputSelectLine(const OutputSelection& outputs);
std::string EntryFlagLine(int flag);
std::string CarrierLine(int carrier);
std::string DataSizeLine(int dataSize);
std::string RepeatLine(int repeat);
std::string PatternLine(int index, int high, int width);
std::string FireLine(const std::string& frames);
std::string StoreLine(int slot);
std::string ListLine(int slot);

// The code-writing sequence of one record: "Twf:", "Twc:", "Twb:", "Twr:",
// always sixteen "Twp:" lines, then one "Twd:" line with every symbol. An
// odd symbol count repeats the last symbol so the board gets an even count.
std::vector<std::string> SendCodeRecord(const CodeRecord& record, int entryFlag);

}  // namespace qmx5
