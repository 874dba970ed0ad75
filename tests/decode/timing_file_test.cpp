// Timing files: the layout a save writes, the reading rules and defaults, and
// updates that keep what else a file holds.
#include "decode/timing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "base/text.h"
#include "support/temp_dir.h"
#include "train_builder.h"

namespace tavik {
namespace {

using testing::TempDir;

// Store fields that a save writes under [init] as DataTimer, Result and Timer.
TStoreData SampleStore() {
  TStoreData store;
  store.TimerText = "01 85 00 C2";
  store.ResultText = "\\9.00/4.49";
  store.TimerPeriod = 0.0000231481;
  return store;
}

// Start0 9.0046 and Stop0 0.555 are written rounded to two decimals, as 9.00 and 0.56. Logic and
// LogicHex end in a blank, which the save keeps but a load drops.
TIRTime SampleRecord() {
  TIRTime record;
  record.Start0 = 9.0046;
  record.Start1 = 4.49;
  record.Stop0 = 0.555;
  record.BitS = 0.56;
  record.Bit0 = 0.56;
  record.Bit1 = 1.69;
  record.Logic = "00000000 ";
  record.LogicHex = "0x00 ";
  record.Protocol = 1;
  return record;
}

// Exact text a save writes to a new file: [init] and then [logic], each with its keys in this
// order. Stop1 is never set and appears as 0.00, while Timer keeps all of its digits.
constexpr const char* kSampleFile =
    "[init]\nDataTimer=01 85 00 C2\nResult=\\9.00/4.49\nTimer=0.0000231481\n"
    "[logic]\nStart0=9.00\nStart1=4.49\nStop0=0.56\nStop1=0.00\nBitS=0.56\nBit0=0.56\n"
    "Bit1=1.69\nData=00000000 \nDataHex=0x00 \nprotocol=1\n";

TEST(SaveTimingFile, NewFileHoldsBothSectionsInOrder) {
  TempDir dir;
  const std::string file = dir.File("a.ird");
  SaveTimingFile(file, SampleStore(), SampleRecord());
  EXPECT_EQ(TempDir::Read(file), kSampleFile);
}

// Two saves must give the same text as one. The existing [LOGIC] section is matched regardless of
// case, its bit0 key is updated in place under its own spelling, and the other logic keys are
// added after note. The comment, the other sections and the blank line before [tail] stay. The
// absent [init] section is appended at the end.
TEST(SaveTimingFile, KeepsOtherContentAndWritesEachKeyOnce) {
  TempDir dir;
  const std::string file =
      dir.Write("a.ird", "; mine\n[extra]\nkeep=1\n\n[LOGIC]\nnote=x\nbit0=5\n\n[tail]\nz=2\n");
  SaveTimingFile(file, SampleStore(), SampleRecord());
  SaveTimingFile(file, SampleStore(), SampleRecord());
  const std::string text = TempDir::Read(file);
  EXPECT_EQ(text,
            "; mine\n[extra]\nkeep=1\n\n[LOGIC]\nnote=x\nbit0=0.56\nStart0=9.00\nStart1=4.49\n"
            "Stop0=0.56\nStop1=0.00\nBitS=0.56\nBit1=1.69\nData=00000000 \nDataHex=0x00 \n"
            "protocol=1\n\n[tail]\nz=2\n[init]\nDataTimer=01 85 00 C2\nResult=\\9.00/4.49\n"
            "Timer=0.0000231481\n");
}

// CRLF and LF each become a single blank, so the value stays on one line and loads back as "01 85
// 00 C2 00 18".
TEST(SaveTimingFile, LineBreaksInTextsBecomeBlanks) {
  TempDir dir;
  const std::string file = dir.File("a.ird");
  TStoreData store = SampleStore();
  store.TimerText = "01 85\r\n00 C2\n00 18";
  SaveTimingFile(file, store, SampleRecord());
  TStoreData loaded;
  TIRTime record;
  ASSERT_EQ(LoadTimingFile(file, loaded, record), "");
  EXPECT_EQ(loaded.TimerText, "01 85 00 C2 00 18");
  EXPECT_EQ(loaded.ResultText, store.ResultText);
}

TEST(SaveTimingFile, FailureNamesTheFileAndWritesNothing) {
  TempDir dir;
  const std::string file = dir.File("missing-folder/a.ird");
  try {
    SaveTimingFile(file, SampleStore(), SampleRecord());
    FAIL() << "no error";
  } catch (const CommandError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + file);
    EXPECT_EQ(error.reason(), "No such file or directory");
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Saved through a link, the link stays and its target is updated in place,
// keeping what else the target held.
TEST(SaveTimingFile, UpdatesTheTargetOfASymlink) {
  // The relative link target "real.ird" resolves beside the link. The target's existing text must
  // come first, followed by both sections.
  TempDir dir;
  const std::string target = dir.Write("real.ird", "[extra]\nkeep=1\n");
  const std::string link = dir.File("link.ird");
  std::filesystem::create_symlink("real.ird", link);
  SaveTimingFile(link, SampleStore(), SampleRecord());
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(TempDir::Read(target), std::string("[extra]\nkeep=1\n") + kSampleFile);
}

// A FIFO must not block the save, and a device or folder must not be replaced
// by a regular file: each is refused with the reason.
TEST(SaveTimingFile, RefusesWhatIsNotARegularFile) {
  // /dev/full and /dev/null are devices. A folder is refused with the system's reason rather than
  // the regular-file message.
  TempDir dir;
  const std::string fifo = dir.File("fifo.ird");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(dir.path() / "folder.ird");
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {{fifo, "not a regular file"},
               {"/dev/full", "not a regular file"},
               {"/dev/null", "not a regular file"},
               {dir.File("folder.ird"), "Is a directory"}};
  for (const auto& c : cases) {
    try {
      SaveTimingFile(c.path, SampleStore(), SampleRecord());
      ADD_FAILURE() << "saved into " << c.path;
    } catch (const CommandError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + c.path);
      EXPECT_EQ(error.reason(), c.reason) << c.path;
    }
  }
  // The FIFO must still exist as a FIFO, and the folder must stay empty.
  EXPECT_FALSE(std::filesystem::is_regular_file(fifo));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "folder.ird"));
}

