// The frequency, mode, status and thermometer commands end to end: real windows
// offscreen, the real serial code and the simulated device on a pseudo-terminal.
#include <QAction>
#include <array>
#include <functional>

#include "base/number_format.h"
#include "base/settings.h"
#include "decode/decoder.h"
#include "decode/durations.h"
#include "decode/timer_data.h"
#include "device/status_report.h"
#include "serial/serial_fixture.h"
#include "support/recording_prompter.h"
#include "tools/devsim/ir_capture.h"

namespace tavik::testing {
namespace {

std::string Frame(std::initializer_list<int> values) {
  std::string frame;
  for (const int value : values) frame += static_cast<char>(value);
  frame.resize(10, '\0');
  return frame;
}

QString Hex(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes) text += FormatHexByte(static_cast<std::uint8_t>(byte)) + " ";
  if (!text.empty()) text.pop_back();
  return QString::fromStdString(text);
}

struct Menu {
  std::array<bool, 7> frequencies{};  // 30 to 56 kHz
  std::array<bool, 4> modes{};        // in menu order
  QString panel;
  friend bool operator==(const Menu&, const Menu&) = default;
};

void PrintTo(const Menu& menu, std::ostream* out) {
  for (const bool on : menu.frequencies) *out << on;
  *out << " / ";
  for (const bool on : menu.modes) *out << on;
  *out << " / '" << menu.panel.toStdString() << "'";
}

class DeviceLink : public SerialWindowTest {
 protected:
  Menu Shown() {
    Menu menu;
    const char* frequencies[] = {"30kHz", "33kHz", "36kHz", "37kHz", "38kHz", "40kHz", "56kHz"};
    for (std::size_t i = 0; i < menu.frequencies.size(); ++i)
      menu.frequencies[i] = Item(frequencies[i])->isChecked();
    const char* modes[] = {"Detect frequency", "Dectect IR code", "Repeater TSOP", "Repeater IRDA"};
    for (std::size_t i = 0; i < menu.modes.size(); ++i) menu.modes[i] = Item(modes[i])->isChecked();
    menu.panel = Form().StatusPanel(MainWindow::kCarrierPanel);
    return menu;
  }

  // The log's lines above the newest reply line, newest first.
  QStringList LinesAboveReply() {
    QStringList above;
    for (const QString& line : Log()) {
      if (line.startsWith("R: ")) break;
      above << line;
    }
    return above;
  }

  // Every "R: " line of the newest reply, joined oldest first.
  QString NewestReply() {
    const QStringList lines = Log();
    qsizetype at = 0;
    while (at < lines.size() && !lines[at].startsWith("R: ")) ++at;
    QStringList parts;
    for (; at < lines.size() && lines[at].startsWith("R: "); ++at) parts.prepend(lines[at].mid(3));
    return parts.join(' ');
  }
};

// Counts as the simulator measures a carrier: nominal, +1, nominal, -1, again and again.
std::vector<std::string> PeriodLinesNewestFirst(int nominal) {
  constexpr int kJitter[] = {0, 1, 0, -1};
  std::vector<std::string> lines;
  for (int i = 19; i >= 0; --i) {
    const int count = nominal + kJitter[i % 4];
    lines.push_back(
        PeriodLine(static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xFF)));
  }
  return lines;
}

TEST_F(DeviceLink, StatusFollowsTheDeviceAndReadsInOrderFromTheTop) {
  ASSERT_TRUE(Run("56kHz"));
  ASSERT_TRUE(Run("Repeater IRDA"));  // the device now runs 56 kHz with flags C0
  Form().SetFrequencyMenu(0x01, 0x00);
  Session().SetModeFlags(0x0E);  // what the program sends next differs from the device

  ASSERT_TRUE(Run("Get status"));
  EXPECT_EQ(Shown(), (Menu{{false, false, false, false, false, false, true},
                           {true, false, false, true},
                           " 56kHz "}));
  EXPECT_EQ(Session().CarrierCode(), 0x40);
  EXPECT_EQ(Session().ModeFlags(), 0x0E);

  QStringList expected = {"Flag0: 01000000 Flag1: 11000000", "PortB: 00101101 PortD: 01100011"};
  for (const std::string& line : PeriodLinesNewestFirst(197))
    expected << QString::fromStdString(line);
  expected << "";
  EXPECT_EQ(expected[2], "IR Hi:  0, Lo:196, F=   56.424 kHz");  // the twentieth pair
  EXPECT_EQ(LinesAboveReply(), expected);
  const QString reply = NewestReply();
  EXPECT_TRUE(reply.startsWith("03 2D 63 40 C0 00 C5 00 C6 00 C5 00 C4")) << reply.toStdString();
  EXPECT_EQ(reply.size(), 47 * 3 - 1);
  const QStringList log = Log();
  const qsizetype reply_lines = log.mid(expected.size()).indexOf("S: 10B");
  EXPECT_GE(reply_lines, 1);
  EXPECT_EQ(boxes_.beeps(), 0);

  // Choosing a frequency derives the mode marks from the program's own flags again.
  ASSERT_TRUE(Run("38kHz"));
  EXPECT_EQ(sim_.ReceivedFrames().back(), Frame({0x02, 0x10, 0x0E}));
  EXPECT_EQ(Shown(), (Menu{{false, false, false, false, true, false, false},
                           {false, true, true, false},
                           " 38kHz "}));
}

