// Speed of the protocol recogniser on long captures: frames of four protocols
// as the Linux tools encode them, and noise in which no frame fits, each from
// a timing record as tavik-decode hands it over.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "decode/protocol_recogniser.h"

namespace tavik {
namespace {

// nec:0x1234, rc6_mce:0x800f0410, sony12:0x10015 and rc5:0x1e01 as ir-ctl sends them, in µs.
const std::vector<std::vector<int>> kFrames = {
    {9000, 4500, 563,  563, 563, 1688, 563,  563, 563,  563,  563, 1688, 563,  563, 563,  563, 563,
     563,  563,  1688, 563, 563, 563,  1688, 563, 1688, 563,  563, 563,  1688, 563, 1688, 563, 1688,
     563,  563,  563,  563, 563, 1688, 563,  563, 563,  1688, 563, 1688, 563,  563, 563,  563, 563,
     1688, 563,  1688, 563, 563, 563,  1688, 563, 563,  563,  563, 563,  1688, 563, 1688, 563},
    {2667, 889, 444, 444, 444, 444, 444, 888, 444, 889, 1333, 888, 444, 444, 444, 444, 444,
     444,  444, 444, 444, 444, 444, 444, 444, 444, 444, 444,  444, 444, 444, 444, 888, 444,
     444,  444, 444, 444, 444, 888, 444, 444, 444, 444, 444,  444, 444, 444, 888, 888, 444,
     444,  444, 444, 444, 444, 444, 444, 888, 888, 444, 444,  444, 444, 444, 444, 444},
    {2400, 600, 1200, 600,  600, 600, 1200, 600, 600, 600, 1200, 600, 600,
     600,  600, 600,  1200, 600, 600, 600,  600, 600, 600, 600,  600},
    {889, 889, 1778, 1778, 889, 889, 889, 889, 889, 889,  1778, 889,
     889, 889, 889,  889,  889, 889, 889, 889, 889, 1778, 889},
};

TIRTime Record(const std::vector<double>& ms) {
  TIRTime record;
  record.Times.reserve(ms.size());
  for (const double t : ms) record.Times.push_back({t, kKindUnclassified});
  record.Count = static_cast<std::int32_t>(ms.size());
  return record;
}

// The four frames in turn, 40 ms apart, each with a receiver's stretch of marks.
TIRTime Frames(std::size_t count) {
  std::vector<double> ms;
  ms.reserve(count);
  for (std::size_t f = 0; ms.size() < count; ++f) {
    const std::vector<int>& frame = kFrames[f % kFrames.size()];
    for (std::size_t i = 0; i < frame.size(); ++i)
      ms.push_back((frame[i] + (i % 2 ? -80 : 80)) / 1000.0);
    ms.push_back(40.0);
  }
  ms.resize(count);
  return Record(ms);
}

// Durations of 0.1 to 12 ms at random: frames start everywhere, none fits.
TIRTime Noise(std::size_t count) {
  std::mt19937 random(19);
  std::uniform_real_distribution<double> duration(0.1, 12.0);
  std::vector<double> ms(count);
  for (double& t : ms) t = duration(random);
  return Record(ms);
}

void Recognise(benchmark::State& state, const TIRTime& record, std::size_t expected_least) {
  for (auto _ : state) {
    const std::vector<IrCode> codes = RecogniseCodes(record);
    if (codes.size() < expected_least) state.SkipWithError("frames were not named");
    benchmark::DoNotOptimize(codes.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(record.Times.size()));
}

void BM_RecogniseFrames(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  Recognise(state, Frames(count), count / 60);
}
BENCHMARK(BM_RecogniseFrames)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_RecogniseNoise(benchmark::State& state) {
  Recognise(state, Noise(static_cast<std::size_t>(state.range(0))), 0);
}
BENCHMARK(BM_RecogniseNoise)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
