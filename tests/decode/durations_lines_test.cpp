// The durations text split into the memo's short lines and joined back.
#include "decode/durations_lines.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

struct SplitCase {
  const char* line;
  int per_line;
  const char* lines;
};

TEST(DurationsLines, SplitBreaksBeforeEveryNthItemAndJoinGivesTheLineBack) {
  const SplitCase cases[] = {
      {"", 2, ""},
      {"\\9.00", 2, "\\9.00"},
      {"\\9.00/4.50", 2, "\\9.00/4.50"},
      {"\\9.00/4.50\\0.56", 2, "\\9.00/4.50\n\\0.56"},
      {"\\9.00/4.50\\0.56/1.69\\0.56", 2, "\\9.00/4.50\n\\0.56/1.69\n\\0.56"},
      {"\\1/2\\3/4\\5/6\\7/8\\9", 8, "\\1/2\\3/4\\5/6\\7/8\n\\9"},
      {" \\1 /2 ", 1, " \\1 \n/2 "},  // blanks stay where they were
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitDurationsLines(c.line, c.per_line), c.lines);
    EXPECT_EQ(JoinDurationsLines(c.lines), c.line);
  }
}

TEST(DurationsLines, JoinKeepsBreaksThatStandElsewhere) {
  EXPECT_EQ(JoinDurationsLines("\\9.00\r\n/4.50"), "\\9.00/4.50");
  EXPECT_EQ(JoinDurationsLines("\\9.\n00/4.50\n"), "\\9.\n00/4.50\n");
  EXPECT_EQ(JoinDurationsLines("\n\n\\1"), "\n\\1");
}

}  // namespace
}  // namespace tavik
