// Receive-log text as a double click hands it to the send box: the clicked
// position and the log's text are arbitrary. Nothing may throw, the entry
// starts within the log, and a command is made only of the text's own
// characters and the three keys.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/send_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::u16string log;
    for (const char c : text)
        log += static_cast<char16_t>(static_cast<unsigned char>(c));
    const std::size_t clicked = data[0] * log.size() / 255;
    const std::size_t from = qmx5::LogDoubleClickStart(log, clicked);
    if (from > log.size())
        __builtin_trap();

    std::string entry;
    for (const char16_t c : log.substr(from, 200))
        entry += static_cast<char>(c);
    const auto command = qmx5::LogTextToCommand(entry);
    if (command.has_value() != entry.starts_with("m:"))
        __builtin_trap();
    if (command && (!command->starts_with("Tm:") || command->size() > entry.size() + 10))
        __builtin_trap();
    return 0;
}
