// Rendering from "PROTOCOL D=n F=n": what a user types is read, checked
// against the protocol's ranges and rendered as the protocol's public
// definition says; every mistake is named.
#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/protocol_render.h"

namespace qmx5 {
namespace {

// RenderText chains ParseProtocolCall and RenderProtocol and turns a RenderError from either step
// into its text, so a caller gets a signal or a message. Error narrows that to a string, which
// lets the tests compare whole messages. The tests cover pulse timing, the wording of mistakes and
// the parameter list.
std::variant<IrSignal, std::string> RenderText(std::string_view text)
{
    auto call = ParseProtocolCall(text);
    // An error has to leave here, since std::get<ProtocolCall> below throws when the variant holds
    // a RenderError.
    if (const auto* error = std::get_if<RenderError>(&call))
        return error->Text();
    auto rendered = RenderProtocol(std::get<ProtocolCall>(call));
    if (const auto* error = std::get_if<RenderError>(&rendered))
        return error->Text();
    return std::get<IrSignal>(std::move(rendered));
}

// Text that renders gives "(rendered)", so a mistake that goes unnoticed shows up as a plain
// string mismatch.
std::string Error(std::string_view text)
{
    const auto result = RenderText(text);
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "(rendered)";
}

TEST(ProtocolRender, Nec1IsItsFrameOnceAndTheDittoWhileHeld)
{
    const auto result = RenderText("NEC1 D=4 F=0x08");
    ASSERT_TRUE(std::holds_alternative<IrSignal>(result)) << Error("NEC1 D=4 F=0x08");
    const IrSignal& signal = std::get<IrSignal>(result);
    // Tenths of a kilohertz: 384 is 38.4 kHz.
    EXPECT_EQ(signal.CarrierTenths, 384);
    // Leader, 32 bits (D=4, S=251, F=8, ~F), stop mark; the frame lasts 108 ms.
    ASSERT_EQ(signal.Once.size(), 34u);
    EXPECT_EQ(signal.Once[0].High, 9024);
    // Width spans the mark and the space after it, so the space alone is Width - High.
    EXPECT_EQ(signal.Once[0].Width, 9024 + 4512);
    // Pulse 0 is the leader and bits go least significant first, so bit n of D is pulse n + 1. D=4
    // sets only bit 2: pulse 3 has a space of 3 * 564 = 1692, pulse 1 one of 564.
    EXPECT_EQ(signal.Once[3].Width - signal.Once[3].High, 1692);  // D's bit 2
    EXPECT_EQ(signal.Once[1].Width - signal.Once[1].High, 564);
    std::int64_t frame = 0;
    for (const Pulse& pulse : signal.Once)
        frame += pulse.Width;
    EXPECT_EQ(frame, 108000);
    ASSERT_EQ(signal.Repeat.size(), 2u);
    EXPECT_EQ(signal.Repeat[0].High, 9024);
    EXPECT_EQ(signal.Repeat[0].Width, 9024 + 2256);
    // The ditto's second pulse carries the silence that fills the period up to 108 ms.
    EXPECT_EQ(signal.Repeat[0].Width + signal.Repeat[1].Width, 108000);
}

TEST(ProtocolRender, MistakesAreNamedWithWhatIsAllowed)
{
    EXPECT_EQ(Error("NEC1 D=256 F=8"), "parameter D (0..255) of NEC1 is out of range: 256");
    // S is left out too but not reported, because it can be derived from D.
    EXPECT_EQ(Error("NEC1 D=4"), "NEC1 needs parameter F (0..255)");
    EXPECT_EQ(Error("NEC1 D=4 F=8 X=1"), "NEC1 has no parameter X; it takes D (0..255), S (0..255), F (0..255)");
    EXPECT_EQ(Error("NEC1 D=four F=8"), "\"D=four\" is not NAME=number");
    EXPECT_EQ(Error(""), "no protocol given (as in \"NEC1 D=4 F=8\")");
    const std::string unknown = Error("Sony13 D=1 F=2");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(unknown.rfind("unknown protocol \"Sony13\"; closest: ", 0), 0u) << unknown;
    EXPECT_NE(unknown.find("Sony12"), std::string::npos) << unknown;
    // The Flipper's own forms and decode-only forms are no protocols to render.
    EXPECT_NE(Error("NECext D=1 F=2").find("unknown protocol"), std::string::npos);
}

TEST(ProtocolRender, TheListGivesEachProtocolsParametersInPrintingOrder)
{
    const std::vector<ProtocolInfo> list = ProtocolList();
    // EXPECT_NE does not stop the test, so a missing name yields an empty ProtocolInfo; the size
    // assertions below then end the test before any parameter is indexed.
    const auto find = [&](std::string_view name) {
        const auto it = std::ranges::find(list, name, &ProtocolInfo::Name);
        EXPECT_NE(it, list.end()) << name;
        return it == list.end() ? ProtocolInfo{} : *it;
    };
    const ProtocolInfo nec1 = find("NEC1");
    ASSERT_EQ(nec1.Parameters.size(), 3u);
    EXPECT_EQ(nec1.Parameters[0].Name, "D");
    EXPECT_EQ(nec1.Parameters[1].Name, "S");
    EXPECT_FALSE(nec1.Parameters[1].Default);  // S = 255-D: no fixed default
    EXPECT_EQ(nec1.Parameters[2].Name, "F");
    EXPECT_EQ(nec1.Parameters[2].Max, 255);
    const ProtocolInfo xmp = find("XMP");
    ASSERT_EQ(xmp.Parameters.size(), 4u);
    EXPECT_EQ(xmp.Parameters[3].Name, "OEM");
    EXPECT_EQ(xmp.Parameters[3].Default, 68);
    // For these names, only the check inside find matters.
    for (const char* name : {"Sharp{1}", "Denon{2}", "RC6-6-20", "Sony8", "Panasonic2", "Teac-K", "SharpDVD",
                             "Mitsubishi-K", "G.I.4DTV", "Blaupunkt", "Replay", "TiVo"})
        find(name);
    // Each name once.
    for (const ProtocolInfo& info : list)
        EXPECT_EQ(std::ranges::count(list, info.Name, &ProtocolInfo::Name), 1) << info.Name;
}

}  // namespace
}  // namespace qmx5
