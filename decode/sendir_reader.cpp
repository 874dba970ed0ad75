// GlobalCache sendir lines read into trains.
#include <charconv>
#include <cstdint>
#include <optional>

#include "base/text.h"
#include "decode/format_readers.h"

namespace tavik {
namespace {

constexpr std::string_view kSendir = "sendir,";
constexpr std::int64_t kLowestHz = 15000;
constexpr std::int64_t kHighestHz = 500000;
constexpr std::int64_t kMostPeriods = 65635;

std::optional<std::int64_t> Whole(std::string_view field) {
  field = TrimView(field);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

bool IsSendirText(std::string_view text) {
  return StartsWithIgnoreCaseAscii(FirstDataLine(text, "#"), kSendir);
}

TrainsReading ReadSendir(std::string_view text) {
  TrainsReading reading;
  PlainLines lines(text);
  std::string_view line;
  while (lines.NextData(line)) {
    const std::size_t number = lines.number();
    if (!StartsWithIgnoreCaseAscii(line, kSendir)) {
      return ExpectedAt(number, "a line starting \"sendir,\"", line);
    }
    // sendir, module:connector, ID, frequency, repeat, offset, on, off...
    std::vector<std::string_view> fields;
    std::string_view rest = line.substr(kSendir.size());
    for (;;) {
      const std::size_t comma = rest.find(',');
      fields.push_back(rest.substr(0, comma));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    if (fields.size() < 7 || (fields.size() - 5) % 2 != 0) {
      return ExpectedAt(number,
                        "an address, an ID, the frequency, the repeat count, the offset and "
                        "on/off pairs",
                        line);
    }
    const auto frequency = Whole(fields[2]);
    if (!frequency || *frequency < kLowestHz || *frequency > kHighestHz) {
      return ExpectedAt(number, "a frequency of 15000 to 500000 Hz", fields[2]);
    }
    for (const std::size_t f : {std::size_t{3}, std::size_t{4}}) {
      const auto value = Whole(fields[f]);
      if (!value || *value < 1 || *value > kMostPeriods) {
        return ExpectedAt(number, f == 3 ? "a repeat count of 1 or more" : "an offset of 1 or more",
                          fields[f]);
      }
    }
    NamedTrain named;
    named.carrier_khz = static_cast<double>(*frequency) / 1000.0;
    std::vector<std::int64_t> signed_us;
    signed_us.reserve(fields.size() - 5);
    for (std::size_t f = 5; f < fields.size(); ++f) {
      const auto periods = Whole(fields[f]);
      if (!periods || *periods < 1 || *periods > kMostPeriods) {
        return ExpectedAt(number, "a count of 1 to 65635 carrier periods", fields[f]);
      }
      const std::int64_t us = (*periods * 1'000'000 + *frequency / 2) / *frequency;
      signed_us.push_back((f - 5) % 2 == 0 ? us : -us);
    }
    named.train = TrainOf(signed_us);
    reading.trains.push_back(std::move(named));
  }
  return reading;
}

}  // namespace tavik
