// A capture as the compare and consistency views take it: what the user calls
// it and its analysed record.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "decode/capture_compare.h"
#include "decode/ir_time.h"

namespace tavik {

struct ComparedCapture {
  std::string name;    // the capture list's name for it: "KEY_POWER", "capture 3"
  TIRTime record;      // analysed by Decode, as AnalyseTrain returns it
  int carrier_hz = 0;  // 0 when not known
};

// Each capture's name, and its frames decoded one by one, in order.
struct DecodedCaptures {
  std::vector<std::string> names;
  std::vector<DecodedCapture> captures;
};

[[nodiscard]] inline DecodedCaptures DecodeCaptures(std::span<const ComparedCapture> captures) {
  DecodedCaptures decoded;
  decoded.names.reserve(captures.size());
  decoded.captures.reserve(captures.size());
  for (const ComparedCapture& capture : captures) {
    decoded.names.push_back(capture.name);
    decoded.captures.push_back(DecodeCapture(capture.record));
  }
  return decoded;
}

}  // namespace tavik
