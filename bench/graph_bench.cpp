// Speed of the graph window on long captures: one repaint at the start, middle
// and end of the train, one wheel zoom step, a new graph window, the pointer's
// readout and "Fit to window".
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QScrollBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "decode/decoder.h"
#include "decode/train_builder.h"
#include "graph/graph_geometry.h"
#include "graph/paint_graph.h"
#include "graph/train_index.h"
#include "graph/train_pointer.h"
#include "graph/train_svg_writer.h"
#include "support/answering_prompts.h"
#include "support/named_control.h"
#include "support/recording_prompter.h"
#include "support/temp_dir.h"
#include "windows/graph_window.h"
#include "windows/graph_windows.h"

namespace tavik {
namespace {

constexpr QSize kPicture{592, 271};

// NEC-like frames with 40 ms gaps, cut to `count` durations; with `negative`
// the duration in the middle turns negative, as a mistyped text can have it.
testing::Train Capture(std::int64_t count, bool negative = false) {
  const testing::Train frame = testing::Join({testing::NecLikeFrame(), {40.0}});
  testing::Train train;
  train.reserve(static_cast<std::size_t>(count) + frame.size());
  while (static_cast<std::int64_t>(train.size()) < count) {
    train.insert(train.end(), frame.begin(), frame.end());
  }
  train.resize(static_cast<std::size_t>(count));
  if (negative && !train.empty()) train[train.size() / 2] = -train[train.size() / 2];
  return train;
}

const TIRTime& DecodedCapture(std::int64_t count, bool negative = false) {
  static std::map<std::pair<std::int64_t, bool>, TIRTime> records;
  auto found = records.find({count, negative});
  if (found == records.end()) {
    TIRTime record = testing::RecordOf(Capture(count, negative));
    testing::RecordingPrompter prompter;
    Decode(record, prompter);
    found = records.emplace(std::pair{count, negative}, std::move(record)).first;
  }
  return found->second;
}

// Args: durations, where the view stands (0 start, 1 middle, 2 end), and
// whether one duration is negative.
void BM_Repaint(benchmark::State& state) {
  const TIRTime& record = DecodedCapture(state.range(0), state.range(2) != 0);
  TrainIndex index(record);
  index.SetZoom(kInitialZoom);
  const int maximum = ScrollMaximum(index.graph_width(), kPicture.width());
  const int scroll = static_cast<int>(state.range(1)) * (maximum / 2);
  QImage bitmap = GraphBitmap(kPicture);
  for (auto _ : state) {
    QPainter canvas(&bitmap);
    PaintGraph(canvas, GraphView{record, kInitialZoom, scroll, kPicture}, index);
  }
  const std::string where = state.range(1) == 0 ? "start" : state.range(1) == 1 ? "middle" : "end";
  state.SetLabel(state.range(2) != 0 ? where + ", one negative" : where);
}
BENCHMARK(BM_Repaint)
    ->ArgsProduct({{1'000, 100'000, 1'000'000}, {0, 1, 2}, {0}})
    ->ArgsProduct({{1'000'000}, {0, 1, 2}, {1}})
    ->Unit(benchmark::kMillisecond);

// Durations of 1 us, too short for a pixel at every zoom: all of them share
// one column. Args: durations, zoom in halves.
void BM_RepaintMicroseconds(benchmark::State& state) {
  static const TIRTime record =
      testing::RecordOf(testing::Train(static_cast<std::size_t>(state.range(0)), 0.001));
  const double zoom = static_cast<double>(state.range(1)) / 2;
  TrainIndex index(record);
  index.SetZoom(zoom);
  QImage bitmap = GraphBitmap(kPicture);
  for (auto _ : state) {
    QPainter canvas(&bitmap);
    PaintGraph(canvas, GraphView{record, zoom, 0, kPicture}, index);
  }
  state.SetLabel("zoom " + std::to_string(zoom));
}
BENCHMARK(BM_RepaintMicroseconds)
    ->ArgsProduct({{1'000'000}, {2, 14, 309}})
    ->Unit(benchmark::kMillisecond);

// The whole-train walk, for comparison.
void BM_RepaintWholeTrain(benchmark::State& state) {
  const TIRTime& record = DecodedCapture(state.range(0));
  QImage bitmap = GraphBitmap(kPicture);
  for (auto _ : state) {
    QPainter canvas(&bitmap);
    PaintGraph(canvas, GraphView{record, kInitialZoom, 0, kPicture});
  }
}
BENCHMARK(BM_RepaintWholeTrain)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

std::string DurationsText(std::int64_t count, bool negative = false) {
  return testing::DurationsText(Capture(count, negative));
}

// One wheel step (new range, new position, repaint), alternately in and out
// around the middle of the picture, with the view in the middle of the train.
// Args: durations, and whether one duration is negative.
void BM_WheelZoomStep(benchmark::State& state) {
  const std::string text = DurationsText(state.range(0), state.range(1) != 0);
  testing::AnsweringPrompts prompts;  // a box would wait for a click; none is raised here
  GraphWindows graphs(prompts);
  GraphWindow& form = graphs.Open("", QString::fromStdString(text));
  QScrollBar& scroll_bar = testing::Named<QScrollBar>(form, "Scroll position");
  scroll_bar.setValue(scroll_bar.maximum() / 2);
  const QPoint middle = form.KeyZoomPoint();
  int direction = 1;
  for (auto _ : state) {
    form.ZoomAt(direction, Qt::NoModifier, middle);
    direction = -direction;
  }
}
BENCHMARK(BM_WheelZoomStep)
    ->Args({1'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond);

// The readout line for one pointer position, with both markers set, the
// pointer swept across the whole drawing: a binary search, so the same at any
// train length.
void BM_PointerReadout(benchmark::State& state) {
  const TIRTime& record = DecodedCapture(state.range(0));
  TrainIndex index(record);
  index.SetZoom(kInitialZoom);
  Markers markers;
  markers.Set(1.0, false);
  markers.Set(index.StateBefore(record.Count).running_time / 2, true);
  const auto width = static_cast<std::int64_t>(index.graph_width());
  std::int64_t column = 0;
  for (auto _ : state) {
    column = (column + 7919) % width;  // a prime stride visits every part of the train
    const TrainPoint point = PointAtColumn(record, index, static_cast<double>(column));
    benchmark::DoNotOptimize(PointerReadout(record, point, markers));
  }
}
BENCHMARK(BM_PointerReadout)->Arg(1'000)->Arg(1'000'000);

// "Fit to window": the largest zoom at which the drawing fits, found by halving
// the zoom range (nine widths of the whole train).
void BM_FitZoom(benchmark::State& state) {
  const TIRTime& record = DecodedCapture(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(FitZoom(record, kPicture.width(), kInitialZoom));
}
BENCHMARK(BM_FitZoom)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A new window of `text` each time, closed again outside the timing.
void OpenGraphs(benchmark::State& state, const QString& text) {
  testing::AnsweringPrompts prompts;  // a box would wait for a click; none is raised here
  GraphWindows graphs(prompts);
  for (auto _ : state) {
    graphs.Open("", text);
    state.PauseTiming();
    graphs.DestroyAll();
    state.ResumeTiming();
  }
}

// Parse, decode and first paint of a new window.
void BM_NewGraph(benchmark::State& state) {
  OpenGraphs(state, QString::fromStdString(DurationsText(state.range(0))));
}
BENCHMARK(BM_NewGraph)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same for durations of 1 us: parse, decode, index and first paint.
void BM_NewGraphOfMicroseconds(benchmark::State& state) {
  OpenGraphs(state, QString::fromStdString(testing::DurationsText(
                        testing::Train(static_cast<std::size_t>(state.range(0)), 0.001))));
}
BENCHMARK(BM_NewGraphOfMicroseconds)
    ->Arg(1'000'000)
    ->Arg(10'000'000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The process's peak resident memory in KiB since the last ResetPeakMemory.
long PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    long value = 0;
    if (key == "VmHWM:" && status >> value) return value;
    status.ignore(1 << 10, '\n');
  }
  return 0;
}
void ResetPeakMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The whole train of a million NEC-like durations written as SVG, step by
// step as the window writes it: time, file size and the peak memory beyond
// what the process held before.
void BM_SaveSvg(benchmark::State& state) {
  const TIRTime& record = DecodedCapture(state.range(0));
  const testing::TempDir dir;
  const std::string path = dir.File("train.svg");
  long peak = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    const long before = PeakMemoryKiB();
    TrainIndex index(record);
    index.SetZoom(kInitialZoom);
    const QSize size(static_cast<int>(index.graph_width()), kPicture.height());
    TrainSvgWriter writer(record, kInitialZoom, size, "bench");
    if (!writer.Begin(path).empty()) state.SkipWithError("not begun");
    while (!writer.Done()) {
      if (!writer.Step().empty()) state.SkipWithError("not written");
    }
    peak = std::max(peak, PeakMemoryKiB() - before);
  }
  state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}
BENCHMARK(BM_SaveSvg)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
