/*
 * Checks how an RS232C record becomes what goes on the wire. FrameCommand puts the header byte
 * before the text and the delimiter bytes after it, both chosen by name. DelimiterCode and
 * HeaderIndex turn such names into list positions, and ApplyLineSettings turns the stored line
 * values into ones that can be used. Names or values that are not recognised raise no error but
 * fall back, so the tables pair good input with near misses.
 */
#include <gtest/gtest.h>

#include "link/framing.h"

namespace qmx5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An unknown name acts like 無し and adds no bytes. A wrong case or one trailing blank is enough:
// "CRLF " sends the bare 'A'.
TEST(Framing, HeaderAndDelimiterNames)
{
    struct Case { const char* head; const char* dlmt; Bytes expected; };
    const Case cases[] = {
        {"STX", "CRLF", {0x02, 'A', 0x0D, 0x0A}},
        {"無し", "CRLF", {'A', 0x0D, 0x0A}},
        {"無し", "ETX", {'A', 0x03}},
        {"STX", "CR", {0x02, 'A', 0x0D}},
        {"無し", "LF", {'A', 0x0A}},
        {"無し", "無し", {'A'}},
        {"stx", "crlf", {'A'}},   // names compare exactly
        {"NONE", "CRLF ", {'A'}},
    };
    for (const Case& c : cases) {
        RS232C rs;
        rs.SendHead = c.head;
        rs.SendDlmt = c.dlmt;
        EXPECT_EQ(FrameCommand(rs, "A"), c.expected) << c.head << "/" << c.dlmt;
    }
}

TEST(Framing, DefaultVersionCommandIsNineBytes)
{
    const Bytes expected = {'V', 'e', 'r', 's', 'i', 'o', 'n', 0x0D, 0x0A};
    EXPECT_EQ(FrameCommand(RS232C{}, "Version"), expected);
}

// Position 0 means both 無し and "not in the list", so a caller cannot tell them apart. The two
// lists differ: ETX is delimiter 1 but no header, hence 0.
TEST(Framing, ListPositionsOfNames)
{
    EXPECT_EQ(DelimiterCode("無し"), 0);
    EXPECT_EQ(DelimiterCode("ETX"), 1);
    EXPECT_EQ(DelimiterCode("CR"), 2);
    EXPECT_EQ(DelimiterCode("LF"), 3);
    EXPECT_EQ(DelimiterCode("CRLF"), 4);
    EXPECT_EQ(DelimiterCode("Crlf"), 0);
    EXPECT_EQ(HeaderIndex("STX"), 1);
    EXPECT_EQ(HeaderIndex("無し"), 0);
    EXPECT_EQ(HeaderIndex("ETX"), 0);
}

TEST(Framing, LineSettingsTable)
{
    // The e-fields are the expected results. The table shows 14400 baud replaced by 57600, 9 data
    // bits by 7 and 0 stop bits by 2, while parity names that do not match exactly, such as "odd",
    // give None.
    struct Case { int baud, byteSize, stopBits; const char* parity; int eBaud, eData, eStop; Parity eParity; };
    const Case cases[] = {
        {57600, 8, 1, "NONE", 57600, 8, 1, Parity::None},
        {14400, 8, 1, "NONE", 57600, 8, 1, Parity::None},
        {56000, 7, 2, "ODD", 56000, 7, 2, Parity::Odd},
        {115200, 9, 0, "EVEN", 115200, 7, 2, Parity::Even},
        {1200, 8, 1, "odd", 1200, 8, 1, Parity::None},
        {76800, 8, 1, "NON", 76800, 8, 1, Parity::None},
    };
    for (const Case& c : cases) {
        RS232C rs;
        rs.BaudRate = c.baud;
        rs.ByteSize = c.byteSize;
        rs.StopBits = c.stopBits;
        rs.Parity = c.parity;
        const LineSettings s = ApplyLineSettings(rs);
        EXPECT_EQ(s.baudRate, c.eBaud);
        EXPECT_EQ(s.dataBits, c.eData);
        EXPECT_EQ(s.stopBits, c.eStop);
        EXPECT_EQ(s.parity, c.eParity);
    }
}

}  // namespace
}  // namespace qmx5

#include "core/fakes.h"
#include "link/device_link.h"
#include "link/send_box.h"

