// The capture list's Qt-free core: a capture analysed once into the texts the
// list shows, the captures every kind of input holds, and a learned remote
// written in each format and read back through the input door.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "decode/capture_reading.h"
#include "decode/capture_row.h"
#include "decode/capture_trains.h"
#include "decode/ir_export.h"
#include "decode/keymap_export.h"
#include "decode/protocol_recogniser.h"
#include "decode/remote_export.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

using testing::FirstCodeOf;
using testing::Microseconds;
using testing::ModeTwoText;
using testing::Ms;
using testing::RecordingPrompter;

// A held key's repeats each read as the frame they carry, not as zeros after
// one long frame; the codes are named once, with their count.
TEST(CaptureRow, AHeldKeyShowsEachFramesBytesAndItsCodesOnce) {
  const Microseconds one = testing::Frame("nec:0x48");
  const CaptureRow row = MakeCaptureRow(
      "12:00:00", "device", Ms(testing::Held("nec:0x48", 3, 40000)), 38000, "KEY_POWER");
  const std::string frame_bytes = AnalyseDurations(Ms(one)).LogicHex;  // "0x.. 0x.. "
  std::string expected_frame;
  for (std::size_t i = 0; i < frame_bytes.size(); ++i) {
    if (frame_bytes.compare(i, 2, "0x") == 0) {
      if (!expected_frame.empty()) expected_frame += ' ';
      expected_frame += frame_bytes.substr(i + 2, 2);
    }
  }
  ASSERT_EQ(expected_frame.size(), 11u) << frame_bytes;
  EXPECT_EQ(row.frame_bytes_text, expected_frame + " | " + expected_frame + " | " + expected_frame);
  EXPECT_EQ(row.codes_text, "nec:0x48 x3");
  EXPECT_EQ(row.decoded.frames.size(), 3u);
  EXPECT_EQ(row.decoded.durations_ms.size(), 3 * one.size() + 2);
  EXPECT_EQ(row.codes.size(), 3u);
  EXPECT_EQ(row.key, "KEY_POWER");
  EXPECT_EQ(row.carrier_hz, 38000);
  // A frame the decoder reads no bits in shows as such, not as an empty place.
  EXPECT_EQ(FrameBytesText({FrameBits{}, FrameBits{0, 0, "1", {0x80}, {}, {}}}), "- | 80");
}

TEST(CaptureRow, DurationsTextReadsBackToTheSameValues) {
  const std::vector<double> durations = {9, 4.5, 0.5625, 0.1 + 0.2, 123456.789, 1e-7};
  const std::string text = DurationsTextOfMs(durations);
  EXPECT_EQ(text.substr(0, 14), "\\9/4.5\\0.5625/");
  RecordingPrompter prompter;
  EXPECT_EQ(DurationsOfText(text, prompter), durations);
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(AnalyseDurations(durations).Count, 6);
}

struct InputCase {
  const char* what;
  const char* file;
  std::string text;
  std::vector<std::string> keys;  // one per capture
  std::vector<std::string> codes;
  std::optional<int> carrier_hz;  // of the first capture
};

std::string DurationsText(const Microseconds& us) {
  return DurationsTextOfMs(Ms(us));
}

TEST(CaptureReading, EveryKindOfInputGivesItsCaptures) {
  const std::string ird =
      "[init]\nResult=" + DurationsText(testing::Frame("nec:0x48")) + "\nTimer=1E-6\n";
  // A timing file of timer data alone: converted with its own period.
  std::string counts;
  for (const std::int32_t us : testing::Frame("nec:0x48")) {
    char pair[8];
    std::snprintf(pair, sizeof pair, "%02X %02X ", (us / 10) >> 8, (us / 10) & 0xFF);
    counts += pair;
  }
  const std::string timer_ird = "[init]\nDataTimer=" + counts + "\nTimer=1E-5\n";
  const InputCase cases[] = {
      {"mode2 of two presses",
       "KEY_POWER.mode2",
       ModeTwoText({testing::Frame("nec:0x48"), testing::Frame("nec:0x48")}),
       {"KEY_POWER", "KEY_POWER"},
       {"nec:0x48", "nec:0x48"},
       std::nullopt},
      {"mode2 named after no key",
       "tv.mode2",
       ModeTwoText({testing::Frame("rc5:0x1e10")}),
       {""},
       {"rc5:0x1e10"},
       std::nullopt},
      {"durations pasted",
       "",
       DurationsText(testing::Frame("sony12:0x10015")),
       {""},
       {"sony12:0x10015"},
       std::nullopt},
      {"timing file", "KEY_MUTE.ird", ird, {"KEY_MUTE"}, {"nec:0x48"}, std::nullopt},
      {"timing file of timer data", "x.ird", timer_ird, {""}, {"nec:0x48"}, std::nullopt},
      {"Pronto with its carrier",
       "",
       ExportPronto(testing::Decoded(testing::Frame("nec:0x48")), ExportOptions{}).text,
       {""},
       {"nec:0x48"},
       38029},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPrompter prompter;
    const std::vector<CaptureInput> read = ReadCaptures(c.file, c.text, 1e-6, prompter);
    EXPECT_TRUE(prompter.errors.empty()) << prompter.errors.front();
    std::vector<std::string> keys;
    std::vector<std::string> codes;
    for (const CaptureInput& input : read) {
      keys.push_back(input.key);
      codes.push_back(FirstCodeOf(input.durations_ms));
    }
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(codes, c.codes);
    if (!read.empty()) {
      if (c.carrier_hz) {
        ASSERT_TRUE(read.front().carrier_hz);
        EXPECT_NEAR(*read.front().carrier_hz, *c.carrier_hz, 100);
      } else {
        EXPECT_FALSE(read.front().carrier_hz);
      }
    }
  }
}

