// A Linux receiver and transmitter through the real windows offscreen, the
// device played by the preload library: the Device menu's choice from a sysfs
// tree of the test's own, trains logged named and taken to the Decode Line
// window and its graph, a device gone mid-train, and "Send".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lirc.h>
#include <unistd.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lirc_commands.h"
#include "app/lirc_settings.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/train_lines.h"
#include "base/settings.h"
#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "lirc/lirc_train.h"
#include "support/box_recorder.h"
#include "support/fake_lirc.h"
#include "support/named_control.h"
#include "support/temp_dir.h"
#include "windows/capture_table_model.h"
#include "windows/captures_window.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;
using testing::BoxRecorder;
using testing::FakeLirc;
using testing::ReceivedSamples;

std::vector<std::int32_t> Train(const char* code, int repeats = 0) {
  return EncodeTrain(*ParseCode(code).code, repeats);
}

// A sysfs tree as the kernel lays it out, its lirc devices under `dev_root`.
class Sysfs {
 public:
  void Add(const std::string& rc, const std::string& lirc, const std::string& driver) {
    const fs::path folder = dir_.path() / "devices" / rc;
    fs::create_directories(folder / lirc);
    dir_.Write("devices/" + rc + "/uevent", "DRV_NAME=" + driver + "\n");
    dir_.Write("devices/" + rc + "/protocols", "[lirc] nec\n");
    fs::create_directories(dir_.path() / "class" / "rc");
    fs::create_directory_symlink(folder, dir_.path() / "class" / "rc" / rc);
    fs::create_directories(dir_.path() / "class" / "lirc");
    fs::create_directory_symlink(folder / lirc, dir_.path() / "class" / "lirc" / lirc);
  }
  [[nodiscard]] std::string root() const { return dir_.path().string(); }

 private:
  testing::TempDir dir_;
};

// The settings file as the test found it, back at the end.
class SettingsKept {
 public:
  SettingsKept()
      : path_(SettingsFilePath(testing::TestPaths())), text_(testing::TempDir::Read(path_)) {}
  ~SettingsKept() { std::ofstream(path_, std::ios::binary | std::ios::trunc) << text_; }
  [[nodiscard]] LircChoice Choice() const { return ReadLircChoice(path_); }
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string text_;
};

QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* item : menu.actions()) {
    QString caption = QString(item->text()).remove(QLatin1Char('&'));
    if (item->isChecked()) caption += " [x]";
    if (!item->isEnabled()) caption += " (greyed)";
    captions << caption;
  }
  return captions;
}

QAction* ItemStarting(const QMenu& menu, const QString& start) {
  for (QAction* item : menu.actions()) {
    if (QString(item->text()).remove(QLatin1Char('&')).startsWith(start)) return item;
  }
  return nullptr;
}

