// Writing decoded records as lircd.conf, Pronto and mode2, and cutting them into frames.
#include "decode/ir_export.h"

#include <gtest/gtest.h>

#include "decode/decoder.h"
#include "decode/ir_frames.h"
#include "decode/lircd_conf_writer.h"
#include "decode/train_builder.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

using testing::Bits;
using testing::Join;
using testing::NecLikeFrame;
using testing::Train;

// Turns a train into a record and runs the decoder on it with a prompter that only collects
// messages. Any message it collected fails the calling test, so each export below starts from a
// record the decoder accepted.
TIRTime Decoded(const Train& train) {
  TIRTime record = testing::RecordOf(train);
  testing::RecordingPrompter prompter;
  Decode(record, prompter);
  EXPECT_TRUE(prompter.errors.empty());
  return record;
}

// The tests check fragments of the exported text, so a change to unrelated header lines does not
// break every test.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// 2.40 leader, then twelve pairs of a 0.50 space and a 1.20 (1) or 0.60 (0) mark.
Train MarkWidthFrame() {
  // Index 0 is the leader mark and each bit adds a space then a mark, giving 1 + 12 × 2 = 25
  // durations that end on a bit's mark. The frame lasts 2.40 + 12 × 0.50 + 6 × 1.20 + 6 × 0.60 =
  // 19.2 ms. Read most significant first, the bits 1010 0101 0101 are 0xA55.
  Train train = {2.40};
  for (const char bit : std::string("101001010101")) {
    train.push_back(0.50);
    train.push_back(bit == '1' ? 1.20 : 0.60);
  }
  return train;
}

// A leader, then bits whose marks and spaces both come in two lengths.
Train TwoLengthsEach() {
  // Eleven durations starting and ending with a mark. After the 3.00/2.00 leader, the marks are
  // 0.50 and 1.00 and so are the spaces, so neither alone can carry the bits. The frame lasts 11.5
  // ms.
  return {3.00, 2.00, 0.50, 0.50, 1.00, 1.00, 0.50, 1.00, 1.00, 0.50, 0.50};
}

// Bi-phase halves of 0.889 ms, marks and spaces merged where they meet.
Train BiPhaseFrame() {
  // Nineteen durations, starting and ending with a mark: twelve of 0.889 and seven of 1.778, so
  // the frame lasts 23.114 ms.
  return {0.889, 0.889, 1.778, 0.889, 0.889, 0.889, 0.889, 1.778, 1.778, 1.778,
          0.889, 0.889, 0.889, 0.889, 1.778, 1.778, 0.889, 0.889, 1.778};
}

TEST(IrFrames, FramesEndAtTheStopSpaces) {
  // Two frames joined by a 40 ms space, which SplitFrames takes as the first frame's stop space.
  const TIRTime record = Decoded(Join({NecLikeFrame(), {40.00}, NecLikeFrame()}));
  const IrFrames split = SplitFrames(record);
  ASSERT_TRUE(split.error.empty());
  ASSERT_EQ(split.frames.size(), 2u);
  // The LircExport test shows these 67 durations as a header pair, 32 bits of a mark and a space,
  // and a trailing mark.
  EXPECT_EQ(split.frames[0].durations_us.size(), 67u);
  // The stop space is stored as the gap and is not among the frame's durations.
  EXPECT_EQ(split.frames[0].gap_us, 40000);
  EXPECT_EQ(split.frames[1].durations_us.front(), 9000);
  // The last frame has no silence after it in the capture, so it has no gap.
  EXPECT_FALSE(split.frames[1].gap_us);
  // The frame's durations summed in microseconds. The 40 ms gap plus this 67980 gives the 107980
  // period written by the lircd export.
  EXPECT_EQ(FrameLengthUs(split.frames[1]), 67980);
  // No captured gap: one as long as the frame.
  EXPECT_EQ(GapOrDefaultUs(split.frames[1], record), 67980);

  TIRTime bad = Decoded({1.0, 2.0});
  // The record is changed after decoding so that SplitFrames, not the decoder, meets the bad
  // value. The error names its position in the record.
  bad.Times[1].Time = -2.0;
  EXPECT_EQ(SplitFrames(bad).error, "Position 1: -2 ms is not a duration that can be exported");
  // Too large to fit as whole microseconds, so there is no value rather than a wrapped one.
  EXPECT_FALSE(ToMicroseconds(1e300));
  // 0.0005 ms is half a microsecond and rounds up to 1.
  EXPECT_EQ(ToMicroseconds(0.0005), 1);
}

