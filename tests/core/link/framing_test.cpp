#include <gtest/gtest.h>

#include "link/framing.h"

namespace qmx5 {
namespace {

using Bytes = std::vector<std::uint8_t>;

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

#include "link/send_box.h"

namespace qmx5 {
namespace {

TEST(SendBox, HistoryKeepsFirstSentOrderWithoutDuplicates)
{
    std::vector<std::string> history;
    for (const char* t : {"Version", "A", "Version", "a", "A"})
        AddToSendHistory(history, t);
    EXPECT_EQ(history, (std::vector<std::string>{"Version", "A", "a"}));
}

TEST(SendBox, LogLineToTransmitCommand)
{
    struct Case { std::string text; std::optional<std::string> command; };
    const Case cases[] = {
        {"m:AAA,d:BBB,f:CCC,", "Tm:AAA,d:BBB,f:CCC"},
        {"m:NEC       ,d:00FF 12ED,f:3,\nnext line", "Tm:NEC       ,d:00FF 12ED,f:3"},
        {"m:AAA,d:BBB,f:CCC", "Tm:AAA,d:BBB,f:"},   // a last field needs its comma
        {"m:AAA", "Tm:,d:,f:"},
        {"Tm:AAA,d:BBB,f:CCC,", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LogTextToCommand(c.text), c.command) << c.text;
}

}  // namespace
}  // namespace qmx5
