#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/settings.h"

namespace qmx5 {
namespace {

namespace fs = std::filesystem;

struct SettingsFixture : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("qmx5-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Ini() const { return (dir / "QMX5.ini").string(); }
    std::string ProgramDir() const { return dir.string() + "/"; }
    void Write(const std::string& bytes) const { std::ofstream(Ini(), std::ios::binary) << bytes; }
    std::string Read() const
    {
        std::ifstream in(Ini(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(SettingsFixture, NoFileGivesDefaultsWithProgramFolderPaths)
{
    const Settings s = LoadSettings(Ini(), ProgramDir());
    EXPECT_EQ(s.Port.PortName, "COM1");
    EXPECT_EQ(s.Port.BaudRate, 57600);
    EXPECT_EQ(s.Port.ByteSize, 8);
    EXPECT_EQ(s.Port.StopBits, 1);
    EXPECT_EQ(s.Port.Parity, "NONE");
    EXPECT_EQ(s.Port.SendHead, "無し");
    EXPECT_EQ(s.Port.SendDlmt, "CRLF");
    EXPECT_EQ(s.Port.RecvDlmt, "CRLF");
    EXPECT_EQ(s.Port.RecvTout, 100);
    EXPECT_EQ(s.BinPFile, ProgramDir() + "71K8-40.Bin");
    EXPECT_EQ(s.BinTFile, ProgramDir() + "KLP73051.Bin");
    EXPECT_EQ(s.RomFile, ProgramDir() + "QMX5rom.S");
    EXPECT_EQ(s.TableFileName, "");
    EXPECT_EQ(s.HighRange, 20);
    EXPECT_EQ(s.WidthRange, 15);
    EXPECT_EQ(s.LearnTime, 500000);
}

TEST_F(SettingsFixture, APortNotYetChosenIsTheOneGivenForAFirstStart)
{
    EXPECT_EQ(LoadSettings(Ini(), ProgramDir(), "/dev/serial/by-id/usb-QMX5-if00").Port.PortName,
              "/dev/serial/by-id/usb-QMX5-if00");
    EXPECT_EQ(LoadSettings(Ini(), ProgramDir(), "").Port.PortName, "");
    Write("[COMPORT]\r\nPortName=\r\n");
    EXPECT_EQ(LoadSettings(Ini(), ProgramDir(), "/dev/ttyACM0").Port.PortName, "/dev/ttyACM0");
    // A port the user chose stays.
    Write("[COMPORT]\r\nPortName=/dev/ttyUSB3\r\n");
    EXPECT_EQ(LoadSettings(Ini(), ProgramDir(), "/dev/ttyACM0").Port.PortName, "/dev/ttyUSB3");
}

TEST_F(SettingsFixture, SavedFileHasEveryKeyInOrderInShiftJisWithCrLf)
{
    Settings s = LoadSettings(Ini(), "/opt/qmx5/");
    s.TableFileName = "/home/u/テーブル.txt";
    ASSERT_TRUE(SaveSettings(Ini(), s));
    const std::string expected =
        "[COMPORT]\r\nPortName=COM1\r\nBaudRate=57600\r\nByteSize=8\r\nStopBits=1\r\nParity__=NONE\r\n"
        "SendHead=\x96\xB3\x82\xB5\r\nSendDlmt=CRLF\r\nRecvDlmt=CRLF\r\nRecvTout=100\r\n"
        "[FILE]\r\nBinPFile=/opt/qmx5/71K8-40.Bin\r\nBinTFile=/opt/qmx5/KLP73051.Bin\r\n"
        "RomFile_=/opt/qmx5/QMX5rom.S\r\nCsvFile_=/home/u/\x83\x65\x81\x5B\x83\x75\x83\x8B.txt\r\n"
        "[WAVE]\r\nH_Range_=20\r\nW_Range_=15\r\nL_Time__=500000\r\n";
    EXPECT_EQ(Read(), expected);
}

TEST_F(SettingsFixture, RoundTripKeepsEveryValue)
{
    Settings s;
    s.Port.PortName = "ttyACM0";
    s.Port.BaudRate = 115200;
    s.Port.ByteSize = 7;
    s.Port.StopBits = 2;
    s.Port.Parity = "EVEN";
    s.Port.SendHead = "STX";
    s.Port.SendDlmt = "ETX";
    s.Port.RecvDlmt = "CR";
    s.Port.RecvTout = 250;
    s.BinPFile = "/x/p.bin";
    s.BinTFile = "/x/t.bin";
    s.RomFile = "/x/ｶﾅ.S";
    s.TableFileName = "/x/表.txt";
    s.HighRange = -5;
    s.WidthRange = 30;
    s.LearnTime = 123000;
    ASSERT_TRUE(SaveSettings(Ini(), s));
    const Settings r = LoadSettings(Ini(), ProgramDir());
    EXPECT_EQ(r.Port.PortName, s.Port.PortName);
    EXPECT_EQ(r.Port.BaudRate, s.Port.BaudRate);
    EXPECT_EQ(r.Port.ByteSize, s.Port.ByteSize);
    EXPECT_EQ(r.Port.StopBits, s.Port.StopBits);
    EXPECT_EQ(r.Port.Parity, s.Port.Parity);
    EXPECT_EQ(r.Port.SendHead, s.Port.SendHead);
    EXPECT_EQ(r.Port.SendDlmt, s.Port.SendDlmt);
    EXPECT_EQ(r.Port.RecvDlmt, s.Port.RecvDlmt);
    EXPECT_EQ(r.Port.RecvTout, s.Port.RecvTout);
    EXPECT_EQ(r.BinPFile, s.BinPFile);
    EXPECT_EQ(r.BinTFile, s.BinTFile);
    EXPECT_EQ(r.RomFile, s.RomFile);
    EXPECT_EQ(r.TableFileName, s.TableFileName);
    EXPECT_EQ(r.HighRange, -5);
    EXPECT_EQ(r.WidthRange, 30);
    EXPECT_EQ(r.LearnTime, 123000);
}

TEST_F(SettingsFixture, FixUpsOfLoadedValues)
{
    Write("[WAVE]\r\nH_Range_=0\r\nW_Range_=0\r\nL_Time__=0\r\n"
          "[FILE]\r\nBinTFile=KLP73051\r\nBinPFile=/else/where.bin\r\nRomFile_=\r\n"
          "[COMPORT]\r\nBaudRate=fast\r\nRecvTout= 42 \r\nStopBits=2x\r\n");
    const Settings s = LoadSettings(Ini(), "/prog/");
    EXPECT_EQ(s.HighRange, 20);
    EXPECT_EQ(s.WidthRange, 15);
    EXPECT_EQ(s.LearnTime, 0);  // no fix-up for the learning time
    EXPECT_EQ(s.BinTFile, "/prog/KLP73051.Bin");
    EXPECT_EQ(s.BinPFile, "/else/where.bin");
    EXPECT_EQ(s.RomFile, "/prog/QMX5rom.S");
    EXPECT_EQ(s.Port.BaudRate, 57600);
    EXPECT_EQ(s.Port.RecvTout, 42);
    EXPECT_EQ(s.Port.StopBits, 1);
}

TEST_F(SettingsFixture, SaveIntoAMissingFolderFails)
{
    EXPECT_FALSE(SaveSettings((dir / "gone" / "QMX5.ini").string(), Settings{}));
}

TEST_F(SettingsFixture, SaveKeepsForeignKeys)
{
    Write("[OTHER]\r\nKeep=1\r\n");
    ASSERT_TRUE(SaveSettings(Ini(), Settings{}));
    EXPECT_NE(Read().find("[OTHER]\r\nKeep=1\r\n"), std::string::npos);
}

// The sixteen keys go out in their order whatever order the old file had;
// keys the tool does not know follow the tool's own in their section.
TEST_F(SettingsFixture, SaveWritesTheKeysInTheirOrderAndForeignKeysAfter)
{
    Write("[other]\r\nKeep=1\r\n[wave]\r\nl_time__=1\r\nExtra=x\r\n[FILE]\r\nCsvFile_=a\r\nBinPFile=b\r\n"
          "[COMPORT]\r\nRecvTout=5\r\nPortName=COM9\r\nMine=2\r\n");
    ASSERT_TRUE(SaveSettings(Ini(), LoadSettings(Ini(), "/opt/qmx5/")));
    const std::string expected =
        "[COMPORT]\r\nPortName=COM9\r\nBaudRate=57600\r\nByteSize=8\r\nStopBits=1\r\nParity__=NONE\r\n"
        "SendHead=\x96\xB3\x82\xB5\r\nSendDlmt=CRLF\r\nRecvDlmt=CRLF\r\nRecvTout=5\r\nMine=2\r\n"
        "[FILE]\r\nBinPFile=b\r\nBinTFile=/opt/qmx5/KLP73051.Bin\r\nRomFile_=/opt/qmx5/QMX5rom.S\r\nCsvFile_=a\r\n"
        "[WAVE]\r\nH_Range_=20\r\nW_Range_=15\r\nL_Time__=1\r\nExtra=x\r\n"
        "[other]\r\nKeep=1\r\n";
    EXPECT_EQ(Read(), expected);
}

// The file is replaced, never rewritten in place: a second name for the old
// file still shows the old contents, as a save that fails half-way would.
TEST_F(SettingsFixture, SaveReplacesTheFileWholeInsteadOfRewritingIt)
{
    Write("[COMPORT]\r\nPortName=COM7\r\n");
    const std::string old = Read();
    const fs::path second = dir / "second-name.ini";
    fs::create_hard_link(Ini(), second);
    ASSERT_TRUE(SaveSettings(Ini(), Settings{}));
    std::ifstream in(second, std::ios::binary);
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), old);
    EXPECT_NE(Read(), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

// A path Shift-JIS cannot hold is stored so that it reads back as it was;
// every value Shift-JIS can hold is stored as plain text, as before.
TEST_F(SettingsFixture, ValuesShiftJisCannotHoldComeBackWhole)
{
    const std::string values[] = {"/home/josé/rémote.Csv", "/x/€ 100%.S", "%UTF-8%/plain", "/x/\xF0\x9F\x93\xBA.txt"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        Settings s;
        s.TableFileName = value;
        s.RomFile = value;
        s.Port.PortName = value;
        ASSERT_TRUE(SaveSettings(Ini(), s));
        const std::string text = Read();
        EXPECT_EQ(text.find('?'), std::string::npos);
        const Settings r = LoadSettings(Ini(), ProgramDir());
        EXPECT_EQ(r.TableFileName, value);
        EXPECT_EQ(r.RomFile, value);
        EXPECT_EQ(r.Port.PortName, value);
    }
    Write("[FILE]\r\nCsvFile_=/x/100%.txt\r\n");
    EXPECT_EQ(LoadSettings(Ini(), ProgramDir()).TableFileName, "/x/100%.txt");
}

// A file name may hold a line break on Linux: it must not add sections or
// keys to the file. Control characters are stored escaped and read back.
TEST_F(SettingsFixture, ControlCharactersInAValueStayOnItsLine)
{
    const std::string values[] = {"/x/a\n[COMPORT]\nPortName=evil.S", "/x/a\r\nb", "/x/tab\there", "/x/del\x7F",
                                  "/x/\x01\x1F"};
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        Settings s;
        s.RomFile = value;
        s.TableFileName = value;
        ASSERT_TRUE(SaveSettings(Ini(), s));
        const std::string text = Read();
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lines;
        EXPECT_EQ(lines, 19u);  // three sections and sixteen keys
        EXPECT_EQ(text.find("\nPortName=evil"), std::string::npos);
        EXPECT_EQ(text.find("\n[COMPORT]"), std::string::npos);
        for (const char c : text)
            EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\r' || c == '\n');
        const Settings r = LoadSettings(Ini(), ProgramDir());
        EXPECT_EQ(r.RomFile, value);
        EXPECT_EQ(r.TableFileName, value);
        EXPECT_EQ(r.Port.PortName, "COM1");
    }
}

// Keys of others keep their bytes, even those that are not Shift-JIS (a lone
// lead byte) and characters with two codes (an NEC-selected one).
TEST_F(SettingsFixture, ForeignKeysKeepTheirBytes)
{
    const std::string foreign = "[OTHER]\r\nLone=ab\x83\r\nNec=\xED\x40\x87\x54\r\nBad=\x80\xFF\xA0\r\n";
    Write("[COMPORT]\r\nOdd=\x83\r\n" + foreign);
    ASSERT_TRUE(SaveSettings(Ini(), LoadSettings(Ini(), ProgramDir())));
    const std::string text = Read();
    EXPECT_NE(text.find("RecvTout=100\r\nOdd=\x83\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(foreign), std::string::npos) << text;
}

TEST(SettingsPath, ExtensionReplacedByIni)
{
    EXPECT_EQ(SettingsPathFor("/opt/q/QMX5"), "/opt/q/QMX5.ini");
    EXPECT_EQ(SettingsPathFor("C:\\Q\\QMX5.exe"), "C:\\Q\\QMX5.ini");
    EXPECT_EQ(SettingsPathFor("/opt/q.d/QMX5"), "/opt/q.d/QMX5.ini");
}

}  // namespace
}  // namespace qmx5
