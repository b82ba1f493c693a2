// The shipped transcripts, real captures from the board, named as their file
// names and comments say where those name a standard protocol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning/transcript.h"
#include "learning/wave_line.h"
#include "protocol/protocol_analysis.h"

namespace qmx5 {
namespace {

// The protocol text of every capture in a transcript.
std::vector<std::string> Analyze(const std::string& name)
{
    const Transcript transcript = LoadTranscript(std::string(QMX5_SOURCE_DIR) + "/data/transcripts/" + name);
    EXPECT_TRUE(transcript.Errors.empty()) << name;
    std::vector<std::string> texts;
    for (const TranscriptCapture& capture : transcript.Captures) {
        std::vector<Pulse> pulses;
        for (const std::string& line : capture.Lines) {
            if (line.starts_with("[")) {
                const WaveLine pulse = ParseWaveLine(line);
                pulses.push_back({pulse.High, pulse.Width});
            }
        }
        texts.push_back(ProtocolText(AnalyzeProtocol(pulses)));
    }
    return texts;
}

TEST(ProtocolTranscripts, NamedAsTheirFilesSay)
{
    const struct {
        const char* file;
        std::vector<std::string> expected;
    } cases[] = {
        {"nec_repeats.txt", {"NEC1 D=64 F=18"}},
        {"sony12_three_frames.txt", {"Sony12 D=1 F=21"}},
        {"kaseikyo_single.txt", {"Panasonic D=128 S=0 F=61"}},
        // Three whole frames, one frame alone, then two frames that differ:
        // a key that sends two NEC frames, as Pioneer's remotes do.
        {"formats/nec-32a.txt", {"NEC2 D=16 F=8", "NEC D=16 F=8", "NEC D=16 F=8 D2=16 F2=10"}},
        {"formats/nec-32r.txt", {"NEC1 D=16 F=8"}},
        {"formats/kanon-all.txt", {"NEC2 D=0 F=28"}},
        {"formats/kenwood.txt", {"NEC1 D=184 S=0 F=42"}},
        // Pioneer's own protocol sends whole frames at 40 kHz; this remote
        // sends NEC1 repeat codes.
        {"formats/pioneer.txt", {"NEC1 D=170 F=28"}},
        {"formats/samsung-d.txt", {"NECx2 D=224 S=224 F=64"}},
        {"formats/jvc-h16.txt", {"JVC D=3 F=23"}},
        // JVC's repeated frames without the leader: the half the public
        // decoders name JVC{2}.
        {"formats/jvc-m16.txt", {"JVC{2} D=3 F=23"}},
        // Bytes 02 20 E0 04 0D 3D: Panasonic's maker code, but the last
        // byte is neither Panasonic's check (E9) nor Kaseikyo's (check
        // nibble A): no public protocol sends this.
        {"formats/kaseikyo.txt", {"-"}},
        // Toshiba's 32-bit format keeps NECx's bit periods (1.1 and 2.2 ms
        // against 1.13 and 2.26) with shorter marks, and its bytes are
        // D, ~D, F, ~F: by its periods it is NECx2.
        {"formats/tsb32.txt", {"NECx2 D=78 F=32"}},
        {"formats/matu22.txt", {"Panasonic_Old D=21 F=22"}},
        {"formats/mitu16.txt", {"Mitsubishi D=226 F=75"}},
        {"formats/philips.txt", {"RC5 D=0 F=12 T=0"}},
        {"formats/sharp.txt", {"Sharp D=1 F=22"}},
        {"formats/sony12.txt", {"Sony12 D=1 F=21"}},
        {"formats/sony15.txt", {"Sony15 D=90 F=31"}},
        {"formats/sony20.txt", {"Sony20 D=26 S=114 F=57"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Analyze(c.file), c.expected) << c.file;
}

TEST(ProtocolTranscripts, FormatsOfNoStandardProtocolGiveNothing)
{
    // NEC-timed frames of 40, 42 (without Aiwa's complements), 48 and 144
    // bits, an air conditioner, the board's own index and serial frames, and
    // house formats of their own timing.
    for (const char* file : {"nec-40a", "nec-40r", "nec-42a", "nec-42r", "nec-48a", "nec-48r", "benex144", "daikin",
                             "eiritsu-kb", "eiritsu-ms", "serial", "cv-6000", "msw7430", "robo-k1", "sharp12",
                             "svct-1", "tsb12", "zqm-id"}) {
        for (const std::string& text : Analyze(std::string("formats/") + file + ".txt"))
            EXPECT_EQ(text, "-") << file;
    }
}

}  // namespace
}  // namespace qmx5
