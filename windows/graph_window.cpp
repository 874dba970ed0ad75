// The graph window: its controls, zoom, scrolling, measuring, "Show logic"
// and "Save picture...".
#include "windows/graph_window.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QFile>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/errors.h"
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/regular_file.h"
#include "decode/durations.h"
#include "decode/protocol_recogniser.h"
#include "graph/graph_geometry.h"
#include "graph/paint_graph.h"
#include "graph/paint_markers.h"
#include "graph/train_svg_writer.h"
#include "ui/accessibility.h"
#include "ui/box_prompter.h"
#include "ui/file_dialogs.h"
#include "ui/prompts.h"
#include "ui/window_state.h"
#include "windows/svg_save.h"

namespace tavik {

namespace {

constexpr int kScrollBarHeight = 17;
constexpr int kMinPictureHeight = 20;
// Narrower, the picture would show little beyond its zoom labels; this keeps
// the lead-in and some of the train in view.
constexpr int kMinPictureWidth = 150;
// The outer height stays at most 350; the window system's tool frame takes about 34 of it.
constexpr int kMaxClientHeight = 350 - 34;
constexpr int kSmallStep = 25;
constexpr int kLargeStep = 50;
constexpr int kInitialScrollMaximum = 100;
// Every graph window comes back where the user last left one.
constexpr const char* kGeometryKey = "Graph";
constexpr const char* kPictureFilter =
    "PNG picture of the part on show (*.png);;SVG drawing of the whole train (*.svg);;"
    "All files (*)";
constexpr const char* kPictureFolder = "Pictures";
constexpr const char* kTooWidePattern =
    "The whole train is too wide for one drawing at this zoom; zoom out and save %s again.";

constexpr const char* kShowLogicPattern =
    "Start 0: %1.2f   Start 1: %1.2f\r\rStop 0: %1.2f   Stop 1: %1.2f\r\r"
    "Bit S: %1.2f   Bit 0: %1.2f   Bit 1: %1.2f\r\rLogic: %s\r\rLogicHex: %s\r\r"
    "Detected protocol: %s";

// Paints the window's bitmap; everything else of the picture runs in GraphWindow.
class GraphPicture : public QWidget {
 public:
  GraphPicture(const QImage& bitmap, QWidget* parent) : QWidget(parent), bitmap_(bitmap) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, bitmap_); }

 private:
  const QImage& bitmap_;
};

QString AskSavePath(Prompts& prompts, QWidget* parent) {
  return prompts.ChooseSaveFile(parent, QStringLiteral("Save picture"), kPictureFilter,
                                QStringLiteral("png"), kPictureFolder);
}

