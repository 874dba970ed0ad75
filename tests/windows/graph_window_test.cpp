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
#include "support/temp_dir.h"
#include "windows/decode_line_window.h"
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
  void TearDown() override {
    FreeGraphs();
    SetSavePictureChooser({});
  }

  // A wheel turn over the picture at `at` (picture coordinates).
  static void Wheel(TForm4* form, QPoint delta, QPoint at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint global = form->img->mapToGlobal(at);
    QWheelEvent event(QPointF(at), QPointF(global), QPoint(), delta, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->img, &event);
  }

  // A new window, active, so that its keys reach it as the user's do.
  static TForm4* ActiveGraph(const QString& durations, QWidget* owner = nullptr) {
    TForm4* form = NewGraph("", durations, owner);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    return form;
  }

  // The mouse over the picture at `at` (picture coordinates): a move, or a click.
  static void Mouse(TForm4* form, QEvent::Type type, QPoint at,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(form->img->mapToGlobal(at)), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
    QApplication::sendEvent(form->img, &event);
  }
  static void Click(TForm4* form, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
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

  static void KeyClick(TForm4* form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(form->sb, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(form->sb, &release);
  }
};

TEST_F(GraphWindowTest, NumbersCaptionsAndTheListOfWindows) {
  TForm4* first = NewGraph("", LongText(), nullptr);
  TForm4* second = NewGraph("/data/captures/tv.ird", LongText(), nullptr);
  EXPECT_EQ(first->windowTitle(), "Decoded Line Graph 1 ");
  EXPECT_EQ(second->windowTitle(), "Decoded Line Graph 2 /data/captures/tv.ird");
  EXPECT_EQ(GraphCount, 2);
  EXPECT_EQ(GraphForms[1], first);
  EXPECT_EQ(GraphForms[2], second);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(second->isVisible());

  EXPECT_EQ(FindGraph("Decoded Line Graph 2 /data/captures/tv.ird"), second);
  EXPECT_EQ(FindGraph("Decoded Line Graph 1 "), first);
  EXPECT_EQ(FindGraph("Decoded Line Graph 1"), nullptr);

  QPointer<TForm4> watch_first(first), watch_second(second);
  FreeGraphs();
  EXPECT_EQ(GraphCount, 0);
  EXPECT_TRUE(watch_first.isNull());
  EXPECT_TRUE(watch_second.isNull());
}

TEST_F(GraphWindowTest, StartsAtTheDesignLayoutWithNamedControls) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  EXPECT_EQ(form->img->size(), QSize(592, 271));
  EXPECT_EQ(form->Picture().size(), QSize(592, 271));
  EXPECT_EQ(form->sb->height(), 17);
  EXPECT_EQ(form->sb->singleStep(), 25);
  EXPECT_EQ(form->sb->pageStep(), 50);
  EXPECT_EQ(form->sb->value(), 0);
  EXPECT_EQ(form->sb->maximum(), ScrollMaximum(GraphWidth(form->IRTime(), 7.0), 592));
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(form->img->accessibleName(), "Pulse graph");
  EXPECT_EQ(form->sb->accessibleName(), "Scroll position");
  emit form->img->customContextMenuRequested(QPoint(100, 100));  // a right click
  EXPECT_TRUE(form->PopupMenu1->isVisible());
  form->PopupMenu1->hide();
  EXPECT_NE(form->IRTime().Protocol, 0);  // decoded

  // Resizing keeps the bitmap at the picture's size, the picture at least 20
  // high and the window no taller than its limit.
  form->resize(800, 1000);
  EXPECT_LE(form->height(), 350);
  EXPECT_EQ(form->Picture().size(), form->img->size());
  form->resize(300, 1);
  EXPECT_GE(form->img->height(), 20);
  EXPECT_EQ(form->Picture().size(), form->img->size());
  EXPECT_EQ(form->sb->maximum(), ScrollMaximum(GraphWidth(form->IRTime(), 7.0), 300));
}

