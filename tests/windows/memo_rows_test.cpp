// The memos' texts split into rows that fit and joined back: the durations
// text, breaking only between items, and the timer data, only behind a blank.
#include "windows/durations_rows.h"

#include <gtest/gtest.h>

#include "windows/memo_rows.h"
#include "windows/timer_data_rows.h"

namespace tavik {
namespace {

// The row break mark with its line feed, as a row of the memo ends inside a run.
const std::string M = std::string(kRowBreakMark) + "\n";

struct SplitCase {
  std::string text;
  std::size_t row_chars;
  std::string rows;
};

TEST(DurationsLines, SplitBreaksBetweenItemsAndJoinGivesTheLineBack) {
  const SplitCase cases[] = {
      {"", 10, ""},
      {"\\9.00", 2, "\\9" + M + ".0" + M + "0"},
      {"\\9.00/4.50\\0.56", 10, "\\9.00/4.50\n\\0.56"},
      {"\\9.00/4.50\\0.56", 9, "\\9.00\n/4.50\n\\0.56"},
      {"\\9.000/4.500\\0.560/1.690", 13, "\\9.000/4.500\n\\0.560/1.690"},
      {"\\123456789/1", 4, "\\123" + M + "4567" + M + "89/1"},
      {" \\1 /2 ", 3, " \n\\1 \n/2 "},  // blanks stay where they were
      {"\\\xC3\xA4\xC3\xA4/\xC3\xB6", 2, "\\\xC3\xA4" + M + "\xC3\xA4\n/\xC3\xB6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitDurationsRows(c.text, c.row_chars), c.rows);
    EXPECT_EQ(JoinDurationsRows(c.rows), c.text);
  }
}

TEST(DurationsLines, JoinKeepsBreaksThatStandElsewhere) {
  EXPECT_EQ(JoinDurationsRows("\\9.00\r\n/4.50"), "\\9.00/4.50");
  EXPECT_EQ(JoinDurationsRows("\\9.\n00/4.50\n"), "\\9.\n00/4.50\n");
  EXPECT_EQ(JoinDurationsRows("\n\n\\1"), "\n\\1");
  // A mark whose line feed was deleted still goes.
  EXPECT_EQ(JoinDurationsRows("\\12" + std::string(kRowBreakMark) + "34"), "\\1234");
}

TEST(TimerDataLines, SplitBreaksBehindBlanksAndJoinGivesTheTextBack) {
  const SplitCase cases[] = {
      {"01 85 00 C2", 6, "01 85 \n00 C2"},
      {"01 85 00 C2", 5, "01 \n85 \n00 C2"},
      {"01  85 00", 4, "01  \n85 \n00"},
      {"pulse 9000 space 4500", 11, "pulse 9000 \nspace 4500"},
      // Comment lines and "#" tokens are broken only with the mark.
      {"# a b c d e\n01 85 00 C2", 6, "# a b " + M + "c d e\n01 85 \n00 C2"},
      {"01 85 #x yy", 6, "01 \n85 #x \nyy"},
      {"01 #xyzw", 6, "01 #xy" + M + "zw"},
      {"01 85 R: 00", 6, "01 \n85 R: \n00"},
      {"0123456789", 4, "0123" + M + "4567" + M + "89"},
      {"01 85\n00 C2 \n", 6, "01 85\n00 C2 \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SplitTimerDataRows(c.text, c.row_chars), c.rows);
    EXPECT_EQ(JoinTimerDataRows(c.rows), c.text);
  }
}

// Typed text keeps every line break that matters to the readers: a break
// straight after a token (part of it for timer data), before a comment, in one.
TEST(TimerDataLines, JoinKeepsBreaksThatMatter) {
  for (const char* text : {"01 85\n00 C2", "pulse 9000 \n# note\nspace 1", "# note \nspace 1",
                           "01 85 \n\n00 C2", "01 85 \n 00 C2", "R: 01 85 \nR: 00 C2"}) {
    EXPECT_EQ(JoinTimerDataRows(text), text);
  }
  EXPECT_EQ(JoinTimerDataRows("01 85 \n00 C2"), "01 85 00 C2");
}

// Long texts: no row is longer than asked, and the join gives the text back.
TEST(MemoRows, RowsFitAndTheTextComesBack) {
  std::string durations;
  std::string timer_data;
  for (int i = 0; i < 5000; ++i) {
    durations += i % 2 == 0 ? "\\0.560" : "/16.875";
    timer_data += i % 7 == 0 ? "001 C2 " : "00 18 ";
  }
  durations += "\\" + std::string(500, '1');
  timer_data += std::string(500, 'F');
  const std::string rows[] = {SplitDurationsRows(durations, 43),
                              SplitTimerDataRows(timer_data, 43)};
  for (const std::string& text : rows) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string row = text.substr(start, end - start);
      if (row.ends_with(kRowBreakMark)) row.resize(row.size() - kRowBreakMark.size());
      EXPECT_LE(row.size(), 43u) << row;
      start = end + 1;
    }
  }
  EXPECT_EQ(JoinDurationsRows(rows[0]), durations);
  EXPECT_EQ(JoinTimerDataRows(rows[1]), timer_data);
}

}  // namespace
}  // namespace tavik
