#pragma once
// A board in its boot loader, as the firmware tests need it: it answers the
// bytes the tool wrote, keeps what it received, and can misbehave on request.
// The wire bytes are restated here on purpose.
#include <cstdint>
#include <map>
#include <vector>

namespace qmx5::testing {

class TestBoard {
public:
    bool silent = false;
    std::uint8_t programAnswer = 0xAA;        // once the write-control program runs
    std::map<std::size_t, std::uint8_t> blockAnswer;  // instead of 0x06 after a block
    std::size_t wrongEchoBlock = SIZE_MAX;    // echo data byte `wrongEchoByte` of it inverted
    std::size_t wrongEchoByte = 0;
    std::vector<std::uint8_t> straysBeforeSync;  // noise before the answer to the wake-up

    std::vector<std::uint8_t> program;
    std::size_t announcedSize = 0;
    struct Block {
        std::uint32_t address = 0;
        std::vector<std::uint8_t> data;
    };
    std::vector<Block> blocks;
    bool ended = false;

    std::vector<std::uint8_t> Answer(std::uint8_t byte)
    {
        if (silent)
            return {};
        switch (phase_) {
        case Phase::Sync:
            if (byte != 0x00)
                return {};
            phase_ = Phase::Hello;
            return Join(straysBeforeSync, {0x00});
        case Phase::Hello:
            if (byte != 0x55)
                return {};
            phase_ = Phase::SizeHigh;
            return {0xAA};
        case Phase::SizeHigh:
            announcedSize = std::size_t{byte} << 8;
            phase_ = Phase::SizeLow;
            return {byte};
        case Phase::SizeLow:
            announcedSize |= byte;
            phase_ = announcedSize == 0 ? Phase::Block : Phase::Program;
            return announcedSize == 0 ? std::vector<std::uint8_t>{byte, programAnswer, 0x05}
                                      : std::vector<std::uint8_t>{byte};
        case Phase::Program:
            program.push_back(byte);
            if (program.size() < announcedSize)
                return {byte};
            phase_ = Phase::Block;
            return {byte, programAnswer, 0x05};
        case Phase::Block:
            if (byte == 0x03) {
                ended = true;
                return {};
            }
            blocks.push_back({});
            phase_ = Phase::Address;
            return {byte};
        case Phase::Address: {
            Block& block = blocks.back();
            block.address = (block.address << 8) | byte;
            if (++addressBytes_ == 4) {
                addressBytes_ = 0;
                phase_ = Phase::Data;
            }
            return {byte};
        }
        case Phase::Data: {
            Block& block = blocks.back();
            const std::size_t index = block.data.size();
            block.data.push_back(byte);
            const std::uint8_t echo =
                blocks.size() - 1 == wrongEchoBlock && index == wrongEchoByte ? static_cast<std::uint8_t>(~byte) : byte;
            if (block.data.size() < 128)
                return {echo};
            phase_ = Phase::Block;
            const auto answer = blockAnswer.find(blocks.size() - 1);
            return {echo, answer == blockAnswer.end() ? std::uint8_t{0x06} : answer->second};
        }
        }
        return {};
    }

private:
    enum class Phase { Sync, Hello, SizeHigh, SizeLow, Program, Block, Address, Data };

    static std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    Phase phase_ = Phase::Sync;
    int addressBytes_ = 0;
};

}  // namespace qmx5::testing
