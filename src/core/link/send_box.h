#pragma once
// The manual send box: its history, and the log line that becomes a
// transmit command.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmx5 {

// Appends `text` unless an equal item (exact, case-sensitive) is there.
void AddToSendHistory(std::vector<std::string>& history, const std::string& text);

// From the log text that starts at a double-clicked word (at most 200
// characters): "m:A,d:B,f:C," gives "Tm:A,d:B,f:C"; nothing unless the text
// begins with "m:".
std::optional<std::string> LogTextToCommand(const std::string& text);

// The command the send box sends for its text (UTF-8 on the screen): the
// board reads the system code page, Shift-JIS, as the fire test sends it.
std::string SendBoxCommand(const std::string& utf8Text);

// Where a double click in the receive log takes its text from: the start of
// the clicked line when that line is an "m:" entry, whichever of its fields
// was clicked; otherwise the start of the clicked word. `log` is the log's
// whole text and `wordStart` the clicked word's position, both in UTF-16
// units as the window holds them.
std::size_t LogDoubleClickStart(std::u16string_view log, std::size_t wordStart);

}  // namespace qmx5
