// The analysis summary: completes a learning, stores it in the current row
// and runs the format recognition.
#include <algorithm>
#include <cstdio>

#include "learning/code_text.h"
#include "learning/learning_control.h"
#include "learning/summary_line.h"
#include "base/text_number.h"
#include "protocol/slot_protocol.h"

namespace qmx5 {

void LearningControl::AnalyzeSummaryLine(const std::string& line)
{
    const int s = wave_.CurrentSlot;
    const std::string carrierText = CarrierText(line);
    const auto carrier = ParseTenths(carrierText);
    // With no capture to complete, or a carrier that is not a number, nothing
    // can be stored truthfully: the line goes to the log and the capture
    // stays as it is.
    if (s < 0 || s > 1 || !carrier) {
        log_.Append(line);
        return;
    }
    controls_.LastCarrier = *carrier;
    if (wave_.DataEnd == 0) {
        JudgeLearning();
        if (wave_.DataEnd == 0) {
            wave_.DataEnd = wave_.Slots[s].LastIndex + 1;
            view_.PlaySound(Sound::Chimes);
        }
    }
    const int row = table_.Row();
    wave_.Slots[s].SlotRow = row;
    wave_.Slots[s].Carrier = *carrier;
    AnalyzeProtocol(s, carrierText);
    RecogniseFormat();
    if (decoders_.Eiritsu || decoders_.Philips || decoders_.Serial)
        view_.DrawSampleGrid(s);
    if (controls_.ckCodeCheck) {
        view_.HideProgress();
        ShowLearnState(true);
    } else {
        StoreLearning(s, row, carrierText);
    }
    ShowPendingNotice();
}

void LearningControl::StoreLearning(int s, int row, const std::string& carrierText)
{
    const WaveSlot& slot = wave_.Slots[s];
    // The Comments named the code that is replaced, unless the user kept them.
    if (!table_.IsEmptyRow(row) && overwrite_ == Overwrite::ClearComments)
        table_.SetCell(ColComments, row, "");
    table_.SetCell(ColCarry, row, carrierText + "kHz");
    table_.SetCell(ColFrames, row, wave_.RepeatCount >= 3 ? "3" : "1");
    table_.SetCursor(ColComments, row);

    CodeRecord record = table_.Record(row);
    record.Carrier = controls_.LastCarrier;
    record.DataSize = std::clamp<std::int32_t>(wave_.DataEnd, 0, kRecordData);
    record.Repeat = wave_.RepeatStart;
    for (int i = 0; i < kRecordPatterns; ++i) {
        record.PatternHigh[i] = slot.Patterns[i].High;
        record.PatternWidth[i] = slot.Patterns[i].Width;
    }
    for (std::int32_t k = 0; k < record.DataSize; ++k)
        record.Data[k] = static_cast<std::uint8_t>(slot.Symbols[k] & 0xFF);
    table_.SetRecord(row, record);

    view_.HideProgress();
    if (!controls_.ckLearningMsg)
        ShowLearnState(true);
    if (controls_.ExpertMode) {
        for (const std::string& dumpLine : ExpertDump(record, wave_.RepeatCount, slot))
            log_.Append(dumpLine);
        log_.Append(protocolLogLines_[s]);
    }
}

void LearningControl::AnalyzeProtocol(int s, const std::string& carrierText)
{
    const ProtocolAnalysis analysis = AnalyzeSlotFully(wave_.Slots[s], carrierText + "kHz");
    protocols_[s] = ProtocolText(analysis.Best);
    protocolLogLines_[s] = ProtocolLogLine(analysis);
    if (grid_)
        grid_->SetProtocol(s, protocols_[s]);
}

void LearningControl::RecogniseFormat()
{
    // The three sampling modes write their own result.
    if (decoders_.Eiritsu) {
        DecodeEiritsu(wave_, decoders_, *this);
        return;
    }
    if (decoders_.Philips) {
        DecodePhilips(wave_, decoders_, *this);
        return;
    }
    if (decoders_.Serial) {
        DecodeSerial(wave_, decoders_, *this);
        return;
    }
    if (!decoders_.PCode && RecognisePulseFormats(wave_, decoders_, *this))
        return;
    const std::string text = FormatCodeText();
    if (controls_.ckCodeCheck)
        ShowDecodeResult(wave_.CurrentSlot, text);
    else
        table_.SetCell(ColResult, table_.Row(), text);
}

std::string LearningControl::FormatCodeText() const
{
    const int s = wave_.CurrentSlot;
    if (s < 0 || s > 1)
        return qmx5::FormatCodeText(wave_.Slots[0], 0);
    return qmx5::FormatCodeText(wave_.Slots[s], wave_.DataEnd);
}

void LearningControl::ShowDecodeResult(int slot, const std::string& text)
{
    if (slot < 0 || slot > 1)
        return;
    const int row = wave_.Slots[slot].SlotRow;
    if (row < 1 || row > kTableRows)
        return;
    if (!controls_.ckCodeCheck) {
        table_.SetCell(ColResult, row, text);
    } else if (table_.Cell(ColResult, row) != text) {
        view_.PlaySound(Sound::Chord);
        controls_.CodeCheckRetry = true;
    } else if (table_.Cell(ColResult, row + 1).empty()) {
        view_.PlaySound(Sound::Tada);  // the last learned row matched
    }
    DrawResultCaption(slot, text);
}

void LearningControl::DrawResultCaption(int slot, const std::string& text)
{
    if (slot < 0 || slot > 1)
        return;
    const int row = wave_.Slots[slot].SlotRow;
    if (row < 1 || row > kTableRows)
        return;
    char caption[64];
    // Each lane names the carrier of its own capture.
    const std::int32_t carrier = wave_.Slots[slot].Carrier;
    std::snprintf(caption, sizeof caption, "No.%d: %2d.%dkHz", row, carrier / 10, carrier % 10);
    std::string laneText = caption;
    const std::string& comments = table_.Cell(ColComments, row);
    if (!comments.empty())
        laneText += " " + comments;
    // The standard protocol follows the system's own result, when one fits.
    const std::string& protocol = protocols_[slot];
    const std::string tail = protocol.empty() || protocol == "-" ? "" : "  [" + protocol + "]";
    view_.DrawLaneCaption(slot, laneText + " " + text + tail);
}

void LearningControl::AppendLog(const std::string& line)
{
    log_.Append(line);
}

void LearningControl::SetLogicCell(int slot, int index, const std::string& text)
{
    if (grid_)
        grid_->SetLogicCell(slot, index, text);
}

}  // namespace qmx5
