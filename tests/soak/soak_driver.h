// Drives the real main window and Decode Line window at random against a device
// simulator whose faults change at random: menu commands, replies late, short,
// long, split or missing, unsolicited bytes, captured IR codes, a device that
// vanishes and comes back on a new pseudo-terminal, graph windows.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "soak/log_watch.h"
#include "soak/reply_check.h"
#include "soak/watchdog.h"
#include "support/answering_prompts.h"
#include "tools/devsim/device_simulator.h"

class QAction;

namespace tavik {
class DecodeLineWindow;
class Program;
}  // namespace tavik

namespace tavik::soak {

struct SoakFigures {
  int transactions = 0;  // frames the program sent ("S: " lines)
  int checked = 0;       // commands whose log was checked against the device model
  int faulty_replies = 0;
  int unsolicited = 0;
  int big_bursts = 0;  // replies and unsolicited bursts of more than 10000 bytes
  int vanished = 0;
  int thermometer_faults = 0;
  int lost_device = 0;  // "COM port lost" lines
  int reopened = 0;
  int receive_errors = 0;
  int buffer_full = 0;
  int captures_sent = 0;
  int captures_decoded = 0;
  int captures_not_found = 0;  // split over two reads or lost to a clearing
  int graphs = 0;
  int boxes = 0;
  int failure_count = 0;
  std::vector<std::string> failures;  // the first few kinds, each with its count

  [[nodiscard]] int FaultsInjected() const {
    return faulty_replies + unsolicited + vanished + thermometer_faults;
  }
};

class SoakDriver : public QObject {
 public:
  // `dir` holds the settings file (the program's folder) and the files the run
  // writes. `prompts` are the program's: the driver answers its boxes and file
  // dialogs. `watchdog` is told what each step does.
  SoakDriver(Program& program, testing::AnsweringPrompts& prompts, std::uint32_t seed,
             std::chrono::milliseconds duration, std::string dir, Watchdog& watchdog);
  ~SoakDriver() override;

  // Window thread, once the program's windows exist: starts a device and the steps.
  // At the end of the time the driver chooses "Exit".
  bool Start();
  // After the event loop ended, while the windows still exist.
  void Finish();

  [[nodiscard]] const SoakFigures& Figures() const { return figures_; }
  [[nodiscard]] const LogWatch& Log() const { return log_; }
  // When the last graph window was made: resident memory (0 if none was made),
  // the characters the log had taken in and the graph windows' pictures.
  [[nodiscard]] long WarmResidentKb() const { return warm_rss_kb_; }
  [[nodiscard]] qsizetype WarmLogCharacters() const { return warm_log_chars_; }
  [[nodiscard]] qsizetype WarmPictureBytes() const { return warm_picture_bytes_; }
  // The bytes of the graph windows' pictures and of the shown windows' backing
  // stores (four bytes a pixel), which grow and shrink with their sizes.
  [[nodiscard]] qsizetype PictureBytes() const;
  // Resident memory in KiB, sampled every 30 s from the start.
  [[nodiscard]] const std::vector<long>& ResidentSamplesKb() const { return rss_samples_kb_; }
  // Every character the log took in, also those cleared since.
  [[nodiscard]] qsizetype LogCharactersAdded() const { return log_chars_added_; }

 private:
  using Clock = std::chrono::steady_clock;

  // The main window's menu item of that caption.
  [[nodiscard]] QAction* Item(const char* caption) const;
  void Step();
  void DeviceStep();
  void WindowStep();
  void GraphStep();
  void InjectStep();
  void RunCommand(QAction* action);
  [[nodiscard]] devsim::Behaviour RandomFault();
  [[nodiscard]] bool StartSimulator();
  void Reconnect();
  void LookForCapture();
  void SelectAndCalc(int block_number, int from, int length);
  void Count(const QStringList& lines);
  void Fail(const std::string& what);
  void MarkDirty(int milliseconds);
  [[nodiscard]] bool Quiet() const;
  [[nodiscard]] bool FaultPhase() const;
  [[nodiscard]] DeviceState State() const;
  [[nodiscard]] int Random(int low, int high);  // both included
  [[nodiscard]] bool Chance(int percent);
  // Names `port` in the settings file.
  void WriteSettings(const std::string& port);
  // A pulled-out device's path is gone; a closed pseudo-terminal's number is
  // soon given to another one, which the program must not open instead.
  void Unplugged();
  void NoteGraphMade();
  // A button of the Decode Line window, by the name it is announced by.
  void Press(const char* button);
  [[nodiscard]] int GraphCount() const;

  Program& program_;
  testing::AnsweringPrompts& prompts_;
  std::mt19937 random_;
  Clock::time_point started_;
  Clock::time_point end_;
  std::chrono::milliseconds duration_;
  std::string dir_;
  Watchdog& watchdog_;
  DecodeLineWindow& decode_line_;
  QTimer step_timer_;
  LogWatch log_;
  std::unique_ptr<devsim::DeviceSimulator> sim_;
  SoakFigures figures_;

  int depth_ = 0;                   // steps run inside the waits of other steps
  bool checked_in_flight_ = false;  // nothing may disturb the line meanwhile
  Clock::time_point dirty_until_{};
  bool reconnect_pending_ = false;
  Clock::time_point reconnect_at_{};
  std::int16_t temperature_ = 0x0152;
  bool thermometer_faulty_ = false;
  int answer_ = 0;     // the next question's answer
  QString next_file_;  // the next file dialog's answer
  std::vector<QString> saved_files_;
  bool capture_pending_ = false;
  int capture_log_lines_ = 0;
  Clock::time_point capture_deadline_{};
  std::map<std::string, int> failure_counts_;
  long warm_rss_kb_ = 0;
  qsizetype warm_log_chars_ = 0;
  qsizetype warm_picture_bytes_ = 0;
  qsizetype log_chars_added_ = 0;
  std::vector<long> rss_samples_kb_;
  bool ending_ = false;
};

// The process's resident memory in KiB.
[[nodiscard]] long ResidentKb();

}  // namespace tavik::soak
