// Codes made from a protocol and its parameters, learned and put into table
// rows as the window does it.
#include <gtest/gtest.h>

#include <variant>

#include "core/fakes.h"
#include "core/protocol/decodeir_truth.h"
#include "tool/code_render.h"
#include "table/table_document.h"
#include "exchange/pronto_format.h"

namespace qmx5 {
namespace {

using testing::RecordingView;

// Parses the call and renders it once for each F from first to last, both ends included. The
// EXPECT checks do not stop a failing run, so a refused call then ends the test through the
// exception std::get throws on the wrong alternative.
std::vector<ImportedCode> Functions(const char* call, long long first, long long last)
{
    auto parsed = ParseProtocolCall(call);
    EXPECT_TRUE(std::holds_alternative<ProtocolCall>(parsed)) << call;
    auto codes = RenderFunctions(std::get<ProtocolCall>(parsed), first, last);
    EXPECT_TRUE(std::holds_alternative<std::vector<ImportedCode>>(codes))
        << call << ": " << std::get<RenderError>(codes).Text();
    return std::get<std::vector<ImportedCode>>(codes);
}

TEST(CodeRender, EveryFunctionOfADeviceIsOneCodeNamedByItsCall)
{
    // The F=200 of the call gives way to the range: 0 to 3 makes four codes, named F=0 to F=3.
    const std::vector<ImportedCode> codes = Functions("NEC1 D=4 F=200", 0, 3);
    ASSERT_EQ(codes.size(), 4u);
    decodeir::ImportAnalyzer analyzer;
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(codes[f].Name, "NEC1 D=4 F=" + std::to_string(f));
        // The signal is turned into Pronto words and decoded again, so the name is held against
        // what the pulses really carry, not only against the text it was built from.
        const auto match = analyzer.Analyze(ProntoWords(codes[f].Signal));
        ASSERT_TRUE(match) << codes[f].Name;
        EXPECT_EQ(decodeir::Field(*match, "F"), f) << codes[f].Name;
        EXPECT_EQ(decodeir::Field(*match, "D"), 4) << codes[f].Name;
    }
    // F is added when the call has none.
    EXPECT_EQ(Functions("Sony12 D=1", 18, 19).back().Name, "Sony12 D=1 F=19");
}

TEST(CodeRender, AFunctionRangeOutsideTheProtocolsIsRefusedWhole)
{
    auto parsed = ParseProtocolCall("NEC1 D=4 F=0");
    ASSERT_TRUE(std::holds_alternative<ProtocolCall>(parsed));
    const ProtocolCall call = std::get<ProtocolCall>(parsed);
    // 250..256 runs one past the highest F of 255, -1..3 starts below 0, and 5..4 is backwards.
    // The first two hold valid functions as well, yet no partial list comes back. The LL suffixes
    // give the three pairs one type, which the braced list needs.
    for (const auto& [first, last] : {std::pair{250LL, 256LL}, std::pair{-1LL, 3LL}, std::pair{5LL, 4LL}}) {
        const auto codes = RenderFunctions(call, first, last);
        ASSERT_TRUE(std::holds_alternative<RenderError>(codes)) << first << ".." << last;
        EXPECT_FALSE(std::get<RenderError>(codes).Text().empty());
    }
}

// Why no code was made: in English for the command line, in Japanese for
// the window, each naming what is to be mended.
TEST(CodeRender, EveryRefusalIsWordedForTheWindowAndTheCommandLine)
{
    struct Case {
        const char* call;
        const char* english;
        const char* japanese;
    };
    // One case for each stage a call can fail at: no name, a malformed parameter, an unknown
    // parameter, a value past its range (256 against 0..255) and a missing F.
    const Case cases[] = {
        {"", "no protocol given (as in \"NEC1 D=4 F=8\")", "プロトコル名がありません (例: NEC1 D=4 F=8)"},
        {"NEC1 D=x", "\"D=x\" is not NAME=number", "「D=x」は 名前=数値 の形ではありません"},
        {"NEC1 D=1 F=2 Q=3", "NEC1 has no parameter Q; it takes D (0..255), S (0..255), F (0..255)",
         "NEC1 にパラメータ「Q」はありません。使えるのは D (0..255), S (0..255), F (0..255) です"},
        {"NEC1 D=256 F=1", "parameter D (0..255) of NEC1 is out of range: 256",
         "NEC1 のパラメータ D (0..255) が範囲外です: 256"},
        {"NEC1 D=1", "NEC1 needs parameter F (0..255)", "NEC1 にはパラメータ F (0..255) が要ります"},
    };
    for (const Case& c : cases) {
        // The call goes in as text, so errors of parsing and errors of the parameter values come
        // back through the same RenderError.
        const auto made = RenderCode(std::string_view(c.call));
        ASSERT_TRUE(std::holds_alternative<RenderError>(made)) << c.call;
        EXPECT_EQ(std::get<RenderError>(made).Text(), c.english) << c.call;
        EXPECT_EQ(RenderErrorMessage(std::get<RenderError>(made)), c.japanese) << c.call;
    }

    // The near names offered are not pinned down: the message must begin with the fixed words and
    // mention NEC1 somewhere after them, so the order of the suggestions is free to change.
    const auto unknown = RenderCode(std::string_view("NECC1 D=1 F=1"));
    ASSERT_TRUE(std::holds_alternative<RenderError>(unknown));
    const std::string words = RenderErrorMessage(std::get<RenderError>(unknown));
    EXPECT_EQ(words.rfind("プロトコル「NECC1」はありません。近い名前: ", 0), 0u) << words;
    EXPECT_NE(words.find("NEC1"), std::string::npos) << words;

    // Built without the parser and without an F, so the refusal can come only from the range 5 to
    // 4.
    const auto backwards = RenderFunctions(ProtocolCall{"NEC1", {{"D", 4}}}, 5, 4);
    ASSERT_TRUE(std::holds_alternative<RenderError>(backwards));
    EXPECT_EQ(std::get<RenderError>(backwards).Text(), "F from 5 to 4 is no range");
    EXPECT_EQ(RenderErrorMessage(std::get<RenderError>(backwards)), "F の 5 から 4 は範囲になっていません");
}

TEST(CodeRender, CodesFillRowsFromTheCursorAndStopAtTheLastRow)
{
    TableDocument document;
    LearnTable& table = document.Table();
    RecordingView view;
    // Five codes start at row kTableRows - 2, which is 248 by the message below. Rows 248, 249 and
    // 250 take three of them, and the other two are reported as not written.
    const int written = PutRenderedCodes(table, view, kTableRows - 2, Functions("NEC1 D=4 F=0", 0, 4));
    EXPECT_EQ(written, 3);
    for (int i = 0; i < 3; ++i) {
        const int row = kTableRows - 2 + i;
        EXPECT_EQ(table.Cell(ColComments, row), "NEC1 D=4 F=" + std::to_string(i));
        EXPECT_FALSE(table.Cell(ColResult, row).empty()) << row;
        EXPECT_FALSE(table.IsEmptyRow(row)) << row;
    }
    EXPECT_TRUE(table.IsEmptyRow(kTableRows - 3));
    EXPECT_TRUE(document.Modified());
    // The target rows were empty, so no overwrite question comes first and the notice about
    // stopping is the single message.
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "250 行目で止めました。残りの 2 件は書き込んでいません。");
    EXPECT_EQ(view.messages[0].caption, kRenderCaption);
}