// What is not a regular file loads as a missing one, at once, and the load
// says why for a caller whose user named the file.
TEST(LoadTimingFile, OnlyRegularFilesAreRead) {
  // Each case gives the exact message the load returns, where an empty message means the file was
  // read. FileName is set even on failure, and a failed load leaves TimerText empty and
  // TimerPeriod at its default of 1.0E-6.
  TempDir dir;
  const std::string fifo = dir.File("fifo.ird");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string error;
  } cases[] = {{fifo, "not a regular file"},
               {"/dev/zero", "not a regular file"},
               {dir.File("none.ird"), "No such file or directory"},
               {dir.path().string(), "Is a directory"},
               {dir.Write("a.ird", kSampleFile), ""}};
  for (const auto& c : cases) {
    TStoreData store;
    TIRTime record;
    EXPECT_EQ(LoadTimingFile(c.path, store, record), c.error) << c.path;
    EXPECT_EQ(store.FileName, c.path);
    EXPECT_EQ(store.TimerText, c.error.empty() ? "01 85 00 C2" : "") << c.path;
    EXPECT_EQ(store.TimerPeriod, c.error.empty() ? 0.0000231481 : 1.0E-6) << c.path;
  }
}

TEST(LoadTimingFile, ReadsWhatASaveWrote) {
  TempDir dir;
  const std::string file = dir.Write("a.ird", kSampleFile);
  TStoreData store;
  // The record is filled before the load to show that the load overwrites only the timing keys,
  // keeping Count, Times, Text and Threshold.
  TIRTime record = testing::RecordOf({1.0, 2.0});
  record.Text = "\\1.00/2.00";
  record.Threshold = 3;
  ASSERT_EQ(LoadTimingFile(file, store, record), "");
  EXPECT_EQ(store.FileName, file);
  EXPECT_EQ(store.TimerText, "01 85 00 C2");
  EXPECT_EQ(store.ResultText, "\\9.00/4.49");
  EXPECT_DOUBLE_EQ(store.TimerPeriod, 0.0000231481);
  EXPECT_DOUBLE_EQ(record.Start0, 9.00);
  EXPECT_DOUBLE_EQ(record.Stop0, 0.56);
  EXPECT_DOUBLE_EQ(record.Bit1, 1.69);
  EXPECT_EQ(record.Logic, "00000000");  // the blank at the end does not survive
  EXPECT_EQ(record.LogicHex, "0x00");
  EXPECT_EQ(record.Protocol, 1);
  // The durations and inputs of the last analysis stay.
  EXPECT_EQ(record.Count, 2);
  EXPECT_EQ(record.Times.size(), 2u);
  EXPECT_EQ(record.Text, "\\1.00/2.00");
  EXPECT_EQ(record.Threshold, 3);
}

