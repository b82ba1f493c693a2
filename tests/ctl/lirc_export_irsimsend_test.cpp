// A lircd.conf the export writes, read by LIRC's own irsimsend (Debian
// package lirc): it loads with no warning, every code is a key, and each key
// sends the code's pulses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/exchange_format.h"
#include "learning/transcript.h"

namespace qmx5 {
namespace {

constexpr const char* kIrsimsend = "/usr/bin/irsimsend";

// The captures of the shipped transcripts as codes, each named after its
// file and number, with names lircd could not take as they are.
std::vector<NamedSignal> ShippedCaptures()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<NamedSignal> codes;
    for (const auto& file : files) {
        int n = 0;
        for (const TranscriptCapture& capture : LoadTranscript(file.string()).Captures) {
            IrSignal signal;
            for (const std::string& line : capture.Lines) {
                if (line.starts_with("["))
                    signal.Once.push_back({std::stoi(line.substr(6, 5)), std::stoi(line.substr(12, 6))});
                else if (line.starts_with("Ave. Carry:"))
                    signal.CarrierTenths = static_cast<std::int32_t>(std::stod(line.substr(11)) * 10 + 0.5);
            }
            codes.push_back({file.stem().string() + "." + std::to_string(++n), signal});
        }
    }
    const IrSignal any = codes.front().Signal;
    for (const char* name : {"Power On", "#1", "#1", "", "tab\there"})
        codes.push_back({name, any});
    return codes;
}

class LircExport : public testing::Test {
protected:
    void SetUp() override
    {
        if (access(kIrsimsend, X_OK) != 0)
            GTEST_SKIP() << "irsimsend is not installed (Debian package lirc; scripts/install-deps.sh installs it)";
        dir_ = std::filesystem::temp_directory_path() / ("qmx5-lirc-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        if (!dir_.empty())
            std::filesystem::remove_all(dir_);
    }

    std::string Read(const char* name) const
    {
        std::ifstream in(dir_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
};

TEST_F(LircExport, LoadsInIrsimsendWithoutWarningAndEveryKeySendsItsPulses)
{
    const std::vector<NamedSignal> codes = ShippedCaptures();
    std::ofstream(dir_ / "table.lircd.conf") << WriteCodes(ExchangeFormat::Lirc, codes);
    // irsimsend sends every key of every remote, printing the key names in
    // the order it sends them into simsend.out; it logs into the cache
    // folder.
    const std::string command = "cd '" + dir_.string() + "' && XDG_CACHE_HOME='" + dir_.string() + "' "
                                + kIrsimsend + " table.lircd.conf > keys.txt 2> errors.txt";
    ASSERT_EQ(std::system(command.c_str()), 0) << Read("errors.txt");
    EXPECT_EQ(Read("errors.txt"), "");
    const std::string logText = Read("irsimsend.log");
    EXPECT_NE(logText.find("Using remote: qmx5."), std::string::npos) << logText;
    std::istringstream log(logText);
    for (std::string line; std::getline(log, line);) {
        const bool complaint = line.find("Warning:") != std::string::npos || line.find("Error:") != std::string::npos
                               || line.find("Notice:") != std::string::npos;
        EXPECT_FALSE(complaint && line.find("Log re-opened") == std::string::npos) << line;
    }

    // Key names are single words, none starting a comment, none twice.
    std::map<std::string, const NamedSignal*> byKey;
    const std::vector<std::string> renamed{"Power_On", "_1", "_1_2", "KEY", "tab_here"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::size_t odd = codes.size() - renamed.size();
        byKey[i < odd ? codes[i].Name : renamed[i - odd]] = &codes[i];
    }
    ASSERT_EQ(byKey.size(), codes.size());

    std::istringstream keys(Read("keys.txt"));
    std::istringstream sent(Read("simsend.out"));
    int keysSent = 0;
    for (std::string key; std::getline(keys, key); ++keysSent) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(byKey.contains(key));
        const std::vector<Pulse>& pulses = byKey[key]->Signal.Once;
        for (std::size_t i = 0; i < pulses.size(); ++i) {
            std::string pulse, space;
            long mark = 0, gap = 0;
            sent >> pulse >> mark >> space >> gap;
            ASSERT_EQ(pulse, "pulse");
            ASSERT_EQ(space, "space");
            EXPECT_EQ(mark, pulses[i].High) << i;
            const long want = pulses[i].Width - pulses[i].High;
            // The last space is the remote's gap, which the codes of one
            // remote share within 4 %.
            if (i + 1 < pulses.size())
                EXPECT_EQ(gap, want) << i;
            else
                EXPECT_LE(std::abs(gap - want), std::max(40L, gap / 25)) << i;
        }
    }
    EXPECT_EQ(keysSent, static_cast<int>(codes.size()));
}

}  // namespace
}  // namespace qmx5
