// Timer data conversion. The text is consumed through a moving view, so no
// remaining text is copied per pair.
#include "decode/timer_data.h"

#include <unordered_map>

#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/text.h"
#include "decode/decode_messages.h"
#include "decode/ir_time.h"

namespace tavik {
namespace {

constexpr double kQuestionAboveMs = 100.0;
// A message shows this much of a token, so pasted garbage makes no huge box.
constexpr std::size_t kShownTokenCharacters = 64;

std::string_view TakeToken(std::string_view& text) {
  const auto blank = text.find(' ');
  if (blank == std::string_view::npos) {
    const std::string_view token = text;
    text = {};
    return token;
  }
  const std::string_view token = text.substr(0, blank);
  text.remove_prefix(blank + 1);
  return token;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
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

// A pair's text as a message shows it: each token cut to its first characters.
std::string ShownPair(std::string_view pair_text) {
  const auto blank = pair_text.find(' ');
  return ElideText(pair_text.substr(0, blank), kShownTokenCharacters) + ' ' +
         ElideText(pair_text.substr(blank + 1), kShownTokenCharacters);
}

}  // namespace

std::int32_t ParseHexPair(std::string_view& text, std::string& pair_text) {
  text = TrimView(text);
  const std::string_view high_token = TakeToken(text);
  text = TrimView(text);
  const std::string_view low_token = TakeToken(text);
  pair_text.assign(high_token);
  pair_text += ' ';
  pair_text += low_token;

  const std::int32_t high = ReadHexToken(high_token);
  const std::int32_t low = ReadHexToken(low_token);
  const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(high) << 8);
  if (shifted < 0 || low < 0) return -1;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(shifted) +
                                   static_cast<std::uint32_t>(low));
}

double TickLengthMs(double period_seconds) {
  return static_cast<double>(static_cast<long double>(period_seconds) * 1000);
}

std::string ConvertTimerData(std::string_view timer_data, double tick_ms, Prompter& prompter) {
  std::string line;
  std::string pair_text;
  std::string_view rest = timer_data;
  // A capture repeats a handful of counts; each is formatted once.
  std::unordered_map<std::int32_t, std::string> formatted;
  int letter = 1;
  for (std::int64_t index = 0;; ++index) {
    const std::int32_t count = ParseHexPair(rest, pair_text);
    if (count < 0) {
      prompter.ShowError(
          FillPattern(kDataErrorPattern, {ShownPair(pair_text), std::to_string(index)}));
      break;
    }
    const auto duration = static_cast<double>(static_cast<long double>(count) * tick_ms);
    const bool dropped =
        index == 0 && duration > kQuestionAboveMs &&
        prompter.AskYesNo(
            FillPattern(kIgnoreFirstPattern, {ShownPair(pair_text), FormatFixed(duration, 2)}));
    if (!dropped) {
      auto [entry, added] = formatted.try_emplace(count);
      if (added) entry->second = FormatFixed(duration, 2);
      line += MarkLetters[static_cast<std::size_t>(letter)];
      line += entry->second;
      letter = 1 - letter;
    }
    if (rest.empty()) break;
  }
  if (!rest.empty()) prompter.ShowError(ElideText(rest, kShownTokenCharacters));
  return line;
}

}  // namespace tavik
