// The main window's side of the Linux lirc devices: "Receiver" and
// "Transmitter" in the Device menu (the devices present, "None", the choice
// kept in the settings file and taken up again at the next start), each
// received train logged as a line of its own, and "Send" in the Decode Line
// window through the transmitter chosen.
#pragma once

#include <QObject>
#include <QString>
#include <string>
#include <vector>

#include "app/lirc_source.h"

#include "app/lirc_settings.h"
#include "app/lirc_transmission.h"

class QMenu;

namespace tavik {

class DecodeLineWindow;
class DeviceSession;
class MainWindow;
class Prompts;

class LircCommands final : public QObject {
  Q_OBJECT

 public:
  // Adds the items to the main window's Device menu and opens the receiver
  // the settings file names (a failure is logged; the program goes on). Every
  // argument outlives this object, which the main window owns.
  LircCommands(MainWindow& window, DecodeLineWindow& decode_line, LircSource& source,
               DeviceSession& session, Prompts& prompts);

  enum class Role { kReceiver, kTransmitter };
  // The menu of one role's choice.
  [[nodiscard]] QMenu& Menu(Role role) const;

 protected:
  // A double-click on a train's line in the log takes the train to the Decode Line window.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddMenus();
  // Lists the devices present for `role`, its choice checked.
  void FillMenu(Role role);
  void Choose(Role role, const std::string& path);
  void ChooseReceiver(const std::string& path);
  void ChooseTransmitter(const std::string& path);
  void Remember();
  void Log(const std::string& line);
  void Complain(const std::string& text);
  // Logs the trains received since the last pass of the event loop.
  void LogTrains();
  void Send();
  void SendFinished(const QString& device_path, const QString& error, const QStringList& notes);
  void ShowSendState();

  MainWindow& window_;
  DecodeLineWindow& decode_line_;
  LircSource& source_;
  DeviceSession& session_;
  Prompts& prompts_;
  LircChoice choice_;  // as kept in the settings file
  QMenu* receiver_menu_ = nullptr;
  QMenu* transmitter_menu_ = nullptr;
  LircTransmission transmission_;
  QString sending_;  // the summary of the train under way
  std::vector<ReceivedTrain> unlogged_;
};

}  // namespace tavik
