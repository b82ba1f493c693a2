// qmx5ctl import and export: codes of other IR tools into a new table file
// and rows of a table file out to them, with the errors each reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ctl/console_view.h"
#include "ctl/decode_command.h"
#include "ctl/exchange_commands.h"
#include "table/table_file.h"

namespace qmx5::ctl {
namespace {

// Runs the import and export commands inside the test process and checks status, messages and the
// files they write. Command() takes either command, as both have the same signature, and the
// fixture supplies paths in a temporary directory, input files and a way to read a table back.
// Import tests feed Pronto text built by NecPronto(); export tests first make a table with
// RunDecodeTo, and one sends the exported codes back through import. Status 0 is success, 1 a run
// that failed or refused codes, and 2 wrong arguments.
struct Outcome {
    int status;
    std::string out, err;
};

Outcome Command(int (*command)(const Args&, std::ostream&, std::ostream&), Args args)
{
    std::ostringstream out, err;
    const int status = command(args, out, err);
    return {status, out.str(), err.str()};
}

class ExchangeCommands : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id separates test programs running side by side; the removal in TearDown
        // gives the next test an empty directory.
        dir_ = std::filesystem::temp_directory_path() / ("qmx5-exchange-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    std::string Write(const char* name, const std::string& text)
    {
        // Binary mode writes the text byte for byte. The temporary stream is closed at the end of
        // the statement, so the file is complete before its path is handed to a command.
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }

    LearnTable Table(const std::string& path)
    {
        std::ostringstream ignored;
        ConsoleView view(ignored);
        LearnTable table;
        ReceiveLog log;
        // EXPECT, since ASSERT cannot be used in a function that returns a value. After a failure
        // the caller goes on with whatever was read.
        EXPECT_EQ(ReadTableFile(path, table, view, log, false), TableReadResult::Read);
        return table;
    }

    std::filesystem::path dir_;
};

// NEC frames of address 0x10 and a command, as Pronto words: 9 + 4.5 ms,
// 560 us marks, 560 or 1690 us spaces, then repeat codes.
std::string NecPronto(const std::string& name, std::uint8_t command)
{
    // The third and fourth words count mark and space pairs: 0022 is 34 pairs sent once (the
    // leader, 32 bits and the stop mark with its gap), 0002 the two pairs that repeat. A change to
    // the pairs below must keep these counts right.
    std::string words = "0000 006D 0022 0002 0156 00AB";
    // NEC sends each byte followed by its complement. The cast is needed because ~ works on int
    // and would give a value outside a byte.
    const std::uint8_t bytes[] = {0x10, 0xEF, command, static_cast<std::uint8_t>(~command)};
    for (std::uint8_t byte : bytes) {
        // The lowest bit goes first, and a long space is a 1: for command 0x08 only the fourth
        // pair of that byte has the long space.
        for (int bit = 0; bit < 8; ++bit)
            words += (byte >> bit) & 1 ? " 0015 0040" : " 0015 0015";
    }
    return name + "\t" + words + " 0015 05ED 0156 0055 0015 0E47\n";
}

TEST_F(ExchangeCommands, ImportLearnsEveryCodeIntoRowsFromOne)
{
    // The comment line between the codes must not take a row. The comma in the second name comes
    // back as a space, so "Vol, up" reads "Vol  up" with two spaces, both in the output and in the
    // table.
    const std::string file = Write("codes.txt", NecPronto("Power", 0x08) + "# volume\n" + NecPronto("Vol, up", 0x02));
    const Outcome run = Command(RunImportTo, {"--table", Path("out.tbl"), file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "38.0kHz\t3\tTm:NEC-32R    d:10EF 08F7\tPower\n"
                       "38.0kHz\t3\tTm:NEC-32R    d:10EF 02FD\tVol  up\n");
    const LearnTable table = Table(Path("out.tbl"));
    EXPECT_EQ(table.Cell(ColComments, 1), "Power");
    EXPECT_EQ(table.Cell(ColFrames, 2), "3");
    EXPECT_EQ(table.Cell(ColComments, 2), "Vol  up");
    EXPECT_TRUE(table.IsEmptyRow(3));
}

// One rule for a partial result: a refused code or codes beyond the rows
// write nothing and exit 1; --keep-going writes what could be taken and
// exits 0. Either way every refused code is listed with file, line and name.
TEST_F(ExchangeCommands, RefusedCodesWriteNothingUnlessKeepGoingWritesTheRest)
{
    const std::string good = Write("good.txt", NecPronto("Power", 0x08));
    // The first line is a good code, so the file is refused only in part. The second has too few
    // words and the third an impossible carrier.
    const std::string bad = Write("bad.txt", NecPronto("Power", 0x08) + "Mute\t0000 006D 0022 0002 0156\n"
                                                 + "Hum\t0000 0001 0000 0001 0020 0020\n");
    const Outcome strict = Command(RunImportTo, {"--format", "pronto", "--table", Path("out.tbl"), good, bad});
    EXPECT_EQ(strict.status, 1);
    // 76 is four header words plus two for each of the 34 + 2 pairs that the counts 0022 and 0002
    // announce.
    EXPECT_NE(strict.err.find(bad + ":2: Mute: the counts call for 76 words, the line has 5"), std::string::npos)
        << strict.err;
    // The frequency word is a period in units of about 0.241246 us. A value of 1 gives 4145146 Hz,
    // while 006D, which is 109, gives about 38 kHz.
    EXPECT_NE(strict.err.find(bad + ":3: Hum: frequency word 0001: a carrier of 4145146 Hz"), std::string::npos)
        << strict.err;
    EXPECT_NE(strict.err.find("nothing written"), std::string::npos);
    EXPECT_TRUE(strict.out.empty());
    EXPECT_FALSE(std::filesystem::exists(Path("out.tbl")));

    // No --format this time: the command has to recognise Pronto by itself.
    const Outcome going = Command(RunImportTo, {"--keep-going", "--table", Path("out.tbl"), good, bad});
    EXPECT_EQ(going.status, 0) << going.err;
    EXPECT_NE(going.err.find(bad + ":2: Mute:"), std::string::npos) << going.err;
    EXPECT_NE(going.err.find(bad + ":3: Hum:"), std::string::npos) << going.err;
    const LearnTable table = Table(Path("out.tbl"));
    EXPECT_EQ(table.Cell(ColResult, 1), "Tm:NEC-32R    d:10EF 08F7");
    // The second row is the good code of the second file. Refused codes leave no empty rows
    // between the others.
    EXPECT_EQ(table.Cell(ColComments, 2), "Power");
    EXPECT_TRUE(table.IsEmptyRow(3));
}

TEST_F(ExchangeCommands, MoreCodesThanRowsFollowTheSameRule)
{
    std::string text;
    // 253 codes for 250 rows leave the three that the message counts. The numbered names show
    // below that the first 250 are the ones kept.
    for (int i = 0; i < 253; ++i)
        text += "code " + std::to_string(i + 1) + ": 0000 006D 0000 0001 0020 0040\n";
    const std::string many = Write("many.txt", text);
    const Outcome strict = Command(RunImportTo, {"--table", Path("out.tbl"), many});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find("3 codes more than the table's rows hold"), std::string::npos) << strict.err;
    EXPECT_FALSE(std::filesystem::exists(Path("out.tbl")));

    const Outcome going = Command(RunImportTo, {"--table", Path("out.tbl"), "--keep-going", many});
    EXPECT_EQ(going.status, 0) << going.err;
    EXPECT_NE(going.err.find("3 codes more than the table's rows hold"), std::string::npos) << going.err;
    const LearnTable table = Table(Path("out.tbl"));
    EXPECT_EQ(table.Cell(ColComments, 250), "code 250");
}

TEST_F(ExchangeCommands, ExportOfARowThatCannotBeSentFollowsTheSameRule)
{
    std::ostringstream ignored;
    const std::string transcripts = std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats/";
    ASSERT_EQ(RunDecodeTo({"--table", Path("t.tbl"), transcripts + "nec-32r.txt", transcripts + "sony12.txt"},
                          ignored, ignored),
              0);
    // Row 2's code names a pattern the row does not have.
    LearnTable table = Table(Path("t.tbl"));
    table.SetCell(ColComments, 2, "broken");
    // Record() is copied, changed and stored with SetRecord(). Symbol 15 points to a pattern this
    // code lacks, and the index 3, counted from 0, is the "symbol 3" of the message.
    CodeRecord broken = table.Record(2);
    broken.Data[3] = 15;
    table.SetRecord(2, broken);
    // An empty string means the table was written; otherwise it holds the error.
    ASSERT_EQ(WriteTableFile(Path("t.tbl"), table), "");

    const Outcome strict = Command(RunExportTo, {"--format", "pronto", "--out", Path("x.txt"), Path("t.tbl")});
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find(Path("t.tbl") + ": No.002 broken: symbol 3 names no pattern"), std::string::npos)
        << strict.err;
    EXPECT_FALSE(std::filesystem::exists(Path("x.txt")));

