// A log selection made fit for the timer data memo.
#include "decode/log_selection.h"

#include <gtest/gtest.h>

namespace tavik {
namespace {

struct SelectionCase {
  const char* selection;
  std::optional<std::string> timer_data;
};

TEST(LogSelection, SeparatorsBecomeLineBreaksAndBlankSelectionsNothing) {
  const SelectionCase cases[] = {
      {"01 85 00 C2", "01 85 00 C2"},
      {" 01 85 \xE2\x80\xA9", " 01 85 \n"},
      {"01 \xE2\x80\xA9"
       "85\xE2\x80\xA8"
       "00",
       "01 \n85\n00"},
      {"a\xE2\x80\xAA", "a\xE2\x80\xAA"},  // another character of the same lead stays
      {"\xE2\x80", "\xE2\x80"},            // a cut-off sequence stays as it is
      {"", std::nullopt},
      {" \t\r\n", std::nullopt},
      {"\xE2\x80\xA9 \xE2\x80\xA9", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    EXPECT_EQ(TimerDataFromSelection(c.selection), c.timer_data);
  }
}

}  // namespace
}  // namespace tavik