TEST(CodeRender, RowsWithACodeAreOverwrittenOnlyWhenTheUserSaysYes)
{
    // Each answer starts from a fresh document with F=7 in row 10. Writing F=1 to 3 from row 9
    // then meets one used row between two empty ones; No must leave all three alone, Yes puts F=2
    // into row 10.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        TableDocument document;
        LearnTable& table = document.Table();
        RecordingView view;
        ASSERT_EQ(PutRenderedCodes(table, view, 10, Functions("NEC1 D=4 F=0", 7, 7)), 1);
        // Saving clears the modified mark left by the first write, so the check at the end of the
        // loop shows what the second write alone did.
        document.Saved("codes.csv");
        EXPECT_TRUE(view.messages.empty()) << "an empty row needs no question";

        view.answer = answer;
        const int written = PutRenderedCodes(table, view, 9, Functions("NEC1 D=4 F=0", 1, 3));
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].text,
                  "9 行目から 11 行目まで（3 行）に書き込みます。コードのある 1 行は上書きされます。よろしいですか？");
        EXPECT_EQ(view.messages[0].buttons, MsgButtons::YesNo);
        const bool yes = answer == MsgAnswer::Yes;
        EXPECT_EQ(written, yes ? 3 : 0);
        EXPECT_EQ(table.Cell(ColComments, 10), yes ? "NEC1 D=4 F=2" : "NEC1 D=4 F=7");
        EXPECT_EQ(table.IsEmptyRow(9), !yes);
        EXPECT_EQ(document.Modified(), yes);
    }
    // A single target row gets a question of its own wording, without a range or a count.
    LearnTable table;
    RecordingView view;
    ASSERT_EQ(PutRenderedCodes(table, view, 5, Functions("NEC1 D=4 F=0", 1, 1)), 1);
    view.answer = MsgAnswer::No;
    EXPECT_EQ(PutRenderedCodes(table, view, 5, Functions("NEC1 D=4 F=0", 2, 2)), 0);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "5 行目にはコードがあります。上書きしてよろしいですか？");
}

TEST(CodeRender, TheProtocolListIsSearchedByAnyPartOfTheName)
{
    // An empty search keeps the whole list, and "sONY" must find names spelled "Sony", so case is
    // ignored.
    const std::vector<ProtocolInfo> all = ProtocolList();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(FindProtocols(all, "").size(), all.size());
    const std::vector<ProtocolInfo> sony = FindProtocols(all, "sONY");
    ASSERT_FALSE(sony.empty());
    for (const ProtocolInfo& protocol : sony)
        EXPECT_NE(protocol.Name.find("Sony"), std::string::npos) << protocol.Name;
    EXPECT_TRUE(FindProtocols(all, "no such protocol").empty());
    const auto nec1 = std::find_if(all.begin(), all.end(), [](const ProtocolInfo& p) { return p.Name == "NEC1"; });
    // Has to stop the test when NEC1 is missing, since the lines after it dereference the
    // iterator.
    ASSERT_NE(nec1, all.end());
    EXPECT_NE(ParameterRanges(*nec1).find("D 0..255"), std::string::npos) << ParameterRanges(*nec1);
    EXPECT_NE(ParameterRanges(*nec1).find("F 0..255"), std::string::npos) << ParameterRanges(*nec1);
}

}  // namespace
}  // namespace qmx5
