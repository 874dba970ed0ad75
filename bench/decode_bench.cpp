// Speed of the line decoder on long captures: parse plus decode, timer data
// conversion, mode2 reading beside durations text reading, and a timing file
// saved and loaded back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/number_format.h"
#include "decode/decoder.h"
#include "decode/durations.h"
#include "decode/mode2.h"
#include "decode/timer_data.h"
#include "decode/timing_file.h"
#include "support/recording_prompter.h"

namespace tavik {
namespace {

// Frames of a 9.00/4.50 leader and 32 bits, separated by 40 ms gaps, cut to `count` durations.
std::vector<double> Capture(std::int64_t count) {
  std::vector<double> train;
  train.reserve(static_cast<std::size_t>(count));
  while (static_cast<std::int64_t>(train.size()) < count) {
    train.push_back(9.00);
    train.push_back(4.50);
    for (int bit = 0; bit < 32; ++bit) {
      train.push_back(0.56);
      train.push_back(bit % 3 == 0 ? 1.69 : 0.56);
    }
    train.push_back(0.56);
    train.push_back(40.00);
  }
  train.resize(static_cast<std::size_t>(count));
  return train;
}

std::string DurationsText(std::int64_t count) {
  std::string text;
  int letter = 1;
  for (const double t : Capture(count)) {
    text += MarkLetters[static_cast<std::size_t>(letter)];
    text += FormatFixed(t, 2);
    letter = 1 - letter;
  }
  return text;
}

std::string TimerData(std::int64_t count) {
  std::string text;
  const double tick = TickLengthMs(kDefaultTimerPeriod);
  for (const double t : Capture(count)) {
    const auto ticks = static_cast<int>(t / tick + 0.5);
    text += FormatHexByte(static_cast<std::uint8_t>(ticks >> 8));
    text += ' ';
    text += FormatHexByte(static_cast<std::uint8_t>(ticks & 0xFF));
    text += ' ';
  }
  return text;
}

void BM_ParseAndDecode(benchmark::State& state) {
  const std::string text = DurationsText(state.range(0));
  for (auto _ : state) {
    TIRTime record;
    testing::RecordingPrompter prompter;
    ParseDurations(text, record, prompter);
    benchmark::DoNotOptimize(record.Logic.data());
    if (!prompter.errors.empty()) state.SkipWithError(prompter.errors.front().c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseAndDecode)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same capture as mode2 lines in whole microseconds.
std::string ModeTwoText(std::int64_t count) {
  std::string text;
  bool mark = true;
  for (const double t : Capture(count)) {
    text += mark ? "pulse " : "space ";
    text += std::to_string(static_cast<long>(t * 1000 + 0.5));
    text += '\n';
    mark = !mark;
  }
  return text;
}

// Reading mode2 into trains and analysing each, to set beside BM_ParseAndDecode.
void BM_ModeTwoReadAndDecode(benchmark::State& state) {
  const std::string text = ModeTwoText(state.range(0));
  for (auto _ : state) {
    testing::RecordingPrompter prompter;
    const auto trains = ReadModeTwo(text, prompter);
    if (!trains) state.SkipWithError("not read");
    for (const PulseTrain& train : *trains) {
      const TIRTime record = AnalyseTrain(train, prompter);
      benchmark::DoNotOptimize(record.Logic.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ModeTwoReadAndDecode)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The readers alone: mode2 lines, and a durations text less the decode that
// ParseDurations always runs (BM_DecodeOnly).
void BM_ModeTwoReadOnly(benchmark::State& state) {
  const std::string text = ModeTwoText(state.range(0));
  for (auto _ : state) {
    testing::RecordingPrompter prompter;
    const auto trains = ReadModeTwo(text, prompter);
    benchmark::DoNotOptimize(trains->data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ModeTwoReadOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);

void RunDecodeOnly(benchmark::State& state, void (*decode)(TIRTime&, Prompter&)) {
  testing::RecordingPrompter prompter;
  TIRTime parsed;
  ParseDurations(DurationsText(state.range(0)), parsed, prompter);
  for (auto _ : state) {
    TIRTime record = parsed;
    for (auto& item : record.Times) item.Kind = kKindUnclassified;
    decode(record, prompter);
    benchmark::DoNotOptimize(record.Logic.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_DecodeOnly(benchmark::State& state) {
  RunDecodeOnly(state, Decode);
}
BENCHMARK(BM_DecodeOnly)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The decoder as it runs where long double is not the x87 type.
void BM_DecodeOnlyInSoftware(benchmark::State& state) {
  RunDecodeOnly(state, DecodeInSoftware);
}
BENCHMARK(BM_DecodeOnlyInSoftware)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TimerDataConversion(benchmark::State& state) {
  const std::string data = TimerData(state.range(0));
  for (auto _ : state) {
    testing::RecordingPrompter prompter;
    const std::string line = ConvertTimerData(data, kDefaultTimerPeriod, prompter);
    benchmark::DoNotOptimize(line.data());
    if (!prompter.errors.empty()) state.SkipWithError(prompter.errors.front().c_str());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimerDataConversion)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_TimingFileSaveAndLoad(benchmark::State& state) {
  TStoreData store;
  store.TimerText = TimerData(state.range(0));
  store.ResultText = DurationsText(state.range(0));
  store.TimerPeriod = kDefaultTimerPeriod;
  TIRTime record;
  testing::RecordingPrompter prompter;
  ParseDurations(store.ResultText, record, prompter);

  std::string folder = "/tmp/tavik-bench-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string file = folder + "/capture.ird";
  for (auto _ : state) {
    SaveTimingFile(file, store, record);
    TStoreData loaded;
    TIRTime loaded_record;
    if (!LoadTimingFile(file, loaded, loaded_record).empty()) state.SkipWithError("not read");
    if (loaded.ResultText.size() != store.ResultText.size()) state.SkipWithError("lost data");
  }
  unlink(file.c_str());
  rmdir(folder.c_str());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TimingFileSaveAndLoad)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
