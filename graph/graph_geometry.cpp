// The arithmetic of a graph window.
#include "graph/graph_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/number_format.h"

namespace tavik {

std::int64_t PixelWidth(double time, double zoom) {
  // Extended precision holds time × zoom for every double time without overflow.
  const long double product = static_cast<long double>(time) * zoom;
  const long double limit = static_cast<long double>(kMaxPixelWidth);
  if (product >= limit) return kMaxPixelWidth;
  if (product <= -limit) return -kMaxPixelWidth;
  if (std::isnan(product)) return 0;
  // llrint rounds halves to even in the default rounding mode, without the
  // cost of saving the floating-point environment that nearbyint pays: this
  // runs for every duration at every zoom step.
  return std::llrint(product);
}

int RoundToInt(long double value) {
  if (std::isnan(value)) return 0;
  constexpr long double kHigh = std::numeric_limits<int>::max();
  constexpr long double kLow = std::numeric_limits<int>::min();
  if (value >= kHigh) return std::numeric_limits<int>::max();
  if (value <= kLow) return std::numeric_limits<int>::min();
  return static_cast<int>(RoundHalfEven(value));
}

double GraphWidth(const TIRTime& record, double zoom) {
  if (record.Count == 0) return 0;
  std::int64_t sum = 0;
  for (const TIRTimeItem& item : record.Times) sum += PixelWidth(item.Time, zoom);
  return static_cast<double>(sum + kTrainMargins);
}

int ScrollMaximum(double graph_width, int picture_width) {
  return std::max(0, RoundToInt(static_cast<long double>(graph_width) - picture_width));
}

int MovedPosition(int position, int step) {
  const std::int64_t moved = static_cast<std::int64_t>(position) + step;
  return static_cast<int>(std::clamp<std::int64_t>(moved, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

double NextZoom(double zoom, int direction, bool coarse) {
  const double step = coarse ? kCoarseZoomStep : kFineZoomStep;
  if (direction > 0) return zoom < kZoomInLimit ? zoom + step : zoom;
  if (zoom < kMinZoom + kFineZoomStep) return zoom;
  return std::max(kMinZoom, zoom - step);
}

double FitZoom(const TIRTime& record, int picture_width, double zoom) {
  if (record.Count == 0) return zoom;
  // In halves: 2 (1.0) to 309 (154.5). The drawing widens with the zoom, so
  // the last half that fits is found by halving the range.
  const auto fits = [&](int halves) { return GraphWidth(record, halves / 2.0) <= picture_width; };
  int lo = static_cast<int>(kMinZoom * 2);
  int hi = static_cast<int>(kMaxZoom * 2);
  if (!fits(lo)) return kMinZoom;
  while (lo < hi) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (fits(mid)) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  return lo / 2.0;
}

int ZoomedScrollPosition(int position, int px, double old_zoom, double new_zoom, int maximum) {
  const long double moment = static_cast<long double>(position) + px - kTrainStart;
  const long double scaled = moment * new_zoom / old_zoom - px;
  const long double shifted = static_cast<long double>(RoundToInt(scaled)) + kTrainStart;
  return std::clamp(RoundToInt(shifted), 0, std::max(0, maximum));
}

int BaseFontSize(double zoom) {
  return std::max(8, RoundToInt(static_cast<long double>(zoom) / 2.5L));
}

}  // namespace tavik
