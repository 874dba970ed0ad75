// Comparing two long captures: air-conditioner frames of 227 durations, 40 ms
// apart, 1,000 durations in all, the second with one bit set in every frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "air_conditioner_capture.h"
#include "decode/capture_compare.h"

namespace tavik {
namespace {

using bench::AirConditionerCapture;
using bench::Analysed;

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
