// Paints a pulse train: white ground, the square wave coloured by kind, its
// labels, the byte separators, the zoom and the decoded texts.
#include "graph/paint_graph.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "base/number_format.h"
#include "graph/graph_font.h"
#include "graph/graph_geometry.h"
#include "graph/rotated_text.h"
#include "graph/train_index.h"

namespace tavik {

namespace {

constexpr int kRunningTimeY = 220;
constexpr int kDurationY = 160;
constexpr int kMaxRunningFontSize = 16;
constexpr int kByteNumberFontSize = 10;
constexpr int kZoomFontSize = 12;
constexpr int kLogicFontSize = 16;
// From the bits' base line to the bytes' one below it.
constexpr int kDecodedLinePitch = 25;
// Nothing drawn this far outside the picture can reach into it; coordinates
// beyond it are clamped (lines) or skipped (labels) so they always fit an int.
constexpr std::int64_t kFar = 1 << 16;

QString Fixed(double value, int decimals) {
  return QString::fromStdString(FormatFixed(value, decimals));
}

// The beginning of `text` that reaches past `width` pixels from `x` in the
// painter's font: a long train's decoded texts run far beyond any picture, and
// drawing the rest would make a repaint cost as much as the train is long.
QString VisiblePrefix(const QPainter& canvas, const std::string& text, int x, int width) {
  const QFontMetrics metrics(canvas.font());
  std::size_t length = static_cast<std::size_t>(std::max(width, 64));
  while (length < text.size()) {
    const QString prefix = QString::fromUtf8(text.data(), static_cast<qsizetype>(length));
    // A glyph's height of margin, so that the last visible glyph is whole.
    if (x + metrics.horizontalAdvance(prefix) > width + metrics.height()) return prefix;
    length *= 2;
  }
  return QString::fromStdString(text);
}

QColor PenColour(std::uint8_t kind) {
  switch (kind) {
    case kKindStart:
      return clFuchsia;
    case kKindStop:
      return clPurple;
    default:
      return clRed;
  }
}

// What a walk over the durations keeps between them.
class TrainPainter {
 public:
  TrainPainter(QPainter& canvas, const GraphView& view, const TrainIndex* index)
      : canvas_(canvas),
        view_(view),
        index_(index),
        base_font_(GraphFont(BaseFontSize(view.zoom))),
        running_font_(GraphFont(std::min(BaseFontSize(view.zoom), kMaxRunningFontSize))),
        byte_font_(GraphFont(kByteNumberFontSize)),
        zero_height_(QFontMetrics(running_font_).height()) {}

  // How far beyond the picture's edges a duration's labels can reach.
  [[nodiscard]] std::int64_t LabelReach() const {
    return 2 * static_cast<std::int64_t>(QFontMetrics(base_font_).height()) + 100;
  }

  void Background() { canvas_.fillRect(QRect(QPoint(0, 0), view_.picture), clWhite); }

  // The red line before the train or after it.
  void RedLine(std::int64_t x) {
    SetPen(clRed, 2);
    Line(x, kSpaceLevel, x + kLeadInLength, kSpaceLevel);
  }

  // Draws durations [first, end) from picture column `x` on, with the state
  // before `first`; returns the column after the last.
  std::int64_t Durations(std::int32_t first, std::int32_t end, std::int64_t x, TrainState state) {
    const TIRTime& record = view_.record;
    SetPen(PenColour(state.pen_kind), 2);
    for (std::int32_t i = first; i < end;) {
      const TIRTimeItem& item = record.Times[static_cast<std::size_t>(i)];
      const std::int64_t w = PixelWidth(item.Time, view_.zoom);
      if (w == 0) {
        const std::int32_t column_end = ColumnEndOf(i, end);
        if (column_end - i > 1) {
          state = Column(i, column_end, x, state);
          i = column_end;
          continue;
        }
      }
      const bool separator = StepTrainState(state, item, i, record.Protocol);

      canvas_.setFont(running_font_);
      Label(TextAnchor::kTopLeft, x + w, kRunningTimeY, 0, Fixed(state.running_time, 2), clBlue);
      // Whole pixels by truncating division: w / 2 rounds towards zero.
      const std::int64_t m = x + zero_height_ / 3 + w / 2;
      canvas_.setFont(base_font_);
      Label(TextAnchor::kBaseline, m, kDurationY, 0, Fixed(item.Time, 2), clBlack);

      if (separator) Separator(x, state.byte_number);
      SetPen(PenColour(state.pen_kind), 2);
      if (i % 2 == 0) {
        Line(x, kSpaceLevel, x, kMarkLevel);
        Line(x, kMarkLevel, x + w, kMarkLevel);
        Line(x + w, kMarkLevel, x + w, kSpaceLevel);
      } else {
        Line(x, kSpaceLevel, x + w, kSpaceLevel);
      }
      x += w;
      ++i;
    }
    return x;
  }

