// A remote of a lircd.conf as LIRC holds it, and the pulse train LIRC sends for
// one of its codes. The reader fills it from a file, the writer builds one from
// captures and checks it by sending it here before it writes it. The sending
// (LIRC's transmitter, step by step) is in lircd_conf_trains.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavik {

// How a remote's bits become durations: SPACE_ENC (a mark and a space per
// bit), SHIFT_ENC (RC5: bi-phase, a 1 is space then mark), RC6 (bi-phase, the
// bits under rc6_mask twice as long), or RAW_CODES (durations as listed).
enum class LircEncoding { kSpace, kShift, kRc6, kRaw };

struct LircPair {
  std::int64_t mark = 0;
  std::int64_t space = 0;
  [[nodiscard]] bool Present() const { return mark > 0 || space > 0; }
};

struct LircdCode {
  std::string name;
  std::uint64_t code = 0;            // the code bits between pre_data and post_data
  std::vector<std::int64_t> raw_us;  // RAW_CODES: mark first
  int line = 0;                      // where the file gives it, for a message
};

// LIRC's default carrier when a remote names none.
inline constexpr int kLircDefaultFrequencyHz = 38000;

struct LircdRemote {
  std::string name;
  LircEncoding encoding = LircEncoding::kSpace;
  bool const_length = false;   // CONST_LENGTH: `gap` is the whole period from frame to frame
  bool reverse = false;        // REVERSE: every data field is sent least significant bit first
  bool no_head_rep = false;    // NO_HEAD_REP: repeats go without the header
  bool no_foot_rep = false;    // NO_FOOT_REP: repeats go without the foot
  bool repeat_header = false;  // REPEAT_HEADER: the repeat frame has the header in front
  int bits = 0;
  int pre_data_bits = 0;
  int post_data_bits = 0;
  std::uint64_t pre_data = 0;
  std::uint64_t post_data = 0;
  LircPair header, one, zero, pre, post, foot, repeat;
  std::int64_t plead = 0;
  std::int64_t ptrail = 0;
  std::int64_t gap = 0;
  std::int64_t repeat_gap = 0;
  std::uint64_t toggle_bit_mask = 0;  // over all bits, pre_data first
  std::uint64_t rc6_mask = 0;         // the same; the bits sent at double length
  int frequency_hz = kLircDefaultFrequencyHz;
  int eps = 30;
  int aeps = 100;
  std::vector<LircdCode> codes;

  [[nodiscard]] int AllBits() const { return pre_data_bits + bits + post_data_bits; }
};

struct LircFrame {
  std::vector<std::int64_t> durations_us;  // mark first, ending in a mark
  std::int64_t gap_us = 0;                 // the silence LIRC leaves after it
};

// The frames LIRC sends when the key is pressed once and held for `repeats`
// more frames (its `repeat` frame where the remote has one).
[[nodiscard]] std::vector<LircFrame> LircdCodeFrames(const LircdRemote& remote,
                                                     const LircdCode& code, int repeats);

// What LIRC sends when the key is pressed once and held for `repeats` more
// frames, as its `irsimsend` writes it: mark first, each frame followed by its
// gap (the last duration is the gap after the last frame), or nothing for a
// key that sends no mark. The press is the
// remote's first one, so toggle bits read as LIRC sets them on a first press.
[[nodiscard]] std::vector<std::int64_t> LircdCodeTrain(const LircdRemote& remote,
                                                       const LircdCode& code, int repeats);

}  // namespace tavik