// A graph window is never narrower than its smallest size, and a saved state
// below that size (a window once shrunk to a pixel) does not make new windows
// that small: they come at the design size.
TEST_F(GraphWindowTest, HasASmallestSizeAndIgnoresStatesBelowIt) {
  const testing::TempDir config;
  const QByteArray saved_config_home = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.path().string()));
  TForm4* form = NewGraph("", LongText(), nullptr);
  const QSize design = form->size();
  form->resize(1, 1);
  EXPECT_GE(form->width(), 150);
  EXPECT_GE(form->img->height(), 20);
  form->close();  // saves the state
  EXPECT_EQ(NewGraph("", LongText(), nullptr)->size(), form->size());

  std::filesystem::create_directories(config.path() / "tavik");
  for (const char* state :
       {"x=40\ny=50\nwidth=1\nheight=288\n", "x=40\ny=50\nwidth=592\nheight=1\n"}) {
    config.Write("tavik/window-state.ini", std::string("[Graph]\n") + state);
    EXPECT_EQ(NewGraph("", LongText(), nullptr)->size(), design) << state;
  }
  qputenv("XDG_CONFIG_HOME", saved_config_home);
}

// At the design size every line of text shows whole, on screen and so in a
// saved picture: the same view painted into a taller picture draws nothing
// below the window's, at the smallest zoom and the largest.
TEST_F(GraphWindowTest, EveryTextLineShowsWholeAtTheDesignSize) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  ASSERT_EQ(form->Picture().size(), QSize(592, 271));
  ASSERT_NE(form->IRTime().Protocol, 0);  // with the decoded texts
  const QPoint outside = form->sb->mapToGlobal(QPoint(5, 5));
  for (const int direction : {-1, 1}) {
    for (int i = 0; i < 40; ++i) form->ZoomAt(direction, Qt::ControlModifier, outside);
    QImage taller = GraphBitmap(QSize(592, 400));
    {
      QPainter canvas(&taller);
      PaintGraph(canvas,
                 GraphView{form->IRTime(), form->ZoomFactor(), form->sb->value(), taller.size()});
    }
    const QRect below(0, 271, 592, 129);
    EXPECT_EQ(testing::CountColour(taller, below, clWhite), below.width() * below.height())
        << "zoom " << form->ZoomFactor();
    EXPECT_TRUE(taller.copy(0, 0, 592, 271) == form->Picture()) << "zoom " << form->ZoomFactor();
  }
}

TEST_F(GraphWindowTest, ClosingHidesAndKeepsRecordZoomAndScroll) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  Wheel(form, QPoint(0, 120), QPoint(150, 100));
  form->sb->setValue(300);
  const QImage shown = form->Picture();

  EXPECT_FALSE(form->close());
  EXPECT_FALSE(form->isVisible());
  // A hidden window keeps no picture: the next showing draws it again.
  EXPECT_TRUE(form->Picture().isNull());
  form->show();
  EXPECT_EQ(GraphCount, 1);
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(form->sb->value(), 300);
  EXPECT_EQ(form->Picture().size(), form->img->size());
  EXPECT_EQ(form->Picture(), shown);
  // Shown again from the Decode Line window's list (a plain show), twice over.
  form->close();
  form->show();
  EXPECT_EQ(form->Picture(), shown);
}

TEST_F(GraphWindowTest, TwoWindowsOfTheSameTextZoomAndScrollApart) {
  TForm4* one = NewGraph("", LongText(), nullptr);
  TForm4* two = NewGraph("", LongText(), nullptr);
  Wheel(one, QPoint(0, 120), QPoint(150, 100), Qt::ControlModifier);
  one->sb->setValue(500);
  EXPECT_EQ(one->ZoomFactor(), 12.0);
  EXPECT_EQ(two->ZoomFactor(), 7.0);
  EXPECT_EQ(two->sb->value(), 0);
  EXPECT_NE(one->Picture(), two->Picture());
}

TEST_F(GraphWindowTest, WheelZoomKeepsTheMomentUnderThePointer) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  Wheel(form, QPoint(0, 120), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(form->sb->value(), 7);

  form->sb->setValue(200);
  Wheel(form, QPoint(0, -120), QPoint(300, 100));                    // back to 7.0
  Wheel(form, QPoint(0, 1), QPoint(300, 100), Qt::ControlModifier);  // any delta is one step
  EXPECT_EQ(form->ZoomFactor(), 12.0);
}

TEST_F(GraphWindowTest, WheelOverTheScrollBarZoomsWithoutMoving) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  form->sb->setValue(200);
  QWheelEvent event(QPointF(100, 5), QPointF(form->sb->mapToGlobal(QPoint(100, 5))), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(form->sb, &event);
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(form->sb->value(), 200);
}

