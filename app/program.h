// One run of the program: the device session and the windows, made together,
// shown, the message loop, and the end that closing the main window brings.
#pragma once

#include <memory>
#include <string>

#include "app/device_session.h"
#include "app/lirc_source.h"
#include "base/program_paths.h"

class QWidget;

namespace tavik {

class MainWindow;
class DecodeLineWindow;
class CapturesWindow;
class Prompts;

class Program {
 public:
  // Makes the session and the windows (nothing shown yet), which show their
  // boxes and dialogs through `prompts`. `paths` locate the settings file and
  // the file dialogs' first folder; `timing` is how the session ends a burst
  // of received bytes; the lirc devices are looked for in `lirc_places`.
  Program(const ProgramPaths& paths, Prompts& prompts, BurstTiming timing = {},
          LircPlaces lirc_places = {});
  // As above, with the real boxes and dialogs.
  explicit Program(const ProgramPaths& paths, BurstTiming timing = {}, LircPlaces lirc_places = {});
  // The main window goes first, as it refers to the others; then the Captures
  // window, then the Decode Line window and every graph window with it; the
  // receiver's and the session's ends release their devices.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  [[nodiscard]] DeviceSession& Session() { return *session_; }
  [[nodiscard]] MainWindow& Main() { return *main_window_; }
  [[nodiscard]] DecodeLineWindow& DecodeLine() { return *decode_line_; }
  [[nodiscard]] CapturesWindow& Captures() { return *captures_; }
  // The Linux infrared receiver chosen in the Device menu.
  [[nodiscard]] LircSource& Receiver() { return *lirc_source_; }
  [[nodiscard]] Prompts& UserPrompts() { return prompts_; }

  // Shows the main window, opens `timing_file` once the loop runs (when not
  // empty) and runs the message loop until the program ends; its exit code.
  // Closing any other window never ends the program.
  int Run(const std::string& timing_file);

 private:
  Program(const ProgramPaths& paths, std::unique_ptr<Prompts> own_prompts, Prompts* prompts,
          BurstTiming timing, LircPlaces lirc_places);

  std::unique_ptr<Prompts> own_prompts_;  // none when the prompts were handed in
  Prompts& prompts_;
  std::unique_ptr<DeviceSession> session_;
  std::unique_ptr<LircSource> lirc_source_;
  std::unique_ptr<DecodeLineWindow> decode_line_;
  std::unique_ptr<CapturesWindow> captures_;
  std::unique_ptr<MainWindow> main_window_;
};

// Ends the program as the main window `closing` closes: every other window is
// closed (a window that refuses is hidden), and the message loop ends.
void EndProgram(QWidget* closing);

}  // namespace tavik
