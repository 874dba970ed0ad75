// The receive path: latency from the last byte of a 10000-byte burst to its log
// line, and the device session's cost while the line is idle.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <thread>

#include "app/device_session.h"
#include "serial/port_setup.h"
#include "serial/serial_port.h"
#include "tools/devsim/device_simulator.h"

namespace tavik {
namespace {

// A session watching a port configured as the program configures it, on a
// fresh simulator; it counts the lines it would log.
struct Bench {
  Bench() {
    sim.Start();
    const PortSettings settings{sim.SlavePath(), kDefaultBaud};
    PortHandle port = PortHandle::Invalid();
    (void)ConfigurePort(settings, port, [](const std::string&) {});
    QObject::connect(&session, &DeviceSession::LineLogged, [this] { ++lines; });
    bool adopted = false;
    session.Adopt(port, settings, [&adopted] { adopted = true; });
    while (!adopted) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  devsim::DeviceSimulator sim;
  DeviceSession session{[] { return std::string(); }};
  int lines = 0;
};

void BM_BurstToLogLine(benchmark::State& state) {
  Bench bench;
  const std::string burst(static_cast<std::size_t>(state.range(0)), 'U');
  for (auto _ : state) {
    // As a command does before each frame: otherwise the bursts pile up and the
    // "Buffer full" line of the next one ends the measurement early.
    bool replied = false;
    state.PauseTiming();
    bench.session.Transact({std::string(1, '\x07'), 0, std::nullopt},
                           [&replied](bool) { replied = true; });
    while (!replied) QApplication::processEvents();
    const int before = bench.lines;
    state.ResumeTiming();
    bench.sim.SendUnsolicited(burst);
    // Timed from the hand-over of the burst to the simulator, so the time is an
    // upper bound of the time from its last byte on the wire to the log line. A
    // full 10000 bytes end the burst at once; one byte fewer waits for the quiet time.
    while (bench.lines == before) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

void BM_IdleSessionCpu(benchmark::State& state) {
  Bench bench;
  for (auto _ : state) {
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    // The event loop, waiting for the idle line for two seconds.
    QTimer::singleShot(2000, qApp, [] { QCoreApplication::quit(); });
    QApplication::exec();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    const double cpu_s =
        double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
    state.counters["cpu_percent_of_one_core"] = cpu_s / 2.0 * 100.0;
  }
}

}  // namespace
}  // namespace tavik

BENCHMARK(tavik::BM_BurstToLogLine)
    ->Arg(10000)
    ->Arg(9999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(tavik::BM_IdleSessionCpu)->Unit(benchmark::kMillisecond)->Iterations(2);
