// Graph windows driven offscreen: numbering, captions, hiding, zoom, scrolling,
// "Show logic", "Save picture..." and absurd durations.
#include "windows/graph_window.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTest>
#include <QWheelEvent>
#include <csignal>
#include <filesystem>
#include <limits>
#include <regex>

#include "base/number_format.h"
#include "decode/protocol_recogniser.h"
#include "decode/train_builder.h"
#include "graph/graph_geometry.h"
#include "graph/paint_graph.h"
#include "graph/paint_markers.h"
#include "graph/paint_probe.h"
#include "support/box_recorder.h"
#include "support/file_dialog_recorder.h"
#include "support/named_control.h"
#include "support/temp_dir.h"
#include "windows/decode_line_window.h"
#include "windows/graph_windows.h"
#include "windows/svg_save.h"

namespace tavik {
namespace {

using testing::BoxRecorder;

// Four NEC-like frames: far wider than the window at zoom 7.
QString LongText() {
  testing::Train train;
  for (int i = 0; i < 4; ++i) train = testing::Join({train, testing::NecLikeFrame(), {40.0}});
  return QString::fromStdString(testing::DurationsText(train));
}

class GraphWindowTest : public ::testing::Test {
 protected:
  // The user's side of the boxes and dialogs, and the windows a test makes,
  // destroyed with it.
  testing::FakePrompts prompts_;
  GraphWindows graphs_{prompts_};

  static QScrollBar* BarOf(const GraphWindow* form) {
    return &testing::Named<QScrollBar>(*form, "Scroll position");
  }
  static QWidget* PictureOf(const GraphWindow* form) {
    return &testing::Named<QWidget>(*form, "Pulse graph");
  }
  static QLabel* ReadoutOf(const GraphWindow* form) {
    return &testing::Named<QLabel>(*form, "Pointer");
  }
  static QMenu* MenuOf(const GraphWindow* form) { return form->findChild<QMenu*>(); }
  static QAction& ItemOf(const GraphWindow* form, const char* caption) {
    return testing::ItemCaptioned(*form, caption);
  }

  // A wheel turn over the picture at `at` (picture coordinates).
  static void Wheel(GraphWindow* form, QPoint delta, QPoint at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint global = PictureOf(form)->mapToGlobal(at);
    QWheelEvent event(QPointF(at), QPointF(global), QPoint(), delta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(PictureOf(form), &event);
  }

  // A new window, active, so that its keys reach it as the user's do.
  GraphWindow* ActiveGraph(const QString& durations) { return ActiveGraph(durations, graphs_); }
  static GraphWindow* ActiveGraph(const QString& durations, GraphWindows& graphs) {
    GraphWindow* form = &graphs.Open("", durations);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    return form;
  }

  // The mouse over the picture at `at` (picture coordinates): a move, or a click.
  static void Mouse(GraphWindow* form, QEvent::Type type, QPoint at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(PictureOf(form)->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
    QApplication::sendEvent(PictureOf(form), &event);
  }
  static void Click(GraphWindow* form, QPoint at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(form, QEvent::MouseButtonPress, at, modifiers);
    Mouse(form, QEvent::MouseButtonRelease, at, modifiers);
  }

  // Picture columns drawn wholly in the markers' colour.
  static std::vector<int> MarkerColumns(const QImage& picture) {
    std::vector<int> columns;
    for (int x = 0; x < picture.width(); ++x) {
      const QRect column(x, 0, 1, picture.height());
      if (testing::CountColour(picture, column, clMarker) == picture.height()) columns.push_back(x);
    }
    return columns;
  }

  static void KeyClick(GraphWindow* form, int key,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(BarOf(form), &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(BarOf(form), &release);
  }
};

TEST_F(GraphWindowTest, NumbersCaptionsAndTheListOfWindows) {
  GraphWindow* first = &graphs_.Open("", LongText());
  GraphWindow* second = &graphs_.Open("/data/captures/tv.ird", LongText());
  EXPECT_EQ(first->windowTitle(), "Decoded Line Graph 1 ");
  EXPECT_EQ(second->windowTitle(), "Decoded Line Graph 2 /data/captures/tv.ird");
  EXPECT_EQ(graphs_.Count(), 2);
  EXPECT_EQ(graphs_.At(1), first);
  EXPECT_EQ(graphs_.At(2), second);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isVisible());

  QPointer<GraphWindow> watch_first(first), watch_second(second);
  graphs_.DestroyAll();
  EXPECT_EQ(graphs_.Count(), 0);
  EXPECT_EQ(graphs_.At(1), nullptr);
  EXPECT_TRUE(watch_first.isNull());
  EXPECT_TRUE(watch_second.isNull());
  // The numbers start again.
  EXPECT_EQ(graphs_.Open("", LongText()).windowTitle(), "Decoded Line Graph 1 ");
}

TEST_F(GraphWindowTest, StartsAtTheDesignLayoutWithNamedControls) {
  GraphWindow* form = &graphs_.Open("", LongText());
  EXPECT_EQ(PictureOf(form)->size(), QSize(592, 271));
  EXPECT_EQ(form->Picture().size(), QSize(592, 271));
  EXPECT_EQ(BarOf(form)->height(), 17);
  EXPECT_EQ(BarOf(form)->singleStep(), 25);
  EXPECT_EQ(BarOf(form)->pageStep(), 50);
  EXPECT_EQ(BarOf(form)->value(), 0);
  EXPECT_EQ(BarOf(form)->maximum(), ScrollMaximum(GraphWidth(form->IRTime(), 7.0), 592));
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
  emit PictureOf(form)->customContextMenuRequested(QPoint(100, 100));  // a right click
  EXPECT_TRUE(MenuOf(form)->isVisible());
  MenuOf(form)->hide();
  EXPECT_NE(form->IRTime().Protocol, 0);  // decoded

  // Resizing keeps the bitmap at the picture's size, the picture at least 20
  // high and the window no taller than its limit.
  form->resize(800, 1000);
  EXPECT_LE(form->height(), 350);
  EXPECT_EQ(form->Picture().size(), PictureOf(form)->size());
  form->resize(300, 1);
  EXPECT_GE(PictureOf(form)->height(), 20);
  EXPECT_EQ(form->Picture().size(), PictureOf(form)->size());
  EXPECT_EQ(BarOf(form)->maximum(), ScrollMaximum(GraphWidth(form->IRTime(), 7.0), 300));
}

// A graph window is never narrower than its smallest size, and a saved state
// below that size (a window once shrunk to a pixel) does not make new windows
// that small: they come at the design size.
TEST_F(GraphWindowTest, HasASmallestSizeAndIgnoresStatesBelowIt) {
  const testing::TempDir config;
  const QByteArray saved_config_home = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
  GraphWindow* form = &graphs_.Open("", LongText());
  const QSize design = form->size();
  form->resize(1, 1);
  EXPECT_GE(form->width(), 150);
  EXPECT_GE(PictureOf(form)->height(), 20);
  form->close();  // saves the state
  EXPECT_EQ(graphs_.Open("", LongText()).size(), form->size());

  std::filesystem::create_directories(config.path() / "tavik");
  for (const char* state :
       {"x=40\ny=50\nwidth=1\nheight=288\n", "x=40\ny=50\nwidth=592\nheight=1\n"}) {
    config.Write("tavik/window-state.ini", std::string("[Graph]\n") + state);
    EXPECT_EQ(graphs_.Open("", LongText()).size(), design) << state;
  }
  qputenv("XDG_CONFIG_HOME", saved_config_home);
}

// At the design size every line of text shows whole, on screen and so in a
// saved picture: the same view painted into a taller picture draws nothing
// below the window's, at the smallest zoom and the largest.
TEST_F(GraphWindowTest, EveryTextLineShowsWholeAtTheDesignSize) {
  GraphWindow* form = &graphs_.Open("", LongText());
  ASSERT_EQ(form->Picture().size(), QSize(592, 271));
  ASSERT_NE(form->IRTime().Protocol, 0);  // with the decoded texts
  const QPoint outside = BarOf(form)->mapToGlobal(QPoint(5, 5));
  for (const int direction : {-1, 1}) {
    for (int i = 0; i < 40; ++i) form->ZoomAt(direction, Qt::ControlModifier, outside);
    QImage taller = GraphBitmap(QSize(592, 400));
    {
      QPainter canvas(&taller);
      PaintGraph(canvas, GraphView{form->IRTime(), form->ZoomFactor(), BarOf(form)->value(),
                                   taller.size()});
    }
    const QRect below(0, 271, 592, 129);
    EXPECT_EQ(testing::CountColour(taller, below, clWhite), below.width() * below.height())
        << "zoom " << form->ZoomFactor();
    EXPECT_TRUE(taller.copy(0, 0, 592, 271) == form->Picture()) << "zoom " << form->ZoomFactor();
  }
}

TEST_F(GraphWindowTest, ClosingHidesAndKeepsRecordZoomAndScroll) {
  GraphWindow* form = &graphs_.Open("", LongText());
  Wheel(form, QPoint(0, 120), QPoint(150, 100));
  BarOf(form)->setValue(300);
  const QImage shown = form->Picture();

  EXPECT_FALSE(form->close());
  EXPECT_FALSE(form->isVisible());
  // A hidden window keeps no picture: the next showing draws it again.
  EXPECT_TRUE(form->Picture().isNull());
  form->show();
  EXPECT_EQ(graphs_.Count(), 1);
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(BarOf(form)->value(), 300);
  EXPECT_EQ(form->Picture().size(), PictureOf(form)->size());
  EXPECT_EQ(form->Picture(), shown);
  // Shown again from the Decode Line window's list (a plain show), twice over.
  form->close();
  form->show();
  EXPECT_EQ(form->Picture(), shown);
}

TEST_F(GraphWindowTest, TwoWindowsOfTheSameTextZoomAndScrollApart) {
  GraphWindow* one = &graphs_.Open("", LongText());
  GraphWindow* two = &graphs_.Open("", LongText());
  Wheel(one, QPoint(0, 120), QPoint(150, 100), Qt::ControlModifier);
  BarOf(one)->setValue(500);
  EXPECT_EQ(one->ZoomFactor(), 12.0);
  EXPECT_EQ(two->ZoomFactor(), 7.0);
  EXPECT_EQ(BarOf(two)->value(), 0);
  EXPECT_NE(one->Picture(), two->Picture());
}

TEST_F(GraphWindowTest, WheelZoomKeepsTheMomentUnderThePointer) {
  GraphWindow* form = &graphs_.Open("", LongText());
  Wheel(form, QPoint(0, 120), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(BarOf(form)->value(), 7);

  BarOf(form)->setValue(200);
  Wheel(form, QPoint(0, -120), QPoint(300, 100));                    // back to 7.0
  Wheel(form, QPoint(0, 1), QPoint(300, 100), Qt::ControlModifier);  // any delta is one step
  EXPECT_EQ(form->ZoomFactor(), 12.0);
}

TEST_F(GraphWindowTest, WheelOverTheScrollBarZoomsWithoutMoving) {
  GraphWindow* form = &graphs_.Open("", LongText());
  BarOf(form)->setValue(200);
  QWheelEvent event(QPointF(100, 5), QPointF(BarOf(form)->mapToGlobal(QPoint(100, 5))), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(BarOf(form), &event);
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(BarOf(form)->value(), 200);
}

TEST_F(GraphWindowTest, ZeroDeltaWheelDoesNotZoomAndAHorizontalTurnScrolls) {
  GraphWindow* form = &graphs_.Open("", LongText());
  BarOf(form)->setValue(100);
  Wheel(form, QPoint(0, 0), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  EXPECT_EQ(BarOf(form)->value(), 100);
  Wheel(form, QPoint(-120, 0), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  EXPECT_EQ(BarOf(form)->value(), 125);
  Wheel(form, QPoint(120, 0), QPoint(150, 100));
  Wheel(form, QPoint(120, 0), QPoint(150, 100));
  EXPECT_EQ(BarOf(form)->value(), 75);
}

TEST_F(GraphWindowTest, UpAndDownZoomAroundTheMiddleAfterTheScrollBarMoved) {
  GraphWindow* form = &graphs_.Open("", LongText());
  BarOf(form)->setValue(1000);
  const int middle = PictureOf(form)->width() / 2;

  KeyClick(form, Qt::Key_Up);  // the press moves one small step left, the release zooms in
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(BarOf(form)->value(),
            ZoomedScrollPosition(975, middle, 7.0, 7.5, BarOf(form)->maximum()));
  const double before = (975 + middle - 50) / 7.0;
  const double after = (BarOf(form)->value() + middle - 50) / 7.5;
  EXPECT_NEAR(before, after, 1 / 7.5);

  KeyClick(form, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 2.5);

  KeyClick(form, Qt::Key_Right);  // other keys only scroll
  KeyClick(form, Qt::Key_End);
  EXPECT_EQ(form->ZoomFactor(), 2.5);
  EXPECT_EQ(BarOf(form)->value(), BarOf(form)->maximum());
  KeyClick(form, Qt::Key_Home);
  EXPECT_EQ(BarOf(form)->value(), 0);
}

// The rightmost column of the red rest level: the end of the tail when it shows.
int RightmostRestRed(const QImage& picture) {
  for (int x = picture.width() - 1; x >= 0; --x) {
    if (picture.pixelColor(x, 20) == QColor(255, 0, 0)) return x;
  }
  return -1;
}

// End scrolls to exactly the end of what is drawn, at every zoom: the tail
// then ends 20 pixels before the picture's right edge, as the lead-in starts
// 20 after its left edge.
TEST_F(GraphWindowTest, EndShowsTheTailAtTheRightEdgeAtEveryZoom) {
  GraphWindow* form = &graphs_.Open("", LongText());
  const QPoint outside = BarOf(form)->mapToGlobal(QPoint(5, 5));
  while (form->ZoomFactor() > 1.0) form->ZoomAt(-1, Qt::ControlModifier, outside);
  for (;;) {
    KeyClick(form, Qt::Key_End);
    EXPECT_EQ(RightmostRestRed(form->Picture()), PictureOf(form)->width() - 20)
        << "zoom " << form->ZoomFactor();
    if (form->ZoomFactor() >= 150.0) break;
    form->ZoomAt(1, Qt::NoModifier, outside);
  }
}

TEST_F(GraphWindowTest, ZoomStopsAtItsBoundsWithoutMovingTheView) {
  GraphWindow* form = &graphs_.Open("", LongText());
  // Coarse steps from 7.0 pass 150 at 152; from there nothing zooms in.
  for (int i = 0; i < 40; ++i) Wheel(form, QPoint(0, 120), QPoint(150, 100), Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 152.0);
  const int position = BarOf(form)->value();
  Wheel(form, QPoint(0, 120), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 152.0);
  EXPECT_EQ(BarOf(form)->value(), position);
  for (int i = 0; i < 40; ++i) Wheel(form, QPoint(0, -120), QPoint(150, 100), Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 1.0);
}

TEST_F(GraphWindowTest, ShowLogicShowsTheRecordToTheCharacter) {
  GraphWindow* form = &graphs_.Open("", LongText());
  const TIRTime& r = form->IRTime();
  BoxRecorder boxes(prompts_);
  ItemOf(form, "Show logic").trigger();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::kInformation);
  const QString expected = QString(
                               "Start 0: 9.00   Start 1: 4.50\r\rStop 0: 0.56   Stop 1: 40.00\r\r"
                               "Bit S: 0.56   Bit 0: 0.56   Bit 1: 1.69\r\rLogic: %1\r\r"
                               "LogicHex: %2\r\rDetected protocol: %3")
                               .arg(QString::fromStdString(r.Logic),
                                    QString::fromStdString(r.LogicHex), ProtocolNames[r.Protocol]);
  EXPECT_EQ(boxes.boxes()[0].text, expected);
  EXPECT_TRUE(QString::fromStdString(r.LogicHex).startsWith("0x00 0xFF 0x12 0xED "));
}

TEST_F(GraphWindowTest, ShowLogicOfAnUndecodedTrainNamesTheProtocolUnknown) {
  BoxRecorder boxes(prompts_);
  GraphWindow* form = &graphs_.Open("", "\\1.00/1.00");
  ASSERT_EQ(form->IRTime().Protocol, 0);
  ItemOf(form, "Show logic").trigger();
  ASSERT_FALSE(boxes.Texts(BoxKind::kInformation).empty());
  EXPECT_TRUE(boxes.Texts(BoxKind::kInformation).back().endsWith("\r\rDetected protocol: Unknown"));
}

TEST_F(GraphWindowTest, ATextThatDoesNotParseStillGivesAWindowOfWhatWasRead) {
  BoxRecorder boxes(prompts_);
  GraphWindow* form = &graphs_.Open("", "\\9.0/4,5");
  EXPECT_EQ(boxes.Texts(BoxKind::kError),
            std::vector<QString>{"'4,5' is not a valid floating point value! Position 1"});
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->IRTime().Count, 1);
  EXPECT_EQ(form->IRTime().Protocol, 0);
  EXPECT_EQ(form->Picture().pixelColor(50, 70), QColor(255, 0, 0));  // the mark is drawn
}

TEST_F(GraphWindowTest, TheThousandAndFirstWindowIsKeptAndFreed) {
  std::vector<QPointer<GraphWindow>> made;
  for (int i = 1; i <= 1001; ++i) made.emplace_back(&graphs_.Open("", "\\1.00/1.00"));
  EXPECT_EQ(graphs_.Count(), 1001);
  EXPECT_EQ(graphs_.At(1001), made.back());
  EXPECT_EQ(made.back()->windowTitle(), "Decoded Line Graph 1001 ");
  graphs_.DestroyAll();
  EXPECT_EQ(graphs_.Count(), 0);
  for (const auto& form : made) EXPECT_TRUE(form.isNull());
}

TEST_F(GraphWindowTest, WindowsDestroyedElsewhereLeaveTheList) {
  auto* owner = new QWidget;
  GraphWindows graphs(prompts_, owner);
  delete &graphs.Open("", "\\1.00/1.00");
  graphs.Open("", "\\1.00/1.00");
  GraphWindow& kept = graphs.Open("", "\\1.00/1.00");
  delete graphs.At(2);
  EXPECT_EQ(graphs.At(1), nullptr);
  EXPECT_EQ(graphs.At(2), nullptr);
  EXPECT_EQ(graphs.At(3), &kept);
  EXPECT_EQ(graphs.At(4), nullptr);
  EXPECT_EQ(graphs.Count(), 3);  // numbers are never given twice
  delete owner;
  EXPECT_EQ(graphs.At(3), nullptr);
  graphs.DestroyAll();  // must not touch the destroyed windows
  EXPECT_EQ(graphs.Count(), 0);
}

TEST_F(GraphWindowTest, AbsurdDurationsNeitherOverflowNorHang) {
  BoxRecorder boxes(prompts_);  // the decoder may report what it cannot average
  for (const char* text : {"\\1e308/1e308\\1e308/1e308", "\\1e9/1e9\\1e9", "\\0/0\\0/0",
                           "\\-1e308/1e308\\5", "\\1e-300/1e-300"}) {
    SCOPED_TRACE(text);
    GraphWindow* form = &graphs_.Open("", text);
    EXPECT_GE(BarOf(form)->maximum(), 0);
    for (int i = 0; i < 32; ++i) Wheel(form, QPoint(0, 120), QPoint(300, 100), Qt::ControlModifier);
    KeyClick(form, Qt::Key_End);
    EXPECT_EQ(BarOf(form)->value(), BarOf(form)->maximum());
    Wheel(form, QPoint(0, -120), QPoint(300, 100));
    KeyClick(form, Qt::Key_Up);
    form->resize(900, 200);
    EXPECT_EQ(form->Picture().size(), PictureOf(form)->size());
  }
  // A train wider than any scroll bar: the range is clamped to what an int holds.
  GraphWindow* wide = &graphs_.Open("", "\\1e308/1e308");
  EXPECT_EQ(BarOf(wide)->maximum(), std::numeric_limits<int>::max());
  GraphWindow* zeros = &graphs_.Open("", "\\0/0\\0");
  EXPECT_EQ(BarOf(zeros)->maximum(), 0);
}

// A range as wide as an int: a step on from either end stays at that end.
TEST_F(GraphWindowTest, StepsBeyondTheEndsOfTheWidestRangeStayThere) {
  GraphWindow* form = &graphs_.Open("", "\\1e308/1e308");
  ASSERT_EQ(BarOf(form)->maximum(), std::numeric_limits<int>::max());
  struct Case {
    int end_key, key, horizontal_wheel;
  } cases[] = {
      {Qt::Key_End, Qt::Key_PageDown, 0},
      {Qt::Key_End, 0, -120},
      {Qt::Key_Home, Qt::Key_PageUp, 0},
      {Qt::Key_Home, 0, 120},
  };
  for (const Case& c : cases) {
    KeyClick(form, c.end_key);
    const int end = BarOf(form)->value();
    if (c.key != 0) KeyClick(form, c.key);
    if (c.horizontal_wheel != 0) Wheel(form, QPoint(c.horizontal_wheel, 0), QPoint(150, 100));
    EXPECT_EQ(BarOf(form)->value(), end) << "key " << c.key << " wheel " << c.horizontal_wheel;
  }
  EXPECT_EQ(BarOf(form)->maximum(), std::numeric_limits<int>::max());
}

TEST_F(GraphWindowTest, SavePictureWritesThePictureAsShown) {
  const testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("graph.png"));
  GraphWindow* form = &graphs_.Open("", LongText());
  BarOf(form)->setValue(120);
  testing::FileDialogRecorder files(prompts_);
  files.ChooseNext(path);
  ItemOf(form, "Save picture...").trigger();
  QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), form->Picture());

  files.ChooseNext(QString());  // cancelled
  QFile::remove(path);
  ItemOf(form, "Save picture...").trigger();
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GraphWindowTest, AFailedSaveSaysSoAndLeavesNoFile) {
  const testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("missing/graph.png"));
  GraphWindow* form = &graphs_.Open("", LongText());
  BoxRecorder boxes(prompts_);
  EXPECT_FALSE(form->SavePicture(path));
  EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
            std::vector<QString>{"Unable to write to " + path});
  EXPECT_FALSE(QFile::exists(path));
}

// A FIFO or a device named as the picture (the dialog's overwrite question
// answered yes) is refused like any other save's, and stays what it was.
TEST_F(GraphWindowTest, SavePictureRefusesWhatIsNoRegularFile) {
  const testing::TempDir dir;
  std::vector<std::string> targets = {dir.File("fifo.png"), dir.File("fifo.svg")};
  for (const std::string& fifo : targets) ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A null device of the test's own, never the system's; only root may make one.
  if (::mknod(dir.File("null.png").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    targets.push_back(dir.File("null.png"));
  }
  GraphWindow* form = &graphs_.Open("", LongText());
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const QString path = QString::fromStdString(target);
    BoxRecorder boxes(prompts_);
    EXPECT_FALSE(form->SavePicture(path));
    EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
              std::vector<QString>{"Unable to write to " + path});
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
  }
}

