// Timer data conversion. The text is consumed through a moving view, so no
// remaining text is copied per pair.
#include "decode/timer_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// A plain hexadecimal token of up to 32 bits; bit 31 makes it negative, and
// anything else is -1.
std::int32_t ReadHexToken(std::string_view token) {
  if (token.empty()) return -1;
  std::uint64_t value = 0;
  for (const char c : token) {
    const int digit = HexDigit(c);
    if (digit < 0) return -1;
    value = value * 16 + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFull) return -1;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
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
  // A token runs up to the next blank, which goes with it.
  const auto take_token = [&]() {
    while (p < end && IsBlankOrControl(*p)) ++p;
    const char* const begin = p;
    while (p < end && *p != ' ') ++p;
    const std::string_view token(begin, static_cast<std::size_t>(p - begin));
    if (p < end) ++p;
    return token;
  };
  HexPair pair;
  pair.high = take_token();
  pair.low = take_token();
  text = std::string_view(p, static_cast<std::size_t>(end - p));
  const std::int32_t high = ReadHexToken(pair.high);
  const std::int32_t low = ReadHexToken(pair.low);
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

// Durations formatted once per count: a capture repeats a handful of counts.
// Slots are chosen by the count's low bits; each keeps the last count it held.
class FormattedCounts {
 public:
  const std::string& Text(std::int32_t count, double duration) {
    Slot& slot = slots_[static_cast<std::uint32_t>(count) % slots_.size()];
    if (!slot.used || slot.count != count) {
      slot.used = true;
      slot.count = count;
      slot.text = FormatFixed(duration, 2);
    }
    return slot.text;
  }

 private:
  struct Slot {
    bool used = false;
    std::int32_t count = 0;
    std::string text;
  };
  std::vector<Slot> slots_ = std::vector<Slot>(256);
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
  return static_cast<double>(static_cast<long double>(period_seconds) * 1000);
}

std::string ConvertTimerData(std::string_view timer_data, double period_seconds,
                             Prompter& prompter) {
  const double tick_ms = TickLengthMs(period_seconds);
  std::string line;
  // A pair of tokens ("01 85 ") makes about as many characters of durations («/9.00»).
  line.reserve(timer_data.size() + kLongestItem);
  std::string_view rest = timer_data;
  FormattedCounts formatted;
  int letter = 1;
  for (std::int64_t index = 0;; ++index) {
    const HexPair pair = TakeHexPair(rest);
    const std::int32_t count = pair.count;
    if (count < 0) {
      prompter.ShowError(FillPattern(kDataErrorPattern, {ShownPair(pair), std::to_string(index)}));
      break;
    }
    const auto duration = static_cast<double>(static_cast<long double>(count) * tick_ms);
    if (!std::isfinite(duration)) {
      prompter.ShowError(FillPattern(kPeriodOverflowPattern, {FormatRoundTrip(period_seconds)}));
      return {};
    }
    const bool dropped = index == 0 && duration > kQuestionAboveMs &&
                         prompter.AskYesNo(FillPattern(
                             kIgnoreFirstPattern, {ShownPair(pair), FormatFixed(duration, 2)}));
    if (!dropped) {
      line += MarkLetters[static_cast<std::size_t>(letter)];
      line += formatted.Text(count, duration);
      letter = 1 - letter;
    }
    if (rest.empty()) break;
  }
  if (!rest.empty()) prompter.ShowError(ElideText(rest, kShownTokenCharacters));
  return line;
}

}  // namespace tavik
