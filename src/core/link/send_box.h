#pragma once
// The manual send box: its history, and the log line that becomes a
// transmit command.
#include <optional>
#include <string>
#include <vector>

namespace qmx5 {

// Appends `text` unless an equal item (exact, case-sensitive) is there.
void AddToSendHistory(std::vector<std::string>& history, const std::string& text);

// From the log text that starts at a double-clicked word (at most 200
// characters): "m:A,d:B,f:C," gives "Tm:A,d:B,f:C"; nothing unless the text
// begins with "m:".
std::optional<std::string> LogTextToCommand(const std::string& text);

}  // namespace qmx5
