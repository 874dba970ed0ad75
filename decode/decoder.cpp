// The decoder. Sums, differences and tolerance tests are formed in 80-bit
// extended precision and narrowed to double where the record keeps them: that
// decides the 0.1 ms tolerance for two-decimal values 0.1 apart. `Real` is the
// type that computes it: long double on x86, SoftExtended anywhere (see
// base/extended_float.h).
#include "decode/decoder.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <type_traits>

#include "base/extended_float.h"
#include "base/number_format.h"
#include "decode/decode_messages.h"

namespace tavik {
namespace {

constexpr double kInitialThreshold = 10.0;
constexpr double kInitialMin = 1000.0;
// Four distinct short durations are too many for a two-level bit code; the
// histogram's later entries would change nothing, so counting stops there.
constexpr std::size_t kTooManyEntries = 4;

// What the first two durations say about the frame; the record keeps it as
// its Protocol number.
enum class FrameShape : std::uint8_t {
  kUnknown = 0,
  kLeaderPair = 1,  // a mark and a space in the ratio 2:1 or 1:2 lead the bits
  kNoLeader = 2,    // the bits start at once
  kLongLeader = 3,  // one long duration leads; the bits are space first
};

// 0.1 ms, as close as extended precision holds it (the literal 0.1L).
template <class Real>
constexpr Real Tolerance() {
  if constexpr (std::is_same_v<Real, long double>) {
    return 0.1L;
  } else {
    return SoftExtended::FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCD);
  }
}

class FloatingPointFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value headed for a double field. One beyond a double's range cannot be
// kept, so the run ends with an overflow instead of storing infinity.
template <class Real>
double Narrow(Real value) {
  const auto narrowed = static_cast<double>(value);
  if (std::isinf(narrowed)) throw FloatingPointFailure(kOverflowMessage);
  return narrowed;
}

template <class Real>
double Ratio(double dividend, double divisor) {
  if (std::isnan(dividend) || std::isnan(divisor)) {
    throw FloatingPointFailure(kInvalidOperationMessage);
  }
  if (divisor == 0) {
    throw FloatingPointFailure(dividend == 0 ? kInvalidOperationMessage : kDivisionByZeroMessage);
  }
  return Narrow(static_cast<Real>(dividend) / divisor);
}

template <class Real>
bool WithinTolerance(double ratio, Real target) {
  return ratio + Tolerance<Real>() >= target && ratio - Tolerance<Real>() <= target;
}

template <class Real>
void AddToHistogramIn(TVITimeArray& histogram, double duration) {
  for (auto& entry : histogram) {
    if (entry.Time - Tolerance<Real>() < duration && entry.Time + Tolerance<Real>() > duration) {
      ++entry.Hits;
      return;
    }
  }
  histogram.push_back(TVITimeItem{1, duration});
}

// A mean while the walk runs: the field holds the sum, the counter its size.
template <class Real>
struct Mean {
  double& field;
  std::int32_t count = 0;

  void Add(double duration) {
    field = Narrow(static_cast<Real>(field) + duration);
    ++count;
  }
  void Finish() { field = count == 0 ? 0 : Narrow(static_cast<Real>(field) / count); }
};

template <class Real>
struct Means {
  explicit Means(TIRTime& r)
      : start0{r.Start0},
        start1{r.Start1},
        stop0{r.Stop0},
        stop1{r.Stop1},
        bit_s{r.BitS},
        bit0{r.Bit0},
        bit1{r.Bit1} {}
  Mean<Real> start0, start1, stop0, stop1, bit_s, bit0, bit1;
  void Finish() {
    for (Mean<Real>* mean : {&start0, &start1, &stop0, &stop1, &bit_s, &bit0, &bit1}) {
      mean->Finish();
    }
  }
};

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

// One run over a record, in three phases: the frame's shape from its first
// two durations, the bit threshold from the short durations, then the walk
// over the pairs that gives each duration its kind and the bits. Each phase
// writes its results into the record as it goes, so a failure leaves what the
// run had reached.
template <class Real>
class Analysis {
 public:
  explicit Analysis(TIRTime& record)
      : r_(record),
        items_(record.Times.data()),
        means_(record),
        n_(static_cast<std::int64_t>(std::min<std::size_t>(
            record.Times.size(), static_cast<std::size_t>(std::max(record.Count, 0))))) {}

  void Run() {
    r_.Protocol = static_cast<std::uint8_t>(FrameShape::kUnknown);
    r_.BitS = r_.Bit0 = r_.Bit1 = r_.Start0 = r_.Start1 = r_.Stop0 = r_.Stop1 = 0;
    r_.Threshold = kInitialThreshold;
    FindShape();
    FindBitThreshold();
    WalkPairs();
    means_.Finish();
  }

 private:
  [[nodiscard]] double T(std::int64_t i) const { return items_[i].Time; }
  [[nodiscard]] std::uint8_t KindOf(std::int64_t i) const { return items_[i].Kind; }
  void SetKind(std::int64_t i, std::uint8_t kind) { items_[i].Kind = kind; }
  [[nodiscard]] FrameShape Shape() const { return static_cast<FrameShape>(r_.Protocol); }
  void SetShape(FrameShape shape) { r_.Protocol = static_cast<std::uint8_t>(shape); }

