#include "app/lirc_commands.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/device_session.h"
#include "app/lirc_source.h"
#include "app/main_window.h"
#include "app/train_lines.h"
#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "decode/durations.h"
#include "device/frequency_modes.h"
#include "lirc/lirc_device.h"
#include "lirc/lirc_device_list.h"
#include "lirc/lirc_sender.h"
#include "ui/box_prompter.h"
#include "ui/prompts.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

const QString kNoneCaption = QStringLiteral("&None");

// A device's caption: "&" shown as it is, and the device's number underlined
// ("/dev/lirc<u>0</u>: ...") unless another item of the menu has it already.
QString Caption(const std::string& text, const std::string& path, QString& underlined) {
  QString caption = QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
  const QString name = QString::fromStdString(path);
  const qsizetype digit = name.lastIndexOf(QStringLiteral("lirc")) + 4;
  if (digit < 4 || digit >= name.size() || !name[digit].isDigit() ||
      underlined.contains(name[digit]) || !caption.startsWith(name))
    return caption;
  underlined += name[digit];
  return caption.insert(digit, QLatin1Char('&'));
}

QString NoDeviceText(const LircPlaces& places) {
  return QString::fromStdString(
      "No lirc device &found (nothing in " + places.sysfs_root +
      "/class/lirc): plug in a receiver, or load its driver (on a Raspberry Pi the "
      "dtoverlay=gpio-ir line in config.txt)");
}

std::string KhzText(std::uint32_t hz) {
  return FormatFixed(hz / 1000.0, 1) + " kHz";
}

}  // namespace

LircCommands::LircCommands(MainWindow& window, DecodeLineWindow& decode_line, LircSource& source,
                           DeviceSession& session, Prompts& prompts)
    : QObject(&window),
      window_(window),
      decode_line_(decode_line),
      source_(source),
      session_(session),
      prompts_(prompts),
      choice_(ReadLircChoice(session.SettingsFile())) {
  AddMenus();
  // A flood of trains costs one insertion into the log per pass of the event
  // loop, not one per train.
  connect(&source_, &LircSource::TrainReceived, this, [this](const ReceivedTrain& received) {
    if (unlogged_.empty()) QTimer::singleShot(0, this, [this] { LogTrains(); });
    unlogged_.push_back(received);
  });
  connect(&source_, &LircSource::Stopped, this,
          [this](const QString&, const QString& message) { Log(message.toStdString()); });
  connect(&decode_line_, &DecodeLineWindow::SendRequested, this,
          [this] { prompts_.RunGuarded([this] { Send(); }); });
  connect(&transmission_, &LircTransmission::Finished, this, &LircCommands::SendFinished);
  window_.Log().viewport()->installEventFilter(this);
  if (!choice_.receiver.empty()) {
    if (const auto error = source_.Open(choice_.receiver)) Log(error->message);
  }
  ShowSendState();
}

QMenu& LircCommands::Menu(Role role) const {
  return role == Role::kReceiver ? *receiver_menu_ : *transmitter_menu_;
}

void LircCommands::AddMenus() {
  QMenu* device = nullptr;
  for (QAction* top : window_.menuBar()->actions()) {
    if (top->menu() != nullptr && top->text().remove(QLatin1Char('&')) == QLatin1String("Device"))
      device = top->menu();
  }
  if (device == nullptr) return;
  device->addSeparator();
  receiver_menu_ = device->addMenu(QStringLiteral("Recei&ver"));
  transmitter_menu_ = device->addMenu(QStringLiteral("&Transmitter"));
  // Listed afresh each time, so a receiver plugged in since shows up.
  for (Role role : {Role::kReceiver, Role::kTransmitter}) {
    connect(&Menu(role), &QMenu::aboutToShow, this, [this, role] { FillMenu(role); });
    FillMenu(role);
  }
}

void LircCommands::FillMenu(Role role) {
  QMenu& menu = Menu(role);
  menu.clear();
  const std::string chosen = role == Role::kReceiver ? source_.DevicePath() : choice_.transmitter;
  auto* group = new QActionGroup(&menu);
  const auto add = [&](const QString& caption, const std::string& path) {
    QAction* item = menu.addAction(caption);
    item->setCheckable(true);
    item->setChecked(path == chosen);
    item->setData(QString::fromStdString(path));
    group->addAction(item);
    connect(item, &QAction::triggered, this,
            [this, role, path] { prompts_.RunGuarded([&] { Choose(role, path); }); });
  };
  add(kNoneCaption, {});
  const LircPlaces& places = source_.Places();
  const std::vector<LircDeviceEntry> present = ListLircDevices(places.sysfs_root, places.dev_root);
  QString underlined;
  for (const LircDeviceEntry& entry : present)
    add(Caption(DescribeLircDevice(entry), entry.path, underlined), entry.path);
  const bool chosen_present = std::any_of(
      present.begin(), present.end(), [&](const LircDeviceEntry& e) { return e.path == chosen; });
  if (!chosen.empty() && !chosen_present)
    add(Caption(chosen + " (not present)", chosen, underlined), chosen);
  if (present.empty()) menu.addAction(NoDeviceText(places))->setEnabled(false);
}

