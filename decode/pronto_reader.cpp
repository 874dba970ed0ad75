// Pronto hex read into its train.
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "decode/format_readers.h"

namespace tavik {
namespace {

// The Pronto clock: a frequency word of N gives a carrier period of N times this.
constexpr double kProntoUnitUs = 0.241246;
constexpr std::size_t kHeaderWords = 4;

std::optional<std::uint16_t> ProntoWord(std::string_view word) {
  if (word.size() != 4) return std::nullopt;
  std::uint16_t value = 0;
  for (const char c : word) {
    const char upper = UpperAscii(c);
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (upper >= 'A' && upper <= 'F') {
      digit = upper - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = static_cast<std::uint16_t>(value * 16 + digit);
  }
  return value;
}

struct Word {
  std::string_view text;
  std::size_t offset = 0;
};

// The next blank-separated word from `at`, or an empty one at the end.
Word NextWord(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsBlankOrControl(text[at])) ++at;
  const std::size_t start = at;
  while (at < text.size() && !IsBlankOrControl(text[at])) ++at;
  return {text.substr(start, at - start), start};
}

}  // namespace

bool IsProntoText(std::string_view text) {
  std::size_t at = 0;
  const Word type = NextWord(text, at);
  if (type.text != "0000" && type.text != "0100") return false;
  for (std::size_t i = 1; i < kHeaderWords; ++i) {
    if (!ProntoWord(NextWord(text, at).text)) return false;
  }
  return true;
}

TrainsReading ReadPronto(std::string_view text) {
  std::size_t at = 0;
  std::uint16_t header[kHeaderWords] = {};
  for (std::size_t i = 0; i < kHeaderWords; ++i) {
    const Word word = NextWord(text, at);
    const auto value = ProntoWord(word.text);
    if (!value) {
      return ExpectedAt(LineOf(text, word.offset),
                        i == 0 ? "a Pronto code starting 0000 (learned) or 0100 (unmodulated)"
                               : "a Pronto word of four hex digits",
                        word.text.empty() ? "the end" : word.text);
    }
    header[i] = *value;
  }
  if (header[0] != 0x0000 && header[0] != 0x0100) {
    return ExpectedAt(1, "a Pronto code starting 0000 (learned) or 0100 (unmodulated)",
                      text.substr(0, 4));
  }
  if (header[1] == 0) return ExpectedAt(1, "a frequency word above 0000", "0000");
  const double unit_us = header[1] * kProntoUnitUs;
  const std::size_t pairs = std::size_t{header[2]} + header[3];
  std::vector<std::int64_t> signed_us;
  signed_us.reserve(pairs * 2);
  for (std::size_t i = 0; i < pairs * 2; ++i) {
    const Word word = NextWord(text, at);
    const auto value = ProntoWord(word.text);
    if (!value) {
      return ExpectedAt(LineOf(text, word.offset),
                        std::to_string(pairs * 2) + " words of burst pairs, four hex digits each",
                        word.text.empty() ? "the end after " + std::to_string(i) : word.text);
    }
    const auto us = static_cast<std::int64_t>(*value * unit_us + 0.5);
    signed_us.push_back(i % 2 == 0 ? us : -us);
  }
  if (const Word extra = NextWord(text, at); !extra.text.empty()) {
    return ExpectedAt(LineOf(text, extra.offset),
                      "the end after " + std::to_string(pairs) + " burst pairs", extra.text);
  }
  TrainsReading reading;
  NamedTrain named;
  named.train = TrainOf(signed_us);
  if (header[0] == 0x0000) named.carrier_khz = 1000.0 / unit_us;
  if (!named.train.durations_us.empty()) reading.trains.push_back(std::move(named));
  return reading;
}

}  // namespace tavik
