// qmx5ctl render: codes made from a protocol and its parameters, printed or
// learned into a table file, checked by analysing them back and against
// codes of the public LIRC remotes database.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/child_process.h"
#include "core/protocol/decodeir_truth.h"
#include "ctl/console_view.h"
#include "ctl/render_command.h"
#include "exchange/exchange_format.h"
#include "exchange/pronto_format.h"
#include "table/table_file.h"

namespace qmx5::ctl {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

Outcome Render(Args args)
{
    std::ostringstream out, err;
    const int status = RunRenderTo(args, out, err);
    return {status, out.str(), err.str()};
}

// A newline at the very end adds no empty line, so the count equals the number of codes printed. A
// blank line in between would be counted.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether the analysis names the protocol and every parameter of `call`.
::testing::AssertionResult AnalysedAs(const std::optional<ProtocolMatch>& match, const std::string& call)
{
    // The first word of the call is the protocol, and the rest are name=value pairs: "NEC1 D=4
    // F=8" asks for the name NEC1, then D equal to 4 and F equal to 8. Parameters that the
    // analysis finds beyond those in the call are not compared.
    std::istringstream words(call);
    std::string name;
    words >> name;
    if (!match || match->Name != name)
        return ::testing::AssertionFailure() << "analysed as " << ProtocolText(match) << ", not " << call;
    for (std::string word; words >> word;) {
        const auto equals = word.find('=');
        const auto value = decodeir::Field(*match, word.substr(0, equals));
        if (value != std::stoll(word.substr(equals + 1)))
            return ::testing::AssertionFailure() << "analysed as " << ProtocolText(match) << ", not " << call;
    }
    return ::testing::AssertionSuccess();
}

// Each string is one command argument, spaces included. The test below pairs output line i with
// entry i, so it relies on the command keeping the order of its arguments.
const char* const kCalls[] = {
    "NEC1 D=4 F=8",      "NEC1 D=0 S=0 F=255", "NECx1 D=7 F=2",   "RC5 D=0 F=12",    "RC5 D=31 F=127",
    "RC6 D=0 F=12",      "Sony12 D=1 F=19",    "Sony15 D=151 F=35", "Sony20 D=26 S=83 F=26", "JVC D=3 F=23",
    "Panasonic D=128 S=0 F=61", "Denon-K D=4 S=1 F=5", "RCA-38 D=15 F=42", "Pioneer D=165 F=66", "Aiwa D=110 S=0 F=76",
};

TEST(RenderCommand, PrintsOneProntoLineACodeThatIsAnalysedBackToItsParameters)
{
    Args args(std::begin(kCalls), std::end(kCalls));
    const Outcome run = Render(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // Has to hold before the loop, which uses the line index to pick the call.
    ASSERT_EQ(lines.size(), std::size(kCalls)) << run.out;
    decodeir::ImportAnalyzer analyzer;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool readable = false;
        const auto match = analyzer.Analyze(lines[i], &readable);
        EXPECT_TRUE(readable) << lines[i];
        EXPECT_TRUE(AnalysedAs(match, kCalls[i])) << lines[i];
    }
}

// The marks and spaces of a signal's first frame (the intro, or the repeat
// part when there is none), the closing space left out.
std::vector<std::int32_t> FirstFrame(const IrSignal& signal)
{
    // A signal that is only a repeat part has an empty Once, and its frame is then taken from
    // Repeat.
    const std::vector<Pulse>& pulses = signal.Once.empty() ? signal.Repeat : signal.Once;
    std::vector<std::int32_t> durations;
    for (const Pulse& pulse : pulses) {
        durations.push_back(pulse.High);
        // Width covers the mark and the space together, so a pulse with High 560 and Width 1120
        // has a space of 560.
        durations.push_back(pulse.Width - pulse.High);
    }
    // Calling pop_back on an empty vector is undefined, and ReadOne can hand over an empty signal
    // after a failed read.
    if (!durations.empty())
        durations.pop_back();
    return durations;
}

// Uses EXPECT because a gtest ASSERT cannot be used in a function that returns a value. If nothing
// was read, the empty signal returned leads to a size mismatch in the caller instead of an access
// past the end.
IrSignal ReadOne(const std::string& pronto)
{
    ImportedCodes read = ReadPronto(pronto);
    EXPECT_EQ(read.Codes.size(), 1u) << pronto;
    return read.Codes.empty() ? IrSignal{} : read.Codes.front().Signal;
}

// Codes of the LIRC remotes database with the parameters DecodeIR gave them
// (tests/core/protocol/data/lirc_db_sample.tsv): what we render for those
// parameters is the same frame, within the timing of a real remote.
TEST(RenderCommand, RendersTheFramesRealRemotesSendForTheSameParameters)
{
    std::ifstream in(QMX5_SOURCE_DIR "/tests/core/protocol/data/lirc_db_sample.tsv");
    ASSERT_TRUE(in);
    const std::vector<decodeir::RealCode> codes = decodeir::ParseCodes(in);
    struct Case {
        const char* source;
        const char* call;  // DecodeIR's decode of it
    };
    // The source picks the recorded code from the sample file, and the call is what gets rendered
    // for comparison. T=0 is spelled out for RC5 because its toggle bit is part of the frame and
    // would change the durations.
    const Case cases[] = {
        {"yamaha/RAV16.xml#MenuUp", "NEC1 D=122 F=152"},
        {"rc-5/RC-5.xml#sys_18_command_2b", "RC5 D=24 F=43 T=0"},
    };
    for (const Case& c : cases) {
        const auto code = std::find_if(codes.begin(), codes.end(),
                                       [&](const decodeir::RealCode& real) { return real.Source == c.source; });
        // The iterator is dereferenced below, so a source that is no longer in the sample must
        // stop the test here.
        ASSERT_NE(code, codes.end()) << c.source;
        const Outcome run = Render({c.call});
        ASSERT_EQ(run.status, 0) << c.call << ": " << run.err;
        // at(0) throws when the command printed no line, where plain indexing would be undefined.
        const std::vector<std::int32_t> ours = FirstFrame(ReadOne(Lines(run.out).at(0)));
        const std::vector<std::int32_t> real = FirstFrame(ReadOne(code->Code));
        // The loop indexes both vectors by the same i, so unequal lengths must end the test first.
        ASSERT_EQ(ours.size(), real.size()) << c.call << ": " << run.out << "real: " << code->Code;
        // The tolerance is an eighth of the real duration plus 30. For a real 560 that is 70 + 30
        // = 100, so 460 to 660 passes; the fixed part keeps short marks from getting too narrow a
        // window.
        for (std::size_t i = 0; i < ours.size(); ++i)
            EXPECT_NEAR(ours[i], real[i], real[i] / 8 + 30) << c.call << ", duration " << i;
    }
}

class RenderFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process reuse the name, which works because TearDown removes the folder
        // after each.
        dir_ = std::filesystem::temp_directory_path() / ("qmx5-render-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

TEST_F(RenderFiles, TableLearnsEachCodeLikeAnImportIntoRowsFromOne)
{
    const Outcome run = Render({"--table", Path("out.tbl"), "NEC1 D=4 F=8", "Sony12 D=1 F=19"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    std::ostringstream ignored;
    // The reader needs a view, but its messages do not matter here, so they go to a stream nobody
    // reads.
    ConsoleView view(ignored);
    LearnTable table;
    ReceiveLog log;
    ASSERT_EQ(ReadTableFile(Path("out.tbl"), table, view, log, false), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColComments, 1), "NEC1 D=4 F=8");
    EXPECT_EQ(table.Cell(ColComments, 2), "Sony12 D=1 F=19");
    // Two calls must fill exactly rows 1 and 2, so the next row has to be blank.
    EXPECT_TRUE(table.IsEmptyRow(3));
    for (int row = 1; row <= 2; ++row) {
        // Each printed line repeats its table row as four cells joined by tabs. Rows count from 1
        // and lines from 0, hence row - 1.
        EXPECT_EQ(lines[row - 1], table.Cell(ColCarry, row) + '\t' + table.Cell(ColFrames, row) + '\t'
                                      + table.Cell(ColResult, row) + '\t' + table.Cell(ColComments, row));
        // The comparison above would also hold if the result were missing from both the line and
        // the table.
        EXPECT_FALSE(table.Cell(ColResult, row).empty());
    }
}

TEST_F(RenderFiles, FlipperAndLircBodiesReadBackToTheSameCodes)
{
    for (const char* format : {"flipper", "lirc"}) {
        const Outcome run = Render({"--format", format, "NEC1 D=4 F=8", "RC6 D=0 F=12"});
        ASSERT_EQ(run.status, 0) << format << ": " << run.err;
        const ImportedCodes read = ReadCodes(run.out, FormatByName(format));
        EXPECT_TRUE(read.Errors.empty()) << format << ":\n" << run.out;
        ASSERT_EQ(read.Codes.size(), 2u) << format << ":\n" << run.out;
        decodeir::ImportAnalyzer analyzer;
        const char* calls[] = {"NEC1 D=4 F=8", "RC6 D=0 F=12"};
        for (int i = 0; i < 2; ++i) {
            // The analyzer takes text, so the signal read back is written as Pronto words first.
            // The check therefore covers the whole way from call to format body to signal and back
            // to the parameters.
            const std::string pronto = ProntoWords(read.Codes[i].Signal);
            EXPECT_TRUE(AnalysedAs(analyzer.Analyze(pronto), calls[i])) << format << ": " << pronto;
        }
    }
}

// A wrong call is named with what is wrong in it; nothing is printed and no
// table is written, even when the other calls are good.
TEST_F(RenderFiles, WrongCallsAreNamedAndNothingIsWritten)
{
    struct Case {
        const char* call;
        std::vector<const char*> named;  // what the error must mention
    };
    const Case cases[] = {
        {"NEC1 D=256 F=8", {"D", "255"}},
        {"NEC1 D=4", {"F"}},
        {"Sony12 D=1 F=128", {"F", "127"}},
        {"NEK1 D=4 F=8", {"NEK1", "NEC1"}},
    };
    for (const Case& c : cases) {
        // The good call comes first, so a command that printed each code as soon as it was made
        // would leave output here and fail.
        const Outcome printed = Render({"NEC1 D=1 F=1", c.call});
        EXPECT_EQ(printed.status, 1) << c.call;
        EXPECT_EQ(printed.out, "") << c.call;
        const Outcome written = Render({"--table", Path("bad.tbl"), "NEC1 D=1 F=1", c.call});
        EXPECT_EQ(written.status, 1) << c.call;
        EXPECT_FALSE(std::filesystem::exists(Path("bad.tbl"))) << c.call;
        // The words are looked for in the error of the printing run only. For D=256 they are the
        // parameter and its largest value, 255; for NEK1 they are the unknown name and the near
        // match NEC1.
        for (const char* word : c.named)
            EXPECT_NE(printed.err.find(word), std::string::npos) << c.call << ": " << printed.err;
    }
    // Status 2 is for a wrong command line: no calls, an unknown format, or --format together with
    // --table. A wrong call in a proper command line gives 1, as in the loop above.
    EXPECT_EQ(Render({}).status, 2);
    EXPECT_EQ(Render({"--format", "wav", "NEC1 D=4 F=8"}).status, 2);
    EXPECT_EQ(Render({"--format", "lirc", "--table", Path("x.tbl"), "NEC1 D=4 F=8"}).status, 2);
}

// The installed program answers as the function does.
TEST(RenderProgram, PrintsTheCodeAndExitsWithTheStatus)
{
    using qmx5::testing::Bin;
    using qmx5::testing::Child;
    Child good({Bin("qmx5ctl"), "render", "NEC1 D=4 F=8"});
    // ReadLine returns the line without its newline, so one is added to match the function's
    // output.
    EXPECT_EQ(good.ReadLine() + "\n", Render({"NEC1 D=4 F=8"}).out);
    EXPECT_EQ(good.Wait(), 0);
    // F=300 is beyond the range of NEC1, so the program must print no code and exit with 1.
    Child bad({Bin("qmx5ctl"), "render", "NEC1 D=4 F=300"}, "/dev/null");
    EXPECT_EQ(bad.ReadLine(1000), "");
    EXPECT_EQ(bad.Wait(), 1);
}

}  // namespace
}  // namespace qmx5::ctl
