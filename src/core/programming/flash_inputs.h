#pragma once
// The two files of a firmware update, read and checked before a byte is sent.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "programming/rom_file.h"
#include "programming/rom_image.h"

namespace qmx5 {

struct FlashInputs {
    std::vector<std::uint8_t> program;  // the write-control program, sent unchanged
    RomImage image;
};

// `loaded` false: `message` is the text for status panel 2 ("" for an empty
// image path, which ends the run without a word); `busy` when a file exists
// but could not be opened, so that a later attempt may succeed.
struct FlashInputsResult {
    bool loaded = false;
    std::string message;
    bool busy = false;
    FlashInputs inputs;
};

// Reads the write-control program at `programPath` and the S-record image at
// `imagePath`. Missing files, files that cannot be opened within `retryMs`,
// a program too large to announce in two bytes and any refusal of the image
// loader end it. With `retryMs` 0 each file is tried once: a caller that
// must keep its event loop running retries a busy result itself.
FlashInputsResult LoadFlashInputs(const std::string& programPath, const std::string& imagePath,
                                  const Clock& clock, const std::function<void()>& waitBeforeRetry,
                                  std::uint32_t retryMs = kOpenRetryMs);

}  // namespace qmx5
