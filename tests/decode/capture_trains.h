// Pulse trains of real remotes for the capture list's tests: frames from the
// encoder sent as a held key sends them, RC-5 with its toggle bit, and a long
// air-conditioner-like frame; each analysed as a capture is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decode/capture_row.h"
#include "decode/decoder.h"
#include "decode/ir_encoder.h"
#include "decode/keymap_export.h"
#include "decode/mode2.h"
#include "decode/protocol_recogniser.h"
#include "support/recording_prompter.h"

namespace tavik::testing {

using Microseconds = std::vector<std::int32_t>;

// A NEC remote's repeat frame: 9 ms, 2.25 ms, one mark.
inline const Microseconds kNecRepeatFrame = {9000, 2250, 563};

// `frames` joined by `gap_us` silences.
inline Microseconds Joined(const std::vector<Microseconds>& frames, std::int32_t gap_us) {
  Microseconds train;
  for (const Microseconds& frame : frames) {
    if (!train.empty()) train.push_back(gap_us);
    train.insert(train.end(), frame.begin(), frame.end());
  }
  return train;
}

inline Microseconds Frame(const char* code) {
  return EncodeFrame(*ParseCode(code).code);
}

inline Microseconds Held(const char* code, int frames, std::int32_t gap_us) {
  return Joined(std::vector<Microseconds>(static_cast<std::size_t>(frames), Frame(code)), gap_us);
}

// RC-5 as a remote sends it: start bits, toggle, 5 address and 6 command bits,
// halves of 889 µs, a one as space then mark.
inline Microseconds Rc5Frame(int address, int command, bool toggle) {
  std::vector<bool> bits = {true, (command & 0x40) == 0, toggle};
  for (int k = 4; k >= 0; --k) bits.push_back((address >> k) & 1);
  for (int k = 5; k >= 0; --k) bits.push_back((command >> k) & 1);
  Microseconds out;
  const auto add = [&out](bool mark) {
    if (out.empty() && !mark) return;  // a train starts with its first mark
    if (!out.empty() && (out.size() % 2 == 1) == mark) {
      out.back() += 889;
    } else {
      out.push_back(889);
    }
  };
  for (const bool one : bits) {
    add(!one);
    add(one);
  }
  return out;
}

// An air conditioner's long frame: a 3.5/1.75 ms leader, `bytes` sent first
// bit first as 0.43 ms marks and 0.43 or 1.29 ms spaces, a final mark.
inline Microseconds AcFrame(const std::vector<std::uint8_t>& bytes) {
  Microseconds out = {3500, 1750};
  for (const std::uint8_t byte : bytes) {
    for (int k = 7; k >= 0; --k) {
      out.push_back(430);
      out.push_back((byte >> k) & 1 ? 1290 : 430);
    }
  }
  out.push_back(430);
  return out;
}

inline const std::vector<std::uint8_t> kAcBytes = {0x02, 0x20, 0xE0, 0x04, 0x00, 0x48, 0x3C,
                                                   0x80, 0xAF, 0x00, 0x00, 0x0E, 0xE0, 0x10};

// The train as a capture is analysed.
inline TIRTime Decoded(const Microseconds& train_us) {
  PulseTrain train;
  train.durations_us.assign(train_us.begin(), train_us.end());
  RecordingPrompter prompter;
  return AnalyseTrain(train, prompter);
}

// The train in milliseconds, as the capture list keeps it.
inline std::vector<double> Ms(const Microseconds& us) {
  std::vector<double> ms;
  for (const std::int32_t t : us) ms.push_back(t / 1000.0);
  return ms;
}

// The first code named in the durations ("nec:0x48"), or "none".
inline std::string FirstCodeOf(const std::vector<double>& durations_ms) {
  const std::optional<IrCode> code = FirstCode(RecogniseCodes(AnalyseDurations(durations_ms)));
  return code ? CodeText(*code) : "none";
}

// The trains as LIRC's mode2 writes them, each ended by a time-out.
inline std::string ModeTwoText(const std::vector<Microseconds>& trains) {
  std::string text;
  for (const Microseconds& train : trains) {
    for (std::size_t i = 0; i < train.size(); ++i)
      text += (i % 2 == 0 ? "pulse " : "space ") + std::to_string(train[i]) + "\n";
    text += "timeout 125000\n";
  }
  return text;
}

}  // namespace tavik::testing
