// The graph window: its controls, zoom, scrolling, measuring, "Show logic",
// "Save picture..." and the list of graph windows.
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
#include "base/program_paths.h"
#include "base/regular_file.h"
#include "decode/durations.h"
#include "decode/protocol_recogniser.h"
#include "graph/graph_geometry.h"
#include "graph/paint_graph.h"
#include "graph/paint_markers.h"
#include "graph/train_svg_writer.h"
#include "ui/accessibility.h"
#include "ui/box_prompter.h"
#include "ui/dialogs.h"
#include "ui/file_dialogs.h"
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

// Paints the window's bitmap; everything else of the picture runs in TForm4.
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

SavePictureChooser& ChooserRef() {
  static SavePictureChooser chooser;
  return chooser;
}

QString AskSavePath(QWidget* parent) {
  return ChooseSaveFile(parent, QStringLiteral("Save picture"), kPictureFilter,
                        QStringLiteral("png"), QString::fromStdString(ProgramDir), kPictureFolder);
}

// A picture rendered first, then written as every save writes: a FIFO, a
// device or a file the user may not write is refused, and a failed write
// leaves any earlier file as it was and no partial one. A failure, of the
// rendering or of the write, shows "Unable to write to <path>".
bool WritePicture(const QString& path, bool rendered, const QByteArray& bytes) {
  const bool written =
      rendered && ReplaceRegularFile(
                      QFile::encodeName(path).toStdString(),
                      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                      .empty();
  if (!written) {
    ShowStandardError(
        QString::fromStdString(FillPattern(kUnableToWritePattern, {path.toStdString()})));
  }
  return written;
}

bool IsEscape(const QEvent* event) {
  return (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
         static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
}

}  // namespace

TForm4::TForm4(QWidget* owner) : QWidget(owner, Qt::Tool) {
  AnnounceWindowsAsWindows();
  setWindowTitle(kCaption);

  sb = new QScrollBar(Qt::Horizontal, this);
  sb->setRange(0, kInitialScrollMaximum);
  sb->setSingleStep(kSmallStep);
  sb->setPageStep(kLargeStep);
  sb->setFocusPolicy(Qt::StrongFocus);
  sb->setAccessibleName("Scroll position");
  sb->installEventFilter(this);
  connect(sb, &QScrollBar::valueChanged, this, [this] { sbChange(); });

  img = new GraphPicture(bitmap_, this);
  img->setToolTip(kPictureHint);
  img->setAccessibleName("Pulse graph");
  img->setMinimumHeight(kMinPictureHeight);
  img->installEventFilter(this);
  img->setContextMenuPolicy(Qt::CustomContextMenu);

  PopupMenu1 = new QMenu(this);
  Translatetologic1 = PopupMenu1->addAction("Show logic");
  Savepicture1 = PopupMenu1->addAction("Save picture...");
  connect(Translatetologic1, &QAction::triggered, this, [this] { Translatetologic1Click(); });
  connect(Savepicture1, &QAction::triggered, this, [this] { Savepicture1Click(); });
  connect(img, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(img->mapToGlobal(at)); });
  CreateMeasuring();

  // The readout line comes below the picture, which keeps its own size.
  const int readout_height = readout->height();
  setMinimumSize(kMinPictureWidth, kScrollBarHeight + kMinPictureHeight + readout_height);
  setMaximumHeight(kMaxClientHeight);
  resize(kDesignPicture.width(), kScrollBarHeight + kDesignPicture.height() + readout_height);
  PlaceControls();
  sb->setFocus();
  FormCreate();
}

TForm4::~TForm4() {
  // Before the record it draws from goes; the unfinished file goes with it.
  delete svg_save_;
  // A window destroyed with its owner rather than by FreeGraphs leaves the list too.
  if (number_ > 0 && number_ < static_cast<std::int32_t>(GraphForms.size()) &&
      GraphForms[static_cast<std::size_t>(number_)] == this) {
    GraphForms[static_cast<std::size_t>(number_)] = nullptr;
  }
}

void TForm4::FormCreate() {
  zoom_ = kInitialZoom;
}

void TForm4::LoadDurations(const QString& durations) {
  BoxPrompter prompter;
  ParseAndKeepDurations(durations.toStdString(), record_, prompter);
  index_ = TrainIndex(record_);
  code_name_ = CodesSummary(RecogniseCodes(record_));
  SetScrollMaximum();
}

