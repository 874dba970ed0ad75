// The Captures window with 10,000 captures: scrolling a page, filtering by key
// or code, and selecting a row, first as the list's own work (model and view,
// no analysis) and then with the Decode Line window showing the row; and the
// cost of adding one capture, which is decoded then and never again. Each step
// has a budget of 16 ms, one frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <memory>

#include "decode/capture_trains.h"
#include "support/answering_prompts.h"
#include "support/named_control.h"
#include "windows/captures_window.h"
#include "windows/decode_line_window.h"

namespace tavik {
namespace {

constexpr int kCaptures = 10000;

// The windows with the list filled: NEC keys held for two frames, every
// tenth one named.
struct FilledList {
  FilledList() {
    const std::vector<double> trains[] = {
        testing::Ms(testing::Held("nec:0x48", 2, 40000)),
        testing::Ms(testing::Held("nec:0x1234", 2, 40000)),
        testing::Ms(testing::Frame("rc5:0x1e10")),
        testing::Ms(testing::Frame("sony12:0x10015")),
    };
    for (int i = 0; i < kCaptures; ++i) {
      captures.AddCapture(QStringLiteral("device"), trains[i % 4], 38000,
                          i % 10 == 0 ? QStringLiteral("KEY_%1").arg(i) : QString());
    }
    captures.resize(900, 600);
    captures.show();
    QApplication::processEvents();
  }

  testing::AnsweringPrompts prompts;  // a box would wait for a click
  DecodeLineWindow decode_line{prompts};
  CapturesWindow captures{decode_line, prompts};
  QTableView& view = captures.View();
};

void BM_CapturesScrollPage(benchmark::State& state) {
  FilledList list;
  QScrollBar* scroll = list.view.verticalScrollBar();
  int value = 0;
  for (auto _ : state) {
    value = (value + scroll->pageStep()) % (scroll->maximum() + 1);
    scroll->setValue(value);
    list.view.viewport()->repaint();
  }
}
BENCHMARK(BM_CapturesScrollPage)->Unit(benchmark::kMillisecond);

void BM_CapturesFilter(benchmark::State& state) {
  FilledList list;
  QLineEdit& filter = testing::Named<QLineEdit>(list.captures, "Filter");
  const QString texts[] = {QStringLiteral("nec:0x12"), QStringLiteral("KEY_99"), QString()};
  int i = 0;
  for (auto _ : state) {
    filter.setText(texts[i++ % 3]);
    list.view.viewport()->repaint();
    benchmark::DoNotOptimize(list.view.model()->rowCount());
  }
}
BENCHMARK(BM_CapturesFilter)->Unit(benchmark::kMillisecond);

// The list's own work: a plain view over the same model and filter, so that no
// Decode Line analysis runs.
void BM_CapturesSelectRowListOnly(benchmark::State& state) {
  FilledList list;
  QTableView view;
  view.setModel(list.view.model());
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.resize(900, 600);
  view.show();
  QApplication::processEvents();
  int row = 0;
  for (auto _ : state) {
    row = (row + 997) % kCaptures;
    const QModelIndex index = view.model()->index(row, 0);
    view.selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view.scrollTo(index);
    view.viewport()->repaint();
  }
}
BENCHMARK(BM_CapturesSelectRowListOnly)->Unit(benchmark::kMillisecond);

// The same with the window's own reaction: the row shown in the Decode Line window.
void BM_CapturesSelectRowIntoDecodeLine(benchmark::State& state) {
  FilledList list;
  list.decode_line.show();
  int row = 0;
  for (auto _ : state) {
    row = (row + 997) % kCaptures;
    list.captures.SelectRows({row});
    list.view.scrollTo(list.view.currentIndex());
    list.view.viewport()->repaint();
    list.decode_line.repaint();
  }
}
BENCHMARK(BM_CapturesSelectRowIntoDecodeLine)->Unit(benchmark::kMillisecond);

void BM_CapturesAddOne(benchmark::State& state) {
  FilledList list;
  const std::vector<double> train = testing::Ms(testing::Held("nec:0x48", 3, 40000));
  for (auto _ : state) list.captures.AddCapture(QStringLiteral("device"), train, 38000);
}
BENCHMARK(BM_CapturesAddOne)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavik
