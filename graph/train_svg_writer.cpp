// Writing a train's drawing as SVG in steps.
#include "graph/train_svg_writer.h"

#include <QPainter>
#include <algorithm>

#include "graph/graph_font.h"
#include "graph/paint_graph.h"

namespace tavik {

TrainSvgWriter::TrainSvgWriter(const TIRTime& record, double zoom, QSize size, const QString& title)
    : record_(record),
      zoom_(zoom),
      size_(size),
      title_(title),
      index_(record),
      drawing_(size, GraphFontFamily()) {
  // The edges must match the zoom before any step asks for LeftEdge or ColumnEnd.
  index_.SetZoom(zoom);
}

std::string TrainSvgWriter::Begin(const std::string& path) {
  return file_.Begin(path);
}

std::string TrainSvgWriter::Step() {
  if (done_) return {};
  const GraphView view{record_, zoom_, 0, size_};
  const std::int32_t count = record_.Count;
  // The first step writes only the start of the drawing, each later step one stretch of durations,
  // and the last step the end, after which the file is committed.
  if (!started_) {
    drawing_.Start(title_);
    QPainter canvas(&drawing_);
    PaintStart(canvas, view);
    started_ = true;
  } else if (next_ < count) {
    std::int32_t end = std::min(count, next_ + kStepDurations);
    // Durations that share a column are drawn together.
    if (end < count) end = std::max(end, index_.ColumnEnd(end - 1));
    const std::int64_t dx = index_.LeftEdge(next_);
    drawing_.BeginGroup(dx);
    {
      QPainter canvas(&drawing_);
      // The group is placed at dx and the painter is moved back by dx, so the coordinates inside
      // the group stay small.
      canvas.translate(-static_cast<double>(dx), 0);
      PaintDurations(canvas, view, index_, next_, end);
    }
    drawing_.EndGroup();
    next_ = end;
  } else {
    {
      QPainter canvas(&drawing_);
      PaintEnd(canvas, view, index_);
    }
    drawing_.End();
    done_ = true;
  }
  // Each step's text is appended at once; a write failure returns its reason and nothing is
  // committed.
  if (std::string why = file_.Write(drawing_.TakeText()); !why.empty()) return why;
  return done_ ? file_.Commit() : std::string();
}

double TrainSvgWriter::Progress() const {
  if (done_) return 1.0;
  // The final step counts as one more, so the progress stays below 1 until it is done.
  return record_.Count == 0 ? 0.0 : static_cast<double>(next_) / (record_.Count + 1);
}

}  // namespace tavik
