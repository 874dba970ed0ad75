// A main window whose settings file points at a fresh device simulator.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/log_receive_sink.h"
#include "app/main_window.h"
#include "app/received_text.h"
#include "base/program_paths.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/port_state.h"
#include "serial/read_thread.h"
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
 protected:
  void SetUp() override {
    saved_dir_ = ProgramDir;
    saved_name_ = ProgramName;
    ProgramDir = dir_.path().string() + "/";
    ProgramName = "tavik";
    ASSERT_TRUE(sim_.Start()) << sim_.Error();
    WriteSettings(sim_.SlavePath(), false);
    DisplayMode = 0;
  }

  void TearDown() override {
    form_.reset();
    Form1 = nullptr;
    ProgramDir = saved_dir_;
    ProgramName = saved_name_;
  }

  void WriteSettings(const std::string& port, bool autoopen) {
    dir_.Write("tavik.ini", "[init]\nport=" + port + "\nautoopen=" + (autoopen ? "1" : "0") + "\n");
  }

  TForm1& Form() {
    if (!form_) {
      form_ = std::make_unique<TForm1>();
      Form1 = form_.get();
    }
    return *form_;
  }

  [[nodiscard]] QStringList Log() {
    QStringList lines = Form().m->toPlainText().split('\n');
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

  std::string saved_dir_;
  std::string saved_name_;
  TempDir dir_;
  BoxRecorder boxes_;
  devsim::DeviceSimulator sim_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace tavik::testing
