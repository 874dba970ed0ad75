// The multi-tools' ".ir" signal files read into named trains.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text.h"
#include "decode/format_readers.h"
#include "decode/ir_encoder.h"
#include "decode/ir_file_protocols.h"

namespace tavik {
namespace {

constexpr std::int64_t kLongestUs = 100'000'000;

struct Block {
  std::size_t line = 0;  // where its name stands
  std::string name;
  std::string type;
  std::string protocol;
  std::optional<std::uint32_t> address;
  std::optional<std::uint32_t> command;
  double carrier_khz = 0;
  std::vector<std::int64_t> data;  // unsigned: marks and spaces in turn
};

// Hands `take` each word of `value` between blanks in turn; the word it
// refuses, or nothing when it took them all.
template <typename Take>
std::optional<std::string_view> RefusedWord(std::string_view value, Take take) {
  for (std::size_t at = value.find_first_not_of(' '); at != std::string_view::npos;
       at = value.find_first_not_of(' ', at)) {
    const std::size_t stop = std::min(value.find(' ', at), value.size());
    const std::string_view word = value.substr(at, stop - at);
    if (!take(word)) return word;
    at = stop;
  }
  return std::nullopt;
}

// The word as a whole number of the base, or nothing.
template <typename Number>
std::optional<Number> WholeWord(std::string_view word, int base = 10) {
  Number number = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number, base);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return number;
}

// "07 00 00 00": up to four bytes, least significant first.
std::optional<std::uint32_t> LittleEndianBytes(std::string_view value) {
  std::uint32_t number = 0;
  int shift = 0;
  const auto refused = RefusedWord(value, [&](std::string_view word) {
    const auto byte = WholeWord<std::uint32_t>(word, 16);
    if (!byte || word.size() != 2 || shift > 24) return false;
    number |= *byte << shift;
    shift += 8;
    return true;
  });
  if (refused || shift == 0) return std::nullopt;
  return number;
}

TrainsReading Finish(const Block& block, TrainsReading& reading) {
  NamedTrain named;
  named.name = block.name;
  if (block.type == "raw") {
    if (block.data.empty())
      return ExpectedAt(block.line, "a \"data:\" line in the raw signal", block.name);
    std::vector<std::int64_t> signed_us = block.data;
    for (std::size_t i = 1; i < signed_us.size(); i += 2) signed_us[i] = -signed_us[i];
    named.train = TrainOf(signed_us);
    named.carrier_khz = block.carrier_khz;
  } else if (block.type == "parsed") {
    if (block.protocol.empty() || !block.address || !block.command) {
      return ExpectedAt(block.line,
                        "\"protocol:\", \"address:\" and \"command:\" in the parsed signal",
                        block.name);
    }
    const IrFileCode code = CodeOfSignal({block.protocol, *block.address, *block.command});
    if (!code.code) return ExpectedAt(block.line, code.error, block.protocol);
    const std::vector<std::int32_t> frame = EncodeFrame(*code.code);
    named.train.durations_us.assign(frame.begin(), frame.end());
  } else {
    return ExpectedAt(block.line, "\"type: raw\" or \"type: parsed\" in the signal", block.name);
  }
  reading.trains.push_back(std::move(named));
  return {};
}

}  // namespace

bool IsIrFileText(std::string_view text) {
  const std::string_view line = FirstDataLine(text, "#");
  return StartsWithIgnoreCaseAscii(line, "Filetype:") || line.substr(0, 5) == "name:";
}

TrainsReading ReadIrFile(std::string_view text) {
  TrainsReading reading;
  std::optional<Block> block;
  const auto finish = [&]() -> bool {
    if (!block) return true;
    TrainsReading failed = Finish(*block, reading);
    block.reset();
    if (failed.error.empty()) return true;
    reading = std::move(failed);
    return false;
  };
  PlainLines lines(text);
  std::string_view line;
  while (lines.NextData(line)) {
    const std::size_t number = lines.number();
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return ExpectedAt(number, "\"key: value\"", line);
    const std::string_view key = TrimView(line.substr(0, colon));
    const std::string_view value = TrimView(line.substr(colon + 1));
    if (key == "Filetype" || key == "Version") continue;
    if (key == "name") {
      if (!finish()) return reading;
      block = Block{};
      block->line = number;
      block->name = std::string(value);
      continue;
    }
    if (!block) return ExpectedAt(number, "\"name:\" before the signal's other lines", line);
    if (key == "type") {
      block->type = std::string(value);
    } else if (key == "protocol") {
      block->protocol = std::string(value);
    } else if (key == "address" || key == "command") {
      const auto bytes = LittleEndianBytes(value);
      if (!bytes) return ExpectedAt(number, "up to four hex bytes such as 07 00 00 00", value);
      (key == "address" ? block->address : block->command) = bytes;
    } else if (key == "frequency") {
      const auto hz = WholeWord<std::int64_t>(value);
      if (!hz || *hz < 0 || *hz > 1'000'000) {
        return ExpectedAt(number, "a carrier frequency in Hz", value);
      }
      block->carrier_khz = static_cast<double>(*hz) / 1000.0;
    } else if (key == "data") {
      const auto refused = RefusedWord(value, [&](std::string_view word) {
        const auto us = WholeWord<std::int64_t>(word);
        if (!us || *us < 0 || *us > kLongestUs) return false;
        block->data.push_back(*us);
        return true;
      });
      if (refused) return ExpectedAt(number, "microseconds separated by blanks", *refused);
    }
    // duty_cycle and keys of later versions change nothing here.
  }
  finish();
  return reading;
}

}  // namespace tavik
