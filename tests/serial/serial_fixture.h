// A program whose settings file points at a fresh device simulator, and the
// user's way of running its commands: the menu item, then the events until the
// command is over.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/device_session.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/received_text.h"
#include "base/program_paths.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/receive_buffer.h"
#include "support/box_recorder.h"
#include "support/temp_dir.h"
#include "tools/devsim/device_simulator.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace tavik::testing {

class SerialWindowTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(sim_.Start()) << sim_.Error();
    WriteSettings(sim_.SlavePath(), false);
  }

  void TearDown() override { program_.reset(); }

  void WriteSettings(const std::string& port, bool autoopen) {
    dir_.Write("tavik.ini", "[init]\nport=" + port + "\nautoopen=" + (autoopen ? "1" : "0") + "\n");
  }

  Program& Made() {
    if (!program_) program_ = std::make_unique<Program>(Paths(), prompts_);
    return *program_;
  }
  MainWindow& Form() { return Made().Main(); }
  DeviceSession& Session() { return Made().Session(); }

  // The main window's menu item of that caption (without its "&").
  QAction* Item(const char* caption) {
    QAction* item = Form().Item(QString::fromUtf8(caption));
    EXPECT_NE(item, nullptr) << caption;
    return item;
  }

  // Chooses the item as a user does and processes events until the device
  // command it started is over; false when it did not end in time.
  bool Run(const char* caption, int timeout_ms = 10000) {
    QAction* item = Item(caption);
    if (item == nullptr) return false;
    item->trigger();
    return EventsUntil([this] { return !Form().DeviceCommandRunning(); }, timeout_ms, 1);
  }

  [[nodiscard]] QStringList Log() {
    QStringList lines = Form().Log().toPlainText().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
    return lines;
  }

  // Processes window events until `done` holds or the time is up.
  static bool EventsUntil(const std::function<bool()>& done, int timeout_ms = 5000,
                          int step_ms = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(step_ms));
    }
    return true;
  }

  // The log line of a failed opening of `port` with this test's settings file.
  [[nodiscard]] QString FailedOpenLine(const std::string& port) const {
    return QString::fromStdString(OpenFailureLine(DevicePathForPortName(port),
                                                  dir_.File("tavik.ini"),
                                                  serial::PortError(serial::PortStep::kOpen, 0)));
  }

  void SetBehaviour(const std::function<void(devsim::Behaviour&)>& change) {
    devsim::Behaviour behaviour;
    change(behaviour);
    sim_.SetBehaviour(behaviour);
  }

  // A program "tavik" in `dir_`, beside its settings file.
  [[nodiscard]] ProgramPaths Paths() const { return {dir_.path().string() + "/", "tavik"}; }

  TempDir dir_;
  FakePrompts prompts_{QString::fromStdString(Paths().dir)};
  BoxRecorder boxes_{prompts_};
  devsim::DeviceSimulator sim_;
  std::unique_ptr<Program> program_;
};

}  // namespace tavik::testing
