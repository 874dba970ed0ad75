// The arithmetic of a graph window: pixel widths, the drawing's width, the
// scroll range, the zoom steps and the zoom point. No painting, no Qt.
#pragma once

#include <cstdint>

#include "decode/ir_time.h"

namespace tavik {

// Zoom bounds and steps, in pixels per millisecond.
inline constexpr double kInitialZoom = 7.0;
inline constexpr double kMinZoom = 1.0;
inline constexpr double kZoomInLimit = 150.0;  // no step in from here on
inline constexpr double kFineZoomStep = 0.5;
inline constexpr double kCoarseZoomStep = 5.0;
// The largest zoom a step reaches: one coarse step from just below the limit.
inline constexpr double kMaxZoom = 154.5;

// The drawing puts 20 + 30 pixels before the first duration and 30 after the last.
inline constexpr int kLeadInStart = 20;
inline constexpr int kLeadInLength = 30;
inline constexpr int kTrainStart = kLeadInStart + kLeadInLength;
// The drawing's width beyond its durations: as much after the last as before the first.
inline constexpr int kTrainMargins = 2 * kTrainStart;

// A duration's width is clamped to this many pixels so that absurd durations
// (1e308 ms) keep every running position inside 64 bits for any train length.
inline constexpr std::int64_t kMaxPixelWidth = std::int64_t{1} << 31;

// round(time × zoom), halves to even, clamped to ±kMaxPixelWidth.
[[nodiscard]] std::int64_t PixelWidth(double time, double zoom);

// A real rounded halves to even and clamped into an int; NaN gives 0.
[[nodiscard]] int RoundToInt(long double value);

// The width of the drawing: the durations' pixel widths as the drawing rounds
// them, summed, plus 100; 0 for no durations. The sum of the unrounded
// products would let the scroll range stop short of the drawn end or run past it.
[[nodiscard]] double GraphWidth(const TIRTime& record, double zoom);

// round(graph width − picture width), never below 0 and never beyond what an
// int holds (an absurd train is wider than any scroll bar).
[[nodiscard]] int ScrollMaximum(double graph_width, int picture_width);

// `position` moved by `step` pixels without overflow, held within what an int
// holds; the scroll bar then holds it within its range. At the end of a range
// as wide as an int, a step on stays there rather than wrapping to the start.
[[nodiscard]] int MovedPosition(int position, int step);

// One zoom step: in (direction > 0) only below 150, out only from 1.5 on and
// never below 1.0; `coarse` (Ctrl held) steps by 5.0 instead of 0.5.
[[nodiscard]] double NextZoom(double zoom, int direction, bool coarse);

// The largest zoom, a multiple of 0.5 from 1.0 to kMaxZoom, at which the whole
// drawing fits `picture_width` (1.0 when none does); `zoom` when there are no
// durations to fit.
[[nodiscard]] double FitZoom(const TIRTime& record, int picture_width, double zoom);

// The scroll position that keeps the moment under picture column `px` in place
// when the zoom goes from `old_zoom` to `new_zoom`, held within 0 to `maximum`.
[[nodiscard]] int ZoomedScrollPosition(int position, int px, double old_zoom, double new_zoom,
                                       int maximum);

// The base font size in points: zoom / 2.5 rounded halves to even, at least 8.
[[nodiscard]] int BaseFontSize(double zoom);

}  // namespace tavik
