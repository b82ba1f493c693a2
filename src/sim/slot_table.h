#pragma once
// The board's 250 code slots and its transmit commands as the simulator
// keeps them: I/O-free, one received line in, the reply lines out.
#include <optional>
#include <string>
#include <vector>

namespace qmx5::sim {

class SlotTable {
public:
    static constexpr int kSlots = 250;

    // The replies to a line it handles: the code-writing lines ("Twf:",
    // "Twc:", "Twb:", "Twr:", "Twp:", "Twd:"), the store "Tws:nnn" ("ACK"),
    // the list "Twl:nnn", and the transmit lines "Tp:", "Tm:", "Tf:".
    // Nothing for any other line.
    std::optional<std::vector<std::string>> HandleLine(const std::string& line);

    // The code-writing lines stored in slot 1..250 as received; empty when
    // the slot is empty or was deleted ("Twf:999").
    const std::vector<std::string>& Slot(int slot) const;
    // The code-writing lines received since the last "Twf:".
    const std::vector<std::string>& PendingCode() const { return pending_; }
    // Every "Tp:", "Tm:" and "Tf:" line, in the order received.
    const std::vector<std::string>& TransmitLog() const { return transmitLog_; }

    // Stores into this slot and the ones after it are neither kept nor
    // acknowledged (a board that stops answering); 0 acknowledges all.
    void SetSilentFrom(int slot) { silentFrom_ = slot; }
    // Lists of this slot and the ones after it are answered with an error
    // line; 0 answers all slots of the table.
    void SetListErrorFrom(int slot) { listErrorFrom_ = slot; }

private:
    std::vector<std::string> Store(const std::string& number);
    std::vector<std::string> List(const std::string& number) const;

    std::vector<std::vector<std::string>> slots_ = std::vector<std::vector<std::string>>(kSlots + 1);
    std::vector<std::string> pending_;
    std::vector<std::string> transmitLog_;
    int silentFrom_ = 0;
    int listErrorFrom_ = 0;
};

}  // namespace qmx5::sim