TEST_F(GraphWindowTest, TheMenuKeyAndShiftF10OpenTheGraphsMenu) {
  GraphWindow* form = ActiveGraph(LongText());
  QStringList items;
  for (const QAction* item : MenuOf(form)->actions()) items << QString(item->text()).remove('&');
  EXPECT_EQ(items, QStringList({"Show logic", "Save picture...", "Fit to window"}));
  ASSERT_TRUE(BarOf(form)->hasFocus());
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
  for (const auto& key : keys) {
    QTest::keyClick(BarOf(form), key.key, key.modifiers);
    EXPECT_TRUE(MenuOf(form)->isVisible()) << key.key;
    MenuOf(form)->hide();
  }
  // The Menu key as an X server reports it: a context menu from the keyboard,
  // to the control with the focus.
  QContextMenuEvent from_keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  BarOf(form)->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(BarOf(form), &from_keyboard);
  EXPECT_TRUE(MenuOf(form)->isVisible());
  MenuOf(form)->hide();
}

TEST_F(GraphWindowTest, TheReadoutBelowThePictureFollowsThePointerAndTheMarkers) {
  // At zoom 7: the 9.00 ms mark from column 50 to 113, the 4.50 ms space to 145.
  // Opened from the Decode Line window, as graphs are.
  DecodeLineWindow decode_line(prompts_);
  decode_line.show();
  GraphWindows owned(prompts_, &decode_line);
  GraphWindow* form =
      ActiveGraph(QString::fromStdString(testing::DurationsText({9.0, 4.5, 0.56, 1.69})), owned);
  EXPECT_EQ(PictureOf(form)->size(), QSize(592, 271));
  EXPECT_GT(ReadoutOf(form)->y(), PictureOf(form)->geometry().bottom());
  EXPECT_LE(ReadoutOf(form)->geometry().bottom(), form->height() - 1);
  const auto read = [form] {
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(ReadoutOf(form))->text(QAccessible::Description),
        ReadoutOf(form)->text());
    return ReadoutOf(form)->text();
  };
  EXPECT_EQ(read(), "Click: marker   Shift+click: second marker   Esc: clear markers");

  Mouse(form, QEvent::MouseMove, QPoint(81, 100));
  EXPECT_EQ(read(), "At 4.43 ms: duration 1 of 4, mark 9.00 ms");
  Click(form, QPoint(81, 100));
  Click(form, QPoint(129, 100), Qt::ShiftModifier);
  EXPECT_EQ(read(),
            "At 11.25 ms: duration 2 of 4, space 4.50 ms   "
            "Markers 4.43 to 11.25 ms: 6.82 ms apart");
  EXPECT_EQ(MarkerColumns(form->Picture()), std::vector<int>({81, 129}));

  // The markers hold their moments through a zoom and a scroll.
  Wheel(form, QPoint(0, 120), QPoint(81, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(MarkerColumns(form->Picture()).size(), 2u);
  EXPECT_TRUE(read().endsWith("Markers 4.43 to 11.25 ms: 6.82 ms apart"));

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(PictureOf(form), &leave);
  EXPECT_EQ(read(), "Markers 4.43 to 11.25 ms: 6.82 ms apart");
  QTest::keyClick(BarOf(form), Qt::Key_Escape);
  EXPECT_FALSE(form->GraphMarkers().first || form->GraphMarkers().second);
  EXPECT_TRUE(MarkerColumns(form->Picture()).empty());
  EXPECT_EQ(read(), "Click: marker   Shift+click: second marker   Esc: clear markers");
  // Escape clears; it closes neither this window nor the Decode Line window.
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(decode_line.isVisible());
}

TEST_F(GraphWindowTest, FitToWindowShowsTheWholeTrainFromItsStart) {
  // Two frames: wider than the picture at zoom 7, narrower at a smaller one.
  const testing::Train frames =
      testing::Join({testing::NecLikeFrame(), {40.0}, testing::NecLikeFrame()});
  GraphWindow* form = ActiveGraph(QString::fromStdString(testing::DurationsText(frames)));
  ASSERT_GT(BarOf(form)->maximum(), 0);
  BarOf(form)->setValue(100);
  QTest::keyClick(BarOf(form), Qt::Key_F);
  const double fitted = form->ZoomFactor();
  EXPECT_LT(fitted, 7.0);
  EXPECT_EQ(BarOf(form)->maximum(), 0);
  EXPECT_EQ(BarOf(form)->value(), 0);
  EXPECT_LE(GraphWidth(form->IRTime(), fitted), PictureOf(form)->width());
  EXPECT_GT(GraphWidth(form->IRTime(), fitted + 0.5), PictureOf(form)->width());
  // The picture shows the new zoom (its label) and the tail's end.
  EXPECT_EQ(form->Picture(), testing::Painted(form->IRTime(), fitted, 0));

  // The same from the context menu, after zooming in again.
  Wheel(form, QPoint(0, 120), QPoint(150, 100), Qt::ControlModifier);
  ASSERT_NE(form->ZoomFactor(), fitted);
  ItemOf(form, "Fit to window").trigger();
  EXPECT_EQ(form->ZoomFactor(), fitted);
}

TEST_F(GraphWindowTest, SaveAsSvgDrawsTheWholeTrainAnythingElseThePngOnShow) {
  const testing::TempDir dir;
  GraphWindow* form = &graphs_.Open("", LongText());
  BarOf(form)->setValue(120);
  const QString svg_path = QString::fromStdString(dir.File("whole.SVG"));
  testing::FileDialogRecorder files(prompts_);
  files.ChooseNext(svg_path, "SVG drawing of the whole train (*.svg)");
  ItemOf(form, "Save picture...").trigger();
  const std::string svg = testing::TempDir::Read(svg_path.toStdString());
  ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
  const int width = static_cast<int>(std::ceil(GraphWidth(form->IRTime(), 7.0)));
  ASSERT_GT(width, PictureOf(form)->width());
  EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(width) + " 271\""), std::string::npos)
      << svg.substr(0, 600);
  // The last running-time label stands far beyond the part on show.
  double total = 0;
  for (const TIRTimeItem& item : form->IRTime().Times) total += item.Time;
  EXPECT_NE(svg.find(">" + FormatFixed(total, 2) + "<"), std::string::npos);

  // The save dialog offers both kinds; a name without a suffix becomes a PNG
  // of the part on show.
  files.ChooseNext(QString::fromStdString(dir.File("shown")));
  ItemOf(form, "Save picture...").trigger();
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_TRUE(files.requests()[1].filter.contains("*.svg"));
  EXPECT_EQ(files.requests()[1].default_suffix, "png");
  QImage shown(QString::fromStdString(dir.File("shown.png")));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), form->Picture());
}