// An empty content means no file is created. period, start0 and protocol are the values expected
// after the load.
struct ReadCase {
  std::string name;
  std::string content;  // empty: no file at all
  double period;
  double start0;
  int protocol;
};

// Cases print as their names.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoadTimingFileDefaults : public ::testing::TestWithParam<ReadCase> {};

TEST_P(LoadTimingFileDefaults, FallBackQuietly) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const std::string file = c.content.empty() ? dir.File("none.ird") : dir.Write("a.ird", c.content);
  TStoreData store;
  TIRTime record;
  // Start0 is preset to 5, so an expected 0 proves the load reset a missing or invalid value
  // instead of leaving it alone.
  record.Start0 = 5;
  // A missing file is reported; what the file lacks is not.
  EXPECT_EQ(LoadTimingFile(file, store, record).empty(), !c.content.empty());
  EXPECT_DOUBLE_EQ(store.TimerPeriod, c.period);
  EXPECT_DOUBLE_EQ(record.Start0, c.start0);
  EXPECT_EQ(record.Protocol, c.protocol);
}

// Examples: "protocol=258" keeps its low eight bits, 258 = 0x102 giving 2, and "$1F" gives 31. A
// comma decimal, an empty value or an out-of-range real falls back to the default.
INSTANTIATE_TEST_SUITE_P(
    Values, LoadTimingFileDefaults,
    ::testing::Values(
        ReadCase{"MissingFile", "", 1.0E-6, 0, 0},
        ReadCase{"MissingTimer", "[init]\nDataTimer=01 02\n", 1.0E-6, 0, 0},
        ReadCase{"EmptyAndInvalidReals", "[INIT]\ntimer=\n[logic]\nStart0=abc\n", 1.0E-6, 0, 0},
        ReadCase{"CommaIsNotADecimalPoint", "[init]\nTimer=0,5\n[logic]\nStart0=1,5\n", 1.0E-6, 0,
                 0},
        ReadCase{"NamesIgnoreCase", "[Init]\nTIMER = 2e-5 \n[LoGiC]\nSTART0=1.25\nPROTOCOL=3\n",
                 2e-5, 1.25, 3},
        ReadCase{"HexProtocol", "[logic]\nprotocol=0x2\n", 1.0E-6, 0, 2},
        ReadCase{"DollarHexProtocol", "[logic]\nprotocol=$1F\n", 1.0E-6, 0, 31},
        ReadCase{"ProtocolLowEightBits", "[logic]\nprotocol=258\n", 1.0E-6, 0, 2},
        ReadCase{"InvalidProtocol", "[logic]\nprotocol=two\n", 1.0E-6, 0, 0},
        ReadCase{"RealsOutOfRange", "[init]\nTimer=1e5000\n[logic]\nStart0=-1e5000\n", 1.0E-6, 0,
                 0},
        ReadCase{"ByteOrderMarkAndCrLineEnds",
                 "\xEF\xBB\xBF[init]\rTimer=2e-5\r[logic]\rStart0=1.25\rprotocol=3\r", 2e-5, 1.25,
                 3}),
    [](const auto& info) { return info.param.name; });

// Checks that a 100000-token TimerText, its durations and a 50000-character Logic come back from
// the file unchanged.
TEST(TimingFile, HundredThousandDurationsRoundTrip) {
  testing::Train train;
  std::string timer_text;
  for (int i = 0; i < 100000; ++i) {
    train.push_back(i % 2 == 0 ? 0.56 : 1.69);
    timer_text += i % 2 == 0 ? "00 18 " : "00 49 ";
  }
  TStoreData store;
  // The trailing blank is trimmed because a load drops trailing blanks, and the comparison at 503
  // would otherwise fail.
  store.TimerText = Trim(timer_text);
  store.ResultText = testing::DurationsText(train);
  store.TimerPeriod = 0.0000231481;
  TIRTime record = SampleRecord();
  // Logic has no trailing blank, so it must load back exactly.
  record.Logic = std::string(50000, '1');

  TempDir dir;
  const std::string file = dir.File("long.ird");
  SaveTimingFile(file, store, record);
  TStoreData loaded;
  TIRTime loaded_record;
  ASSERT_EQ(LoadTimingFile(file, loaded, loaded_record), "");
  EXPECT_EQ(loaded.TimerText, store.TimerText);
  EXPECT_EQ(loaded.ResultText, store.ResultText);
  EXPECT_EQ(loaded_record.Logic, record.Logic);
}

}  // namespace
}  // namespace tavik
