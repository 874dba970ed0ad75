// The decoder. Sums, differences and tolerance tests are formed in long double
// (x87 extended on this platform) and narrowed to double where the record keeps
// them: that decides the 0.1 ms tolerance for two-decimal values 0.1 apart.
#include "decode/decoder.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include "base/number_format.h"
#include "decode/decode_messages.h"

// The thresholds and means are formed in x87 extended precision; in double some
// sums and tolerance tests round the other way and the bits come out different.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Tavik's decoder needs long double to be the x87 80-bit extended type "
              "(64-bit mantissa); this compiler's long double is not. Build for x86 or "
              "x86-64 with GCC or Clang.");

namespace tavik {
namespace {

constexpr long double kTolerance = 0.1L;
constexpr double kInitialThreshold = 10.0;
constexpr double kInitialMin = 1000.0;
// Four distinct short durations are too many for a two-level bit code; the
// histogram's later entries would change nothing, so counting stops there.
constexpr std::size_t kTooManyEntries = 4;

class FloatingPointFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value headed for a double field. One beyond a double's range cannot be
// kept, so the run ends with an overflow instead of storing infinity.
double Narrow(long double value) {
  const auto narrowed = static_cast<double>(value);
  if (std::isinf(narrowed)) throw FloatingPointFailure(kOverflowMessage);
  return narrowed;
}

double Ratio(double dividend, double divisor) {
  if (std::isnan(dividend) || std::isnan(divisor)) {
    throw FloatingPointFailure(kInvalidOperationMessage);
  }
  if (divisor == 0) {
    throw FloatingPointFailure(dividend == 0 ? kInvalidOperationMessage : kDivisionByZeroMessage);
  }
  return Narrow(static_cast<long double>(dividend) / divisor);
}

// A mean while the walk runs: the field holds the sum, the counter its size.
struct Mean {
  double& field;
  std::int32_t count = 0;

  void Add(double duration) {
    field = Narrow(static_cast<long double>(field) + duration);
    ++count;
  }
  void Finish() { field = count == 0 ? 0 : Narrow(static_cast<long double>(field) / count); }
};

struct Means {
  explicit Means(TIRTime& r)
      : start0{r.Start0},
        start1{r.Start1},
        stop0{r.Stop0},
        stop1{r.Stop1},
        bit_s{r.BitS},
        bit0{r.Bit0},
        bit1{r.Bit1} {}
  Mean start0, start1, stop0, stop1, bit_s, bit0, bit1;
  void Finish() {
    for (Mean* mean : {&start0, &start1, &stop0, &stop1, &bit_s, &bit0, &bit1}) mean->Finish();
  }
};

bool WithinTolerance(double ratio, long double target) {
  return ratio + kTolerance >= target && ratio - kTolerance <= target;
}

// Bits go into the accumulator from the top, so a group closed early keeps them there.
class BitWriter {
 public:
  explicit BitWriter(TIRTime& record) : record_(record) {}
  void Append(bool one) {
    record_.Logic += one ? '1' : '0';
    if (one) accumulator_ = static_cast<std::uint8_t>(accumulator_ + (1u << (8 - place_)));
    ++place_;
  }
  [[nodiscard]] bool GroupFull() const { return place_ > 8; }
  void CloseGroup() {
    record_.Logic += ' ';
    record_.LogicHex += "0x";
    record_.LogicHex += FormatHexByte(accumulator_);
    record_.LogicHex += ' ';
    accumulator_ = 0;
    place_ = 1;
  }

