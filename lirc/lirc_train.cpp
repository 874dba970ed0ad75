#include "lirc/lirc_train.h"

#include "base/number_format.h"
#include "decode/ir_code.h"
#include "decode/protocol_recogniser.h"

namespace tavik {

std::string TrainSummary(const LircTrain& train) {
  std::string text = std::to_string(train.durations_us.size()) + " durations";
  if (train.carrier_hz && *train.carrier_hz > 0) {
    text += ", " + FormatFixed(*train.carrier_hz / 1000.0, 1) + " kHz";
  }
  if (const std::string codes = CodesSummary(RecogniseCodes(train.durations_us)); !codes.empty()) {
    text += ", " + codes;
  }
  if (train.overflow) text += ", receiver overflowed: samples lost";
  if (train.cut) text += ", cut short";
  if (train.absurd_samples > 0) {
    text += ", " + std::to_string(train.absurd_samples) + " absurd samples left out";
  }
  return text;
}

}  // namespace tavik
