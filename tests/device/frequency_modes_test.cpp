// Frequency codes, the frequency menu and the operating-mode table.
#include "device/frequency_modes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace tavik {

void PrintTo(const ModeChecks& c, std::ostream* os) {
  *os << "{freq " << c.detect_frequency << ", ir " << c.detect_ir_code << ", tsop "
      << c.repeater_tsop << ", irda " << c.repeater_irda << "}";
}
void PrintTo(const ModeState& s, std::ostream* os) {
  PrintTo(s.checks, os);
  *os << " flags " << std::hex << int(s.flags);
}

namespace {

TEST(Frequencies, EachCodeNamesItsItemAndPanel) {
  const char* captions[] = {"30kHz", "33kHz", "36kHz", "37kHz", "38kHz", "40kHz", "56kHz"};
  for (std::size_t i = 0; i < 7; ++i) {
    const std::uint8_t code = static_cast<std::uint8_t>(1u << i);
    const FrequencyMenu menu = FrequencyMenuFor(code, 0);
    EXPECT_EQ(menu.checked, i);
    EXPECT_EQ(menu.name, captions[i]);
    EXPECT_EQ(menu.panel_text, std::string(" ") + captions[i] + " ");
  }
}

TEST(Frequencies, UnknownCodesCheckNothingAndLeaveTwoBlanks) {
  for (std::uint8_t code : {0x00, 0x80, 0x11, 0x03, 0xFF}) {
    const FrequencyMenu menu = FrequencyMenuFor(code, 0);
    EXPECT_FALSE(menu.checked) << int(code);
    EXPECT_EQ(menu.name, "");
    EXPECT_EQ(menu.panel_text, "  ");
  }
}

TEST(Frequencies, ModeChecksFollowTheFlagBits) {
  struct Case {
    std::uint8_t flags;
    ModeChecks checks;
  };
  const Case cases[] = {
      {0x00, {false, false, false, false}}, {0x40, {true, false, false, false}},
      {0x04, {false, true, false, false}},  {0x08, {false, true, false, false}},
      {0x0C, {false, true, false, false}},  {0x02, {false, false, true, false}},
      {0x80, {false, false, false, true}},  {0xC0, {true, false, false, true}},
      {0x0E, {false, true, true, false}},   {0x31, {false, false, false, false}},
      {0xFF, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModeChecksFromFlags(c.flags), c.checks) << std::hex << int(c.flags);
    EXPECT_EQ(FrequencyMenuFor(0x10, c.flags).modes, c.checks) << std::hex << int(c.flags);
  }
}

TEST(Frequencies, FrameCarriesCodeAndFlags) {
  EXPECT_EQ(FrequencyModeFrame(0x10, 0x00), std::string("\x02\x10\x00", 3));
  EXPECT_EQ(FrequencyModeFrame(0x80, 0xC0), std::string("\x02\x80\xC0", 3));
}

// Marks in menu order: Detect frequency, Dectect IR code, Repeater TSOP, Repeater IRDA.
constexpr ModeChecks Marks(bool f, bool ir, bool tsop, bool irda) {
  return {f, ir, tsop, irda};
}

struct ModeCase {
  const char* name;
  ModeItem item;
  ModeChecks before;
  std::uint8_t flags_before;
  ModeChecks after;
  std::uint8_t flags_after;
};

// Every row of the table, switched on and off, with the marks "left as it was"
// both set and clear, and with stray flag bits that the masks must keep or drop.
const ModeCase kModeCases[] = {
    {"freq on, irda off stays", ModeItem::kDetectFrequency, Marks(false, true, true, false), 0x0E,
     Marks(true, false, false, false), 0x40},
    {"freq on, irda on stays", ModeItem::kDetectFrequency, Marks(false, true, false, true), 0x8C,
     Marks(true, false, false, true), 0xC0},
    {"freq on keeps bits 0,4,5,7", ModeItem::kDetectFrequency, Marks(false, false, false, false),
     0xBF, Marks(true, false, false, false), 0xF1},
    {"freq off clears irda", ModeItem::kDetectFrequency, Marks(true, false, false, true), 0xC0,
     Marks(false, false, false, false), 0x00},
    {"freq off keeps others", ModeItem::kDetectFrequency, Marks(true, true, true, false), 0xCE,
     Marks(false, true, true, false), 0x0E},

    {"ir on, tsop on stays", ModeItem::kDetectIrCode, Marks(true, false, true, true), 0xC2,
     Marks(false, true, true, false), 0x0E},
    {"ir on, tsop off stays", ModeItem::kDetectIrCode, Marks(true, false, false, false), 0x40,
     Marks(false, true, false, false), 0x0C},
    {"ir off", ModeItem::kDetectIrCode, Marks(true, true, true, true), 0xCE,
     Marks(true, false, true, true), 0xC2},
    {"ir off from one bit", ModeItem::kDetectIrCode, Marks(false, true, false, false), 0x04,
     Marks(false, false, false, false), 0x00},

    {"tsop on, ir on stays", ModeItem::kRepeaterTsop, Marks(true, true, false, true), 0xCC,
     Marks(false, true, true, false), 0x0E},
    {"tsop on, ir off stays", ModeItem::kRepeaterTsop, Marks(true, false, false, false), 0x40,
     Marks(false, false, true, false), 0x02},
    {"tsop off", ModeItem::kRepeaterTsop, Marks(true, true, true, true), 0xCE,
     Marks(true, true, false, true), 0xCC},

    {"irda on from nothing", ModeItem::kRepeaterIrda, Marks(false, false, false, false), 0x00,
     Marks(true, false, false, true), 0xC0},
    {"irda on from ir and tsop", ModeItem::kRepeaterIrda, Marks(false, true, true, false), 0x0E,
     Marks(true, false, false, true), 0xC0},
    {"irda off keeps freq on", ModeItem::kRepeaterIrda, Marks(true, false, false, true), 0xC0,
     Marks(true, false, false, false), 0x40},
    {"irda off keeps the rest", ModeItem::kRepeaterIrda, Marks(false, true, true, true), 0x8E,
     Marks(false, true, true, false), 0x0E},
};

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, SwitchGivesMarksAndFlags) {
  const ModeCase& c = GetParam();
  const ModeState expected{c.after, c.flags_after};
  EXPECT_EQ(SwitchModeItem(c.item, c.before, c.flags_before), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ModeTable, ::testing::ValuesIn(kModeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

// Clicks from the start state, each one feeding the next.
TEST(ModeSequences, IrCodeAndTsopTogetherGive0E) {
  ModeState s;
  s = SwitchModeItem(ModeItem::kRepeaterTsop, s.checks, s.flags);
  s = SwitchModeItem(ModeItem::kDetectIrCode, s.checks, s.flags);
  EXPECT_EQ(s, (ModeState{Marks(false, true, true, false), 0x0E}));
  s = SwitchModeItem(ModeItem::kDetectFrequency, s.checks, s.flags);
  EXPECT_EQ(s, (ModeState{Marks(true, false, false, false), 0x40}));
}

TEST(ModeSequences, RepeaterIrdaFromAnyStateGivesC0AndOffGives40) {
  for (int marks = 0; marks < 8; ++marks) {
    for (std::uint8_t flags : {0x00, 0x02, 0x0C, 0x0E, 0x40, 0x4E}) {
      const ModeChecks before = Marks(marks & 1, marks & 2, marks & 4, false);
      const ModeState on = SwitchModeItem(ModeItem::kRepeaterIrda, before, flags);
      EXPECT_EQ(on, (ModeState{Marks(true, false, false, true), 0xC0}));
      const ModeState off = SwitchModeItem(ModeItem::kRepeaterIrda, on.checks, on.flags);
      EXPECT_EQ(off, (ModeState{Marks(true, false, false, false), 0x40}));
    }
  }
}

// After a report showed "Detect frequency" while the program's own flags are 0,
// the click judges the mark it sees: it switches the item off and sends 00.
TEST(ModeSequences, ClickAfterReportActsOnTheShownMark) {
  const ModeChecks shown = FrequencyMenuFor(0x10, 0x40).modes;
  const ModeState s = SwitchModeItem(ModeItem::kDetectFrequency, shown, 0x00);
  EXPECT_EQ(s, (ModeState{Marks(false, false, false, false), 0x00}));
  EXPECT_EQ(FrequencyModeFrame(0x10, s.flags), std::string("\x02\x10\x00", 3));
}

}  // namespace
}  // namespace tavik
