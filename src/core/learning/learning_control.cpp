// The learn switch, the move from row to row, code check and RF-ID.
#include "base/text.h"
#include "learning/learning_control.h"
#include "shell/messages.h"

namespace qmx5 {

LearningControl::LearningControl(WaveBuffer& wave, TableDocument& document, Settings& settings,
                                 const LinkState& link, DecoderControls& decoders, LearningState& controls,
                                 WaveDataGrid* grid, View& view, ReceiveLog& log,
                                 std::function<void(const std::string&)> sendCommand)
    : wave_(wave), document_(document), table_(document.Table()), settings_(settings), link_(link), decoders_(decoders), controls_(controls), grid_(grid), view_(view),
      log_(log), sendCommand_(std::move(sendCommand))
{
}

void LearningControl::ShowLearnState(bool on)
{
    controls_.LearnOn = on;
    view_.ShowLearnState(on);
}

void LearningControl::ResetLearningResult()
{
    wave_.RepeatStart = 0;
    wave_.RepeatCount = 0;
    wave_.DataEnd = 0;
}

void LearningControl::pnlAnalyzeClick()
{
    if (!link_.PortOpen) {
        view_.MessageBox(kPortNotSetText, kConfirmCaption, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    if (controls_.LearnOn) {
        ShowLearnState(false);
        sendCommand_("T");
        return;
    }
    overwrite_ = Overwrite::NotAsked;
    if (controls_.ckCursor) {
        table_.GoToNextEmptyRow();
        if (!MayLearnInto(table_.Row()))
            return;
    }
    ShowLearnState(true);
    sendCommand_("A");
    log_.Clear();
    if (controls_.ckCursor) {
        ClearLanes(kBothLanes);
        wave_.CurrentSlot = 1;  // the first capture alternates into slot 0
    } else {
        ClearLanes(SlotLane(wave_.CurrentSlot));
    }
    ResetLearningResult();
}

void LearningControl::ClearLanes(LaneId which)
{
    if (markers_)
        ClearLanesAndMarkers(view_, *markers_, which);
    else
        view_.ClearWaveLanes(which);
}

bool LearningControl::MayLearnInto(int row)
{
    if (controls_.ckCodeCheck || table_.IsEmptyRow(row) || overwrite_ != Overwrite::NotAsked)
        return true;
    const MsgAnswer answer =
        view_.MessageBox(LearnOverwriteQuestion(row), kConfirmCaption, MsgIcon::Question, MsgButtons::YesNoCancel);
    if (answer == MsgAnswer::Cancel)
        return false;
    overwrite_ = answer == MsgAnswer::Yes ? Overwrite::ClearComments : Overwrite::KeepComments;
    return true;
}

void LearningControl::OnAnalyzeMode()
{
    ShowLearnState(true);
    controls_.WaveReceived = false;
}

void LearningControl::OnTransMode()
{
    if (controls_.LearnOn && controls_.ckCursor && controls_.WaveReceived)
        AdvanceAfterLearn();
    else
        ShowLearnState(false);
}

void LearningControl::AdvanceAfterLearn()
{
    // Learning (not checking) ends with the last row: going on would replace
    // row 250 with every further press.
    const bool storing = !controls_.ckCodeCheck && !controls_.CodeCheckRetry;
    if (storing && table_.Row() >= kTableRows) {
        ShowLearnState(false);
        view_.MessageBox(kLearnLastRowText, kConfirmCaption, MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    if (storing && !MayLearnInto(table_.Row() + 1)) {
        ShowLearnState(false);
        return;
    }
    ShowLearnState(true);
    sendCommand_("A");
    ResetLearningResult();
    if (controls_.CodeCheckRetry) {
        controls_.CodeCheckRetry = false;
        return;
    }
    if (table_.Row() >= kTableRows)
        return;
    table_.SetRow(table_.Row() + 1);
    if (!controls_.ckCodeCheck)
        return;
    // Rows marked "-" are left out of the check.
    while (Trim(table_.Cell(ColFrames, table_.Row())) == "-" && table_.Row() < kTableRows)
        table_.SetRow(table_.Row() + 1);
    // Past the learned rows the check starts again from the top.
    if (table_.Cell(ColFrames, table_.Row()).empty())
        table_.SetRow(1);
}

void LearningControl::ckCodeCheckClick()
{
    if (controls_.ckCodeCheck && table_.Cell(ColCarry, table_.Row()).empty())
        table_.SetCursor(ColCarry, 1);
}

void LearningControl::StoreRfIdResult(const std::string& line)
{
    const int row = table_.Row();
    if (controls_.ckCodeCheck) {
        if (table_.Cell(ColResult, row) != line) {
            view_.PlaySound(Sound::Chord);
            return;
        }
        int next = row < kTableRows ? row + 1 : row;
        if (table_.Cell(ColResult, next).empty()) {
            view_.PlaySound(Sound::Tada);
            next = 1;
        } else {
            view_.PlaySound(Sound::Chimes);
        }
        table_.SetRow(next);
        return;
    }
    table_.SetCell(ColResult, row, line);
    view_.PlaySound(Sound::Chimes);
    if (row < kTableRows)
        table_.SetRow(row + 1);
}

void LearningControl::ckRF_IDClick()
{
    sendCommand_(controls_.ckRF_ID ? "Ri:on" : "Ri:off");
}

void LearningControl::New()
{
    if (document_.Modified()
        && view_.MessageBox(kNewTableQuestion, kWarningCaption, MsgIcon::Question, MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    document_.Reset();
    log_.Clear();
    ClearLanes(kBothLanes);
    ClearWaveGrid(kBothLanes);
    wave_.CurrentSlot = 2;
    ResetLearningResult();
    view_.SetCopyCaption(kCopyItemCaption);
    view_.SetStatusPanel(kFilePanel, "");
}

void LearningControl::ppDeleteClick()
{
    if (view_.MessageBox(kDeleteRowQuestion, kDeleteRowCaption, MsgIcon::Question, MsgButtons::YesNo)
        == MsgAnswer::Yes)
        table_.DeleteRow();
}

}  // namespace qmx5
