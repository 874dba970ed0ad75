// Timer data conversion. The text is consumed through a moving view, so no
// remaining text is copied per pair.
#include "decode/timer_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/extended_float.h"
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/text.h"
#include "decode/decode_messages.h"
#include "decode/ir_time.h"

namespace tavik {
namespace {

constexpr double kQuestionAboveMs = 100.0;
constexpr std::size_t kLongestItem = 16;  // a letter and a duration of a common length
// A message shows this much of a token, so pasted garbage makes no huge box.
constexpr std::size_t kShownTokenCharacters = 64;

// The value of each byte as a hexadecimal digit, -1 for any other byte.
constexpr auto kHexDigits = [] {
  std::array<std::int8_t, 256> digits{};
  digits.fill(-1);
  for (int i = 0; i < 10; ++i)
    digits[static_cast<std::size_t>('0' + i)] = static_cast<std::int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    digits[static_cast<std::size_t>('A' + i)] = static_cast<std::int8_t>(10 + i);
    digits[static_cast<std::size_t>('a' + i)] = static_cast<std::int8_t>(10 + i);
  }
  return digits;
}();

int HexDigit(char c) {
  return kHexDigits[static_cast<unsigned char>(c)];
}

struct HexPair {
  std::string_view high;
  std::string_view low;
  std::int32_t count = -1;  // negative when the pair is not valid
};

// ParseHexPair without building the pair's text, which only a message needs.
// Walked with plain pointers: it runs once for every count of a capture.
HexPair TakeHexPair(std::string_view& text) {
  const char* p = text.data();
  const char* end = p + text.size();
  // The text trimmed on both ends; the right end stays trimmed after that.
  while (end > p && IsBlankOrControl(end[-1])) --end;
  // A token runs up to the next blank, which goes with it. Its value is read
  // on the way, as ReadHexToken would read it.
  const auto take_token = [&](std::int32_t& value) {
    while (p < end && IsBlankOrControl(*p)) ++p;
    const char* const begin = p;
    std::uint32_t read = 0;
    bool valid = p < end && *p != ' ';  // an empty token is not
    for (; p < end && *p != ' '; ++p) {
      const int digit = HexDigit(*p);
      // Not a digit, or more than 32 bits: the rest of the token is only passed.
      if (digit < 0 || read > 0x0FFFFFFFu) {
        valid = false;
        while (p < end && *p != ' ') ++p;
        break;
      }
      read = read * 16 + static_cast<std::uint32_t>(digit);
    }
    value = valid ? static_cast<std::int32_t>(read) : -1;
    const std::string_view token(begin, static_cast<std::size_t>(p - begin));
    if (p < end) ++p;
    return token;
  };
  HexPair pair;
  std::int32_t high = -1;
  std::int32_t low = -1;
  pair.high = take_token(high);
  pair.low = take_token(low);
  text = std::string_view(p, static_cast<std::size_t>(end - p));
  const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 8);
  if (shifted < 0 || low < 0) return pair;
  pair.count = static_cast<std::int32_t>(static_cast<std::uint32_t>(shifted) +
                                         static_cast<std::uint32_t>(low));
  return pair;
}

// A pair's text as a message shows it: each token cut to its first characters.
std::string ShownPair(const HexPair& pair) {
  return ElideText(pair.high, kShownTokenCharacters) + ' ' +
         ElideText(pair.low, kShownTokenCharacters);
}

// Each count's duration, and its text, worked out once: a capture repeats a
// handful of counts. Slots are chosen by the count's low bits; each keeps the
// last count it held.
class CountDurations {
 public:
  explicit CountDurations(double tick_ms) : tick_ms_(tick_ms) {}

  struct Duration {
    std::int32_t count = -1;
    double ms = 0;
    std::string text;  // "%0.2f"; empty when `ms` is not finite
  };

  const Duration& Of(std::int32_t count) {
    Duration& slot = slots_[static_cast<std::uint32_t>(count) % slots_.size()];
    if (slot.count != count) {
      slot.count = count;
      // Rounded first to extended precision, as the durations always were.
      slot.ms = static_cast<double>(static_cast<Extended>(count) * tick_ms_);
      slot.text = std::isfinite(slot.ms) ? FormatFixed(slot.ms, 2) : std::string();
    }
    return slot;
  }

 private:
  double tick_ms_;
  std::vector<Duration> slots_ = std::vector<Duration>(256);
};

// The line is written into a block on the stack and appended a block at a time.
class LineWriter {
 public:
  explicit LineWriter(std::string& line) : line_(line) {}
  ~LineWriter() { Flush(); }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void Add(char letter, const std::string& number) {
    if (1 + number.size() > static_cast<std::size_t>(block_ + sizeof block_ - at_)) {
      Flush();
      if (1 + number.size() > sizeof block_) {
        line_ += letter;
        line_ += number;
        return;
      }
    }
    *at_++ = letter;
    std::memcpy(at_, number.data(), number.size());
    at_ += number.size();
  }

  void Flush() {
    line_.append(block_, at_);
    at_ = block_;
  }

 private:
  std::string& line_;
  char block_[4096];
  char* at_ = block_;
};

}  // namespace

std::int32_t ParseHexPair(std::string_view& text, std::string& pair_text) {
  const HexPair pair = TakeHexPair(text);
  pair_text.assign(pair.high);
  pair_text += ' ';
  pair_text += pair.low;
  return pair.count;
}

double TickLengthMs(double period_seconds) {
  return static_cast<double>(static_cast<Extended>(period_seconds) * 1000);
}

std::string ConvertTimerData(std::string_view timer_data, double period_seconds,
                             Prompter& prompter) {
  const double tick_ms = TickLengthMs(period_seconds);
  std::string line;
  // A pair of tokens ("01 85 ") makes about as many characters of durations («/9.00»).
  line.reserve(timer_data.size() + kLongestItem);
  std::string_view rest = timer_data;
  CountDurations durations(tick_ms);
  {
    LineWriter writer(line);
    int letter = 1;
    for (std::int64_t index = 0;; ++index) {
      const HexPair pair = TakeHexPair(rest);
      if (pair.count < 0) {
        prompter.ShowError(
            FillPattern(kDataErrorPattern, {ShownPair(pair), std::to_string(index)}));
        break;
      }
      const CountDurations::Duration& duration = durations.Of(pair.count);
      if (!std::isfinite(duration.ms)) {
        prompter.ShowError(FillPattern(kPeriodOverflowPattern, {FormatRoundTrip(period_seconds)}));
        return {};
      }
      const bool dropped =
          index == 0 && duration.ms > kQuestionAboveMs &&
          prompter.AskYesNo(FillPattern(kIgnoreFirstPattern, {ShownPair(pair), duration.text}));
      if (!dropped) {
        writer.Add(MarkLetters[static_cast<std::size_t>(letter)], duration.text);
        letter = 1 - letter;
      }
      if (rest.empty()) break;
    }
  }
  if (!rest.empty()) prompter.ShowError(ElideText(rest, kShownTokenCharacters));
  return line;
}

}  // namespace tavik
