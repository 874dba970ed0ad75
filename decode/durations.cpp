// Reading the durations text. Each item is a letter and the number up to the
// next letter; the text is walked by index so long captures stay linear.
#include "decode/durations.h"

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

// The first occurrence of `letter` at or after a position that only moves
// forward; the text behind a found letter is not searched again.
class LetterFinder {
 public:
  LetterFinder(std::string_view text, char letter)
      : text_(text), letter_(letter), found_(text.find(letter)) {}
  [[nodiscard]] std::size_t FirstFrom(std::size_t from) {
    if (found_ != kNone && found_ < from) found_ = text_.find(letter_, from);
    return found_;
  }

 private:
  std::string_view text_;
  char letter_;
  std::size_t found_;
};

}  // namespace

bool ParseDurations(std::string_view text, TIRTime& record, Prompter& prompter) {
  record.Text = Trim(text);
  record.Count = 0;
  record.Times.clear();
  if (text.empty()) return true;

  // The remaining text is text[begin, end). It is trimmed on the right after
  // each item; before the first item it is the text exactly as given.
  std::size_t begin = 0;
  std::size_t end = text.size();
  LetterFinder backslashes(text, '\\');
  LetterFinder slashes(text, '/');

  while (begin < end) {
    const std::size_t b = backslashes.FirstFrom(begin);
    const std::size_t f = slashes.FirstFrom(begin);
    std::string_view number;
    if (b != kNone && f != kNone && f > b) {
      number = text.substr(begin + 1, f - begin - 1);
      begin = f;
      end = TrimRightView(text.substr(0, end)).size();
    } else if (b != kNone && f != kNone && b > f) {
      number = text.substr(begin + 1, b - begin - 1);
      begin = b;
      end = TrimRightView(text.substr(0, end)).size();
    } else {
      number = text.substr(begin + 1, std::min(kLastNumberLimit, end - begin - 1));
      begin = end;
    }
    number = TrimView(number);

    try {
      const auto value = ParseReal(number);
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

}  // namespace tavik
