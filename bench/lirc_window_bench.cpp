// The window thread's busy time for a receiver delivering 1,000 trains a
// second (far beyond any remote): each second's samples are read through the
// notifier, cut into trains, named and logged as lines of their own, the main
// window shown, as the program does it. Its budget: 50 ms of every second. The
// receiver is the preload library's fake device, loaded into this program.
#include <benchmark/benchmark.h>
#include <linux/lirc.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "app/lirc_source.h"
#include "app/main_window.h"
#include "app/program.h"
#include "bench/lirc_samples.h"
#include "bench/window_benchmarks.h"
#include "support/answering_prompts.h"
#include "support/fake_lirc_preload.h"
#include "support/isolated_settings.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

// The window thread's own processor time: its busy time, whatever else the
// machine runs meanwhile.
double ThreadCpuMs() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string ASecondOfSampleBytes() {
  const std::vector<std::uint32_t> samples = ASecondOfSamples();
  std::string bytes(samples.size() * sizeof(std::uint32_t), '\0');
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

void BM_ReceiveAndLogASecondOfTrains(benchmark::State& state) {
  testing::TempDir dir;
  const std::string device = dir.Write("lirc0", "");
  ::setenv("TAVIK_FAKE_LIRC_FILE", device.c_str(), 1);
  ::setenv("TAVIK_FAKE_LIRC_ROLE", "receive", 1);
  testing::AnsweringPrompts prompts;  // a box would wait for a click
  Program program(testing::TestPaths(), prompts);
  program.Main().show();
  QApplication::processEvents();
  if (const auto error = program.Receiver().Open(device)) {
    state.SkipWithError(error->message.c_str());
    return;
  }
  const QTextDocument& log = *program.Main().Log().document();
  const std::string second = ASecondOfSampleBytes();
  double busy_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(device, std::ios::binary | std::ios::app) << second;
    const int wanted = log.blockCount() + kTrainsPerSecond;
    state.ResumeTiming();
    const double started = ThreadCpuMs();
    while (log.blockCount() < wanted) QApplication::processEvents();
    // The repaint that the lines call for, once per pass of the loop.
    QApplication::processEvents();
    busy_ms += ThreadCpuMs() - started;
  }
  state.counters["busy_ms_per_second"] =
      benchmark::Counter(busy_ms / static_cast<double>(state.iterations()));
  state.counters["lines"] = benchmark::Counter(log.blockCount());
  ::unsetenv("TAVIK_FAKE_LIRC_FILE");
  ::unsetenv("TAVIK_FAKE_LIRC_ROLE");
}
BENCHMARK(BM_ReceiveAndLogASecondOfTrains)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace tavik

int main(int argc, char* argv[]) {
  tavik::testing::StartAgainWithFakeLirc(argv);
  return tavik::RunWindowBenchmarks(argc, argv);
}
