// Choosing what an input holds and running the conversion, parse and decode on it.
#include "tools/decode/analysis.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <type_traits>

#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "decode/durations.h"
#include "decode/mode2.h"
#include "decode/timer_text.h"
#include "tools/decode/messages.h"

namespace tavik::cli {
namespace {

// Errors are kept for the output and echoed to standard error; the question
// is answered from the options and noted there too.
class CliPrompter : public Prompter {
 public:
  CliPrompter(InputAnalysis& analysis, bool answer, std::ostream& messages)
      : analysis_(&analysis), answer_(answer), messages_(messages) {}
  void Retarget(InputAnalysis& analysis) { analysis_ = &analysis; }
  void ShowError(const std::string& text) override {
    analysis_->errors.push_back(text);
    WriteMessage(messages_, analysis_->input + ": " + text);
  }
  bool AskYesNo(const std::string& question) override {
    WriteMessage(messages_, analysis_->input + ": " + question + (answer_ ? " Yes" : " No"));
    return answer_;
  }

 private:
  InputAnalysis* analysis_;
  bool answer_;
  std::ostream& messages_;
};

// The text is trimmed in place, so a long capture becomes the record's text
// without a copy.
void AnalyseDurations(std::string text, InputAnalysis& analysis, Prompter& prompter) {
  const std::string_view kept = TrimView(text);
  const auto start = static_cast<std::size_t>(kept.data() - text.data());
  text.resize(start + kept.size());
  text.erase(0, start);
  ClearIRTime(analysis.record);
  analysis.read_whole = ParseAndKeepDurations(std::move(text), analysis.record, prompter);
}

// As "Calc" does it: one durations line from timer data (or a whole mode2
// capture), parsed and decoded. Blank timer data gives no durations, no message.
void AnalyseAsCalc(std::string text, TimerTextForm form, double period, InputAnalysis& analysis,
                   Prompter& prompter) {
  TimerTextReading reading = ReadTimerText(std::move(text), form, period, prompter);
  analysis.read_whole = reading.read_whole;
  analysis.save.TimerPeriod = period;
  if (form == TimerTextForm::kTimerData) {
    analysis.save.TimerText = std::move(reading.timer_data);
    if (analysis.save.TimerText.empty()) return;
  }
  ClearIRTime(analysis.record);
  std::string line = CalcDurations(std::move(reading));
  if (line.empty()) return;
  analysis.converted = true;
  if (!ParseAndKeepDurations(std::move(line), analysis.record, prompter)) {
    analysis.read_whole = false;
  }
}

// One analysis per train, each made when its turn comes and gone after it, so
// a capture of many trains needs the memory of one.
template <typename Train>
void AnalyseTrains(const std::vector<Train>& trains, InputAnalysis& first, CliPrompter& prompter,
                   const EachAnalysis& each) {
  for (std::size_t t = 0; t < trains.size(); ++t) {
    InputAnalysis analysis = first;
    prompter.Retarget(analysis);
    analysis.train = static_cast<int>(t + 1);
    const PulseTrain* train = nullptr;
    if constexpr (std::is_same_v<Train, NamedTrain>) {
      analysis.name = trains[t].name;
      train = &trains[t].train;
      if (trains[t].carrier_khz > 0) {
        analysis.carrier_hz = static_cast<std::uint32_t>(std::lround(trains[t].carrier_khz * 1000));
      }
    } else {
      train = &trains[t];
    }
    if (train->gap_after_us > 0) analysis.gap_after_us = train->gap_after_us;
    analysis.record = AnalyseTrain(*train, prompter);
    analysis.converted = true;
    each(analysis, trains.size());
  }
}

// A bad line leaves a single analysis holding its error.
void AnalyseModeTwo(std::string_view text, InputAnalysis& first, CliPrompter& prompter,
                    const EachAnalysis& each) {
  prompter.Retarget(first);
  auto trains = ReadModeTwo(text, prompter);
  if (!trains || trains->empty()) {
    first.read_whole = trains.has_value();
    each(first, 1);
    return;
  }
  AnalyseTrains(*trains, first, prompter, each);
}

// Another tool's file: its trains in turn, or one analysis holding the error.
void AnalyseOtherTool(const InputReader& reader, std::string_view text, InputAnalysis& first,
                      CliPrompter& prompter, const EachAnalysis& each) {
  prompter.Retarget(first);
  const TrainsReading reading = reader.read(text);
  if (!reading.error.empty()) prompter.ShowError(reading.error);
  if (!reading.error.empty() || reading.trains.empty()) {
    first.read_whole = reading.error.empty();
    each(first, 1);
    return;
  }
  AnalyseTrains(reading.trains, first, prompter, each);
}

}  // namespace

bool IsTimingFileInput(const std::string& input, const Options& options) {
  if (input == "-") return false;
  if (options.from != nullptr) return options.from->kind == InputKind::kTimingFile;
  return EndsWithIgnoreCaseAscii(input, ".ird");
}

void AnalyseInput(const std::string& input, std::string content, const Options& options,
                  std::ostream& messages, const EachAnalysis& each) {
  InputAnalysis analysis;
  analysis.input = input;
  analysis.save.TimerPeriod = options.period;
  CliPrompter prompter(analysis, options.drop_long_first, messages);

  MakeInputPlain(content);
  const InputReader& reader = options.from != nullptr ? *options.from : RecogniseInput({}, content);
  switch (reader.kind) {
    case InputKind::kModeTwo:
      AnalyseModeTwo(content, analysis, prompter, each);
      return;
    case InputKind::kTrains:
      AnalyseOtherTool(reader, content, analysis, prompter, each);
      return;
    case InputKind::kDurations:
      AnalyseDurations(std::move(content), analysis, prompter);
      break;
    default:
      AnalyseAsCalc(std::move(content), TimerTextForm::kTimerData, options.period, analysis,
                    prompter);
  }
  each(analysis, 1);
}

InputAnalysis AnalyseTimingFile(const std::string& input, LoadedFile file, const Options& options,
                                std::ostream& messages) {
  InputAnalysis analysis;
  analysis.input = input;
  CliPrompter prompter(analysis, options.drop_long_first, messages);
  // The period as the Decode Line window uses it: cut to the ten decimals it shows.
  const double period =
      ParseReal(FormatFixed(file.store.TimerPeriod, 10)).value_or(file.store.TimerPeriod);
  analysis.save.TimerText = Trim(file.store.TimerText);
  analysis.save.TimerPeriod = period;
  if (!TrimView(file.store.ResultText).empty()) {
    AnalyseDurations(file.store.ResultText, analysis, prompter);
  } else {
    const TimerTextForm form = RecogniseTimerText(file.store.TimerText);
    AnalyseAsCalc(file.store.TimerText, form, period, analysis, prompter);
  }
  analysis.file = std::move(file);
  return analysis;
}

}  // namespace tavik::cli
