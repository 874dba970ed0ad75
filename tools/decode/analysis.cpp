// Choosing what an input holds and running the conversion, parse and decode on it.
#include "tools/decode/analysis.h"

#include <ostream>

#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "decode/durations.h"
#include "decode/lircd_conf_reader.h"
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

bool IsDurationsText(std::string_view text) {
  const std::string_view trimmed = TrimLeftView(text);
  return !trimmed.empty() && (trimmed.front() == '\\' || trimmed.front() == '/');
}

// The text is trimmed in place, so a long capture becomes the record's text
// without a copy.
void AnalyseDurations(std::string text, InputAnalysis& analysis, Prompter& prompter) {
  const std::string_view kept = TrimView(WithoutByteOrderMark(text));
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
// a capture of many trains needs the memory of one; a bad line leaves a single
// analysis holding its error.
void AnalyseModeTwo(std::string_view text, InputAnalysis& first, CliPrompter& prompter,
                    const EachAnalysis& each) {
  prompter.Retarget(first);
  auto trains = ReadModeTwo(text, prompter);
  if (!trains || trains->empty()) {
    first.read_whole = trains.has_value();
    each(first, 1);
    return;
  }
  for (std::size_t t = 0; t < trains->size(); ++t) {
    InputAnalysis analysis = first;
    prompter.Retarget(analysis);
    analysis.train = static_cast<int>(t + 1);
    if ((*trains)[t].gap_after_us > 0) analysis.gap_after_us = (*trains)[t].gap_after_us;
    analysis.record = AnalyseTrain((*trains)[t], prompter);
    analysis.converted = true;
    each(analysis, trains->size());
  }
}

// Each key of each remote as LIRC sends it when pressed and held for one
// repeat; a file LIRC would
// not read gives a single analysis holding the error.
void AnalyseLircdConf(std::string_view text, InputAnalysis& first, CliPrompter& prompter,
                      const EachAnalysis& each) {
  // A press and one repeat: the repeat frame and the period go on to the exports.
  LircdConfReading read =
      ReadLircdConf(text, first.input == "-" ? "standard input" : first.input, 1);
  if (!read.error.empty()) {
    prompter.ShowError(read.error);
    first.read_whole = false;
    each(first, 1);
    return;
  }
  for (LircdKeyTrain& key : read.keys) {
    InputAnalysis analysis = first;
    prompter.Retarget(analysis);
    analysis.key = key.name;
    if (key.carrier_hz > 0) analysis.carrier_hz = key.carrier_hz;
    analysis.gap_after_us = key.train.gap_after_us;
    analysis.record = AnalyseTrain(key.train, prompter);
    analysis.converted = true;
    each(analysis, read.keys.size());
  }
}

}  // namespace

bool IsTimingFileInput(const std::string& input, const Options& options) {
  return input != "-" && !options.force_mode2 && EndsWithIgnoreCaseAscii(input, ".ird");
}

void AnalyseInput(const std::string& input, std::string content, const Options& options,
                  std::ostream& messages, const EachAnalysis& each) {
  InputAnalysis analysis;
  analysis.input = input;
  analysis.save.TimerPeriod = options.period;
  CliPrompter prompter(analysis, options.drop_long_first, messages);

  const std::string_view text = WithoutByteOrderMark(content);
  if (!options.force_mode2 && LooksLikeLircdConf(text)) {
    AnalyseLircdConf(text, analysis, prompter, each);
    return;
  }
  const TimerTextForm form =
      options.force_mode2 ? TimerTextForm::kModeTwo : RecogniseTimerText(text);
  if (form == TimerTextForm::kModeTwo) {
    AnalyseModeTwo(text, analysis, prompter, each);
    return;
  }
  if (IsDurationsText(text)) {
    AnalyseDurations(std::move(content), analysis, prompter);
  } else {
    AnalyseAsCalc(std::move(content), form, options.period, analysis, prompter);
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
