// One capture of the capture list, analysed once when it is added: its
// durations decoded frame by frame, its codes named, and the texts the list
// shows for it, so that showing or sorting the list never decodes again.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "decode/capture_compare.h"
#include "decode/ir_code.h"
#include "decode/ir_time.h"

namespace tavik {

struct CaptureRow {
  std::string time;               // when it came, as the list shows it
  std::string source;             // "device", a file's name, "pasted"...
  std::optional<int> carrier_hz;  // where the source measured or gave it
  std::string key;                // its key name in the remote; empty until named
  DecodedCapture decoded;         // its durations (ms, mark first) and frames
  std::vector<IrCode> codes;      // every code the recogniser named in it
  std::string codes_text;         // "nec:0x48 x3"
  std::string frame_bytes_text;   // the decoder's bytes, frame by frame
};

// The row of `durations_ms`, decoded and named once.
[[nodiscard]] CaptureRow MakeCaptureRow(std::string time, std::string source,
                                        std::vector<double> durations_ms,
                                        std::optional<int> carrier_hz, std::string key = {});

// The durations as the Decode Line window takes them («\9/4.5\0.5625»), each
// number reading back to the same value.
[[nodiscard]] std::string DurationsTextOfMs(std::span<const double> durations_ms);

// A record of the durations, analysed as "Calc" analyses them.
[[nodiscard]] TIRTime AnalyseDurations(std::span<const double> durations_ms);

// Each frame's bytes in hex, the frames apart by " | ": "00 FF 12 ED | 00 FF 12 ED";
// a frame the decoder found no bits in shows as "-".
[[nodiscard]] std::string FrameBytesText(const std::vector<FrameBits>& frames);

}  // namespace tavik