TEST_F(GraphWindowTest, ZeroDeltaWheelDoesNotZoomAndAHorizontalTurnScrolls) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  form->sb->setValue(100);
  Wheel(form, QPoint(0, 0), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  EXPECT_EQ(form->sb->value(), 100);
  Wheel(form, QPoint(-120, 0), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  EXPECT_EQ(form->sb->value(), 125);
  Wheel(form, QPoint(120, 0), QPoint(150, 100));
  Wheel(form, QPoint(120, 0), QPoint(150, 100));
  EXPECT_EQ(form->sb->value(), 75);
}

TEST_F(GraphWindowTest, UpAndDownZoomAroundTheMiddleAfterTheScrollBarMoved) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  form->sb->setValue(1000);
  const int middle = form->img->width() / 2;

  KeyClick(form, Qt::Key_Up);  // the press moves one small step left, the release zooms in
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_EQ(form->sb->value(), ZoomedScrollPosition(975, middle, 7.0, 7.5, form->sb->maximum()));
  const double before = (975 + middle - 50) / 7.0;
  const double after = (form->sb->value() + middle - 50) / 7.5;
  EXPECT_NEAR(before, after, 1 / 7.5);

  KeyClick(form, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 2.5);

  KeyClick(form, Qt::Key_Right);  // other keys only scroll
  KeyClick(form, Qt::Key_End);
  EXPECT_EQ(form->ZoomFactor(), 2.5);
  EXPECT_EQ(form->sb->value(), form->sb->maximum());
  KeyClick(form, Qt::Key_Home);
  EXPECT_EQ(form->sb->value(), 0);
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
  TForm4* form = NewGraph("", LongText(), nullptr);
  const QPoint outside = form->sb->mapToGlobal(QPoint(5, 5));
  while (form->ZoomFactor() > 1.0) form->ZoomAt(-1, Qt::ControlModifier, outside);
  for (;;) {
    KeyClick(form, Qt::Key_End);
    EXPECT_EQ(RightmostRestRed(form->Picture()), form->img->width() - 20)
        << "zoom " << form->ZoomFactor();
    if (form->ZoomFactor() >= 150.0) break;
    form->ZoomAt(1, Qt::NoModifier, outside);
  }
}

TEST_F(GraphWindowTest, ZoomStopsAtItsBoundsWithoutMovingTheView) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  // Coarse steps from 7.0 pass 150 at 152; from there nothing zooms in.
  for (int i = 0; i < 40; ++i) Wheel(form, QPoint(0, 120), QPoint(150, 100), Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 152.0);
  const int position = form->sb->value();
  Wheel(form, QPoint(0, 120), QPoint(150, 100));
  EXPECT_EQ(form->ZoomFactor(), 152.0);
  EXPECT_EQ(form->sb->value(), position);
  for (int i = 0; i < 40; ++i) Wheel(form, QPoint(0, -120), QPoint(150, 100), Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 1.0);
}

TEST_F(GraphWindowTest, ShowLogicShowsTheRecordToTheCharacter) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  const TIRTime& r = form->IRTime();
  BoxRecorder boxes;
  form->Translatetologic1->trigger();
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
  BoxRecorder boxes;
  TForm4* form = NewGraph("", "\\1.00/1.00", nullptr);
  ASSERT_EQ(form->IRTime().Protocol, 0);
  form->Translatetologic1Click();
  ASSERT_FALSE(boxes.Texts(BoxKind::kInformation).empty());
  EXPECT_TRUE(boxes.Texts(BoxKind::kInformation).back().endsWith("\r\rDetected protocol: Unknown"));
}

TEST_F(GraphWindowTest, ATextThatDoesNotParseStillGivesAWindowOfWhatWasRead) {
  BoxRecorder boxes;
  TForm4* form = NewGraph("", "\\9.0/4,5", nullptr);
  EXPECT_EQ(boxes.Texts(BoxKind::kError),
            std::vector<QString>{"'4,5' is not a valid floating point value! Position 1"});
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->IRTime().Count, 1);
  EXPECT_EQ(form->IRTime().Protocol, 0);
  EXPECT_EQ(form->Picture().pixelColor(50, 70), QColor(255, 0, 0));  // the mark is drawn
}

