// The remote file: remotes of real keys written to a file and read back
// unchanged, a text written by hand, and every way a text or a remote can be
// wrong, each with its message.
#include "decode/remote_file.h"

#include <gtest/gtest.h>

#include <cmath>

#include "decode/capture_trains.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

RemoteKey Key(const char* name, std::optional<int> carrier_hz, const testing::Microseconds& us) {
  RemoteKey key{name, carrier_hz, {}};
  for (const std::int32_t t : us) key.durations_ms.push_back(t / 1000.0);
  return key;
}

// The remote covers what the file must keep: a name with blanks and parentheses, the same key name
// twice (KEY_POWER, KEY_VOLUMEUP), a key with no carrier, and the carriers 1 and kLargestCarrierHz
// at the ends of the range. "odd" and "tiny" sit at positions 6 and 7 with no durations, so a
// caller must fill those before the remote can be written.
Remote LearnedRemote() {
  return {"Living room TV (upstairs)",
          {Key("KEY_POWER", 38000, testing::Held("nec:0x48", 2, 40000)),
           Key("KEY_POWER", 38000,
               testing::Joined({testing::Frame("nec:0x48"), testing::kNecRepeatFrame}, 40000)),
           Key("KEY_VOLUMEUP", 36000, testing::Rc5Frame(0x1e, 0x10, true)),
           Key("KEY_VOLUMEUP", 36000, testing::Rc5Frame(0x1e, 0x10, false)),
           Key("sony_mute", std::nullopt, testing::Held("sony12:0x10015", 3, 20000)),
           Key("temp_22", 38000, testing::AcFrame(testing::kAcBytes)),
           // Durations from timer counts are no whole microseconds.
           Key("odd", 1, {}), Key("tiny", kLargestCarrierHz, {})}};
}

TEST(RemoteFile, ARemoteReadsBackFromItsFileUnchanged) {
  Remote remote = LearnedRemote();
  // Values like 0.1 + 0.2 and 8.999999999999998 are only read back as the same doubles if the
  // writer keeps every significant digit; with fewer, the equality check below would fail.
  remote.keys[6].durations_ms = {0.1 + 0.2, 8.999999999999998, 1e-7, 123456.789, 0.5625};
  // 5e-324 is the smallest positive subnormal double: it is still above 0, so it is a valid
  // duration, and it must survive the trip through text.
  remote.keys[7].durations_ms = {5e-324};
  // The write must succeed before its text is used: on an error the text is empty.
  const RemoteText written = WriteRemote(remote);
  ASSERT_EQ(written.error, "");
  const testing::TempDir dir;
  const std::string path = dir.Write("tv.remote", written.text);
  // The text goes through a real file, so reading what was saved is covered as well as reading a
  // string.
  const ReadRemote read = ReadRemoteText(testing::TempDir::Read(path));
  ASSERT_EQ(read.error, "");
  ASSERT_TRUE(read.remote);
  EXPECT_EQ(*read.remote, remote);
  // Writing the remote that was read gives the same bytes again, so a remote can be read and saved
  // any number of times without its file changing.
  EXPECT_EQ(WriteRemote(*read.remote).text, written.text);
  // A remote without keys is a remote too.
  EXPECT_EQ(ReadRemoteText(WriteRemote({"empty", {}}).text).remote, (Remote{"empty", {}}));
}

// The reader must accept what a person may type: comment lines, blank lines, CRLF and lone CR line
// ends, blanks around the header, and tabs or several blanks between a word and its value.
TEST(RemoteFile, ATextWrittenByHandReads) {
  const std::string text =
      "\xEF\xBB\xBF# my remote\r\n"
      "\r\n"
      "  tavik remote 1  \r\n"
      "remote \t Box  two \r\n"
      "# the power key, pressed twice\r"
      "key\tKEY_POWER\n"
      "durations 9  4.5\t0.56 \n"
      "\n"
      "key KEY_POWER\n"
      "carrier 38000\n"
      "durations 9.01 4.49 0.57";
  const ReadRemote read = ReadRemoteText(text);
  ASSERT_EQ(read.error, "");
  // The name keeps its inner double blank but loses the trailing one. The first key has no carrier
  // line, so its carrier is nullopt.
  const Remote expected = {
      "Box  two",
      {{"KEY_POWER", std::nullopt, {9, 4.5, 0.56}}, {"KEY_POWER", 38000, {9.01, 4.49, 0.57}}}};
  EXPECT_EQ(read.remote, expected);
}