TEST(LircExport, BitsInTheSpacesMakeAParametricRemote) {
  const TIRTime record = Decoded(Join({NecLikeFrame(), {40.00}, NecLikeFrame()}));
  ExportOptions options;
  // The space is not kept in a lircd name; it becomes living_room.
  options.name = "living room";
  const ExportResult result = ExportLirc(record, options);
  EXPECT_TRUE(result.error.empty());
  EXPECT_TRUE(result.notes.empty());
  // The gap of 107980 is the frame's 67980 µs plus the 40000 µs stop space. Writing a period like
  // this goes with the CONST_LENGTH flag.
  EXPECT_EQ(result.text,
            "begin remote\n"
            "  name  living_room\n"
            "  bits  16\n"
            "  flags SPACE_ENC|CONST_LENGTH\n"
            "  eps   30\n"
            "  aeps  100\n"
            "  header 9000 4500\n"
            "  one    560 1690\n"
            "  zero   560 560\n"
            "  ptrail 560\n"
            "  pre_data_bits 16\n"
            "  pre_data 0xFF\n"
            "  gap   107980\n"
            "  frequency 38000\n"
            "  begin codes\n"
            "    captured 0x12ED\n"
            "  end codes\n"
            "end remote\n");
}

TEST(LircExport, ShapesWithoutAHeaderAndWithBitsInTheMarks) {
  // The mark stays at 0.60 and the space carries the bit: 1.20 for one and 0.60 for zero.
  // "00110001" is 0x31, and the final 0.60 mark becomes ptrail.
  const ExportResult no_header = ExportLirc(
      Decoded(Join({Bits("00110001", 0.60, 0.60, 1.20), {0.60, 30.00}})), ExportOptions{});
  EXPECT_TRUE(no_header.notes.empty()) << no_header.notes.front();
  EXPECT_FALSE(Contains(no_header.text, "header"));
  EXPECT_TRUE(Contains(no_header.text, "  bits  8\n"));
  EXPECT_TRUE(Contains(no_header.text, "  one    600 1200\n  zero   600 600\n  ptrail 600\n"));
  EXPECT_TRUE(Contains(no_header.text, "    captured 0x31\n"));

  // With no 0.50 space between the leader and the first bit mark, the header pair is the 2.40
  // leader mark and the first 0.50 space.
  const ExportResult marks =
      ExportLirc(Decoded(Join({MarkWidthFrame(), {20.00}, MarkWidthFrame()})), ExportOptions{});
  EXPECT_TRUE(marks.notes.empty()) << marks.notes.front();
  EXPECT_TRUE(Contains(marks.text, "  bits  12\n"));
  // The one and zero pairs differ only in their marks. The gap is 20000 + 19200 = 39200, the
  // frame's period.
  EXPECT_TRUE(Contains(marks.text,
                       "  header 2400 500\n  one    1200 500\n  zero   600 500\n  gap   "
                       "39200\n"));
  // The frame ends on the last bit's mark, so there is no trailing mark to write.
  EXPECT_FALSE(Contains(marks.text, "ptrail"));
  EXPECT_TRUE(Contains(marks.text, "    captured 0xA55\n"));
}