// The keys, the readout and the markers.
void TForm4::CreateMeasuring() {
  Fittowindow1 = PopupMenu1->addAction(QStringLiteral("&Fit to window"));
  Fittowindow1->setShortcut(QKeySequence(Qt::Key_F));
  connect(Fittowindow1, &QAction::triggered, this, [this] { FitToWindow(); });
  // Mnemonics for the menu's own items; their captions stay as they were.
  Translatetologic1->setText(QStringLiteral("&Show logic"));
  Savepicture1->setText(QStringLiteral("Save &picture..."));
  // The keys that open a context menu open the graph's, whichever control has
  // the focus (the scroll bar would otherwise offer its own).
  auto* menu_keys = new QAction(this);
  menu_keys->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
  connect(menu_keys, &QAction::triggered, this, [this] { ShowContextMenuFromKeyboard(); });
  addActions({Fittowindow1, menu_keys});

  readout = new QLabel(this);
  readout->setAccessibleName(QStringLiteral("Pointer"));
  readout->setTextFormat(Qt::PlainText);
  readout->setContentsMargins(4, 0, 4, 0);
  // One line of the window's font, with a little room above and below.
  readout->setFixedHeight(readout->fontMetrics().height() + 4);
  img->setMouseTracking(true);
}

void TForm4::PlaceControls() {
  const int readout_height = readout->height();
  sb->setGeometry(0, 0, width(), kScrollBarHeight);
  img->setGeometry(0, kScrollBarHeight, width(),
                   std::max(0, height() - kScrollBarHeight - readout_height));
  readout->setGeometry(0, img->geometry().bottom() + 1, width(), readout_height);
  // A hidden picture gets its resize event only when shown; the bitmap follows now.
  if (bitmap_.size() != img->size()) FormResize();
}

void TForm4::resizeEvent(QResizeEvent*) {
  PlaceControls();
}

void TForm4::FormResize() {
  bitmap_ = GraphBitmap(img->size());
  SetScrollMaximum();
  PaintGraph();
}

void TForm4::SetScrollMaximum() {
  index_.SetZoom(zoom_);
  // The scroll bar moves a position beyond the new maximum back to it; the one
  // repaint comes from the caller.
  const QSignalBlocker quiet(sb);
  sb->setMaximum(ScrollMaximum(index_.graph_width(), img->width()));
}

void TForm4::PaintGraph() {
  index_.SetZoom(zoom_);
  if (bitmap_.isNull()) return;  // hidden: the showing paints
  {
    QPainter canvas(&bitmap_);
    const GraphView view{record_, zoom_, sb->value(), bitmap_.size()};
    ::tavik::PaintGraph(canvas, view, index_);
    PaintMarkers(canvas, view, index_, markers_);
    if (cursor_) PaintCursor(canvas, view, index_, *cursor_);
  }
  img->update();
  UpdateReadout();
}

void TForm4::UpdateReadout() {
  std::optional<TrainPoint> pointer;
  if (pointer_x_) {
    pointer = PointAtColumn(record_, index_, *pointer_x_ + sb->value());
  } else if (cursor_) {
    pointer = PointAtDurationStart(record_, index_, *cursor_);
  }
  SetLabelText(readout,
               QString::fromStdString(PointerReadout(record_, pointer, markers_, code_name_)));
}

bool TForm4::PictureMouseEvent(QEvent* event) {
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
      const TrainPoint at = PointAtColumn(record_, index_, *pointer_x_ + sb->value());
      markers_.Set(at.time_ms, mouse->modifiers().testFlag(Qt::ShiftModifier));
      PaintGraph();
      return true;
    }
    default:
      return false;
  }
}

void TForm4::ClearMarkers() {
  markers_.Clear();
  PaintGraph();
}

void TForm4::FitToWindow() {
  zoom_ = FitZoom(record_, img->width(), zoom_);
  SetScrollMaximum();
  {
    const QSignalBlocker quiet(sb);
    sb->setValue(0);
  }
  PaintGraph();
}

void TForm4::ShowContextMenuFromKeyboard() {
  PopupMenu1->popup(img->mapToGlobal(QPoint(img->width() / 2, img->height() / 2)));
}

