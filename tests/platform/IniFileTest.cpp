/*
 * Checks TIniFile against Windows profile rules. Integer reads accept trimmed decimal or 0x hex
 * and fall back to the default on anything else. Section and key names match without regard to
 * case. A write rewrites only its own line, adds new keys and sections in fixed places, and
 * creates a missing file and its folder.
 */
#include "platform/IniFile.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct TIntCase {
  const char* Text;
  int Expected;
};
} // namespace

TEST(IniFile, IntegerReadsFollowWindowsRules) {
  QTemporaryDir dir;
  const QString file = dir.filePath("t.ini");
  // " 42 " is trimmed. "0x" alone, "1.5" and "12abc" give the default. "0xFFFFFFFF" wraps to -1 in
  // a 32-bit int.
  const TIntCase cases[] = {{"1", 1}, {"0", 0}, {" 42 ", 42}, {"0x1A", 26}, {"0XFF", 255}, {"-7", -7},
                            {"True", -99}, {"", -99}, {"1.5", -99}, {"12abc", -99}, {"0x", -99}, {"0xFFFFFFFF", -1}};
  for (const TIntCase& c : cases) {
    WriteAll(file, QByteArray("[S]\r\nK=") + c.Text + "\r\n");
    EXPECT_EQ(TIniFile(file).ReadInteger("S", "K", -99), c.Expected) << c.Text;
  }
  WriteAll(file, "[S]\r\nK=True\r\n");
  // ReadBool goes through the integer read, so "True" is treated as missing and each default comes
  // back as given.
  EXPECT_TRUE(TIniFile(file).ReadBool("S", "K", true)) << "a non-integer counts as absent";
  EXPECT_FALSE(TIniFile(file).ReadBool("S", "K", false));
  EXPECT_EQ(TIniFile(file).ReadInteger("s", "k", 5), 5);
}

TEST(IniFile, WriteChangesOnlyItsLineAndKeepsJunk) {
  QTemporaryDir dir;
  const QString file = dir.filePath("t.ini");
  // A comment, a line without '=', spaces around "Debug = 1 " and a blank line all have to survive
  // a write byte for byte.
  const QByteArray before = "; comment\r\n[Configure]\r\nAutoOpenProject=0\r\njunk line without equals\r\nDebug = 1 \r\n\r\n[Other]\r\nx=1\r\n";
  WriteAll(file, before);
  TIniFile ini(file);
  // Lower-case section and upper-case key still find "Debug = 1 ", and the value comes back
  // trimmed.
  EXPECT_EQ(ini.ReadString("configure", "DEBUG", ""), "1");
  ASSERT_TRUE(ini.WriteString("Configure", "AutoOpenProject", "1"));
  QByteArray expected = before;
  expected.replace("AutoOpenProject=0", "AutoOpenProject=1");
  EXPECT_EQ(ReadAll(file), expected);

  // a new key goes after the last key line of its section; a new section at the end
  ASSERT_TRUE(ini.WriteString("Configure", "HelpURL", "http://h"));
  ASSERT_TRUE(ini.WriteString("LiveUpdate", "OnStartCheck", "1"));
  EXPECT_EQ(ReadAll(file),
            QByteArray("; comment\r\n[Configure]\r\nAutoOpenProject=1\r\njunk line without equals\r\nDebug = 1 \r\nHelpURL=http://h\r\n\r\n"
                       "[Other]\r\nx=1\r\n[LiveUpdate]\r\nOnStartCheck=1\r\n"));
  EXPECT_TRUE(ini.SectionExists("liveupdate"));
  EXPECT_FALSE(ini.SectionExists("Missing"));
}

TEST(IniFile, MissingFileReadsDefaultsAndIsCreatedOnWrite) {
  QTemporaryDir dir;
  // The sub folder does not exist; the first WriteString creates it along with the file.
  const QString file = dir.filePath("sub/t.ini");
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("A", "B", "def"), "def");
  EXPECT_FALSE(ini.SectionExists("A"));
  ASSERT_TRUE(ini.WriteString("A", "B", "中文值"));
  // The Chinese value is written as UTF-8 bytes, matching the source literal.
  EXPECT_EQ(ReadAll(file), QByteArray("[A]\r\nB=中文值\r\n"));
  EXPECT_EQ(ini.ReadString("A", "B", ""), "中文值");
}
