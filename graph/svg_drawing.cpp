// SVG elements straight from the painter's calls: lines joined into paths
// while the pen stays, filled rectangles, and texts placed by one matrix.
#include "graph/svg_drawing.h"

#include <QColor>
#include <QFont>
#include <QLine>
#include <QPaintEngine>
#include <QPen>
#include <QRect>
#include <QTransform>
#include <charconv>
#include <cmath>
#include <optional>

namespace tavik {
namespace {

// Reported by metric() for every resolution query and used for the size in millimetres: a width of
// 592 pixels gives qRound(592 * 25.4 / 96) = 157 mm.
constexpr int kDotsPerInch = 96;

// Writes `value` with no separator around it; 271.0 comes out as "271" and 1.5 as "1.5". Values at
// or beyond 2^53 take the double path, because there a cast to int64 could lose or overflow.
void AppendNumber(std::string& out, double value) {
  char digits[32];
  // Whole numbers (nearly every coordinate) as integers; anything else in
  // the shortest form that reads back to the same double.
  constexpr double kExactInteger = 9007199254740992.0;  // 2^53
  if (value == std::floor(value) && std::abs(value) < kExactInteger) {
    const auto whole = static_cast<std::int64_t>(value);
    out.append(digits, std::to_chars(digits, digits + sizeof digits, whole).ptr);
  } else {
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
}

// ` name="value"` for a number.
void AppendAttribute(std::string& out, const char* name, double value) {
  out += ' ';
  out += name;
  out += "=\"";
  AppendNumber(out, value);
  out += '"';
}

// Six hex digits after a hash with alpha dropped, so clTeal writes "#008080".
void AppendColour(std::string& out, const QColor& colour) {
  out += colour.name(QColor::HexRgb).toStdString();
}

// Works on the UTF-8 bytes, so multi-byte characters pass through unchanged. Every attribute here
// is double-quoted, so the apostrophe is left as it is.
void AppendEscaped(std::string& out, const QString& text) {
  for (const char c : text.toStdString()) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

// Collects SVG text in text_ as Qt calls it. Lines in a row with one pen share a single open
// <path>, and every rectangle, text, group boundary or end closes it first, so elements keep their
// painting order.
class SvgPaintEngine : public QPaintEngine {
 public:
  // Claiming every feature keeps QPainter from emulating any of them, so its calls reach this
  // engine with the transform held in state.
  explicit SvgPaintEngine(const QString& family) : QPaintEngine(AllFeatures), family_(family) {}

  std::string& text() { return text_; }
  [[nodiscard]] const QString& family() const { return family_; }

  // Ends the open path's d attribute and element. It does nothing when no path is open, so any
  // caller can use it first.
  void ClosePath() {
    if (!path_end_) return;
    text_ += "\"/>\n";
    path_end_.reset();
  }

  bool begin(QPaintDevice*) override { return true; }
  bool end() override {
    ClosePath();
    return true;
  }
  [[nodiscard]] Type type() const override { return User; }

  // Only the parts Qt flags as changed are copied. Text takes its font from the text item rather
  // than from font_.
  void updateState(const QPaintEngineState& state) override {
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen) pen_ = state.pen();
    if (dirty & DirtyBrush) brush_ = state.brush();
    if (dirty & DirtyFont) font_ = state.font();
    if (dirty & DirtyTransform) transform_ = state.transform();
  }

  void drawLines(const QLine* lines, int count) override {
    for (int i = 0; i < count; ++i) Segment(QLineF(lines[i]));
  }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) Segment(lines[i]);
  }

  void drawRects(const QRect* rects, int count) override {
    for (int i = 0; i < count; ++i) Rect(QRectF(rects[i]));
  }
  void drawRects(const QRectF* rects, int count) override {
    for (int i = 0; i < count; ++i) Rect(rects[i]);
  }

  // A plain translation needs only x and y. Otherwise the whole matrix is written with the mapped
  // origin as its last two entries: rotate(-90) gives matrix(0 -1 1 0 x y).
  void drawTextItem(const QPointF& at, const QTextItem& item) override {
    ClosePath();
    const QPointF origin = transform_.map(at);
    text_ += "<text";
    if (!transform_.isRotating() && !transform_.isScaling()) {
      AppendAttribute(text_, "x", origin.x());
      AppendAttribute(text_, "y", origin.y());
    } else {
      text_ += " transform=\"matrix(";
      for (const double value : {transform_.m11(), transform_.m12(), transform_.m21(),
                                 transform_.m22(), origin.x(), origin.y()}) {
        AppendNumber(text_, value);
        text_ += ' ';
      }
      // Turns the space after the last number into the closing parenthesis.
      text_.back() = ')';
      text_ += '"';
    }
    const QFont font = item.font();
    text_ += " font-size=\"";
    AppendNumber(text_, font.pointSizeF());
    text_ += "pt\"";
    // The root element sets the family and bold, so only a departure from them is written.
    if (font.family() != family_) {
      text_ += " font-family=\"";
      AppendEscaped(text_, font.family());
      text_ += '"';
    }
    if (!font.bold()) text_ += " font-weight=\"normal\"";
    text_ += " fill=\"";
    AppendColour(text_, pen_.color());
    text_ += "\">";
    AppendEscaped(text_, item.text());
    text_ += "</text>\n";
  }

