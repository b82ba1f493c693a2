#include "slot_table.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qmx5::sim {
namespace {

constexpr std::array<const char*, 6> kCodeLines = {"Twf:", "Twc:", "Twb:", "Twr:", "Twp:", "Twd:"};
constexpr std::array<const char*, 3> kTransmitLines = {"Tp:", "Tm:", "Tf:"};
constexpr const char* kDeleteFlag = "Twf:999";

bool StartsWith(const std::string& line, const char* prefix) { return line.rfind(prefix, 0) == 0; }

template <std::size_t N>
bool StartsWithAny(const std::string& line, const std::array<const char*, N>& prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const char* p) { return StartsWith(line, p); });
}

// The slot number of "Tws:nnn" / "Twl:nnn"; 0 when it is not one of the table's.
int SlotNumber(const std::string& digits)
{
    int slot = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
    if (ec != std::errc() || end != digits.data() + digits.size() || slot < 1 || slot > SlotTable::kSlots)
        return 0;
    return slot;
}

}  // namespace

std::optional<std::vector<std::string>> SlotTable::HandleLine(const std::string& line)
{
    if (StartsWithAny(line, kTransmitLines)) {
        transmitLog_.push_back(line);
        return std::vector<std::string>{};
    }
    if (StartsWithAny(line, kCodeLines)) {
        if (StartsWith(line, "Twf:"))
            pending_.clear();
        pending_.push_back(line);
        return std::vector<std::string>{};
    }
    if (StartsWith(line, "Tws:"))
        return Store(line.substr(4));
    if (StartsWith(line, "Twl:"))
        return List(line.substr(4));
    return std::nullopt;
}

const std::vector<std::string>& SlotTable::Slot(int slot) const
{
    return slots_[std::clamp(slot, 0, kSlots)];
}

std::vector<std::string> SlotTable::Store(const std::string& number)
{
    const int slot = SlotNumber(number);
    if (slot == 0)
        return {"Tws:" + number + " Error"};
    if (silentFrom_ != 0 && slot >= silentFrom_)
        return {};
    const bool deleted = !pending_.empty() && pending_.front() == kDeleteFlag;
    slots_[slot] = deleted ? std::vector<std::string>{} : pending_;
    return {"ACK"};
}

std::vector<std::string> SlotTable::List(const std::string& number) const
{
    const int slot = SlotNumber(number);
    if (slot == 0 || (listErrorFrom_ != 0 && slot >= listErrorFrom_))
        return {"Twl:" + number + " Error"};
    const auto& code = slots_[slot];
    if (code.empty())
        return {"Twl:" + number + " Empty"};
    std::vector<std::string> replies = {"Twl:" + number};
    replies.insert(replies.end(), code.begin(), code.end());
    return replies;
}

}  // namespace qmx5::sim
