// The cost of one log line as the log grows: insertion at the top must not
// depend on how many lines the log already holds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "app/main_window.h"
#include "app/program.h"
#include "support/isolated_settings.h"

namespace {

const QString kLine = QStringLiteral("R: 00 01 02 03 04 05 06 07 08 09 0A 0B");

// One insertion into a log that already holds state.range(0) lines.
void BM_AddLogIntoFilledLog(benchmark::State& state) {
  tavik::Program program(tavik::testing::TestPaths());
  tavik::MainWindow& form = program.Main();
  form.show();
  for (int i = 0; i < state.range(0); ++i) form.AddLog(kLine);
  QApplication::processEvents();
  for (auto _ : state) form.AddLog(kLine);
  state.SetLabel("lines already in the log");
}
BENCHMARK(BM_AddLogIntoFilledLog)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same for a user who has scrolled down to read: their view is kept in
// place, which must not cost more in a long log either.
void BM_AddLogWhileReadingFurtherDown(benchmark::State& state) {
  tavik::Program program(tavik::testing::TestPaths());
  tavik::MainWindow& form = program.Main();
  form.show();
  for (int i = 0; i < state.range(0); ++i) form.AddLog(kLine);
  QApplication::processEvents();
  form.Log().verticalScrollBar()->setValue(state.range(0) / 2);
  for (auto _ : state) form.AddLog(kLine);
  state.SetLabel("lines already in the log");
}
BENCHMARK(BM_AddLogWhileReadingFurtherDown)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

// One repaint of a visible log: it happens once per pass of the event loop, not
// once per line, and must not grow with the log either.
void BM_RepaintFilledLog(benchmark::State& state) {
  tavik::Program program(tavik::testing::TestPaths());
  tavik::MainWindow& form = program.Main();
  form.show();
  for (int i = 0; i < state.range(0); ++i) form.AddLog(kLine);
  QApplication::processEvents();
  for (auto _ : state) form.Log().viewport()->repaint();
  state.SetLabel("lines already in the log");
}
BENCHMARK(BM_RepaintFilledLog)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Filling an empty log with state.range(0) lines, in one go.
void BM_FillLog(benchmark::State& state) {
  for (auto _ : state) {
    tavik::Program program(tavik::testing::TestPaths());
    tavik::MainWindow& form = program.Main();
    for (int i = 0; i < state.range(0); ++i) form.AddLog(kLine);
    benchmark::DoNotOptimize(&form);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillLog)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The largest line the device gives: a full receive buffer of 10,000 bytes in
// hex, added and shown (its layout and paint with it), beside a log of
// state.range(0) ordinary lines.
void BM_AddBurstLineAndShow(benchmark::State& state) {
  QString burst = QStringLiteral("R:");
  for (int i = 0; i < 10'000; ++i) burst += QStringLiteral(" %1").arg(i % 256, 2, 16, QChar('0'));
  tavik::Program program(tavik::testing::TestPaths());
  tavik::MainWindow& form = program.Main();
  form.show();
  for (int i = 0; i < state.range(0); ++i) form.AddLog(kLine);
  QApplication::processEvents();
  for (auto _ : state) {
    form.AddLog(burst);
    form.Log().viewport()->repaint();
  }
  state.SetLabel("lines already in the log");
}
BENCHMARK(BM_AddBurstLineAndShow)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
