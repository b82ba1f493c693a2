// Arbitrary bytes as an S-record file: the loader must neither overrun nor
// hand back an image that breaks its shape (at most 4096 blocks, each at a
// multiple of 128, in rising order), and a refusal leaves no image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "programming/rom_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    qmx5::RomImage image;
    const qmx5::RomLoadResult result = qmx5::ReadRomImage(in, "fuzz.S", image);
    if (!result.loaded) {
        if (!image.blocks.empty() || result.message.empty())
            std::abort();
        return 0;
    }
    if (image.blocks.empty() || image.blocks.size() > qmx5::kRomMaxBlocks)
        std::abort();
    for (std::size_t i = 0; i < image.blocks.size(); ++i) {
        if (image.blocks[i].address % qmx5::kRomBlockSize != 0)
            std::abort();
        if (i > 0 && image.blocks[i].address <= image.blocks[i - 1].address)
            std::abort();
    }
    return 0;
}
