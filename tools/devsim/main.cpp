// tavik-devsim: a simulated infrared interface device on a pseudo-terminal.
// Prints the port path, answers until interrupted, drains and exits.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/number_format.h"
#include "tools/devsim/device_simulator.h"

namespace {

volatile std::sig_atomic_t stop_requested = 0;

void OnSignal(int) {
  stop_requested = 1;
}

constexpr const char* kUsage =
    "usage: tavik-devsim [--late MS] [--short N] [--long N] [--gap MS] [--silent]\n"
    "                    [--unsolicited-every MS]\n";

bool ReadNumber(int argc, char** argv, int& at, int& value) {
  if (at + 1 >= argc) return false;
  const auto parsed = tavik::ParseIniInteger(argv[++at]);
  if (!parsed || *parsed < 0) return false;
  value = *parsed;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  tavik::devsim::Behaviour behaviour;
  int unsolicited_every_ms = 0;
  for (int at = 1; at < argc; ++at) {
    const std::string_view option = argv[at];
    int number = 0;
    bool ok = true;
    if (option == "--late") {
      ok = ReadNumber(argc, argv, at, behaviour.reply_delay_ms);
    } else if (option == "--short") {
      ok = ReadNumber(argc, argv, at, number);
      behaviour.length_change = -number;
    } else if (option == "--long") {
      ok = ReadNumber(argc, argv, at, number);
      behaviour.length_change = number;
    } else if (option == "--gap") {
      ok = ReadNumber(argc, argv, at, behaviour.burst_gap_ms);
    } else if (option == "--silent") {
      behaviour.silent = true;
    } else if (option == "--unsolicited-every") {
      ok = ReadNumber(argc, argv, at, unsolicited_every_ms);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }

  tavik::devsim::DeviceSimulator simulator;
  simulator.SetBehaviour(behaviour);
  if (!simulator.Start()) {
    std::fprintf(stderr, "tavik-devsim: %s\n", simulator.Error().c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  std::printf("%s\n", simulator.SlavePath().c_str());
  std::fflush(stdout);

  int since_unsolicited_ms = 0;
  constexpr int kTickMs = 50;
  while (stop_requested == 0 && !simulator.Vanished()) {
    ::usleep(kTickMs * 1000);
    since_unsolicited_ms += kTickMs;
    if (unsolicited_every_ms > 0 && since_unsolicited_ms >= unsolicited_every_ms) {
      since_unsolicited_ms = 0;
      simulator.SendUnsolicited("UNSOLICITED\r\n");
    }
  }
  simulator.Stop();
  return 0;
}
