// qmx5ctl write-table against a board on a pseudo-terminal: what the slots
// hold afterwards, blank slots deleted, a store that is never acknowledged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ctl/write_table_command.h"
#include "table/table_file.h"
#include "support/child_process.h"
#include "sim/slot_pty_board.h"
#include "support/code_builder.h"

namespace qmx5::ctl {
namespace {

using Lines = std::vector<std::string>;

// The lines of a code with carrier `carrier`, patterns 0 and 1 and the
// symbols 1, 0, 1 (an odd count, so the last one is sent twice).
Lines CodeLines(const std::string& carrier)
{
    // Gives the lines in the order they are sent, since slots and received lines are compared as
    // whole sequences. Twb carries the three symbols and Twr the one repeat.
    Lines lines = {"Twf:000", "Twc:" + carrier, "Twb:003", "Twr:001",
                   "Twp:0:00560,001120", "Twp:1:00560,002240"};
    // All 16 patterns are sent, so the 14 unused ones go out as zeros. That makes 4 + 16 + 1 = 21
    // lines a code.
    for (const char* index : {"2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        lines.push_back(std::string("Twp:") + index + ":00000,000000");
    // The symbols 1, 0, 1 with the last one doubled give 1011, while Twb still says 3.
    lines.push_back("Twd:1011");
    return lines;
}

// Gives each test a folder of its own for table files and keeps the text of the latest command
// run. The tests build a table file, start a simulated board, run the command on the board's port,
// and stop the board before looking at its slots.
class WriteTableCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("qmx5-write-table-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A table file with codes in rows 1, 2 and 4; row 3 is blank.
    std::string ThreeRowFile()
    {
        LearnTable table;
        for (const int row : {1, 2, 4}) {
            testing::PutLearnedRow(table, row,
                                   testing::CodeBuilder().Carrier(370 + row).Repeat(1).Pattern(0, 560, 1120)
                                       .Pattern(1, 560, 2240).Symbols({1, 0, 1}));
        }
        const std::string path = (dir_ / "three.csv").string();
        // WriteTableFile returns an empty text on success and otherwise the error, which then
        // shows in the failure message.
        EXPECT_EQ(WriteTableFile(path, table), "");
        return path;
    }

    int Run(const Args& args)
    {
        // Both streams are emptied first, so after several runs in one test they hold only the
        // last run's text.
        out_.str("");
        err_.str("");
        return RunWriteTableTo(args, out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_, err_;
};

TEST_F(WriteTableCommand, ThreeRowsLandInTheirSlotsExactlyAsSent)
{
    const std::string file = ThreeRowFile();
    testing::SlotPtyBoard board;

    ASSERT_EQ(Run({file, "--port", board.SlavePath()}), 0) << err_.str();

    const sim::SlotTable& slots = board.Stop();
    EXPECT_EQ(slots.Slot(1), CodeLines("371"));
    EXPECT_EQ(slots.Slot(2), CodeLines("372"));
    EXPECT_TRUE(slots.Slot(3).empty());
    EXPECT_EQ(slots.Slot(4), CodeLines("374"));

    // Nothing but the three codes and their stores went out.
    Lines sent;
    for (const int slot : {1, 2, 4}) {
        const Lines code = slots.Slot(slot);
        sent.insert(sent.end(), code.begin(), code.end());
        // The two fixed zeros give the three-digit slot number only for slots below 10.
        sent.push_back("Tws:00" + std::to_string(slot));
    }
    // Compares everything the board received, 3 * (21 + 1) = 66 lines, so an extra line for blank
    // row 3 would fail here.
    EXPECT_EQ(board.Received(), sent);
    EXPECT_EQ(out_.str(), "Tws:001 ACK\nTws:002 ACK\nTws:004 ACK\n登録完了しました。  \n");
}

TEST_F(WriteTableCommand, DeleteBlankStoresEverySlotAndEmptiesTheBlankOnes)
{
    const std::string file = ThreeRowFile();
    // Slot 3 is filled before the run; on an empty board its being empty afterwards would prove
    // nothing. The code lines are collected first and Tws:003 then stores them in the slot.
    sim::SlotTable prepared;
    for (const std::string& line : CodeLines("400"))
        prepared.HandleLine(line);
    prepared.HandleLine("Tws:003");
    ASSERT_FALSE(prepared.Slot(3).empty());
    testing::SlotPtyBoard board(std::move(prepared));

    ASSERT_EQ(Run({file, "--delete-blank", "--port", board.SlavePath()}), 0) << err_.str();

    const sim::SlotTable& slots = board.Stop();
    EXPECT_TRUE(slots.Slot(3).empty());
    EXPECT_EQ(slots.Slot(4), CodeLines("374"));
    EXPECT_EQ(board.Received().back(), "Tws:250");
    // One Twf:999 goes out for each blank slot: 250 slots less the 3 with codes leaves 247.
    EXPECT_EQ(std::count(board.Received().begin(), board.Received().end(), "Twf:999"), 247);
}

TEST_F(WriteTableCommand, UnacknowledgedStoreEndsTheWriteWithAFailure)
{
    const std::string file = ThreeRowFile();
    sim::SlotTable silent;
    // The store of slot 2 is the first to get no answer, so slot 1 still succeeds and its ACK is
    // the only output.
    silent.SetSilentFrom(2);
    testing::SlotPtyBoard board(std::move(silent));

    EXPECT_EQ(Run({file, "--port", board.SlavePath()}), 1);

    const sim::SlotTable& slots = board.Stop();
    EXPECT_EQ(out_.str(), "Tws:001 ACK\n");
    EXPECT_NE(err_.str().find("Tws:002 no ACK"), std::string::npos);
    EXPECT_NE(err_.str().find("002"), std::string::npos);
    EXPECT_EQ(board.Received().back(), "Tws:002");  // nothing after the silent store
    // Row 4 has a code in the file, so its slot being empty shows that the write stopped at slot
    // 2.
    EXPECT_TRUE(slots.Slot(4).empty());
}

// A file without the table header is a question for the table reader; with
// nobody to answer it, it is refused before the link is touched.
TEST_F(WriteTableCommand, AFileThatIsNotATableIsRefusedAndNothingIsSent)
{
    const struct {
        const char* name;
        const char* content;
    } cases[] = {{"empty", ""}, {"garbage", "hello\r\nworld\r\n"}, {"entries without header", "[001],38.0kHz,1,,\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir_ / "not-a-table.csv").string();
        // Binary mode keeps the line ends as written. The temporary stream closes at the end of
        // this statement, so the content is on disk before the command reads it.
        std::ofstream(file, std::ios::binary) << c.content;
        // Slot 1 holds a code beforehand because with --delete-blank a file wrongly taken for a
        // blank table would erase it. The check after the run would show that.
        sim::SlotTable prepared;
        for (const std::string& line : CodeLines("400"))
            prepared.HandleLine(line);
        prepared.HandleLine("Tws:001");
        testing::SlotPtyBoard board(std::move(prepared));

        EXPECT_EQ(Run({file, "--delete-blank", "--port", board.SlavePath()}), 1);

        const sim::SlotTable& slots = board.Stop();
        EXPECT_TRUE(board.Received().empty());
        EXPECT_EQ(slots.Slot(1), CodeLines("400"));
        EXPECT_EQ(out_.str(), "");
        EXPECT_NE(err_.str().find(file + " is not a table file; nothing was sent"), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().find("登録完了しました。"), std::string::npos);
    }
}

// The simulator pulls the cable when slot 30 is stored: the command ends at
// once with one message naming the slot, instead of waiting out the ACK.
TEST_F(WriteTableCommand, ALostLinkEndsTheWriteAtOnceWithOneMessage)
{
    LearnTable table;
    for (int row = 1; row <= 40; ++row) {
        table.SetCell(ColCarry, row, "38.0kHz");
        {
            // The record is a copy, so the change reaches the table only through SetRecord.
            auto record = table.Record(row);
            record.Carrier = 380;
            table.SetRecord(row, record);
        }
    }
    const std::string file = (dir_ / "forty.csv").string();
    ASSERT_EQ(WriteTableFile(file, table), "");
    // Runs the simulator as a program of its own, which prints the path of its port as its first
    // line. The command needs that path, so it is read before the run.
    testing::Child sim({std::string(QMX5_BIN_DIR) + "/qmx5-sim", "--drop-on", "Tws:030"});
    const std::string port = sim.ReadLine();
    ASSERT_FALSE(port.empty());

    EXPECT_EQ(Run({file, "--port", port}), 1);

    // "Tws:029 ACK" with its newline is 12 characters, so the last match starting 12 before the
    // end means the output ends with it and slot 30 was not acknowledged.
    EXPECT_EQ(out_.str().rfind("Tws:029 ACK\n"), out_.str().size() - 12) << out_.str();
    // Comparing the whole error text makes sure that no second message, such as one about a
    // missing ACK, follows.
    EXPECT_EQ(err_.str(), "qmx5ctl write-table: the line to " + port + " was lost while slot 030 was written; "
                          "nothing more was sent\n");
}

TEST_F(WriteTableCommand, RefusesBadArgumentsAMissingFileAndAMissingPort)
{
    // The first four runs are wrong usage and give 2 although table.csv does not exist, so
    // arguments are judged before the file. The last two have proper arguments but a file or port
    // that cannot be opened, and give 1.
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"table.csv"}), 2);
    EXPECT_EQ(Run({"table.csv", "--port"}), 2);
    EXPECT_EQ(Run({"table.csv", "--port", "/dev/null", "--fast"}), 2);
    EXPECT_EQ(Run({(dir_ / "none.csv").string(), "--port", "/dev/null"}), 1);
    EXPECT_EQ(Run({ThreeRowFile(), "--port", (dir_ / "no-such-tty").string()}), 1);
    // Run clears the streams, so this text comes from the run with the missing port.
    EXPECT_NE(err_.str().find("Can't Open"), std::string::npos);
}

}  // namespace
}  // namespace qmx5::ctl