  // The zoom factor and, for a decoded train, its bits and bytes, at fixed places.
  void FixedTexts() {
    canvas_.setFont(GraphFont(kZoomFontSize));
    DrawRotatedText(TextAnchor::kBaseline, canvas_, 10, 40, 90, "Zoom", clBlue);
    DrawRotatedText(TextAnchor::kBaseline, canvas_, 10, 60, 90, Fixed(view_.zoom, 1), clBlue);
    canvas_.setFont(GraphFont(kLogicFontSize));
    if (view_.record.Protocol != 0) {
      // The bytes' line ends with its descent on the last row of a new
      // window's picture, the bits' line stands above it: lower, the bytes
      // were cut off at the bottom edge.
      const int bytes_y = kDesignPicture.height() - QFontMetrics(canvas_.font()).descent();
      const int width = view_.picture.width();
      DrawRotatedText(TextAnchor::kBaseline, canvas_, 20, bytes_y - kDecodedLinePitch, 90,
                      VisiblePrefix(canvas_, view_.record.Logic, 20, width), clBlack);
      DrawRotatedText(TextAnchor::kBaseline, canvas_, 20, bytes_y, 90,
                      VisiblePrefix(canvas_, view_.record.LogicHex, 20, width), clBlack);
    }
  }

 private:
  // One past the last of the durations of no width from `i` on, within `end`.
  [[nodiscard]] std::int32_t ColumnEndOf(std::int32_t i, std::int32_t end) const {
    if (index_ != nullptr) return std::min(index_->ColumnEnd(i), end);
    std::int32_t j = i + 1;
    while (j < end &&
           PixelWidth(view_.record.Times[static_cast<std::size_t>(j)].Time, view_.zoom) == 0) {
      ++j;
    }
    return j;
  }

  // Durations [first, end), all of no width, in their one column at `x`, as
  // a waveform viewer draws an envelope: the drop of the last mark among them
  // in its colour and the last byte separator with its number. No text of
  // theirs has room: their values and running times would stand over each
  // other and over the running time of the duration before (the same column),
  // reading as none. Returns the state after them.
  TrainState Column(std::int32_t first, std::int32_t end, std::int64_t x, TrainState before) {
    const TIRTime& record = view_.record;
    TrainState after = before;
    std::uint8_t mark_kind = 0;
    bool marked = false;
    if (index_ != nullptr) {
      after = index_->StateBefore(end);
      // Marks stand at even positions: the last is end - 1 or end - 2.
      const std::int32_t last_mark = (end - 1) % 2 == 0 ? end - 1 : end - 2;
      marked = last_mark >= first;
      if (marked) mark_kind = index_->StateBefore(last_mark + 1).pen_kind;
    } else {
      for (std::int32_t i = first; i < end; ++i) {
        StepTrainState(after, record.Times[static_cast<std::size_t>(i)], i, record.Protocol);
        if (i % 2 == 0) marked = true, mark_kind = after.pen_kind;
      }
    }
    if (after.byte_number != before.byte_number) Separator(x, after.byte_number);
    if (marked) {
      SetPen(PenColour(mark_kind), 2);
      Line(x, kSpaceLevel, x, kMarkLevel);
    }
    SetPen(PenColour(after.pen_kind), 2);
    return after;
  }