TEST_F(DeviceLink, StatusWithMenuUpdateOffOnlyLogs) {
  dir_.Write("tavik.ini",
             "[init]\nport=" + sim_.SlavePath() + "\nautoopen=0\nUpdateMenuFromStatus=0\n");
  Session().SetCarrierCode(0x02);
  ASSERT_TRUE(Run("Get status"));
  EXPECT_EQ(Shown(), Menu{});
  EXPECT_EQ(Session().CarrierCode(), 0x02);
  const QStringList above = LinesAboveReply();
  ASSERT_EQ(above.size(), 23);
  EXPECT_EQ(above[0], "Flag0: 00010000 Flag1: 00000000");
  EXPECT_EQ(above[2], "IR Hi:  1, Lo: 34, F=   38.135 kHz");  // 291 - 1 counts
  EXPECT_EQ(above[21], "IR Hi:  1, Lo: 35, F=   38.004 kHz");
}

TEST_F(DeviceLink, StatusOfAnyOtherLengthDecodesNothingAndRestoresTheDisplayMode) {
  for (const int change : {-1, 1}) {
    SCOPED_TRACE(change);
    SetBehaviour([change](devsim::Behaviour& b) { b.length_change = change; });
    Session().SetDisplayMode(kDisplayText);
    ASSERT_TRUE(Run("Get status"));
    EXPECT_EQ(Session().DisplayMode(), kDisplayText);
    EXPECT_EQ(Session().Received().Count(), 47 + change);
    EXPECT_TRUE(Log().filter("Flag0").isEmpty());
    EXPECT_TRUE(NewestReply().startsWith("03 2D 63 10 00 01 23"));  // shown in hex all the same
    EXPECT_EQ(Shown(), Menu{});
    EXPECT_EQ(Session().CarrierCode(), 16);
  }
  EXPECT_EQ(boxes_.beeps(), 1);  // the short reply timed out
}

const QString kReading21 = QString::fromUtf8("Temperature: 21.13 \u00B0C");