void LircCommands::Choose(Role role, const std::string& path) {
  if (role == Role::kReceiver) {
    ChooseReceiver(path);
  } else {
    ChooseTransmitter(path);
  }
  // The items stay (one of them is being triggered): only the check moves to
  // what is in use now, which a choice that failed leaves as it was.
  const QString now =
      QString::fromStdString(role == Role::kReceiver ? source_.DevicePath() : choice_.transmitter);
  for (QAction* item : Menu(role).actions()) {
    if (item->isCheckable()) item->setChecked(item->data().toString() == now);
  }
}

// A device is taken and kept in the settings file only once it works; one
// that does not says why and leaves everything as it was.
void LircCommands::ChooseReceiver(const std::string& path) {
  if (path.empty()) {
    source_.Close();
  } else if (const auto error = source_.Open(path)) {
    Complain(error->message);
    return;
  } else {
    Log("IR " + LircDeviceName(path) + ": receiving");
  }
  choice_.receiver = path;
  Remember();
}

void LircCommands::ChooseTransmitter(const std::string& path) {
  if (!path.empty()) {
    const auto opened = LircSender::Open(path);
    if (!opened.value) {
      Complain(opened.error->message);
      return;
    }
  }
  choice_.transmitter = path;
  Remember();
  ShowSendState();
}

void LircCommands::Remember() {
  const std::string settings = session_.SettingsFile();
  if (const std::string why = WriteLircChoice(settings, choice_); !why.empty()) {
    Complain(FillPattern(kUnableToWritePattern, {settings}) + "\r" + why);
  }
}

void LircCommands::LogTrains() {
  if (unlogged_.empty()) return;
  AddTrainLines(window_, unlogged_);
  unlogged_.clear();
}

// Every error box of the lirc devices goes out here.
void LircCommands::Complain(const std::string& text) {
  prompts_.ErrorBox(QString::fromStdString(text));
}

void LircCommands::Log(const std::string& line) {
  LogTrains();  // the trains that came before stay below the line
  window_.AddLog(line);
}

bool LircCommands::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    const auto* click = static_cast<QMouseEvent*>(event);
    const QTextCursor at = window_.Log().cursorForPosition(click->position().toPoint());
    if (const auto train = TrainOfLine(at.block())) {
      prompts_.RunGuarded([&] { ShowReceivedTrain(decode_line_, *train); });
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

// The durations on show, as the analysis reads them, whole or not at all.
void LircCommands::Send() {
  if (choice_.transmitter.empty() || transmission_.Busy()) return;
  TIRTime shown;
  BoxPrompter prompter(prompts_);
  if (!ParseDurations(decode_line_.Durations(), shown, prompter)) return;
  const auto pieces = PlanSend(MicrosecondsOf(shown));
  if (!pieces.value) {
    Complain(pieces.error->message);
    return;
  }
  if (pieces.value->empty()) {
    Complain("There is no train on show to send.");
    return;
  }
  SendSettings settings;
  settings.carrier_hz = decode_line_.InputCarrierHz().value_or(
      static_cast<std::uint32_t>(CarrierKhz(session_.CarrierCode()) * 1000));
  std::size_t values = 0;
  for (const SendPiece& piece : *pieces.value) values += piece.values_us.size();
  if (const auto error = transmission_.Start(choice_.transmitter, *pieces.value, settings)) {
    Complain(error->message);
    return;
  }
  sending_ = QString::fromStdString(std::to_string(values) + " durations, " +
                                    KhzText(*settings.carrier_hz));
  ShowSendState();
}

void LircCommands::SendFinished(const QString& device_path, const QString& error,
                                const QStringList& notes) {
  const std::string name = "IR " + LircDeviceName(device_path.toStdString()) + ": ";
  for (const QString& note : notes) Log(name + note.toStdString());
  if (error.isEmpty()) Log(name + "sent " + sending_.toStdString());
  sending_.clear();
  ShowSendState();
  if (!error.isEmpty()) Complain(error.toStdString());
}

void LircCommands::ShowSendState() {
  if (choice_.transmitter.empty()) {
    decode_line_.SetSendAvailable(
        false, QStringLiteral("No transmitter is chosen (Device > Transmitter)"));
  } else if (transmission_.Busy()) {
    decode_line_.SetSendAvailable(
        false,
        QStringLiteral("Sending through %1...").arg(QString::fromStdString(choice_.transmitter)));
  } else {
    decode_line_.SetSendAvailable(true, {});
  }
}

}  // namespace tavik
