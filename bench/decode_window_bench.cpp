// Speed of the Decode Line window on long captures: "Add to Timer Data" of the
// device's largest burst with "Calc" and the summary, opening a timing file of
// many durations (memos filled, graph drawn), and scrolling the durations memo
// afterwards.
#include <benchmark/benchmark.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "decode/decode_line_window.h"
#include "decode/timer_data.h"
#include "decode/timing_file.h"
#include "decode/train_builder.h"
#include "graph/graph_window.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

// The two windows as the program makes them; a message box would wait for a click.
struct Windows {
  Windows() {
    SetMessageBoxHook([](BoxKind, const QString&) { return IDOK; });
    Form1 = new TForm1;
    Form3 = new TForm3;
  }
  ~Windows() {
    delete Form3;
    Form3 = nullptr;
    delete Form1;
    Form1 = nullptr;
    SetMessageBoxHook({});
  }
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
  Form1->AddLog("R: " + TimerData(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    Form3->data->clear();
    state.ResumeTiming();
    QTextCursor cursor(Form1->m->document());
    cursor.setPosition(3);
    cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    Form1->m->setTextCursor(cursor);
    Form1->AddToHiTimer1->trigger();
    Form3->BitBtn1->click();
    Form3->repaint();
  }
  if (Form3->logichex->text().isEmpty()) state.SkipWithError("nothing decoded");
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

// Opening the file as "Open Graph" does: memos filled, the graph window opened
// and drawn, the Decode Line window painted.
void BM_OpenTimingFile(benchmark::State& state) {
  const testing::TempDir dir;
  const QString file = QString::fromStdString(TimingFileOf(dir, state.range(0)));
  Windows windows;
  Form3->show();
  for (auto _ : state) {
    Form3->OpenTimingFile(file);
    Form3->repaint();
    state.PauseTiming();
    FreeGraphs();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTimingFile)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The window shown with such a file in its memos, its graph window gone again.
void ShowLoaded(const testing::TempDir& dir, std::int64_t count) {
  const QString file = QString::fromStdString(TimingFileOf(dir, count));
  Form3->show();
  Form3->OpenTimingFile(file);
  FreeGraphs();
}

// One scroll step of the durations memo and its repaint, after such a file:
// the cost must not grow with the text.
void BM_ScrollDurationsMemo(benchmark::State& state) {
  const testing::TempDir dir;
  const Windows windows;
  ShowLoaded(dir, state.range(0));
  Form3->repaint();
  QScrollBar* bar = Form3->res->verticalScrollBar();
  int step = 0;
  for (auto _ : state) {
    bar->setValue((bar->maximum() / 2 + step++ * bar->singleStep()) % (bar->maximum() + 1));
    Form3->res->viewport()->repaint();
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
  const Windows windows;
  ShowLoaded(dir, state.range(0));
  QTextCursor cursor(Form3->res->document());
  cursor.setPosition(1);
  for (auto _ : state) {
    cursor.insertText(QStringLiteral(" "));
    cursor.deletePreviousChar();
    Form3->res->viewport()->repaint();
  }
}
BENCHMARK(BM_TypeInDurationsMemo)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavik
