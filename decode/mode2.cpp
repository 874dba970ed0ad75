// Reading mode2 text. One pass over the text by index, no copy per line, so a
// capture of millions of durations reads in linear time.
#include "decode/mode2.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "base/message_pattern.h"
#include "base/text.h"
#include "decode/decode_messages.h"
#include "decode/decoder.h"

namespace tavik {
namespace {

// A bad line is quoted in the message only this far, so garbage cannot make a huge box.
constexpr std::size_t kQuotedLineLimit = 64;
constexpr std::int64_t kLargestDurationUs = std::numeric_limits<std::int32_t>::max();

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whole microseconds, digits only, up to the largest 32-bit value.
std::optional<std::int64_t> ReadMicroseconds(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLargestDurationUs) return std::nullopt;
  }
  return value;
}

std::string_view NextWord(std::string_view& rest) {
  rest = TrimLeftView(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlankOrControl(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool IsKeyword(std::string_view word) {
  return word == "pulse" || word == "space" || word == "timeout";
}

bool IsSignedNumber(std::string_view word) {
  return word.size() >= 2 && (word[0] == '+' || word[0] == '-') && IsDigit(word[1]);
}

// Adds durations up into runs of one kind and closes a train at each long space.
class TrainCollector {
 public:
  // Room for as many durations as the text can hold at the common line length
  // is kept for the first train (room never written costs no memory), and each
  // later train gets the length of the one before: a long train is not copied
  // as it grows.
  explicit TrainCollector(std::size_t text_size) {
    constexpr std::size_t kCommonLineLength = 10;  // "pulse 560\n"
    current_.durations_us.reserve(text_size / kCommonLineLength + 1);
  }

  void Add(bool mark, std::int64_t us) {
    if (has_run_ && mark == run_is_mark_) {
      run_us_ += us;
      return;
    }
    Flush();
    has_run_ = true;
    run_is_mark_ = mark;
    run_us_ = us;
  }

  std::vector<PulseTrain> Finish() {
    Flush();
    if (open_) trains_.push_back(std::move(current_));
    return std::move(trains_);
  }

 private:
  void Flush() {
    if (!has_run_) return;
    has_run_ = false;
    if (run_is_mark_) {
      open_ = true;
      current_.durations_us.push_back(run_us_);
    } else if (!open_) {
      // A space before the first mark, or more silence after a train ended.
    } else if (run_us_ >= kTrainGapUs) {
      current_.gap_after_us = run_us_;
      const std::size_t length = current_.durations_us.size();
      trains_.push_back(std::move(current_));
      current_ = PulseTrain{};
      current_.durations_us.reserve(length);
      open_ = false;
    } else {
      current_.durations_us.push_back(run_us_);
    }
  }

  std::vector<PulseTrain> trains_;
  PulseTrain current_;
  bool open_ = false;
  bool has_run_ = false;
  bool run_is_mark_ = false;
  std::int64_t run_us_ = 0;
};

// Takes what a line holds without keeping it: for telling mode2 text by its first line.
struct CheckOnly {
  void Add(bool, std::int64_t) {}
};

// Reads one line into `collector`: one or more items, each a keyword with its
// microseconds or a signed number, so that the lines of a capture joined into
// one (as a timing file keeps timer data) read as they did. False when an item
// is none of the forms.
template <typename Collector>
bool ReadLine(std::string_view line, Collector& collector) {
  std::string_view rest = line;
  for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
    bool mark = false;
    std::optional<std::int64_t> us;
    if (IsKeyword(word)) {
      mark = word == "pulse";
      us = ReadMicroseconds(NextWord(rest));
    } else if (IsSignedNumber(word)) {
      mark = word[0] == '+';
      us = ReadMicroseconds(word.substr(1));
    }
    if (!us) return false;
    collector.Add(mark, *us);
  }
  return true;
}

// The common "pulse 560" / "space 560" line with nothing around it, read
// without splitting words. Returns the start of the next line, or nullptr when
// the line needs the general reader.
const char* ReadPlainLine(const char* p, const char* end, TrainCollector& collector) {
  constexpr std::size_t kKeywordLength = 6;  // "pulse " and "space "
  if (static_cast<std::size_t>(end - p) <= kKeywordLength) return nullptr;
  bool mark = false;
  if (std::memcmp(p, "pulse ", kKeywordLength) == 0) {
    mark = true;
  } else if (std::memcmp(p, "space ", kKeywordLength) != 0) {
    return nullptr;
  }
  p += kKeywordLength;
  const char* digits = p;
  const char* const most = digits + std::min<std::ptrdiff_t>(end - digits, 10);
  std::int64_t us = 0;
  while (p < most && IsDigit(*p)) us = us * 10 + (*p++ - '0');
  if (p == digits || us > kLargestDurationUs) return nullptr;
  // The line ends here: at the end of the text, or in LF, CR LF or a lone CR.
  if (p < end && *p == '\r') {
    ++p;
    if (p < end && *p == '\n') ++p;
  } else if (p < end) {
    if (*p != '\n') return nullptr;
    ++p;
  }
  collector.Add(mark, us);
  return p;
}

std::string QuotedLine(std::string_view line) {
  if (line.size() <= kQuotedLineLimit) return std::string(line);
  return std::string(line.substr(0, kQuotedLineLimit)) + "...";
}

bool IsBlankOrComment(std::string_view trimmed_line) {
  return trimmed_line.empty() || trimmed_line.front() == '#';
}

// The longest that WriteMilliseconds writes: 19 digits, the point and three.
constexpr std::size_t kLongestMilliseconds = 23;

// Writes `us` as milliseconds with three decimals («9.000») at `out`; returns the end.
char* WriteMilliseconds(char* out, std::int64_t us) {
  const std::int64_t whole = us / 1000;
  const auto fraction = static_cast<int>(us - whole * 1000);
  // Most durations are below 10 ms: one digit needs no conversion.
  if (whole < 10) {
    *out++ = static_cast<char>('0' + whole);
  } else {
    out = std::to_chars(out, out + kLongestMilliseconds, whole).ptr;
  }
  out[0] = '.';
  out[1] = static_cast<char>('0' + fraction / 100);
  out[2] = static_cast<char>('0' + fraction / 10 % 10);
  out[3] = static_cast<char>('0' + fraction % 10);
  return out + 4;
}

void AppendMilliseconds(std::string& text, std::int64_t us) {
  char digits[kLongestMilliseconds];
  text.append(digits, WriteMilliseconds(digits, us));
}

// Items are written into a block on the stack and appended a block at a time:
// a train of a million durations costs a few instructions a character.
void AppendDurations(std::string& text, const std::vector<std::int64_t>& durations_us,
                     std::size_t first_index) {
  char block[4096];
  char* w = block;
  for (std::size_t i = 0; i < durations_us.size(); ++i) {
    if (w + 1 + kLongestMilliseconds > block + sizeof block) {
      text.append(block, w);
      w = block;
    }
    *w++ = MarkLetters[(first_index + i) % 2 == 0 ? 1 : 0];
    w = WriteMilliseconds(w, durations_us[i]);
  }
  text.append(block, w);
}

}  // namespace

bool IsModeTwoText(std::string_view text) {
  LineEnds lines(text);
  for (std::size_t at = 0; at <= text.size();) {
    const TextLine line = lines.LineAt(at);
    const std::string_view trimmed = TrimView(line.text);
    if (!IsBlankOrComment(trimmed)) {
      // Only a line that starts like one of the forms is read through: text of
      // another format can be one line of megabytes.
      if (std::string_view("pst+-").find(trimmed.front()) == std::string_view::npos) return false;
      CheckOnly check;
      return ReadLine(trimmed, check);
    }
    at = line.next;
  }
  return false;
}

std::optional<std::vector<PulseTrain>> ReadModeTwo(std::string_view text, Prompter& prompter) {
  TrainCollector collector(text.size());
  LineEnds lines(text);
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  std::int64_t number = 1;
  for (const char* p = begin; p < end; ++number) {
    if (const char* next = ReadPlainLine(p, end, collector)) {
      p = next;
      continue;
    }
    const TextLine line = lines.LineAt(static_cast<std::size_t>(p - begin));
    p = begin + std::min(line.next, text.size());
    const std::string_view trimmed = TrimView(line.text);
    if (IsBlankOrComment(trimmed) || ReadLine(trimmed, collector)) continue;
    prompter.ShowError(
        FillPattern(kDataErrorPattern, {QuotedLine(trimmed), std::to_string(number)}));
    return std::nullopt;
  }
  return collector.Finish();
}

std::string DurationsTextOf(const PulseTrain& train) {
  std::string text;
  text.reserve(train.durations_us.size() * 8);
  AppendDurations(text, train.durations_us, 0);
  return text;
}

TIRTime AnalyseTrain(const PulseTrain& train, Prompter& prompter) {
  TIRTime record;
  ClearIRTime(record);
  record.Text = DurationsTextOf(train);
  record.Times.reserve(train.durations_us.size());
  for (const std::int64_t us : train.durations_us) {
    record.Times.push_back(TIRTimeItem{static_cast<double>(us) / 1000.0, kKindUnclassified});
  }
  record.Count = static_cast<std::int32_t>(record.Times.size());
  if (record.Count > 0) Decode(record, prompter);
  return record;
}

std::string DurationsTextOf(const std::vector<PulseTrain>& trains) {
  std::string durations;
  std::size_t index = 0;
  for (std::size_t t = 0; t < trains.size(); ++t) {
    const PulseTrain& train = trains[t];
    AppendDurations(durations, train.durations_us, index);
    index += train.durations_us.size();
    if (t + 1 < trains.size()) {
      // A gap always follows a mark, so it lands on a space's place.
      durations += MarkLetters[0];
      AppendMilliseconds(durations, train.gap_after_us);
      ++index;
    }
  }
  return durations;
}

}  // namespace tavik