TEST_F(GraphWindowTest, TheThousandAndFirstWindowIsKeptAndFreed) {
  std::vector<QPointer<TForm4>> made;
  for (int i = 1; i <= 1001; ++i) made.emplace_back(NewGraph("", "\\1.00/1.00", nullptr));
  EXPECT_EQ(GraphCount, 1001);
  EXPECT_EQ(GraphForms[1001], made.back());
  EXPECT_EQ(made.back()->windowTitle(), "Decoded Line Graph 1001 ");
  FreeGraphs();
  EXPECT_EQ(GraphCount, 0);
  for (const auto& form : made) EXPECT_TRUE(form.isNull());
}

TEST_F(GraphWindowTest, AWindowDestroyedWithItsOwnerLeavesTheList) {
  auto* owner = new QWidget;
  NewGraph("", "\\1.00/1.00", owner);
  NewGraph("", "\\1.00/1.00", nullptr);
  delete owner;
  EXPECT_EQ(GraphForms[1], nullptr);
  FreeGraphs();  // must not touch the destroyed window
  EXPECT_EQ(GraphCount, 0);
}

TEST_F(GraphWindowTest, AbsurdDurationsNeitherOverflowNorHang) {
  BoxRecorder boxes;  // the decoder may report what it cannot average
  for (const char* text : {"\\1e308/1e308\\1e308/1e308", "\\1e9/1e9\\1e9", "\\0/0\\0/0",
                           "\\-1e308/1e308\\5", "\\1e-300/1e-300"}) {
    SCOPED_TRACE(text);
    TForm4* form = NewGraph("", text, nullptr);
    EXPECT_GE(form->sb->maximum(), 0);
    for (int i = 0; i < 32; ++i) Wheel(form, QPoint(0, 120), QPoint(300, 100), Qt::ControlModifier);
    KeyClick(form, Qt::Key_End);
    EXPECT_EQ(form->sb->value(), form->sb->maximum());
    Wheel(form, QPoint(0, -120), QPoint(300, 100));
    KeyClick(form, Qt::Key_Up);
    form->resize(900, 200);
    EXPECT_EQ(form->Picture().size(), form->img->size());
  }
  // A train wider than any scroll bar: the range is clamped to what an int holds.
  TForm4* wide = NewGraph("", "\\1e308/1e308", nullptr);
  EXPECT_EQ(wide->sb->maximum(), std::numeric_limits<int>::max());
  TForm4* zeros = NewGraph("", "\\0/0\\0", nullptr);
  EXPECT_EQ(zeros->sb->maximum(), 0);
}

// A range as wide as an int: a step on from either end stays at that end.
TEST_F(GraphWindowTest, StepsBeyondTheEndsOfTheWidestRangeStayThere) {
  TForm4* form = NewGraph("", "\\1e308/1e308", nullptr);
  ASSERT_EQ(form->sb->maximum(), std::numeric_limits<int>::max());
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
    const int end = form->sb->value();
    if (c.key != 0) KeyClick(form, c.key);
    if (c.horizontal_wheel != 0) Wheel(form, QPoint(c.horizontal_wheel, 0), QPoint(150, 100));
    EXPECT_EQ(form->sb->value(), end) << "key " << c.key << " wheel " << c.horizontal_wheel;
  }
  EXPECT_EQ(form->sb->maximum(), std::numeric_limits<int>::max());
}

TEST_F(GraphWindowTest, SavePictureWritesThePictureAsShown) {
  const testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("graph.png"));
  TForm4* form = NewGraph("", LongText(), nullptr);
  form->sb->setValue(120);
  SetSavePictureChooser([&](QWidget*) { return path; });
  form->Savepicture1->trigger();
  QImage saved(path);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), form->Picture());

  SetSavePictureChooser([](QWidget*) { return QString(); });  // cancelled
  QFile::remove(path);
  form->Savepicture1Click();
  EXPECT_FALSE(QFile::exists(path));
}

TEST_F(GraphWindowTest, AFailedSaveSaysSoAndLeavesNoFile) {
  const testing::TempDir dir;
  const QString path = QString::fromStdString(dir.File("missing/graph.png"));
  TForm4* form = NewGraph("", LongText(), nullptr);
  BoxRecorder boxes;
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
  TForm4* form = NewGraph("", LongText(), nullptr);
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    const QString path = QString::fromStdString(target);
    BoxRecorder boxes;
    EXPECT_FALSE(form->SavePicture(path));
    EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
              std::vector<QString>{"Unable to write to " + path});
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
  }
}

