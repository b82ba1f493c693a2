/*
 * Runs a firmware update by handing the start and each pass to the link, which works on the update
 * this job owns.
 */
#include "tool/firmware_job.h"

#include <algorithm>

namespace qmx5 {

FirmwareJob::FirmwareJob(FlashInputs inputs, Port& port)
    : update_(std::move(inputs.program), std::move(inputs.image)), link_(update_, port)
{
}

std::vector<FlashAction> FirmwareJob::Start(std::uint32_t nowMs)
{
    return link_.Start(nowMs);
}

std::vector<FlashAction> FirmwareJob::Pass(std::uint32_t nowMs)
{
    return link_.Poll(nowMs);
}

std::uint32_t FirmwareJob::NextPassMs(std::uint32_t nowMs) const
{
    // The added 1 puts the pass just after the time-out: 40 ms left gives 41, while 500 ms is cut
    // to 100.
    return std::min(update_.MsUntilTimeout(nowMs) + 1, kMaxPassGapMs);
}

}  // namespace qmx5
