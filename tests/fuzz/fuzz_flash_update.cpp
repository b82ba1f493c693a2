// Arbitrary bytes as the board's answers to a firmware update: the update
// must neither overrun nor send more than one byte per byte received once
// the wake-up is out, and must end with exactly one closing message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "programming/flash_update.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qmx5::RomImage image;
    image.blocks.resize(2);
    std::vector<std::uint8_t> program(size > 0 ? data[0] % 8 : 0, 0x5A);
    qmx5::FlashUpdate update(program, image);
    std::uint32_t now = 0;
    update.Start(now);
    update.TakeActions();
    int messages = 0;
    for (std::size_t i = 0; i < size && update.Running(); ++i) {
        // A byte of 0xFE lets the clock run past any time-out.
        now += data[i] == 0xFE ? 30000 : 1;
        update.Feed(data[i], now);
        std::size_t sent = 0;
        for (const qmx5::FlashAction& action : update.TakeActions()) {
            if (const auto* send = std::get_if<qmx5::FlashSend>(&action))
                sent += send->bytes.size();
            messages += std::holds_alternative<qmx5::FlashMessage>(action) ? 1 : 0;
        }
        if (sent > 1)
            std::abort();
    }
    if (update.Running()) {
        update.Tick(now + 30000);
        for (const qmx5::FlashAction& action : update.TakeActions())
            messages += std::holds_alternative<qmx5::FlashMessage>(action) ? 1 : 0;
    }
    if (update.Running() || messages != 1)
        std::abort();
    return 0;
}
