// The raw microsecond arrays of microcontroller libraries and firmware logs.
#include <charconv>
#include <cstdint>

#include "base/text.h"
#include "decode/format_readers.h"

namespace tavik {
namespace {

constexpr std::int64_t kLongestUs = 100'000'000;  // 100 s: more is no IR timing
constexpr std::string_view kTransmitRaw = "remote_transmitter.transmit_raw";

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A firmware log line's prefix: "[12:00:01][D][remote.raw:041]:".
std::string_view WithoutLogPrefix(std::string_view line) {
  std::string_view rest = TrimLeftView(line);
  bool any = false;
  while (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return line;
    rest = rest.substr(close + 1);
    any = true;
  }
  if (any && !rest.empty() && rest.front() == ':') rest.remove_prefix(1);
  return any ? TrimLeftView(rest) : TrimLeftView(line);
}

std::string_view WithoutComment(std::string_view line) {
  const std::size_t slashes = line.find("//");
  return slashes == std::string_view::npos ? line : line.substr(0, slashes);
}

bool IsWordCharacter(char c) {
  return IsDigit(c) || c == '_' || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
}

// Where the numbers of a line start: after a C array's "{", else at the first
// digit that starts a word, or a sign before it.
std::size_t NumbersStart(std::string_view line) {
  if (const std::size_t brace = line.find('{');
      brace != std::string_view::npos && line.find('=') < brace) {
    return brace + 1;
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (!IsDigit(line[i]) || (i > 0 && IsWordCharacter(line[i - 1]))) continue;
    return i > 0 && (line[i - 1] == '-' || line[i - 1] == '+') ? i - 1 : i;
  }
  return line.size();
}

// The array's name in "uint16_t rawData[67] = {": the word before the "[".
std::string ArrayName(std::string_view label) {
  const std::size_t bracket = label.find('[');
  if (bracket == std::string_view::npos || label.find('=') == std::string_view::npos) return {};
  std::size_t start = bracket;
  while (start > 0 && IsWordCharacter(label[start - 1])) --start;
  return std::string(label.substr(start, bracket - start));
}

struct Collector {
  std::vector<NamedTrain> trains;
  std::vector<std::int64_t> numbers;
  std::string name;
  double carrier_khz = 0;
  bool open = false;

