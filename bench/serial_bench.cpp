// The receive path: latency from the last byte of a 10000-byte burst to its log
// line, and the receive thread's cost while the line is idle.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <chrono>
#include <ctime>
#include <thread>

#include "app/log_receive_sink.h"
#include "app/main_window.h"
#include "serial/port_setup.h"
#include "serial/read_thread.h"
#include "serial/receive_buffer.h"
#include "serial/serial_port.h"
#include "tools/devsim/device_simulator.h"

namespace tavik {
namespace {

using Clock = std::chrono::steady_clock;

// A port configured as the program configures it, on a fresh simulator.
struct Bench {
  Bench() {
    sim.Start();
    port = serial::OpenPort(sim.SlavePath()).value_or(PortHandle::Invalid());
    (void)serial::SetRawLine(port, kDefaultBaud);
  }
  ~Bench() { serial::ClosePort(port); }
  devsim::DeviceSimulator sim;
  PortHandle port;
  TForm1 form;
};

void BM_BurstToLogLine(benchmark::State& state) {
  Bench bench;
  TReadThread thread(bench.port, LogReceiveSink(&bench.form));
  const std::string burst(static_cast<std::size_t>(state.range(0)), 'U');
  for (auto _ : state) {
    // As a command does before each frame: otherwise the bursts pile up and the
    // "Buffer full" line of the next one ends the measurement early.
    RxBuffer().Clear();
    const int before = bench.form.m->document()->blockCount();
    bench.sim.SendUnsolicited(burst);
    // Timed from the hand-over of the burst to the simulator, so the time is an
    // upper bound of the time from its last byte on the wire to the log line. A
    // full 10000 bytes end the read at once; one byte fewer waits for the quiet time.
    while (bench.form.m->document()->blockCount() == before) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bench.form.m->clear();
  }
}

void BM_IdleReceiveThreadCpu(benchmark::State& state) {
  Bench bench;
  TReadThread thread(bench.port, LogReceiveSink(&bench.form));
  for (auto _ : state) {
    timespec start{}, end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    std::this_thread::sleep_for(std::chrono::seconds(2));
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
BENCHMARK(tavik::BM_IdleReceiveThreadCpu)->Unit(benchmark::kMillisecond)->Iterations(2);
