// Builds pulse trains for the decoder tests: durations in ms and their text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "decode/ir_time.h"

namespace tavik::testing {

using Train = std::vector<double>;

inline Train Join(std::initializer_list<Train> parts) {
  Train train;
  for (const Train& part : parts) train.insert(train.end(), part.begin(), part.end());
  return train;
}

// Bits as pairs of `mark` and a space of `zero` or `one`, each byte first bit first.
inline Train Bits(const std::string& bits, double mark, double zero, double one) {
  Train train;
  for (const char bit : bits) {
    train.push_back(mark);
    train.push_back(bit == '1' ? one : zero);
  }
  return train;
}

// The frame of a 9.00/4.50 leader, 32 bits of 0.56/0.56 and 0.56/1.69
// (bytes 00 FF 12 ED) and a final 0.56 mark: 67 durations.
inline Train NecLikeFrame() {
  return Join({{9.00, 4.50}, Bits("00000000111111110001001011101101", 0.56, 0.56, 1.69), {0.56}});
}

// The durations text, backslash first, two decimals.
inline std::string DurationsText(const Train& train) {
  std::string text;
  for (std::size_t i = 0; i < train.size(); ++i) {
    text += MarkLetters[i % 2 == 0 ? 1 : 0];
    text += FormatFixed(train[i], 2);
  }
  return text;
}

inline TIRTime RecordOf(const Train& train) {
  TIRTime record;
  for (const double t : train) record.Times.push_back(TIRTimeItem{t, kKindUnclassified});
  record.Count = static_cast<std::int32_t>(train.size());
  return record;
}

inline std::string Kinds(const TIRTime& record) {
  std::string kinds;
  for (const auto& item : record.Times) kinds += static_cast<char>('0' + item.Kind);
  return kinds;
}

}  // namespace tavik::testing
