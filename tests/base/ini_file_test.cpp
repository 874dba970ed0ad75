// INI reading rules and in-place updates.
#include "base/ini_file.h"

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::TempDir;

TEST(IniFile, ReadsCaseInsensitivelyWithTrimmedValues) {
  const IniFile ini = IniFile::Parse(
      "; a comment\r\n[Other]\r\nport=no\r\n[ INIT ]\r\n  Port =  /dev/ttyUSB0  \r\nbaud=$1C200\r\n"
      "empty=\r\nnoequals\r\n");
  EXPECT_EQ(ini.Read("init", "PORT"), "/dev/ttyUSB0");
  EXPECT_EQ(ini.ReadInteger("init", "baud", 0), 115200);
  EXPECT_EQ(ini.Read("init", "empty"), "");
  EXPECT_EQ(ini.Read("init", "noequals"), std::nullopt);
  EXPECT_EQ(ini.Read("missing", "port"), std::nullopt);
  EXPECT_EQ(ini.ReadString("init", "missing", "fallback"), "fallback");
}

TEST(IniFile, InvalidValuesGiveTheFallback) {
  const IniFile ini = IniFile::Parse("[s]\nint=abc\nreal=4,5\nbool=no\nbool2=0x0\nbool3=-1\n");
  EXPECT_EQ(ini.ReadInteger("s", "int", 42), 42);
  EXPECT_EQ(ini.ReadFloat("s", "real", 1.0E-6), 1.0E-6);
  EXPECT_TRUE(ini.ReadBool("s", "bool", true));
  EXPECT_FALSE(ini.ReadBool("s", "bool2", true));
  EXPECT_TRUE(ini.ReadBool("s", "bool3", false));
}

TEST(IniFile, UpdatesInPlaceAndAppendsWhatIsMissing) {
  IniFile ini = IniFile::Parse("[init]\nDataTimer=old\nmine=kept\n\n[other]\nx=1\n");
  ini.Write("INIT", "datatimer", "new");
  ini.Write("init", "Result", "\\9.00");
  ini.Write("logic", "Data", "0101 ");
  EXPECT_EQ(
      ini.ToText(),
      "[init]\ndatatimer=new\nmine=kept\nResult=\\9.00\n\n[other]\nx=1\n[logic]\nData=0101 \n");
}

TEST(IniFile, LineBreaksInAValueBecomeOneBlank) {
  IniFile ini;
  ini.Write("init", "DataTimer", "01 85\r\n00 C2\n00\r18");
  EXPECT_EQ(ini.Read("init", "DataTimer"), "01 85 00 C2 00 18");
}

TEST(IniFile, LongValuesReadBackWhole) {
  IniFile ini;
  const std::string value(100000, 'x');
  ini.Write("init", "Result", value);
  EXPECT_EQ(IniFile::Parse(ini.ToText()).Read("init", "Result"), value);
}

TEST(IniFile, SavesAtomicallyAndMissingFilesReadEmpty) {
  TempDir dir;
  const std::string path = dir.Write("a.ird", "[keep]\nk=v\n");
  IniFile ini = IniFile::Load(path);
  ini.Write("init", "Timer", "0.0000231481");
  ASSERT_TRUE(ini.SaveAtomically(path));
  EXPECT_EQ(TempDir::Read(path), "[keep]\nk=v\n[init]\nTimer=0.0000231481\n");
  EXPECT_EQ(IniFile::Load(dir.File("missing.ini")).ToText(), "");

  std::string error;
  EXPECT_FALSE(ini.SaveAtomically(dir.File("no/such/folder/a.ird"), &error));
  EXPECT_EQ(error, "No such file or directory");
}

// A write that fails half-way (here: the file size limit, which binds root too)
// must leave the old file exactly as it was.
TEST(IniFile, FailedSaveLeavesTheOldFileUntouched) {
  TempDir dir;
  const std::string old_text = "[init]\nTimer=1\n";
  const std::string path = dir.Write("a.ird", old_text);
  IniFile ini = IniFile::Load(path);
  ini.Write("init", "Result", std::string(64 * 1024, 'x'));

  std::string error;
  bool saved_ok = false;
  {
    const testing::FileSizeLimit limit(4096);
    saved_ok = ini.SaveAtomically(path, &error);
  }

  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(TempDir::Read(path), old_text);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u) << "the temporary file was left behind";
}

}  // namespace
}  // namespace tavik
