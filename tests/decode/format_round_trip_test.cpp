// Every writer against every protocol: a code's train written in a format,
// read back through the door by the reader that recognises it, gives the
// same durations within the format's resolution, the same code and, where the
// format keeps one, the same name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "decode/input_formats.h"
#include "decode/ir_encoder.h"
#include "decode/ir_export.h"
#include "decode/keymap_export.h"
#include "decode/mode2.h"
#include "decode/protocol_recogniser.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

struct FormatCase {
  ExportFormat format;
  const char* reader;        // the reader that must recognise the text
  double resolution_us;      // what one step of the format is worth
  bool keeps_name;           // the key comes back as the train's name
  bool kernel_only = false;  // takes only the kernel's protocols
};

constexpr double kCarrierPeriodUs = 1000.0 / 38;  // Pronto's and sendir's step at 38 kHz
constexpr double kBroadlinkTickUs = 269.0 * 1000.0 / 8192.0;

const FormatCase kFormats[] = {
    {ExportFormat::kPronto, "pronto", kCarrierPeriodUs, false},
    {ExportFormat::kModeTwo, "mode2", 1, false},
    {ExportFormat::kKeymap, "keymap", 0, true, true},
    {ExportFormat::kIrFile, "ir", 1, true},
    {ExportFormat::kBroadlink, "broadlink", kBroadlinkTickUs, false},
    {ExportFormat::kEsphome, "raw", 1, false},
    {ExportFormat::kArduino, "raw", 1, true},
    {ExportFormat::kSendir, "sendir", kCarrierPeriodUs, false},
};

const char* const kCodes[] = {
    "nec:0x12ed",
    "necx:0x123456",
    "nec32:0x89abcdef",
    "rc5:0x51c",
    "rc5:0x1f7f",
    "rc6_0:0x1234",
    "rc6_mce:0x800f0410",
    "rc6_6a_32:0x12345678",
    "sony12:0x10015",
    "sony15:0xa5007f",
    "sony20:0x1a0915",
    "jvc:0x1234",
    "sanyo:0x1abc5a",
    "sharp:0x1234",
    "xbox_dvd:0xa0b",
    "rc-mm-24:0x123456",
    "kaseikyo:0x200280003d",
    "samsung36:0x1234705",
    "lg28:0x880a0a",
};

std::vector<NamedTrain> ReadBack(std::string text, const char* reader_name) {
  MakeInputPlain(text);
  const InputReader& reader = RecogniseInput({}, text);
  EXPECT_EQ(std::string(reader.name), reader_name) << text;
  if (reader.kind == InputKind::kModeTwo) {
    testing::RecordingPrompter prompter;
    std::vector<NamedTrain> named;
    for (PulseTrain& train : ReadModeTwo(text, prompter).value_or(std::vector<PulseTrain>{})) {
      named.push_back({{}, std::move(train), 0});
    }
    return named;
  }
  if (reader.kind != InputKind::kTrains) return {};
  const TrainsReading reading = reader.read(text);
  EXPECT_EQ(reading.error, "") << text;
  return reading.trains;
}

TEST(FormatRoundTrip, EveryWriterByEveryProtocolComesBackTheSame) {
  for (const char* code_text : kCodes) {
    const IrCode code = *ParseCode(code_text).code;
    const std::vector<std::int32_t> sent = EncodeTrain(code, 0);
    PulseTrain train;
    train.durations_us.assign(sent.begin(), sent.end());
    testing::RecordingPrompter prompter;
    const TIRTime record = AnalyseTrain(train, prompter);
    for (const FormatCase& f : kFormats) {
      SCOPED_TRACE(std::string(code_text) + " as " + f.reader);
      ExportOptions options;
      NameAfterFile(options, "KEY_POWER.toml");
      const ExportResult exported = Export(f.format, record, options);
      if (f.kernel_only && !IsKernelProtocol(code.protocol)) {
        EXPECT_NE(exported.error, "");
        continue;
      }
      ASSERT_EQ(exported.error, "");
      const std::vector<NamedTrain> back = ReadBack(exported.text, f.reader);
      ASSERT_EQ(back.size(), 1u) << exported.text;
      const std::vector<std::int64_t>& got = back[0].train.durations_us;
      ASSERT_EQ(got.size(), sent.size()) << exported.text;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_LE(std::abs(static_cast<double>(got[i] - sent[i])), f.resolution_us / 2 + 1)
            << "duration " << i << ": " << got[i] << " for " << sent[i];
      }
      EXPECT_EQ(back[0].name, f.keeps_name ? "KEY_POWER" : "");
      const std::vector<IrCode> named =
          RecogniseCodes(std::vector<std::int32_t>(got.begin(), got.end()));
      ASSERT_FALSE(named.empty());
      EXPECT_EQ(CodeText(named.front()), code_text);
    }
  }
}