    const Outcome going =
        Command(RunExportTo, {"--format", "pronto", "--keep-going", "--out", Path("x.txt"), Path("t.tbl")});
    EXPECT_EQ(going.status, 0) << going.err;
    EXPECT_NE(going.err.find("No.002 broken: symbol 3 names no pattern"), std::string::npos) << going.err;
    EXPECT_EQ(going.out, "1 codes written to " + Path("x.txt") + "\n");
}

TEST_F(ExchangeCommands, ExportOfARangeImportsBackToTheSameResults)
{
    const std::string transcripts = std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats/";
    std::ostringstream decoded, ignored;
    ASSERT_EQ(RunDecodeTo({"--table", Path("learned.tbl"), transcripts + "nec-32r.txt", transcripts + "sony12.txt",
                           transcripts + "kaseikyo.txt"},
                          decoded, ignored),
              0);
    // Both files are written anew on each pass, so an export or import that left the old one in
    // place could hide a fault. The import is not told the format.
    for (const char* format : {"pronto", "flipper", "lirc"}) {
        SCOPED_TRACE(format);
        const Outcome out = Command(RunExportTo, {"--format", format, "--rows", "2-3", "--out", Path("codes"),
                                              Path("learned.tbl")});
        EXPECT_EQ(out.status, 0) << out.err;
        EXPECT_EQ(out.out, "2 codes written to " + Path("codes") + "\n");
        const Outcome in = Command(RunImportTo, {"--table", Path("back.tbl"), Path("codes")});
        EXPECT_EQ(in.status, 0) << in.err;
        const LearnTable back = Table(Path("back.tbl"));
        EXPECT_EQ(back.Cell(ColResult, 1), "Tm:SONY12     d:01 15");
        // The row has no comment, so the export names the code after its row in the source table,
        // and that name comes back as the comment of row 1.
        EXPECT_EQ(back.Cell(ColComments, 1), "No.002");
        // Eleven characters are just "Tm:KASEIKYO": the format is compared here, not the data
        // digits.
        EXPECT_EQ(back.Cell(ColResult, 2).substr(0, 11), "Tm:KASEIKYO");
        EXPECT_TRUE(back.IsEmptyRow(3));
    }
}

TEST_F(ExchangeCommands, ExportRefusesBadArgumentsAndEmptyRanges)
{
    // The table does not exist yet, but wrong arguments give status 2 all the same: an unknown
    // format, a range that runs backwards, and no table named.
    EXPECT_EQ(Command(RunExportTo, {"--format", "irdb", "--out", Path("x"), Path("t.tbl")}).status, 2);
    EXPECT_EQ(Command(RunExportTo, {"--format", "lirc", "--rows", "5-2", "--out", Path("x"), Path("t.tbl")}).status, 2);
    EXPECT_EQ(Command(RunExportTo, {"--format", "lirc", "--out", Path("x")}).status, 2);
    std::ostringstream ignored;
    const std::string transcripts = std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats/";
    ASSERT_EQ(RunDecodeTo({"--table", Path("t.tbl"), transcripts + "sony12.txt"}, ignored, ignored), 0);
    // The range itself is valid, but the only code is in row 1, so this is a failed run and not a
    // usage error.
    const Outcome empty = Command(RunExportTo, {"--format", "lirc", "--rows", "2-9", "--out", Path("x"), Path("t.tbl")});
    EXPECT_EQ(empty.status, 1);
    EXPECT_NE(empty.err.find("no code to write"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("x")));
}

// A question the window would ask ("open it anyway?") is never put to a
// terminal: a file that is no table is an error, and nothing is written.
TEST_F(ExchangeCommands, ExportOfAFileThatIsNoTableIsAnErrorWithoutAQuestion)
{
    const std::string notTable = Write("notes.txt", "shopping list\r\n");
    const Outcome run = Command(RunExportTo, {"--format", "lirc", "--out", Path("x"), notTable});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(notTable + " is not a table file"), std::string::npos) << run.err;
    // The Japanese words are the "open it?" of the window's question.
    EXPECT_EQ(run.err.find("開きますか"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("x")));
}

// A self-referencing link as OUT: an error, the link stays, nothing written.
TEST_F(ExchangeCommands, ExportToALinkThatLeadsNowhereFailsAndKeepsTheLink)
{
    std::ostringstream ignored;
    const std::string transcripts = std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats/";
    ASSERT_EQ(RunDecodeTo({"--table", Path("t.tbl"), transcripts + "sony12.txt"}, ignored, ignored), 0);
    // The target is relative to the link's own directory, so the link leads to itself and can
    // never be resolved.
    std::filesystem::create_symlink("loop.ir", Path("loop.ir"));
    const Outcome run = Command(RunExportTo, {"--format", "flipper", "--out", Path("loop.ir"), Path("t.tbl")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot write"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_symlink(Path("loop.ir")));
    // Only the table and the link may be there; a temporary file left behind would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()), 2);
}

}  // namespace
}  // namespace qmx5::ctl