TEST_F(DeviceLink, SetConfigurationAnsweredYesChangesTheNextReadingNoSendsNothing) {
  ASSERT_TRUE(Run("Get temperature"));
  EXPECT_EQ(LinesAboveReply(),
            QStringList({"User TH: 75 User TL: 70", "Config byte: 01011111", kReading21, ""}));

  const std::size_t frames = sim_.ReceivedFrames().size();
  const QStringList before = Log();
  ASSERT_TRUE(Run("Set Configuration"));  // answered No
  EventsUntil([] { return false; }, 200);
  EXPECT_EQ(sim_.ReceivedFrames().size(), frames);
  EXPECT_EQ(Log(), before);

  boxes_.AnswerNext(IDYES);
  ASSERT_TRUE(Run("Set Configuration"));
  EXPECT_EQ(sim_.ReceivedFrames().back(), Frame({0x0B, 0x00, 0x00, 0x7F}));
  EXPECT_EQ(sim_.ThermometerSettings(), (std::array<std::uint8_t, 3>{0x00, 0x00, 0x7F}));
  ASSERT_TRUE(Run("Get temperature"));
  EXPECT_EQ(LinesAboveReply(),
            QStringList({"User TH: 0 User TL: 0", "Config byte: 01111111", kReading21, ""}));
  EXPECT_EQ(boxes_.Texts(BoxKind::kQuestion),
            std::vector<QString>({"Are you sure?", "Are you sure?"}));
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(DeviceLink, TemperatureFaultsAndReplyLengths) {
  const QString user = "User TH: 75 User TL: 70";
  const QString config = "Config byte: 01011111";
  const struct {
    const char* name;
    std::int16_t sixteenths;
    devsim::ThermometerFaults faults;
    int length_change;
    QStringList above;
  } cases[] = {
      {"negative",
       -162,
       {},
       0,
       {user, config, QString::fromUtf8("Temperature: -10.13 \u00B0C"), ""}},
      {"read error", 0x0152, {.read_error = true}, 0, {user, config, "Temperature read error!"}},
      {"wrong CRC", 0x0152, {.wrong_crc = true}, 0, {user, config, kReading21, "CRC Error!", ""}},
      {"11 bytes", 0x0152, {}, -1, {"Receive error!"}},
      {"13 bytes", 0x0152, {}, 1, {user, config, kReading21, ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.SetTemperature(c.sixteenths);
    sim_.SetThermometerFaults(c.faults);
    SetBehaviour([&c](devsim::Behaviour& b) { b.length_change = c.length_change; });
    ASSERT_TRUE(Run("Get temperature"));
    EXPECT_EQ(LinesAboveReply(), c.above);
    EXPECT_EQ(NewestReply().size(), (12 + c.length_change) * 3 - 1);
  }
}

TEST_F(DeviceLink, RomDataAddsALineOnlyForAWrongCrc) {
  for (const bool wrong : {false, true}) {
    SCOPED_TRACE(wrong);
    sim_.SetThermometerFaults({.wrong_crc = wrong});
    ASSERT_TRUE(Run("Get ROM data"));
    const QString reply = NewestReply();
    EXPECT_TRUE(reply.startsWith("28 A2 19 4C 05 00 00")) << reply.toStdString();
    EXPECT_EQ(LinesAboveReply(), wrong ? QStringList({"CRC Error!"}) : QStringList());
  }
}

// Triggered as a user triggers them: a checkable item toggles itself first.
TEST_F(DeviceLink, FrequencyAndModeItemsSendTheirFrameAndSetTheMarks) {
  const struct {
    const char* item;
    std::string frame;
    Menu shown;
  } steps[] = {
      {"40kHz", Frame({0x02, 0x20, 0x00}), {{0, 0, 0, 0, 0, 1, 0}, {}, " 40kHz "}},
      {"Dectect IR code",
       Frame({0x02, 0x20, 0x0C}),
       {{0, 0, 0, 0, 0, 1, 0}, {0, 1, 0, 0}, " 40kHz "}},
      {"Repeater TSOP",
       Frame({0x02, 0x20, 0x0E}),
       {{0, 0, 0, 0, 0, 1, 0}, {0, 1, 1, 0}, " 40kHz "}},
      {"Repeater IRDA",
       Frame({0x02, 0x20, 0xC0}),
       {{0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1}, " 40kHz "}},
      {"Repeater IRDA",
       Frame({0x02, 0x20, 0x40}),
       {{0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0}, " 40kHz "}},
      {"30kHz", Frame({0x02, 0x01, 0x40}), {{1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0}, " 30kHz "}},
      {"30kHz",  // a checked frequency stays checked
       Frame({0x02, 0x01, 0x40}),
       {{1, 0, 0, 0, 0, 0, 0}, {1, 0, 0, 0}, " 30kHz "}},
      {"Detect frequency", Frame({0x02, 0x01, 0x00}), {{1, 0, 0, 0, 0, 0, 0}, {}, " 30kHz "}},
  };
  std::size_t sent = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(sent);
    ASSERT_TRUE(Run(step.item));
    ASSERT_TRUE(sim_.WaitForFrames(++sent, 3000));
    EXPECT_EQ(sim_.ReceivedFrames().back(), step.frame);
    EXPECT_EQ(Shown(), step.shown);
    EXPECT_EQ(sim_.FreqCode(), static_cast<std::uint8_t>(step.frame[1]));
    EXPECT_EQ(sim_.ModeFlags(), static_cast<std::uint8_t>(step.frame[2]));
    EXPECT_EQ(NewestReply(), "02 4B");
  }
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(DeviceLink, CapturedIrCodeInTheLogDecodesBackToItsBytes) {
  ASSERT_TRUE(Run("Open COM port"));
  EXPECT_FALSE(sim_.CaptureIrCode());  // not in "Dectect IR code" mode
  ASSERT_TRUE(Run("Dectect IR code"));
  ASSERT_TRUE(sim_.CaptureIrCode());
  // The acknowledgement of the mode frame stands right below the captured counts.
  const QString wire = Hex(devsim::CapturedIrCode());
  ASSERT_TRUE(EventsUntil([&] { return NewestReply() == "02 4B " + wire; }))
      << NewestReply().toStdString();
  const std::string timer_data = NewestReply().mid(6).toStdString();  // as the user selects it

  RecordingPrompter prompter;
  TIRTime record;
  ParseDurations(ConvertTimerData(timer_data, devsim::kCaptureTimerSeconds, prompter), record,
                 prompter);
  Decode(record, prompter);
  EXPECT_EQ(record.Logic, "00000000 11111111 00010010 11101101 ");
  EXPECT_EQ(record.LogicHex, "0x00 0xFF 0x12 0xED ");
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.questions.empty());
}

}  // namespace
}  // namespace tavik::testing