// The groups' shifts in the order they stand in an SVG text.
std::vector<long long> GroupShifts(const std::string& svg) {
  std::vector<long long> shifts;
  const std::regex group(R"re(<g transform="translate\((-?[0-9]+) 0\)">)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), group); it != std::sregex_iterator();
       ++it) {
    shifts.push_back(std::stoll((*it)[1]));
  }
  return shifts;
}

// Files left in `dir`, a save's temporary one included.
std::vector<std::string> FilesIn(const testing::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

QString EqualDurations(int count, double ms) {
  return QString::fromStdString(
      testing::DurationsText(testing::Train(static_cast<std::size_t>(count), ms)));
}

// Far beyond a million pixels every coordinate stays exact: each stretch of
// durations is a group moved to its place, and within it whole pixels.
TEST_F(GraphWindowTest, SvgOfALongTrainKeepsEveryCoordinateExact) {
  const testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("long.svg"));
  // A mark of 200 s: 1,400,000 pixels at zoom 7.
  GraphWindow* form = &graphs_.Open("", "\\200000/1\\2");
  ASSERT_TRUE(form->SavePicture(path));
  std::string svg = testing::TempDir::Read(path.toStdString());
  EXPECT_EQ(GroupShifts(svg), std::vector<long long>{50});
  EXPECT_NE(svg.find("M0 20V120H1400000V20"), std::string::npos) << svg;
  EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]e[-+]?[0-9]"))) << svg;
  EXPECT_TRUE(QSvgRenderer(path).isValid());

  // 12,000 durations of 2 ms, 14 pixels each: the groups stand at their first
  // duration's left edge, each holding the durations of one step.
  GraphWindow* equal = &graphs_.Open("", EqualDurations(12'000, 2.0));
  ASSERT_TRUE(equal->SavePicture(path));
  ASSERT_TRUE(QTest::qWaitFor([equal] { return equal->RunningSvgSave() == nullptr; }, 60'000));
  svg = testing::TempDir::Read(path.toStdString());
  const long long step = TrainSvgWriter::kStepDurations;
  EXPECT_EQ(GroupShifts(svg), (std::vector<long long>{50, 50 + 14 * step, 50 + 28 * step}));
  EXPECT_NE(svg.find(">24000.00<"), std::string::npos);  // the last running time
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_TRUE(QSvgRenderer(path).isValid());
}

// A long save goes on from the event loop with its progress shown, and the
// file appears whole only at its end; Cancel stops one and leaves nothing.
TEST_F(GraphWindowTest, ALongSvgSaveShowsProgressAndCanBeCancelled) {
  const testing::TempDir dir;
  GraphWindow* form = &graphs_.Open("", EqualDurations(300'000, 2.0));
  BoxRecorder boxes(prompts_);
  const QString path = QString::fromStdString(dir.File("whole.svg"));
  ASSERT_TRUE(form->SavePicture(path));
  ASSERT_NE(form->RunningSvgSave(), nullptr);
  QProgressDialog* progress = form->RunningSvgSave()->Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_FALSE(ItemOf(form, "Save picture...").isEnabled());
  EXPECT_FALSE(QFile::exists(path));
  // The window answers meanwhile.
  form->ZoomAt(1, Qt::NoModifier, form->KeyZoomPoint());
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_TRUE(QTest::qWaitFor([form] { return form->RunningSvgSave() == nullptr; }, 120'000));
  EXPECT_TRUE(ItemOf(form, "Save picture...").isEnabled());
  const std::string svg = testing::TempDir::Read(path.toStdString());
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  EXPECT_NE(svg.find(">600000.00<"), std::string::npos);  // drawn at the zoom it began with
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"whole.svg"});

  const QString cancelled = QString::fromStdString(dir.File("cancelled.svg"));
  ASSERT_TRUE(form->SavePicture(cancelled));
  ASSERT_NE(form->RunningSvgSave(), nullptr);
  auto* cancel = form->RunningSvgSave()->Progress()->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Cancel");
  cancel->click();
  EXPECT_EQ(form->RunningSvgSave(), nullptr);
  QTest::qWait(50);
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"whole.svg"});
  EXPECT_TRUE(ItemOf(form, "Save picture...").isEnabled());
  EXPECT_TRUE(boxes.boxes().empty());
}

// A write that fails half way (here: the process may write no larger file)
// says so as every failed save does and leaves no part of a file.
TEST_F(GraphWindowTest, AnSvgSaveThatCannotWriteSaysSoAndLeavesNothing) {
  const testing::TempDir dir;
  GraphWindow* form = &graphs_.Open("", EqualDurations(12'000, 2.0));
  const QString path = QString::fromStdString(dir.File("cut.svg"));
  BoxRecorder boxes(prompts_);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool going = form->SavePicture(path);
  if (going) QTest::qWaitFor([form] { return form->RunningSvgSave() == nullptr; }, 60'000);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
            std::vector<QString>{"Unable to write to " + path});
  EXPECT_TRUE(FilesIn(dir).empty());
  EXPECT_TRUE(ItemOf(form, "Save picture...").isEnabled());
  EXPECT_TRUE(form->isVisible());
}

// The readout names the code while the pointer is away from the picture.
TEST_F(GraphWindowTest, TheReadoutNamesTheCodeWhileThePointerIsAway) {
  GraphWindow* form = &graphs_.Open("", LongText());
  const std::string code = CodesSummary(RecogniseCodes(form->IRTime()));
  ASSERT_EQ(code.rfind("nec:", 0), 0u) << code;
  const QString away = QString::fromStdString("Code: " + code +
                                              "   Click: marker   Shift+click: second marker"
                                              "   Esc: clear markers");
  EXPECT_EQ(ReadoutOf(form)->text(), away);
  Mouse(form, QEvent::MouseMove, QPoint(81, 100));
  EXPECT_TRUE(ReadoutOf(form)->text().startsWith("At ")) << ReadoutOf(form)->text().toStdString();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(PictureOf(form), &leave);
  EXPECT_EQ(ReadoutOf(form)->text(), away);
  // A train the recogniser cannot name shows no code.
  GraphWindow* unnamed = &graphs_.Open("", "\\1.00/1.00");
  EXPECT_FALSE(ReadoutOf(unnamed)->text().contains("Code"));
}

// Picture columns drawn wholly in the keyboard cursor's colour.
std::vector<int> CursorColumns(const QImage& picture) {
  std::vector<int> columns;
  for (int x = 0; x < picture.width(); ++x) {
    const QRect column(x, 0, 1, picture.height());
    if (testing::CountColour(picture, column, clCursor) == picture.height()) columns.push_back(x);
  }
  return columns;
}

// The keyboard measures as the mouse does: Left and Right move a cursor from
// duration to duration, the readout follows it, Space or Enter sets markers.
TEST_F(GraphWindowTest, TheKeyboardCursorMovesSetsMarkersAndTheReadoutFollows) {
  // At zoom 7 the durations start at columns 50, 113, 145 and 149; the train ends at 161.
  DecodeLineWindow decode_line(prompts_);
  decode_line.show();
  GraphWindows owned(prompts_, &decode_line);
  GraphWindow* form =
      ActiveGraph(QString::fromStdString(testing::DurationsText({9.0, 4.5, 0.56, 1.69})), owned);
  EXPECT_FALSE(form->Cursor());
  EXPECT_TRUE(CursorColumns(form->Picture()).empty());
  // The first press places the cursor where the picture's middle shows: past the end.
  QTest::keyClick(BarOf(form), Qt::Key_Right);
  EXPECT_EQ(form->Cursor(), 4);
  EXPECT_EQ(CursorColumns(form->Picture()), std::vector<int>{161});
  EXPECT_EQ(ReadoutOf(form)->text(), "After the train, which lasts 15.75 ms");
  QTest::keyClick(BarOf(form), Qt::Key_Right);  // no further than the end
  EXPECT_EQ(form->Cursor(), 4);
  QTest::keyClick(BarOf(form), Qt::Key_Left);
  EXPECT_EQ(CursorColumns(form->Picture()), std::vector<int>{149});
  EXPECT_EQ(ReadoutOf(form)->text(), "At 14.06 ms: duration 4 of 4, space 1.69 ms");
  QTest::keyClick(BarOf(form), Qt::Key_Space);
  EXPECT_EQ(ReadoutOf(form)->text(),
            "At 14.06 ms: duration 4 of 4, space 1.69 ms   Marker 14.06 ms");
  QTest::keyClick(BarOf(form), Qt::Key_Left);
  QTest::keyClick(BarOf(form), Qt::Key_Left);
  QTest::keyClick(BarOf(form), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(ReadoutOf(form)->text(),
            "At 9.00 ms: duration 2 of 4, space 4.50 ms   Markers 14.06 to 9.00 ms: 5.06 ms apart");
  // The cursor stands over the second marker.
  EXPECT_EQ(MarkerColumns(form->Picture()), std::vector<int>{149});
  EXPECT_EQ(CursorColumns(form->Picture()), std::vector<int>{113});
  for (int i = 0; i < 5; ++i)
    QTest::keyClick(BarOf(form), Qt::Key_Left);  // no further than the start
  EXPECT_EQ(form->Cursor(), 0);
  QTest::keyClick(BarOf(form), Qt::Key_Enter);  // a plain Enter after both markers starts again
  EXPECT_EQ(ReadoutOf(form)->text(), "At 0.00 ms: duration 1 of 4, mark 9.00 ms   Marker 0.00 ms");
  // The keys stay with the graph: the Decode Line window neither closes nor acts.
  EXPECT_TRUE(decode_line.isVisible());
  EXPECT_TRUE(form->isVisible());
}

// The view follows the cursor through a train wider than the picture, and back.
TEST_F(GraphWindowTest, TheViewFollowsTheKeyboardCursor) {
  GraphWindow* form = ActiveGraph(LongText());
  QTest::keyClick(BarOf(form), Qt::Key_Right);
  const std::int32_t count = form->IRTime().Count;
  for (int i = 0; i < count + 2; ++i) {
    QTest::keyClick(BarOf(form), Qt::Key_Right);
    ASSERT_EQ(CursorColumns(form->Picture()).size(), 1u) << "cursor " << *form->Cursor();
  }
  EXPECT_EQ(form->Cursor(), count);
  EXPECT_EQ(BarOf(form)->value(), BarOf(form)->maximum());
  for (int i = 0; i < count + 2; ++i) {
    QTest::keyClick(BarOf(form), Qt::Key_Left);
    ASSERT_EQ(CursorColumns(form->Picture()).size(), 1u) << "cursor " << *form->Cursor();
  }
  EXPECT_EQ(form->Cursor(), 0);
  EXPECT_EQ(BarOf(form)->value(), 0);
}

// Ctrl with Up or Down zooms by the wheel's Ctrl step, typed as the user types it.
TEST_F(GraphWindowTest, CtrlUpAndDownZoomInTheCtrlStep) {
  DecodeLineWindow decode_line(prompts_);
  decode_line.show();
  GraphWindows owned(prompts_, &decode_line);
  GraphWindow* form = ActiveGraph(LongText(), owned);
  QTest::keyClick(BarOf(form), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 12.0);
  QTest::keyClick(BarOf(form), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  QTest::keyClick(BarOf(form), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 2.0);
}

}  // namespace
}  // namespace tavik