// The log's lines, top (newest) first.
QStringList LogLines(const MainWindow& form) {
  QStringList lines = form.Log().toPlainText().split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

QTextBlock LineStarting(const MainWindow& form, const QString& start) {
  for (QTextBlock block = form.Log().document()->firstBlock(); block.isValid();
       block = block.next()) {
    if (block.text().startsWith(start)) return block;
  }
  return {};
}

// The main window of a program that finds its lirc devices in `sysfs`, and
// the device played by the preload library as its /dev/lirc0.
class LircWindow : public ::testing::Test {
 public:
  // `transmitter_listed`: the sysfs tree lists a lirc1 too, which /dev lacks.
  void Start(const std::string& role, bool fifo = false, bool transmitter_listed = false) {
    program_.reset();
    device_.reset();  // its end clears the environment the next one sets
    device_ = std::make_unique<FakeLirc>(role, fifo);
    sysfs_ = std::make_unique<Sysfs>();
    sysfs_->Add("rc0", "lirc0", "gpio_ir_recv");
    if (transmitter_listed) sysfs_->Add("rc1", "lirc1", "gpio-ir-tx");
    program_ =
        std::make_unique<Program>(testing::TestPaths(), prompts_, BurstTiming{},
                                  LircPlaces{sysfs_->root(), device_->dir().path().string()});
  }
  MainWindow& Form() { return program_->Main(); }
  DecodeLineWindow& DecodeLine() { return program_->DecodeLine(); }
  QMenu& Menu(LircCommands::Role role) { return Form().findChild<LircCommands*>()->Menu(role); }
  void Choose(LircCommands::Role role, const QString& start) {
    QMenu& menu = Menu(role);
    emit menu.aboutToShow();
    QAction* item = ItemStarting(menu, start);
    ASSERT_NE(item, nullptr) << Captions(menu).join(" | ").toStdString();
    item->trigger();
  }
  QString DevicePath() const { return QString::fromStdString(device_->path()); }
  bool WaitForLine(const QString& start, int ms = 5000) {
    return QTest::qWaitFor([&] { return LineStarting(Form(), start).isValid(); }, ms);
  }

  SettingsKept settings_;
  testing::FakePrompts prompts_;  // made before the program that shows its boxes through it
  std::unique_ptr<Sysfs> sysfs_;
  std::unique_ptr<FakeLirc> device_;
  std::unique_ptr<Program> program_;
};

using Role = LircCommands::Role;

TEST_F(LircWindow, ReceiverListsTheDevicesPresentAndIsRememberedAndReopened) {
  SKIP_WITHOUT_FAKE_LIRC();
  Start("receive", false, /*transmitter_listed=*/true);
  const std::string dev = device_->dir().path().string();
  QMenu& menu = Menu(Role::kReceiver);
  emit menu.aboutToShow();
  EXPECT_EQ(
      Captions(menu),
      QStringList({"None [x]",
                   QString::fromStdString(dev + "/lirc0: gpio_ir_recv, rc0 (protocols lirc)"),
                   QString::fromStdString(dev + "/lirc1: gpio-ir-tx, rc1 (protocols lirc)")}));
  for (const QAction* item : menu.actions()) EXPECT_TRUE(item->isCheckable());
  // Each device is chosen from the keyboard by its number.
  EXPECT_EQ(QKeySequence::mnemonic(menu.actions()[1]->text()), QKeySequence(Qt::ALT | Qt::Key_0));
  EXPECT_EQ(QKeySequence::mnemonic(menu.actions()[2]->text()), QKeySequence(Qt::ALT | Qt::Key_1));

  Choose(Role::kReceiver, DevicePath());
  EXPECT_TRUE(program_->Receiver().IsOpen());
  EXPECT_EQ(settings_.Choice().receiver, device_->path());
  EXPECT_TRUE(LineStarting(Form(), "IR lirc0: receiving").isValid());
  emit menu.aboutToShow();
  EXPECT_TRUE(ItemStarting(menu, DevicePath())->isChecked());

  // The next start receives from it again.
  program_.reset();
  program_ = std::make_unique<Program>(testing::TestPaths(), prompts_, BurstTiming{},
                                       LircPlaces{sysfs_->root(), dev});
  EXPECT_EQ(program_->Receiver().DevicePath(), device_->path());

  // "None" stops receiving and is remembered too.
  Choose(Role::kReceiver, "None");
  EXPECT_FALSE(program_->Receiver().IsOpen());
  EXPECT_EQ(settings_.Choice().receiver, "");
}

// A device that does not work says why, and the device in use and the
// settings stay as they were.
TEST_F(LircWindow, AReceiverThatDoesNotWorkSaysWhyAndChangesNothing) {
  SKIP_WITHOUT_FAKE_LIRC();
  struct Case {
    const char* role;
    const char* device;  // chosen from the menu
    const char* said;
  };
  const Case cases[] = {
      {"send", "lirc0", "cannot receive: its driver offers no mode2 receiving"},
      {"receive", "lirc1", "No lirc device "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    Start(c.role, false, /*transmitter_listed=*/true);
    BoxRecorder boxes(prompts_);
    Choose(Role::kReceiver,
           QString::fromStdString(device_->dir().path().string() + "/" + c.device + ":"));
    const auto errors = boxes.Texts(BoxKind::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(c.said)) << errors[0].toStdString();
    EXPECT_FALSE(program_->Receiver().IsOpen());
    EXPECT_EQ(settings_.Choice().receiver, "");
    EXPECT_TRUE(Menu(Role::kReceiver).actions().front()->isChecked()) << "None stays chosen";
  }
}

TEST_F(LircWindow, NoDeviceIsSaidInTheMenu) {
  SKIP_WITHOUT_FAKE_LIRC();
  device_ = std::make_unique<FakeLirc>("receive");
  testing::TempDir empty;
  program_ = std::make_unique<Program>(testing::TestPaths(), prompts_, BurstTiming{},
                                       LircPlaces{empty.path().string(), "/dev"});
  for (Role role : {Role::kReceiver, Role::kTransmitter}) {
    QMenu& menu = Menu(role);
    emit menu.aboutToShow();
    const QStringList captions = Captions(menu);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0], "None [x]");
    EXPECT_TRUE(captions[1].startsWith("No lirc device found")) << captions[1].toStdString();
    EXPECT_TRUE(captions[1].endsWith("(greyed)"));
  }
}

