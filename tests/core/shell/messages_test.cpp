// Every text of the messages file ends up in Shift-JIS: in the table file,
// the settings file and on a Japanese screen. A character Shift-JIS cannot
// hold (a wave dash 〜 where ～ was meant, a minus sign −, an emoji) would
// come out as "?", so each piece of text in the file must make the round
// trip unchanged. The file is read as source so that the pieces of the texts
// built from values are checked too, not only the whole constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

// The string literals of C++ source, escapes resolved, comments skipped.
std::vector<std::string> StringLiterals(const std::string& source)
{
    std::vector<std::string> literals;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
            if (i == std::string::npos)
                break;
            continue;
        }
        if (source[i] == '\'') {  // a character literal, as '"' would be
            i = source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2));
            continue;
        }
        if (source[i] != '"')
            continue;
        std::string text;
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] != '\\') {
                text += source[i];
                continue;
            }
            const char escaped = source[++i];
            text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        literals.push_back(text);
    }
    return literals;
}

std::vector<std::string> MessageTexts()
{
    std::ifstream in(QMX5_SOURCE_DIR "/src/core/shell/messages.h", std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    return StringLiterals(source.str());
}

TEST(Messages, TheSourceScanFindsTheTextsAsTheProgramHasThem)
{
    const std::vector<std::string> texts = MessageTexts();
    // A line break, a quoted name and a plain caption, as compiled.
    for (const char* expected : {kLearnDoneText, kToolCaption, kLircIncludeText})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(expected)), texts.end()) << expected;
}

TEST(Messages, EveryTextSurvivesShiftJis)
{
    for (const std::string& text : MessageTexts()) {
        EXPECT_EQ(Cp932MissingCharacters(text), "") << text;
        EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932(text)), text) << text;
    }
}

}  // namespace
}  // namespace qmx5