// A picture rendered first, then written as every save writes: a FIFO, a
// device or a file the user may not write is refused, and a failed write
// leaves any earlier file as it was and no partial one. A failure, of the
// rendering or of the write, shows "Unable to write to <path>".
bool WritePicture(Prompts& prompts, const QString& path, bool rendered, const QByteArray& bytes) {
  const bool written =
      rendered && ReplaceRegularFile(
                      QFile::encodeName(path).toStdString(),
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                      .empty();
  if (!written) {
    prompts.ShowStandardError(
        QString::fromStdString(FillPattern(kUnableToWritePattern, {path.toStdString()})));
  }
  return written;
}

bool IsEscape(const QEvent* event) {
  return (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
         static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

}  // namespace

GraphWindow::GraphWindow(int number, const QString& file_name, const QString& durations,
                         QWidget* owner, Prompts& prompts)
    : QWidget(owner, Qt::Tool), zoom_(kInitialZoom), prompts_(prompts) {
  AnnounceWindowsAsWindows();
  setWindowTitle(QStringLiteral("%1 %2 %3").arg(kCaption).arg(number).arg(file_name));

  scroll_bar_ = new QScrollBar(Qt::Horizontal, this);
  scroll_bar_->setRange(0, kInitialScrollMaximum);
  scroll_bar_->setSingleStep(kSmallStep);
  scroll_bar_->setPageStep(kLargeStep);
  scroll_bar_->setFocusPolicy(Qt::StrongFocus);
  scroll_bar_->setAccessibleName("Scroll position");
  scroll_bar_->installEventFilter(this);
  connect(scroll_bar_, &QScrollBar::valueChanged, this, [this] { ScrollPositionChanged(); });

  picture_ = new GraphPicture(bitmap_, this);
  picture_->setToolTip(kPictureHint);
  picture_->setAccessibleName("Pulse graph");
  picture_->setMinimumHeight(kMinPictureHeight);
  picture_->installEventFilter(this);
  picture_->setContextMenuPolicy(Qt::CustomContextMenu);

  context_menu_ = new QMenu(this);
  show_logic_item_ = context_menu_->addAction("Show logic");
  save_picture_item_ = context_menu_->addAction("Save picture...");
  connect(show_logic_item_, &QAction::triggered, this, [this] { ShowLogicClicked(); });
  connect(save_picture_item_, &QAction::triggered, this, [this] { SavePictureClicked(); });
  connect(picture_, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { context_menu_->popup(picture_->mapToGlobal(at)); });
  CreateMeasuring();

  // The readout line comes below the picture, which keeps its own size.
  const int readout_height = readout_->height();
  setMinimumSize(kMinPictureWidth, kScrollBarHeight + kMinPictureHeight + readout_height);
  setMaximumHeight(kMaxClientHeight);
  resize(kDesignPicture.width(), kScrollBarHeight + kDesignPicture.height() + readout_height);
  PlaceControls();
  scroll_bar_->setFocus();
  LoadDurations(durations);
  RestoreGeometry(this, kGeometryKey);
}

GraphWindow::~GraphWindow() {
  // Before the record it draws from goes; the unfinished file goes with it.
  delete svg_save_;
}

void GraphWindow::LoadDurations(const QString& durations) {
  BoxPrompter prompter(prompts_);
  ParseAndKeepDurations(durations.toStdString(), record_, prompter);
  index_ = TrainIndex(record_);
  code_name_ = CodesSummary(RecogniseCodes(record_));
  SetScrollMaximum();
}

// The keys, the readout and the markers.
void GraphWindow::CreateMeasuring() {
  fit_item_ = context_menu_->addAction(QStringLiteral("&Fit to window"));
  fit_item_->setShortcut(QKeySequence(Qt::Key_F));
  connect(fit_item_, &QAction::triggered, this, [this] { FitToWindow(); });
  // Mnemonics for the menu's own items; their captions stay as they were.
  show_logic_item_->setText(QStringLiteral("&Show logic"));
  save_picture_item_->setText(QStringLiteral("Save &picture..."));
  // The keys that open a context menu open the graph's, whichever control has
  // the focus (the scroll bar would otherwise offer its own).
  auto* menu_keys = new QAction(this);
  menu_keys->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
  connect(menu_keys, &QAction::triggered, this, [this] { ShowContextMenuFromKeyboard(); });
  addActions({fit_item_, menu_keys});

  readout_ = new QLabel(this);
  readout_->setAccessibleName(QStringLiteral("Pointer"));
  readout_->setTextFormat(Qt::PlainText);
  readout_->setContentsMargins(4, 0, 4, 0);
  // One line of the window's font, with a little room above and below.
  readout_->setFixedHeight(readout_->fontMetrics().height() + 4);
  picture_->setMouseTracking(true);
}

void GraphWindow::PlaceControls() {
  const int readout_height = readout_->height();
  scroll_bar_->setGeometry(0, 0, width(), kScrollBarHeight);
  picture_->setGeometry(0, kScrollBarHeight, width(),
                        std::max(0, height() - kScrollBarHeight - readout_height));
  readout_->setGeometry(0, picture_->geometry().bottom() + 1, width(), readout_height);
  // A hidden picture gets its resize event only when shown; the bitmap follows now.
  if (bitmap_.size() != picture_->size()) ResizePicture();
}

void GraphWindow::resizeEvent(QResizeEvent*) {
  PlaceControls();
}

void GraphWindow::ResizePicture() {
  bitmap_ = GraphBitmap(picture_->size());
  SetScrollMaximum();
  PaintGraph();
}

void GraphWindow::SetScrollMaximum() {
  index_.SetZoom(zoom_);
  // The scroll bar moves a position beyond the new maximum back to it; the one
  // repaint comes from the caller.
  const QSignalBlocker quiet(scroll_bar_);
  scroll_bar_->setMaximum(ScrollMaximum(index_.graph_width(), picture_->width()));
}

void GraphWindow::PaintGraph() {
  index_.SetZoom(zoom_);
  if (bitmap_.isNull()) return;  // hidden: the showing paints
  {
    QPainter canvas(&bitmap_);
    const GraphView view{record_, zoom_, scroll_bar_->value(), bitmap_.size()};
    ::tavik::PaintGraph(canvas, view, index_);
    PaintMarkers(canvas, view, index_, markers_);
    if (cursor_) PaintCursor(canvas, view, index_, *cursor_);
  }
  picture_->update();
  UpdateReadout();
}

void GraphWindow::UpdateReadout() {
  std::optional<TrainPoint> pointer;
  if (pointer_x_) {
    pointer = PointAtColumn(record_, index_, *pointer_x_ + scroll_bar_->value());
  } else if (cursor_) {
    pointer = PointAtDurationStart(record_, index_, *cursor_);
  }
  SetLabelText(readout_,
               QString::fromStdString(PointerReadout(record_, pointer, markers_, code_name_)));
}

bool GraphWindow::PictureMouseEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
      pointer_x_ = static_cast<QMouseEvent*>(event)->position().toPoint().x();
      // The readout follows whichever moved last, the mouse or the cursor.
      UpdateReadout();
      return false;
    case QEvent::Leave:
      pointer_x_.reset();
      UpdateReadout();
      return false;
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      pointer_x_ = mouse->position().toPoint().x();
      const TrainPoint at = PointAtColumn(record_, index_, *pointer_x_ + scroll_bar_->value());
      markers_.Set(at.time_ms, mouse->modifiers().testFlag(Qt::ShiftModifier));
      PaintGraph();
      return true;
    }
    default:
      return false;
  }
}