// A remembered receiver that is not there at the start is logged, and the
// program goes on.
TEST_F(LircWindow, ARememberedReceiverMissingAtTheStartIsLogged) {
  SKIP_WITHOUT_FAKE_LIRC();
  device_ = std::make_unique<FakeLirc>("receive");
  const std::string missing = device_->dir().File("lirc9");
  ASSERT_EQ(WriteLircChoice(settings_.path(), {missing, ""}), "");
  program_ = std::make_unique<Program>(testing::TestPaths(), prompts_, BurstTiming{},
                                       LircPlaces{device_->dir().path().string(), "/dev"});
  EXPECT_FALSE(program_->Receiver().IsOpen());
  EXPECT_TRUE(
      LogLines(Form()).front().startsWith(QString::fromStdString("No lirc device " + missing)))
      << LogLines(Form()).join(" | ").toStdString();
  QMenu& menu = Menu(Role::kReceiver);
  emit menu.aboutToShow();
  EXPECT_TRUE(Captions(menu).contains("None [x]"));
}

// Each way of taking a train's line to the Decode Line window: the window
// shows its durations analysed and named, and a graph of them.
TEST_F(LircWindow, ATrainArrivingIsLoggedNamedAndGoesToTheDecodeLineWindowAndItsGraph) {
  SKIP_WITHOUT_FAKE_LIRC();
  const std::vector<std::int32_t> nec = Train("nec:0x48");
  std::vector<std::uint32_t> samples = ReceivedSamples(Train("rc5:0x1e01"));
  auto more = ReceivedSamples(nec);
  // The receiver tells the carrier it measured before the timeout.
  more.insert(more.end() - 1, LIRC_FREQUENCY(38000));
  samples.insert(samples.end(), more.begin(), more.end());
  const std::vector<std::function<void(LircWindow&, const QTextBlock&)>> ways = {
      [](LircWindow& test, const QTextBlock& line) {
        QTextCursor cursor(line);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        test.Form().Log().setTextCursor(cursor);
        test.Form().Item("Add to Timer Data")->trigger();
      },
      [](LircWindow& test, const QTextBlock& line) {
        QPlainTextEdit& log = test.Form().Log();
        QTextCursor cursor(line);
        const QPoint at = log.cursorRect(cursor).center() + QPoint(4, 0);
        QTest::mouseDClick(log.viewport(), Qt::LeftButton, {}, at);
      },
  };
  for (std::size_t way = 0; way < ways.size(); ++way) {
    SCOPED_TRACE(way);
    Start("receive");
    device_->WriteSamples(samples);
    Form().show();
    Choose(Role::kReceiver, DevicePath());
    ASSERT_TRUE(WaitForLine("IR lirc0: 67 durations"))
        << LogLines(Form()).join(" | ").toStdString();
    ASSERT_TRUE(WaitForLine("IR lirc0: 23 durations"))
        << LogLines(Form()).join(" | ").toStdString();
    // Lines of other kinds come after and the train stays with its own line.
    Form().AddLog("R: 01 02");
    EXPECT_EQ(LogLines(Form()).mid(0, 4),
              QStringList({"R: 01 02", "IR lirc0: 67 durations, 38.0 kHz, nec:0x48",
                           "IR lirc0: 23 durations, rc5:0x1e01", "IR lirc0: receiving"}));
    // Each train is a row of the Captures window too, under its device's name.
    const auto& rows = program_->Captures().Model().Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].source, "lirc0");
    EXPECT_EQ(rows[0].codes_text, "rc5:0x1e01");
    EXPECT_EQ(rows[1].codes_text, "nec:0x48");
    EXPECT_EQ(rows[1].carrier_hz, 38000);
    EXPECT_EQ(rows[1].decoded.durations_ms.size(), nec.size());
    const auto rc5 = TrainOfLine(LineStarting(Form(), "IR lirc0: 23 durations"));
    ASSERT_NE(rc5, nullptr);
    EXPECT_EQ(rc5->durations_us, Train("rc5:0x1e01"));
    EXPECT_EQ(TrainOfLine(LineStarting(Form(), "R: ")), nullptr);
    EXPECT_EQ(TrainOfLine(LineStarting(Form(), "IR lirc0: receiving")), nullptr);

    ways[way](*this, LineStarting(Form(), "IR lirc0: 67"));
    LircTrain expected;
    expected.durations_us = nec;
    expected.gap_after_us = 100000;
    EXPECT_TRUE(DecodeLine().isVisible());
    EXPECT_EQ(DecodeLine().Durations(), DurationsText(expected));
    EXPECT_EQ(testing::Named<QLineEdit>(DecodeLine(), "Code").text(), "nec:0x48");
    EXPECT_EQ(DecodeLine().InputCarrierHz(), 38000u);
    ASSERT_EQ(DecodeLine().Graphs().Count(), 1);
    ASSERT_NE(DecodeLine().Graphs().At(1), nullptr);
    EXPECT_EQ(DecodeLine().Graphs().At(1)->IRTime().Count, DecodeLine().IRTime().Count);
    EXPECT_GT(DecodeLine().IRTime().Count, 60);
    DecodeLine().hide();
  }
}

