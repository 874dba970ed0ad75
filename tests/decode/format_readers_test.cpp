// The readers of other IR tools' formats: each written from the format's public
// description (see README, "Formats"), read into trains to the microsecond,
// and refused with the line and what was expected.
#include "decode/format_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode/input_formats.h"
#include "decode/ir_encoder.h"

namespace tavik {
namespace {

using Us = std::vector<std::int64_t>;

struct Expected {
  std::string name;
  Us durations;
  std::int64_t gap = 0;
  double carrier_khz = 0;
};

struct ReadCase {
  const char* what;
  TrainsReader read;
  std::string text;
  std::vector<Expected> trains;
};

void ExpectTrains(const ReadCase& c) {
  SCOPED_TRACE(c.what);
  std::string text = c.text;
  MakeInputPlain(text);
  const TrainsReading reading = c.read(text);
  ASSERT_EQ(reading.error, "");
  ASSERT_EQ(reading.trains.size(), c.trains.size());
  for (std::size_t t = 0; t < c.trains.size(); ++t) {
    EXPECT_EQ(reading.trains[t].name, c.trains[t].name) << t;
    EXPECT_EQ(reading.trains[t].train.durations_us, c.trains[t].durations) << t;
    EXPECT_EQ(reading.trains[t].train.gap_after_us, c.trains[t].gap) << t;
    EXPECT_NEAR(reading.trains[t].carrier_khz, c.trains[t].carrier_khz, 0.01) << t;
  }
}

Us Encoded(const char* code) {
  const std::vector<std::int32_t> frame = EncodeFrame(*ParseCode(code).code);
  return {frame.begin(), frame.end()};
}

TEST(FormatReaders, ReadEachFormToTheMicrosecond) {
  const Us nec_start = {9000, 4500, 560, 560, 560};
  const ReadCase cases[] = {
      // Pronto: a frequency word of 0x6D is 109 units of 0.241246 us.
      {"pronto once and repeat, broken anywhere",
       ReadPronto,
       "0000 006D\n 0001   0001\r\n0156\t00AB\n\n0015 0A1E\n",
       {{"", {8993, 4497, 552}, 68106, 38.03}}},
      {"pronto unmodulated", ReadPronto, "0100 006D 0001 0000 0156 00AB", {{"", {8993}, 4497, 0}}},
      {"pronto repeat alone",
       ReadPronto,
       "0000 006d 0000 0001 0015 0040",
       {{"", {552}, 1683, 38.03}}},
      // Raw arrays as firmware logs and libraries print them.
      {"esphome log over two lines",
       ReadRawTimings,
       "[12:00:01][D][remote.raw:041]:   Received Raw: 9000, -4500, 560,\n"
       "[12:00:01][D][remote.raw:041]:   -560, 560, -40000\n"
       "[12:00:02][D][remote.raw:041]:   Received Raw: 2400, -600, 1200\n",
       {{"", nec_start, 40000}, {"", {2400, 600, 1200}}}},
      {"arduino array over lines, named",
       ReadRawTimings,
       "// captured\nconst uint16_t KEY_POWER[5] PROGMEM = {\n  9000, 4500,\n  560, 560, 560 };\n"
       "uint16_t rawData[3] = {2400, 600, 1200};  // Sony\n",
       {{"KEY_POWER", nec_start}, {"rawData", {2400, 600, 1200}}}},
      {"unsigned commas, blank lines part trains",
       ReadRawTimings,
       "9000,4500,560,560,560\n\n2400, 600, 1200, 600\n",
       {{"", nec_start}, {"", {2400, 600, 1200}, 600}}},
      {"signed runs add up, a leading space dropped",
       ReadRawTimings,
       "-100, 9000, -4000, -500, 560, -560, 560",
       {{"", nec_start}}},
      {"tasmota json",
       ReadRawTimings,
       "{\"IrReceived\":{\"Protocol\":\"UNKNOWN\",\"Bits\":5,\"RawData\":[9000,4500,560,560,560]}}",
       {{"", nec_start}}},
      {"esphome yaml",
       ReadRawTimings,
       "- remote_transmitter.transmit_raw:\n    carrier_frequency: 36kHz\n"
       "    code: [9000, -4500, 560, -560, 560]\n",
       {{"", nec_start, 0, 36}}},
      // sendir: counts of carrier periods, rounded to the microsecond.
      {"sendir",
       ReadSendir,
       "sendir,1:1,1,38000,1,1,342,171,21,64,21,1520\r\nsendir,1:2,7,40000,2,3,96,24,48,1000\n",
       {{"", {9000, 4500, 553, 1684, 553}, 40000, 38}, {"", {2400, 600, 1200}, 25000, 40}}},
      // Broadlink: ticks of 269/8192 ms; a zero leads a two-byte count.
      {"broadlink hex and base64 alike",
       ReadBroadlink,
       "26000a0000011289113411000d050000\nJgAKAAABEokRNBEADQUAAA==\n",
       {{"", {8997, 4499, 558, 1708, 558}, 109445}, {"", {8997, 4499, 558, 1708, 558}, 109445}}},
      {"broadlink repeat byte sends it twice",
       ReadBroadlink,
       "26010a0000011289113411000d050000",
       {{"", {8997, 4499, 558, 1708, 558, 109445, 8997, 4499, 558, 1708, 558}, 109445}}},
      // .ir files: raw data as written, parsed signals as the protocol sends them.
      {"ir file",
       ReadIrFile,
       "Filetype: IR signals file\nVersion: 1\n#\nname: Vol_up\ntype: raw\nfrequency: 36000\n"
       "duty_cycle: 0.330000\ndata: 9000 4500 560 560 560 40000\n#\nname: Power\ntype: parsed\n"
       "protocol: NEC\naddress: 12 00 00 00\ncommand: ED 00 00 00\n",
       {{"Vol_up", nec_start, 40000, 36}, {"Power", Encoded("nec:0x12ed")}}},
      {"ir file parsed forms",
       ReadIrFile,
       "name: a\ntype: parsed\nprotocol: NECext\naddress: 12 34 00 00\ncommand: 56 A9 00 00\n"
       "name: b\ntype: parsed\nprotocol: NECext\naddress: 12 ED 00 00\ncommand: 56 A9 00 00\n"
       "name: c\ntype: parsed\nprotocol: NECext\naddress: 12 34 00 00\ncommand: 56 78 00 00\n"
       "name: d\ntype: parsed\nprotocol: RC5X\naddress: 05 00 00 00\ncommand: 45 00 00 00\n"
       "name: e\ntype: parsed\nprotocol: SIRC20\naddress: 3A 01 00 00\ncommand: 15 00 00 00\n"
       "name: f\ntype: parsed\nprotocol: SIRC\naddress: 01 00 00 00\ncommand: 15 00 00 00\n"
       "name: g\ntype: parsed\nprotocol: RCA\naddress: 0A 00 00 00\ncommand: 0B 00 00 00\n",
       {{"a", Encoded("necx:0x123456")},
        {"b", Encoded("nec:0x1256")},
        {"c", Encoded("nec32:0x34127856")},
        {"d", Encoded("rc5:0x0545")},
        {"e", Encoded("sony20:0x1a0915")},
        {"f", Encoded("sony12:0x010015")},
        {"g", Encoded("xbox_dvd:0xa0b")}}},
      // Keymaps: the variant chooses, else the narrowest of the decoder's.
      {"keymap",
       ReadKeymap,
       "# a remote\n[[protocols]]\nname = \"tv\"\nprotocol = \"nec\"  # any width\n"
       "[protocols.scancodes]\n0x12ed = \"KEY_POWER\"\n0x123456 = \"KEY_MUTE\"\n\n"
       "[[protocols]]\nname = 'mce'\nprotocol = \"rc6\"\nvariant = \"rc6_mce\"\n"
       "[protocols.scancodes]\n\"0x800f0410\" = \"KEY_VOLUMEUP\"\n",
       {{"KEY_POWER", Encoded("nec:0x12ed")},
        {"KEY_MUTE", Encoded("necx:0x123456")},
        {"KEY_VOLUMEUP", Encoded("rc6_mce:0x800f0410")}}},
  };
  for (const ReadCase& c : cases) ExpectTrains(c);
}

TEST(FormatReaders, RefuseWithTheLineAndWhatWasExpected) {
  struct Case {
    TrainsReader read;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {ReadPronto, "0000 006D 0001 0000\n0156 00XB",
       "line 2: expected 2 words of burst pairs, four hex digits each, not '00XB'"},
      {ReadPronto, "0000 006D 0002 0000 0156 00AB",
       "line 1: expected 4 words of burst pairs, four hex digits each, not 'the end after 2'"},
      {ReadPronto, "0000 006D 0001 0000 0156 00AB\n0015",
       "line 2: expected the end after 1 burst pairs, not '0015'"},
      {ReadPronto, "0000 0000 0001 0000 0156 00AB",
       "line 1: expected a frequency word above 0000, not '0000'"},
      {ReadPronto, "5000 006D 0001 0000 0156 00AB",
       "line 1: expected a Pronto code starting 0000 (learned) or 0100 (unmodulated), not '5000'"},
      {ReadRawTimings, "9000, 4500,\n560, 5x0",
       "line 2: expected microseconds separated by commas or blanks, not '5x0'"},
      {ReadRawTimings, "9000, 4500, 200000000",
       "line 1: expected at most 100000000 microseconds, not '200000000'"},
      {ReadRawTimings, "- remote_transmitter.transmit_raw:\n  carrier_frequency: fast\n",
       "line 2: expected a carrier frequency such as 38kHz, not 'fast'"},
      {ReadSendir, "sendir,1:1,1,38000,1,1,342,171\nsend,1",
       "line 2: expected a line starting \"sendir,\", not 'send,1'"},
      {ReadSendir, "sendir,1:1,1,38000,1,1,342",
       "line 1: expected an address, an ID, the frequency, the repeat count, the offset and on/off "
       "pairs, not 'sendir,1:1,1,38000,1,1,342'"},
      {ReadSendir, "sendir,1:1,1,1000,1,1,342,171",
       "line 1: expected a frequency of 15000 to 500000 Hz, not '1000'"},
      {ReadSendir, "sendir,1:1,1,38000,1,1,342,0",
       "line 1: expected a count of 1 to 65635 carrier periods, not '0'"},
      {ReadBroadlink, "26000a00000112",
       "line 1: expected 10 bytes of durations as the length says, not '3 bytes'"},
      {ReadBroadlink, "b2000a0000011289113411000d05",
       "line 1: expected an infrared code (type 0x26), not 'type 0xb2'"},
      {ReadBroadlink, "JgA%", "line 1: expected a Broadlink code in hex or base64, not 'JgA%'"},
      {ReadIrFile, "name: a\ntype: parsed\nprotocol: NEC\naddress: 1FF 00\ncommand: 01 00 00 00\n",
       "line 4: expected up to four hex bytes such as 07 00 00 00, not '1FF 00'"},
      {ReadIrFile,
       "name: a\ntype: parsed\nprotocol: NEC\naddress: 00 01 00 00\ncommand: 01 00 00 00\n",
       "line 1: expected an address of at most 0xff for NEC, not 'NEC'"},
      {ReadIrFile,
       "name: a\ntype: parsed\nprotocol: Pioneer\naddress: 01 00 00 00\ncommand: 01 00 00 00\n",
       "line 1: expected a protocol of NEC, NECext, NEC42, RC5, RC5X, RC6, SIRC, SIRC15, SIRC20 or "
       "RCA, not 'Pioneer'"},
      {ReadIrFile, "name: a\ntype: raw\nfrequency: 38000\n\nname: b\n",
       "line 1: expected a \"data:\" line in the raw signal, not 'a'"},
      {ReadIrFile, "name: a\ntype: raw\ndata: 9000 -4500\n",
       "line 3: expected microseconds separated by blanks, not '-4500'"},
      {ReadIrFile, "name: a\ntype: raw\ndata: 9000  45x0 560\n",
       "line 3: expected microseconds separated by blanks, not '45x0'"},
      {ReadIrFile, "name: a\ntype: raw\nfrequency: 38k\ndata: 9000\n",
       "line 3: expected a carrier frequency in Hz, not '38k'"},
      {ReadIrFile,
       "name: a\ntype: parsed\nprotocol: NEC\naddress: 01 00 00 00 00\ncommand: 01 00 00 00\n",
       "line 4: expected up to four hex bytes such as 07 00 00 00, not '01 00 00 00 00'"},
      {ReadIrFile, "name: a\ntype: parsed\nprotocol: NEC\naddress: 01 0x\ncommand: 01 00 00 00\n",
       "line 4: expected up to four hex bytes such as 07 00 00 00, not '01 0x'"},
      {ReadIrFile, "type: raw\n",
       "line 1: expected \"name:\" before the signal's other lines, not 'type: raw'"},
      {ReadKeymap, "[[protocols]]\nprotocol = \"nec\"\n[protocols.scancodes]\n0x1g = \"KEY_A\"\n",
       "line 4: expected a scancode such as 0x1234, not '0x1g'"},
      {ReadKeymap, "[[protocols]]\nprotocol = \"nec\"\n[protocols.scancodes]\n0x12 = KEY_A\n",
       "line 4: expected a quoted key name such as \"KEY_POWER\", not 'KEY_A'"},
      {ReadKeymap,
       "[[protocols]]\nprotocol = \"rc6\"\nvariant = \"rc6_0\"\n[protocols.scancodes]\n0x12345 = "
       "\"KEY_A\"\n",
       "line 5: expected a scancode rc6_0 carries, not '0x12345'"},
      {ReadKeymap, "[[protocols]]\nprotocol = \"imon\"\n[protocols.scancodes]\n0x12 = \"KEY_A\"\n",
       "line 4: expected a protocol and variant this program encodes, carrying 0x12, not 'imon'"},
  };
  for (const Case& c : cases) {
    const TrainsReading reading = c.read(c.text);
    EXPECT_EQ(reading.error, c.error) << c.text;
    EXPECT_TRUE(reading.trains.empty()) << c.text;
  }
}

TEST(FormatReaders, EachIsRecognisedByItsStartAndNoOtherTakesIt) {
  const std::pair<const char*, const char*> cases[] = {
      {"0000 006D 0000 0001 0015 0040", "pronto"},
      {"\n0100 006d 0001 0000\n0156 00ab", "pronto"},
      {"sendir,1:1,1,38000,1,1,342,171", "sendir"},
      {"# tv\nSENDIR,1:1,1,38000,1,1,342,171", "sendir"},
      {"Filetype: IR signals file\nVersion: 1\n", "ir"},
      {"name: Power\ntype: raw", "ir"},
      {"# tv\n[[protocols]]\nname = \"tv\"", "keymap"},
      {"[D][remote.raw:041]:   Received Raw: 9000, -4500, 560", "raw"},
      {"uint16_t rawData[3] = {2400, 600, 1200};", "raw"},
      {"9000, 4500, 560", "raw"},
      {"- remote_transmitter.transmit_raw:", "raw"},
      {"26000a0000011289113411000d050000", "broadlink"},
      {"JgAKAAABEokRNBEADQUAAA==", "broadlink"},
      // Not theirs: the program's own forms keep their readers.
      {"+9000 -4500 +560", "mode2"},
      {"01 85 00 C2", "timer"},
      {"0185", "timer"},
      {"9000 4500", "timer"},
      {"9000, 4500", "timer"},
      {"[init]\nResult=", "timer"},
  };
  for (const auto& [text, name] : cases) {
    std::string plain = text;
    MakeInputPlain(plain);
    EXPECT_EQ(RecogniseInput({}, plain).name, std::string(name)) << text;
  }
}

}  // namespace
}  // namespace tavik