void GraphWindow::ClearMarkers() {
  markers_.Clear();
  PaintGraph();
}

void GraphWindow::FitToWindow() {
  zoom_ = FitZoom(record_, picture_->width(), zoom_);
  SetScrollMaximum();
  {
    const QSignalBlocker quiet(scroll_bar_);
    scroll_bar_->setValue(0);
  }
  PaintGraph();
}

void GraphWindow::ShowContextMenuFromKeyboard() {
  context_menu_->popup(
      picture_->mapToGlobal(QPoint(picture_->width() / 2, picture_->height() / 2)));
}

void GraphWindow::ShowGraph() {
  PaintGraph();
  show();
  raise();
  activateWindow();
}

void GraphWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides: the record, the zoom and the scroll position stay.
  event->ignore();
  SaveGeometry(this, kGeometryKey);
  hide();
}

void GraphWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Closed windows are never destroyed and their number is not bounded: each
  // gives back its picture, the one part of it that is quick to make again. A
  // window minimised by the window system keeps it.
  if (!event->spontaneous()) bitmap_ = QImage();
}

void GraphWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (bitmap_.size() != picture_->size()) ResizePicture();
}

QPoint GraphWindow::KeyZoomPoint() const {
  return picture_->mapToGlobal(QPoint(picture_->width() / 2, picture_->height() / 2));
}

