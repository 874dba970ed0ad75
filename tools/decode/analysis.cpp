// Choosing what an input holds and running the conversion, parse and decode on it.
#include "tools/decode/analysis.h"

#include <ostream>

#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "decode/durations.h"
#include "decode/timer_data.h"

namespace tavik::cli {
namespace {

// Errors are kept for the output and echoed to standard error; the question
// is answered from the options and noted there too.
class CliPrompter : public Prompter {
 public:
  CliPrompter(InputAnalysis& analysis, bool answer, std::ostream& messages)
      : analysis_(analysis), answer_(answer), messages_(messages) {}
  void ShowError(const std::string& text) override {
    analysis_.errors.push_back(text);
    messages_ << "tavik-decode: " << analysis_.input << ": " << text << '\n';
  }
  bool AskYesNo(const std::string& question) override {
    messages_ << "tavik-decode: " << analysis_.input << ": " << question << ' '
              << (answer_ ? "Yes" : "No") << '\n';
    return answer_;
  }

 private:
  InputAnalysis& analysis_;
  bool answer_;
  std::ostream& messages_;
};

bool IsDurationsText(std::string_view text) {
  const std::string_view trimmed = TrimLeftView(text);
  return !trimmed.empty() && (trimmed.front() == '\\' || trimmed.front() == '/');
}

void AnalyseDurations(std::string_view text, InputAnalysis& analysis, Prompter& prompter) {
  analysis.durations = Trim(text);
  analysis.save.ResultText = analysis.durations;
  ClearIRTime(analysis.record);
  ParseDurations(analysis.durations, analysis.record, prompter);
}

// As "Calc": nothing happens to blank timer data.
void AnalyseTimerData(std::string_view text, double period, InputAnalysis& analysis,
                      Prompter& prompter) {
  const std::string data = Trim(text);
  analysis.save.TimerText = data;
  analysis.save.TimerPeriod = period;
  if (data.empty()) return;
  ClearIRTime(analysis.record);
  std::string line = ConvertTimerData(data, TickLengthMs(period), prompter);
  analysis.save.ResultText = line;
  if (line.empty()) return;
  analysis.converted_line = line;
  analysis.durations = line;
  ParseDurations(line, analysis.record, prompter);
}

}  // namespace

bool IsTimingFileName(const std::string& input) {
  return EndsWithIgnoreCaseAscii(input, ".ird");
}

InputAnalysis AnalyseInput(const std::string& input, const std::string& content,
                           const Options& options, std::ostream& messages) {
  InputAnalysis analysis;
  analysis.input = input;
  CliPrompter prompter(analysis, options.drop_long_first, messages);

  if (input != "-" && IsTimingFileName(input)) {
    LoadedFile file;
    LoadTimingFile(input, file.store, file.record);
    analysis.file = file;
    // The window shows the period with ten decimals and reads it back from there.
    const double period =
        ParseReal(FormatFixed(file.store.TimerPeriod, 10)).value_or(file.store.TimerPeriod);
    analysis.save.TimerText = Trim(file.store.TimerText);
    analysis.save.TimerPeriod = period;
    if (!TrimView(file.store.ResultText).empty()) {
      AnalyseDurations(file.store.ResultText, analysis, prompter);
    } else {
      AnalyseTimerData(file.store.TimerText, period, analysis, prompter);
    }
    return analysis;
  }

  analysis.save.TimerPeriod = options.period;
  if (IsDurationsText(content)) {
    AnalyseDurations(content, analysis, prompter);
  } else {
    AnalyseTimerData(content, options.period, analysis, prompter);
  }
  return analysis;
}

}  // namespace tavik::cli
