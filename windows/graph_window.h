// The graph window TForm4: one pulse train drawn, zoomed and scrolled, and the
// list of all graph windows of the run.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "decode/ir_time.h"
#include "graph/train_index.h"
#include "graph/train_pointer.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

namespace tavik {

class SvgSave;

class TForm4 : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("AccessibleRole", "Window")

 public:
  // The caption before a window gets its number and file name.
  static constexpr const char* kCaption = "Decoded Line Graph";
  static constexpr const char* kPictureHint = "(Ctrl) + mouse wheel or cursor Up/Down for ZOOM";

  explicit TForm4(QWidget* owner = nullptr);
  ~TForm4() override;

  // The analysis this window draws, filled once when the window is made.
  [[nodiscard]] const TIRTime& IRTime() const { return record_; }
  [[nodiscard]] double ZoomFactor() const { return zoom_; }
  // The picture exactly as the window shows it; none while the window is hidden.
  [[nodiscard]] const QImage& Picture() const { return bitmap_; }

  // Draws the picture, then shows the window and brings it to the front.
  void ShowGraph();
  // Draws the whole picture into the window's bitmap.
  void PaintGraph();

  // Window events.
  void FormCreate();
  void FormResize();
  // One zoom step (direction > 0 in) keeping the moment under `point` (screen
  // coordinates) in place when it lies inside the picture.
  void ZoomAt(int direction, Qt::KeyboardModifiers shift, QPoint point);
  // A vertical turn zooms, a horizontal one scrolls one small step; none does nothing.
  void FormMouseWheel(Qt::KeyboardModifiers shift, QPoint angle_delta, QPoint point);
  void sbKeyUp(int key, Qt::KeyboardModifiers shift);
  void sbChange();
  void Translatetologic1Click();
  void Savepicture1Click();
  // Writes the picture to `path`: for a name ending in ".svg" the whole train
  // as an SVG drawing, otherwise the part on show as PNG. A failure shows
  // "Unable to write to <path>" and leaves no file behind. Returns whether it
  // was written, or for a long SVG save whether it goes on: it then shows its
  // progress with Cancel and ends from the event loop (RunningSvgSave).
  bool SavePicture(const QString& path);
  // The long SVG save under way, if any.
  [[nodiscard]] SvgSave* RunningSvgSave() const;

  // "Fit to window" (and the key F): the zoom at which the whole train fits the
  // picture, within the zoom's limits, shown from its start.
  void FitToWindow();
  // The context menu from the keyboard (the Menu key, Shift+F10), over the picture.
  void ShowContextMenuFromKeyboard();
  // The markers set by clicks on the picture; Escape clears them.
  [[nodiscard]] const Markers& GraphMarkers() const { return markers_; }
  void ClearMarkers();

  // The keyboard cursor: the duration at whose start it stands (Count: the
  // train's end), once Left, Right, Space or Enter placed it. Left and Right
  // move it a duration at a time and the view follows it; Space or Enter sets
  // a marker there (with Shift, the second); the readout follows it.
  [[nodiscard]] std::optional<std::int32_t> Cursor() const { return cursor_; }

  // Where the key zoom keeps the view: the middle of the picture, on the screen.
  [[nodiscard]] QPoint KeyZoomPoint() const;

  // Controls.
  QScrollBar* sb = nullptr;
  QWidget* img = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* Translatetologic1 = nullptr;
  QAction* Savepicture1 = nullptr;
  QAction* Fittowindow1 = nullptr;
  // Below the picture: the time at the pointer, the duration under it and the markers.
  QLabel* readout = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery: hides only
  // A hidden window keeps what it draws from, not the picture: the picture is
  // drawn again when the window shows.
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend TForm4* NewGraph(const QString& file_name, const QString& durations, QWidget* owner);

  void LoadDurations(const QString& durations);
  void PlaceControls();
  void SetScrollMaximum();
  bool ScrollBarKeyPress(int key);
  bool CursorKeyPress(int key, Qt::KeyboardModifiers modifiers);
  void PlaceCursor();
  void CreateMeasuring();
  // The picture's mouse: the pointer's column and the markers' clicks.
  bool PictureMouseEvent(QEvent* event);
  void UpdateReadout();
  bool SaveWholeTrainSvg(const QString& path);

  TIRTime record_;
  TrainIndex index_;
  double zoom_ = 0;
  QImage bitmap_;
  std::int32_t number_ = 0;       // place in GraphForms
  std::optional<int> pointer_x_;  // picture column under the mouse, while it is over the picture
  Markers markers_;
  std::optional<std::int32_t> cursor_;
  std::string code_name_;  // the codes the recogniser named, for the readout
  SvgSave* svg_save_ = nullptr;
  bool svg_written_ = false;  // how the last SVG save ended
};

// The graph windows of the run in the order of their making, from index 1
// (index 0 stays empty). The list grows as needed: no window is ever refused.
inline std::vector<TForm4*> GraphForms{nullptr};
inline std::int32_t GraphCount = 0;

// Makes, registers, numbers and shows a graph window of `durations` (parsed and
// decoded into the window's own record; a text that does not parse to the end
// still gives a window of what was read). `owner` is the Decode Line window.
TForm4* NewGraph(const QString& file_name, const QString& durations, QWidget* owner);

// Destroys every graph window, the newest first; GraphCount ends at 0.
void FreeGraphs();

// The graph window whose caption is exactly `caption`, or nullptr. Captions
// carry the running number, so at most one matches.
[[nodiscard]] TForm4* FindGraph(const QString& caption);

// Asks the user where "Save picture..." writes; empty when cancelled. Tests
// replace it; an empty chooser puts the save dialog back.
using SavePictureChooser = std::function<QString(QWidget* parent)>;
void SetSavePictureChooser(SavePictureChooser chooser);

}  // namespace tavik
