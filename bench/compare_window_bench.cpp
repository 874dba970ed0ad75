// The compare window for two captures of 1,000 durations (air-conditioner
// frames, the second with one bit set in every frame): its model, the captures
// decoded frame by frame, compared and laid out as text and rows, and the
// whole window made from them. Budget: 5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "air_conditioner_capture.h"
#include "decode/compared_capture.h"
#include "decode/comparison_layout.h"
#include "decode/press_consistency.h"
#include "windows/capture_compare_window.h"
#include "windows/press_check_window.h"

namespace tavik {
namespace {

std::vector<ComparedCapture> TwoCaptures(std::size_t count) {
  return {{"cooler", bench::Analysed(bench::AirConditionerCapture(count, 0x48)), 38000},
          {"warmer", bench::Analysed(bench::AirConditionerCapture(count, 0x49)), 38000}};
}

void BM_CompareWindowModel(benchmark::State& state) {
  const std::vector<ComparedCapture> captures =
      TwoCaptures(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const DecodedCaptures decoded = DecodeCaptures(captures);
    benchmark::DoNotOptimize(
        LayOutComparison(decoded.names, decoded.captures, Compare(decoded.captures)));
  }
}
BENCHMARK(BM_CompareWindowModel)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_CompareWindowBuild(benchmark::State& state) {
  const std::vector<ComparedCapture> captures =
      TwoCaptures(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CaptureCompareWindow window(captures);
    benchmark::DoNotOptimize(&window);
  }
}
BENCHMARK(BM_CompareWindowBuild)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same window made and painted once, as it first shows.
void BM_CompareWindowFirstPaint(benchmark::State& state) {
  const std::vector<ComparedCapture> captures =
      TwoCaptures(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    CaptureCompareWindow window(captures);
    benchmark::DoNotOptimize(window.grab());
  }
}
BENCHMARK(BM_CompareWindowFirstPaint)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Ten presses of 1,000 durations checked and shown.
void BM_PressCheckWindowBuild(benchmark::State& state) {
  std::vector<ComparedCapture> presses;
  for (int k = 0; k < 10; ++k) {
    presses.push_back(
        {"press", bench::Analysed(bench::AirConditionerCapture(1000, k == 3 ? 0x49 : 0x48)), 0});
  }
  for (auto _ : state) {
    PressCheckWindow window(presses);
    benchmark::DoNotOptimize(&window);
  }
}
BENCHMARK(BM_PressCheckWindowBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavik
