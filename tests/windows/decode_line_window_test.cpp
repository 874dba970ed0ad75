// The Decode Line window driven through its real widgets, offscreen: from a log
// selection to the decoded bytes, graph windows, timing files and exports.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/main_window.h"
#include "app/program.h"
#include "app/start_file.h"
#include "base/number_format.h"
#include "base/program_paths.h"
#include "base/text.h"
#include "decode/timing_file.h"
#include "decode/train_builder.h"
#include "support/box_recorder.h"
#include "support/config_home.h"
#include "support/file_dialog_recorder.h"
#include "support/named_control.h"
#include "support/temp_dir.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"
#include "windows/new_from_code_dialog.h"

namespace tavik {
namespace {

using testing::BoxRecorder;
using testing::FileDialogRecorder;
using testing::TempDir;

// Counts of a 9.00/4.50 leader, 32 bits (bytes 00 FF 12 ED) and a stop mark:
// 389 and 194 ticks, then 24 for a 0.56 mark or space and 73 for a 1.69 space.
std::string NecTimerData() {
  std::string text = "01 85 00 C2";
  for (const char bit : std::string("00000000111111110001001011101101")) {
    text += " 00 18 00 ";
    text += bit == '1' ? "49" : "18";
  }
  return text + " 00 18";
}

const QString kNecSummary =
    "Start 0 : 9.00\nStart 1 : 4.49\n\nStop 0  : 0.56\nStop 1  : 0.00\n\n"
    "Bit S   : 0.56\nBit 0   : 0.56\nBit 1   : 1.69\n\nProtocol: Proto1";

class DecodeLineWindowTest : public ::testing::Test {
 protected:
  // The file dialogs' folders of one test do not carry over into the next.
  testing::ConfigHome config_;
  // The user's side of the boxes and dialogs, for every program the test makes.
  testing::FakePrompts prompts_;
  BoxRecorder boxes_{prompts_};
  std::unique_ptr<Program> program_;

  DecodeLineWindowTest() { Reopen(); }
  // The windows go while the files and boxes of the test are still there.
  ~DecodeLineWindowTest() override { program_.reset(); }

  // A new program, and with it a new Decode Line window, as at the next start.
  void Reopen() {
    program_.reset();
    program_ = std::make_unique<Program>(testing::TestPaths(), prompts_);
  }

  MainWindow& Main() { return program_->Main(); }
  DecodeLineWindow& Window() { return program_->DecodeLine(); }
  // The controls, found as a screen reader finds them.
  RowMemo* TimerDataMemo() { return &testing::Named<RowMemo>(Window(), "Timer data"); }
  RowMemo* DurationsMemo() { return &testing::Named<RowMemo>(Window(), "Durations"); }
  QLabel* SummaryLabel() { return &testing::Named<QLabel>(Window(), "Summary"); }
  QComboBox* GraphList() { return &testing::Named<QComboBox>(Window(), "Graph windows"); }
  QLineEdit* LogicHexField() { return &testing::Named<QLineEdit>(Window(), "LogicHex"); }
  QLineEdit* LogicField() { return &testing::Named<QLineEdit>(Window(), "Logic"); }
  QLineEdit* CodeField() { return &testing::Named<QLineEdit>(Window(), "Code"); }
  QLineEdit* TimerPeriodField() { return &testing::Named<QLineEdit>(Window(), "Timer period"); }
  QAbstractButton* Button(const char* name) {
    return &testing::Named<QAbstractButton>(Window(), name);
  }
  const GraphWindows& Graphs() { return Window().Graphs(); }
  void Calc(const std::string& timer_data) {
    TimerDataMemo()->setPlainText(QString::fromStdString(timer_data));
    Button("Calc")->click();
  }
  // Fills the window with the NEC-like analysis.
  void Analyse() {
    Calc(NecTimerData());
    ASSERT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  }
  std::string SaveTo(const std::string& path) {
    FileDialogRecorder files(prompts_);
    files.ChooseNext(QString::fromStdString(path));
    Button("Save")->click();
    return TempDir::Read(path);
  }
  void OpenFrom(const std::string& path) {
    FileDialogRecorder files(prompts_);
    files.ChooseNext(QString::fromStdString(path));
    Button("Open")->click();
  }

  TempDir dir_;
};

TEST_F(DecodeLineWindowTest, LogSelectionThroughCalcToTheSummary) {
  // The counts selected from their start up to the next line's start: the
  // selection ends in a paragraph separator, which must become a line break.
  Main().AddLog("T: next line");
  Main().AddLog("R: " + NecTimerData());
  QTextCursor cursor(Main().Log().document());
  cursor.setPosition(3);
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
  cursor.movePosition(QTextCursor::StartOfLine, QTextCursor::KeepAnchor);
  Main().Log().setTextCursor(cursor);
  ASSERT_TRUE(cursor.selectedText().endsWith(QChar(0x2029)));
  Main().Item(QStringLiteral("Add to Timer Data"))->trigger();

  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().TimerData(), NecTimerData() + "\n");
  Button("Calc")->click();
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  EXPECT_EQ(LogicField()->text(), "00000000 11111111 00010010 11101101 ");
  EXPECT_EQ(SummaryLabel()->text(), kNecSummary);
  EXPECT_TRUE(DurationsMemo()->toPlainText().startsWith("\\9.00/4.49\\0.56/0.56"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(DecodeLineWindowTest, BlankSelectionChangesNothingAndShowsNothing) {
  TimerDataMemo()->setPlainText("kept");
  Main().AddLog("R: 01 85");
  Main().AddLog("   ");
  QTextCursor cursor(Main().Log().document());
  cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor);
  Main().Log().setTextCursor(cursor);
  Main().Item(QStringLiteral("Add to Timer Data"))->trigger();
  EXPECT_EQ(TimerDataMemo()->toPlainText(), "kept");
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(DecodeLineWindowTest, CalcWithBlankDataChangesNothing) {
  Analyse();
  const QString durations = DurationsMemo()->toPlainText();
  for (const char* blank : {"", "  \n\t "}) {
    Calc(blank);
    EXPECT_EQ(DurationsMemo()->toPlainText(), durations);
    EXPECT_EQ(SummaryLabel()->text(), kNecSummary);
    EXPECT_EQ(Window().IRTime().LogicHex, "0x00 0xFF 0x12 0xED ");
  }
}

TEST_F(DecodeLineWindowTest, FirstPairNotHexLeavesResultAndDisplaysEmpty) {
  Analyse();
  Calc("0x01 85 00 C2");
  EXPECT_EQ(boxes_.Texts(BoxKind::kError),
            std::vector<QString>({"Data error 0x01 85! Index 0", "00 C2"}));
  EXPECT_TRUE(DurationsMemo()->toPlainText().isEmpty());
  EXPECT_TRUE(SummaryLabel()->text().isEmpty());
  EXPECT_TRUE(LogicField()->text().isEmpty());
  EXPECT_TRUE(LogicHexField()->text().isEmpty());
}

TEST_F(DecodeLineWindowTest, BadTimerPeriodClearsRecordAndResultButKeepsDisplays) {
  Analyse();
  TimerPeriodField()->setText("0,0000231481");
  Calc(NecTimerData());
  EXPECT_EQ(boxes_.Texts(BoxKind::kStandardError),
            std::vector<QString>({"'0,0000231481' is not a valid floating point value"}));
  EXPECT_TRUE(DurationsMemo()->toPlainText().isEmpty());
  EXPECT_EQ(Window().IRTime().Count, 0);
  EXPECT_TRUE(Window().IRTime().LogicHex.empty());
  EXPECT_EQ(SummaryLabel()->text(), kNecSummary);
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
}

// Calc and the open button take every format the door reads: a Pronto code
// pasted, a .ir file opened, and a bad one refused with its line.
TEST_F(DecodeLineWindowTest, OtherToolsFormatsThroughCalcAndOpen) {
  Calc("0000 006D 0002 0000\n0156 00AB 0015 05F7\n");
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(DurationsMemo()->toPlainText().left(13), "\\8.993/4.497\\");

  const std::string remote =
      dir_.Write("remote.ir",
                 "name: KEY_POWER\ntype: parsed\nprotocol: NEC\naddress: 00 00 00 00\n"
                 "command: 12 00 00 00\n");
  OpenFrom(remote);  // the decoder shows the bits as they come, least significant first
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x48 0xB7 ");

  OpenFrom(dir_.Write("bad.ir", "name: KEY_POWER\ntype: parsed\nprotocol: NEC\naddress: 1\n"));
  const std::vector<QString> errors = boxes_.Texts(BoxKind::kError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(
      errors[0].contains("line 4: expected up to four hex bytes such as 07 00 00 00, not '1'"))
      << errors[0].toStdString();
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x48 0xB7 ");
}

TEST_F(DecodeLineWindowTest, ModeTwoTextBecomesDurations) {
  std::string mode2 = "pulse 9000\nspace 4500\n";
  for (const char bit : std::string("00000000111111110001001011101101")) {
    mode2 += "pulse 560\nspace " + std::string(bit == '1' ? "1690" : "560") + "\n";
  }
  mode2 += "pulse 560\n";
  Calc(mode2);
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  EXPECT_TRUE(DurationsMemo()->toPlainText().startsWith("\\9.000/4.500"));

  Calc("pulse 9000\nsprace 4500\n");
  EXPECT_EQ(boxes_.Texts(BoxKind::kError),
            std::vector<QString>({"Data error sprace 4500! Index 2"}));
  EXPECT_TRUE(DurationsMemo()->toPlainText().isEmpty());
}

// A timing file keeps the timer data on one line: mode2 lines saved that way
// must reopen to the same analysis.
TEST_F(DecodeLineWindowTest, ModeTwoTimerDataSavedAndReopenedGivesTheSameAnalysis) {
  std::string mode2 = "pulse 9000\nspace 4500\n";
  for (const char bit : std::string("00000000111111110001001011101101")) {
    mode2 += "pulse 560\nspace " + std::string(bit == '1' ? "1690" : "560") + "\n";
  }
  Calc(mode2 + "pulse 560\n");
  const QString durations = DurationsMemo()->toPlainText();
  ASSERT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  const std::string path = dir_.File("mode2.ird");
  SaveTo(path);

  Reopen();
  OpenFrom(path);
  Button("Calc")->click();
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes().front().text.toStdString();
  EXPECT_EQ(DurationsMemo()->toPlainText(), durations);
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
}

// "Calc" reads timer data as tavik-decode does: log lines with their "R: "
// prefixes, and mode2 text behind a byte-order mark or with CR line ends.
TEST_F(DecodeLineWindowTest, CalcReadsLogLinesAndModeTwoAsTheCommandLineTool) {
  const std::string counts = NecTimerData();
  const std::size_t half = counts.find(' ', counts.size() / 2);
  std::string mode2 = "pulse 9000\rspace 4500\r";
  for (const char bit : std::string("00000000111111110001001011101101")) {
    mode2 += "pulse 560\rspace " + std::string(bit == '1' ? "1690" : "560") + "\r";
  }
  mode2 += "pulse 560\r";
  const QString texts[] = {
      QString::fromStdString("R: " + counts),
      QString::fromStdString("R: " + counts.substr(0, half) + "\nR:" + counts.substr(half)),
      QChar(0xFEFF) + QString::fromStdString(mode2),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(40).toStdString());
    TimerDataMemo()->setPlainText(text);
    Button("Calc")->click();
    EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  }
  EXPECT_TRUE(boxes_.boxes().empty()) << boxes_.boxes().front().text.toStdString();
}

// "Calc" reads timer data as tavik-decode does: log lines keep their "R: "
// prefixes, mode2 may follow a byte-order mark, and only a whole mode2 line
// makes mode2. A period whose durations overflow is an error naming it.
TEST_F(DecodeLineWindowTest, CalcReadsTimerDataAsTheCommandLineDecoderDoes) {
  struct Case {
    const char* data;
    const char* period;
    const char* durations;
    std::vector<QString> errors;
  };
  const Case cases[] = {
      {"R: 01 85 00 C2\nR: 00 18 00 49", "0.0000231481", "\\9.00/4.49\\0.56/1.69", {}},
      {"\xEF\xBB\xBFpulse 9000\nspace 4500\npulse 560", "0.0000231481", "\\9.000/4.500\\0.560", {}},
      {"-1 5F 00 14", "0.0000231481", "", {"Data error -1 5F! Index 0", "00 14"}},
      {"01 85", "1e308", "", {"Timer period 1e+308 is too large: the durations overflow"}},
  };
  for (const Case& c : cases) {
    const std::size_t shown = boxes_.boxes().size();
    TimerPeriodField()->setText(QString::fromLatin1(c.period));
    Calc(c.data);
    EXPECT_EQ(DurationsMemo()->toPlainText(), QString::fromLatin1(c.durations)) << c.data;
    std::vector<QString> errors;
    for (std::size_t i = shown; i < boxes_.boxes().size(); ++i)
      errors.push_back(boxes_.boxes()[i].text);
    EXPECT_EQ(errors, c.errors) << c.data;
  }
}

TEST_F(DecodeLineWindowTest, EachGraphAddsAWindowAndAnItem) {
  Button("Graph")->click();  // nothing to draw yet
  EXPECT_EQ(Graphs().Count(), 0);
  Analyse();
  Button("Graph")->click();
  Button("Graph")->click();
  ASSERT_EQ(Graphs().Count(), 2);
  ASSERT_EQ(GraphList()->count(), 2);
  EXPECT_EQ(GraphList()->itemText(0), "Decoded Line Graph 1 ");
  EXPECT_EQ(GraphList()->itemText(1), "Decoded Line Graph 2 ");
  EXPECT_EQ(GraphList()->currentIndex(), -1);  // adding chooses nothing
  EXPECT_EQ(Graphs().At(2)->IRTime().LogicHex, "0x00 0xFF 0x12 0xED ");
  EXPECT_EQ(SummaryLabel()->text(), kNecSummary);
}

TEST_F(DecodeLineWindowTest, ClosedGraphComesBackFromTheListWithItsZoomAndScroll) {
  Analyse();
  Button("Graph")->click();
  GraphWindow* graph = Graphs().At(1);
  graph->ZoomAt(1, Qt::ControlModifier, graph->KeyZoomPoint());
  QScrollBar& scroll = testing::Named<QScrollBar>(*graph, "Scroll position");
  scroll.setValue(120);
  const double zoom = graph->ZoomFactor();
  graph->close();
  ASSERT_FALSE(graph->isVisible());

  GraphList()->setCurrentIndex(0);
  emit GraphList()->activated(0);
  EXPECT_TRUE(graph->isVisible());
  EXPECT_EQ(graph->ZoomFactor(), zoom);
  EXPECT_EQ(scroll.value(), 120);
  EXPECT_TRUE(boxes_.boxes().empty());
}

// Each item of the list stands for its own window, whatever captions say; a
// window that has gone is reported by the item's caption.
TEST_F(DecodeLineWindowTest, TheGraphListFindsEachWindowByItselfNotByItsCaption) {
  Analyse();
  Button("Graph")->click();
  Button("Graph")->click();
  GraphWindow* first = Graphs().At(1);
  GraphWindow* second = Graphs().At(2);
  first->close();
  second->close();
  first->setWindowTitle(second->windowTitle());

  const auto choose = [this](int item) {
    GraphList()->setCurrentIndex(item);
    emit GraphList()->activated(item);
  };
  choose(1);
  EXPECT_TRUE(second->isVisible());
  EXPECT_FALSE(first->isVisible());
  choose(0);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(boxes_.boxes().empty());

  delete second;
  choose(1);
  EXPECT_EQ(boxes_.Texts(BoxKind::kError),
            std::vector<QString>({"\"Decoded Line Graph 2 \" not found!"}));
}

TEST_F(DecodeLineWindowTest, SaveThenOpenKeepsTheFileAndItsLogic) {
  Analyse();
  const std::string path = dir_.File("nec.ird");
  const std::string saved = SaveTo(path);
  ASSERT_NE(saved.find("DataHex=0x00 0xFF 0x12 0xED"), std::string::npos);
  // The memo shows the durations in short lines; the file keeps them as one.
  EXPECT_EQ(DurationsMemo()->document()->blockCount(), 9);
  EXPECT_NE(saved.find("Result=\\9.00/4.49\\0.56/0.56\\0.56/0.56\\0.56/0.56\\0.56/0.56\\"),
            std::string::npos);

  // The file's logic values, not a fresh decoding, travel with the next save.
  std::string edited = saved;
  edited.replace(edited.find("DataHex=0x00 0xFF 0x12 0xED"), 27, "DataHex=0xAB");
  dir_.Write("nec.ird", edited);
  Reopen();
  OpenFrom(path);
  ASSERT_EQ(Graphs().Count(), 1);
  EXPECT_TRUE(Graphs().At(1)->windowTitle().endsWith(QString::fromStdString(path)));
  EXPECT_EQ(GraphList()->itemText(0), Graphs().At(1)->windowTitle());
  EXPECT_EQ(Window().FileName(), QString::fromStdString(path));
  EXPECT_EQ(TimerPeriodField()->text(), "0.0000231481");
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");  // the graph's analysis
  EXPECT_EQ(Window().IRTime().LogicHex, "0xAB");

  const std::string again = dir_.File("again.ird");
  EXPECT_NE(SaveTo(again).find("DataHex=0xAB\n"), std::string::npos);

  // One edited character of the timer data, and the next graph's caption ends in a blank.
  TimerDataMemo()->setPlainText(TimerDataMemo()->toPlainText() + " ");
  Button("Graph")->click();
  EXPECT_EQ(Graphs().At(2)->windowTitle(), "Decoded Line Graph 2 ");
}

TEST_F(DecodeLineWindowTest, FileWithoutResultOpensNoGraph) {
  Analyse();
  const std::string path = dir_.Write("empty.ird", "[init]\nDataTimer=01 85\n");
  OpenFrom(path);
  EXPECT_EQ(Graphs().Count(), 0);
  EXPECT_EQ(TimerDataMemo()->toPlainText(), "01 85");
  EXPECT_EQ(TimerPeriodField()->text(), "0.0000010000");
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  EXPECT_EQ(Window().FileName(), QString::fromStdString(path));
}

// A file that cannot be read must not replace the analysis with empty defaults.
TEST_F(DecodeLineWindowTest, UnreadableFileChangesNothing) {
  Analyse();
  const QString timer_data = TimerDataMemo()->toPlainText();
  const double start0 = Window().IRTime().Start0;
  const std::string fifo = dir_.File("pipe.ird");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {dir_.path().string(), fifo}) {
    OpenFrom(path);
    EXPECT_EQ(TimerDataMemo()->toPlainText(), timer_data) << path;
    EXPECT_EQ(TimerPeriodField()->text(), "0.0000231481") << path;
    EXPECT_EQ(Window().IRTime().LogicHex, "0x00 0xFF 0x12 0xED ") << path;
    EXPECT_EQ(Window().IRTime().Start0, start0) << path;
    EXPECT_TRUE(Window().FileName().isEmpty()) << path;
  }
  EXPECT_EQ(Graphs().Count(), 0);
  const auto errors = boxes_.Texts(BoxKind::kError);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[1], "The timing file \"" + QString::fromStdString(fifo) +
                           "\" cannot be read: not a regular file");
}

TEST_F(DecodeLineWindowTest, FailedSaveLeavesTheOldFile) {
  Analyse();
  // A folder that may not be written to; root writes there all the same.
  if (::geteuid() != 0) {
    const std::string path = dir_.Write("old.ird", "[init]\nDataTimer=old\n");
    std::filesystem::permissions(
        dir_.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    SaveTo(path);
    std::filesystem::permissions(dir_.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(boxes_.Texts(BoxKind::kStandardError),
              std::vector<QString>({QString::fromStdString("Unable to write to " + path)}));
    EXPECT_EQ(TempDir::Read(path), "[init]\nDataTimer=old\n");
  }

  // A bad period stops the save before anything is written.
  TimerPeriodField()->setText("x");
  const std::string fresh = dir_.File("fresh.ird");
  SaveTo(fresh);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  EXPECT_EQ(boxes_.Texts(BoxKind::kStandardError).back(),
            "'x' is not a valid floating point value");
}

TEST_F(DecodeLineWindowTest, FileDialogsAskForTimingFilesInTheProgramFolder) {
  FileDialogRecorder files(prompts_);
  Button("Save")->click();
  Button("Open")->click();
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].title, "Save");
  EXPECT_EQ(files.requests()[0].default_suffix, "ird");
  EXPECT_EQ(files.requests()[1].title, "Open");
  EXPECT_EQ(files.requests()[1].kind, FileDialogKind::kOpen);
  for (const auto& request : files.requests()) {
    EXPECT_EQ(request.filter, "*.ird (*.ird);;*.* (*)");
    EXPECT_EQ(request.start_dir, QString::fromStdString(testing::TestPaths().dir));
  }
}

// Opened in the dialog or named on the command line (a desktop's double-click),
// a timing file counts as the file opened last.
TEST_F(DecodeLineWindowTest, AfterAnOpenTheDialogsStartInItsFolderAndSaveOffersItsName) {
  struct Way {
    const char* what;
    const char* folder;
    const char* name;
    std::function<void(const std::string& path)> open;
  };
  const Way ways[] = {
      {"the open dialog", "remotes", "tv", [this](const std::string& path) { OpenFrom(path); }},
      {"the command line", "desktop", "radio",
       [this](const std::string& path) { OpenTimingFileAtStart(Window(), prompts_, path); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    Analyse();
    std::filesystem::create_directories(dir_.path() / way.folder);
    const std::string path = dir_.File(std::string(way.folder) + "/" + way.name + ".ird");
    SaveTo(path);
    way.open(path);
    ASSERT_EQ(Window().FileName(), QString::fromStdString(path));

    FileDialogRecorder files(prompts_);
    Button("Save")->click();
    Button("Export")->click();
    Button("Open")->click();
    ASSERT_EQ(files.requests().size(), 3u);
    const QString folder = QString::fromStdString(dir_.File(way.folder));
    const QString name = QString::fromLatin1(way.name);
    EXPECT_EQ(files.requests()[0].start_dir, folder);
    EXPECT_EQ(files.requests()[0].suggested_name, name + ".ird");
    // Exports keep a folder of their own: still the program's, the first time.
    EXPECT_EQ(files.requests()[1].start_dir, QString::fromStdString(testing::TestPaths().dir));
    EXPECT_EQ(files.requests()[1].suggested_name, name + ".conf");
    EXPECT_EQ(files.requests()[2].start_dir, folder);
  }
}

TEST_F(DecodeLineWindowTest, ClearTimerDataAsksAndEmptiesOnlyTheTimerData) {
  Analyse();
  const QString durations = DurationsMemo()->toPlainText();
  Button("Clear Timer data")->click();  // answered No
  EXPECT_EQ(TimerDataMemo()->toPlainText(), QString::fromStdString(NecTimerData()));
  boxes_.AnswerNext(IDYES);
  Button("Clear Timer data")->click();
  EXPECT_EQ(boxes_.Texts(BoxKind::kQuestion), std::vector<QString>(2, "Are you sure?"));
  EXPECT_TRUE(TimerDataMemo()->toPlainText().isEmpty());
  EXPECT_EQ(DurationsMemo()->toPlainText(), durations);
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
}

// The filter chosen in the dialog decides the format, and the suffix of a name
// typed without one; a name's own ending does not. Pronto carries the carrier
// last set on the device.
TEST_F(DecodeLineWindowTest, ExportWritesTheFormatOfTheChosenFilter) {
  Analyse();
  Main().SetFrequencyMenu(0x40, 0);  // as a status report naming 56 kHz does
  struct Case {
    const char* typed;
    const char* filter;
    const char* written;
    std::string start;
  };
  const Case cases[] = {
      {"tv", "Pronto hex (*.pronto)", "tv.pronto", "0000 004A "},
      {"tv", "mode2 (*.mode2)", "tv.mode2", "space 16777215\npulse 9000\nspace 4490\n"},
      {"tv", "lircd.conf (*.conf)", "tv.conf", "begin remote\n"},
      {"box.conf", "mode2 (*.mode2)", "box.conf", "space 16777215\npulse 9000\n"},
      {"remote.txt", "Pronto hex (*.pronto)", "remote.txt", "0000 004A "},
      {"tv", "GlobalCache sendir (*.sendir)", "tv.sendir", "sendir,1:1,1,56000,1,1,504,"},
  };
  FileDialogRecorder files(prompts_);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.filter);
    files.ChooseNext(QString::fromStdString(dir_.File(c.typed)), c.filter);
    Button("Export")->click();
    EXPECT_EQ(TempDir::Read(dir_.File(c.written)).substr(0, c.start.size()), c.start);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.File("tv")));
  EXPECT_EQ(
      files.requests().front().filter,
      "lircd.conf (*.conf);;Pronto hex (*.pronto);;mode2 (*.mode2);;ir-keytable keymap (*.toml);;"
      "multi-tool .ir signal (*.ir);;Broadlink base64 (*.broadlink);;ESPHome transmit_raw YAML "
      "(*.yaml);;Arduino raw array (*.h);;GlobalCache sendir (*.sendir)");
  EXPECT_TRUE(boxes_.Texts(BoxKind::kError).empty());
}

TEST_F(DecodeLineWindowTest, ExportWritesTheDurationsShownAfterAnOpenOrAnEdit) {
  // An opened file replaces the durations on show without a "Calc"; an edit of
  // them by hand does so too. Export must write those, not the last "Calc".
  Analyse();
  const std::string file = dir_.Write("short.ird", "[init]\nResult=\\9.00/4.50\\0.56/1.69\\0.56\n");
  OpenFrom(file);
  const std::string opened = dir_.File("opened.mode2");
  const std::string edited = dir_.File("edited.mode2");
  FileDialogRecorder files(prompts_);
  files.ChooseNext(QString::fromStdString(opened), "mode2 (*.mode2)");
  Button("Export")->click();
  DurationsMemo()->setPlainText("\\2.00/1.00\\0.50");
  files.ChooseNext(QString::fromStdString(edited), "mode2 (*.mode2)");
  Button("Export")->click();
  EXPECT_EQ(TempDir::Read(opened).substr(0, 58),
            "space 16777215\npulse 9000\nspace 4500\npulse 560\nspace 1690\n");
  EXPECT_EQ(TempDir::Read(edited),
            "space 16777215\npulse 2000\nspace 1000\npulse 500\nspace 100000\n");
}

TEST_F(DecodeLineWindowTest, CodeShowsTheNamedCodesOfTheAnalysisOnShow) {
  QLineEdit& code = *CodeField();
  EXPECT_TRUE(code.isReadOnly());
  Analyse();
  EXPECT_EQ(code.text(), "nec:0x48");
  // Pressed twice, 40 ms apart: one run of two.
  Calc(NecTimerData() + " 06 C0 " + NecTimerData());
  EXPECT_EQ(code.text(), "nec:0x48 x2");
  // The tip sets the protocol's fields beside the name.
  EXPECT_EQ(code.toolTip(), "nec:0x48 x2: device 0, function 72");
  // Graph shows its own analysis of the durations as they stand now.
  DurationsMemo()->setPlainText("\\2.00/1.00\\0.50");
  Button("Graph")->click();
  EXPECT_EQ(code.text(), "");
  const std::string file = dir_.Write(
      "power.ird", "[init]\nResult=" + testing::DurationsText(testing::NecLikeFrame()) + "\n");
  OpenFrom(file);
  EXPECT_EQ(code.text(), "nec:0x48");
  // A Calc that gives no durations empties it with the other displays.
  Calc("zz");
  EXPECT_EQ(code.text(), "");
  EXPECT_EQ(LogicHexField()->text(), "");
}

TEST_F(DecodeLineWindowTest, ExportWritesAKeymapOfOneKeyNamedAfterTheFile) {
  const auto export_to = [this](const std::string& path) {
    FileDialogRecorder files(prompts_);
    files.ChooseNext(QString::fromStdString(path), "ir-keytable keymap (*.toml)");
    Button("Export")->click();
  };
  Analyse();
  const std::string power = dir_.File("KEY_POWER.toml");
  export_to(power);
  EXPECT_EQ(TempDir::Read(power),
            "[[protocols]]\nname = \"nec\"\nprotocol = \"nec\"\nvariant = \"nec\"\n"
            "[protocols.scancodes]\n0x48 = \"KEY_POWER\"\n");
  // Named after no key: an error naming it, and no file.
  const std::string remote = dir_.File("remote.toml");
  export_to(remote);
  EXPECT_FALSE(std::filesystem::exists(remote));
  ASSERT_EQ(boxes_.Texts(BoxKind::kError).size(), 1u);
  EXPECT_TRUE(boxes_.Texts(BoxKind::kError)[0].contains("\"remote\" is not a Linux key name"));
  // The timing file on show names the key.
  OpenFrom(dir_.Write("KEY_MUTE.ird",
                      "[init]\nResult=" + testing::DurationsText(testing::NecLikeFrame()) + "\n"));
  export_to(remote);
  EXPECT_NE(TempDir::Read(remote).find("0x48 = \"KEY_MUTE\""), std::string::npos);
}

// The lircd.conf remote is named after the file's stem, never its path, and
// its key after the file when it is a key name, as the keymap's key is.
TEST_F(DecodeLineWindowTest, ExportNamesTheRemoteAndItsKeyAfterTheFile) {
  const auto export_to = [this](const std::string& name) {
    FileDialogRecorder files(prompts_);
    files.ChooseNext(QString::fromStdString(dir_.File(name)), "lircd.conf (*.conf)");
    Button("Export")->click();
    return TempDir::Read(dir_.File(name));
  };
  Analyse();
  const auto has = [](const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  };
  const std::string power = export_to("KEY_POWER.conf");
  EXPECT_TRUE(has(power, "  name  KEY_POWER\n")) << power;
  EXPECT_TRUE(has(power, "    KEY_POWER 0x12ED\n")) << power;
  const std::string remote = export_to("living room.conf");
  EXPECT_TRUE(has(remote, "  name  living_room\n")) << remote;
  EXPECT_TRUE(has(remote, "    captured 0x12ED\n")) << remote;
  // The timing file on show names them.
  OpenFrom(dir_.Write("KEY_MUTE.ird",
                      "[init]\nResult=" + testing::DurationsText(testing::NecLikeFrame()) + "\n"));
  const std::string mute = export_to("living room.conf");
  EXPECT_TRUE(has(mute, "  name  KEY_MUTE\n")) << mute;
  EXPECT_TRUE(has(mute, "    KEY_MUTE ")) << mute;
  EXPECT_TRUE(boxes_.Texts(BoxKind::kError).empty());
}

// Durations that do not parse (a letter O for a zero) are no export: the error
// is shown and the file the user named stays as it was, or is not made.
TEST_F(DecodeLineWindowTest, ExportOfDurationsThatDoNotParseLeavesTheFile) {
  DurationsMemo()->setPlainText("\\9.00/4.50\\O.56/1.69\\0.56");
  FileDialogRecorder files(prompts_);
  const std::pair<const char*, const char*> exports[] = {
      {"old.conf", "lircd.conf (*.conf)"},
      {"old.pronto", "Pronto hex (*.pronto)"},
      {"old.mode2", "mode2 (*.mode2)"},
      {"new.mode2", "mode2 (*.mode2)"},
  };
  for (const auto& [name, filter] : exports) {
    SCOPED_TRACE(name);
    const std::string path = dir_.File(name);
    const bool old = std::string(name).starts_with("old");
    if (old) dir_.Write(name, "old export\n");
    files.ChooseNext(QString::fromStdString(path), filter);
    Button("Export")->click();
    EXPECT_EQ(boxes_.Texts(BoxKind::kError).back(),
              "'O.56' is not a valid floating point value! Position 2");
    if (old) {
      EXPECT_EQ(TempDir::Read(path), "old export\n");
    } else {
      EXPECT_FALSE(std::filesystem::exists(path));
    }
  }
  EXPECT_EQ(boxes_.boxes().size(), 4u);
}

TEST_F(DecodeLineWindowTest, LongDecodedTextsShowTheirBeginning) {
  // Eight frames of the NEC-like train: both lines are far wider than the window.
  std::string train = NecTimerData();
  for (int frame = 1; frame < 8; ++frame) train += " 00 18 " + NecTimerData();
  Window().show();
  Calc(train);
  ASSERT_GT(LogicField()->fontMetrics().horizontalAdvance(LogicField()->text()),
            LogicField()->width());
  EXPECT_EQ(LogicField()->cursorPosition(), 0);
  EXPECT_EQ(LogicHexField()->cursorPosition(), 0);
}

// Every row of a memo shows whole at the window's design size (a row that
// wrapped would break inside a number), each durations row starts with an item
// letter, and the texts read back as they were given.
TEST_F(DecodeLineWindowTest, MemoRowsFitAndBreakOnlyBetweenItems) {
  const auto rows_fit = [](const QPlainTextEdit* memo) {
    for (QTextBlock row = memo->document()->begin(); row.isValid(); row = row.next()) {
      memo->document()->documentLayout()->blockBoundingRect(row);  // lays the row out
      if (row.layout()->lineCount() != 1) return "wraps: " + row.text().toStdString();
    }
    return std::string();
  };
  std::string mode2 = "pulse 9000\nspace 4500\n";
  for (int bit = 0; bit < 64; ++bit) mode2 += "pulse 560\nspace 16875\n";
  std::string long_line;
  for (int pair = 0; pair < 2000; ++pair) long_line += pair % 3 ? "00 18 00 49 " : "01 85 0 C2 ";
  Window().show();
  for (const std::string& timer_data : {NecTimerData(), mode2}) {
    Calc(timer_data);
    for (QTextBlock row = DurationsMemo()->document()->begin(); row.isValid(); row = row.next()) {
      EXPECT_TRUE(row.text().startsWith('\\') || row.text().startsWith('/'))
          << row.text().toStdString();
    }
    EXPECT_EQ(rows_fit(DurationsMemo()), "");
  }
  const std::string durations = Window().Durations();
  EXPECT_EQ(durations.substr(0, 24), "\\9.000/4.500\\0.560/16.87");

  Window().SetTimerData(QString::fromStdString("R: " + long_line));
  EXPECT_GT(TimerDataMemo()->document()->blockCount(), 100);
  EXPECT_EQ(rows_fit(TimerDataMemo()), "");
  EXPECT_EQ(Window().TimerData(), "R: " + long_line);
  const std::string path = dir_.File("long.ird");
  const std::string saved = SaveTo(path);
  EXPECT_NE(saved.find("DataTimer=R: " + Trim(long_line) + "\n"), std::string::npos);
  EXPECT_NE(saved.find("Result=" + durations + "\n"), std::string::npos);
  Reopen();
  Window().show();
  OpenFrom(path);
  EXPECT_EQ(rows_fit(TimerDataMemo()), "");
  EXPECT_EQ(rows_fit(DurationsMemo()), "");
  EXPECT_EQ(Window().TimerData(), "R: " + Trim(long_line));
  EXPECT_EQ(Window().Durations(), durations);
}

// A number of a hundred thousand digits in a file's durations: shown in rows
// like any text, and refused with the whole number in the message.
TEST_F(DecodeLineWindowTest, HugeNumberInTheDurationsIsShownInRowsAndRefusedWhole) {
  const std::string number(100'000, '1');
  const std::string path = dir_.Write("number.ird", "[init]\nResult=\\" + number + "/0.56\n");
  Window().show();
  OpenFrom(path);
  EXPECT_GT(DurationsMemo()->document()->blockCount(), 1000);
  EXPECT_EQ(Window().Durations(), "\\" + number + "/0.56");
  EXPECT_EQ(boxes_.Texts(BoxKind::kError),
            std::vector<QString>({QString::fromStdString(
                "'" + number + "' is not a valid floating point value! Position 0")}));
}

// Pasted text is shown in rows too, and reads back as it was.
TEST_F(DecodeLineWindowTest, PastedLongLineIsShownInRows) {
  std::string long_line;
  for (int pair = 0; pair < 1000; ++pair) long_line += "00 18 00 49 ";
  QApplication::clipboard()->setText(QString::fromStdString(long_line));
  TimerDataMemo()->setPlainText("01 85 ");
  TimerDataMemo()->moveCursor(QTextCursor::End);
  TimerDataMemo()->paste();
  EXPECT_GT(TimerDataMemo()->document()->blockCount(), 100);
  EXPECT_EQ(Window().TimerData(), "01 85 " + long_line);
}

// What is copied or cut out of either memo is the text as the program reads it:
// no row break marks, no line breaks of the rows, however long its runs.
TEST_F(DecodeLineWindowTest, CopyAndCutGiveTheTextWithoutTheRows) {
  std::string timer_data;
  std::string durations;
  for (int pair = 0; pair < 500; ++pair) {
    timer_data += "00 18 00 49 ";
    durations += "\\0.56/1.69";
  }
  timer_data += std::string(300, 'F');  // a token longer than a row
  durations += "\\" + std::string(300, '1');
  Window().SetTimerData(QString::fromStdString(timer_data));
  DurationsMemo()->SetText(durations);
  struct Case {
    RowMemo* memo;
    std::string text;
  };
  for (const Case& c : {Case{TimerDataMemo(), timer_data}, Case{DurationsMemo(), durations}}) {
    SCOPED_TRACE(c.memo->accessibleName().toStdString());
    ASSERT_GT(c.memo->document()->blockCount(), 10);  // shown in rows
    c.memo->selectAll();
    c.memo->copy();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.text);
    // A part: from the middle of one row into another.
    QTextCursor part = c.memo->textCursor();
    part.setPosition(3);
    part.setPosition(c.memo->document()->characterCount() / 2, QTextCursor::KeepAnchor);
    c.memo->setTextCursor(part);
    c.memo->copy();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_FALSE(copied.contains(QChar(0x200B)));
    EXPECT_FALSE(copied.contains(QChar('\n')));
    EXPECT_TRUE(QString::fromStdString(c.text).contains(copied));
    c.memo->selectAll();
    c.memo->cut();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.text);
    EXPECT_TRUE(c.memo->document()->isEmpty());
  }
}

TEST_F(DecodeLineWindowTest, LayoutKeepsTheBottomRowAtTheBottomAndTheMemosGrowing) {
  Window().show();
  Window().resize(DecodeLineWindow::kClientWidth + 100, DecodeLineWindow::kClientHeight + 50);
  EXPECT_EQ(DurationsMemo()->geometry(), QRect(9, 120, 547, 141));
  EXPECT_EQ(TimerDataMemo()->geometry(), QRect(9, 19, 547, 92));
  EXPECT_EQ(Button("Calc")->geometry(), QRect(12, 370, 64, 25));
  EXPECT_EQ(Button("Clear Timer data")->geometry(), QRect(477, 370, 114, 25));
  EXPECT_EQ(GraphList()->geometry(), QRect(9, 272, 550, 24));
  EXPECT_EQ(SummaryLabel()->pos(), QPoint(568, 17));
  // The code in the right column, below "Export..." and beside the graph list.
  EXPECT_EQ(CodeField()->geometry(), QRect(568, 274, 136, 22));
  EXPECT_GT(CodeField()->y(), Button("Export")->geometry().bottom());
  EXPECT_GT(CodeField()->x(), GraphList()->geometry().right());
  EXPECT_LT(CodeField()->geometry().bottom(), LogicHexField()->y());
  // "Clear Timer data" is reached with Tab like every other button.
  EXPECT_EQ(Button("Clear Timer data")->focusPolicy(), Qt::StrongFocus);
  EXPECT_EQ(Button("Open")->toolTip(), "Open (Alt+O)");
}

// Escape, a key on whichever control has the focus, presses "Close"; closing
// only hides the window and keeps its contents and graph windows.
TEST_F(DecodeLineWindowTest, EscapeClosesAndCloseKeepsEverything) {
  Analyse();
  Button("Graph")->click();
  for (QWidget* control :
       std::initializer_list<QWidget*>{TimerDataMemo(), DurationsMemo(), GraphList(), LogicField(),
                                       TimerPeriodField(), Button("Calc"), Button("Export")}) {
    SCOPED_TRACE(control->accessibleName().toStdString());
    Main().Item(QStringLiteral("Decode Line"))->trigger();
    ASSERT_TRUE(Window().isVisible());
    QApplication::setActiveWindow(&Window());
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(Window().isVisible());
  }
  EXPECT_EQ(Graphs().Count(), 1);
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  EXPECT_FALSE(TimerDataMemo()->toPlainText().isEmpty());
}

// With the graph list dropped down, Escape closes the list and nothing else.
TEST_F(DecodeLineWindowTest, EscapeInTheOpenGraphListClosesOnlyTheList) {
  Analyse();
  Button("Graph")->click();
  Window().show();
  QApplication::setActiveWindow(&Window());
  GraphList()->setFocus();
  GraphList()->showPopup();
  ASSERT_TRUE(GraphList()->view()->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(GraphList()->view()->isVisible());
  EXPECT_TRUE(Window().isVisible());
}

// Tab and Shift+Tab in the memos move the focus along the keyboard order and
// leave the text alone, a selection included.
TEST_F(DecodeLineWindowTest, TabInTheMemosMovesTheFocus) {
  Window().show();
  QApplication::setActiveWindow(&Window());
  TimerDataMemo()->setPlainText("01 85 00 C2");
  DurationsMemo()->setPlainText("\\9.00/4.49");
  for (QPlainTextEdit* memo : {TimerDataMemo(), DurationsMemo()}) {
    const QString text = memo->toPlainText();
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_NE(QApplication::focusWidget(), memo);
  }
  TimerDataMemo()->setFocus();
  QTest::keyClick(TimerDataMemo(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), DurationsMemo());
  QTest::keyClick(DurationsMemo(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), TimerDataMemo());
}

// The controls that take the focus, as the window reads: row by row from the
// top (tops a few pixels apart share a row), each row from the left. A greyed
// control takes no focus.
std::vector<QWidget*> InReadingOrder(QWidget& window) {
  std::vector<QWidget*> controls;
  for (QWidget* control : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control->isVisibleTo(&window) && control->isEnabled() &&
        (control->focusPolicy() & Qt::TabFocus))
      controls.push_back(control);
  }
  std::sort(controls.begin(), controls.end(),
            [](QWidget* a, QWidget* b) { return a->geometry().top() < b->geometry().top(); });
  constexpr int kRowSlack = 6;
  for (auto row = controls.begin(); row != controls.end();) {
    const int top = (*row)->geometry().top();
    const auto row_end = std::find_if(
        row, controls.end(), [top](QWidget* c) { return c->geometry().top() > top + kRowSlack; });
    std::sort(row, row_end,
              [](QWidget* a, QWidget* b) { return a->geometry().left() < b->geometry().left(); });
    row = row_end;
  }
  return controls;
}

