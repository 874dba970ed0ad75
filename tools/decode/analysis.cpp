// Choosing what an input holds and running the conversion, parse and decode on it.
#include "tools/decode/analysis.h"

#include <ostream>

#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "decode/durations.h"
#include "decode/mode2.h"
#include "decode/timer_text.h"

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
    messages_ << "tavik-decode: " << analysis_->input << ": " << text << '\n';
  }
  bool AskYesNo(const std::string& question) override {
    messages_ << "tavik-decode: " << analysis_->input << ": " << question << ' '
              << (answer_ ? "Yes" : "No") << '\n';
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

void AnalyseDurations(std::string_view text, InputAnalysis& analysis, Prompter& prompter) {
  ClearIRTime(analysis.record);
  analysis.read_whole = ParseDurations(TrimView(text), analysis.record, prompter);
}

// As "Calc" does it: one durations line from timer data (or a whole mode2
// capture), parsed and decoded. Blank timer data gives no durations, no message.
void AnalyseAsCalc(std::string_view text, TimerTextForm form, double period,
                   InputAnalysis& analysis, Prompter& prompter) {
  TimerTextReading reading = ReadTimerText(text, form, period, prompter);
  analysis.read_whole = reading.read_whole;
  analysis.save.TimerPeriod = period;
  if (form == TimerTextForm::kTimerData) {
    analysis.save.TimerText = std::move(reading.timer_data);
    if (analysis.save.TimerText.empty()) return;
  }
  ClearIRTime(analysis.record);
  const std::string line = CalcDurations(std::move(reading));
  if (line.empty()) return;
  analysis.converted = true;
  if (!ParseDurations(line, analysis.record, prompter)) analysis.read_whole = false;
}

// One analysis per train; a bad line leaves a single analysis holding its error.
std::vector<InputAnalysis> AnalyseModeTwo(std::string_view text, InputAnalysis first,
                                          CliPrompter& prompter) {
  std::vector<InputAnalysis> analyses;
  prompter.Retarget(first);
  auto trains = ReadModeTwo(text, prompter);
  if (!trains || trains->empty()) {
    first.read_whole = trains.has_value();
    analyses.push_back(std::move(first));
    return analyses;
  }
  analyses.reserve(trains->size());
  for (std::size_t t = 0; t < trains->size(); ++t) {
    InputAnalysis& analysis = analyses.emplace_back(first);
    prompter.Retarget(analysis);
    analysis.train = static_cast<int>(t + 1);
    if ((*trains)[t].gap_after_us > 0) analysis.gap_after_us = (*trains)[t].gap_after_us;
    analysis.record = AnalyseTrain((*trains)[t], prompter);
    analysis.converted = true;
  }
  return analyses;
}

}  // namespace

bool IsTimingFileInput(const std::string& input, const Options& options) {
  return input != "-" && !options.force_mode2 && EndsWithIgnoreCaseAscii(input, ".ird");
}

std::vector<InputAnalysis> AnalyseInput(const std::string& input, std::string_view content,
                                        const Options& options, std::ostream& messages) {
  InputAnalysis analysis;
  analysis.input = input;
  analysis.save.TimerPeriod = options.period;
  CliPrompter prompter(analysis, options.drop_long_first, messages);

  const std::string_view text = WithoutByteOrderMark(content);
  const TimerTextForm form =
      options.force_mode2 ? TimerTextForm::kModeTwo : RecogniseTimerText(text);
  if (form == TimerTextForm::kModeTwo) return AnalyseModeTwo(text, std::move(analysis), prompter);
  if (IsDurationsText(text)) {
    AnalyseDurations(text, analysis, prompter);
  } else {
    AnalyseAsCalc(text, form, options.period, analysis, prompter);
  }
  std::vector<InputAnalysis> analyses;
  analyses.push_back(std::move(analysis));
  return analyses;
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
    const std::string_view timer_text = file.store.TimerText;
    AnalyseAsCalc(timer_text, RecogniseTimerText(timer_text), period, analysis, prompter);
  }
  analysis.file = std::move(file);
  return analysis;
}

}  // namespace tavik::cli