TEST(LircExport, WhatAParametricRemoteCannotHoldIsWrittenRaw) {
  struct Case {
    const char* what;
    Train train;
    const char* note;
  };
  // Each case is a frame the parametric form cannot describe. The export falls back to raw_codes
  // and gives the reason as its one note.
  const Case cases[] = {
      {"marks and spaces of two lengths", TwoLengthsEach(),
       "wrote raw_codes: both the marks and the spaces of the bits have two lengths"},
      {"no bits", {9.00, 4.50, 0.56}, "wrote raw_codes: the first frame holds no bits"},
      {"too many bits", Join({{9.00, 4.50}, Bits(std::string(65, '1') + "0", 0.56, 0.56, 1.69)}),
       "wrote raw_codes: the first frame holds 65 bits, more than the 64 of a LIRC code"},
      {"one bit value", Join({{9.00, 4.50}, Bits("1111", 0.56, 0.56, 1.69), {0.56}}),
       "wrote raw_codes: the capture does not show both bit values"},
      {"a space of a third length",
       Join({{9.00, 4.50}, Bits("0101", 0.56, 0.56, 1.69), {0.56, 3.50, 0.56}}),
       "wrote raw_codes: duration "},
  };
  for (const Case& c : cases) {
    const ExportResult result = ExportLirc(Decoded(c.train), ExportOptions{});
    ASSERT_EQ(result.notes.size(), 1u) << c.what;
    // rfind from position 0 is a prefix test, so a note only has to begin with the expected words.
    // The last case checks just the opening words.
    EXPECT_EQ(result.notes[0].rfind(c.note, 0), 0u) << c.what << ": " << result.notes[0];
    EXPECT_TRUE(Contains(result.text, "  flags RAW_CODES")) << c.what;
  }
  const ExportResult raw =
      ExportLirc(Decoded(Join({TwoLengthsEach(), {20.00}, TwoLengthsEach()})), ExportOptions{});
  // Raw durations are written eight to a line. The gap is 20000 + 11500 = 31500 µs, the first
  // frame's period.
  EXPECT_TRUE(Contains(raw.text,
                       "  gap   31500\n  begin raw_codes\n    name captured\n"
                       "      3000 2000 500 500 1000 1000 500 1000\n"
                       "      1000 500 500\n  end raw_codes\nend remote\n"))
      << raw.text;

  // An empty record is an error, not an empty remote.
  EXPECT_EQ(ExportLirc(TIRTime{}, ExportOptions{}).error, "No durations to export");
}

// RC-5 is bi-phase: LIRC's RC5 encoding with the first start bit's mark as
// plead and the toggle bit (the third of the frame) in toggle_bit_mask.
TEST(LircExport, BiPhaseRcFiveIsWrittenAsAnRcFiveRemote) {
  const ExportResult result =
      ExportLirc(Decoded(Join({BiPhaseFrame(), {88.90}, BiPhaseFrame()})), ExportOptions{});
  EXPECT_TRUE(result.notes.empty()) << result.notes.front();
  EXPECT_TRUE(Contains(result.text, "  bits  13\n  flags RC5|CONST_LENGTH\n")) << result.text;
  EXPECT_TRUE(Contains(result.text,
                       "  one    889 889\n  zero   889 889\n  plead  889\n  gap   112014\n"
                       "  toggle_bit_mask 0x800\n"))
      << result.text;
  EXPECT_TRUE(Contains(result.text, "    captured 0x1176\n")) << result.text;
}

// Keys of different protocols make remotes of their own, the first named as
// asked and the others after their protocol; a repeated key name is made
// unique; a note names the remote it is about.
TEST(LircExport, AWholeRemoteGroupsItsKeysByProtocol) {
  const TIRTime nec = Decoded(Join({NecLikeFrame(), {40.00}, NecLikeFrame()}));
  const TIRTime rc5 = Decoded(Join({BiPhaseFrame(), {88.90}, BiPhaseFrame()}));
  const TIRTime odd = Decoded(Join({TwoLengthsEach(), {20.00}, TwoLengthsEach()}));
  // The duplicate KEY_POWER shares the NEC remote. The 36000 given here becomes the written
  // frequency.
  const ExportResult result = ExportLircdRemote(
      {{"KEY_POWER", &nec}, {"KEY_MUTE", &rc5}, {"KEY_POWER", &nec}, {"odd one", &odd}}, "tv",
      36000);
  ASSERT_EQ(result.error, "");
  const std::size_t tv = result.text.find("  name  tv\n  bits  16\n  flags SPACE_ENC");
  const std::size_t tv_rc5 = result.text.find("  name  tv_rc5\n  bits  13\n  flags RC5");
  const std::size_t raw = result.text.find("  name  tv_unnamed\n  flags RAW_CODES");
  // Remotes are written in the order their protocols first appear among the keys. The raw remote
  // is named tv_unnamed.
  EXPECT_TRUE(tv < tv_rc5 && tv_rc5 < raw && raw != std::string::npos) << result.text;
  // The second key of the same name gets the suffix _2.
  EXPECT_TRUE(Contains(result.text, "    KEY_POWER 0x12ED\n    KEY_POWER_2 0x12ED\n"))
      << result.text;
  EXPECT_TRUE(Contains(result.text, "    KEY_MUTE 0x1176\n")) << result.text;
  EXPECT_TRUE(Contains(result.text, "    name odd_one\n")) << result.text;
  EXPECT_TRUE(Contains(result.text, "  frequency 36000\n")) << result.text;
  // Only the raw remote has a note, and the note is prefixed with that remote's name.
  ASSERT_EQ(result.notes.size(), 1u);
  EXPECT_EQ(result.notes[0].rfind("tv_unnamed: wrote raw_codes: both the marks and the spaces", 0),
            0u)
      << result.notes[0];

  const TIRTime empty;
  // A key that fails stops the whole export. The error is prefixed with that key's name, and no
  // text or notes are returned.
  const ExportResult none = ExportLircdRemote({{"KEY_POWER", &nec}, {"KEY_UP", &empty}}, "tv", 0);
  EXPECT_EQ(none.error, "KEY_UP: No durations to export");
  EXPECT_TRUE(none.text.empty() && none.notes.empty());
}

// One frame and no gap: no period to keep, so the gap is the shortest silence
// after a frame (see the peer test for LIRC taking the repeats).
TEST(LircExport, WithoutACapturedGapTheRemoteHasNoFixedLength) {
  const ExportResult result = ExportLirc(Decoded(NecLikeFrame()), ExportOptions{});
  EXPECT_TRUE(result.error.empty()) << result.error;
  // Only SPACE_ENC appears: without CONST_LENGTH the gap is not a period.
  EXPECT_TRUE(Contains(result.text, "  flags SPACE_ENC\n")) << result.text;
  EXPECT_TRUE(Contains(result.text, "  gap   10000\n")) << result.text;
}

// LIRC keeps each duration in 24 bits (16777215 us).
TEST(LircExport, DurationsLongerThanLircHoldsAreRefused) {
  struct Case {
    const char* what;
    Train train;
    const char* error;  // empty: exported
  };
  // 16777.215 ms is 16777215 µs, the largest 24-bit value. The 16777.216 cases are one microsecond
  // over.
  const Case cases[] = {
      {"longest gap", Join({NecLikeFrame(), {16777.215}, NecLikeFrame()}), ""},
      {"gap one longer", Join({NecLikeFrame(), {16777.216}, NecLikeFrame()}),
       "The gap after the first frame, 16777216 us, is longer than the 16777215 us LIRC can "
       "hold"},
      {"raw duration",
       {16777.216, 1.00, 0.56},
       "The duration 0 of the first frame, 16777216 us, is longer than the 16777215 us LIRC "
       "can hold"},
      {"leader", Join({{20000.00, 10000.00}, Bits("0101", 0.56, 0.56, 1.69), {0.56}}),
       "The header mark, 20000000 us, is longer than the 16777215 us LIRC can hold"},
  };
  for (const Case& c : cases) {
    const ExportResult result = ExportLirc(Decoded(c.train), ExportOptions{});
    EXPECT_EQ(result.error, c.error) << c.what;
    // The text is empty exactly when an error is expected; an empty error string means success.
    EXPECT_EQ(result.text.empty(), *c.error != '\0') << c.what;
  }
  // A period beyond the limit is not written; the gap alone still is.
  const ExportResult longest =
      ExportLirc(Decoded(Join({NecLikeFrame(), {16777.215}, NecLikeFrame()})), ExportOptions{});
  EXPECT_TRUE(Contains(longest.text, "  flags SPACE_ENC\n")) << longest.text;
  EXPECT_TRUE(Contains(longest.text, "  gap   16777215\n")) << longest.text;
}