  // The leader, if any, and the threshold below which a duration is part of a bit.
  void FindShape() {
    if (n_ < 3) return;
    const double ratio = Ratio<Real>(T(0), T(1));
    if (WithinTolerance<Real>(ratio, 2) || WithinTolerance<Real>(ratio, Real(0.5))) {
      means_.start0.Add(T(0));
      SetKind(0, kKindStart);
      means_.start1.Add(T(1));
      SetKind(1, kKindStart);
      const double shorter = r_.Start1 < r_.Start0 ? r_.Start1 : r_.Start0;
      r_.Threshold = Narrow(shorter - Tolerance<Real>());
      SetShape(FrameShape::kLeaderPair);
      first_bit_ = 2;
    } else if (ratio < 1.5) {
      SetShape(FrameShape::kNoLeader);
    } else if (ratio > 4.5) {
      SetShape(FrameShape::kLongLeader);
      means_.start0.Add(T(0));
      SetKind(0, kKindStart);
      r_.Threshold = Narrow(T(0) - Tolerance<Real>());
      first_bit_ = 1;
    }
  }

  // Midway between the shortest and the longest short duration; with three
  // distinct short durations, the shortest is taken for noise and left out.
  void FindBitThreshold() {
    double min = kInitialMin;
    double max = 0.0;
    TVITimeArray histogram;
    for (std::int64_t i = first_bit_; i < n_; ++i) {
      const double t = T(i);
      if (!(t < r_.Threshold)) continue;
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
        AddToHistogramIn<Real>(histogram, t);
      }
    }
    if (histogram.size() >= kTooManyEntries) {
      SetShape(FrameShape::kUnknown);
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
    r_.BitThreshold = Narrow((static_cast<Real>(max) + min) / 2);
  }

  void WalkPairs() {
    r_.Logic.clear();
    r_.LogicHex.clear();
    BitWriter bits(r_);
    // Fixed for the walk; kept at hand, as each byte written may alias the record.
    TIRTimeItem* const items = items_;
    const std::int64_t n = n_;
    const double threshold = r_.Threshold;
    const double bit_threshold = r_.BitThreshold;
    const bool long_leader = Shape() == FrameShape::kLongLeader;
    for (std::int64_t i = first_bit_; i < n; i += 2) {
      const std::int64_t j = i + 1;
      const bool bit_follows = j < n && items[j].Time < threshold;
      if (!long_leader || bit_follows) means_.bit_s.Add(items[i].Time);
      items[i].Kind = kKindBit;

      if (bit_follows) {
        items[j].Kind = kKindBit;
        const bool one = !(items[j].Time < bit_threshold);
        (one ? means_.bit1 : means_.bit0).Add(items[j].Time);
        bits.Append(one);
        if (bits.GroupFull() || j + 2 >= n) bits.CloseGroup();
      } else if (long_leader) {
        i = EndLongLeaderFrame(i);
      } else {
        i = EndFrame(i);
      }
    }
  }

  // A long-leader frame ends with a lone duration; a long one after it leads
  // the next frame. Returns the index the walk has reached.
  std::int64_t EndLongLeaderFrame(std::int64_t i) {
    const std::int64_t j = i + 1;
    means_.stop1.Add(T(i));
    SetKind(i, kKindStop);
    r_.Logic += "- ";
    if (j < n_ && T(j) > r_.Threshold) {
      means_.start0.Add(T(j));
      SetKind(j, kKindStart);
      return i;
    }
    return i - 1;  // the trailing duration leads the next pair
  }

  // Any other frame ends with a stop pair, perhaps followed by a new frame's
  // leader. Returns the index the walk has reached.
  std::int64_t EndFrame(std::int64_t i) {
    const std::int64_t j = i + 1;
    means_.stop0.Add(T(i));
    SetKind(i, kKindStop);
    if (j < n_) {
      means_.stop1.Add(T(j));
      SetKind(j, kKindStop);
      r_.Logic += "- ";
    }
    // A new frame's leader, recognised only when the first frame had one.
    if (KindOf(0) == kKindStart && j + 1 < n_ &&
        T(j + 1) > static_cast<Real>(T(0)) - Tolerance<Real>()) {
      means_.start0.Add(T(j + 1));
      SetKind(j + 1, kKindStart);
      ++i;
      if (j + 2 < n_ && KindOf(1) == kKindStart) {
        means_.start1.Add(T(j + 2));
        SetKind(j + 2, kKindStart);
        ++i;
      }
    }
    return i;
  }

  TIRTime& r_;
  TIRTimeItem* const items_;  // the record's durations, which the run never resizes
  Means<Real> means_;
  const std::int64_t n_;
  std::int64_t first_bit_ = 0;
};

template <class Real>
void DecodeIn(TIRTime& record, Prompter& prompter) {
  try {
    Analysis<Real>(record).Run();
  } catch (const std::exception& failure) {
    prompter.ShowError(failure.what());
  }
}

}  // namespace

void AddToHistogram(TVITimeArray& histogram, double duration) {
  AddToHistogramIn<Extended>(histogram, duration);
}

void Decode(TIRTime& record, Prompter& prompter) {
  DecodeIn<Extended>(record, prompter);
}

void DecodeInSoftware(TIRTime& record, Prompter& prompter) {
  DecodeIn<SoftExtended>(record, prompter);
}

}  // namespace tavik
