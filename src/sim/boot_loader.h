#pragma once
// The board's boot loader as the simulator speaks it, without I/O: every
// received byte in, the answer bytes out. It answers the wake-up, echoes the
// write-control program, then (as that program) takes the image block by
// block, echoing every byte and confirming each block. It keeps what it
// received, and misbehaves on request.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qmx5::sim {

class BootLoader {
public:
    struct Faults {
        bool silent = false;                      // answers nothing at all
        std::optional<std::size_t> wrongBlock;    // echoes data byte `wrongByte` of this block inverted
        std::size_t wrongByte = 0;                // 0 to 127
        std::optional<std::size_t> nakBlock;      // answers 0x15 instead of 0x06 after this block
        std::optional<std::size_t> dropBlock;     // drops the line when this block begins
    };
    struct Block {
        std::uint32_t address = 0;
        std::vector<std::uint8_t> data;
    };

    BootLoader() = default;
    explicit BootLoader(const Faults& faults) : faults_(faults) {}

    std::vector<std::uint8_t> Feed(std::uint8_t byte);

    // The speed the board listens at now: 19200 until the write-control
    // program runs, 57600 from then on.
    int LineSpeed() const;
    // The board wants its end of the line closed (a pulled cable).
    bool LineDropRequested() const { return dropRequested_; }
    // The closing 0x03 arrived after the last block.
    bool Finished() const { return phase_ == Phase::Finished; }

    const std::vector<std::uint8_t>& ReceivedProgram() const { return program_; }
    // Every block as it arrived (blocks are numbered from 0 in the faults).
    const std::vector<Block>& ReceivedBlocks() const { return blocks_; }
    // The memory from `base` on as the received blocks left it, 0xFF where
    // no block wrote.
    std::vector<std::uint8_t> ReceivedImage(std::uint32_t base, std::size_t size) const;
    // The received blocks as an S-record file (S3 records, S7 end).
    std::string ReceivedImageSRecords() const;

private:
    enum class Phase { Sync, Hello, SizeHigh, SizeLow, Program, BlockStart, Address, Data, Finished, Dead };

    std::vector<std::uint8_t> TakeData(std::uint8_t byte);

    Faults faults_;
    Phase phase_ = Phase::Sync;
    std::size_t programSize_ = 0;
    std::vector<std::uint8_t> program_;
    std::vector<Block> blocks_;
    int addressBytes_ = 0;
    bool dropRequested_ = false;
};

// The simulator's options of the boot-loader mode.
struct BootLoaderOptions {
    BootLoader::Faults faults;
    std::string saveImagePath;  // where the received image is written as S-records
};

inline constexpr const char* kBootLoaderUsage =
    "  --fault-silence            answers nothing at all\n"
    "  --fault-wrong-byte B:N     echoes data byte N (0-127) of block B wrongly\n"
    "  --fault-nak B              answers 0x15 instead of 0x06 after block B\n"
    "  --fault-drop B             drops the line when block B begins\n"
    "  --save-image FILE          writes the received image to FILE (S-records)\n"
    "  Blocks are numbered from 0.\n";

// Takes the boot loader's options out of `args`, leaving the others in
// order. False, with `error` set, when one of them is malformed.
bool TakeBootLoaderOptions(std::vector<std::string>& args, BootLoaderOptions& options, std::string& error);

}  // namespace qmx5::sim
