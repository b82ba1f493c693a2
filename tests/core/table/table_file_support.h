#pragma once
// A scratch folder for table file tests and the bytes of single entry lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qmx5::testing {

struct TableFileFolder : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override
    {
        // Parameterised tests are named "Test/Case": one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = std::filesystem::temp_directory_path() / ("qmx5-tablefile-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    static void WriteBytes(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The folder's entries, to see that no temporary file was left behind.
    std::size_t EntryCount() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
            ++n;
        return n;
    }
};

// The sixteen pattern fields of a record whose patterns are all zero.
inline std::string ZeroPatterns()
{
    std::string out;
    for (const char* k : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        out += std::string("Twp:") + k + ":00000 000000,";
    return out;
}

// An entry line with the given label, text fields (each closed by a comma),
// carrier, count, repeat, zero patterns and data digits.
inline std::string EntryLine(const std::string& label, const std::string& texts, const std::string& keyed,
                             const std::string& digits)
{
    return label + texts + keyed + ZeroPatterns() + "Twd:" + digits + ",\r\n";
}

inline const std::string kHeaderLine = "Q-MX5 Table File\r\n";

}  // namespace qmx5::testing
