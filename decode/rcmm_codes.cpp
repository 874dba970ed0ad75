// RC-MM (Philips' multimedia protocol): a 417 µs mark and a 278 µs space
// lead, then every two bits are a 167 µs mark and a space of 278, 444, 611
// or 778 µs for 0 to 3, MSB first, and a last 167 µs mark. 12, 24 or 32 bits;
// 32-bit frames outside the OEM range (bits 18 and 19 not both set) carry a
// toggle in bit 15, no part of the scancode.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "decode/code_matchers.h"

namespace tavik::recognise {
namespace {

constexpr double kStep = 500.0 / 3;  // 166.7 µs: marks, and what one value adds to a space
constexpr double kLeaderMark = 2.5 * kStep;
constexpr double kLeaderSpace = 5.0 / 3 * kStep;
constexpr double kZeroPeriod = kStep + kLeaderSpace;  // mark and space of a value 0
// A period is told from its neighbours a step away: within half a step it is
// theirs no more. The kernel's decoder takes each duration within the same.
constexpr double kMargin = 0.48 * kStep;
constexpr double kLongestMark = 450;  // a receiver stretches 167 µs marks by up to 150 µs
constexpr double kShortestEndSpace = 1000;
constexpr int kMostPairs = 16;
constexpr std::uint32_t kOemBits = 0x000c0000;
constexpr std::uint32_t kToggle = 0x8000;

// The value of a period at `scale`, or -1 when it is none of the four:
// further from each than `margin` µs.
int PairValue(double period, double scale, double margin) {
  const double steps = (period / scale - kZeroPeriod) / kStep;
  const long value = std::clamp(std::lround(steps), 0L, 3L);
  if (std::abs(steps - value) * kStep > margin) return -1;
  return static_cast<int>(value);
}

double Period(Durations d, std::size_t j) {
  return static_cast<double>(d[j]) + d[j + 1];
}

std::optional<Frame> MatchRcMm(Durations d, std::size_t at, const Context& /*context*/) {
  const auto leader = MatchLeader(d, at, kLeaderMark, kLeaderSpace);
  if (!leader) return std::nullopt;
  // The pairs end at the first space clearly too long for a value 3 (778 µs):
  // the leader's clock is only a first guess.
  const double shortest_end = kShortestEndSpace * leader->scale;
  std::size_t j = at + 2;
  int pairs = 0;
  for (;; j += 2, ++pairs) {
    if (j >= d.size() || d[j] > kLongestMark * leader->scale) return std::nullopt;
    if (j + 2 >= d.size() || d[j + 1] > shortest_end) break;
    if (pairs == kMostPairs) return std::nullopt;
  }
  if (pairs != 6 && pairs != 12 && pairs != 16) return std::nullopt;
  // The clock the pairs show together: the leader's is only a rough first
  // guess, by which each period is taken for its nearest value.
  double scale = leader->scale;
  for (const double margin : {kStep, kMargin}) {
    double total = 0;
    double nominal = 0;
    for (int k = 0; k < pairs; ++k) {
      const int value = PairValue(Period(d, at + 2 + 2 * k), scale, margin);
      if (value < 0) return std::nullopt;
      total += Period(d, at + 2 + 2 * k);
      nominal += kZeroPeriod + value * kStep;
    }
    scale = total / nominal;
  }
  std::uint32_t bits = 0;
  for (int k = 0; k < pairs; ++k) {
    const int value = PairValue(Period(d, at + 2 + 2 * k), scale, kMargin);
    if (value < 0) return std::nullopt;
    bits = bits << 2 | static_cast<std::uint32_t>(value);
  }
  IrCode code{IrProtocol::kRcMm12, bits};
  if (pairs == 12) code.protocol = IrProtocol::kRcMm24;
  if (pairs == 16) {
    code.protocol = IrProtocol::kRcMm32;
    if ((bits & kOemBits) != kOemBits) code.scancode = bits & ~kToggle;
  }
  return Frame{code, j + 1};
}

}  // namespace

std::vector<Matcher> RcMmMatchers() {
  return {{MatchRcMm, {LeaderStart(kLeaderMark, kLeaderSpace)}, 1}};
}

}  // namespace tavik::recognise