TEST_F(GraphWindowTest, TheMenuKeyAndShiftF10OpenTheGraphsMenu) {
  TForm4* form = ActiveGraph(LongText());
  QStringList items;
  for (const QAction* item : form->PopupMenu1->actions())
    items << QString(item->text()).remove('&');
  EXPECT_EQ(items, QStringList({"Show logic", "Save picture...", "Fit to window"}));
  ASSERT_TRUE(form->sb->hasFocus());
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{Qt::Key_Menu, Qt::NoModifier}, {Qt::Key_F10, Qt::ShiftModifier}};
  for (const auto& key : keys) {
    QTest::keyClick(form->sb, key.key, key.modifiers);
    EXPECT_TRUE(form->PopupMenu1->isVisible()) << key.key;
    form->PopupMenu1->hide();
  }
  // The Menu key as an X server reports it: a context menu from the keyboard,
  // to the control with the focus.
  QContextMenuEvent from_keyboard(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  form->sb->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(form->sb, &from_keyboard);
  EXPECT_TRUE(form->PopupMenu1->isVisible());
  form->PopupMenu1->hide();
}

TEST_F(GraphWindowTest, TheReadoutBelowThePictureFollowsThePointerAndTheMarkers) {
  // At zoom 7: the 9.00 ms mark from column 50 to 113, the 4.50 ms space to 145.
  // Opened from the Decode Line window, as graphs are.
  TForm3 decode_line;
  decode_line.show();
  TForm4* form = ActiveGraph(QString::fromStdString(testing::DurationsText({9.0, 4.5, 0.56, 1.69})),
                             &decode_line);
  EXPECT_EQ(form->img->size(), QSize(592, 271));
  EXPECT_GT(form->readout->y(), form->img->geometry().bottom());
  EXPECT_LE(form->readout->geometry().bottom(), form->height() - 1);
  EXPECT_EQ(form->readout->accessibleName(), "Pointer");
  const auto read = [form] {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->readout)->text(QAccessible::Description),
              form->readout->text());
    return form->readout->text();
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
  QApplication::sendEvent(form->img, &leave);
  EXPECT_EQ(read(), "Markers 4.43 to 11.25 ms: 6.82 ms apart");
  QTest::keyClick(form->sb, Qt::Key_Escape);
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
  TForm4* form = ActiveGraph(QString::fromStdString(testing::DurationsText(frames)));
  ASSERT_GT(form->sb->maximum(), 0);
  form->sb->setValue(100);
  QTest::keyClick(form->sb, Qt::Key_F);
  const double fitted = form->ZoomFactor();
  EXPECT_LT(fitted, 7.0);
  EXPECT_EQ(form->sb->maximum(), 0);
  EXPECT_EQ(form->sb->value(), 0);
  EXPECT_LE(GraphWidth(form->IRTime(), fitted), form->img->width());
  EXPECT_GT(GraphWidth(form->IRTime(), fitted + 0.5), form->img->width());
  // The picture shows the new zoom (its label) and the tail's end.
  EXPECT_EQ(form->Picture(), testing::Painted(form->IRTime(), fitted, 0));

  // The same from the context menu, after zooming in again.
  Wheel(form, QPoint(0, 120), QPoint(150, 100), Qt::ControlModifier);
  ASSERT_NE(form->ZoomFactor(), fitted);
  form->Fittowindow1->trigger();
  EXPECT_EQ(form->ZoomFactor(), fitted);
}

