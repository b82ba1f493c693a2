// qmx5ctl flash against qmx5-sim in its boot-loader mode, both as the
// programs they are, over the simulator's pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/programming/rom_test_files.h"

// Runs the flashing tool and the simulator as separate processes and checks both a complete
// transfer and the report of a lost line. Each test builds its input files, starts the simulator
// and takes the first line it prints as the port to hand to the tool, so that line must be read
// before the tool starts. The tool's exit status and error file, and in the first test the
// simulator's saved image, then decide the result.
extern char** environ;

namespace qmx5 {
namespace {

using testing::ScratchDir;

// A program started with its standard output on a pipe (and, when given, its
// standard error in a file), ended by the destructor if still running.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::string& errFile = "")
    {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        if (!errFile.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> args;
        // The pointers borrow from `argv`, which outlives the spawn call; the list must end in a
        // null pointer.
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ), 0) << argv[0];
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to drop its copy of the write end, or reading would never see end of file
        // after the child exits.
        close(out[1]);
        out_ = out[0];
    }
    ~Child()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            Wait();
        }
        close(out_);
    }

    // The next line of standard output, "" when none came within `timeoutMs`.
    std::string ReadLine(int timeoutMs = 10000)
    {
        std::string line;
        char c;
        while (true) {
            pollfd p{out_, POLLIN, 0};
            // The timeout starts afresh for each byte. On timeout, end of output or a read error
            // the characters gathered so far are returned, so a line may be partial.
            if (poll(&p, 1, timeoutMs) <= 0 || read(out_, &c, 1) != 1 || c == '\n')
                return line;
            line += c;
        }
    }

    int Wait()
    {
        int status = 0;
        waitpid(pid_, &status, 0);
        // Marks the child as reaped, so the destructor won't signal a process id that may since
        // have been reused.
        pid_ = -1;
        // An exit with status 1 gives 1; death by a signal such as SIGTERM gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

std::string Bin(const char* name)
{
    return std::string(QMX5_BIN_DIR) + "/" + name;
}

struct Files {
    ScratchDir dir;
    std::string bin, image;
    Files()
    {
        bin = dir.Write("71K8-40.Bin", testing::Pattern(300, 4));
        dir.Write("fw.bin", testing::Pattern(65536, 8));
        // Reads the fw.bin written just above, so the order matters.
        image = dir.SrecCat("fw.bin -binary -offset 0x08000000", "QMX5rom.S");
    }
};

TEST(FlashAgainstSimulator, ImageOf64KiBArrivesIdenticalToTheFile)
{
    // Declared before the children and so destroyed after them: both programs have ended before
    // the directory object goes.
    Files files;
    const std::string saved = files.dir.File("received.S");
    Child sim({Bin("qmx5-sim"), "--boot-loader", "--save-image", saved});
    const std::string port = sim.ReadLine();
    ASSERT_FALSE(port.empty());
    Child ctl({Bin("qmx5ctl"), "flash", "--port", port, "--program", files.bin, "--image", files.image},
              files.dir.File("ctl.err"));
    EXPECT_EQ(ctl.Wait(), 0) << testing::ReadText(files.dir.File("ctl.err"));
    EXPECT_EQ(sim.ReadLine(), "image received: 514 blocks");
    // The crop end is exclusive: 0x08010000 - 0x08000000 = 65536 bytes, the size of fw.bin.
    // Received data outside that range is not compared.
    const std::string compare = "cd '" + files.dir.File("") +
                                "' && srec_cmp QMX5rom.S received.S -crop 0x08000000 0x08010000";
    EXPECT_EQ(std::system(compare.c_str()), 0);
}

TEST(FlashAgainstSimulator, DroppedLineEndsTheUpdateWithItsPlace)
{
    Files files;
    Child sim({Bin("qmx5-sim"), "--boot-loader", "--fault-drop", "1"});
    const std::string port = sim.ReadLine();
    ASSERT_FALSE(port.empty());
    Child ctl({Bin("qmx5ctl"), "flash", "--port", port, "--program", files.bin, "--image", files.image},
              files.dir.File("ctl.err"));
    EXPECT_EQ(ctl.Wait(), 1);
    // Read only after the tool has exited, when its error output is complete.
    const std::string err = testing::ReadText(files.dir.File("ctl.err"));
    EXPECT_NE(err.find("the line was lost"), std::string::npos) << err;
    EXPECT_NE(err.find("  H'00080:6 (02)\n"), std::string::npos) << err;
    EXPECT_NE(err.find("書込みに失敗しました。"), std::string::npos) << err;
}

}  // namespace
}  // namespace qmx5
