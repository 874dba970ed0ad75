// tavik-devsim: a simulated infrared interface device on a pseudo-terminal.
// Prints the port path, answers until interrupted, drains and exits. In
// "Dectect IR code" mode it captures a code on Enter, on SIGUSR1, or every
// --ir-every seconds.
#include <poll.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

#include "base/number_format.h"
#include "base/text.h"
#include "tools/devsim/device_simulator.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t capture_requested = 0;

void OnSignal(int) {
  stop_requested = 1;
}

void OnCaptureSignal(int) {
  capture_requested = 1;
}

constexpr const char* kUsage =
    "usage: tavik-devsim [--late MS] [--short N] [--long N] [--gap MS] [--silent]\n"
    "                    [--unsolicited-every MS] [--ir-every SECONDS]\n"
    "                    [--temperature DEGREES] [--wrong-crc] [--read-error]\n"
    "       tavik-devsim --help | --version\n";

// The value after option `at`; empty and `problem` set when there is none.
std::string_view OptionValue(int argc, char** argv, int& at, std::string& problem) {
  if (at + 1 >= argc) {
    problem = std::string(argv[at]) + " needs a value";
    return {};
  }
  return argv[++at];
}

// A real within [lowest, highest]; otherwise `problem` names the option and the value.
bool ReadReal(int argc, char** argv, int& at, double& value, double lowest, double highest,
              std::string& problem) {
  const std::string option = argv[at];
  const std::string_view text = OptionValue(argc, argv, at, problem);
  if (!problem.empty()) return false;
  const auto parsed = tavik::ParseReal(text);
  if (!parsed || !std::isfinite(*parsed) || *parsed < lowest || *parsed > highest) {
    problem = option + " takes a number from " + tavik::FormatRoundTrip(lowest) + " to " +
              tavik::FormatRoundTrip(highest) + ", not '" + std::string(text) + "'";
    return false;
  }
  value = *parsed;
  return true;
}

// The console counts only when this process owns it; a background job that
// read it would be stopped by the shell.
bool ConsoleIsOurs() {
  return ::isatty(STDIN_FILENO) == 1 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

// True when a line was typed on the console since the last look.
bool EnterPressed(bool& console_open) {
  if (!console_open) return false;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, 0) <= 0) return false;
  char bytes[256];
  const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
  if (got <= 0) {
    console_open = false;
    return false;
  }
  return std::memchr(bytes, '\n', static_cast<std::size_t>(got)) != nullptr;
}

void Capture(tavik::devsim::DeviceSimulator& simulator, bool tell_when_idle) {
  if (simulator.CaptureIrCode()) {
    std::fputs("tavik-devsim: IR code 00 FF 12 ED captured\n", stderr);
  } else if (tell_when_idle) {
    std::fputs("tavik-devsim: not in \"Dectect IR code\" mode; nothing captured\n", stderr);
  }
}

// A whole number of zero or more; otherwise `problem` names the option and the value.
bool ReadNumber(int argc, char** argv, int& at, int& value, std::string& problem) {
  const std::string option = argv[at];
  const std::string_view text = OptionValue(argc, argv, at, problem);
  if (!problem.empty()) return false;
  const auto parsed = tavik::ParseIniInteger(text);
  if (!parsed || *parsed < 0) {
    problem = option + " takes a whole number of 0 or more, not '" + std::string(text) + "'";
    return false;
  }
  value = *parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tavik::devsim::Behaviour behaviour;
  int unsolicited_every_ms = 0;
  double ir_every_seconds = 0;
  double temperature = 21.125;
  tavik::devsim::ThermometerFaults faults;
  for (int at = 1; at < argc; ++at) {
    const std::string_view option = argv[at];
    int number = 0;
    std::string problem;
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (option == "--version") {
      std::printf("tavik-devsim %s\n", TAVIK_VERSION);
      return 0;
    } else if (option == "--late") {
      ReadNumber(argc, argv, at, behaviour.reply_delay_ms, problem);
    } else if (option == "--short") {
      if (ReadNumber(argc, argv, at, number, problem)) behaviour.length_change = -number;
    } else if (option == "--long") {
      if (ReadNumber(argc, argv, at, number, problem)) behaviour.length_change = number;
    } else if (option == "--gap") {
      ReadNumber(argc, argv, at, behaviour.burst_gap_ms, problem);
    } else if (option == "--silent") {
      behaviour.silent = true;
    } else if (option == "--unsolicited-every") {
      ReadNumber(argc, argv, at, unsolicited_every_ms, problem);
    } else if (option == "--ir-every") {
      ReadReal(argc, argv, at, ir_every_seconds, 0, 86400, problem);
    } else if (option == "--temperature") {
      // The sensor reads -55 to 125 degrees.
      ReadReal(argc, argv, at, temperature, -55, 125, problem);
    } else if (option == "--wrong-crc") {
      faults.wrong_crc = true;
    } else if (option == "--read-error") {
      faults.read_error = true;
    } else {
      problem = "unknown option '" + std::string(option) + "'";
    }
    if (!problem.empty()) {
      std::fprintf(stderr, "tavik-devsim: %s\n%s", tavik::EscapeControls(problem).c_str(), kUsage);
      return 2;
    }
  }

  tavik::devsim::DeviceSimulator simulator;
  simulator.SetBehaviour(behaviour);
  simulator.SetTemperature(static_cast<std::int16_t>(std::lround(temperature * 16)));
  simulator.SetThermometerFaults(faults);
  if (!simulator.Start()) {
    std::fprintf(stderr, "tavik-devsim: %s\n", simulator.Error().c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  std::signal(SIGUSR1, OnCaptureSignal);
  bool console_open = ConsoleIsOurs();
  std::printf("%s\n", simulator.SlavePath().c_str());
  std::fflush(stdout);

  int since_unsolicited_ms = 0;
  int since_capture_ms = 0;
  const auto capture_every_ms = static_cast<int>(std::lround(ir_every_seconds * 1000));
  constexpr int kTickMs = 50;
  while (stop_requested == 0 && !simulator.Vanished()) {
    ::usleep(kTickMs * 1000);
    since_unsolicited_ms += kTickMs;
    since_capture_ms += kTickMs;
    if (unsolicited_every_ms > 0 && since_unsolicited_ms >= unsolicited_every_ms) {
      since_unsolicited_ms = 0;
      simulator.SendUnsolicited("UNSOLICITED\r\n");
    }
    if (EnterPressed(console_open) || capture_requested != 0) {
      capture_requested = 0;
      Capture(simulator, true);
    }
    if (capture_every_ms > 0 && since_capture_ms >= capture_every_ms) {
      since_capture_ms = 0;
      Capture(simulator, false);
    }
  }
  simulator.Stop();
  return 0;
}
