#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "core/table/table_file_support.h"
#include "table/table_file.h"
#include "base/safe_file_writer.h"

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

pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// The leftover of a save killed before its rename, as the program names it.
TEST_F(TableFileSave, ALeftoverOfAKilledSaveIsNamedForTheFileAndTheProcess)
{
    const std::string path = PathOf("t.csv");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SafeFileWriter writer(path);
        ::_exit(writer.Write("half") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // "<name>.qmx5-<pid>-<n>.tmp", n counting the process's saves.
    const std::string prefix = "t.csv.qmx5-" + std::to_string(child) + "-";
    std::vector<std::string> leftovers;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const std::string count = name.substr(0, name.size() - 4).substr(std::min(prefix.size(), name.size()));
        if (name.starts_with(prefix) && name.ends_with(".tmp") && !count.empty() && count[0] != '0'
            && count.find_first_not_of("0123456789") == std::string::npos)
            leftovers.push_back(name);
    }
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(ReadBytes(PathOf(leftovers[0])), "half");
}

// Only the leftovers of this file by processes that are gone are cleared: a
// save still running elsewhere and other files' temporaries stay, and so does
// every file that is not exactly such a leftover of the user's own.
TEST_F(TableFileSave, ClearsOnlyThisFilesTemporariesOfEndedProcesses)
{
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(::getpid());
    const std::string path = PathOf("t.csv");
    const std::vector<std::string> stale = {"t.csv.qmx5-" + dead + "-1.tmp", "t.csv.qmx5-" + dead + "-27.tmp"};
    const std::vector<std::string> kept = {
        "t.csv.qmx5-" + alive + "-999.tmp",  // a save still running
        "other.csv.qmx5-" + dead + "-1.tmp",
        "t.csv.backup.tmp",
        "t.csv.qmx5-" + dead + "-1.tmp.keep",
        "t.csv.20261217-1.tmp",              // the user's own file of a date
        "t.csv." + dead + "-1.tmp",          // not this program's name
        "t.csv.qmx5-20261217-1.tmp",         // no process can have that id
        "t.csv.qmx5-0" + dead + "-1.tmp",    // the program writes no leading zero
        "t.csv.qmx5-" + dead + "-0.tmp",
        "t.csv.qmx5-" + dead + "-.tmp",
        "t.csv.qmx5--1.tmp",
    };
    for (const std::vector<std::string>* names : {&stale, &kept}) {
        for (const std::string& name : *names)
            WriteBytes(PathOf(name), "leftover");
    }

    EXPECT_EQ(SaveFileSafely(path, "new"), "");

    for (const std::string& name : stale)
        EXPECT_FALSE(fs::exists(PathOf(name))) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(ReadBytes(PathOf(name)), "leftover") << name;
    EXPECT_EQ(EntryCount(), kept.size() + 1);
}

// In a shared folder: a leftover that belongs to another user, a link named
// like a leftover, and a leftover with a second name are never removed.
TEST_F(TableFileSave, NeverRemovesAnotherUsersFileALinkOrAFileWithASecondName)
{
    const std::string dead = std::to_string(EndedProcess());
    const std::string path = PathOf("t.csv");
    const std::string others = PathOf("t.csv.qmx5-" + dead + "-1.tmp");
    WriteBytes(others, "someone else's");
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(others.c_str(), 4242, 4242), 0);
    }
    const std::string precious = PathOf("precious.csv");
    WriteBytes(precious, "precious");
    const std::string link = PathOf("t.csv.qmx5-" + dead + "-2.tmp");
    fs::create_symlink(precious, link);
    const std::string linked = PathOf("t.csv.qmx5-" + dead + "-3.tmp");
    WriteBytes(PathOf("kept.csv"), "two names");
    fs::create_hard_link(PathOf("kept.csv"), linked);

    EXPECT_EQ(SaveFileSafely(path, "new"), "");

    if (asRoot) {
        EXPECT_EQ(ReadBytes(others), "someone else's");
    }
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(precious), "precious");
    EXPECT_EQ(ReadBytes(linked), "two names");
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

// A link that leads nowhere is an error and stays a link; nothing is written
// anywhere.
TEST_F(TableFileSave, ThroughALinkThatLeadsNowhereFailsAndWritesNothing)
{
    const std::string loop = PathOf("loop.csv");
    fs::create_symlink("loop.csv", loop);
    const std::string dangling = PathOf("dangling.csv");
    fs::create_symlink(PathOf("missing/t.csv"), dangling);
    for (const std::string& link : {loop, dangling}) {
        EXPECT_NE(SaveFileSafely(link, "new"), "") << link;
        EXPECT_TRUE(fs::is_symlink(link)) << link;
    }
    EXPECT_EQ(EntryCount(), 2u);
}

}  // namespace
}  // namespace qmx5