TEST(ExportFormats, ChosenByNameOrFileNameAndListedInMessages) {
  // Only lirc, pronto and mode2 are tested by name. Other formats are reached here through file
  // names.
  EXPECT_EQ(ExportFormatNamed("lirc"), ExportFormat::kLirc);
  EXPECT_EQ(ExportFormatNamed("pronto"), ExportFormat::kPronto);
  EXPECT_EQ(ExportFormatNamed("mode2"), ExportFormat::kModeTwo);
  EXPECT_FALSE(ExportFormatNamed("json"));
  EXPECT_EQ(ExportFormatOfFileName("/tmp/tv.conf"), ExportFormat::kLirc);
  EXPECT_EQ(ExportFormatOfFileName("tv.pronto"), ExportFormat::kPronto);
  EXPECT_EQ(ExportFormatOfFileName("tv.mode2"), ExportFormat::kModeTwo);
  // Extensions are matched case-sensitively, and a name with no dot has no format.
  EXPECT_FALSE(ExportFormatOfFileName("tv.CONF"));
  EXPECT_FALSE(ExportFormatOfFileName("conf"));
  EXPECT_EQ(ExportFormatOfFileName("tv.toml"), ExportFormat::kKeymap);
  EXPECT_EQ(ExportFormatOfFileName("tv.ir"), ExportFormat::kIrFile);
  EXPECT_EQ(ExportFormatOfFileName("tv.yaml"), ExportFormat::kEsphome);
  EXPECT_EQ(ExportFormatNames(),
            "lirc, pronto, mode2, keymap, ir, broadlink, esphome, arduino or sendir");
  EXPECT_EQ(ExportFileNameProblem(),
            "Export needs a file name ending in .conf (lircd.conf), .pronto (Pronto hex), "
            ".mode2 (mode2), .toml (ir-keytable keymap), .ir (multi-tool .ir signal), "
            ".broadlink (Broadlink base64), .yaml (ESPHome transmit_raw YAML), .h (Arduino raw "
            "array) or .sendir (GlobalCache sendir).");
  // Export() is each writer by its format.
  const TIRTime record = Decoded(Join({NecLikeFrame(), {40.00}, NecLikeFrame()}));
  // Default options, {}, for both calls, so the texts must match exactly.
  EXPECT_EQ(Export(ExportFormat::kLirc, record, {}).text, ExportLirc(record, {}).text);
  EXPECT_EQ(Export(ExportFormat::kPronto, record, {}).text, ExportPronto(record, {}).text);
  EXPECT_EQ(Export(ExportFormat::kModeTwo, record, {}).text, ExportModeTwo(record, {}).text);
}

// The window and tavik-decode name an export alike: the remote after the
// file's stem (never a path), the key after it when it is a Linux key name.
TEST(ExportNames, TakenFromTheFileTheExportIsNamedAfter) {
  struct Case {
    const char* path;
    const char* remote;
    const char* key;
  };
  // The remote is the file name without its directory and last extension, with spaces turned into
  // underscores. The key takes the same name only when it is a Linux key name; otherwise it is
  // "captured". An empty path gives the remote "tavik".
  const Case cases[] = {
      {"/tmp/x/KEY_POWER.conf", "KEY_POWER", "KEY_POWER"},
      {"captures/KEY_VOLUMEUP.ird", "KEY_VOLUMEUP", "KEY_VOLUMEUP"},
      {"BTN_LEFT", "BTN_LEFT", "BTN_LEFT"},
      {"/tmp/x/living room.conf", "living_room", "captured"},
      {"key_power.mode2", "key_power", "captured"},
      {"KEY_POWER.ird.conf", "KEY_POWER.ird", "captured"},
      {"", "tavik", "captured"},
  };
  const TIRTime nec = Decoded(Join({NecLikeFrame(), {40.00}, NecLikeFrame()}));
  const TIRTime unknown = Decoded(TwoLengthsEach());
  for (const Case& c : cases) {
    ExportOptions options;
    NameAfterFile(options, c.path);
    EXPECT_EQ(options.name, c.remote) << c.path;
    EXPECT_EQ(options.key, c.key) << c.path;
    // The path is kept as given, including an empty one.
    EXPECT_EQ(options.file, c.path);
    const std::string name = std::string("  name  ") + c.remote + "\n";
    // The key name appears on the code line of a parametric remote and as the name line of a raw
    // one.
    const ExportResult parametric = ExportLirc(nec, options);
    EXPECT_TRUE(Contains(parametric.text, name)) << parametric.text;
    EXPECT_TRUE(Contains(parametric.text, std::string("    ") + c.key + " 0x12ED\n"))
        << parametric.text;
    const ExportResult raw = ExportLirc(unknown, options);
    EXPECT_TRUE(Contains(raw.text, name)) << raw.text;
    EXPECT_TRUE(Contains(raw.text, std::string("    name ") + c.key + "\n")) << raw.text;
  }
}

