// The timing record: one analysed infrared pulse train and its small tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// Kinds of a duration, as the decoder classifies it and the graph colours it.
inline constexpr std::uint8_t kKindUnclassified = 0;
inline constexpr std::uint8_t kKindStart = 1;
inline constexpr std::uint8_t kKindStop = 2;
inline constexpr std::uint8_t kKindBit = 3;

struct TIRTimeItem {
  double Time = 0;  // ms
  std::uint8_t Kind = kKindUnclassified;
};

struct TIRTime {
  std::int32_t Count = 0;
  std::uint8_t Protocol = 0;
  double Threshold = 0;
  double BitThreshold = 0;
  double Start0 = 0;
  double Start1 = 0;
  double Stop0 = 0;
  double Stop1 = 0;
  double BitS = 0;
  double Bit0 = 0;
  double Bit1 = 0;
  std::string Text;
  std::string Logic;
  std::string LogicHex;
  std::vector<TIRTimeItem> Times;
};

// One histogram entry: `Time` is the duration that opened it and never moves.
struct TVITimeItem {
  std::int32_t Hits = 0;
  double Time = 0;
};
using TVITimeArray = std::vector<TVITimeItem>;

inline constexpr std::array<const char*, 4> ProtocolNames = {"Unknown", "Proto1", "Proto2",
                                                             "Proto3"};

// Index 1, the backslash, stands before a mark; index 0, the slash, before a space.
inline constexpr std::array<char, 2> MarkLetters = {'/', '\\'};

// The name of a protocol; a value no decoder produces (only a timing file can
// hold one) shows as "Unknown".
[[nodiscard]] std::string_view ProtocolName(std::uint8_t protocol);

// Resets everything but `Threshold`, which the decoder sets before any use.
void ClearIRTime(TIRTime& record);

}  // namespace tavik