TEST_F(GraphWindowTest, SaveAsSvgDrawsTheWholeTrainAnythingElseThePngOnShow) {
  const testing::TempDir dir;
  TForm4* form = NewGraph("", LongText(), nullptr);
  form->sb->setValue(120);
  const QString svg_path = QString::fromStdString(dir.File("whole.SVG"));
  SetSavePictureChooser([&](QWidget*) { return svg_path; });
  form->Savepicture1->trigger();
  const std::string svg = testing::TempDir::Read(svg_path.toStdString());
  ASSERT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 200);
  const int width = static_cast<int>(std::ceil(GraphWidth(form->IRTime(), 7.0)));
  ASSERT_GT(width, form->img->width());
  EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(width) + " 271\""), std::string::npos)
      << svg.substr(0, 600);
  // The last running-time label stands far beyond the part on show.
  double total = 0;
  for (const TIRTimeItem& item : form->IRTime().Times) total += item.Time;
  EXPECT_NE(svg.find(">" + FormatFixed(total, 2) + "<"), std::string::npos);

  // Without a chooser the save dialog asks, offering both kinds; a name without
  // a suffix becomes a PNG of the part on show.
  SetSavePictureChooser({});
  testing::FileDialogRecorder files;
  files.ChooseNext(QString::fromStdString(dir.File("shown")));
  form->Savepicture1->trigger();
  ASSERT_EQ(files.requests().size(), 1u);
  EXPECT_TRUE(files.requests()[0].filter.contains("*.svg"));
  EXPECT_EQ(files.requests()[0].default_suffix, "png");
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
  TForm4* form = NewGraph("", "\\200000/1\\2", nullptr);
  ASSERT_TRUE(form->SavePicture(path));
  std::string svg = testing::TempDir::Read(path.toStdString());
  EXPECT_EQ(GroupShifts(svg), std::vector<long long>{50});
  EXPECT_NE(svg.find("M0 20V120H1400000V20"), std::string::npos) << svg;
  EXPECT_FALSE(std::regex_search(svg, std::regex("[0-9]e[-+]?[0-9]"))) << svg;
  EXPECT_TRUE(QSvgRenderer(path).isValid());

  // 12,000 durations of 2 ms, 14 pixels each: the groups stand at their first
  // duration's left edge, each holding the durations of one step.
  TForm4* equal = NewGraph("", EqualDurations(12'000, 2.0), nullptr);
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
  TForm4* form = NewGraph("", EqualDurations(300'000, 2.0), nullptr);
  BoxRecorder boxes;
  const QString path = QString::fromStdString(dir.File("whole.svg"));
  ASSERT_TRUE(form->SavePicture(path));
  ASSERT_NE(form->RunningSvgSave(), nullptr);
  QProgressDialog* progress = form->RunningSvgSave()->Progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_FALSE(form->Savepicture1->isEnabled());
  EXPECT_FALSE(QFile::exists(path));
  // The window answers meanwhile.
  form->ZoomAt(1, Qt::NoModifier, form->KeyZoomPoint());
  EXPECT_EQ(form->ZoomFactor(), 7.5);
  EXPECT_TRUE(QTest::qWaitFor([form] { return form->RunningSvgSave() == nullptr; }, 120'000));
  EXPECT_TRUE(form->Savepicture1->isEnabled());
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
  EXPECT_TRUE(form->Savepicture1->isEnabled());
  EXPECT_TRUE(boxes.boxes().empty());
}

// A write that fails half way (here: the process may write no larger file)
// says so as every failed save does and leaves no part of a file.
TEST_F(GraphWindowTest, AnSvgSaveThatCannotWriteSaysSoAndLeavesNothing) {
  const testing::TempDir dir;
  TForm4* form = NewGraph("", EqualDurations(12'000, 2.0), nullptr);
  const QString path = QString::fromStdString(dir.File("cut.svg"));
  BoxRecorder boxes;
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
  EXPECT_TRUE(form->Savepicture1->isEnabled());
  EXPECT_TRUE(form->isVisible());
}

// The readout names the code while the pointer is away from the picture.
TEST_F(GraphWindowTest, TheReadoutNamesTheCodeWhileThePointerIsAway) {
  TForm4* form = NewGraph("", LongText(), nullptr);
  const std::string code = CodesSummary(RecogniseCodes(form->IRTime()));
  ASSERT_EQ(code.rfind("nec:", 0), 0u) << code;
  const QString away = QString::fromStdString("Code: " + code +
                                              "   Click: marker   Shift+click: second marker"
                                              "   Esc: clear markers");
  EXPECT_EQ(form->readout->text(), away);
  Mouse(form, QEvent::MouseMove, QPoint(81, 100));
  EXPECT_TRUE(form->readout->text().startsWith("At ")) << form->readout->text().toStdString();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(form->img, &leave);
  EXPECT_EQ(form->readout->text(), away);
  // A train the recogniser cannot name shows no code.
  TForm4* unnamed = NewGraph("", "\\1.00/1.00", nullptr);
  EXPECT_FALSE(unnamed->readout->text().contains("Code"));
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
  TForm3 decode_line;
  decode_line.show();
  TForm4* form = ActiveGraph(QString::fromStdString(testing::DurationsText({9.0, 4.5, 0.56, 1.69})),
                             &decode_line);
  EXPECT_FALSE(form->Cursor());
  EXPECT_TRUE(CursorColumns(form->Picture()).empty());
  // The first press places the cursor where the picture's middle shows: past the end.
  QTest::keyClick(form->sb, Qt::Key_Right);
  EXPECT_EQ(form->Cursor(), 4);
  EXPECT_EQ(CursorColumns(form->Picture()), std::vector<int>{161});
  EXPECT_EQ(form->readout->text(), "After the train, which lasts 15.75 ms");
  QTest::keyClick(form->sb, Qt::Key_Right);  // no further than the end
  EXPECT_EQ(form->Cursor(), 4);
  QTest::keyClick(form->sb, Qt::Key_Left);
  EXPECT_EQ(CursorColumns(form->Picture()), std::vector<int>{149});
  EXPECT_EQ(form->readout->text(), "At 14.06 ms: duration 4 of 4, space 1.69 ms");
  QTest::keyClick(form->sb, Qt::Key_Space);
  EXPECT_EQ(form->readout->text(), "At 14.06 ms: duration 4 of 4, space 1.69 ms   Marker 14.06 ms");
  QTest::keyClick(form->sb, Qt::Key_Left);
  QTest::keyClick(form->sb, Qt::Key_Left);
  QTest::keyClick(form->sb, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(form->readout->text(),
            "At 9.00 ms: duration 2 of 4, space 4.50 ms   Markers 14.06 to 9.00 ms: 5.06 ms apart");
  // The cursor stands over the second marker.
  EXPECT_EQ(MarkerColumns(form->Picture()), std::vector<int>{149});
  EXPECT_EQ(CursorColumns(form->Picture()), std::vector<int>{113});
  for (int i = 0; i < 5; ++i) QTest::keyClick(form->sb, Qt::Key_Left);  // no further than the start
  EXPECT_EQ(form->Cursor(), 0);
  QTest::keyClick(form->sb, Qt::Key_Enter);  // a plain Enter after both markers starts again
  EXPECT_EQ(form->readout->text(), "At 0.00 ms: duration 1 of 4, mark 9.00 ms   Marker 0.00 ms");
  // The keys stay with the graph: the Decode Line window neither closes nor acts.
  EXPECT_TRUE(decode_line.isVisible());
  EXPECT_TRUE(form->isVisible());
}

// The view follows the cursor through a train wider than the picture, and back.
TEST_F(GraphWindowTest, TheViewFollowsTheKeyboardCursor) {
  TForm4* form = ActiveGraph(LongText());
  QTest::keyClick(form->sb, Qt::Key_Right);
  const std::int32_t count = form->IRTime().Count;
  for (int i = 0; i < count + 2; ++i) {
    QTest::keyClick(form->sb, Qt::Key_Right);
    ASSERT_EQ(CursorColumns(form->Picture()).size(), 1u) << "cursor " << *form->Cursor();
  }
  EXPECT_EQ(form->Cursor(), count);
  EXPECT_EQ(form->sb->value(), form->sb->maximum());
  for (int i = 0; i < count + 2; ++i) {
    QTest::keyClick(form->sb, Qt::Key_Left);
    ASSERT_EQ(CursorColumns(form->Picture()).size(), 1u) << "cursor " << *form->Cursor();
  }
  EXPECT_EQ(form->Cursor(), 0);
  EXPECT_EQ(form->sb->value(), 0);
}

// Ctrl with Up or Down zooms by the wheel's Ctrl step, typed as the user types it.
TEST_F(GraphWindowTest, CtrlUpAndDownZoomInTheCtrlStep) {
  TForm3 decode_line;
  decode_line.show();
  TForm4* form = ActiveGraph(LongText(), &decode_line);
  QTest::keyClick(form->sb, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 12.0);
  QTest::keyClick(form->sb, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 7.0);
  QTest::keyClick(form->sb, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->ZoomFactor(), 2.0);
}

}  // namespace
}  // namespace tavik
