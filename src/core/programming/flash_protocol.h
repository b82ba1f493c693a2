#pragma once
// The boot loader's byte protocol as the tool speaks it: the bytes, the line
// settings of the two phases, and the time-out of every state.
#include <array>
#include <cstddef>
#include <cstdint>

#include "link/port.h"

namespace qmx5::flash {

inline constexpr std::uint8_t kSync = 0x00;        // ten of them wake the boot loader; it answers one
inline constexpr std::size_t kSyncCount = 10;
inline constexpr std::uint8_t kHello = 0x55;       // answered by kHelloReply
inline constexpr std::uint8_t kHelloReply = 0xAA;  // also the write-control program's "running"
inline constexpr std::uint8_t kReady = 0x05;       // the program is ready for the first block
inline constexpr std::uint8_t kBlockStart = 0x02;  // STX before each block
inline constexpr std::uint8_t kBlockDone = 0x06;   // ACK after each written block
inline constexpr std::uint8_t kImageEnd = 0x03;    // ETX after the last block

// The write-control program's size goes out as two bytes.
inline constexpr std::size_t kMaxProgramSize = 0xFFFF;

// 8 data bits, 1 stop bit, no parity in both phases.
inline constexpr LineSettings kProgramLine{19200, 8, 1, Parity::None};
inline constexpr LineSettings kImageLine{57600, 8, 1, Parity::None};

// The procedure's states, numbered as its diagnostics show them.
enum State : int {
    kWaitSync = 0,        // 0x00 from the boot loader
    kWaitHelloReply = 1,  // 0xAA
    kWaitSizeHighEcho = 2,
    kProgramEcho = 3,     // echoes of the size low byte and every program byte
    kWaitProgramRun = 4,  // 0xAA from the started write-control program
    kWaitBlockReady = 5,  // 0x05 before the first block, 0x06 before the others
    kAddressEcho = 6,
    kDataEcho = 7,
    kLastDataEcho = 8,
    kWaitFinalAck = 9,
};

// Milliseconds of silence allowed in each state: the write-control program
// needs time to start, the image blocks need time to be written.
inline constexpr std::array<std::uint32_t, 10> kStateTimeoutMs = {
    1000, 1000, 1000, 1000, 20000, 10000, 10000, 10000, 10000, 10000};

}  // namespace qmx5::flash
