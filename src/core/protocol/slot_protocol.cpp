#include "protocol/slot_protocol.h"

#include <charconv>

namespace qmx5 {

double CarrierFromCell(std::string_view carryCell)
{
    double kHz = 0;
    const auto [end, error] = std::from_chars(carryCell.data(), carryCell.data() + carryCell.size(), kHz);
    if (error != std::errc() || std::string_view(end, carryCell.data() + carryCell.size()) != "kHz")
        return 0;
    return kHz * 1000;
}

std::optional<ProtocolMatch> AnalyzeSlot(const WaveSlot& slot, std::string_view carryCell)
{
    if (slot.Pulses[0].Width == 0)
        return std::nullopt;
    return AnalyzeProtocol(SlotPulses(slot), CarrierFromCell(carryCell));
}

std::optional<ProtocolMatch> AnalyzeCurrentSlot(const WaveBuffer& wave, std::string_view carryCell)
{
    if (wave.CurrentSlot < 0 || wave.CurrentSlot >= 2)
        return std::nullopt;
    return AnalyzeSlot(wave.Slots[wave.CurrentSlot], carryCell);
}

std::string ProtocolLogLine(const std::optional<ProtocolMatch>& match)
{
    return "Protocol: " + ProtocolText(match);
}

std::string ProtocolLogLine(const ProtocolAnalysis& analysis)
{
    std::string line = ProtocolLogLine(analysis.Best);
    if (analysis.Best && !analysis.Others.empty())
        line += " (also: " + ProtocolText(analysis.Others.front()) + ")";
    return line;
}

ProtocolAnalysis AnalyzeSlotFully(const WaveSlot& slot, std::string_view carryCell)
{
    if (slot.Pulses[0].Width == 0)
        return {};
    return AnalyzeProtocolFully(SlotPulses(slot), CarrierFromCell(carryCell));
}

}  // namespace qmx5
