#include "tools/decode/lirc_send.h"

#include <linux/lirc.h>
#include <time.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/number_format.h"
#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "decode/protocol_recogniser.h"
#include "decode/timing_file.h"
#include "lirc/lirc_sender.h"
#include "tools/decode/analysis.h"
#include "tools/decode/input_reader.h"
#include "tools/decode/messages.h"

namespace tavik::cli {
namespace {

struct TrainToSend {
  std::string name;  // the input, and its train when it has several
  std::vector<std::int64_t> durations_us;
  std::int64_t gap_after_us = kEncodedGapUs;
  std::vector<SendPiece> pieces;
  std::optional<std::uint32_t> carrier_hz;  // the input's own, where it gives one
};

void Wait(std::int64_t us) {
  timespec rest{static_cast<time_t>(us / 1'000'000), static_cast<long>(us % 1'000'000) * 1000};
  while (nanosleep(&rest, &rest) != 0) {
  }
}

class Collector {
 public:
  Collector(const Arguments& arguments, std::ostream& messages)
      : arguments_(arguments), messages_(messages) {}

  // The trains of one input; false when it could not be read.
  bool Input(const std::string& input) {
    if (arguments_.encode) {
      const std::vector<std::int32_t> train = EncodeTrain(*arguments_.encode, arguments_.repeats);
      trains_.push_back({input, {train.begin(), train.end()}, kEncodedGapUs, {}, std::nullopt});
      return true;
    }
    const auto take = [&](InputAnalysis& analysis, std::size_t count) {
      std::string name = input;
      if (count > 1 && analysis.train) name += ", train " + std::to_string(*analysis.train);
      TrainToSend train{
          name, MicrosecondsOf(analysis.record), kEncodedGapUs, {}, analysis.carrier_hz};
      if (analysis.gap_after_us) train.gap_after_us = *analysis.gap_after_us;
      if (!analysis.read_whole) failed_ = true;
      trains_.push_back(std::move(train));
    };
    if (IsTimingFileInput(input, arguments_.options)) {
      LoadedFile file;
      if (std::string why = LoadTimingFile(input, file.store, file.record); !why.empty()) {
        WriteMessage(messages_, UnableToRead(input, why));
        return false;
      }
      InputAnalysis analysis =
          AnalyseTimingFile(input, std::move(file), arguments_.options, messages_);
      take(analysis, 1);
      return true;
    }
    FileText text = ReadInput(input);
    if (!text.error.empty()) {
      WriteMessage(messages_, text.error);
      return false;
    }
    AnalyseInput(input, std::move(text.text), arguments_.options, messages_, take);
    return true;
  }

  // Plans every train; false (with the reasons said) when any cannot be sent.
  bool Plan() {
    bool all = !failed_;
    for (TrainToSend& train : trains_) {
      auto plan = PlanSend(train.durations_us);
      if (!plan.value) {
        WriteMessage(messages_, train.name + ": " + plan.error->message);
        all = false;
        continue;
      }
      train.pieces = std::move(*plan.value);
    }
    return all;
  }

  [[nodiscard]] const std::vector<TrainToSend>& trains() const { return trains_; }

 private:
  const Arguments& arguments_;
  std::ostream& messages_;
  std::vector<TrainToSend> trains_;
  bool failed_ = false;  // an input did not read whole: its trains are not what it holds
};

// The carrier only where the device was told it.
std::string SentLine(const TrainToSend& train, std::optional<std::uint32_t> carrier_hz) {
  std::vector<std::int32_t> us;
  for (const std::int64_t d : train.durations_us) us.push_back(static_cast<std::int32_t>(d));
  std::string line =
      "Sent " + train.name + ": " + std::to_string(train.durations_us.size()) + " durations";
  if (carrier_hz) line += " at " + FormatFixed(*carrier_hz / 1000.0, 1) + " kHz";
  if (const std::string codes = CodesSummary(RecogniseCodes(us)); !codes.empty()) {
    line += ", " + codes;
  }
  return line;
}

}  // namespace

int SendInputs(const Arguments& arguments, std::ostream& out, std::ostream& messages) {
  const std::string& device = *arguments.lirc.send;
  auto opened = LircSender::Open(device);
  if (!opened.value) {
    WriteMessage(messages, opened.error->message);
    return kExitUsage;
  }
  Collector collector(arguments, messages);
  for (const std::string& input : arguments.inputs) {
    if (!collector.Input(input)) return kExitUsage;
  }
  if (!collector.Plan()) {
    WriteMessage(messages, "nothing sent: a train above cannot be sent as it stands");
    return kExitMessages;
  }
  const auto& trains = collector.trains();
  for (std::size_t t = 0; t < trains.size(); ++t) {
    if (t > 0) Wait(trains[t - 1].gap_after_us);
    SendSettings settings;
    settings.carrier_hz = static_cast<std::uint32_t>(
        std::lround(arguments.CarrierKhzFor(trains[t].carrier_hz) * 1000));
    settings.duty_cycle_percent = arguments.lirc.duty_cycle;
    const SendOutcome outcome = opened.value->Send(trains[t].pieces, settings);
    // The default carrier goes unsaid where the device keeps its own.
    if (arguments.carrier_given || trains[t].carrier_hz || arguments.lirc.duty_cycle) {
      for (const std::string& note : outcome.notes) WriteMessage(messages, note);
    }
    if (outcome.error) {
      WriteMessage(messages, trains[t].name + ": " + outcome.error->message);
      return kExitMessages;
    }
    const bool carrier_set = (opened.value->features() & LIRC_CAN_SET_SEND_CARRIER) != 0;
    out << SentLine(trains[t], carrier_set ? settings.carrier_hz : std::nullopt) << '\n';
    out.flush();
  }
  return kExitClean;
}

}  // namespace tavik::cli
