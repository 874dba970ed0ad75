// The soak run: Tavik's main window, offscreen, driven at random for a given
// time against a misbehaving simulated device, then one line per figure.
//   tavik_soak [--minutes N] [--seed S]
// Exits 1 when a reply was shown or decoded wrongly or a command failed on an
// exception, and aborts when the window thread is blocked for over 5 seconds.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "app/main_window.h"
#include "app/program.h"
#include "base/program_paths.h"
#include "soak/soak_driver.h"
#include "soak/watchdog.h"
#include "support/temp_dir.h"
#include "windows/decode_line_window.h"

namespace {

struct Options {
  double minutes = 10;
  std::uint32_t seed = std::random_device{}();
};

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    char* end = nullptr;
    if (name == "--minutes") {
      options.minutes = std::strtod(argv[i + 1], &end);
    } else if (name == "--seed") {
      options.seed = static_cast<std::uint32_t>(std::strtoul(argv[i + 1], &end, 10));
    } else {
      return false;
    }
    if (end == argv[i + 1] || *end != '\0') return false;
  }
  return argc % 2 == 1 && options.minutes > 0;
}

double Mib(long kb) {
  return static_cast<double>(kb) / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: tavik_soak [--minutes N] [--seed S]\n");
    return 2;
  }
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::printf("soak: seed %u, %.1f minutes\n", options.seed, options.minutes);
  std::fflush(stdout);

  // The settings file and the per-user window state in a folder of the run's own.
  const tavik::testing::TempDir dir;
  const tavik::ProgramPaths paths{dir.path().string() + "/", "tavik"};
  dir.Write("tavik.ini", "[init]\nautoopen=0\n");
  setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);

  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  tavik::testing::AnsweringPrompts prompts(QString::fromStdString(paths.dir));
  auto program = std::make_unique<tavik::Program>(paths, prompts);
  program->Main().show();
  program->Main().activateWindow();
  const long start_kb = tavik::soak::ResidentKb();

  tavik::soak::Watchdog watchdog(std::chrono::seconds(5));
  watchdog.Start();
  const auto started = std::chrono::steady_clock::now();
  const auto duration = std::chrono::milliseconds(static_cast<long long>(options.minutes * 60000));
  int result = 0;
  {
    tavik::soak::SoakDriver driver(*program, prompts, options.seed, duration, dir.path().string(),
                                   watchdog);
    if (!driver.Start()) return 2;
    QApplication::exec();
    watchdog.Stop();
    driver.Finish();
    const long end_kb = tavik::soak::ResidentKb();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const tavik::soak::SoakFigures& f = driver.Figures();
    const tavik::soak::LogWatch& log = driver.Log();
    std::printf("soak: ran %.0f s (seed %u)\n", seconds, options.seed);
    std::printf("transactions: %d (%d commands checked against the device model)\n", f.transactions,
                f.checked);
    std::printf(
        "faults injected: %d (faulty replies %d, unsolicited sends %d, bursts over 10000 bytes %d, "
        "vanished devices %d, thermometer faults %d)\n",
        f.FaultsInjected(), f.faulty_replies, f.unsolicited, f.big_bursts, f.vanished,
        f.thermometer_faults);
    std::printf("lost-device events: %d (\"COM port lost\" lines; %d new devices opened)\n",
                f.lost_device, f.reopened);
    std::printf("receive errors: %d, buffer full: %d, message boxes: %d, graph windows: %d\n",
                f.receive_errors, f.buffer_full, f.boxes, f.graphs);
    std::printf("captures decoded: %d of %d sent (%d not found in one log line)\n",
                f.captures_decoded, f.captures_sent, f.captures_not_found);
    std::printf(
        "resident memory: start %.1f MiB, after the last graph window %.1f MiB, end %.1f MiB; "
        "since the last graph window the log took in %.2f MiB of text (UTF-16) and the graph "
        "pictures and window buffers went from %.1f to %.1f MiB; the log holds %d lines, "
        "%lld characters\n",
        Mib(start_kb), Mib(driver.WarmResidentKb()), Mib(end_kb),
        Mib((driver.LogCharactersAdded() - driver.WarmLogCharacters()) * 2 / 1024),
        Mib(driver.WarmPictureBytes() / 1024), Mib(driver.PictureBytes() / 1024), log.Lines(),
        static_cast<long long>(log.Characters()));
    std::printf("resident memory every 30 s (MiB):");
    for (const long kb : driver.ResidentSamplesKb()) std::printf(" %.1f", Mib(kb));
    std::printf("\n");
    std::printf("window thread blocked: longest %lld ms; gaps over 100 ms: %d, over 200 ms: %d\n",
                static_cast<long long>(watchdog.LongestBlockMs()), watchdog.GapsOver100Ms(),
                watchdog.GapsOver200Ms());
    std::printf("window thread busy: longest %lld ms\n",
                static_cast<long long>(watchdog.LongestBusyMs()));
    for (const auto& [activity, gaps] : watchdog.GapsByActivity()) {
      std::printf(
          "  \"%s\": %d gaps over 100 ms, longest %lld ms; busy over 100 ms %d times, "
          "longest %lld ms\n",
          activity.c_str(), gaps.over_100, static_cast<long long>(gaps.longest_ms),
          gaps.busy_over_100, static_cast<long long>(gaps.longest_busy_ms));
    }
    std::printf("wrong or failed results: %d\n", f.failure_count);
    for (const std::string& failure : f.failures) std::printf("  %s\n", failure.c_str());
    result = f.failure_count == 0 ? 0 : 1;
  }
  // The Decode Line window goes first; the session's end releases the port.
  program.reset();
  std::fflush(stdout);
  return result;
}
