// qmx5ctl decode --table: the learned codes as rows 1 to n of a table file
// that the tool's own reader takes back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ctl/decode_command.h"
#include "ctl/decode_table.h"
#include "shell/view.h"
#include "table/table_file.h"

namespace qmx5::ctl {
namespace {

// Runs the decode command inside the test process with --table and checks the table file it leaves
// behind. Most tests go the same way: Decode() runs RunDecodeTo and takes the file names off its
// output, then ReadBack() loads out_ into a fresh LearnTable to be compared with the printed
// cells. The expert dump, parsed by DumpedCodes(), serves as a second account of each code, so
// that carrier, sizes, patterns and symbols are checked as well as text. One test drives
// LearnedTable directly and the last one runs the built program.
std::string Transcript(const char* name)
{
    return std::string(QMX5_SOURCE_DIR) + "/data/transcripts/" + name + ".txt";
}

struct Outcome {
    int status;
    std::string out, err;
};

// The output without the file names that begin its lines when several files
// are decoded: these tests read the cells.
std::string WithoutFileNames(const std::string& out, const Args& args)
{
    std::istringstream lines(out);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        for (const std::string& arg : args) {
            // The tab has to follow the argument, so a path that is only the beginning of a longer
            // one is not cut off. At most one name is removed from a line.
            if (line.starts_with(arg + '\t')) {
                line.erase(0, arg.size() + 1);
                break;
            }
        }
        result += line + '\n';
    }
    return result;
}

Outcome Decode(const Args& args)
{
    std::ostringstream out, err;
    const int status = RunDecodeTo(args, out, err);
    return {status, WithoutFileNames(out.str(), args), err.str()};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Answers every question with Cancel and keeps its text, so a read never waits for a user and
// ReadBack() can fail the test if the reader had anything to say.
class SilentView : public Questions {
public:
    MsgAnswer MessageBox(const std::string& text, const std::string&, MsgIcon, MsgButtons) override
    {
        messages.push_back(text);
        return MsgAnswer::Cancel;
    }
    std::vector<std::string> messages;
};

// The code of one capture as the expert log dumps it: "Carry:..., DataSize:n,
// Repeat:r, ...", sixteen "Wk: high width" lines and, further on, the symbol
// digits after "Code: ".
struct DumpedCode {
    // The -1 values stand for "not read": no real size or repeat position matches them by
    // accident.
    int dataSize = -1, repeat = -1;
    int high[16] = {}, width[16] = {};
    std::string digits;
};

std::vector<DumpedCode> DumpedCodes(const std::string& out)
{
    std::vector<DumpedCode> codes;
    const std::vector<std::string> lines = Lines(out);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("Carry:"))
            continue;
        DumpedCode code;
        const auto size = lines[i].find("DataSize:");
        const auto repeat = lines[i].find("Repeat:");
        // The header is at i, the sixteen W lines at i + 1 to i + 16, and at least one more line
        // must follow for the digits. A dump cut short is left out, which the caller notices
        // because it compares the number of dumps with the number of captures.
        if (size == std::string::npos || repeat == std::string::npos || i + 17 >= lines.size())
            continue;
        // 9 and 7 are the lengths of "DataSize:" and "Repeat:". stoi stops at the comma, so
        // "DataSize:36, Repeat:18" gives 36 and 18.
        code.dataSize = std::stoi(lines[i].substr(size + 9));
        code.repeat = std::stoi(lines[i].substr(repeat + 7));
        for (int k = 0; k < 16; ++k) {
            // 99 is no pattern number, so a line that sscanf cannot read keeps it and fails the
            // check below. The number is read as hexadecimal: "WA" must be pattern 10.
            unsigned index = 99;
            std::sscanf(lines[i + 1 + k].c_str(), "W%X: %d %d", &index, &code.high[k], &code.width[k]);
            EXPECT_EQ(index, static_cast<unsigned>(k)) << lines[i + 1 + k];
        }
        // The search ends at the first line that yields digits, so the digits of a later capture
        // do not replace this one's.
        for (std::size_t j = i + 17; j < lines.size() && code.digits.empty(); ++j) {
            if (lines[j].starts_with("Code: "))
                code.digits = lines[j].substr(6);
        }
        codes.push_back(code);
    }
    return codes;
}