  void Start(std::string new_name) {
    End();
    name = std::move(new_name);
    carrier_khz = 0;
    open = true;
  }
  void End() {
    if (!numbers.empty()) {
      bool any_negative = false;
      for (const std::int64_t n : numbers) any_negative = any_negative || n < 0;
      if (!any_negative) {  // unsigned: marks and spaces in turn
        for (std::size_t i = 1; i < numbers.size(); i += 2) numbers[i] = -numbers[i];
      }
      NamedTrain train;
      train.name = name;
      train.carrier_khz = carrier_khz;
      train.train = TrainOf(numbers);
      if (!train.train.durations_us.empty()) trains.push_back(std::move(train));
    }
    numbers.clear();
    name.clear();
    open = false;
  }
};

// "38kHz", "38000Hz", "38000": the carrier in kHz, or 0 when it does not read.
double CarrierOf(std::string_view value) {
  value = TrimView(value);
  double number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (error != std::errc() || number <= 0) return 0;
  const std::string_view unit =
      TrimView(value.substr(static_cast<std::size_t>(end - value.data())));
  if (EqualsIgnoreCaseAscii(unit, "khz")) return number;
  if (unit.empty() || EqualsIgnoreCaseAscii(unit, "hz")) return number / 1000.0;
  return 0;
}

}  // namespace

bool IsRawTimingsText(std::string_view text) {
  std::string_view line = WithoutLogPrefix(FirstDataLine(text, "#"));
  if (line.substr(0, 2) == "- ") line = TrimLeftView(line.substr(2));
  if (line.substr(0, kTransmitRaw.size()) == kTransmitRaw) return true;
  line = WithoutComment(line);
  const std::size_t start = NumbersStart(line);
  const std::string_view label = TrimView(line.substr(0, start));
  const std::string_view numbers = line.substr(start);
  if (label.find("rawData") != std::string_view::npos ||
      label.find("RawData") != std::string_view::npos ||
      label.find("Received Raw") != std::string_view::npos) {
    return true;
  }
  // A C array of any name: "const uint16_t KEY_POWER[67] = {".
  if (!label.empty() && label.back() == '{' && !ArrayName(label).empty()) return true;
  // Plain numbers: at least three, separated by commas.
  if (!label.empty() && label != "[" && label != "{") return false;
  std::size_t commas = 0;
  for (const char c : numbers.substr(0, 200)) {
    if (c == ',') {
      ++commas;
    } else if (!IsDigit(c) && c != ' ' && c != '-' && c != '+' && c != '\t' && c != '}' &&
               c != ']' && c != ';') {
      return false;
    }
  }
  return commas >= 2;
}

TrainsReading ReadRawTimings(std::string_view text) {
  Collector collector;
  PlainLines lines(text);
  std::string_view raw_line;
  while (lines.Next(raw_line)) {
    const std::string_view trimmed = TrimView(raw_line);
    if (trimmed.empty()) {
      if (!collector.open || collector.name.empty()) collector.End();
      continue;
    }
    if (trimmed.front() == '#') continue;
    std::string_view line = TrimView(WithoutComment(WithoutLogPrefix(trimmed)));
    if (line.substr(0, 2) == "- ") line = TrimLeftView(line.substr(2));
    if (line.substr(0, kTransmitRaw.size()) == kTransmitRaw) {
      collector.Start({});
      continue;
    }
    if (line.substr(0, 18) == "carrier_frequency:") {
      collector.carrier_khz = CarrierOf(line.substr(18));
      if (collector.carrier_khz == 0) {
        return ExpectedAt(lines.number(), "a carrier frequency such as 38kHz",
                          TrimView(line.substr(18)));
      }
      continue;
    }
    if (line.front() == '}' || line.front() == ']') {  // an array's end on a line of its own
      if (line.find_first_not_of("}]);, \t") != std::string_view::npos) {
        return ExpectedAt(lines.number(), "the end of the array", line);
      }
      collector.End();
      continue;
    }
    // A JSON log line's other numbers come before its array.
    if (const std::size_t raw = line.find("\"RawData\""); raw != std::string_view::npos) {
      line.remove_prefix(raw);
    }
    const std::size_t start = NumbersStart(line);
    const std::string_view label = TrimView(line.substr(0, start));
    if (!label.empty() && label != "[" && label != "{") {
      // The YAML's code follows its own transmit_raw line and carrier.
      if (label.substr(0, 5) != "code:") collector.Start(ArrayName(label));
      const char last = label.back();
      if (last != ':' && last != '=' && last != '{' && last != '[' && last != ',') {
        return ExpectedAt(lines.number(), "microseconds after a label such as \"Received Raw:\"",
                          label);
      }
    }
    std::string_view rest = line.substr(start);
    bool closed = false;
    while (!rest.empty()) {
      const char c = rest.front();
      if (c == ',' || c == ' ' || c == '\t' || c == ';' || c == ')') {
        rest.remove_prefix(1);
        continue;
      }
      if (c == '}' || c == ']') {
        closed = true;
        rest.remove_prefix(1);
        continue;
      }
      std::size_t length = 0;
      while (length < rest.size() && rest[length] != ',' && rest[length] != ' ' &&
             rest[length] != '\t' && rest[length] != '}' && rest[length] != ']' &&
             rest[length] != ';') {
        ++length;
      }
      const std::string_view token = rest.substr(0, length);
      std::string_view digits = token;
      if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
      std::int64_t value = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (closed || digits.empty() || error != std::errc() ||
          end != digits.data() + digits.size()) {
        return ExpectedAt(lines.number(), "microseconds separated by commas or blanks", token);
      }
      if (value > kLongestUs || value < -kLongestUs) {
        return ExpectedAt(lines.number(), "at most 100000000 microseconds", token);
      }
      collector.numbers.push_back(value);
      rest.remove_prefix(length);
    }
    if (closed) collector.End();
  }
  collector.End();
  TrainsReading reading;
  reading.trains = std::move(collector.trains);
  return reading;
}

}  // namespace tavik