TEST(ProntoExport, OnceAndRepeatSequencesInCarrierPeriods) {
  ExportOptions options;
  const TIRTime one = Decoded({9.00, 4.50, 0.56, 40.00});
  // 006D is the frequency word for 38 kHz; one carrier period is 109 × 0.241246 ≈ 26.296 µs. 9000
  // µs divided by this is 342 (0156), and 40000 µs is 1521 (05F1). 0002 counts two mark–space
  // pairs, and 0000 means no repeat part.
  EXPECT_EQ(ExportPronto(one, options).text, "0000 006D 0002 0000 0156 00AB 0015 05F1\n");

  // A repeat frame that ends the capture repeats after the first frame's gap.
  const TIRTime two = Decoded(Join({NecLikeFrame(), {40.00}, {9.00, 2.25, 0.56}}));
  const std::string text = ExportPronto(two, options).text;
  // 0x22 is 34 once-pairs: 67 durations plus the gap. 0002 is the two pairs of the repeat frame.
  EXPECT_EQ(text.substr(0, 25), "0000 006D 0022 0002 0156 ");
  // 2250 / 26.296 ≈ 85.6, which rounds to 86 (0056). The repeat frame's final space is the first
  // frame's 40 ms gap.
  EXPECT_EQ(text.substr(text.size() - 21), " 0156 0056 0015 05F1\n");
  // Four header words, 68 once words and 4 repeat words, each written as four hex digits plus a
  // separator.
  EXPECT_EQ(text.size(), (4 + 68 + 4) * 5u);

  options.carrier_khz = 56;
  // At 56 kHz the word is 74 (004A), and 9000 µs is 504 periods (01F8).
  EXPECT_EQ(ExportPronto(one, options).text.substr(0, 25), "0000 004A 0002 0000 01F8 ");
  options.carrier_khz = 0.01;
  // At 0.01 kHz the frequency word would be about 414500, beyond 16 bits.
  EXPECT_EQ(ExportPronto(one, options).error, "A carrier of 0.01 kHz cannot be written as Pronto");
  options.carrier_khz = 38;
  // 2,000,000 µs is about 76000 periods at 38 kHz, beyond a 16-bit word.
  EXPECT_EQ(ExportPronto(Decoded({9.00, 4.50, 2000.0, 1.0}), options).error,
            "A duration is longer than Pronto can hold at 38 kHz");
  // One frame of 65536 pairs: the count no longer fits its word.
  EXPECT_EQ(ExportPronto(Decoded(Train(2 * 65536 - 1, 0.5)), options).error,
            "A frame has more mark and space pairs than Pronto can count");
  EXPECT_EQ(ExportPronto(Decoded(Train(2 * 65535 - 1, 0.5)), options).error, "");
}

// As LIRC's mode2 writes them: the silence of unknown length before the first
// record, the silence after each (100 ms when not known).
TEST(ModeTwoExport, LinesInWholeMicrosecondsBetweenSilences) {
  // 0.5605 ms rounds to 561 µs and 1.6894 ms to 1689 µs. The record ends on a mark.
  TIRTime record = Decoded({9.0, 4.5, 0.5605, 1.6894, 0.5});
  ExportOptions options;
  EXPECT_EQ(ExportModeTwo(record, options).text,
            "space 16777215\npulse 9000\nspace 4500\npulse 561\nspace 1689\npulse 500\n"
            "space 100000\n");
  // 150 ms is written as 150000 µs. With lead_in false, the 16777215 silence at the start is not
  // written.
  options.gap_after_ms = 150.0;
  options.lead_in = false;
  EXPECT_EQ(ExportModeTwo(record, options).text,
            "pulse 9000\nspace 4500\npulse 561\nspace 1689\npulse 500\nspace 150000\n");
  // A record that ends in a space: the silence after it lengthens that space.
  record.Times.pop_back();
  EXPECT_EQ(ExportModeTwo(record, options).text,
            "pulse 9000\nspace 4500\npulse 561\nspace 151689\n");
  // A NaN is reported by its position. No partial text is returned.
  record.Times[2].Time = std::numeric_limits<double>::quiet_NaN();
  const ExportResult bad = ExportModeTwo(record, options);
  EXPECT_EQ(bad.text, "");
  EXPECT_EQ(bad.error, "Position 2: nan ms is not a duration that can be exported");
  // Nothing to write is an error, not an empty file.
  EXPECT_EQ(ExportModeTwo(TIRTime{}, ExportOptions{}).error, "No durations to export");
}

}  // namespace
}  // namespace tavik