class DecodeTable : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the name, which is why TearDown removes the directory.
        dir_ = std::filesystem::temp_directory_path() / ("qmx5-decode-table-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        out_ = (dir_ / "learned.csv").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Any message fails the test even if the read succeeds. The result is returned for the caller
    // to assert on before it looks at the table.
    TableReadResult ReadBack(LearnTable& table)
    {
        SilentView view;
        ReceiveLog log;
        const TableReadResult result = ReadTableFile(out_, table, view, log, false);
        EXPECT_TRUE(view.messages.empty());
        return result;
    }

    std::filesystem::path dir_;
    std::string out_;
};

TEST_F(DecodeTable, LearnedCodesFillRowsOneToNInOrderAndTheRestStaysEmpty)
{
    // The log and expert options are given only to get the dumps. The first file holds several
    // captures, so rows must be counted by capture, not by file.
    const Outcome run = Decode({"--log", "--expert", "--table", out_, Transcript("formats/nec-32a"),
                                Transcript("sony12_three_frames"), Transcript("formats/kanon-rep")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> cells;
    for (const std::string& line : Lines(run.out)) {
        // The log mixes frame and dump lines with the cells; a tab marks the lines that hold
        // cells.
        if (line.find('\t') != std::string::npos)
            cells.push_back(line);
    }
    const std::vector<DumpedCode> codes = DumpedCodes(run.out);
    // The loop below uses one index for cells, dumps and rows, so the counts must agree first. The
    // lower bound keeps the test from passing on empty output.
    ASSERT_EQ(codes.size(), cells.size());
    ASSERT_GE(cells.size(), 3u);

    LearnTable table;
    ASSERT_EQ(ReadBack(table), TableReadResult::Read);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        SCOPED_TRACE("row " + std::to_string(row));
        EXPECT_EQ(table.Cell(ColCarry, row) + "\t" + table.Cell(ColFrames, row) + "\t" + table.Cell(ColResult, row),
                  cells[i]);
        const CodeRecord& r = table.Record(row);
        EXPECT_GT(r.Carrier, 0);
        EXPECT_EQ(r.DataSize, codes[i].dataSize);
        EXPECT_EQ(r.Repeat, codes[i].repeat);
        for (int k = 0; k < 16; ++k) {
            EXPECT_EQ(r.PatternHigh[k], codes[i].high[k]) << "pattern " << k;
            EXPECT_EQ(r.PatternWidth[k], codes[i].width[k]) << "pattern " << k;
        }
        std::string digits;
        // Each symbol becomes one hexadecimal digit, as in the dump: 11 becomes B. The remainder
        // keeps the index within the sixteen digits.
        for (int s = 0; s < r.DataSize; ++s)
            digits += "0123456789ABCDEF"[r.Data[s] % 16];
        EXPECT_EQ(digits, codes[i].digits);
    }
    // The first row after the learned ones must be empty in its cells and in its record, since the
    // two are held separately.
    EXPECT_TRUE(table.IsEmptyRow(static_cast<int>(cells.size()) + 1));
    EXPECT_EQ(table.Record(static_cast<int>(cells.size()) + 1), CodeRecord{});
    EXPECT_TRUE(table.IsEmptyRow(kTableRows));
}

TEST_F(DecodeTable, TheFileIsTheToolsOwnForm)
{
    ASSERT_EQ(Decode({"--table", out_, Transcript("sony12_three_frames")}).status, 0);
    // Binary mode keeps the line ends as they are in the file, so that CR LF can be checked.
    std::ifstream in(out_, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    EXPECT_EQ(text.rfind("Q-MX5 Table File\r\n[001],40.0kHz,1,,", 0), 0u) << text.substr(0, 80);
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    // One header line and 250 rows, each ended by CR LF: rows without a code are written too.
    EXPECT_EQ(lines, 251u);
    EXPECT_NE(text.find("\r\n[250],,,,,Twc:000,Twb:000,Twr:000,Twp:0:00000 000000,"), std::string::npos);
}

TEST_F(DecodeTable, AFileThatFailsLeavesTheTableFileAlone)
{
    const std::string bad = (dir_ / "bad.txt").string();
    std::ofstream(bad) << "[000],09000,013500\n[001],0056x,001120\nAve.  Freq:38.0kHz\n";
    // The faulty file comes first, so the output shows that decoding goes on with the next file
    // after a failure.
    const Outcome run = Decode({"--table", out_, bad, Transcript("sony12_three_frames")});
    EXPECT_EQ(run.status, 1);
    // The good file is still decoded and printed; no table is written.
    EXPECT_EQ(run.out, "40.0kHz\t1\tTm:SONY12     d:01 15\n");  // its file name taken off
    EXPECT_NE(run.err.find(out_ + " is left as it was"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(DecodeTable, NothingLearnedLeavesTheTableFileAsItWas)
{
    // A good run comes first, so that there is a table whose bytes the failing runs could damage.
    ASSERT_EQ(Decode({"--table", out_, Transcript("sony12_three_frames")}).status, 0);
    const auto Bytes = [&] {
        std::stringstream bytes;
        bytes << std::ifstream(out_, std::ios::binary).rdbuf();
        return bytes.str();
    };
    const std::string before = Bytes();
    const std::string bad = (dir_ / "bad.txt").string();
    std::ofstream(bad) << "[000],09000,013500\n[001],0056x,001120\nAve.  Freq:38.0kHz\n";
    // Two ways to learn nothing: a file that does not exist and one with a malformed line.
    const std::vector<Args> runs = {{"--table", out_, (dir_ / "none.txt").string()}, {"--table", out_, bad}};
    for (const Args& args : runs) {
        const Outcome run = Decode(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("no code was learned; " + out_ + " is left as it was"), std::string::npos) << run.err;
        EXPECT_EQ(Bytes(), before);
    }
    // With no earlier table in place, a failed run must not create one either.
    std::filesystem::remove(out_);
    EXPECT_EQ(Decode({"--table", out_, bad}).status, 1);
    EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(DecodeTable, MoreThanTwoHundredFiftyCodesKeepTheFirstAndFail)
{
    // The KANON code takes row 1 and the 250 SONY codes follow, 251 in all, so the last finds no
    // row. The differing first code shows which end is dropped: carriers are in tenths of a kHz,
    // and row 1 must still have 380, not 400. Unlike after a faulty input file, the table is
    // written although the status is 1.
    Args args = {"--table", out_, Transcript("formats/kanon-rep")};
    for (int i = 0; i < 250; ++i)
        args.push_back(Transcript("sony12_three_frames"));
    const Outcome run = Decode(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("250"), std::string::npos) << run.err;
    LearnTable table;
    ASSERT_EQ(ReadBack(table), TableReadResult::Read);
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_EQ(table.Record(kTableRows).Carrier, 400);
}

TEST_F(DecodeTable, AnUnwritableTableFileIsAnErrorNamingIt)
{
    // The folders are never created, so the write has to fail. The decoded cells are printed all
    // the same.
    const std::string out = (dir_ / "no" / "folder" / "t.csv").string();
    const Outcome run = Decode({"--table", out, Transcript("sony12_three_frames")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(out), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "40.0kHz\t1\tTm:SONY12     d:01 15\n");
}

TEST_F(DecodeTable, TableNeedsAValue)
{
    // Status 2 means wrong usage, as opposed to 1 for a run that failed.
    EXPECT_EQ(Decode({Transcript("sony12_three_frames"), "--table"}).status, 2);
    EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(DecodeTable, ARowWithoutALearnedCodeIsSkipped)
{
    LearnTable session;
    // Row 1 has a result text but its record is never set, so it holds no code. Row 2 has a
    // carrier in its record and counts as learned.
    session.SetCell(ColResult, 1, "no carrier");
    session.SetCell(ColCarry, 2, "38.0kHz");
    {
        auto record = session.Record(2);
        record.Carrier = 380;
        session.SetRecord(2, record);
    }
    LearnedTable learned;
    // Skipping a row is not a failure: Add returns true for it too. No gap is left, so session row
    // 2 ends up as row 1 of the file.
    EXPECT_TRUE(learned.Add(session, 1));
    EXPECT_TRUE(learned.Add(session, 2));
    ASSERT_EQ(learned.Write(out_), "");
    LearnTable table;
    ASSERT_EQ(ReadBack(table), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), "38.0kHz");
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_TRUE(table.IsEmptyRow(2));
}

TEST_F(DecodeTable, TheProgramTakesTheOption)
{
    const std::string command = std::string(QMX5_BIN_DIR) + "/qmx5ctl decode --table " + out_ + " " +
                                Transcript("sony12_three_frames") + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    LearnTable table;
    ASSERT_EQ(ReadBack(table), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColResult, 1), "Tm:SONY12     d:01 15");
}

}  // namespace
}  // namespace qmx5::ctl
