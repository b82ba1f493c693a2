#include "programming/read_back.h"

#include "programming/transmit_commands.h"

namespace qmx5 {

bool PrepareReadBack(TransmitHost& host)
{
    if (!RequirePortOpen(host))
        return false;
    if (host.questions.MessageBox(kReadBackQuestion, kConfirmCaption, MsgIcon::Warning, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;
    host.showLearnOff();
    return true;
}

ReadBackStep ReadBack::Start()
{
    lastLine_.reset();
    return Ask(1);
}

ReadBackStep ReadBack::Ask(int slot)
{
    slot_ = slot;
    askedMs_ = clock_.NowMs();
    ReadBackStep step;
    step.lines.push_back(ListLine(slot));
    step.wakeInMs = kSlotWaitMs;
    return step;
}

ReadBackStep ReadBack::OnTimer()
{
    if (!Running())
        return {};
    const std::uint32_t waited = clock_.NowMs() - askedMs_;
    if (waited < kSlotWaitMs) {
        ReadBackStep step;
        step.wakeInMs = kSlotWaitMs - waited;
        return step;
    }
    if (lastLine_ && lastLine_->find("Error") != std::string::npos)
        return Finish();
    if (slot_ == kTableRows)
        return Finish();
    return Ask(slot_ + 1);
}

ReadBackStep ReadBack::Finish()
{
    slot_ = 0;
    table_.SetCursor(ColCarry, 1);
    ReadBackStep step;
    step.ended = true;
    return step;
}

}  // namespace qmx5
