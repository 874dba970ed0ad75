// Reading the durations text. Each item is a letter and the number up to the
// next letter; the text is walked by index so long captures stay linear.
#include "decode/durations.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "base/message_pattern.h"
#include "base/number_format.h"
#include "base/text.h"
#include "decode/decode_messages.h"
#include "decode/decoder.h"

namespace tavik {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
// Only the last item's number is cut to this many characters.
constexpr std::size_t kLastNumberLimit = 1024;

// The first `letter` at or after `from`, or kNone. A plain loop: the next
// letter is a few characters away.
std::size_t FindFrom(std::string_view text, char letter, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == letter) return i;
  }
  return kNone;
}

// How many items the text can hold at most: the number of letters in it,
// counted eight bytes at a time (a byte-by-byte count costs more than the parse).
std::size_t CountLetters(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t backslashes = kOnes * static_cast<unsigned char>('\\');
  const std::uint64_t slashes = kOnes * static_cast<unsigned char>('/');
  // The top bit of each byte of `word` that is zero, and no other bit.
  const auto zero_bytes = [](std::uint64_t word) {
    return ~(((word & kLow7) + kLow7) | word | kLow7);
  };
  std::size_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    const std::uint64_t found = zero_bytes(word ^ backslashes) | zero_bytes(word ^ slashes);
    count += static_cast<std::size_t>(((found >> 7) * kOnes) >> 56);
  }
  for (; i < text.size(); ++i) count += text[i] == '\\' || text[i] == '/';
  return count;
}

// Everything ParseDurations does after setting `Text`; `text` may be `Text` itself.
bool ReadItems(std::string_view text, TIRTime& record, Prompter& prompter) {
  record.Count = 0;
  record.Times.clear();
  if (text.empty()) return true;
  // Every item starts with a letter: one quick count saves growing a long train step by step.
  record.Times.reserve(CountLetters(text));

  // The remaining text is text[begin, end). It is trimmed on the right after
  // each item; before the first item it is the text exactly as given. `b` and
  // `f` are the first backslash and slash in it: after each item one of them
  // starts the remaining text, and only the other is looked for again, from
  // there on, so every character is looked at about once.
  std::size_t begin = 0;
  std::size_t end = text.size();
  std::size_t b = text.find('\\');
  std::size_t f = text.find('/');

  bool end_trimmed = false;  // trimming the end again changes nothing
  const char* const data = text.data();
  while (begin < end) {
    std::size_t number_begin = begin + 1;
    std::size_t number_end = 0;
    if (b != kNone && f != kNone) {
      // The number runs up to the later of the two letters.
      const std::size_t stop = std::max(b, f);
      number_end = stop;
      begin = stop;
      if (!end_trimmed) {
        end = TrimRightView(text.substr(0, end)).size();
        end_trimmed = true;
      }
      if (stop == f) {
        b = FindFrom(text, '\\', stop);
      } else {
        f = FindFrom(text, '/', stop);
      }
    } else {
      number_end = number_begin + std::min(kLastNumberLimit, end - begin - 1);
      begin = end;
    }
    while (number_begin < number_end && IsBlankOrControl(data[number_begin])) ++number_begin;
    while (number_end > number_begin && IsBlankOrControl(data[number_end - 1])) --number_end;
    const std::string_view number(data + number_begin, number_end - number_begin);

    try {
      // Most numbers are plain decimals, read here without a call.
      auto value = ParsePlainDecimal(number);
      if (!value) value = ParseReal(number);
      if (!value) {
        prompter.ShowError(FillPattern(
            kParseFailurePattern, {NotValidFloatMessage(number), std::to_string(record.Count)}));
        return false;
      }
      record.Times.push_back(TIRTimeItem{*value, kKindUnclassified});
      ++record.Count;
    } catch (const std::exception& failure) {
      prompter.ShowError(
          FillPattern(kParseFailurePattern, {failure.what(), std::to_string(record.Count)}));
      return false;
    }
  }
  Decode(record, prompter);
  return true;
}

}  // namespace

bool ParseDurations(std::string_view text, TIRTime& record, Prompter& prompter) {
  record.Text = Trim(text);
  return ReadItems(text, record, prompter);
}

bool ParseAndKeepDurations(std::string text, TIRTime& record, Prompter& prompter) {
  // Blanks in front make the first item fail, as the text is read untrimmed:
  // such a text takes the general way. Blanks behind change no item.
  if (!text.empty() && IsBlankOrControl(text.front())) {
    return ParseDurations(std::string_view(text), record, prompter);
  }
  text.resize(TrimRightView(text).size());
  record.Text = std::move(text);
  return ReadItems(record.Text, record, prompter);
}

}  // namespace tavik
