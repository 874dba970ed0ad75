// The graph window: one pulse train drawn, zoomed and scrolled, measured with
// the mouse or the keyboard, saved as a picture.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string>

#include "decode/ir_time.h"
#include "graph/train_index.h"
#include "graph/train_pointer.h"

class QAction;
class QLabel;
class QMenu;
class QScrollBar;

namespace tavik {

class Prompts;
class SvgSave;

class GraphWindow : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("AccessibleRole", "Window")

 public:
  // The caption before a window gets its number and file name.
  static constexpr const char* kCaption = "Decoded Line Graph";
  static constexpr const char* kPictureHint = "(Ctrl) + mouse wheel or cursor Up/Down for ZOOM";

  // The window of `durations` (parsed and decoded into its own record; a text
  // that does not parse to the end still gives a window of what was read),
  // captioned with its running number and the timing file it came from.
  // GraphWindows makes them; `owner` is the window they belong to. Boxes and
  // dialogs go through `prompts`, which outlives the window.
  GraphWindow(int number, const QString& file_name, const QString& durations, QWidget* owner,
              Prompts& prompts);
  ~GraphWindow() override;

  // The analysis this window draws, filled once when the window is made.
  [[nodiscard]] const TIRTime& IRTime() const { return record_; }
  [[nodiscard]] double ZoomFactor() const { return zoom_; }
  // The picture exactly as the window shows it; none while the window is hidden.
  [[nodiscard]] const QImage& Picture() const { return bitmap_; }

  // Draws the picture, then shows the window and brings it to the front.
  void ShowGraph();

  // One zoom step (direction > 0 in) keeping the moment under `point` (screen
  // coordinates) in place when it lies inside the picture.
  void ZoomAt(int direction, Qt::KeyboardModifiers shift, QPoint point);
  // Where the key zoom keeps the view: the middle of the picture, on the screen.
  [[nodiscard]] QPoint KeyZoomPoint() const;
  // "Fit to window" (and the key F): the zoom at which the whole train fits the
  // picture, within the zoom's limits, shown from its start.
  void FitToWindow();

  // Writes the picture to `path`: for a name ending in ".svg" the whole train
  // as an SVG drawing, otherwise the part on show as PNG. A failure shows
  // "Unable to write to <path>" and leaves no file behind. Returns whether it
  // was written, or for a long SVG save whether it goes on: it then shows its
  // progress with Cancel and ends from the event loop (RunningSvgSave).
  bool SavePicture(const QString& path);
  // The long SVG save under way, if any.
  [[nodiscard]] SvgSave* RunningSvgSave() const;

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

 protected:
  void closeEvent(QCloseEvent* event) override;  // hides only
  // A hidden window keeps what it draws from, not the picture: the picture is
  // drawn again when the window shows.
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The context menu's items.
  void ShowLogicClicked();
  void SavePictureClicked();

  void LoadDurations(const QString& durations);
  void CreateMeasuring();
  void PlaceControls();
  // A new picture size: a new bitmap, scroll range and picture.
  void ResizePicture();
  void SetScrollMaximum();
  // Draws the whole picture into the window's bitmap.
  void PaintGraph();
  void ScrollPositionChanged();
  // A vertical turn zooms, a horizontal one scrolls one small step; none does nothing.
  void WheelTurned(Qt::KeyboardModifiers shift, QPoint angle_delta, QPoint point);
  // Up and Down zoom as they are let go.
  void ScrollBarKeyReleased(int key, Qt::KeyboardModifiers shift);
  bool ScrollBarKeyPress(int key);
  bool CursorKeyPress(int key, Qt::KeyboardModifiers modifiers);
  void PlaceCursor();
  // The picture's mouse: the pointer's column and the markers' clicks.
  bool PictureMouseEvent(QEvent* event);
  void UpdateReadout();
  bool SaveWholeTrainSvg(const QString& path);

  QScrollBar* scroll_bar_ = nullptr;
  QWidget* picture_ = nullptr;
  QMenu* context_menu_ = nullptr;
  QAction* show_logic_item_ = nullptr;
  QAction* save_picture_item_ = nullptr;
  QAction* fit_item_ = nullptr;
  // Below the picture: the time at the pointer, the duration under it and the markers.
  QLabel* readout_ = nullptr;

  TIRTime record_;
  TrainIndex index_;
  double zoom_;
  QImage bitmap_;
  std::optional<int> pointer_x_;  // picture column under the mouse, while it is over the picture
  Markers markers_;
  std::optional<std::int32_t> cursor_;
  std::string code_name_;  // the codes the recogniser named, for the readout
  Prompts& prompts_;
  SvgSave* svg_save_ = nullptr;
  bool svg_written_ = false;  // how the last SVG save ended
};

}  // namespace tavik