void GraphWindow::ZoomAt(int direction, Qt::KeyboardModifiers shift, QPoint point) {
  const double old = zoom_;
  zoom_ = NextZoom(old, direction, shift.testFlag(Qt::ControlModifier));
  SetScrollMaximum();
  const int maximum = scroll_bar_->maximum();
  const QPoint at = picture_->mapFromGlobal(point);
  const bool inside =
      at.y() > 0 && at.y() < picture_->height() && at.x() > 0 && at.x() < picture_->width();
  if (inside && maximum != 0 && zoom_ != old) {
    const QSignalBlocker quiet(scroll_bar_);
    scroll_bar_->setValue(ZoomedScrollPosition(scroll_bar_->value(), at.x(), old, zoom_, maximum));
  }
  PaintGraph();
}

void GraphWindow::WheelTurned(Qt::KeyboardModifiers shift, QPoint angle_delta, QPoint point) {
  if (angle_delta.y() != 0) {
    ZoomAt(angle_delta.y(), shift, point);
  } else if (angle_delta.x() != 0) {
    // A turn to the left (positive) scrolls towards the start, as scroll bars do.
    scroll_bar_->setValue(
        MovedPosition(scroll_bar_->value(), angle_delta.x() > 0 ? -kSmallStep : kSmallStep));
  }
}

void GraphWindow::wheelEvent(QWheelEvent* event) {
  WheelTurned(event->modifiers(), event->angleDelta(), event->globalPosition().toPoint());
  event->accept();
}

void GraphWindow::ScrollBarKeyReleased(int key, Qt::KeyboardModifiers shift) {
  if (key == Qt::Key_Up) ZoomAt(1, shift, KeyZoomPoint());
  if (key == Qt::Key_Down) ZoomAt(-1, shift, KeyZoomPoint());
}

void GraphWindow::ScrollPositionChanged() {
  PaintGraph();
}

bool GraphWindow::ScrollBarKeyPress(int key) {
  // The scroll bar's own keys, but for Left and Right, which move the cursor:
  // Up goes towards the start.
  const auto move_by = [this](int step) {
    scroll_bar_->setValue(MovedPosition(scroll_bar_->value(), step));
    return true;
  };
  switch (key) {
    case Qt::Key_Up:
      return move_by(-kSmallStep);
    case Qt::Key_Down:
      return move_by(kSmallStep);
    case Qt::Key_PageUp:
      return move_by(-kLargeStep);
    case Qt::Key_PageDown:
      return move_by(kLargeStep);
    case Qt::Key_Home:
      scroll_bar_->setValue(scroll_bar_->minimum());
      return true;
    case Qt::Key_End:
      scroll_bar_->setValue(scroll_bar_->maximum());
      return true;
    default:
      return false;
  }
}

void GraphWindow::PlaceCursor() {
  // Where the middle of the picture shows, without moving the view.
  const TrainPoint middle =
      PointAtColumn(record_, index_, scroll_bar_->value() + picture_->width() / 2.0);
  switch (middle.where) {
    case TrainPoint::Where::kBefore:
      cursor_ = 0;
      break;
    case TrainPoint::Where::kAfter:
      cursor_ = record_.Count;
      break;
    case TrainPoint::Where::kInside:
      cursor_ = middle.duration;
      break;
  }
}

bool GraphWindow::CursorKeyPress(int key, Qt::KeyboardModifiers modifiers) {
  const bool move = key == Qt::Key_Left || key == Qt::Key_Right;
  const bool mark = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
  if ((!move && !mark) || record_.Count == 0) return false;
  index_.SetZoom(zoom_);
  if (!cursor_) {
    PlaceCursor();
  } else if (move) {
    const std::int32_t step = key == Qt::Key_Left ? -1 : 1;
    cursor_ = std::clamp(*cursor_ + step, 0, record_.Count);
    // The view follows the cursor when it leaves it, and centres it.
    const std::int64_t column = index_.LeftEdge(*cursor_);
    const std::int64_t x = column - scroll_bar_->value();
    if (x < 0 || x >= picture_->width()) {
      const QSignalBlocker quiet(scroll_bar_);
      scroll_bar_->setValue(static_cast<int>(std::clamp<std::int64_t>(
          column - picture_->width() / 2, scroll_bar_->minimum(), scroll_bar_->maximum())));
    }
  }
  if (mark) {
    markers_.Set(PointAtDurationStart(record_, index_, *cursor_).time_ms,
                 modifiers.testFlag(Qt::ShiftModifier));
  }
  pointer_x_.reset();
  PaintGraph();
  return true;
}

