#include "programming/flash_inputs.h"

#include <iterator>

#include "programming/flash_protocol.h"
#include "programming/rom_file.h"

namespace qmx5 {

FlashInputsResult LoadFlashInputs(const std::string& programPath, const std::string& imagePath,
                                  const Clock& clock, const std::function<void()>& waitBeforeRetry,
                                  std::uint32_t retryMs)
{
    FlashInputsResult result;
    if (!CheckFileExists(programPath)) {
        result.message = NotFoundText(programPath);
        return result;
    }
    std::ifstream program = OpenFileRetry(programPath, clock, waitBeforeRetry, retryMs);
    if (!program.is_open()) {
        result.message = CantOpenText(programPath);
        result.busy = true;
        return result;
    }
    const RomLoadResult image = LoadRomImage(imagePath, result.inputs.image, clock, waitBeforeRetry, retryMs);
    if (!image.loaded) {
        result.message = image.message;
        result.busy = image.busy;
        return result;
    }
    // Read no further than one byte past the limit: a wrongly chosen large
    // file is refused without being read whole.
    std::vector<std::uint8_t>& bytes = result.inputs.program;
    for (std::istreambuf_iterator<char> it(program), end; it != end && bytes.size() <= flash::kMaxProgramSize; ++it)
        bytes.push_back(static_cast<std::uint8_t>(*it));
    if (bytes.size() > flash::kMaxProgramSize) {
        result.message = BadFileText(programPath, 0, "65536 bytes or more");
        return result;
    }
    result.loaded = true;
    return result;
}

}  // namespace qmx5