  // Pixmaps and polygons leave nothing in the SVG.
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

 private:
  // A line joins the path drawn so far while the pen is the same, as a
  // vertical, horizontal or free step from where the last one ended.
  void Segment(const QLineF& line) {
    // Nothing is drawn without a pen, and an open path stays open.
    if (pen_.style() == Qt::NoPen) return;
    const QPointF from = transform_.map(line.p1());
    const QPointF to = transform_.map(line.p2());
    // A new path is needed when none is open or any property of the pen differs from the one the
    // path was begun with.
    if (!path_end_ || pen_ != path_pen_) {
      ClosePath();
      path_pen_ = pen_;
      text_ += "<path fill=\"none\" stroke=\"";
      AppendColour(text_, pen_.color());
      text_ += '"';
      AppendAttribute(text_, "stroke-width", pen_.widthF());
      text_ += " stroke-linecap=\"square\" d=\"";
      Move(from);
    } else if (from != *path_end_) {
      Move(from);
    }
    // From (10,20), a line to (10,120) writes V120, and the next one to (17,120) writes H17. A
    // zero-length line writes an H to its own x, which the square cap draws as a dot.
    if (to.x() == from.x() && to.y() != from.y()) {
      text_ += 'V';
      AppendNumber(text_, to.y());
    } else if (to.y() == from.y()) {
      text_ += 'H';
      AppendNumber(text_, to.x());
    } else {
      text_ += 'L';
      AppendNumber(text_, to.x());
      text_ += ' ';
      AppendNumber(text_, to.y());
    }
    path_end_ = to;
  }

  void Move(const QPointF& to) {
    text_ += 'M';
    AppendNumber(text_, to.x());
    text_ += ' ';
    AppendNumber(text_, to.y());
  }

  // A rectangle is written as a fill only, so the pen's outline is not drawn. Under rotation
  // mapRect gives the bounding box.
  void Rect(const QRectF& rect) {
    ClosePath();
    if (brush_.style() == Qt::NoBrush) return;
    const QRectF mapped = transform_.mapRect(rect);
    text_ += "<rect";
    AppendAttribute(text_, "x", mapped.x());
    AppendAttribute(text_, "y", mapped.y());
    AppendAttribute(text_, "width", mapped.width());
    AppendAttribute(text_, "height", mapped.height());
    text_ += " fill=\"";
    AppendColour(text_, brush_.color());
    text_ += "\"/>\n";
  }

  QString family_;
  std::string text_;
  QPen pen_;
  QBrush brush_;
  QFont font_;
  QTransform transform_;
  QPen path_pen_;
  std::optional<QPointF> path_end_;
};

SvgDrawing::SvgDrawing(QSize size, const QString& family)
    : size_(size), engine_(std::make_unique<SvgPaintEngine>(family)) {}

// Defined here, where SvgPaintEngine is complete, so that unique_ptr can delete it.
SvgDrawing::~SvgDrawing() = default;

void SvgDrawing::Start(const QString& title) {
  std::string& out = engine_->text();
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg";
  // Width and height equal the viewBox, so one user unit is one pixel.
  AppendAttribute(out, "width", size_.width());
  AppendAttribute(out, "height", size_.height());
  out += " viewBox=\"0 0 ";
  AppendNumber(out, size_.width());
  out += ' ';
  AppendNumber(out, size_.height());
  out += "\" xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" font-family=\"";
  AppendEscaped(out, engine_->family());
  out += "\" font-weight=\"bold\">\n<title>";
  AppendEscaped(out, title);
  out += "</title>\n";
}

void SvgDrawing::BeginGroup(std::int64_t dx) {
  std::string& out = engine_->text();
  // A path must not straddle a group boundary, or part of it would be moved by the wrong offset.
  engine_->ClosePath();
  out += "<g transform=\"translate(";
  // Exact up to 2^53 pixels, like every other number written.
  AppendNumber(out, static_cast<double>(dx));
  out += " 0)\">\n";
}

void SvgDrawing::EndGroup() {
  engine_->ClosePath();
  engine_->text() += "</g>\n";
}

void SvgDrawing::End() {
  engine_->ClosePath();
  engine_->text() += "</svg>\n";
}

// The swap leaves the engine's buffer empty, so the next call returns only later text. A path
// still open goes out unfinished and continues in the next take.
std::string SvgDrawing::TakeText() {
  std::string taken;
  taken.swap(engine_->text());
  return taken;
}

QPaintEngine* SvgDrawing::paintEngine() const {
  return engine_.get();
}

// Sizes come from size_, resolution from kDotsPerInch, and the pixel ratio is 1. Anything else is
// left to QPaintDevice.
int SvgDrawing::metric(PaintDeviceMetric metric) const {
  switch (metric) {
    case PdmWidth:
      return size_.width();
    case PdmHeight:
      return size_.height();
    case PdmWidthMM:
      return qRound(size_.width() * 25.4 / kDotsPerInch);
    case PdmHeightMM:
      return qRound(size_.height() * 25.4 / kDotsPerInch);
    case PdmNumColors:
      return 0xffffff;
    case PdmDepth:
      return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return kDotsPerInch;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(devicePixelRatioFScale());
    default:
      return QPaintDevice::metric(metric);
  }
}

}  // namespace tavik
