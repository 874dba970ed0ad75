// "Port settings...": the dialog through its real widgets, the settings file it
// writes, and the port it opens, with the simulator on a pseudo-terminal.
#include <termios.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <stdexcept>

#include "app/port_settings_dialog.h"
#include "serial_fixture.h"
#include "support/named_control.h"

namespace tavik::testing {
namespace {

using DialogAnswer = std::function<void(PortSettingsDialog& dialog)>;

// Answers each "Port settings" dialog as it opens, in order, as a user would.
class DialogAnswers {
 public:
  explicit DialogAnswers(std::deque<DialogAnswer> answers) : answers_(std::move(answers)) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { AnswerOpenDialog(); });
    poll_.start(10);
  }
  [[nodiscard]] bool AllUsed() const { return answers_.empty(); }

 private:
  void AnswerOpenDialog() {
    auto* dialog = qobject_cast<PortSettingsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->property("answered").toBool()) return;
    dialog->setProperty("answered", true);
    if (answers_.empty()) {
      ADD_FAILURE() << "one dialog more than expected";
      dialog->reject();
      return;
    }
    const DialogAnswer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(*dialog);
  }

  std::deque<DialogAnswer> answers_;
  QTimer poll_;
};

// The dialog's controls, reached as a screen reader names them.
QListWidget& Ports(const QWidget& dialog) {
  return Named<QListWidget>(dialog, "Serial ports present");
}
QLineEdit& Path(const QWidget& dialog) {
  return Named<QLineEdit>(dialog, "Port");
}
QComboBox& Baud(const QWidget& dialog) {
  return Named<QComboBox>(dialog, "Baud rate");
}
QPushButton& Button(const QWidget& dialog, QDialogButtonBox::StandardButton which) {
  QPushButton* button = dialog.findChild<QDialogButtonBox*>()->button(which);
  if (button == nullptr) throw std::logic_error("the dialog has no such button");
  return *button;
}

void Choose(PortSettingsDialog& dialog, const std::string& port, const QString& baud) {
  Path(dialog).setText(QString::fromStdString(port));
  Baud(dialog).setEditText(baud);
  Button(dialog, QDialogButtonBox::Ok).click();
}

using PortSettingsMenu = SerialWindowTest;

TEST_F(PortSettingsMenu, TheChosenPortIsKeptInTheSettingsFileAndOpened) {
  WriteSettings("/nonexistent/ttyUSB7", false);
  const std::string pty = sim_.SlavePath();
  DialogAnswers answers({[&](PortSettingsDialog& dialog) {
    // It starts from the settings file, and is a device command: the other
    // device items wait until it is done.
    EXPECT_EQ(Path(dialog).text(), "/nonexistent/ttyUSB7");
    EXPECT_EQ(Baud(dialog).currentText(), "115200");
    EXPECT_FALSE(Item("Echo")->isEnabled());
    EXPECT_FALSE(Item("Port settings...")->isEnabled());
    Choose(dialog, pty, "57600");
  }});
  ASSERT_TRUE(Run("Port settings..."));
  EXPECT_TRUE(answers.AllUsed());

  EXPECT_EQ(TempDir::Read(dir_.File("tavik.ini")),
            "[init]\nport=" + pty + "\nautoopen=0\nbaud=57600\n");
  EXPECT_TRUE(Session().PortOpen());
  EXPECT_EQ(Log(), QStringList({"COM port opened"}));
  EXPECT_EQ(Form().StatusPanel(MainWindow::kPortPanel),
            QString::fromStdString(pty + " 57600 baud"));
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_TRUE(Item("Echo")->isEnabled());
  const std::vector<QAction*>& device_items = Form().DeviceActions();
  EXPECT_NE(std::find(device_items.begin(), device_items.end(), Item("Port settings...")),
            device_items.end());
}

