#include "lirc/lirc_train.h"

#include "base/number_format.h"
#include "decode/ir_code.h"
#include "decode/mode2.h"
#include "decode/protocol_recogniser.h"
#include "lirc/lirc_device.h"

namespace tavik {

std::string NamedCodes(const LircTrain& train) {
  return CodesSummary(RecogniseCodes(train.durations_us));
}

std::string TrainSummary(const LircTrain& train) {
  return TrainSummary(train, NamedCodes(train));
}

std::string TrainSummary(const LircTrain& train, const std::string& codes) {
  std::string text = std::to_string(train.durations_us.size()) + " durations";
  if (train.carrier_hz && *train.carrier_hz > 0) {
    text += ", " + FormatFixed(*train.carrier_hz / 1000.0, 1) + " kHz";
  }
  if (!codes.empty()) text += ", " + codes;
  if (train.overflow) text += ", receiver overflowed: samples lost";
  if (train.cut) text += ", cut short";
  if (train.absurd_samples > 0) {
    text += ", " + std::to_string(train.absurd_samples) + " absurd samples left out";
  }
  return text;
}

std::string ReceivedTrainLine(const std::string& device_path, const LircTrain& train) {
  return ReceivedTrainLine(device_path, train, NamedCodes(train));
}

std::string ReceivedTrainLine(const std::string& device_path, const LircTrain& train,
                              const std::string& codes) {
  return "IR " + LircDeviceName(device_path) + ": " + TrainSummary(train, codes);
}

std::string DurationsText(const LircTrain& train) {
  PulseTrain pulses;
  pulses.durations_us.assign(train.durations_us.begin(), train.durations_us.end());
  pulses.gap_after_us = train.gap_after_us;
  return DurationsTextOf(pulses);
}

}  // namespace tavik
