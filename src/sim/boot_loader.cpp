#include "boot_loader.h"

#include <charconv>
#include <cstdio>

namespace qmx5::sim {
namespace {

// The wire bytes, as the board sends and expects them.
constexpr std::uint8_t kSync = 0x00;
constexpr std::uint8_t kHello = 0x55;
constexpr std::uint8_t kHelloReply = 0xAA;
constexpr std::uint8_t kReady = 0x05;
constexpr std::uint8_t kBlockStart = 0x02;
constexpr std::uint8_t kBlockDone = 0x06;
constexpr std::uint8_t kBlockRefused = 0x15;
constexpr std::uint8_t kImageEnd = 0x03;
constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kRecordSize = 32;

std::string Hex(std::uint32_t value, int digits)
{
    char text[9];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

bool ParseCount(const std::string& text, std::size_t& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && ptr == end;
}

}  // namespace

std::vector<std::uint8_t> BootLoader::Feed(std::uint8_t byte)
{
    if (faults_.silent)
        return {};
    switch (phase_) {
    case Phase::Sync:
        // Ten wake-up bytes come; the first is answered.
        if (byte != kSync)
            return {};
        phase_ = Phase::Hello;
        return {kSync};
    case Phase::Hello:
        if (byte != kHello)
            return {};
        phase_ = Phase::SizeHigh;
        return {kHelloReply};
    case Phase::SizeHigh:
        programSize_ = std::size_t{byte} << 8;
        phase_ = Phase::SizeLow;
        return {byte};
    case Phase::SizeLow:
        programSize_ |= byte;
        if (programSize_ != 0) {
            phase_ = Phase::Program;
            return {byte};
        }
        phase_ = Phase::BlockStart;
        return {byte, kHelloReply, kReady};
    case Phase::Program:
        program_.push_back(byte);
        if (program_.size() < programSize_)
            return {byte};
        // The program starts, says so, and is ready for the first block at
        // once: the tool must keep the 0x05 that follows its 0xAA.
        phase_ = Phase::BlockStart;
        return {byte, kHelloReply, kReady};
    case Phase::BlockStart:
        if (byte == kImageEnd) {
            phase_ = Phase::Finished;
            return {};
        }
        if (byte != kBlockStart)
            return {};
        if (faults_.dropBlock == blocks_.size()) {
            dropRequested_ = true;
            phase_ = Phase::Dead;
            return {};
        }
        blocks_.push_back({});
        addressBytes_ = 0;
        phase_ = Phase::Address;
        return {byte};
    case Phase::Address:
        blocks_.back().address = (blocks_.back().address << 8) | byte;
        if (++addressBytes_ == 4)
            phase_ = Phase::Data;
        return {byte};
    case Phase::Data:
        return TakeData(byte);
    case Phase::Finished:
    case Phase::Dead:
        return {};
    }
    return {};
}

std::vector<std::uint8_t> BootLoader::TakeData(std::uint8_t byte)
{
    Block& block = blocks_.back();
    const std::size_t number = blocks_.size() - 1;
    const bool wrong = faults_.wrongBlock == number && faults_.wrongByte == block.data.size();
    block.data.push_back(byte);
    const std::uint8_t echo = wrong ? static_cast<std::uint8_t>(~byte) : byte;
    if (block.data.size() < kBlockSize)
        return {echo};
    phase_ = Phase::BlockStart;
    return {echo, faults_.nakBlock == number ? kBlockRefused : kBlockDone};
}

int BootLoader::LineSpeed() const
{
    switch (phase_) {
    case Phase::Sync:
    case Phase::Hello:
    case Phase::SizeHigh:
    case Phase::SizeLow:
    case Phase::Program:
        return 19200;
    default:
        return 57600;
    }
}

std::vector<std::uint8_t> BootLoader::ReceivedImage(std::uint32_t base, std::size_t size) const
{
    std::vector<std::uint8_t> memory(size, 0xFF);
    for (const Block& block : blocks_) {
        for (std::size_t i = 0; i < block.data.size(); ++i) {
            const std::uint64_t at = std::uint64_t{block.address} + i;
            if (at >= base && at - base < size)
                memory[at - base] = block.data[i];
        }
    }
    return memory;
}

std::string BootLoader::ReceivedImageSRecords() const
{
    std::string text;
    for (const Block& block : blocks_) {
        for (std::size_t from = 0; from < block.data.size(); from += kRecordSize) {
            const std::size_t n = std::min(kRecordSize, block.data.size() - from);
            const std::uint32_t address = block.address + static_cast<std::uint32_t>(from);
            unsigned sum = static_cast<unsigned>(n + 5);
            std::string record = "S3" + Hex(static_cast<std::uint32_t>(n + 5), 2) + Hex(address, 8);
            for (int shift = 0; shift < 32; shift += 8)
                sum += (address >> shift) & 0xFF;
            for (std::size_t i = 0; i < n; ++i) {
                record += Hex(block.data[from + i], 2);
                sum += block.data[from + i];
            }
            text += record + Hex(~sum & 0xFF, 2) + "\n";
        }
    }
    return text + "S70500000000FA\n";
}

bool TakeBootLoaderOptions(std::vector<std::string>& args, BootLoaderOptions& options, std::string& error)
{
    std::vector<std::string> rest;
    BootLoader::Faults& faults = options.faults;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--fault-wrong-byte" || arg == "--fault-nak" ||
                                arg == "--fault-drop" || arg == "--save-image";
        if (arg == "--fault-silence") {
            faults.silent = true;
            continue;
        }
        if (!takesValue) {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 == args.size()) {
            error = arg + " needs a value";
            return false;
        }
        const std::string& value = args[++i];
        std::size_t block = 0;
        bool ok = true;
        if (arg == "--save-image") {
            options.saveImagePath = value;
        } else if (arg == "--fault-wrong-byte") {
            const std::size_t colon = value.find(':');
            ok = colon != std::string::npos && ParseCount(value.substr(0, colon), block) &&
                 ParseCount(value.substr(colon + 1), faults.wrongByte) && faults.wrongByte < kBlockSize;
            faults.wrongBlock = block;
        } else {
            ok = ParseCount(value, block);
            (arg == "--fault-nak" ? faults.nakBlock : faults.dropBlock) = block;
        }
        if (!ok) {
            error = arg + ": bad value " + value;
            return false;
        }
    }
    args = rest;
    return true;
}

}  // namespace qmx5::sim
