// Cost of receiving from a lirc device per train: the samples of 1,000 trains
// (a receiver delivering 1,000 a second, far beyond any remote) cut into
// trains, then each train's log summary made with its codes named. The figure
// per iteration is the window thread's busy time for one second of them.
#include <benchmark/benchmark.h>
#include <linux/lirc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/lirc_samples.h"
#include "lirc/lirc_train.h"
#include "lirc/train_splitter.h"

namespace tavik {
namespace {

void BM_SplitAndNameASecondOfTrains(benchmark::State& state) {
  const std::vector<std::uint32_t> samples = ASecondOfSamples();
  // Reads of 1,024 samples, as the receiver's buffer takes them.
  constexpr std::size_t kRead = 1024;
  std::size_t named = 0;
  for (auto _ : state) {
    TrainSplitter splitter(100000);
    std::vector<LircTrain> trains;
    for (std::size_t at = 0; at < samples.size(); at += kRead) {
      const std::size_t length = std::min(kRead, samples.size() - at);
      trains.clear();
      splitter.Take(std::span(samples).subspan(at, length), trains);
      for (const LircTrain& train : trains) {
        const std::string line = TrainSummary(train);
        named += line.size();
        benchmark::DoNotOptimize(line.data());
      }
    }
  }
  benchmark::DoNotOptimize(named);
  state.SetItemsProcessed(state.iterations() * kTrainsPerSecond);
  state.counters["us_per_train"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kTrainsPerSecond),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_SplitAndNameASecondOfTrains)->Unit(benchmark::kMillisecond);

// The splitter alone, for the share of the naming in the figure above.
void BM_SplitASecondOfTrains(benchmark::State& state) {
  const std::vector<std::uint32_t> samples = ASecondOfSamples();
  for (auto _ : state) {
    TrainSplitter splitter(100000);
    std::vector<LircTrain> trains;
    splitter.Take(samples, trains);
    benchmark::DoNotOptimize(trains.data());
  }
  state.SetItemsProcessed(state.iterations() * kTrainsPerSecond);
}
BENCHMARK(BM_SplitASecondOfTrains)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
