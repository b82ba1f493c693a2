#pragma once
// The firmware image: whole 128-byte blocks with their start addresses, read
// from a Motorola S-record file. Gaps inside a block are filled with 0xFF.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "link/clock.h"
#include "programming/rom_file.h"

namespace qmx5 {

inline constexpr std::size_t kRomBlockSize = 128;
inline constexpr std::size_t kRomMaxBlocks = 4096;  // 512 KiB of image
inline constexpr std::uint8_t kRomFill = 0xFF;

struct RomBlock {
    std::uint32_t address = 0;  // a multiple of kRomBlockSize
    std::array<std::uint8_t, kRomBlockSize> data{};
};

struct RomImage {
    std::vector<RomBlock> blocks;
    std::size_t BlockCount() const { return blocks.size(); }
};

// The result of a load: `message` is the text for status panel 2 when the
// load failed ("" when nothing is to be said, as for an empty path); `busy`
// when the file exists but could not be opened, so that a later attempt may
// succeed.
struct RomLoadResult {
    bool loaded = false;
    std::string message;
    bool busy = false;
};

// N characters to an integer: each shifts the value four bits left and adds
// 0-9 for "0"-"9", 10-15 for "a"-"f" and "A"-"F", 0 for anything else.
std::uint32_t HexToInt(std::string_view chars);

// Reads S-records from `in` into `image` (cleared first). S1, S2 and S3 carry
// data, S0 is passed over, an end record S7, S8 or S9 ends the image, and so
// does a count record S5 or S6 that matches the number of data records before
// it. Lines may end in CR LF or LF. A record that is malformed, fails its
// checksum, goes backwards or is of type S4, a count that does not match, an
// image over kRomMaxBlocks, an image without data and a file that ends before
// an end record are refused with a message naming `path` (and the line).
RomLoadResult ReadRomImage(std::istream& in, const std::string& path, RomImage& image);

// The whole load from the file at `path`: empty path, missing file and a
// file that cannot be opened within `retryMs` are refused too (0: one
// attempt, for a caller that tries again from its own event loop).
RomLoadResult LoadRomImage(const std::string& path, RomImage& image, const Clock& clock,
                           const std::function<void()>& waitBeforeRetry, std::uint32_t retryMs = kOpenRetryMs);

}  // namespace qmx5
