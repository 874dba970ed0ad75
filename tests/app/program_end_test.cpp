// The program's end through its real windows: Exit, or closing the main window,
// ends the message loop and every window, whatever other windows are open,
// hidden or waiting on a modal box.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/program.h"
#include "decode/timing_file.h"
#include "support/box_recorder.h"
#include "support/named_control.h"
#include "support/temp_dir.h"
#include "support/test_program.h"
#include "ui/dialogs.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"

namespace tavik {
namespace {

using testing::TempDir;

// Past this an end counts as a hang; an end that works takes a few milliseconds.
constexpr int kHangMs = 5000;
// Qt keeps its windows in a hash: each run meets them in another order.
constexpr int kRounds = 10;

GraphWindow* Graph(Program& program, int number) {
  return program.DecodeLine().Graphs().At(number);
}

void OpenAnotherGraph(Program& program) {
  testing::Named<QPushButton>(program.DecodeLine(), "Graph").click();
}

void Exit(Program& program) {
  program.Main().Item(QStringLiteral("Exit"))->trigger();
}

struct Ending {
  const char* name;
  std::function<void(Program&)> end;  // runs once the start file's graph window shows
  bool real_boxes = false;            // the program shows Qt's own boxes
};

const Ending kEndings[] = {
    {"Exit with the Decode Line window and three graph windows shown",
     [](Program& program) {
       OpenAnotherGraph(program);
       OpenAnotherGraph(program);
       Exit(program);
     }},
    {"closing the main window with one graph window hidden and two shown",
     [](Program& program) {
       OpenAnotherGraph(program);
       OpenAnotherGraph(program);
       Graph(program, 2)->close();
       program.Main().close();
     }},
    {"Exit with the Decode Line window hidden and its graph windows shown",
     [](Program& program) {
       OpenAnotherGraph(program);
       program.DecodeLine().close();
       Exit(program);
     }},
    {"Exit while a graph window's box waits for its answer",
     [](Program& program) {
       OpenAnotherGraph(program);
       QTimer::singleShot(0, &program.Main(), [&program] { Exit(program); });
       testing::ItemCaptioned(*Graph(program, 1), "Show logic").trigger();  // a real, modal box
     },
     true},
};

class ProgramEnd : public ::testing::Test {
 protected:
  ProgramEnd() {
    TStoreData store;
    store.ResultText = R"(\9.00/4.50\0.56/0.56\0.56/1.69\0.56)";
    store.TimerPeriod = kDefaultFilePeriod;
    TIRTime record;
    ClearIRTime(record);
    SaveTimingFile(file_, store, record);
  }
  // Runs the program on the timing file as `tavik FILE.ird` does and, once the
  // file's graph window shows, `end`. Succeeds when the message loop then ends
  // by itself with every window gone.
  ::testing::AssertionResult RunAndEnd(const Ending& ending) const {
    const auto& end = ending.end;
    testing::FakePrompts prompts;
    auto program = ending.real_boxes ? std::make_unique<Program>(testing::TestPaths())
                                     : std::make_unique<Program>(testing::TestPaths(), prompts);
    bool ended = false;
    bool hung = false;
    QTimer graph_shown;
    graph_shown.setInterval(5);
    QObject::connect(&graph_shown, &QTimer::timeout, [&] {
      if (ended || Graph(*program, 1) == nullptr || !Graph(*program, 1)->isVisible()) return;
      ended = true;
      end(*program);
    });
    graph_shown.start();
    QTimer hang;
    hang.setSingleShot(true);
    QObject::connect(&hang, &QTimer::timeout, [&] {
      hung = true;
      QCoreApplication::exit(1);
    });
    hang.start(kHangMs);

    const int result = program->Run(file_);
    program.reset();
    if (!ended) return ::testing::AssertionFailure() << "the graph window never showed";
    if (hung)
      return ::testing::AssertionFailure() << "the program still ran after " << kHangMs << " ms";
    if (result != 0) return ::testing::AssertionFailure() << "the loop ended with " << result;
    const auto left = [](QObject* window) {
      return qobject_cast<MainWindow*>(window) != nullptr ||
             qobject_cast<DecodeLineWindow*>(window) != nullptr ||
             qobject_cast<GraphWindow*>(window) != nullptr;
    };
    const QWidgetList widgets = QApplication::allWidgets();
    if (std::any_of(widgets.cbegin(), widgets.cend(), left))
      return ::testing::AssertionFailure() << "a window of the program was left";
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible())
        return ::testing::AssertionFailure()
               << "left on screen: " << window->windowTitle().toStdString();
    }
    return ::testing::AssertionSuccess();
  }

  TempDir dir_;
  const std::string file_ = dir_.File("capture.ird");
};

TEST_F(ProgramEnd, ExitAndClosingTheMainWindowEndTheProgramWhateverWindowsAreOpen) {
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(ending.name);
    for (int round = 0; round < kRounds; ++round) {
      const ::testing::AssertionResult ended = RunAndEnd(ending);
      if (!ended) {
        ADD_FAILURE() << "round " << round << ": " << ended.message();
        break;
      }
    }
  }
}

}  // namespace
}  // namespace tavik
