// Sony's pulse-width protocol: a 2.4 ms leader, then bits whose mark is 0.6 ms
// for a 0 and 1.2 ms for a 1, each followed by a 0.6 ms space, LSB first.
// 12, 15 or 20 bits: 7 command bits, the device, and for 20 bits 8 extended bits.
#include <cstdint>

#include "decode/code_matchers.h"

namespace tavik::recognise {
namespace {

constexpr double kLeaderMark = 2400;
constexpr double kUnit = 600;
constexpr double kZeroPeriod = 2 * kUnit;
constexpr double kOnePeriod = 3 * kUnit;
constexpr double kMinGap = 3000;
constexpr int kMostBits = 20;
// The kernel takes each mark and space within half a unit; just under that
// keeps a 0 from passing for a 1, as bits are told by their periods here.
constexpr double kMargin = 290;

std::optional<Frame> MatchSony(Durations d, std::size_t at, const Context& /*context*/) {
  const auto leader = MatchLeader(d, at, kLeaderMark, kUnit);
  if (!leader) return std::nullopt;
  const double scale = leader->scale;
  std::uint32_t bits = 0;
  int count = 0;
  double stretch_sum = 0;  // how much longer each mark came out than its nominal length
  std::size_t j = at + 2;
  for (;; j += 2) {
    if (j >= d.size() || count == kMostBits) return std::nullopt;
    const double mark = d[j] / scale;
    if (mark < 0.5 * kUnit || mark > 2 * kUnit + 400) return std::nullopt;
    if (EndsFrame(d, j + 1, kMinGap, scale)) break;
    // The period decides, as the stretch of the mark is taken from the space.
    const double period = (static_cast<double>(d[j]) + d[j + 1]) / scale;
    const double space = d[j + 1] / scale;
    if (period < 0.75 * kZeroPeriod || period > 1.25 * kOnePeriod) return std::nullopt;
    if (space < 0.4 * kUnit || space > 1.5 * kUnit) return std::nullopt;
    const bool one = period >= (kZeroPeriod + kOnePeriod) / 2;
    bits |= static_cast<std::uint32_t>(one) << count++;
    stretch_sum += mark - (one ? 2 * kUnit : kUnit);
  }
  if (!PeriodsFit(d, at + 2, bits, count, kZeroPeriod, kOnePeriod, kMargin)) return std::nullopt;
  // The last mark has no space after it: the stretch of the others, or of the
  // leader's when it is the only one, tells its length.
  const double stretch = count > 0 ? stretch_sum / count : leader->shift / scale;
  const double last = d[j] / scale - stretch;
  bits |= static_cast<std::uint32_t>(last >= 1.5 * kUnit) << count++;

  IrCode code;
  const std::uint32_t command = LsbFirst(bits, 0, 7);
  switch (count) {
    case 12:
      code = {IrProtocol::kSony12, LsbFirst(bits, 7, 5) << 16 | command};
      break;
    case 15:
      code = {IrProtocol::kSony15, LsbFirst(bits, 7, 8) << 16 | command};
      break;
    case 20:
      code = {IrProtocol::kSony20,
              LsbFirst(bits, 7, 5) << 16 | LsbFirst(bits, 12, 8) << 8 | command};
      break;
    default:
      return std::nullopt;
  }
  return Frame{code, j + 1};
}

}  // namespace

std::vector<Matcher> SonyMatchers() {
  return {{MatchSony, {LeaderStart(kLeaderMark, kUnit)}, 1}};
}

}  // namespace tavik::recognise
