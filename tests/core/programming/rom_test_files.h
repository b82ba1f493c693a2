#pragma once
// Scratch files for the firmware tests: plain files, and S-record files made
// by srec_cat (Debian srecord) from raw data, as a real build would make them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qmx5::testing {

class ScratchDir {
public:
    ScratchDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qmx5-rom-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

    std::string Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(File(name), std::ios::binary) << content;
        return File(name);
    }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }

    // Runs srec_cat with `arguments` (file names relative to this folder) and
    // returns the path of `output`.
    std::string SrecCat(const std::string& arguments, const std::string& output) const
    {
        const std::string command =
            "cd '" + path_.string() + "' && srec_cat " + arguments + " -o " + output + " 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return File(output);
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Bytes that differ from one address to the next and from the fill 0xFF.
inline std::vector<std::uint8_t> Pattern(std::size_t size, std::uint32_t seed = 1)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed * 13 + (i >> 8)) % 0xFF);
    return bytes;
}

}  // namespace qmx5::testing
