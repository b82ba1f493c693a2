#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/table/table_file_support.h"
#include "table/table_file.h"
#include "table/table_file_save.h"

namespace qmx5 {
namespace {

namespace fs = std::filesystem;

using TableFileSave = testing::TableFileFolder;

TEST_F(TableFileSave, ReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string path = PathOf("t.csv");
    WriteBytes(path, "old contents");
    EXPECT_EQ(SaveFileSafely(path, "new contents"), "");
    EXPECT_EQ(ReadBytes(path), "new contents");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(TableFileSave, FolderThatDoesNotExistFailsWithAReason)
{
    const std::string path = PathOf("no/such/folder/t.csv");
    EXPECT_NE(SaveFileSafely(path, "x"), "");
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(TableFileSave, FileWhereTheFolderShouldBeFails)
{
    WriteBytes(PathOf("plain"), "a file");
    EXPECT_NE(WriteTableFile(PathOf("plain/t.csv"), LearnTable()), "");
    EXPECT_EQ(ReadBytes(PathOf("plain")), "a file");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(TableFileSave, FolderInThePlaceOfTheFileFailsAndStaysAsItWas)
{
    fs::create_directory(PathOf("t.csv"));
    WriteBytes(PathOf("t.csv/inside"), "kept");
    EXPECT_NE(SaveFileSafely(PathOf("t.csv"), "x"), "");
    EXPECT_EQ(ReadBytes(PathOf("t.csv/inside")), "kept");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(TableFileSave, AbandonedSaveLeavesTheOldFileAndRemovesItsTemporaryFile)
{
    const std::string path = PathOf("t.csv");
    WriteBytes(path, "old contents");
    {
        SafeFileWriter writer(path);
        ASSERT_TRUE(writer.Write("half of the new"));
        EXPECT_EQ(EntryCount(), 2u);
    }
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(TableFileSave, ProcessEndingAfterTheTemporaryFileWasWrittenLeavesTheOldFile)
{
    const std::string path = PathOf("t.csv");
    const std::string old = TableFileText(LearnTable());
    WriteBytes(path, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The new table is written in full, then the process dies before the rename.
        LearnTable table;
        table.SetCell(ColCarry, 1, "38.0kHz");
        SafeFileWriter writer(path);
        writer.Write(TableFileText(table));
        ::_exit(writer.Ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(EntryCount(), 2u);  // the dead process's temporary file
    // A later save is not hindered by the leftover and clears it away.
    EXPECT_EQ(SaveFileSafely(path, "new"), "");
    EXPECT_EQ(ReadBytes(path), "new");
    EXPECT_EQ(EntryCount(), 1u);
}

// Only the leftovers of this file by processes that are gone are cleared: a
// save still running elsewhere and other files' temporaries stay.
TEST_F(TableFileSave, ClearsOnlyThisFilesTemporariesOfEndedProcesses)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(::getpid());
    const std::string path = PathOf("t.csv");
    for (const std::string& name : {"t.csv." + dead + "-1.tmp", "t.csv." + dead + "-27.tmp", "t.csv." + alive + "-999.tmp",
                                    "other.csv." + dead + "-1.tmp", std::string("t.csv.backup.tmp"), "t.csv." + dead + "-1.tmp.keep"})
        WriteBytes(PathOf(name), "leftover");

    EXPECT_EQ(SaveFileSafely(path, "new"), "");

    EXPECT_FALSE(fs::exists(PathOf("t.csv." + dead + "-1.tmp")));
    EXPECT_FALSE(fs::exists(PathOf("t.csv." + dead + "-27.tmp")));
    for (const std::string& name : {"t.csv." + alive + "-999.tmp", "other.csv." + dead + "-1.tmp",
                                    std::string("t.csv.backup.tmp"), "t.csv." + dead + "-1.tmp.keep"})
        EXPECT_EQ(ReadBytes(PathOf(name)), "leftover") << name;
    EXPECT_EQ(EntryCount(), 5u);
}

TEST_F(TableFileSave, KeepsThePermissionsOfTheFileItReplaces)
{
    const std::string path = PathOf("t.csv");
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(SaveFileSafely(path, "new"), "");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TableFileSave, ThroughASymbolicLinkReplacesTheFileItPointsTo)
{
    const std::string target = PathOf("real.csv");
    const std::string link = PathOf("link.csv");
    WriteBytes(target, "old");
    fs::create_symlink(target, link);
    ASSERT_EQ(SaveFileSafely(link, "new"), "");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), "new");
}

}  // namespace
}  // namespace qmx5