 private:
  TIRTime& record_;
  std::uint8_t accumulator_ = 0;
  int place_ = 1;  // the place in the group that the next bit takes, 1 to 8
};

void Analyse(TIRTime& r) {
  r.Protocol = 0;
  r.BitS = r.Bit0 = r.Bit1 = r.Start0 = r.Start1 = r.Stop0 = r.Stop1 = 0;
  r.Threshold = kInitialThreshold;
  Means means(r);
  std::int64_t start = 0;

  auto& items = r.Times;
  const auto n = static_cast<std::int64_t>(
      std::min<std::size_t>(items.size(), static_cast<std::size_t>(std::max(r.Count, 0))));
  const auto T = [&](std::int64_t i) { return items[static_cast<std::size_t>(i)].Time; };
  const auto SetKind = [&](std::int64_t i, std::uint8_t kind) {
    items[static_cast<std::size_t>(i)].Kind = kind;
  };
  const auto KindOf = [&](std::int64_t i) { return items[static_cast<std::size_t>(i)].Kind; };

  // Framing shape from the first two durations.
  if (n >= 3) {
    const double ratio = Ratio(T(0), T(1));
    if (WithinTolerance(ratio, 2.0L) || WithinTolerance(ratio, 0.5L)) {
      means.start0.Add(T(0));
      SetKind(0, kKindStart);
      means.start1.Add(T(1));
      SetKind(1, kKindStart);
      r.Threshold =
          r.Start1 < r.Start0 ? Narrow(r.Start1 - kTolerance) : Narrow(r.Start0 - kTolerance);
      r.Protocol = 1;
      start = 2;
    } else if (ratio < 1.5) {
      r.Protocol = 2;
    } else if (ratio > 4.5) {
      r.Protocol = 3;
      means.start0.Add(T(0));
      SetKind(0, kKindStart);
      r.Threshold = Narrow(T(0) - kTolerance);
      start = 1;
    }
  }

  // Short-duration statistics and the bit threshold.
  double min = kInitialMin;
  double max = 0.0;
  TVITimeArray histogram;
  for (std::int64_t i = start; i < n; ++i) {
    const double t = T(i);
    if (!(t < r.Threshold)) continue;
    if (t < min) min = t;
    if (t > max) max = t;
    if (histogram.size() >= kTooManyEntries) continue;
    // A capture repeats a few values. A value that opened an entry lands in it
    // again: no entry before it took the value then, and entries are only added
    // behind. So the tolerance search is needed only for other values.
    std::size_t entry = 0;
    while (entry < histogram.size() && histogram[entry].Time != t) ++entry;
    if (entry < histogram.size()) {
      ++histogram[entry].Hits;
    } else {
      AddToHistogram(histogram, t);
    }
  }
  if (histogram.size() >= kTooManyEntries) {
    r.Protocol = 0;
  } else if (histogram.size() == 3) {
    double smallest = kInitialMin;
    for (const auto& entry : histogram) {
      if (entry.Time < smallest) smallest = entry.Time;
    }
    min = kInitialMin;
    for (const auto& entry : histogram) {
      if (entry.Time > smallest && entry.Time < min) min = entry.Time;
    }
  }
  r.BitThreshold = Narrow((static_cast<long double>(max) + min) / 2);

  // Pair walk.
  r.Logic.clear();
  r.LogicHex.clear();
  BitWriter bits(r);
  for (std::int64_t i = start; i < n; i += 2) {
    const std::int64_t j = i + 1;
    const bool bit_follows = j < n && T(j) < r.Threshold;
    if (r.Protocol != 3 || bit_follows) means.bit_s.Add(T(i));
    SetKind(i, kKindBit);

    if (bit_follows) {
      SetKind(j, kKindBit);
      const bool one = !(T(j) < r.BitThreshold);
      (one ? means.bit1 : means.bit0).Add(T(j));
      bits.Append(one);
      if (bits.GroupFull() || j + 2 >= n) bits.CloseGroup();
    } else if (r.Protocol == 3) {
      means.stop1.Add(T(i));
      SetKind(i, kKindStop);
      r.Logic += "- ";
      if (j < n && T(j) > r.Threshold) {
        means.start0.Add(T(j));
        SetKind(j, kKindStart);
      } else {
        --i;  // the trailing duration leads the next pair
      }
    } else {
      means.stop0.Add(T(i));
      SetKind(i, kKindStop);
      if (j < n) {
        means.stop1.Add(T(j));
        SetKind(j, kKindStop);
        r.Logic += "- ";
      }
      // A new frame's leader, recognised only when the first frame had one.
      if (KindOf(0) == kKindStart && j + 1 < n &&
          T(j + 1) > static_cast<long double>(T(0)) - kTolerance) {
        means.start0.Add(T(j + 1));
        SetKind(j + 1, kKindStart);
        ++i;
        if (j + 2 < n && KindOf(1) == kKindStart) {
          means.start1.Add(T(j + 2));
          SetKind(j + 2, kKindStart);
          ++i;
        }
      }
    }
  }
  means.Finish();
}

}  // namespace

void AddToHistogram(TVITimeArray& histogram, double duration) {
  for (auto& entry : histogram) {
    if (entry.Time - kTolerance < duration && entry.Time + kTolerance > duration) {
      ++entry.Hits;
      return;
    }
  }
  histogram.push_back(TVITimeItem{1, duration});
}

void Decode(TIRTime& record, Prompter& prompter) {
  try {
    Analyse(record);
  } catch (const std::exception& failure) {
    prompter.ShowError(failure.what());
  }
}

}  // namespace tavik
