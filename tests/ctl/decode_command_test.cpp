// qmx5ctl decode: options, the receive log, errors in transcripts, and the
// program itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ctl/decode_command.h"

namespace qmx5::ctl {
namespace {

std::string Transcript(const char* name)
{
    return std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats/" + name + ".txt";
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Decode(Args args)
{
    std::ostringstream out, err;
    const int status = RunDecodeTo(args, out, err);
    return {status, out.str(), err.str()};
}

class DecodeCommand : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("qmx5-decode-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(DecodeCommand, LogShowsTheFrameLinesOfEachCapture)
{
    const Outcome run = Decode({"--log", Transcript("nec-32a")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7\n"
              "fno:1 10EF 08F7\nfno:2 10EF 08F7\nfno:3 10EF 08F7\n"
              "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7\n"
              "fno:1 10EF 08F7\n"
              "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7 10EF 0AF5\n"
              "fno:1 10EF 08F7\nfno:2 10EF 0AF5\n");
}

TEST_F(DecodeCommand, ExpertAddsTheDumpOfTheStoredCode)
{
    const Outcome run = Decode({"--log", "--expert", Transcript("msw7430")});
    EXPECT_EQ(run.status, 0);
    // MSW7430 changes the learned code to 36 symbols repeating from 18.
    EXPECT_EQ(run.out.find("fno:"), std::string::npos);
    EXPECT_NE(run.out.find("Carry:38.0kHz, DataSize:36, Repeat:18, Frames:1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n-----\n"), std::string::npos);
    // Without --log nothing but the cells.
    EXPECT_EQ(Decode({"--expert", Transcript("msw7430")}).out, "38.0kHz\t1\tTm:MSW7430    d:35CA 35CA\n");
}

// The fourth tab-separated column of every line; "" for a line without one.
std::vector<std::string> FourthColumns(const std::string& out)
{
    std::vector<std::string> columns;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream cells(line);
        std::string cell;
        for (int i = 0; i < 4 && std::getline(cells, cell, '\t'); ++i) {}
        columns.push_back(std::count(line.begin(), line.end(), '\t') == 3 ? cell : "");
    }
    return columns;
}

TEST_F(DecodeCommand, ProtocolAddsTheStandardProtocolOfEachCapture)
{
    const Outcome nec = Decode({"--protocol", Transcript("nec-32a")});
    EXPECT_EQ(nec.status, 0) << nec.err;
    // The third capture holds two different frames: a key that sends two
    // NEC frames (as Pioneer's remotes do), named by both.
    EXPECT_EQ(nec.out,
              "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7\tNEC2 D=16 F=8\n"
              "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7\tNEC D=16 F=8\n"
              "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7 10EF 0AF5\tNEC D=16 F=8 D2=16 F2=10\n");
    // Several files: each line begins with its file's name, then the four cells.
    const Outcome others = Decode({"--protocol", Transcript("philips"), Transcript("sony20"), Transcript("nec-40a"),
                                   Transcript("jvc-m16")});
    std::string cells;
    for (const char* name : {"philips", "sony20", "nec-40a", "jvc-m16"}) {
        const std::size_t at = others.out.find(Transcript(name) + "\t");
        ASSERT_NE(at, std::string::npos) << name << "\n" << others.out;
        const std::size_t end = others.out.find('\n', at);
        cells += others.out.substr(at + Transcript(name).size() + 1, end + 1 - at - Transcript(name).size() - 1);
    }
    EXPECT_EQ(FourthColumns(cells),
              (std::vector<std::string>{"RC5 D=0 F=12 T=0", "Sony20 D=26 S=114 F=57", "-", "JVC{2} D=3 F=23"}))
        << others.out;
    // Without the option the lines keep their three cells.
    EXPECT_EQ(FourthColumns(Decode({Transcript("sony20")}).out), std::vector<std::string>{""});
}

TEST_F(DecodeCommand, FullCodeReadsToTheEndOfTheCapture)
{
    EXPECT_EQ(Decode({"--full-code", Transcript("nec-40a")}).out,
              "38.0kHz\t1\tTm:NEC-40A    d:261D 5002 3C26 1D50 023C 261D 5002 3C\n");
}

TEST_F(DecodeCommand, NumbersTheDecodersCannotUseGiveTheModesDefaults)
{
    // Philips with unusable values samples at 450, 878, 32; a step of 0 must
    // not stand still.
    const Outcome run = Decode({"--philips", "--ts", "0", "--tw", "0", "--bits", "-8", Transcript("philips")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.rfind("36.0kHz\t1\tPhilips d:", 0), 0u) << run.out;
    EXPECT_EQ(Decode({"--serial", "--sbit", "0", Transcript("serial")}).out,
              Decode({"--serial", Transcript("serial")}).out);
}

TEST_F(DecodeCommand, TheLastModeGivenWins)
{
    EXPECT_EQ(Decode({"--philips", "--eiritsu", Transcript("eiritsu-kb")}).out, "38.0kHz\t1\tIndexKB  m:35 b:36\n");
}

// With "Cursor Auto" the captures alternate between the two slots, so the
// third capture lands in the slot the long first one filled: none of the
// first one's symbols may be read as part of it.
TEST_F(DecodeCommand, AShortCaptureIsNotReadWithTheSymbolsOfALongerOneBefore)
{
    std::stringstream benex, jvc;
    benex << std::ifstream(Transcript("benex144")).rdbuf();
    jvc << std::ifstream(Transcript("jvc-h16")).rdbuf();
    const std::string both = Write("both.txt", benex.str() + jvc.str() + jvc.str());

    const Outcome alone = Decode({Transcript("jvc-h16")});
    const Outcome run = Decode({both});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(alone.out.find("Tm:JVC-H16"), std::string::npos) << alone.out;
    const std::vector<std::string> lines = [&] {
        std::vector<std::string> result;
        std::istringstream in(run.out);
        for (std::string line; std::getline(in, line);)
            result.push_back(line + "\n");
        return result;
    }();
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_NE(lines[0].find("BENEX144"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], alone.out);
    EXPECT_EQ(lines[2], alone.out);
}

TEST_F(DecodeCommand, ErrorsNameTheFileAndLineAndThatFileIsNotDecoded)
{
    const std::string bad = Write("bad.txt", "# a comment\n[000],09000,013500\n[001],0056x,001120\nAve.  Freq:38.0kHz\n");
    const Outcome run = Decode({Transcript("sony12"), bad});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Transcript("sony12") + "\t40.0kHz\t1\tTm:SONY12     d:01 15\n");
    EXPECT_NE(run.err.find(bad + ":3:"), std::string::npos) << run.err;
}

// The file is read as a stream, but a fault near its end still keeps every
// capture before it out.
TEST_F(DecodeCommand, AnErrorAfterGoodCapturesKeepsTheWholeFileOut)
{
    const std::string bad = Write("late.txt", "[000],02400,003000\nAve.  Freq:40.0kHz\n"
                                              "[000],02400,003000\nAve.  Freq:40.0kHz\n"
                                              "[000],02400,003000\nACK\nAve.  Freq:40.0kHz\n");
    const Outcome run = Decode({bad, Transcript("sony12")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, Transcript("sony12") + "\t40.0kHz\t1\tTm:SONY12     d:01 15\n");
    EXPECT_NE(run.err.find(bad + ":6:"), std::string::npos) << run.err;
}

TEST_F(DecodeCommand, AMissingFileIsAnError)
{
    const Outcome run = Decode({(dir_ / "absent.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("absent.txt"), std::string::npos);
    EXPECT_EQ(run.out, "");
}

TEST_F(DecodeCommand, BadArguments)
{
    EXPECT_EQ(Decode({}).status, 2);
    EXPECT_EQ(Decode({"--ts"}).status, 2);
    // The decoders' values are whole numbers: anything else is refused.
    for (const char* option : {"--ts", "--tw", "--bits", "--sbit"}) {
        for (const char* value : {"abc", "12x", "", "1.5"}) {
            const Outcome run = Decode({option, value, Transcript("sony12")});
            EXPECT_EQ(run.status, 2) << option << " " << value;
            EXPECT_EQ(run.out, "");
            EXPECT_NE(run.err.find(std::string(option) + " takes a whole number"), std::string::npos) << run.err;
        }
    }
    const Outcome unknown = Decode({"--fast", Transcript("sony12")});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("usage: qmx5ctl decode"), std::string::npos);
}

TEST_F(DecodeCommand, TheProgramRunsIt)
{
    const std::string command = std::string(QMX5_BIN_DIR) + "/qmx5ctl decode " + Transcript("sony12") + " "
                              + Transcript("kanon-rep");
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    EXPECT_EQ(pclose(pipe), 0);
    // With several files each line says which file it comes from.
    EXPECT_EQ(out, Transcript("sony12") + "\t40.0kHz\t1\tTm:SONY12     d:01 15\n" + Transcript("kanon-rep")
                       + "\t38.0kHz\t3\tTm:KANON-Rep  d:00FF 1CE3\n");
}

}  // namespace
}  // namespace qmx5::ctl
