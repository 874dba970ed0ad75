// Speed of the readers of other tools' formats: a multi-tool .ir file of
// 10,000 lines (raw and parsed signals in turn) and the door's making plain
// and recognising of a capture with CR LF line ends.
#include <benchmark/benchmark.h>

#include <string>

#include "decode/format_readers.h"
#include "decode/input_formats.h"

namespace tavik {
namespace {

// Blocks of six lines, raw NEC-like data and parsed NEC in turn.
std::string IrFileText(std::int64_t lines) {
  std::string text = "Filetype: IR signals file\nVersion: 1\n";
  for (std::int64_t block = 0; 2 + (block + 1) * 6 <= lines; ++block) {
    text += "#\nname: KEY_" + std::to_string(block) + '\n';
    if (block % 2 == 0) {
      text += "type: parsed\nprotocol: NEC\naddress: 12 00 00 00\ncommand: ED 00 00 00\n";
    } else {
      text += "type: raw\nfrequency: 38000\ndata: 9000 4500";
      for (int bit = 0; bit < 32; ++bit) text += bit % 3 == 0 ? " 560 1690" : " 560 560";
      text += " 560\n";
    }
  }
  return text;
}

void BM_ReadIrFile(benchmark::State& state) {
  const std::string text = IrFileText(state.range(0));
  for (auto _ : state) {
    const TrainsReading reading = ReadIrFile(text);
    benchmark::DoNotOptimize(reading.trains.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadIrFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MakePlainAndRecognise(benchmark::State& state) {
  std::string capture;
  for (std::int64_t i = 0; i < state.range(0); i += 2) capture += "pulse 560\r\nspace 1690\r\n";
  for (auto _ : state) {
    std::string text = capture;
    MakeInputPlain(text);
    benchmark::DoNotOptimize(RecogniseInput({}, text).name);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MakePlainAndRecognise)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
