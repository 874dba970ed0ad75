// The captured infrared code as timer counts.
#include "tools/devsim/ir_capture.h"

#include <cmath>

namespace tavik::devsim {
namespace {

constexpr double kLeaderMarkMs = 9.0;
constexpr double kLeaderSpaceMs = 4.5;
constexpr double kMarkMs = 0.56;
constexpr double kZeroSpaceMs = 0.56;
constexpr double kOneSpaceMs = 1.69;

std::uint16_t Count(double milliseconds) {
  return static_cast<std::uint16_t>(std::lround(milliseconds / 1000.0 / kCaptureTimerSeconds));
}

}  // namespace

std::vector<std::uint16_t> PulseTrainCounts(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint16_t> counts;
  counts.reserve(3 + 16 * bytes.size());
  counts.push_back(Count(kLeaderMarkMs));
  counts.push_back(Count(kLeaderSpaceMs));
  for (const std::uint8_t byte : bytes) {
    for (int bit = 7; bit >= 0; --bit) {
      counts.push_back(Count(kMarkMs));
      counts.push_back(Count(((byte >> bit) & 1) != 0 ? kOneSpaceMs : kZeroSpaceMs));
    }
  }
  counts.push_back(Count(kMarkMs));
  return counts;
}

std::string CountsOnTheWire(std::span<const std::uint16_t> counts) {
  std::string wire;
  wire.reserve(2 * counts.size());
  for (const std::uint16_t count : counts) {
    wire += static_cast<char>(count >> 8);
    wire += static_cast<char>(count & 0xFF);
  }
  return wire;
}

std::string CapturedIrCode() {
  return CountsOnTheWire(PulseTrainCounts(kCapturedCodeBytes));
}

}  // namespace tavik::devsim