  // A byte separator at column `x`, numbered.
  void Separator(std::int64_t x, std::int32_t byte_number) {
    SetPen(clBlack, 1);
    Line(x, kSpaceLevel, x, 0);
    canvas_.setFont(byte_font_);
    Label(TextAnchor::kBaseline, x + 3, 14, 90, QString::number(byte_number), clTeal);
    canvas_.setFont(base_font_);
  }

  void SetPen(const QColor& colour, int width) {
    canvas_.setPen(QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  }

  [[nodiscard]] int Clamp(std::int64_t x) const {
    return static_cast<int>(std::clamp<std::int64_t>(x, -kFar, view_.picture.width() + kFar));
  }

  void Line(std::int64_t x1, int y1, std::int64_t x2, int y2) {
    canvas_.drawLine(Clamp(x1), y1, Clamp(x2), y2);
  }

  void Label(TextAnchor anchor, std::int64_t x, int y, double degrees_from_upward,
             const QString& text, const QColor& colour) {
    if (x < -kFar || x > view_.picture.width() + kFar) return;
    DrawRotatedText(anchor, canvas_, static_cast<int>(x), y, degrees_from_upward, text, colour);
  }

  QPainter& canvas_;
  const GraphView& view_;
  const TrainIndex* index_;  // none for the whole-train walk
  QFont base_font_;
  QFont running_font_;
  QFont byte_font_;
  std::int64_t zero_height_;
};

// Runs `draw` on a painter set up for the drawing, and as it was afterwards.
template <typename Draw>
void WithPainter(QPainter& canvas, const GraphView& view, const TrainIndex* index,
                 const Draw& draw) {
  canvas.save();
  canvas.setRenderHint(QPainter::Antialiasing, false);
  TrainPainter painter(canvas, view, index);
  draw(painter);
  canvas.restore();
}

void PaintFrom(QPainter& canvas, const GraphView& view, const TrainIndex* index) {
  WithPainter(canvas, view, index, [&](TrainPainter& painter) {
    painter.Background();
    if (view.record.Count == 0) return;
    const std::int64_t scroll = view.scroll;
    painter.RedLine(kLeadInStart - scroll);
    std::int64_t tail = 0;
    if (index == nullptr) {
      tail = painter.Durations(0, view.record.Count, kTrainStart - scroll, kTrainStartState);
    } else {
      const std::int64_t reach = painter.LabelReach();
      for (const auto& run :
           index->Overlapping(scroll - reach, scroll + view.picture.width() + reach)) {
        painter.Durations(run.first, run.end, index->LeftEdge(run.first) - scroll,
                          index->StateBefore(run.first));
      }
      tail = index->LeftEdge(view.record.Count) - scroll;
    }
    painter.RedLine(tail);
    painter.FixedTexts();
  });
}

}  // namespace

void PaintGraph(QPainter& canvas, const GraphView& view) {
  PaintFrom(canvas, view, nullptr);
}

void PaintGraph(QPainter& canvas, const GraphView& view, const TrainIndex& index) {
  PaintFrom(canvas, view, index.zoom() == view.zoom ? &index : nullptr);
}

void PaintStart(QPainter& canvas, const GraphView& view) {
  WithPainter(canvas, view, nullptr, [&](TrainPainter& painter) {
    painter.Background();
    if (view.record.Count != 0) painter.RedLine(kLeadInStart - std::int64_t{view.scroll});
  });
}

void PaintDurations(QPainter& canvas, const GraphView& view, const TrainIndex& index,
                    std::int32_t first, std::int32_t end) {
  WithPainter(canvas, view, &index, [&](TrainPainter& painter) {
    painter.Durations(first, end, index.LeftEdge(first) - view.scroll, index.StateBefore(first));
  });
}

void PaintEnd(QPainter& canvas, const GraphView& view, const TrainIndex& index) {
  if (view.record.Count == 0) return;
  WithPainter(canvas, view, &index, [&](TrainPainter& painter) {
    painter.RedLine(index.LeftEdge(view.record.Count) - view.scroll);
    painter.FixedTexts();
  });
}

QImage GraphBitmap(QSize size) {
  constexpr int kDotsPerMeterAt96Dpi = 3780;
  QImage bitmap(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  bitmap.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
  bitmap.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
  bitmap.fill(clWhite);
  return bitmap;
}

}  // namespace tavik