QStringList NamesOf(const std::vector<QWidget*>& controls) {
  QStringList names;
  for (const QWidget* control : controls) names << control->accessibleName();
  return names;
}

// Tab visits every control once, "Clear Timer data" included, in the order the
// window reads, at its first size and grown.
TEST_F(DecodeLineWindowTest, TabWalksEveryControlAsTheWindowReads) {
  Window().show();
  QApplication::setActiveWindow(&Window());
  for (const QSize size :
       {QSize(DecodeLineWindow::kClientWidth, DecodeLineWindow::kClientHeight), QSize(900, 600)}) {
    Window().resize(size);
    std::vector<QWidget*> visited;
    TimerDataMemo()->setFocus();
    for (QWidget* now = TimerDataMemo(); now != nullptr && visited.size() < 40;) {
      visited.push_back(now);
      QTest::keyClick(now, Qt::Key_Tab);
      now = QApplication::focusWidget();
      if (now == TimerDataMemo()) break;
    }
    EXPECT_EQ(NamesOf(visited), NamesOf(InReadingOrder(Window())));
    EXPECT_TRUE(NamesOf(visited).contains("Clear Timer data"));
  }
}

// Alt with a caption's underlined letter presses its button; the captions on
// show keep their words.
TEST_F(DecodeLineWindowTest, ButtonsArePressedWithAltAndTheirUnderlinedLetter) {
  FileDialogRecorder files(prompts_);  // cancels the save, open and export dialogs
  Window().show();
  Window().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  TimerPeriodField()->setFocus();
  struct Press {
    QAbstractButton* button;
    Qt::Key key;
    const char* shown;  // the caption without its marker
  };
  const Press presses[] = {
      {Button("Calc"), Qt::Key_C, "Calc"},
      {Button("Graph"), Qt::Key_G, "Graph"},
      {Button("Save"), Qt::Key_S, ""},
      {Button("Open"), Qt::Key_O, ""},
      {Button("Export"), Qt::Key_E, "Export..."},
      {Button("Clear Timer data"), Qt::Key_T, "Clear Timer data"},
      {Button("Close"), Qt::Key_L, "Close"},  // last: it closes the window
  };
  for (const Press& press : presses) {
    SCOPED_TRACE(press.button->accessibleName().toStdString());
    EXPECT_EQ(QString(press.button->text()).remove(QChar('&')), press.shown);
    int clicks = 0;
    const QMetaObject::Connection counting =
        QObject::connect(press.button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    QTest::keyClick(QApplication::focusWidget(), press.key, Qt::AltModifier);
    // A mnemonic shows the press before the click comes.
    for (int waited = 0; clicks == 0 && waited < 2000; waited += 10) QTest::qWait(10);
    QObject::disconnect(counting);
    EXPECT_EQ(clicks, 1);
  }
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(DecodeLineWindowTest, NewFromCodeShowsTheTrainOfACodeInPlaceOfWhatWasOnShow) {
  Analyse();
  Window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  // The item is in the window's context menu and on Ctrl+N.
  QStringList items;
  for (const QAction* action : Window().actions()) items << action->text();
  EXPECT_TRUE(items.contains("&New from code...")) << items.join(", ").toStdString();
  QTest::keyClick(&Window(), Qt::Key_N, Qt::ControlModifier);
  auto* dialog = Window().findChild<NewFromCodeDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  testing::Named<QComboBox>(*dialog, "Protocol").setCurrentText("rc5");
  QLineEdit& scancode = testing::Named<QLineEdit>(*dialog, "Scancode");
  QTest::keyClicks(&scancode, "0x1e01");
  testing::Named<QSpinBox>(*dialog, "Repeats").setValue(1);
  QTest::keyClick(&scancode, Qt::Key_Return);
  EXPECT_EQ(CodeField()->text(), "rc5:0x1e01 x2");
  EXPECT_EQ(Window().Durations().substr(0, 7), "\\0.889/");
  EXPECT_EQ(Window().TimerData(), "");  // the old capture's timer data is no part of it
  EXPECT_EQ(LogicHexField()->text(), QString::fromStdString(Window().IRTime().LogicHex));
  EXPECT_NE(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
}

TEST_F(DecodeLineWindowTest, ComesBackAsLargeAsTheUserLeftIt) {
  Window().show();
  Window().resize(700, 420);
  Button("Close")->click();
  Reopen();
  EXPECT_EQ(Window().size(), QSize(700, 420));
  Window().show();
  EXPECT_EQ(Button("Calc")->geometry(), QRect(12, 384, 64, 25));
  Window().resize(DecodeLineWindow::kClientWidth, DecodeLineWindow::kClientHeight);
  Button("Close")->click();
}

TEST_F(DecodeLineWindowTest, StartFileOpensLikeOpenGraphOrSaysWhyNot) {
  Analyse();
  const std::string path = dir_.File("start.ird");
  SaveTo(path);
  Reopen();
  OpenTimingFileAtStart(Window(), prompts_, path);
  EXPECT_TRUE(Window().isVisible());
  ASSERT_EQ(Graphs().Count(), 1);
  EXPECT_TRUE(Graphs().At(1)->windowTitle().endsWith(QString::fromStdString(path)));

  OpenTimingFileAtStart(Window(), prompts_, dir_.File("missing.ird"));
  OpenTimingFileAtStart(Window(), prompts_, dir_.path().string());
  // A FIFO would block a plain open until someone writes to it.
  const std::string fifo = dir_.File("pipe.ird");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  OpenTimingFileAtStart(Window(), prompts_, fifo);
  const auto errors = boxes_.Texts(BoxKind::kError);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_TRUE(errors[0].contains("does not exist"));
  EXPECT_TRUE(errors[1].contains("is a folder"));
  EXPECT_TRUE(errors[2].contains("cannot be read")) << errors[2].toStdString();
  EXPECT_EQ(Graphs().Count(), 1);
}

// A file name is bytes: one that is not valid UTF-8 (here Latin-1 "café")
// must reach the file as it came from the command line, not mangled on the
// way through a QString.
TEST_F(DecodeLineWindowTest, StartFileWithANameThatIsNotUtf8Opens) {
  Analyse();
  const std::string saved = dir_.File("start.ird");
  SaveTo(saved);
  const std::string latin1 = dir_.File("caf\xE9.ird");
  std::filesystem::rename(saved, latin1);
  Reopen();
  OpenTimingFileAtStart(Window(), prompts_, latin1);
  const auto errors = boxes_.Texts(BoxKind::kError);
  EXPECT_TRUE(errors.empty()) << errors.front().toStdString();
  ASSERT_EQ(Graphs().Count(), 1);
  EXPECT_EQ(LogicHexField()->text(), "0x00 0xFF 0x12 0xED ");
  EXPECT_TRUE(Graphs().At(1)->windowTitle().endsWith(QFile::decodeName(latin1.c_str())));
}

}  // namespace
}  // namespace tavik
