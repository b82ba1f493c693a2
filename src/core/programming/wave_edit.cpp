#include "programming/wave_edit.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/text_number.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

std::string Padded(const char* form, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, form, value);
    return text;
}

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::uint8_t HexValue(char c)
{
    return static_cast<std::uint8_t>(std::isdigit(static_cast<unsigned char>(c))
        ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
}

}  // namespace

WaveEditFields WaveEditFieldsFor(const CodeRecord& record)
{
    WaveEditFields fields;
    fields.carry = Padded("%3d", record.Carrier);
    fields.dataBits = Padded("%3d", record.DataSize);
    fields.repeatBit = Padded("%4d", record.Repeat);
    const int count = std::clamp(record.DataSize, 0, kRecordData);
    for (int i = 0; i < count; ++i)
        fields.pcode += Padded("%X", record.Data[i]);
    for (int i = 0; i < kRecordPatterns && record.PatternHigh[i] != 0; ++i) {
        fields.high[i] = Padded("%5d", record.PatternHigh[i]);
        fields.width[i] = Padded("%6d", record.PatternWidth[i]);
    }
    return fields;
}

std::string PcodeRuler(int count)
{
    std::string ruler;
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0)
            ruler += static_cast<char>('0' + (i / 10) % 10);
        else
            ruler += i % 5 == 0 ? '+' : '-';
    }
    return ruler;
}

std::vector<std::string> IrOutLines(const WaveEditFields& fields, const OutputSelection& outputs)
{
    std::vector<std::string> lines = {
        OutputSelectLine(outputs),
        EntryFlagLine(kEntryFlagCode),
        CarrierLine(ParseIntOr(fields.carry, kDefaultCarrier)),
        DataSizeLine(ParseIntOr(fields.dataBits, 0)),
        RepeatLine(ParseIntOr(fields.repeatBit, 0)),
    };
    // The first pattern without a mark or a width closes the list and is sent too.
    for (int i = 0; i < kRecordPatterns; ++i) {
        const int high = ParseIntOr(fields.high[i], 0);
        const int width = ParseIntOr(fields.width[i], 0);
        lines.push_back(PatternLine(i, high, width));
        if (high == 0 || width == 0)
            break;
    }
    lines.push_back(command::Data + fields.pcode);
    lines.push_back(FireLine("3"));
    return lines;
}

void IrOut(const WaveEditFields& fields, const OutputSelection& outputs, TransmitHost& host)
{
    if (fields.pcode.empty() || !RequirePortOpen(host))
        return;
    host.showLearnOff();
    for (const std::string& line : IrOutLines(fields, outputs))
        SendLine(host, line, true);
}

std::optional<std::string> WaveEditProblem(const WaveEditFields& fields)
{
    if (!std::all_of(fields.pcode.begin(), fields.pcode.end(), IsHexDigit))
        return kPatternCodeNotHexText;
    if (fields.pcode.size() > static_cast<std::size_t>(kRecordData))
        return PatternCodeTooLongText(fields.pcode.size());
    const int dataBits = ParseIntOr(fields.dataBits, 0);
    if (dataBits < 0 || dataBits > kRecordData)
        return kDataBitsOutOfRangeText;
    return std::nullopt;
}

bool StoreWaveEdit(LearnTable& table, const WaveEditFields& fields, Questions& questions)
{
    if (const auto problem = WaveEditProblem(fields)) {
        questions.MessageBox(*problem, kWarningCaption, MsgIcon::Warning, MsgButtons::Ok);
        return false;
    }
    const int source = table.Row();
    table.GoToNextEmptyRow();
    const int target = table.Row();
    if (target != source) {
        for (int col = ColCarry; col <= ColResult; ++col)
            table.SetCell(col, target, table.Cell(col, source));
    }

    CodeRecord record = table.Record(target);
    record.EntryFlag = table.Record(source).EntryFlag;
    record.Carrier = ParseIntOr(fields.carry, kDefaultCarrier);
    record.DataSize = ParseIntOr(fields.dataBits, 0);
    record.Repeat = ParseIntOr(fields.repeatBit, 0);
    for (int i = 0; i < kRecordPatterns; ++i) {
        record.PatternHigh[i] = ParseIntOr(fields.high[i], 0);
        record.PatternWidth[i] = ParseIntOr(fields.width[i], 0);
    }
    for (std::size_t k = 0; k < fields.pcode.size(); ++k)
        record.Data[k] = HexValue(fields.pcode[k]);
    table.SetRecord(target, record);
    return true;
}

}  // namespace qmx5