TEST(RemoteFile, ABadTextSaysWhichLineAndWhatWasExpected) {
  const std::string head = "tavik remote 1\nremote tv\n";
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "Line 1: expected \"tavik remote 1\""},
      {"# only a comment\n\n", "Line 3: expected \"tavik remote 1\""},
      {"tavik remote 2\n", "Line 1: expected \"tavik remote 1\""},
      {"tavik remote 1\n",
       "Line 2: expected \"remote\" and the remote's name without control characters"},
      {"tavik remote 1\nremote\n",
       "Line 2: expected \"remote\" and the remote's name without control characters"},
      {"tavik remote 1\nname tv\n",
       "Line 2: expected \"remote\" and the remote's name without control characters"},
      {"tavik remote 1\nremote tv\x03\n",
       "Line 2: expected \"remote\" and the remote's name without control characters"},
      {head + "key up\x7f\n",
       "Line 3: expected \"key\" and a key name without blanks or control characters"},
      {head + "durations 1 2\n",
       "Line 3: expected \"key\" and a key name without blanks or control characters"},
      {head + "key\n",
       "Line 3: expected \"key\" and a key name without blanks or control characters"},
      {head + "key KEY UP\n",
       "Line 3: expected \"key\" and a key name without blanks or control characters"},
      {head + "key up\n", "Line 4: expected \"durations\" and the key's durations in ms"},
      {head + "key up\ncarrier 38000\n\n",
       "Line 6: expected \"durations\" and the key's durations in ms"},
      {head + "key up\ndurations\n",
       "Line 4: expected \"durations\" and the key's durations in ms"},
      {head + "key up\ncarrier 0\n",
       "Line 4: expected \"carrier\" and a whole number of Hz from 1 to 1000000"},
      {head + "key up\ncarrier 1000001\n",
       "Line 4: expected \"carrier\" and a whole number of Hz from 1 to 1000000"},
      {head + "key up\ncarrier 38k\n",
       "Line 4: expected \"carrier\" and a whole number of Hz from 1 to 1000000"},
      {head + "key up\ncarrier 99999999999999999999\n",
       "Line 4: expected \"carrier\" and a whole number of Hz from 1 to 1000000"},
      {head + "key up\ndurations 9 0 1\n", "Line 4: expected durations in ms above 0, not \"0\""},
      {head + "key up\ndurations 9 -4.5\n",
       "Line 4: expected durations in ms above 0, not \"-4.5\""},
      {head + "key up\ndurations 9 1e999\n",
       "Line 4: expected durations in ms above 0, not \"1e999\""},
      {head + "key up\ndurations 9 nan\n", "Line 4: expected durations in ms above 0, not \"nan\""},
      {head + "key up\ndurations 9 4,5\n", "Line 4: expected durations in ms above 0, not \"4,5\""},
      {head + "key up\ndurations 9 \x1b[2J\n",
       "Line 4: expected durations in ms above 0, not \"\\x1B[2J\""},
      {head + "key up\ndurations 1\ncarrier 38000\n",
       "Line 5: expected \"key\" and a key name without blanks or control characters"},
  };
  // Each case must give no remote and exactly its message; SCOPED_TRACE shows the text of a
  // failing case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const ReadRemote read = ReadRemoteText(c.text);
    EXPECT_FALSE(read.remote);
    EXPECT_EQ(read.error, c.error);
  }
}

// Each remote here could not be written as text that reads back to it: no name, a name with an
// edge blank or a newline (which would start a line "key x"), a key name with a blank, carrier 0,
// no durations, or a zero or NaN duration.
TEST(RemoteFile, ARemoteThatWouldNotReadBackIsNotWritten) {
  const RemoteKey up = {"up", 38000, {9, 4.5}};
  const struct {
    Remote remote;
    std::string error;
  } cases[] = {
      {{"", {up}}, "The remote has no name"},
      {{" tv", {up}},
       "The remote's name \" tv\" cannot be written: it starts or ends with a blank or holds a "
       "control character"},
      {{"tv\nkey x", {up}},
       "The remote's name \"tv\\nkey x\" cannot be written: it starts or ends with a blank or "
       "holds a control character"},
      {{"tv", {{"", 38000, {1}}}}, "A key has no name"},
      {{"tv", {{"KEY UP", 38000, {1}}}},
       "A key's name \"KEY UP\" cannot be written: it holds a blank or a control character"},
      {{"tv", {{"up", 0, {1}}}}, "Key up: its carrier 0 Hz is not from 1 to 1000000 Hz"},
      {{"tv", {{"up", 38000, {}}}}, "Key up: it has no durations"},
      {{"tv", {{"up", 38000, {9, 0}}}}, "Key up: 0 ms is not a duration above 0"},
      {{"tv", {{"up", std::nullopt, {9, std::nan("")}}}},
       "Key up: nan ms is not a duration above 0"},
  };
  // A refused remote gives no text at all, only the message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const RemoteText written = WriteRemote(c.remote);
    EXPECT_EQ(written.text, "");
    EXPECT_EQ(written.error, c.error);
  }
}

}  // namespace
}  // namespace tavik