// The trains are kept with their lines alone: clearing the log lets them go.
TEST_F(LircWindow, ClearingTheLogLetsTheTrainsGo) {
  SKIP_WITHOUT_FAKE_LIRC();
  Start("receive");
  device_->WriteSamples(ReceivedSamples(Train("nec:0x48")));
  Choose(Role::kReceiver, DevicePath());
  ASSERT_TRUE(WaitForLine("IR lirc0: 67 durations"));
  const std::weak_ptr<const LircTrain> kept = TrainOfLine(LineStarting(Form(), "IR lirc0: 67"));
  ASSERT_FALSE(kept.expired());
  BoxRecorder boxes(prompts_);
  boxes.AnswerNext(IDYES);
  Form().Item("Clear log")->trigger();
  EXPECT_TRUE(kept.expired());
}

// The device goes in the middle of a train: the trains before it and the part
// received are logged, the loss once, and receiving ends.
TEST_F(LircWindow, ADeviceRemovedMidTrainIsReportedOnce) {
  SKIP_WITHOUT_FAKE_LIRC();
  Start("receive", /*fifo=*/true);
  Choose(Role::kReceiver, DevicePath());
  ASSERT_TRUE(program_->Receiver().IsOpen());
  const int writer = ::open(device_->samples_path().c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  std::vector<std::uint32_t> samples = ReceivedSamples(Train("nec:0x48"));
  const std::vector<std::uint32_t> half = ReceivedSamples(Train("nec:0x1234"));
  samples.insert(samples.end(), half.begin(), half.begin() + 20);
  const std::string bytes = testing::SampleBytes(samples);
  ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(writer);
  ASSERT_TRUE(WaitForLine("Lirc device")) << LogLines(Form()).join(" | ").toStdString();
  QTest::qWait(200);
  const QStringList lines = LogLines(Form());
  EXPECT_EQ(lines.mid(0, 3),
            QStringList({QString::fromStdString("Lirc device " + device_->path() +
                                                " is gone (No such device): it was unplugged or "
                                                "its driver unloaded"),
                         "IR lirc0: 19 durations, cut short", "IR lirc0: 67 durations, nec:0x48"}));
  EXPECT_EQ(lines.filter("is gone").size(), 1);
  EXPECT_FALSE(program_->Receiver().IsOpen());
  // The choice stays for the next start: the device may be back by then.
  EXPECT_EQ(settings_.Choice().receiver, device_->path());
}

// "Send" is greyed with its reason until a transmitter is chosen; then the
// durations on show go out whole, and the kernel's loopback brings them back.
TEST_F(LircWindow, SendWritesTheDurationsOnShowThatTheLoopbackReadsBack) {
  SKIP_WITHOUT_FAKE_LIRC();
  Start("loopback");
  auto& send = testing::Named<QPushButton>(DecodeLine(), "Send");
  EXPECT_FALSE(send.isEnabled());
  EXPECT_EQ(send.toolTip(), "No transmitter is chosen (Device > Transmitter)");
  EXPECT_EQ(send.accessibleDescription(), send.toolTip());
  Choose(Role::kReceiver, DevicePath());
  Choose(Role::kTransmitter, DevicePath());
  EXPECT_EQ(settings_.Choice().transmitter, device_->path());
  EXPECT_TRUE(send.isEnabled());

  LircTrain shown;
  shown.durations_us = Train("nec:0x48");
  DecodeLine().ShowReceivedDurations(DurationsText(shown), 36000);
  DecodeLine().show();
  send.click();
  EXPECT_FALSE(send.isEnabled()) << "one send at a time";
  ASSERT_TRUE(WaitForLine("IR lirc0: sent")) << LogLines(Form()).join(" | ").toStdString();
  EXPECT_TRUE(LineStarting(Form(), "IR lirc0: sent 67 durations, 36.0 kHz").isValid());
  EXPECT_TRUE(send.isEnabled());
  ASSERT_TRUE(WaitForLine("IR lirc0: 67 durations")) << LogLines(Form()).join(" | ").toStdString();
  const auto back = TrainOfLine(LineStarting(Form(), "IR lirc0: 67 durations"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->durations_us, shown.durations_us);
  EXPECT_NE(device_->Settings().find("send_carrier 36000"), std::string::npos)
      << device_->Settings();
}

// More values than one write takes, with no space long enough to part them.
std::string LongFrame() {
  std::string text;
  for (int i = 0; i < 1101; ++i) text += i % 2 == 0 ? "\\0.500" : "/0.500";
  return text;
}

// A train the device cannot take as it stands gets a box, and nothing of it
// is written.
TEST_F(LircWindow, ARefusedTrainSendsNothing) {
  SKIP_WITHOUT_FAKE_LIRC();
  Start("send");
  Choose(Role::kTransmitter, DevicePath());
  struct Case {
    std::string durations;
    const char* said;
  };
  const Case cases[] = {
      {"\\9.000/4.500\\600.000", "600000"},
      {LongFrame(), "more than one write takes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durations);
    DecodeLine().ShowReceivedDurations(c.durations, std::nullopt);
    BoxRecorder boxes(prompts_);
    testing::Named<QPushButton>(DecodeLine(), "Send").click();
    QTest::qWait(100);
    const auto errors = boxes.Texts(BoxKind::kError);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].contains(c.said)) << errors[0].toStdString();
    EXPECT_EQ(device_->Content(), "");
    EXPECT_FALSE(LineStarting(Form(), "IR lirc0: sent").isValid());
  }
}

}  // namespace
}  // namespace tavik
