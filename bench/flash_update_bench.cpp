// The core's share of a firmware update: the machine taking a 64 KiB image
// against a board that answers at once, and the loader reading its S-record
// file. Over a real line each byte waits for its echo, so these must stay
// far below the line's own time (see scripts/bench-flash.sh).
#include <benchmark/benchmark.h>

#include <sstream>

#include "../tests/core/programming/flash_test_board.h"
#include "programming/flash_update.h"

namespace {

using namespace qmx5;

// Builds 512 consecutive blocks of 128 bytes, 65,536 in all, the last at 0x0800FF80. Each byte is
// the low eight bits of i + j, so neighbouring blocks differ.
RomImage ImageOf64KiB()
{
    RomImage image;
    for (std::uint32_t i = 0; i < 512; ++i) {
        RomBlock block;
        block.address = 0x08000000 + 128 * i;
        for (std::size_t j = 0; j < 128; ++j)
            block.data[j] = static_cast<std::uint8_t>(i + j);
        image.blocks.push_back(block);
    }
    return image;
}

// Plays both ends in one thread: each pass takes the machine's pending actions, collects the
// board's answers to the bytes sent, then feeds those answers back, which gives the machine its
// next actions.
void BM_FlashUpdate64KiB(benchmark::State& state)
{
    const RomImage image = ImageOf64KiB();
    const std::vector<std::uint8_t> program(300, 0x5A);
    for (auto _ : state) {
        testing::TestBoard board;
        FlashUpdate update(program, image);
        std::uint32_t now = 0;
        update.Start(now);
        std::vector<std::uint8_t> answers;
        while (update.Running()) {
            answers.clear();
            for (const FlashAction& action : update.TakeActions()) {
                // Only sends matter to the board; actions of other kinds are taken and dropped.
                if (const auto* send = std::get_if<FlashSend>(&action)) {
                    for (const std::uint8_t b : send->bytes) {
                        const auto a = board.Answer(b);
                        answers.insert(answers.end(), a.begin(), a.end());
                    }
                }
            }
            // With no answer there is nothing left to feed, so the loop would spin for ever;
            // leaving it lets the check of End() report the stall.
            if (answers.empty())
                break;
            for (const std::uint8_t a : answers)
                update.Feed(a, ++now);
        }
        if (update.End() != FlashEnd::Completed)
            state.SkipWithError("the update did not complete");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}
BENCHMARK(BM_FlashUpdate64KiB)->Unit(benchmark::kMillisecond);

std::string SRecordsOf64KiB()
{
    std::string text;
    char line[96];
    for (std::uint32_t address = 0x08000000; address < 0x08010000; address += 32) {
        int n = std::snprintf(line, sizeof line, "S325%08X", address);
        // The checksum covers the count, address and data bytes. 0x25 is 37: four address bytes,
        // 32 data bytes and the checksum. The first record sums to 0x2D + 0x1F0 = 0x21D, whose
        // inverted low byte is E2.
        unsigned sum = 0x25 + (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
        for (int i = 0; i < 32; ++i) {
            const unsigned b = (address + static_cast<unsigned>(i)) & 0x7F;
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X", b);
            sum += b;
        }
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "%02X\r\n", ~sum & 0xFF);
        text += line;
    }
    return text + "S70508000000F2\r\n";
}

void BM_ReadRomImage64KiB(benchmark::State& state)
{
    const std::string text = SRecordsOf64KiB();
    for (auto _ : state) {
        // Reading uses up the stream, so each pass needs a new one.
        std::istringstream in(text);
        RomImage image;
        if (!ReadRomImage(in, "bench.S", image).loaded)
            state.SkipWithError("the image was refused");
        benchmark::DoNotOptimize(image.blocks.data());
    }
    // Counts characters of S-record text, about 2.5 for each image byte, so this rate does not
    // compare directly with the update's.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadRomImage64KiB)->Unit(benchmark::kMillisecond);

}  // namespace