void TForm4::ShowGraph() {
  PaintGraph();
  show();
  raise();
  activateWindow();
}

void TForm4::closeEvent(QCloseEvent* event) {
  // Closing only hides: the record, the zoom and the scroll position stay.
  event->ignore();
  SaveGeometry(this, kGeometryKey);
  hide();
}

void TForm4::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Closed windows are never destroyed and their number is not bounded: each
  // gives back its picture, the one part of it that is quick to make again. A
  // window minimised by the window system keeps it.
  if (!event->spontaneous()) bitmap_ = QImage();
}

void TForm4::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (bitmap_.size() != img->size()) FormResize();
}

QPoint TForm4::KeyZoomPoint() const {
  return img->mapToGlobal(QPoint(img->width() / 2, img->height() / 2));
}

void TForm4::ZoomAt(int direction, Qt::KeyboardModifiers shift, QPoint point) {
  const double old = zoom_;
  zoom_ = NextZoom(old, direction, shift.testFlag(Qt::ControlModifier));
  SetScrollMaximum();
  const int maximum = sb->maximum();
  const QPoint at = img->mapFromGlobal(point);
  const bool inside = at.y() > 0 && at.y() < img->height() && at.x() > 0 && at.x() < img->width();
  if (inside && maximum != 0 && zoom_ != old) {
    const QSignalBlocker quiet(sb);
    sb->setValue(ZoomedScrollPosition(sb->value(), at.x(), old, zoom_, maximum));
  }
  PaintGraph();
}

void TForm4::FormMouseWheel(Qt::KeyboardModifiers shift, QPoint angle_delta, QPoint point) {
  if (angle_delta.y() != 0) {
    ZoomAt(angle_delta.y(), shift, point);
  } else if (angle_delta.x() != 0) {
    // A turn to the left (positive) scrolls towards the start, as scroll bars do.
    sb->setValue(MovedPosition(sb->value(), angle_delta.x() > 0 ? -kSmallStep : kSmallStep));
  }
}

void TForm4::wheelEvent(QWheelEvent* event) {
  FormMouseWheel(event->modifiers(), event->angleDelta(), event->globalPosition().toPoint());
  event->accept();
}

void TForm4::sbKeyUp(int key, Qt::KeyboardModifiers shift) {
  if (key == Qt::Key_Up) ZoomAt(1, shift, KeyZoomPoint());
  if (key == Qt::Key_Down) ZoomAt(-1, shift, KeyZoomPoint());
}

void TForm4::sbChange() {
  PaintGraph();
}

bool TForm4::ScrollBarKeyPress(int key) {
  // The scroll bar's own keys, but for Left and Right, which move the cursor:
  // Up goes towards the start.
  const auto move_by = [this](int step) {
    sb->setValue(MovedPosition(sb->value(), step));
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
      sb->setValue(sb->minimum());
      return true;
    case Qt::Key_End:
      sb->setValue(sb->maximum());
      return true;
    default:
      return false;
  }
}

void TForm4::PlaceCursor() {
  // Where the middle of the picture shows, without moving the view.
  const TrainPoint middle = PointAtColumn(record_, index_, sb->value() + img->width() / 2.0);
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

bool TForm4::CursorKeyPress(int key, Qt::KeyboardModifiers modifiers) {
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
    const std::int64_t x = column - sb->value();
    if (x < 0 || x >= img->width()) {
      const QSignalBlocker quiet(sb);
      sb->setValue(static_cast<int>(
          std::clamp<std::int64_t>(column - img->width() / 2, sb->minimum(), sb->maximum())));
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

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
  if (watched == img && PictureMouseEvent(event)) return true;
  if (watched == sb && event->type() == QEvent::ContextMenu &&
      static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
    if (!PopupMenu1->isVisible()) ShowContextMenuFromKeyboard();
    return true;
  }
  if (event->type() == QEvent::Wheel && (watched == sb || watched == img)) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched == sb && IsEscape(event)) {
    // Escape clears the markers. Claimed before the shortcuts are looked up: a
    // graph window is a tool window of the Decode Line window, whose Escape
    // ("Close") would otherwise answer it.
    event->accept();
    if (event->type() == QEvent::KeyPress) ClearMarkers();
    return true;
  }
  if (watched == sb && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    return CursorKeyPress(key->key(), key->modifiers()) || ScrollBarKeyPress(key->key());
  }
  if (watched == sb && event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) sbKeyUp(key->key(), key->modifiers());
    return false;
  }
  if (watched == img && event->type() == QEvent::Resize && bitmap_.size() != img->size()) {
    FormResize();
  }
  return QWidget::eventFilter(watched, event);
}

