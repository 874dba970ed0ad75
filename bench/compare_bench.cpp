// Comparing two long captures: air-conditioner frames of 227 durations, 40 ms
// apart, 1,000 durations in all, the second with one bit set in every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "decode/capture_compare.h"
#include "decode/decoder.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

TIRTime AirConditionerCapture(std::size_t count, std::uint8_t fifth_byte) {
  std::vector<double> ms;
  while (ms.size() < count) {
    ms.insert(ms.end(), {3.5, 1.75});
    for (int bit = 0; bit < 112; ++bit) {
      const bool one = (bit / 8 == 5) ? ((fifth_byte >> (7 - bit % 8)) & 1) : bit % 3 == 0;
      ms.insert(ms.end(), {0.43, one ? 1.29 : 0.43});
    }
    ms.insert(ms.end(), {0.43, 40.0});
  }
  ms.resize(count);
  TIRTime record;
  for (const double t : ms) record.Times.push_back({t, kKindUnclassified});
  record.Count = static_cast<std::int32_t>(ms.size());
  return record;
}

TIRTime Analysed(TIRTime record) {
  testing::RecordingPrompter prompter;
  Decode(record, prompter);
  return record;
}

void BM_CompareDecodedCaptures(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<DecodedCapture> captures = {
      DecodeCapture(Analysed(AirConditionerCapture(count, 0x48))),
      DecodeCapture(Analysed(AirConditionerCapture(count, 0x49)))};
  for (auto _ : state) benchmark::DoNotOptimize(Compare(captures));
}
BENCHMARK(BM_CompareDecodedCaptures)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same from the analysed records: each capture decoded frame by frame first.
void BM_DecodeAndCompareCaptures(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const TIRTime first = Analysed(AirConditionerCapture(count, 0x48));
  const TIRTime second = Analysed(AirConditionerCapture(count, 0x49));
  for (auto _ : state) {
    const std::vector<DecodedCapture> captures = {DecodeCapture(first), DecodeCapture(second)};
    benchmark::DoNotOptimize(Compare(captures));
  }
}
BENCHMARK(BM_DecodeAndCompareCaptures)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavik
