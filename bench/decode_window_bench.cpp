// Speed of the Decode Line window on long captures: "Add to Timer Data" of the
// device's largest burst with "Calc" and the summary, opening a timing file of
// many durations (memos filled, graph drawn), and scrolling the durations memo
// afterwards, and timing files whose timer data or durations are one long line.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>

#include "app/main_window.h"
#include "app/program.h"
#include "decode/timer_data.h"
#include "decode/timing_file.h"
#include "decode/train_builder.h"
#include "support/answering_prompts.h"
#include "support/isolated_settings.h"
#include "support/named_control.h"
#include "support/temp_dir.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"

namespace tavik {
namespace {

// The windows as the program makes them; a message box would wait for a click.
struct Windows {
  Windows() : program(std::make_unique<Program>(testing::TestPaths(), prompts)) {}
  ~Windows() { program.reset(); }
  // The Decode Line window's memos, found by their names.
  RowMemo& TimerDataMemo() { return testing::Named<RowMemo>(decode_line, "Timer data"); }
  RowMemo& DurationsMemo() { return testing::Named<RowMemo>(decode_line, "Durations"); }
  // Its graph windows go, as between two runs of the program.
  void DestroyGraphs() {
    for (int number = 1; number <= decode_line.Graphs().Count(); ++number)
      delete decode_line.Graphs().At(number);
  }

  testing::AnsweringPrompts prompts;  // every box answered at once
  std::unique_ptr<Program> program;
  MainWindow& main_window = program->Main();
  DecodeLineWindow& decode_line = program->DecodeLine();
};

// `counts` timer counts of NEC-like frames (0.56 marks, 0.56 and 1.69 spaces).
std::string TimerData(int counts) {
  std::string text = "01 85 00 C2";
  for (int i = 2; i < counts; ++i) text += i % 2 == 0 || i % 3 == 0 ? " 00 18" : " 00 49";
  return text;
}

// The device's largest burst (5,000 counts, 10,000 bytes) as one "R: " line,
// selected in the log, added to the timer data, "Calc" and the summary shown.
void BM_AddToTimerDataAndCalc(benchmark::State& state) {
  Windows windows;
  MainWindow& main_window = windows.main_window;
  DecodeLineWindow& decode_line = windows.decode_line;
  RowMemo& timer_data = windows.TimerDataMemo();
  QAbstractButton& calc = testing::Named<QAbstractButton>(decode_line, "Calc");
  main_window.AddLog("R: " + TimerData(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    timer_data.clear();
    state.ResumeTiming();
    QTextCursor cursor(main_window.Log().document());
    cursor.setPosition(3);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    main_window.Log().setTextCursor(cursor);
    main_window.Item(QStringLiteral("Add to Timer Data"))->trigger();
    calc.click();
    decode_line.repaint();
  }
  if (testing::Named<QLineEdit>(decode_line, "LogicHex").text().isEmpty())
    state.SkipWithError("nothing decoded");
}
BENCHMARK(BM_AddToTimerDataAndCalc)->Arg(5'000)->Unit(benchmark::kMillisecond);

// A timing file of NEC-like frames, cut to `count` durations.
std::string TimingFileOf(const testing::TempDir& dir, std::int64_t count) {
  const testing::Train frame = testing::Join({testing::NecLikeFrame(), {40.0}});
  testing::Train train;
  while (static_cast<std::int64_t>(train.size()) < count) {
    train.insert(train.end(), frame.begin(), frame.end());
  }
  train.resize(static_cast<std::size_t>(count));
  TStoreData store;
  store.ResultText = testing::DurationsText(train);
  store.TimerPeriod = kDefaultTimerPeriod;
  const std::string file = dir.File("capture.ird");
  SaveTimingFile(file, store, TIRTime{});
  return file;
}

// Opening `file` as "Open Graph" does (memos filled, the graph window opened
// and drawn) and painting the Decode Line window; the graph windows are closed
// again between runs.
void OpenAndPaint(benchmark::State& state, const QString& file) {
  Windows windows;
  windows.decode_line.show();
  for (auto _ : state) {
    windows.decode_line.OpenTimingFile(file);
    windows.decode_line.repaint();
    state.PauseTiming();
    windows.DestroyGraphs();
    state.ResumeTiming();
  }
}

void BM_OpenTimingFile(benchmark::State& state) {
  const testing::TempDir dir;
  OpenAndPaint(state, QString::fromStdString(TimingFileOf(dir, state.range(0))));
}
BENCHMARK(BM_OpenTimingFile)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The window shown with such a file in its memos, its graph window gone again.
void ShowLoaded(Windows& windows, const testing::TempDir& dir, std::int64_t count) {
  const QString file = QString::fromStdString(TimingFileOf(dir, count));
  windows.decode_line.show();
  windows.decode_line.OpenTimingFile(file);
  windows.DestroyGraphs();
}

// One scroll step of the durations memo and its repaint, after such a file:
// the cost must not grow with the text.
void BM_ScrollDurationsMemo(benchmark::State& state) {
  const testing::TempDir dir;
  Windows windows;
  ShowLoaded(windows, dir, state.range(0));
  windows.decode_line.repaint();
  RowMemo& durations = windows.DurationsMemo();
  QScrollBar* bar = durations.verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    bar->setValue((bar->maximum() / 2 + step++ * bar->singleStep()) % (bar->maximum() + 1));
    durations.viewport()->repaint();
  }
  state.counters["lines"] = bar->maximum();
}
BENCHMARK(BM_ScrollDurationsMemo)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// One character typed into the durations memo and its repaint: the memo lays
// its one long line out again, so this grows with the text.
void BM_TypeInDurationsMemo(benchmark::State& state) {
  const testing::TempDir dir;
  Windows windows;
  ShowLoaded(windows, dir, state.range(0));
  RowMemo& durations = windows.DurationsMemo();
  QTextCursor cursor(durations.document());
  cursor.setPosition(1);
  for (auto _ : state) {
    cursor.insertText(QStringLiteral(" "));
    cursor.deletePreviousChar();
    durations.viewport()->repaint();
  }
}
BENCHMARK(BM_TypeInDurationsMemo)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

// A timing file whose value of `key` in section "init" is the one line given.
std::string OneLineFileOf(const testing::TempDir& dir, const char* key, const std::string& line) {
  return dir.Write("one-line.ird", "[init]\n" + std::string(key) + "=" + line + "\n");
}

// Timer data of about `bytes` characters on one line.
std::string LongTimerDataLine(std::int64_t bytes) {
  std::string line;
  line.reserve(static_cast<std::size_t>(bytes) + 16);
  while (static_cast<std::int64_t>(line.size()) < bytes) line += "01 85 00 C2 00 18 00 49 ";
  return line;
}

// A file whose timer data is one long line.
void BM_OpenLongTimerDataLine(benchmark::State& state) {
  const testing::TempDir dir;
  OpenAndPaint(state, QString::fromStdString(
                          OneLineFileOf(dir, "DataTimer", LongTimerDataLine(state.range(0)))));
}
BENCHMARK(BM_OpenLongTimerDataLine)
    ->Arg(300'000)
    ->Arg(3'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

double ProcessCpuSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The window left idle for a second with the keyboard focus in the timer data
// memo after such a file: the blinking cursor repaints its row, and the cost of
// that must not grow with the line. Reported as CPU time per idle second.
void BM_IdleAfterLongTimerDataLine(benchmark::State& state) {
  const testing::TempDir dir;
  const QString file =
      QString::fromStdString(OneLineFileOf(dir, "DataTimer", LongTimerDataLine(state.range(0))));
  Windows windows;
  windows.decode_line.show();
  windows.decode_line.OpenTimingFile(file);
  QApplication::setActiveWindow(&windows.decode_line);
  RowMemo& timer_data = windows.TimerDataMemo();
  timer_data.setFocus();
  for (auto _ : state) {
    const double cpu = ProcessCpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    state.SetIterationTime(ProcessCpuSeconds() - cpu);
  }
  if (!timer_data.hasFocus()) state.SkipWithError("the memo never had the focus");
}
BENCHMARK(BM_IdleAfterLongTimerDataLine)
    ->Arg(1'000)
    ->Arg(300'000)
    ->Arg(3'000'000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A file whose durations text is one number of `bytes` digits: opened, shown,
// and refused by the graph with its error box.
void BM_OpenLongNumberAsDurations(benchmark::State& state) {
  const testing::TempDir dir;
  const std::string number(static_cast<std::size_t>(state.range(0)), '1');
  OpenAndPaint(state,
               QString::fromStdString(OneLineFileOf(dir, "Result", "\\" + number + "/0.56")));
}
BENCHMARK(BM_OpenLongNumberAsDurations)
    ->Arg(1'000'000)
    ->Arg(5'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace tavik