// Where a format counts in steps, the reader's microseconds are the writer's
// steps exactly, so writing what was read, with the gap it ended in, gives the
// same text again.
TEST(FormatRoundTrip, WritingWhatWasReadGivesTheSameText) {
  const std::pair<ExportFormat, std::string> cases[] = {
      {ExportFormat::kBroadlink, "JgAKAAABEokRNBEADQU=\n"},
      {ExportFormat::kSendir, "sendir,1:1,1,38000,1,1,342,171,21,64,21,1520\n"},
      {ExportFormat::kIrFile,
       "Filetype: IR signals file\nVersion: 1\n#\nname: KEY_POWER\ntype: raw\nfrequency: 38000\n"
       "duty_cycle: 0.330000\ndata: 9000 4500 560 1690 560 40000\n"},
  };
  for (const auto& [format, text] : cases) {
    std::string plain = text;
    const InputReader& reader = RecogniseInput({}, plain);
    ASSERT_EQ(reader.kind, InputKind::kTrains) << text;
    const TrainsReading reading = reader.read(plain);
    ASSERT_EQ(reading.trains.size(), 1u) << text;
    testing::RecordingPrompter prompter;
    const TIRTime record = AnalyseTrain(reading.trains[0].train, prompter);
    ExportOptions options;
    NameAfterFile(options, "KEY_POWER.ir");
    options.gap_after_ms = static_cast<double>(reading.trains[0].train.gap_after_us) / 1000.0;
    EXPECT_EQ(Export(format, record, options).text, text);
  }
}

}  // namespace
}  // namespace tavik

namespace tavik {
namespace {

TEST(FormatWriters, RefuseWhatTheirFormatCannotHoldAndWriteNothing) {
  PulseTrain long_mark;
  long_mark.durations_us = {70000, 4500, 560};
  testing::RecordingPrompter prompter;
  const TIRTime record = AnalyseTrain(long_mark, prompter);
  PulseTrain very_long;
  very_long.durations_us = {2200000, 4500, 560};
  const TIRTime longer = AnalyseTrain(very_long, prompter);
  const TIRTime empty;
  struct Case {
    ExportFormat format;
    const TIRTime* record;
    double carrier_khz;
    const char* error;
  };
  const Case cases[] = {
      {ExportFormat::kArduino, &record, 38,
       "A duration of 70000 us is longer than a 16-bit raw array holds"},
      {ExportFormat::kSendir, &record, 10,
       "A carrier of 10 kHz cannot be sent with sendir (15 to 500 kHz)"},
      {ExportFormat::kSendir, &longer, 38,
       "A duration of 2200000 us is longer than sendir can count at 38 kHz"},
      {ExportFormat::kBroadlink, &longer, 38,
       "A duration of 2200000 us is longer than a Broadlink code can hold"},
      {ExportFormat::kIrFile, &empty, 38, "No durations to export"},
      {ExportFormat::kEsphome, &empty, 38, "No durations to export"},
  };
  for (const Case& c : cases) {
    ExportOptions options;
    options.carrier_khz = c.carrier_khz;
    const ExportResult result = Export(c.format, *c.record, options);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.text, "") << c.error;
  }
}

}  // namespace
}  // namespace tavik
