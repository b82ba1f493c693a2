// Real lircd.conf files of every kind LIRC sends, read as a stream: each
// code's first frame and gap must be what LIRC's irsimsend sent for one
// press of it, and the frames that follow while the button is held what it
// sent held (tests/core/exchange/lirc/README.md says how that was made).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/code_sink.h"
#include "exchange/lirc_format.h"

namespace qmx5 {
namespace {

std::string Fixture(const std::string& name)
{
    return std::string(QMX5_SOURCE_DIR) + "/tests/core/exchange/lirc/" + name;
}

// The marks and spaces of one press: the once part, its last space the gap.
std::vector<long> Durations(const IrSignal& signal)
{
    std::vector<long> durations;
    for (const Pulse& pulse : signal.Once) {
        durations.push_back(pulse.High);
        durations.push_back(pulse.Width - pulse.High);
    }
    return durations;
}

struct Sent {
    std::string Name;
    std::vector<long> Durations;
};

// "LINE KEY DURATIONS..." lines, by line.
std::map<int, Sent> Reference(const std::string& file)
{
    std::map<int, Sent> sent;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        int number = 0;
        Sent key;
        words >> number >> key.Name;
        for (long us = 0; words >> us;)
            key.Durations.push_back(us);
        sent[number] = key;
    }
    return sent;
}

class LircReference : public testing::TestWithParam<const char*> {};

TEST_P(LircReference, EveryCodeSendsWhatIrsimsendSent)
{
    const std::string name = GetParam();
    const std::map<int, Sent> expected = Reference(Fixture(name + ".irsimsend"));
    ASSERT_FALSE(expected.empty()) << "no reference for " << name;
    std::ifstream in(Fixture(name + ".lircd.conf"), std::ios::binary);
    ASSERT_TRUE(in) << name;
    CollectingSink sink;
    ReadLirc(in, sink);
    const ImportedCodes read = sink.Take();
    for (const ImportError& error : read.Errors)
        ADD_FAILURE() << name << ":" << error.Line << ": " << error.Message;

    int compared = 0;
    for (const ImportedCode& code : read.Codes) {
        const auto found = expected.find(code.Line);
        if (found == expected.end())
            continue;  // a later key of a name irsimsend has already sent
        ++compared;
        EXPECT_EQ(code.Name, found->second.Name) << name << ":" << code.Line;
        EXPECT_EQ(Durations(code.Signal), found->second.Durations) << name << ":" << code.Line << " " << code.Name;
    }
    EXPECT_EQ(compared, static_cast<int>(expected.size())) << name;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, LircReference,
                         testing::Values("sony_RM-PJP1", "apple_A1156", "jvc_RM-C410", "telefunken_RC1132",
                                         "blaupunkt_RC10", "panasonic_RC331401", "philips_DVD-724",
                                         "anitech_TV_M3740", "comcast_3067BC2-R", "philips_RC331702_01",
                                         "hampton_bay_UC7078T", "sony_RM-S737", "pixelview_remotemaster",
                                         "sharp_G1324SA", "pioneer_AXD-7381", "sony_RM-V301"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

ImportedCodes ReadFixture(const std::string& name)
{
    std::ifstream in(Fixture(name + ".lircd.conf"), std::ios::binary);
    EXPECT_TRUE(in) << name;
    CollectingSink sink;
    ReadLirc(in, sink);
    return sink.Take();
}

class LircHeldReference : public testing::TestWithParam<const char*> {};

// A repeat pair with its own gap, NO_HEAD_REP frames, a raw code sent
// again, a toggle_mask flipped every other frame, a code of two values
// sent in turn, RC6.
TEST_P(LircHeldReference, FramesWhileHeldAreWhatIrsimsendSentHeld)
{
    const std::string name = GetParam();
    const std::map<int, Sent> expected = Reference(Fixture(name + ".irsimsend-held"));
    ASSERT_FALSE(expected.empty()) << "no reference for " << name;
    const ImportedCodes read = ReadFixture(name);
    EXPECT_TRUE(read.Errors.empty());
    int compared = 0;
    for (const ImportedCode& code : read.Codes) {
        const auto found = expected.find(code.Line);
        if (found == expected.end())
            continue;
        ++compared;
        const std::vector<long>& lirc = found->second.Durations;
        std::vector<long> ours = Durations(code.Signal);
        IrSignal repeated;
        repeated.Once = code.Signal.Repeat;
        const std::vector<long> again = Durations(repeated);
        ASSERT_FALSE(again.empty()) << code.Name;
        while (ours.size() < lirc.size())
            ours.insert(ours.end(), again.begin(), again.end());
        ours.resize(lirc.size());
        EXPECT_EQ(ours, lirc) << name << ":" << code.Line << " " << code.Name;
    }
    EXPECT_EQ(compared, static_cast<int>(expected.size())) << name;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, LircHeldReference,
                         testing::Values("apple_A1156", "jvc_RM-C410", "blaupunkt_RC10", "sharp_G1324SA",
                                         "pioneer_AXD-7381", "philips_DVD-724"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// irsimsend flips the toggle bit (here bit 15 of 16, a 1 sent with the long
// space) on the first press, and with CONST_LENGTH the gap shrinks by what
// the frame grew; the reader keeps the bit the file writes.
TEST(LircReference, KeepsTheToggleBitTheFileWritesWhereLircFlipsIt)
{
    std::ifstream in(Fixture("jvc_RM-C410.lircd.conf"), std::ios::binary);
    CollectingSink sink;
    ReadLirc(in, sink);
    const ImportedCodes read = sink.Take();
    const std::map<int, Sent> firstPress = [] {
        std::map<int, Sent> sent;
        std::ifstream file(Fixture("jvc_RM-C410.first-press"));
        std::string line;
        for (int n = 0; std::getline(file, line); ++n) {
            std::istringstream words(line);
            Sent key;
            words >> key.Name;
            for (long us = 0; words >> us;)
                key.Durations.push_back(us);
            sent[n] = key;
        }
        return sent;
    }();
    ASSERT_EQ(firstPress.size(), 3u);
    for (const auto& [n, lirc] : firstPress) {
        const ImportedCode& code = read.Codes.at(static_cast<std::size_t>(n));
        ASSERT_EQ(code.Name, lirc.Name);
        const std::vector<long> ours = Durations(code.Signal);
        ASSERT_EQ(ours.size(), lirc.Durations.size());
        // Header pair, then 16 bits: the toggle bit is the 15th, its space at 2 + 2 * 14 + 1.
        const std::size_t toggleSpace = 2 + 2 * 14 + 1;
        for (std::size_t i = 0; i + 1 < ours.size(); ++i) {
            if (i != toggleSpace) {
                EXPECT_EQ(ours[i], lirc.Durations[i]) << lirc.Name << " " << i;
            }
        }
        EXPECT_EQ(ours[toggleSpace], 451) << "the file's 0";
        EXPECT_EQ(lirc.Durations[toggleSpace], 1511) << "LIRC's first press sends a 1";
        EXPECT_EQ(ours.back() - lirc.Durations.back(), 1511 - 451) << "the frame is as long, the gap longer";
    }
    // jvc RM-C410 BROADCAST: 46395 us a frame, counted from after the header.
    EXPECT_EQ(Durations(read.Codes.at(0).Signal).back(), 23673);
}

}  // namespace
}  // namespace qmx5
