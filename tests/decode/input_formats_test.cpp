// The one door: the text made plain, each input recognised by its start, and
// a forced or recognised reader's trains made the durations "Calc" shows.
#include "decode/input_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "support/recording_prompter.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::RecordingPrompter;

TEST(InputDoor, MakesTheTextPlainOnce) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xEF\xBB\xBFpulse 1\r\nspace 2\rpulse 3\n", "pulse 1\nspace 2\npulse 3\n"},
      {"a\r\r\nb", "a\n\nb"},
      {"\r", "\n"},
      {"no change\n", "no change\n"},
      {"mid\xEF\xBB\xBF", "mid\xEF\xBB\xBF"},
      {"\xEF\xBB\xBF", ""},
  };
  for (const auto& [given, plain] : cases) {
    std::string text = given;
    MakeInputPlain(text);
    EXPECT_EQ(text, plain) << given;
  }
}

TEST(InputDoor, RecognisesEachFormatByItsStart) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\9.00/4.50", "durations"},
      {"  /4.50\\0.56", "durations"},
      {"# a capture\npulse 9000\nspace 4500", "mode2"},
      {"+9000 -4500 +560", "mode2"},
      {"R: 01 85 00 C2", "timer"},
      {"01 85 00 C2", "timer"},
      {"", "timer"},
  };
  for (const auto& [text, name] : cases) {
    EXPECT_EQ(RecogniseInput({}, text).name, name) << text;
  }
  EXPECT_EQ(RecogniseInput("tv.IRD", "pulse 9000").name, std::string("ird"));
}

TEST(InputDoor, EveryReaderIsListedAndFoundByItsName) {
  const std::string list = InputReaderList();
  for (const InputReader& reader : InputReaders()) {
    EXPECT_EQ(InputReaderNamed(reader.name), &reader);
    EXPECT_NE(list.find(std::string(reader.name) + " "), std::string::npos) << reader.name;
    EXPECT_NE(list.find(reader.title), std::string::npos) << reader.name;
    EXPECT_EQ(reader.kind == InputKind::kTrains, reader.read != nullptr) << reader.name;
  }
  EXPECT_EQ(InputReaderNamed("list"), nullptr);
}

TEST(InputDoor, CalcTakesEveryFormatWithAByteOrderMarkAndAnyLineEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xEF\xBB\xBF\\9.00/4.50\r\n", "\\9.00/4.50"},
      {"\xEF\xBB\xBFpulse 9000\r\nspace 4500\r\npulse 560\r\n", "\\9.000/4.500\\0.560"},
      {"\xEF\xBB\xBFR: 01 85\rR: 00 C2\r", "\\9.00/4.49"},
  };
  for (const auto& [text, durations] : cases) {
    RecordingPrompter prompter;
    EXPECT_EQ(InputToDurations(text, 0.0000231481, prompter), durations) << text;
    EXPECT_TRUE(prompter.errors.empty()) << text;
  }
}

TEST(InputDoor, OpenReadsOtherFormatsAndTimingFilesAlike) {
  testing::TempDir dir;
  TStoreData store;
  TIRTime record;
  ASSERT_EQ(
      LoadInputFile(dir.Write("press.mode2", "pulse 9000\nspace 4500\npulse 560\n"), store, record),
      "");
  EXPECT_EQ(store.ResultText, "\\9.000/4.500\\0.560");
  EXPECT_EQ(store.TimerText, "");

  TStoreData timing;
  ASSERT_EQ(LoadInputFile(dir.Write("old.txt", "[init]\nResult=\\1.00/2.00\n"), timing, record),
            "");
  EXPECT_EQ(timing.ResultText, "\\1.00/2.00");

  TStoreData bad;
  EXPECT_EQ(LoadInputFile(dir.Write("bad.mode2", "pulse 9000\nspace x\n"), bad, record),
            "Data error space x! Index 2");
  EXPECT_NE(LoadInputFile(dir.File("missing.mode2"), bad, record), "");
}

}  // namespace
}  // namespace tavik
