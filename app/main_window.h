// The main window: menus that reach every command, the log and the status bar.
// It drives the device through the session it is given and hands captures to
// the Decode Line window it is given. Its command handlers live beside it in
// app/, one file per menu area (port_commands.cpp, status_commands.cpp, ...).
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "device/frequency_modes.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;

namespace tavik {

class DeviceSession;
class DecodeLineWindow;
class Prompts;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // `session`, `decode_line` and `prompts` outlive the window.
  MainWindow(DeviceSession& session, DecodeLineWindow& decode_line, Prompts& prompts,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // Inserts one line at the top of the log, without its trailing blanks and
  // control characters (several lines, parted by "\n", go in as one step).
  void AddLog(const QString& text);
  void AddLog(std::string_view text) {
    AddLog(QString::fromUtf8(text.data(), qsizetype(text.size())));
  }
  void AddLog(const char* text) { AddLog(std::string_view(text)); }

  // Status bar panels: 0 the carrier frequency, 1 the last frame sent, 2 the
  // port: its device path and baud rate while open, "closed" otherwise.
  static constexpr int kCarrierPanel = 0;
  static constexpr int kCommandPanel = 1;
  static constexpr int kPortPanel = 2;
  static inline const QString kPortClosedText = QStringLiteral("closed");
  [[nodiscard]] QString StatusPanel(int panel) const;

  // Shows a carrier code and mode flags in the frequency menu, its panel and
  // the mode check marks, and keeps the code as the one sent next.
  void SetFrequencyMenu(std::uint8_t code, std::uint8_t flags);

  // Writes the log as shown, top line first, as UTF-8, replacing the file in one
  // step; throws CommandError "Unable to write to <path>" when it cannot.
  void SaveLog(const QString& path) const;

  // The menu items that talk to the device, greyed while one of them runs.
  [[nodiscard]] const std::vector<QAction*>& DeviceActions() const { return device_actions_; }
  // A device command runs (or waits for its reply).
  [[nodiscard]] bool DeviceCommandRunning() const { return device_command_running_; }

  // The item of the main window's menus or the log's context menu whose
  // caption, without its "&", is `caption`; nullptr when there is none.
  [[nodiscard]] QAction* Item(const QString& caption) const;
  // The log, for reading and selecting in it.
  [[nodiscard]] QPlainTextEdit& Log() const { return *log_; }
  [[nodiscard]] QMenu& LogMenu() const { return *log_menu_; }

 signals:
  // "Captures..." was chosen: the owner shows the Captures window.
  void CapturesRequested();

 protected:
  void changeEvent(QEvent* event) override;
  // Closing the main window ends the program, whatever other window is open.
  void closeEvent(QCloseEvent* event) override;

 private:
  // A device command gets the step to call once it is over, however it ends.
  using Finish = std::function<void()>;
  using DeviceHandler = void (MainWindow::*)(Finish finish);

  void CreateLogAndStatusBar();
  void CreateMenus();
  void CreateLogMenu();
  void CreateMenuKeys();
  void ConnectSession();
  // Wires an item that talks to the device: one such command at a time, with
  // every device item greyed until it finishes.
  void WireDeviceItem(QAction* item, std::function<void(Finish)> command);
  void RunDeviceCommand(const std::function<void(Finish)>& command);
  void SetDeviceItemsEnabled(bool enabled);
  void SetStatusPanel(int panel, const QString& text);
  void ShowBusyCursor(bool busy);

  // "Program" menu.
  void ShowAbout();
  // "Device" menu (device_commands.cpp, port_commands.cpp, port_settings_commands.cpp).
  void OpenPort(Finish finish);
  void ClosePort(Finish finish);
  void ChoosePort(Finish finish);
  void Echo(Finish finish);
  void ShowDeviceInfo(Finish finish);
  void ResetDevice(Finish finish);
  // "IR" menu (device_commands.cpp, frequency_commands.cpp, status_commands.cpp).
  void SetCarrier(int khz, Finish finish);
  void SwitchMode(ModeItem item, Finish finish);
  void GetStatus(Finish finish);
  void SendIrCode(Finish finish);
  void SendEpromIrCode(Finish finish);
  void SendFlashIrCode(Finish finish);
  // "Temperature" menu (thermometer_commands.cpp).
  void GetTemperature(Finish finish);
  void GetRomData(Finish finish);
  void SetConfiguration(Finish finish);
  // Decode Line window (decode_commands.cpp).
  void ShowDecodeLine();
  void OpenGraph();
  void AddToTimerData();
  // The log's context menu (log_commands.cpp).
  void ClearLog();
  void SaveLogAs();
  // One command frame, its reply wait, then `then` (with whether it replied).
  void Transact(std::string frame, std::uint8_t reply_length,
                std::function<void(bool replied)> then,
                std::optional<std::uint8_t> display_mode = std::nullopt);
  // The frequency menu's check marks.
  void SetModeChecks(const ModeChecks& checks);
  [[nodiscard]] ModeChecks ShownModeChecks() const;

  DeviceSession& session_;
  DecodeLineWindow& decode_line_;
  Prompts& prompts_;
  StartupSettings startup_;

  QPlainTextEdit* log_ = nullptr;
  QLabel* carrier_panel_ = nullptr;
  QLabel* command_panel_ = nullptr;
  QLabel* port_panel_ = nullptr;
  QMenu* program_menu_ = nullptr;
  QMenu* log_menu_ = nullptr;
  QMenu* frequency_menu_ = nullptr;
  QAction* exit_item_ = nullptr;
  QAction* copy_item_ = nullptr;
  std::vector<QAction*> carrier_items_;  // in the order of kFrequencies
  std::vector<QAction*> mode_items_;     // in the order of ModeItem

  bool device_command_running_ = false;
  bool busy_cursor_ = false;
  std::vector<QAction*> device_actions_;
  // The port opens by itself once, at the first activation.
  bool first_activation_ = true;
};

}  // namespace tavik