TEST_F(PortSettingsMenu, APortThatDoesNotOpenSaysWhyAndTheDialogComesBack) {
  const std::string pty = sim_.SlavePath();
  DialogAnswers answers({
      [](PortSettingsDialog& dialog) { Choose(dialog, "/nonexistent/ttyUSB7", "9600"); },
      [&](PortSettingsDialog& dialog) {
        // Told why, and back with what was tried.
        ASSERT_EQ(boxes_.Texts(BoxKind::kError).size(), 1u);
        EXPECT_TRUE(
            boxes_.Texts(BoxKind::kError)[0].startsWith("CreateFile INVALID_HANDLE_VALUE\r"));
        EXPECT_EQ(Path(dialog).text(), "/nonexistent/ttyUSB7");
        EXPECT_EQ(Baud(dialog).currentText(), "9600");
        Choose(dialog, pty, "9600");
      },
  });
  ASSERT_TRUE(Run("Port settings..."));
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_TRUE(Session().PortOpen());
  EXPECT_EQ(Log().first(), "COM port opened");
  EXPECT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(ReadPortSettings(dir_.File("tavik.ini")).port, pty);
}

// A choice is tried before anything is kept: when it does not open, the port in
// use stays open and the settings file stays as it was, and the box says what
// was tried. Cancel afterwards then has nothing to put back.
TEST_F(PortSettingsMenu, AFailedTryLeavesTheOpenPortAndTheFileAsTheyWere) {
  struct Case {
    const char* what;
    std::function<std::string()> port;  // the device chosen
    const char* baud;
    const char* said;  // a part of the error box's text
  };
  const Case cases[] = {
      {"a port that does not exist", [] { return std::string("/nonexistent/ttyUSB7"); }, "9600",
       "Could not use /nonexistent/ttyUSB7 at 9600 baud"},
      {"a rate the line refuses, on the port in use", [this] { return sim_.SlavePath(); }, "250000",
       "The line does not take 250000 baud"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("tavik.ini", "[init]\r\nport=" + sim_.SlavePath() + "\r\nautoopen=0\r\n");
    const std::string before = TempDir::Read(dir_.File("tavik.ini"));
    ASSERT_TRUE(Run("Open COM port"));
    ASSERT_TRUE(Session().PortOpen());
    const PortHandle open_port = Session().Port();
    const QString panel = Form().StatusPanel(MainWindow::kPortPanel);
    const QStringList log = Log();
    const std::size_t errors_before = boxes_.Texts(BoxKind::kError).size();
    DialogAnswers answers({
        [&](PortSettingsDialog& dialog) { Choose(dialog, c.port(), c.baud); },
        [&](PortSettingsDialog& dialog) {
          const std::vector<QString> errors = boxes_.Texts(BoxKind::kError);
          ASSERT_EQ(errors.size(), errors_before + 1);
          EXPECT_TRUE(errors.back().contains(c.said)) << errors.back().toStdString();
          Button(dialog, QDialogButtonBox::Cancel).click();
        },
    });
    ASSERT_TRUE(Run("Port settings..."));
    EXPECT_TRUE(answers.AllUsed());
    EXPECT_EQ(TempDir::Read(dir_.File("tavik.ini")), before);
    EXPECT_TRUE(Session().PortOpen());
    EXPECT_EQ(Session().Port(), open_port);
    EXPECT_EQ(Form().StatusPanel(MainWindow::kPortPanel), panel);
    EXPECT_EQ(Log(), log);
    // The port in use still answers.
    ASSERT_TRUE(Run("Echo"));
    EXPECT_TRUE(Log().first().startsWith("R: ")) << Log().first().toStdString();
    ASSERT_TRUE(Run("Close COM port"));
  }
}

// The port in use cannot be opened a second time beside itself: a new rate for
// it is set on it, and kept once the line took it.
TEST_F(PortSettingsMenu, ANewRateForThePortInUseIsSetOnIt) {
  dir_.Write("tavik.ini", "[init]\nport=" + sim_.SlavePath() + "\nbaud=$1C200\nautoopen=0\n");
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_TRUE(Session().PortOpen());
  DialogAnswers answers(
      {[&](PortSettingsDialog& dialog) { Choose(dialog, sim_.SlavePath(), "57600"); }});
  ASSERT_TRUE(Run("Port settings..."));
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(TempDir::Read(dir_.File("tavik.ini")),
            "[init]\nport=" + sim_.SlavePath() + "\nbaud=57600\nautoopen=0\n");
  EXPECT_EQ(Form().StatusPanel(MainWindow::kPortPanel),
            QString::fromStdString(sim_.SlavePath() + " 57600 baud"));
  termios line{};
  ASSERT_EQ(::tcgetattr(Session().Port().Descriptor(), &line), 0);
  EXPECT_EQ(::cfgetospeed(&line), B57600);
}

// OK on the choice the file gave opens the port and writes nothing: the file's
// own forms (blanks, "$" numbers, line ends) stay.
TEST_F(PortSettingsMenu, AnUnchangedChoiceWritesNothing) {
  const std::string original =
      "[init]\r\nport=  " + sim_.SlavePath() + " \nbaud=$1C200\rautoopen=0\r\n";
  dir_.Write("tavik.ini", original);
  DialogAnswers answers(
      {[](PortSettingsDialog& dialog) { Button(dialog, QDialogButtonBox::Ok).click(); }});
  ASSERT_TRUE(Run("Port settings..."));
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_TRUE(Session().PortOpen());
  EXPECT_EQ(TempDir::Read(dir_.File("tavik.ini")), original);
}

TEST_F(PortSettingsMenu, CancelChangesNothing) {
  const std::string before = TempDir::Read(dir_.File("tavik.ini"));
  DialogAnswers answers({[](PortSettingsDialog& dialog) {
    Path(dialog).setText("/dev/ttyS3");
    Button(dialog, QDialogButtonBox::Cancel).click();
  }});
  ASSERT_TRUE(Run("Port settings..."));
  EXPECT_TRUE(answers.AllUsed());
  EXPECT_EQ(TempDir::Read(dir_.File("tavik.ini")), before);
  EXPECT_FALSE(Session().PortOpen());
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_TRUE(Item("Port settings...")->isEnabled());
}

TEST(PortSettingsDialogControls, APortPickedFromTheListFillsTheFieldAndOkNeedsAPathAndABaudRate) {
  PortSettingsDialog dialog(
      {{"/dev/serial/by-id/usb-FTDI-if00-port0", "/dev/ttyUSB0"}, {"/dev/ttyS0", ""}},
      {R"(\\.\COM1)", 115200});
  ASSERT_EQ(Ports(dialog).count(), 2);
  EXPECT_EQ(Ports(dialog).item(0)->text(), "/dev/serial/by-id/usb-FTDI-if00-port0  (/dev/ttyUSB0)");
  EXPECT_EQ(Ports(dialog).item(1)->text(), "/dev/ttyS0");
  EXPECT_EQ(Path(dialog).text(), R"(\\.\COM1)");
  QPushButton* ok = &Button(dialog, QDialogButtonBox::Ok);
  EXPECT_TRUE(ok->isEnabled());

  Ports(dialog).setCurrentRow(0);
  EXPECT_EQ(Path(dialog).text(), "/dev/serial/by-id/usb-FTDI-if00-port0");
  EXPECT_EQ(dialog.Chosen().port, "/dev/serial/by-id/usb-FTDI-if00-port0");
  EXPECT_EQ(dialog.Chosen().baud, 115200);

  Path(dialog).setText("  ");
  EXPECT_FALSE(ok->isEnabled());
  Path(dialog).setText(" /dev/ttyACM0 ");
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.Chosen().port, "/dev/ttyACM0");
  Baud(dialog).setEditText("");
  EXPECT_FALSE(ok->isEnabled());
  Baud(dialog).setEditText("250000");
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.Chosen().baud, 250000);

  // A port from the file that is no UTF-8 comes back byte for byte when left alone.
  const PortSettingsDialog odd({}, {"/dev/tty\xFF", 9600});
  EXPECT_EQ(odd.Chosen().port, "/dev/tty\xFF");

  // The usual rates are offered.
  for (const char* rate : {"9600", "19200", "38400", "57600", "115200"})
    EXPECT_GE(Baud(dialog).findText(rate), 0) << rate;

  // With no port present the list says so, and offers nothing to pick.
  const PortSettingsDialog empty({}, {});
  ASSERT_EQ(Ports(empty).count(), 1);
  EXPECT_EQ(Ports(empty).item(0)->text(), "No serial port found");
  EXPECT_EQ(Ports(empty).item(0)->flags(), Qt::NoItemFlags);
}

}  // namespace
}  // namespace tavik::testing
