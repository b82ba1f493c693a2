// The INI document: the profile functions' reading rules, and lines kept as
// they were read.
#include <gtest/gtest.h>

#include <string>

#include "base/ini_file.h"

namespace qmx5 {
namespace {

TEST(IniFile, NamesMatchWithoutRegardToCaseAndValuesLoseTheirBlanks)
{
    const IniFile ini = IniFile::Parse("Loose=1\r\n[File]\r\n  App_Name =  Q-MX5 Tool \t\r\n;Key=comment\r\n"
                                       "Dup=first\r\nDup=second\r\n[ wave ]\nH_Range_=30\n[FILE]\r\nLater=x\r\n");
    EXPECT_EQ(ini.Value("FILE", "APP_NAME"), "Q-MX5 Tool");
    EXPECT_EQ(ini.Value("file", "dup"), "first");
    EXPECT_EQ(ini.Value("FILE", "Later"), "x");  // a second section of the same name
    EXPECT_EQ(ini.Value("WAVE", "h_range_"), "30");
    EXPECT_EQ(ini.Integer("WAVE", "H_Range_", 20), 30);
    EXPECT_EQ(ini.Integer("WAVE", "Missing", 20), 20);
    EXPECT_FALSE(ini.Value("FILE", ";Key"));
    EXPECT_FALSE(ini.Value("", "Loose"));  // keys before any section belong to none
}

// A name with a double-byte character: its second byte may look like an
// ASCII letter, which case does not change.
TEST(IniFile, CaseIsFoldedOnlyInSingleByteCharacters)
{
    // "ア" is 0x83 0x41 ("A" second), "ヂ" is 0x83 0x61 ("a" second).
    const IniFile ini = IniFile::Parse("[S]\r\n\x83\x41=a\r\n");
    EXPECT_EQ(ini.Value("S", "ア"), "a");
    EXPECT_FALSE(ini.Value("S", "ヂ"));
}

TEST(IniFile, QuotesAndTheUtf8MarkOnlyUnderTheMediumsRules)
{
    const std::string bytes = "\xEF\xBB\xBF[FILE]\r\nA=\"quoted\"\r\nB='single'\r\nC=\"half\r\nD=\xE8\xA1\xA8\r\n";
    const IniFile medium = IniFile::Parse(bytes, {.unquote = true, .utf8WithMark = true});
    EXPECT_EQ(medium.Value("FILE", "A"), "quoted");
    EXPECT_EQ(medium.Value("FILE", "B"), "single");
    EXPECT_EQ(medium.Value("FILE", "C"), "\"half");
    EXPECT_EQ(medium.Value("FILE", "D"), "表");
    EXPECT_EQ(medium.Bytes(), "[FILE]\r\nA=\"quoted\"\r\nB='single'\r\nC=\"half\r\nD=\x95\x5c\r\n");
    const IniFile tool = IniFile::Parse(bytes);
    EXPECT_FALSE(tool.Value("FILE", "A"));  // the mark is part of the first line: no section
}

// Setting a key replaces its line where it stands or adds it after the last
// line of its section that is not blank; everything else stays byte for byte.
TEST(IniFile, SetKeepsEveryOtherLineAsItWas)
{
    IniFile ini = IniFile::Parse("; made by hand\r\n[FILE]\r\nIMG_LOGO = logo.bmp ; old\r\nOdd=\x83\r\n\r\n"
                                 "[Other]\r\nNec=\xED\x40\r\n");
    ini.Set("file", "IMG_LOGO", "new.bmp");
    ini.Set("FILE", "APP_NAME", "ツール");
    ini.Set("NEW", "Key", "a\r\nb");
    EXPECT_EQ(ini.Bytes(), "; made by hand\r\n[FILE]\r\nIMG_LOGO=new.bmp\r\nOdd=\x83\r\nAPP_NAME=\x83\x63\x81\x5B\x83\x8B\r\n"
                           "\r\n[Other]\r\nNec=\xED\x40\r\n[NEW]\r\nKey=a  b\r\n");
    EXPECT_EQ(ini.Value("FILE", "APP_NAME"), "ツール");
}

TEST(IniFile, AddMissingFromCopiesTheOtherFilesLinesWhole)
{
    IniFile mine;
    mine.Set("COMPORT", "PortName", "COM3");
    const IniFile old = IniFile::Parse("[comport]\r\nportname=COM1\r\nMine=\x83\r\n[OTHER]\r\n  Keep = \x80\xFF \r\n");
    mine.AddMissingFrom(old);
    EXPECT_EQ(mine.Bytes(), "[COMPORT]\r\nPortName=COM3\r\nMine=\x83\r\n[OTHER]\r\n  Keep = \x80\xFF \r\n");
}

}  // namespace
}  // namespace qmx5
