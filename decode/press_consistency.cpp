// Checking presses of one key against each other.
#include "decode/press_consistency.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

#include "base/number_format.h"

namespace tavik {
namespace {

const FrameBits* KeyFrame(const DecodedCapture& press) {
  return press.frames.empty() ? nullptr : &press.frames.front();
}

std::string CodeOf(const FrameBits& frame) {
  return frame.code ? CodeText(*frame.code) : "";
}

// The value most presses give, the earliest on a tie; presses without a key frame give none.
template <class Value, class Of>
Value MostCommon(std::span<const DecodedCapture> presses, Of of) {
  std::map<Value, std::size_t> counts;
  Value best{};
  std::size_t best_count = 0;
  for (const DecodedCapture& press : presses) {
    const FrameBits* frame = KeyFrame(press);
    if (!frame) continue;
    const Value value = of(*frame);
    const std::size_t count = ++counts[value];
    if (count > best_count) {
      best = value;
      best_count = count;
    }
  }
  return best;
}

std::string Ms(double ms) {
  return FormatFixed(ms, 2) + " ms";
}

std::string Quoted(const std::string& code) {
  return code.empty() ? "no code" : code;
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(left - a.begin());
}

void CheckDurations(std::span<const DecodedCapture> presses, std::size_t length,
                    double tolerance_ms, PressConsistency& out) {
  out.spread.assign(length, DurationSpread{});
  std::vector<double> medians(length, 0);
  std::vector<double> values;
  values.reserve(presses.size());
  for (std::size_t place = 0; place < length; ++place) {
    values.clear();
    for (const DecodedCapture& press : presses) {
      const FrameBits* frame = KeyFrame(press);
      if (frame && frame->count == length)
        values.push_back(press.durations_ms[frame->first + place]);
    }
    if (values.empty()) continue;
    DurationSpread& spread = out.spread[place];
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    spread.min_ms = *low;
    spread.max_ms = *high;
    double sum = 0;
    for (const double t : values) sum += t;
    spread.mean_ms = sum / static_cast<double>(values.size());
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    medians[place] = *middle;
  }
  for (std::size_t p = 0; p < presses.size(); ++p) {
    const FrameBits* frame = KeyFrame(presses[p]);
    if (!frame || frame->count != length) continue;
    for (std::size_t place = 0; place < length; ++place) {
      const double t = presses[p].durations_ms[frame->first + place];
      if (std::abs(t - medians[place]) > tolerance_ms) {
        out.outliers.push_back({p, place,
                                "duration " + std::to_string(place) + " is " + Ms(t) +
                                    " where most are " + Ms(medians[place])});
      }
    }
  }
}

}  // namespace

PressConsistency CheckPresses(std::span<const DecodedCapture> presses, double tolerance_ms) {
  PressConsistency result;
  result.code = MostCommon<std::string>(presses, CodeOf);
  result.bits = MostCommon<std::string>(presses, [](const FrameBits& f) { return f.bits; });
  const std::size_t length =
      MostCommon<std::size_t>(presses, [](const FrameBits& f) { return f.count; });
  std::vector<PressOutlier> shape;
  for (std::size_t p = 0; p < presses.size(); ++p) {
    const FrameBits* frame = KeyFrame(presses[p]);
    if (!frame) {
      result.same_code = result.same_bits = false;
      shape.push_back({p, std::nullopt, "holds no frame"});
      continue;
    }
    if (CodeOf(*frame) != result.code) {
      result.same_code = false;
      shape.push_back(
          {p, std::nullopt,
           "reads " + Quoted(CodeOf(*frame)) + " where most read " + Quoted(result.code)});
    }
    if (frame->bits != result.bits) {
      result.same_bits = false;
      const std::size_t place = FirstDifference(frame->bits, result.bits);
      shape.push_back({p, place,
                       frame->bits.size() == result.bits.size()
                           ? "bit " + std::to_string(place) + " differs from most presses'"
                           : std::to_string(frame->bits.size()) + " bits where most read " +
                                 std::to_string(result.bits.size())});
    }
    if (frame->count != length) {
      shape.push_back(
          {p, std::nullopt,
           std::to_string(frame->count) + " durations where most have " + std::to_string(length)});
    }
  }
  CheckDurations(presses, length, tolerance_ms, result);
  // Press by press, each press's code and bits before its durations.
  std::vector<PressOutlier> durations = std::move(result.outliers);
  result.outliers.clear();
  std::merge(shape.begin(), shape.end(), durations.begin(), durations.end(),
             std::back_inserter(result.outliers),
             [](const PressOutlier& a, const PressOutlier& b) { return a.press < b.press; });
  return result;
}

}  // namespace tavik
