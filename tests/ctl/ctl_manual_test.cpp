// qmx5ctl's manual page and its --help tell the same: every command with the
// same options, and each command's own --help names each of its options.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <string>

namespace {

// A status of -1 means that the program could not be started or did not exit normally. The text
// holds standard output and standard error together.
struct Finished {
    int status;
    std::string out;
};

Finished Qmx5ctl(const std::string& arguments)
{
    // The arguments go to the shell unquoted, so a string such as "name --help" is split into
    // words there.
    const std::string command = std::string(QMX5_BIN_DIR) + "/qmx5ctl " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {-1, {}};
    std::string out;
    std::array<char, 512> buffer{};
    // Reads until the program closes its output. Closing the pipe earlier could end a program that
    // is still writing.
    while (std::fgets(buffer.data(), buffer.size(), pipe))
        out += buffer.data();
    // pclose returns a wait status and not the exit code, so the code has to be taken out with the
    // macros.
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A name ends at the first character that is neither a small letter nor a hyphen, so "[--help]"
// gives "--help". The set drops repeats and order, so two texts can be compared by their options
// alone.
std::set<std::string> Options(const std::string& text)
{
    static const std::regex option("--[a-z][a-z-]*");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// The commands of "qmx5ctl --help" with the options of their usage lines.
std::map<std::string, std::set<std::string>> HelpCommands()
{
    std::map<std::string, std::set<std::string>> commands;
    std::istringstream lines(Qmx5ctl("--help").out);
    // The whole line must match: two leading spaces, the command in small letters and a space
    // before the rest. Other lines of the help text are passed over.
    static const std::regex usage("  qmx5ctl ([a-z][a-z-]*) (.*)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (std::regex_match(line, match, usage))
            commands[match[1]] = Options(match[2]);
    }
    return commands;
}

// The manual page as text: "\-" a plain hyphen, font changes dropped.
std::string ManualText()
{
    std::ifstream in(std::string(QMX5_SOURCE_DIR) + "/data/man/qmx5ctl.1");
    std::stringstream raw;
    raw << in.rdbuf();
    // This must happen before options are looked up, because the page writes "\-\-help" and the
    // pattern in Options expects plain hyphens.
    std::string text = std::regex_replace(raw.str(), std::regex(R"(\\-)"), "-");
    return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

// The commands of the manual's synopsis, one ".br"-separated block each.
std::map<std::string, std::set<std::string>> ManualCommands(const std::string& manual)
{
    const std::size_t from = manual.find(".SH SYNOPSIS");
    // The search starts one character later so that it does not find the SYNOPSIS heading itself
    // again.
    const std::size_t to = manual.find(".SH", from + 1);
    const std::string synopsis = manual.substr(from, to - from);
    std::map<std::string, std::set<std::string>> commands;
    static const std::regex head(R"(\.B qmx5ctl ([a-z][a-z-]*)\n)");
    std::size_t start = 0;
    while (start < synopsis.size()) {
        std::size_t end = synopsis.find(".br\n", start);
        // The last block has no ".br" after it and runs to the end of the synopsis.
        if (end == std::string::npos)
            end = synopsis.size();
        const std::string block = synopsis.substr(start, end - start);
        std::smatch match;
        // A block without a command line in this form adds nothing to the map.
        if (std::regex_search(block, match, head))
            commands[match[1]] = Options(block);
        // Skips the four characters of ".br\n". After the last block this passes the end and stops
        // the loop.
        start = end + 4;
    }
    return commands;
}

TEST(Qmx5ctlManual, SynopsisAndHelpListTheSameCommandsWithTheSameOptions)
{
    const auto help = HelpCommands();
    const std::string manual = ManualText();
    const auto man = ManualCommands(manual);
    // Two empty maps would compare equal, so a help text that could not be read must fail here
    // first.
    ASSERT_GE(help.size(), 5u);
    EXPECT_EQ(man, help);
    const std::size_t description = manual.find(".SH DESCRIPTION");
    for (const auto& [name, options] : help) {
        const std::size_t section = manual.find(".SS " + name + "\n");
        ASSERT_NE(section, std::string::npos) << name << " has no section";
        // ".S" finds the next heading of either kind, .SS or .SH. For the last section it finds
        // nothing, and substr then runs to the end of the page.
        const std::size_t next = manual.find(".S", section + 1);
        // Each option is described: in the command's section, or at the top.
        for (const std::string& option : options) {
            const std::string there = manual.substr(section, next - section);
            // The top is the text between the DESCRIPTION heading and the first command section,
            // where options shared by several commands can be described once.
            const std::string top = manual.substr(description, manual.find(".SS") - description);
            EXPECT_TRUE(there.find(option) != std::string::npos || top.find(option) != std::string::npos)
                << name << " " << option;
        }
    }
}

TEST(Qmx5ctlManual, EachCommandsHelpNamesItsOptions)
{
    for (const auto& [name, options] : HelpCommands()) {
        const Finished run = Qmx5ctl(name + " --help");
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_EQ(run.out.rfind("usage: qmx5ctl " + name + " ", 0), 0u) << run.out;
        // The first line is the usage line, which names the options already. Cutting it off makes
        // sure that they are also mentioned in the text below.
        const std::string described = run.out.substr(run.out.find('\n') + 1);
        for (const std::string& option : options)
            EXPECT_NE(described.find(option), std::string::npos) << name << " " << option << "\n" << run.out;
    }
}

// An unknown command fails with status 2 even when --help follows it, and prints the usage after
// the message.
TEST(Qmx5ctlManual, AnUnknownCommandSaysSo)
{
    const Finished run = Qmx5ctl("frobnicate --help");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("unknown command 'frobnicate'"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("usage:"), std::string::npos) << run.out;
}

}  // namespace
