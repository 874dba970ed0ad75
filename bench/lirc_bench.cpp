// Cost of receiving from a lirc device per train: the samples of 1,000 trains
// (a receiver delivering 1,000 a second, far beyond any remote) cut into
// trains, then each train's log summary made with its codes named. The figure
// per iteration is the window thread's busy time for one second of them.
#include <benchmark/benchmark.h>
#include <linux/lirc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "lirc/lirc_train.h"
#include "lirc/train_splitter.h"

namespace tavik {
namespace {

constexpr int kTrainsPerSecond = 1000;

// Frames of four protocols in turn, each as a receiver gives it: marks and
// spaces, then the timeout that ends the capture.
std::vector<std::uint32_t> ASecondOfSamples() {
  const char* codes[] = {"nec:0x1234", "rc6_mce:0x800f0410", "sony12:0x10015", "rc5:0x1e01"};
  std::vector<std::uint32_t> samples;
  for (int t = 0; t < kTrainsPerSecond; ++t) {
    const std::vector<std::int32_t> train = EncodeFrame(*ParseCode(codes[t % 4]).code);
    for (std::size_t i = 0; i < train.size(); ++i) {
      const auto us = static_cast<std::uint32_t>(train[i]);
      samples.push_back(i % 2 == 0 ? LIRC_PULSE(us) : LIRC_SPACE(us));
    }
    samples.push_back(LIRC_TIMEOUT(100000));
  }
  return samples;
}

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
