// An Arduino raw array as IR libraries send it: unsigned microseconds, mark
// first, named after the key.
#include "base/message_pattern.h"
#include "base/number_format.h"
#include "decode/raw_export.h"

namespace tavik {
namespace {

constexpr std::int64_t kLargestEntry = 0xFFFF;
constexpr std::size_t kPerLine = 10;

// The key as a C identifier: every other character an underscore.
std::string Identifier(const std::string& key) {
  std::string name = key.empty() ? std::string("rawData") : key;
  for (char& c : name) {
    const bool letter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    if (!letter && !(c >= '0' && c <= '9')) c = '_';
  }
  if (name.front() >= '0' && name.front() <= '9') name.insert(0, "_");
  return name;
}

}  // namespace

ExportResult ExportArduino(const TIRTime& record, const ExportOptions& options) {
  ExportResult result;
  // The library ends the train with its last mark; the silence is the sketch's.
  std::vector<std::int64_t> us = RawTimingsUs(record, options, 0, result);
  if (!result.error.empty()) return result;
  if (us.size() % 2 == 0) us.pop_back();
  for (const std::int64_t value : us) {
    if (value > kLargestEntry) {
      result.error = FillPattern("A duration of %s us is longer than a 16-bit raw array holds",
                                 {std::to_string(value)});
      return result;
    }
  }
  std::string& text = result.text;
  // The carrier in a comment after the brace: a line that starts with "/"
  // would read as a durations text.
  text += "const uint16_t " + Identifier(options.key) + "[" + std::to_string(us.size()) +
          "] = {  // " + FormatRoundTrip(options.carrier_khz) + " kHz";
  for (std::size_t i = 0; i < us.size(); ++i) {
    text += i % kPerLine == 0 ? "\n    " : " ";
    text += std::to_string(us[i]);
    if (i + 1 < us.size()) text += ',';
  }
  text += "\n};\n";
  return result;
}

}  // namespace tavik
