// XMP: two halves of eight nibbles, 13.8 ms apart. Every mark is 210 µs and a
// nibble is the space after it, 760 µs plus 136 µs for each unit of its value.
// First half: subdevice's high nibble, a check nibble, subdevice's low nibble,
// 15, the OEM code (two nibbles) and the device (two); second half: the
// subdevice's high nibble again, a second check nibble, the toggle, the
// subdevice's low nibble and the two function bytes. Each half's nibbles add
// up to a multiple of 16. A frame whose toggle is not 0 repeats the key held.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "decode/code_matchers.h"

namespace tavik::recognise {
namespace {

constexpr double kMark = 210;
constexpr double kUnit = 136;
constexpr double kZeroPeriod = kMark + 760;  // a mark and the space of a nibble 0
constexpr double kLongestMark = 500;         // 210 µs stretched by a receiver, at a slow clock
constexpr double kShortestMark = 60;
constexpr double kHalvesShortest = 13800 - 760;  // the space between the halves, at least
constexpr int kNibbles = 16;
constexpr int kKnownNibble = 3;  // always 15: it sets the clock
// Nibbles lie a unit apart: more than this from each is none.
constexpr double kMargin = 0.45 * kUnit;

int NibbleValue(double period, double scale, double margin) {
  const double units = (period / scale - kZeroPeriod) / kUnit;
  const long value = std::clamp(std::lround(units), 0L, 15L);
  if (std::abs(units - value) * kUnit > margin) return -1;
  return static_cast<int>(value);
}

std::optional<Frame> MatchXmp(Durations d, std::size_t at, const Context& /*context*/) {
  // Nibble k is the period from the mark at mark_index(k) to the next.
  const auto mark_index = [at](int k) { return at + 2 * k + (k >= 8 ? 2 : 0); };
  const std::size_t last_mark = mark_index(kNibbles);
  if (last_mark >= d.size()) return std::nullopt;
  for (int k = 0; k <= kNibbles; ++k) {
    const std::int32_t mark = d[mark_index(k)];
    if (mark < kShortestMark || mark > kLongestMark) return std::nullopt;
  }
  const auto period = [&](int k) {
    return static_cast<double>(d[mark_index(k)]) + d[mark_index(k) + 1];
  };
  // The known nibble gives the clock; all of them together measure it better.
  double scale = period(kKnownNibble) / (kZeroPeriod + 15 * kUnit);
  if (scale < 0.8 || scale > 1.2) return std::nullopt;
  if (d[mark_index(8) - 1] < kHalvesShortest * scale) return std::nullopt;
  std::array<int, kNibbles> n{};
  // The first reading only takes each period for its nearest value.
  for (const double margin : {kUnit, kMargin}) {
    double total = 0;
    double nominal = 0;
    for (int k = 0; k < kNibbles; ++k) {
      n[k] = NibbleValue(period(k), scale, margin);
      if (n[k] < 0) return std::nullopt;
      total += period(k);
      nominal += kZeroPeriod + n[k] * kUnit;
    }
    scale = total / nominal;
  }
  if (!EndsFrame(d, last_mark + 1, kHalvesShortest, scale)) return std::nullopt;
  if (n[kKnownNibble] != 15 || n[0] != n[8] || n[2] != n[11]) return std::nullopt;
  int first_sum = 0;
  int second_sum = 0;
  for (int k = 0; k < 8; ++k) {
    first_sum += n[k];
    second_sum += n[8 + k];
  }
  if (first_sum % 16 != 0 || second_sum % 16 != 0) return std::nullopt;
  const auto byte = [&n](int high, int low) { return std::uint64_t(n[high] << 4 | n[low]); };
  IrCode code{IrProtocol::kXmp,
              byte(6, 7) << 24 | byte(0, 2) << 16 | byte(12, 13) << 8 | byte(14, 15)};
  code.repeat = n[10] != 0;
  return Frame{code, last_mark + 1};
}

}  // namespace

std::vector<Matcher> XmpMatchers() {
  return {{MatchXmp, {MarkStart(kShortestMark, kLongestMark)}, 1}};
}

}  // namespace tavik::recognise
