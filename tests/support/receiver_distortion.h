// What a receiver does to a pulse train: a clock off the sender's, marks
// stretched (spaces as much shorter), and every edge jittered.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace tavik::testing {

// A clock `clock` times the sender's, marks `stretch` µs longer and spaces as
// much shorter, and every edge moved by up to `jitter` µs.
struct Distortion {
  const char* what;
  double clock;
  int stretch;
  int jitter;
};

inline constexpr Distortion kDistortions[] = {
    {"as sent", 1.0, 0, 0},
    {"slow clock, stretched marks", 0.9, 150, 0},
    {"fast clock, stretched marks", 1.1, 150, 0},
    {"fast clock, shortened marks", 1.1, -50, 0},
    {"jitter", 1.0, 80, 50},
    {"slow clock, stretched marks, jitter", 0.92, 150, 40},
    {"fast clock, stretched marks, jitter", 1.08, 150, 40},
};

// `train` (µs, mark first) as the receiver gives it.
inline std::vector<std::int32_t> Distorted(const std::vector<std::int32_t>& train,
                                           const Distortion& how, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> jitter(-how.jitter, how.jitter);
  std::vector<std::int32_t> out;
  double edge = 0;        // where the sender put the end of the duration
  double moved_edge = 0;  // where the receiver saw the end of the one before
  for (std::size_t i = 0; i < train.size(); ++i) {
    edge += train[i] * how.clock;
    double end = edge + (i % 2 == 0 ? how.stretch : 0);
    if (i + 1 < train.size()) end += jitter(random);
    out.push_back(std::max(1, static_cast<int>(std::lround(end - moved_edge))));
    moved_edge = end;
  }
  return out;
}

}  // namespace tavik::testing