namespace qmx5 {
namespace {

using testing::FakeClock;
using testing::FakePort;
using testing::RecordingView;

// Sending a text again neither adds it nor moves it to the end, and "A" and "a" count as different
// texts.
TEST(SendBox, HistoryKeepsFirstSentOrderWithoutDuplicates)
{
    std::vector<std::string> history;
    for (const char* t : {"Version", "A", "Version", "a", "A"})
        AddToSendHistory(history, t);
    EXPECT_EQ(history, (std::vector<std::string>{"Version", "A", "a"}));
}

// Each field runs from two characters after the previous comma to the next comma, and the key
// letters are not checked. In "m:a,,xyz,qq" the second comma leaves d empty, then "xy" is skipped
// as a key and f becomes "z". Text after the third comma is ignored.
TEST(SendBox, LogLineToTransmitCommand)
{
    struct Case { std::string text; std::optional<std::string> command; };
    const Case cases[] = {
        {"m:AAA,d:BBB,f:CCC,", "Tm:AAA,d:BBB,f:CCC"},
        {"m:NEC       ,d:00FF 12ED,f:3,\nnext line", "Tm:NEC       ,d:00FF 12ED,f:3"},
        {"m:AAA,d:BBB,f:CCC", "Tm:AAA,d:BBB,f:"},   // a last field needs its comma
        {"m:AAA", "Tm:,d:,f:"},
        // A comma inside the skipped key ends a field before it begins: empty.
        {"m:a,,", "Tm:a,d:,f:"},
        {"m:a,,xyz,qq", "Tm:a,d:,f:z"},
        {"m:,,,", "Tm:,d:,f:"},
        {"m:a,d,", "Tm:a,d:,f:"},
        {"Tm:AAA,d:BBB,f:CCC,", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogTextToCommand(c.text), c.command) << c.text;
}

// A double click on any field of an "m:" entry takes the entry from its
// start; elsewhere the clicked word is where the text starts.
TEST(SendBox, DoubleClickOnAnyFieldOfAnEntryTakesTheWholeEntry)
{
    const std::u16string log = u"Version 1.0\nm:NEC       ,d:00FF 12ED,f:3,\nTwl:012";
    const std::size_t entry = log.find(u"m:");
    const std::size_t twl = log.find(u"Twl");
    for (const std::size_t clicked : {entry, entry + 2, log.find(u"d:"), log.find(u"12ED"), log.find(u"f:3")}) {
        const std::size_t from = LogDoubleClickStart(log, clicked);
        EXPECT_EQ(from, entry) << clicked;
        std::string text;
        // substr stops at the end of the log, so 200 is only an upper limit. The cast to char
        // loses nothing because this log is plain ASCII.
        for (const char16_t c : log.substr(from, 200))
            text += static_cast<char>(c);
        EXPECT_EQ(LogTextToCommand(text), "Tm:NEC       ,d:00FF 12ED,f:3") << clicked;
    }
    EXPECT_EQ(LogDoubleClickStart(log, twl), twl);
    // Position 8 is the "1" of "1.0", outside any "m:" entry, so it comes back unchanged.
    EXPECT_EQ(LogDoubleClickStart(log, 8), 8u);
    EXPECT_EQ(LogDoubleClickStart(u"m:A,", 0), 0u);
}

// What the send box sends reaches the board in Shift-JIS, as the fire test's lines do.
TEST(SendBox, TheCommandGoesOutInShiftJis)
{
    RS232C rs;
    FakePort port;
    FakeClock clock;
    RecordingView view;
    Dispatcher dispatcher(view.receiveLog, {});
    DeviceLink link(rs, port, clock, view, view, dispatcher);
    ASSERT_TRUE(link.OpenPort(true));
    // SendBoxCommand does the conversion before the link frames the text. Each half-width kana
    // becomes one byte and each character of 無し two; the link then adds the default CR and LF.
    link.SendCommand(SendBoxCommand("Tm:ﾃｽﾄ,d:無し"));
    ASSERT_EQ(port.writes.size(), 1u);
    EXPECT_EQ(std::string(port.writes[0].begin(), port.writes[0].end()), "Tm:\xC3\xBD\xC4,d:\x96\xB3\x82\xB5\r\n");
}

}  // namespace
}  // namespace qmx5
