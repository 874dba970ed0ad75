// Reading and updating large settings and timing files: time, and the heap a
// read or save needs at its peak, as bytes and as a multiple of the file's size.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "base/settings.h"
#include "decode/timer_data.h"
#include "decode/timing_file.h"
#include "support/temp_dir.h"

namespace {

// Every operator new of the process is counted, so a benchmark can read the
// heap's high-water mark over one call.
std::atomic<std::size_t> heap_now{0};
std::atomic<std::size_t> heap_peak{0};

void* CountedAlloc(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  const std::size_t now = heap_now += malloc_usable_size(block);
  std::size_t peak = heap_peak.load();
  while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void CountedFree(void* block) noexcept {
  if (block == nullptr) return;
  heap_now -= malloc_usable_size(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
  return CountedAlloc(size);
}
void operator delete(void* block) noexcept {
  CountedFree(block);
}
void operator delete[](void* block) noexcept {
  CountedFree(block);
}
void operator delete(void* block, std::size_t) noexcept {
  CountedFree(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  CountedFree(block);
}

namespace tavik {
namespace {

constexpr std::size_t kFileBytes = std::size_t{100} << 20;

// 100 MiB of four-byte key lines after the keys a timing file holds: the
// shape that costs a line-by-line reader most.
std::string ShortLinesFile(const testing::TempDir& dir, const std::string& name) {
  std::string text = "[init]\nDataTimer=01 85 00 C2\nTimer=0.0000231481\n[logic]\n";
  text.reserve(kFileBytes);
  while (text.size() + 4 <= kFileBytes) text += "a=1\n";
  return dir.Write(name, text);
}

// Runs `work` once per iteration and reports the largest heap growth it caused.
template <typename Work>
void MeasurePeak(benchmark::State& state, Work work) {
  std::size_t worst = 0;
  for (auto _ : state) {
    const std::size_t before = heap_now.load();
    heap_peak = before;
    work();
    worst = std::max(worst, heap_peak.load() - before);
  }
  state.counters["peak_MiB"] = static_cast<double>(worst) / (1 << 20);
  state.counters["peak_per_file_byte"] = static_cast<double>(worst) / kFileBytes;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileBytes));
}

void BM_LoadTimingFileOfShortLines(benchmark::State& state) {
  const testing::TempDir dir;
  const std::string file = ShortLinesFile(dir, "short.ird");
  MeasurePeak(state, [&] {
    TStoreData store;
    TIRTime record;
    (void)LoadTimingFile(file, store, record);
    if (store.TimerText != "01 85 00 C2") state.SkipWithError("keys not read");
  });
}
BENCHMARK(BM_LoadTimingFileOfShortLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SaveIntoTimingFileOfShortLines(benchmark::State& state) {
  const testing::TempDir dir;
  const std::string file = ShortLinesFile(dir, "short.ird");
  TStoreData store;
  store.TimerText = "01 85 00 C2 00 18 00 49";
  store.ResultText = "\\9.00/4.49\\0.56/1.69";
  store.TimerPeriod = kDefaultTimerPeriod;
  TIRTime record;
  record.LogicHex = "0x80 ";
  MeasurePeak(state, [&] { SaveTimingFile(file, store, record); });
}
BENCHMARK(BM_SaveIntoTimingFileOfShortLines)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadSettingsOfShortLines(benchmark::State& state) {
  const testing::TempDir dir;
  const std::string file = ShortLinesFile(dir, "tavik.ini");
  MeasurePeak(state, [&] {
    benchmark::DoNotOptimize(LoadStartupSettings(file));
    benchmark::DoNotOptimize(ReadPortSettings(file));
  });
}
BENCHMARK(BM_ReadSettingsOfShortLines)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace tavik

BENCHMARK_MAIN();
