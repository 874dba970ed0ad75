// The main window: menus that reach every command, the log and the status bar.
// Its command handlers live beside it in app/, one file per menu area
// (port_commands.cpp, status_commands.cpp, ...); each calls its subsystem's core.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "serial/port_handle.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace tavik {

class DecodeLineWindow;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // Inserts one line at the top of the log, without its trailing blanks and
  // control characters. Window thread only.
  void AddLog(const QString& text);
  void AddLog(std::string_view text) {
    AddLog(QString::fromUtf8(text.data(), qsizetype(text.size())));
  }
  void AddLog(const char* text) { AddLog(std::string_view(text)); }

  // Status bar panels: 0 the carrier frequency, 1 the command transaction,
  // 2 the port: its device path and baud rate while open, "closed" otherwise.
  static constexpr int kPortPanel = 2;
  static inline const QString kPortClosedText = QStringLiteral("closed");
  void SetStatusPanel(int panel, const QString& text);
  [[nodiscard]] QString StatusPanel(int panel) const;

  // Window steps.
  void FormCreate();
  void FormActivate();  // port_commands.cpp
  void FormDestroy();   // port_commands.cpp

  // Application frame.
  void About1Click();
  void Exit1Click();

  // Serial link (port_commands.cpp, command_transaction.cpp).
  void OpenComPort();
  void Open1Click();
  void Close1Click();
  // Asks for the port and baud rate, keeps them in the settings file and
  // reopens the port, asking again while it does not open.
  void PortSettings1Click();  // port_settings_commands.cpp
  void SendCommand(std::string frame, std::uint8_t expected_reply_length);
  // The device behind `port` has gone: one log line, then the port is closed
  // as "Close COM port" closes it. Ignored when `port` is no longer ComHandle.
  void ComPortLost(PortHandle port, const std::string& system_text);

  // One device command at a time (command_lock.cpp): runs `command` with every
  // item that talks to the device greyed out, and gives them back however it
  // ends. Ignored while another device command runs.
  void RunDeviceCommand(const std::function<void()>& command);
  // The menu items that talk to the device, as the wiring listed them.
  [[nodiscard]] const std::vector<QAction*>& DeviceActions() const { return device_actions_; }

  // Device commands (device_, frequency_, status_ and thermometer_commands.cpp).
  void echo1Click();
  void Info1Click();
  void Reset1Click();
  void SendIRcode1Click();
  void SendEpromIRcode1Click();
  void SendFlashIRcode1Click();
  void N30kHz1Click();
  void N33kHz1Click();
  void N36kHz1Click();
  void N37kHz1Click();
  void N38kHz1Click();
  void N40kHz1Click();
  void N56kHz1Click();
  void Detectfrequency1Click();
  void DectectIRcode1Click();
  void RepeaterTSOP1Click();
  void RepeaterIRDA1Click();
  void Getstatus1Click();
  // The frequency menu, its status panel and the mode check marks.
  void ClearFrequencyChecks();
  void SetModeChecks(bool detectFrequency, bool detectIRCode, bool repeaterTSOP, bool repeaterIRDA);
  void SetFrequencyMenu(std::uint8_t code, std::uint8_t flags);
  void ReadTemperature();
  void Gettemperature1Click();
  void GetROMdata1Click();
  void SetConfiguration1Click();

  // Line decoding (decode_commands.cpp), in the Decode Line window the
  // program hands over; nothing without one.
  void SetDecodeLineWindow(DecodeLineWindow* window) { decode_line_ = window; }
  void Decodeline1Click();
  void DecodeGraph1Click();
  void AddToHiTimer1Click();
  void BitBtn3Click();

  // The log's context menu after "Add to Timer Data" (log_commands.cpp).
  void Copy1Click();
  void SelectAll1Click();
  void ClearLog1Click();
  void SaveLogAs1Click();
  // Writes the log as shown, top line first, as UTF-8, replacing the file in one
  // step; throws CommandError "Unable to write to <path>" when it cannot.
  void SaveLog(const QString& path) const;

  // Controls, named as the commands refer to them.
  QPlainTextEdit* m = nullptr;
  QLabel* sb1Panel0 = nullptr;
  QLabel* sb1Panel1 = nullptr;
  QLabel* sb1Panel2 = nullptr;

  QMenu* Program1 = nullptr;
  QMenu* Device1 = nullptr;
  QMenu* ir1 = nullptr;
  QMenu* Setfrequencie1 = nullptr;
  QMenu* Temperature1 = nullptr;
  QMenu* PopupMenu1 = nullptr;

  QAction* About1 = nullptr;
  QAction* Exit1 = nullptr;
  QAction* Open1 = nullptr;
  QAction* Close1 = nullptr;
  QAction* echo1 = nullptr;
  QAction* Info1 = nullptr;
  QAction* Reset1 = nullptr;
  QAction* PortSettings1 = nullptr;
  QAction* N30kHz1 = nullptr;
  QAction* N33kHz1 = nullptr;
  QAction* N36kHz1 = nullptr;
  QAction* N37kHz1 = nullptr;
  QAction* N38kHz1 = nullptr;
  QAction* N40kHz1 = nullptr;
  QAction* N56kHz1 = nullptr;
  QAction* Detectfrequency1 = nullptr;
  QAction* DectectIRcode1 = nullptr;
  QAction* RepeaterTSOP1 = nullptr;
  QAction* RepeaterIRDA1 = nullptr;
  QAction* Getstatus1 = nullptr;
  QAction* SendIRcode1 = nullptr;
  QAction* SendEpromIRcode1 = nullptr;
  QAction* SendFlashIRcode1 = nullptr;
  QAction* Decodeline1 = nullptr;
  QAction* DecodeGraph1 = nullptr;
  QAction* Gettemperature1 = nullptr;
  QAction* GetROMdata1 = nullptr;
  QAction* SetConfiguration1 = nullptr;
  QAction* AddToHiTimer1 = nullptr;
  QAction* Copy1 = nullptr;
  QAction* SelectAll1 = nullptr;
  QAction* ClearLog1 = nullptr;
  QAction* SaveLogAs1 = nullptr;

 protected:
  void changeEvent(QEvent* event) override;
  // Closing the main window ends the program, whatever other window is open.
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void CreateLogAndStatusBar();
  void CreateLogMenu();
  // Every menu action is wired to its handler here, and nowhere else.
  void InitActionsConnections();
  void CreateMenuKeys();
  // The steps of an opening after the port is configured: the receive thread,
  // the panel, the log line and the wait.
  void StartReceiving(const PortSettings& settings);
  // "Port settings...": uses `chosen` when it opens (true); otherwise shows why
  // in one error box and leaves the open port as it was (false).
  bool TryPortSettings(const PortSettings& chosen);

  bool device_command_running_ = false;
  DecodeLineWindow* decode_line_ = nullptr;
  std::vector<QAction*> device_actions_;
  // The port opens by itself once, at the first activation.
  bool FirstActivation = true;
};

// The two windows that live from start to end.
inline TForm1* Form1 = nullptr;

}  // namespace tavik
