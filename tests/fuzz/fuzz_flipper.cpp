// Arbitrary bytes as a Flipper IR file of IR codes.
#include <cstddef>
#include <cstdint>

#include "fuzz/exchange_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qmx5::fuzz::CheckReader({reinterpret_cast<const char*>(data), size}, qmx5::ExchangeFormat::Flipper);
    return 0;
}