TEST(CaptureReading, PastedTimerDataIsConvertedWithThePeriod) {
  // Counts of 100, 50 and 10 at 20 us a count: 2 ms, 1 ms, 0.2 ms.
  RecordingPrompter prompter;
  const std::vector<CaptureInput> read = ReadCaptures("", "R: 00 64 00 32 00 0A", 20e-6, prompter);
  ASSERT_EQ(read.size(), 1u);
  ASSERT_EQ(read[0].durations_ms.size(), 3u);
  EXPECT_NEAR(read[0].durations_ms[0], 2.0, 1e-9);
  EXPECT_NEAR(read[0].durations_ms[1], 1.0, 1e-9);
  EXPECT_NEAR(read[0].durations_ms[2], 0.2, 1e-9);
}

// Part of a bad input is no capture: nothing is added, and the error is told.
TEST(CaptureReading, AnInputWithAnErrorGivesNoCaptures) {
  const struct {
    const char* what;
    const char* file;
    const char* text;
  } cases[] = {
      {"timer data with a bad pair after good ones", "", "00 64 00 32 zz 0A"},
      {"mode2 with a bad line", "", "pulse 9000\nspace 4500\npulse\n"},
      {"durations with a bad number", "", "\\9/4.5\\x"},
      {"Pronto cut short", "", "0000 006C 0022 0002 015B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingPrompter prompter;
    EXPECT_TRUE(ReadCaptures(c.file, c.text, 20e-6, prompter).empty());
    EXPECT_FALSE(prompter.errors.empty());
  }
}

Remote FiveKeys() {
  RemoteKey power{"KEY_POWER", 38000, Ms(testing::Held("nec:0x48", 2, 40000))};
  return {"Living room TV",
          {power,
           {"KEY_VOLUMEUP", 38000, Ms(testing::Frame("nec:0x49"))},
           {"KEY_VOLUMEDOWN", std::nullopt, Ms(testing::Frame("nec:0x4a"))},
           {"KEY_MUTE", std::nullopt, Ms(testing::Frame("nec:0x4b"))},
           {"KEY_1", std::nullopt, Ms(testing::Frame("nec:0x4c"))}}};
}

std::map<std::string, std::string> CodesByKey(const std::vector<CaptureInput>& inputs) {
  std::map<std::string, std::string> codes;
  for (const CaptureInput& input : inputs) codes[input.key] = FirstCodeOf(input.durations_ms);
  return codes;
}

const std::map<std::string, std::string> kFiveCodes = {{"KEY_POWER", "nec:0x48"},
                                                       {"KEY_VOLUMEUP", "nec:0x49"},
                                                       {"KEY_VOLUMEDOWN", "nec:0x4a"},
                                                       {"KEY_MUTE", "nec:0x4b"},
                                                       {"KEY_1", "nec:0x4c"}};

TEST(RemoteExport, TheWholeRemoteInOneFileReadsBackWithEveryKeysCode) {
  for (const ExportFormat format : {ExportFormat::kLirc, ExportFormat::kKeymap}) {
    SCOPED_TRACE(static_cast<int>(format));
    const RemoteExport exported = ExportRemote(FiveKeys(), format);
    ASSERT_EQ(exported.error, "");
    ASSERT_EQ(exported.files.size(), 1u);
    EXPECT_EQ(exported.files[0].name, "");
    RecordingPrompter prompter;
    const std::vector<CaptureInput> read =
        ReadCaptures("tv.conf", exported.files[0].text, 1e-6, prompter);
    EXPECT_TRUE(prompter.errors.empty());
    EXPECT_EQ(CodesByKey(read), kFiveCodes);
    if (format == ExportFormat::kLirc) {
      const std::string& text = exported.files[0].text;
      // Named after the remote, at the first carrier a key knows.
      EXPECT_NE(text.find("  name  Living_room_TV\n"), std::string::npos) << text;
      EXPECT_NE(text.find("  frequency 38000\n"), std::string::npos) << text;
      EXPECT_EQ(text.find("raw_codes"), std::string::npos) << text;
    }
  }
}

TEST(RemoteExport, AFilePerKeyNamedAfterItReadsBackWithItsCode) {
  for (const ExportFormat format : {ExportFormat::kPronto, ExportFormat::kModeTwo}) {
    SCOPED_TRACE(static_cast<int>(format));
    const RemoteExport exported = ExportRemote(FiveKeys(), format);
    ASSERT_EQ(exported.error, "");
    ASSERT_EQ(exported.files.size(), 5u);
    const char* suffix = format == ExportFormat::kPronto ? ".pronto" : ".mode2";
    std::map<std::string, std::string> codes;
    for (const ExportedFile& file : exported.files) {
      RecordingPrompter prompter;
      const std::vector<CaptureInput> read = ReadCaptures(file.name, file.text, 1e-6, prompter);
      ASSERT_FALSE(read.empty()) << file.name;
      const std::string key = file.name.substr(0, file.name.size() - std::strlen(suffix));
      EXPECT_EQ(file.name, key + suffix);
      codes[key] = FirstCodeOf(read.front().durations_ms);
      if (format == ExportFormat::kModeTwo) {
        EXPECT_EQ(file.text.rfind(kModeTwoLeadIn, 0), 0u);
      }
    }
    EXPECT_EQ(codes, kFiveCodes);
  }
}

TEST(RemoteExport, LaterPressesAndKeysAKeymapCannotHoldAreLeftOutWithANote) {
  Remote remote = FiveKeys();
  remote.keys.push_back({"KEY_POWER", 38000, Ms(testing::Frame("nec:0x48"))});
  remote.keys.push_back({"power_alt", 38000, Ms(testing::Frame("nec:0x50"))});
  const RemoteExport lirc = ExportRemote(remote, ExportFormat::kLirc);
  ASSERT_EQ(lirc.error, "");
  EXPECT_EQ(lirc.files[0].text.find("KEY_POWER_2"), std::string::npos);
  EXPECT_NE(lirc.files[0].text.find("power_alt"), std::string::npos);
  ASSERT_FALSE(lirc.notes.empty());
  EXPECT_EQ(lirc.notes[0], "KEY_POWER: a later press of the key is left out; its first is written");

  const RemoteExport keymap = ExportRemote(remote, ExportFormat::kKeymap);
  ASSERT_EQ(keymap.error, "");
  EXPECT_EQ(keymap.files[0].text.find("power_alt"), std::string::npos);
  ASSERT_EQ(keymap.notes.size(), 2u);
  EXPECT_NE(keymap.notes[1].find("\"power_alt\" is not a Linux key name"), std::string::npos)
      << keymap.notes[1];

  // A keymap of no Linux key at all is no file.
  const RemoteExport none = ExportRemote({"x", {{"power_alt", {}, Ms(testing::Frame("nec:0x50"))}}},
                                         ExportFormat::kKeymap);
  EXPECT_NE(none.error, "");
  EXPECT_TRUE(none.files.empty());
  EXPECT_EQ(ExportRemote({"x", {}}, ExportFormat::kLirc).error, kNoDurationsToExport);
}

TEST(RemoteExport, KeyFileNamesStayInTheFolderAndApart) {
  const struct {
    const char* key;
    const char* file;
  } names[] = {{"KEY_POWER", "KEY_POWER"}, {"a/b", "a_b"}, {"..", "key"}, {".", "key"}, {"", "key"},
               {"tab\there", "tab_here"}};
  for (const auto& name : names) EXPECT_EQ(FileNameOfKey(name.key), name.file) << name.key;

  const Remote remote = {
      "x",
      {{"a/b", {}, Ms(testing::Frame("nec:0x48"))}, {"a_b", {}, Ms(testing::Frame("nec:0x49"))}}};
  const RemoteExport exported = ExportRemote(remote, ExportFormat::kModeTwo);
  ASSERT_EQ(exported.files.size(), 2u);
  EXPECT_EQ(exported.files[0].name, "a_b.mode2");
  EXPECT_EQ(exported.files[1].name, "a_b_2.mode2");
  EXPECT_TRUE(ExportsKeyByKey(ExportFormat::kPronto));
  EXPECT_FALSE(ExportsKeyByKey(ExportFormat::kLirc));
  EXPECT_FALSE(ExportsKeyByKey(ExportFormat::kKeymap));
}

TEST(RemoteExport, EachKeysOwnCarrierGoesIntoItsProntoFile) {
  const Remote remote = {"x",
                         {{"KEY_A", 36000, Ms(testing::Frame("nec:0x48"))},
                          {"KEY_B", std::nullopt, Ms(testing::Frame("nec:0x49"))}}};
  const RemoteExport exported = ExportRemote(remote, ExportFormat::kPronto, 40000);
  ASSERT_EQ(exported.files.size(), 2u);
  std::vector<int> carriers;
  for (const ExportedFile& file : exported.files) {
    RecordingPrompter prompter;
    const std::vector<CaptureInput> read = ReadCaptures("", file.text, 1e-6, prompter);
    ASSERT_EQ(read.size(), 1u);
    carriers.push_back(read[0].carrier_hz.value_or(0));
  }
  // KEY_B knows none: the remote's, the first a key knows.
  EXPECT_NEAR(carriers[0], 36000, 100);
  EXPECT_NEAR(carriers[1], 36000, 100);
  const RemoteExport lirc = ExportRemote({"x", {remote.keys[1]}}, ExportFormat::kLirc, 40000);
  EXPECT_NE(lirc.files[0].text.find("  frequency 40000\n"), std::string::npos);
}

}  // namespace
}  // namespace tavik