void TForm4::Translatetologic1Click() {
  const TIRTime& r = record_;
  const std::string text =
      FillPattern(kShowLogicPattern,
                  {FormatFixed(r.Start0, 2), FormatFixed(r.Start1, 2), FormatFixed(r.Stop0, 2),
                   FormatFixed(r.Stop1, 2), FormatFixed(r.BitS, 2), FormatFixed(r.Bit0, 2),
                   FormatFixed(r.Bit1, 2), r.Logic, r.LogicHex, ProtocolName(r.Protocol)});
  InfoBox(QString::fromStdString(text));
}

void TForm4::Savepicture1Click() {
  const SavePictureChooser& chooser = ChooserRef();
  const QString path = chooser ? chooser(this) : AskSavePath(this);
  if (!path.isEmpty()) SavePicture(path);
}

bool TForm4::SavePicture(const QString& path) {
  if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) return SaveWholeTrainSvg(path);
  QByteArray png;
  QBuffer buffer(&png);
  return WritePicture(path, buffer.open(QIODevice::WriteOnly) && bitmap_.save(&buffer, "PNG"), png);
}

bool TForm4::SaveWholeTrainSvg(const QString& path) {
  // The whole drawing, from the lead-in to the tail, at the zoom and height on
  // show; an empty train gives the picture's width of white.
  index_.SetZoom(zoom_);
  const double width = std::max<double>(std::ceil(index_.graph_width()), img->width());
  if (width > std::numeric_limits<int>::max()) {
    ErrorBox(QString::fromStdString(FillPattern(kTooWidePattern, {path.toStdString()})));
    return false;
  }
  const QSize size(static_cast<int>(width), bitmap_.isNull() ? img->height() : bitmap_.height());
  auto writer = std::make_unique<TrainSvgWriter>(record_, zoom_, size, windowTitle());
  if (!writer->Begin(QFile::encodeName(path).toStdString()).empty()) {
    ShowStandardError(
        QString::fromStdString(FillPattern(kUnableToWritePattern, {path.toStdString()})));
    return false;
  }
  delete svg_save_;
  svg_written_ = false;
  svg_save_ = new SvgSave(this, std::move(writer), path, [this](bool written) {
    svg_written_ = written;
    Savepicture1->setEnabled(true);
  });
  // One save at a time; a long one goes on from the event loop.
  Savepicture1->setEnabled(false);
  return svg_save_->Start() || svg_written_;
}

SvgSave* TForm4::RunningSvgSave() const {
  return svg_save_ != nullptr && svg_save_->Running() ? svg_save_ : nullptr;
}

TForm4* NewGraph(const QString& file_name, const QString& durations, QWidget* owner) {
  auto* form = new TForm4(owner);
  ++GraphCount;
  GraphForms.resize(static_cast<std::size_t>(GraphCount) + 1, nullptr);
  GraphForms[static_cast<std::size_t>(GraphCount)] = form;
  form->number_ = GraphCount;
  form->setWindowTitle(QString("%1 %2 %3").arg(TForm4::kCaption).arg(GraphCount).arg(file_name));
  form->LoadDurations(durations);
  RestoreGeometry(form, kGeometryKey);
  form->ShowGraph();
  return form;
}

void FreeGraphs() {
  while (GraphCount > 0) {
    delete GraphForms[static_cast<std::size_t>(GraphCount)];
    --GraphCount;
  }
  GraphForms.assign(1, nullptr);
}

TForm4* FindGraph(const QString& caption) {
  for (TForm4* form : GraphForms) {
    if (form != nullptr && form->windowTitle() == caption) return form;
  }
  return nullptr;
}

void SetSavePictureChooser(SavePictureChooser chooser) {
  ChooserRef() = std::move(chooser);
}

}  // namespace tavik