bool GraphWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && PictureMouseEvent(event)) return true;
  if (watched == scroll_bar_ && event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    if (!context_menu_->isVisible()) ShowContextMenuFromKeyboard();
    return true;
  }
  if (event->type() == QEvent::Wheel && (watched == scroll_bar_ || watched == picture_)) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched == scroll_bar_ && IsEscape(event)) {
    // Escape clears the markers. Claimed before the shortcuts are looked up: a
    // graph window is a tool window of the Decode Line window, whose Escape
    // ("Close") would otherwise answer it.
    event->accept();
    if (event->type() == QEvent::KeyPress) ClearMarkers();
    return true;
  }
  if (watched == scroll_bar_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    return CursorKeyPress(key->key(), key->modifiers()) || ScrollBarKeyPress(key->key());
  }
  if (watched == scroll_bar_ && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) ScrollBarKeyReleased(key->key(), key->modifiers());
    return false;
  }
  if (watched == picture_ && event->type() == QEvent::Resize &&
      bitmap_.size() != picture_->size()) {
    ResizePicture();
  }
  return QWidget::eventFilter(watched, event);
}

void GraphWindow::ShowLogicClicked() {
  const TIRTime& r = record_;
  const std::string text =
      FillPattern(kShowLogicPattern,
                  {FormatFixed(r.Start0, 2), FormatFixed(r.Start1, 2), FormatFixed(r.Stop0, 2),
                   FormatFixed(r.Stop1, 2), FormatFixed(r.BitS, 2), FormatFixed(r.Bit0, 2),
                   FormatFixed(r.Bit1, 2), r.Logic, r.LogicHex, ProtocolName(r.Protocol)});
  prompts_.InfoBox(QString::fromStdString(text));
}

void GraphWindow::SavePictureClicked() {
  const QString path = AskSavePath(prompts_, this);
  if (!path.isEmpty()) SavePicture(path);
}

bool GraphWindow::SavePicture(const QString& path) {
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return SaveWholeTrainSvg(path);
  QByteArray png;
  QBuffer buffer(&png);
  return WritePicture(prompts_, path,
                      buffer.open(QIODevice::WriteOnly) && bitmap_.save(&buffer, "PNG"), png);
}

bool GraphWindow::SaveWholeTrainSvg(const QString& path) {
  // The whole drawing, from the lead-in to the tail, at the zoom and height on
  // show; an empty train gives the picture's width of white.
  index_.SetZoom(zoom_);
  const double width = std::max<double>(std::ceil(index_.graph_width()), picture_->width());
  if (width > std::numeric_limits<int>::max()) {
    prompts_.ErrorBox(QString::fromStdString(FillPattern(kTooWidePattern, {path.toStdString()})));
    return false;
  }
  const QSize size(static_cast<int>(width),
                   bitmap_.isNull() ? picture_->height() : bitmap_.height());
  auto writer = std::make_unique<TrainSvgWriter>(record_, zoom_, size, windowTitle());
  if (!writer->Begin(QFile::encodeName(path).toStdString()).empty()) {
    prompts_.ShowStandardError(
        QString::fromStdString(FillPattern(kUnableToWritePattern, {path.toStdString()})));
    return false;
  }
  delete svg_save_;
  svg_written_ = false;
  svg_save_ = new SvgSave(this, prompts_, std::move(writer), path, [this](bool written) {
    svg_written_ = written;
    save_picture_item_->setEnabled(true);
  });
  // One save at a time; a long one goes on from the event loop.
  save_picture_item_->setEnabled(false);
  return svg_save_->Start() || svg_written_;
}

SvgSave* GraphWindow::RunningSvgSave() const {
  return svg_save_ != nullptr && svg_save_->Running() ? svg_save_ : nullptr;
}

}  // namespace tavik
