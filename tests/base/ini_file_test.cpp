// INI reading rules and in-place updates.
#include "base/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/text.h"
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
      "[init]\nDataTimer=new\nmine=kept\nResult=\\9.00\n\n[other]\nx=1\n[logic]\nData=0101 \n");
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

// Anything but a regular file reads as a missing one, at once: a FIFO would
// block the reader, /dev/zero would feed it without end.
TEST(IniFile, LoadsOnlyRegularFiles) {
  TempDir dir;
  const std::string path = dir.Write("a.ini", "[init]\nport=x\n");
  EXPECT_EQ(IniFile::Load(path).Read("init", "port"), "x");
  const std::string fifo = dir.File("fifo.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& other : {dir.File("missing.ini"), fifo, std::string("/dev/zero"),
                                   std::string("/dev/full"), dir.path().string()}) {
    EXPECT_EQ(IniFile::Load(other).ToText(), "") << other;
  }
}

struct LineEndCase {
  const char* name;
  std::string text;     // a document with keys in two sections
  std::string updated;  // the text after one key is added to the first section
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
  *os << c.name;
}

class IniLineEnds : public ::testing::TestWithParam<LineEndCase> {};

// Every line end a hand-edited file may have reads alike, a byte-order mark in
// front leaves the first section visible, and a save writes both back as found.
TEST_P(IniLineEnds, ReadAlikeAndAreWrittenBackAsFound) {
  const LineEndCase& c = GetParam();
  IniFile ini = IniFile::Parse(c.text);
  EXPECT_EQ(ini.Read("init", "port"), "x");
  EXPECT_EQ(ini.Read("init", "baud"), "9600");
  EXPECT_EQ(ini.Read("other", "port"), "y");
  ini.Write("init", "autoopen", "0");
  EXPECT_EQ(ini.ToText(), c.updated);
}

const std::string kBom = "\xEF\xBB\xBF";

INSTANTIATE_TEST_SUITE_P(
    Kinds, IniLineEnds,
    ::testing::Values(
        LineEndCase{"Lf", "[init]\nport=x\nbaud=9600\n[other]\nport=y",
                    "[init]\nport=x\nbaud=9600\nautoopen=0\n[other]\nport=y"},
        LineEndCase{"CrLf", "[init]\r\nport=x\r\nbaud=9600\r\n[other]\r\nport=y\r\n",
                    "[init]\r\nport=x\r\nbaud=9600\r\nautoopen=0\r\n[other]\r\nport=y\r\n"},
        LineEndCase{"Cr", "[init]\rport=x\rbaud=9600\r[other]\rport=y\r",
                    "[init]\rport=x\rbaud=9600\rautoopen=0\r[other]\rport=y\r"},
        LineEndCase{"Mixed", "[init]\r\nport=x\rbaud=9600\n[other]\rport=y",
                    "[init]\r\nport=x\rbaud=9600\nautoopen=0\r\n[other]\rport=y"},
        LineEndCase{"ByteOrderMark", kBom + "[init]\nport=x\nbaud=9600\n[other]\nport=y\n",
                    kBom + "[init]\nport=x\nbaud=9600\nautoopen=0\n[other]\nport=y\n"},
        LineEndCase{"ByteOrderMarkAndCr", kBom + "[init]\rport=x\rbaud=9600\r[other]\rport=y",
                    kBom + "[init]\rport=x\rbaud=9600\rautoopen=0\r[other]\rport=y"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValueUpdateCase {
  const char* name;
  std::string text;
  const char* key;
  const char* value;
  std::string updated;  // the text afterwards: only the value's bytes differ
};

// An update replaces the value and nothing else: the key's spelling, the
// blanks around the value, bytes that are no UTF-8, every other line and each
// line's own end stay as they were; the last line gets a break only when a
// line is added after it.
TEST(IniFile, AnUpdateReplacesOnlyTheValue) {
  const ValueUpdateCase cases[] = {
      {"blanks and spelling kept", "[init]\n  PORT =  /dev/ttyS0  \n", "port", "/dev/ttyUSB0",
       "[init]\n  PORT =  /dev/ttyUSB0  \n"},
      {"other lines' bytes and ends kept",
       "; caf\xE9\r\n[init]\rport=/dev/tty\xFF \nbaud=$2580\r\nx=\xC3\r", "baud", "19200",
       "; caf\xE9\r\n[init]\rport=/dev/tty\xFF \nbaud=19200\r\nx=\xC3\r"},
      {"an empty value filled", "[init]\r\nport=\r\nbaud=1\r\n", "port", "/dev/ttyS1",
       "[init]\r\nport=/dev/ttyS1\r\nbaud=1\r\n"},
      {"a blank value filled", "[init]\nport=   \n", "port", "/dev/ttyS1",
       "[init]\nport=/dev/ttyS1\n"},
      {"a value with a blank of its own replacing one without", "[init]\nData = 01  \n", "Data",
       "10 ", "[init]\nData =10 \n"},
      {"the last line without a break", "[init]\r\nport=a", "port", "bc", "[init]\r\nport=bc"},
      {"a key added after a last line without a break", "[init]\r\nport=a", "baud", "9600",
       "[init]\r\nport=a\r\nbaud=9600\r\n"},
      {"a section added after a last line without a break", "[other]\rx=1", "baud", "9600",
       "[other]\rx=1\r[init]\rbaud=9600\r"},
  };
  for (const ValueUpdateCase& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile ini = IniFile::Parse(c.text);
    ini.Write("init", c.key, c.value);
    EXPECT_TRUE(ini.Changed());
    EXPECT_EQ(ini.ToText(), c.updated);
    EXPECT_EQ(IniFile::Parse(ini.ToText()).Read("init", c.key), Trim(c.value));
  }
}

TEST(IniFile, WritingTheValueThatIsThereChangesNothing) {
  const std::string text = "\xEF\xBB\xBF[init]\r\n port = /dev/x \rbaud=9600\n";
  IniFile ini = IniFile::Parse(text);
  ini.Write("init", "port", "/dev/x");
  ini.Write("INIT", "Baud", "9600");
  EXPECT_FALSE(ini.Changed());
  EXPECT_EQ(ini.ToText(), text);
  ini.Write("init", "baud", "19200");
  EXPECT_TRUE(ini.Changed());
  // A value with a blank of its own, written again as it stands.
  IniFile bits = IniFile::Parse("[logic]\nData=0101 \n");
  bits.Write("logic", "Data", "0101 ");
  EXPECT_FALSE(bits.Changed());
  EXPECT_EQ(bits.ToText(), "[logic]\nData=0101 \n");
}

// Lines ending in CR alone, before a last one ending in LF, are lines each.
TEST(IniFile, LinesEndingInCrAloneAreFoundAsLines) {
  std::string text = "[init]\r";
  for (int i = 0; i < 1000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r";
  text += "last=1\n";
  const IniFile ini = IniFile::Parse(text);
  EXPECT_EQ(ini.Read("init", "k0"), "0");
  EXPECT_EQ(ini.Read("init", "k999"), "999");
  EXPECT_EQ(ini.Read("init", "last"), "1");
}

TEST(IniFile, OnlyALeadingByteOrderMarkIsSkipped) {
  const IniFile ini = IniFile::Parse("[a]\n" + kBom + "[init]\nport=x\n");
  EXPECT_EQ(ini.Read("init", "port"), std::nullopt);
}

}  // namespace
}  // namespace tavik
