// Protocols whose every mark and space is a whole number of units (RC-5, RC-6,
// the MCE keyboard's): a duration's rough count, and the check that a
// whole frame fits its counts once its clock and the receiver's stretch of
// marks are taken out.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "decode/code_matchers.h"

namespace tavik::recognise {

// How far a duration may lie from its count of units once the frame's clock
// and stretch are taken out: the jitter of its two edges.
inline constexpr double kUnitJitterUs = 130;
// The kernel's decoders take a duration within half a unit of a whole count;
// a little under that keeps the count itself from being in doubt.
inline constexpr double kUnitMargin = 0.45;

// The unit count of every duration of a frame, in order, marks first.
class Units {
 public:
  static constexpr int kMost = 96;

  bool Push(int units) {
    if (count_ == kMost) return false;
    units_[count_++] = static_cast<std::uint8_t>(units);
    return true;
  }
  [[nodiscard]] int count() const { return count_; }

  // Every duration from `from` on fits its count, with the unit the frame
  // shows (near `nominal`) and the stretch its marks show, within the edges'
  // jitter or the kernel's margin, whichever is more.
  [[nodiscard]] bool Fit(Durations d, std::size_t from, double nominal) const {
    double total = 0;
    int total_units = 0;
    for (int i = 0; i < count_; ++i) {
      total += d[from + i];
      total_units += units_[i];
    }
    const double unit = total / total_units;
    if (unit < 0.85 * nominal || unit > 1.15 * nominal) return false;
    double stretch = 0;
    int marks = 0;
    for (int i = 0; i < count_; i += 2, ++marks) stretch += d[from + i] - unit * units_[i];
    stretch /= marks;
    for (int i = 0; i < count_; ++i) {
      const double off = d[from + i] + (i % 2 == 0 ? -stretch : stretch) - unit * units_[i];
      const double tolerance =
          std::max(kUnitJitterUs + 0.05 * unit * units_[i], kUnitMargin * unit);
      if (std::abs(off) > tolerance) return false;
    }
    return true;
  }

 private:
  std::array<std::uint8_t, kMost> units_{};
  int count_ = 0;
};

// The durations RoughUnits counts as 1 to `most` units, at most: from half a
// unit to half a unit over `most`.
struct RoughRange {
  double shortest;
  double longest;
};
inline RoughRange RoughUnitsRange(double unit, int most) {
  return {0.5 * unit, (most + 0.5) * unit};
}

// Units in a duration, roughly: 0 when it is no whole number of them up to `most`.
inline int RoughUnits(double duration, double unit, int most) {
  const double x = duration / unit;
  const long k = std::lround(x);
  return (k >= 1 && k <= most && std::abs(x - k) < 0.5) ? static_cast<int>(k) : 0;
}

}  // namespace tavik::recognise
