// Choosing what an input holds and running the conversion, parse and decode on it.
#include "tools/decode/analysis.h"

#include <ostream>

#include "base/number_format.h"
#include "base/prompter.h"
#include "base/text.h"
#include "decode/durations.h"
#include "decode/mode2.h"
#include "decode/timer_data.h"

namespace tavik::cli {
namespace {

constexpr std::string_view kReceivePrefix = "R: ";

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
  analysis.durations = Trim(text);
  analysis.save.ResultText = analysis.durations;
  ClearIRTime(analysis.record);
  ParseDurations(analysis.durations, analysis.record, prompter);
}

// Blank timer data is not analysed: no durations, no message.
void AnalyseTimerData(std::string_view text, double period, InputAnalysis& analysis,
                      Prompter& prompter) {
  const std::string data = Trim(WithoutReceivePrefixes(text));
  analysis.save.TimerText = data;
  analysis.save.TimerPeriod = period;
  if (data.empty()) return;
  ClearIRTime(analysis.record);
  std::string line = ConvertTimerData(data, period, prompter);
  analysis.save.ResultText = line;
  if (line.empty()) return;
  analysis.converted_line = line;
  analysis.durations = line;
  ParseDurations(line, analysis.record, prompter);
}

// One analysis per train; a bad line leaves a single analysis holding its error.
std::vector<InputAnalysis> AnalyseModeTwo(std::string_view text, InputAnalysis first,
                                          CliPrompter& prompter) {
  std::vector<InputAnalysis> analyses;
  prompter.Retarget(first);
  const auto trains = ReadModeTwo(text, prompter);
  if (!trains || trains->empty()) {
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
    analysis.durations = analysis.record.Text;
    analysis.converted_line = analysis.durations;
    analysis.save.ResultText = analysis.durations;
  }
  return analyses;
}

}  // namespace

std::string WithoutReceivePrefixes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    const std::string_view body = TrimLeftView(line);
    if (body.substr(0, kReceivePrefix.size()) == kReceivePrefix) {
      // The line break before a prefixed line would glue two tokens together.
      if (!out.empty() && out.back() == '\n') {
        out.pop_back();
        if (!out.empty() && out.back() == '\r') out.pop_back();
        out += ' ';
      }
      line = body.substr(kReceivePrefix.size());
    }
    out += line;
    if (end < text.size()) out += '\n';
    begin = end + 1;
  }
  return out;
}

bool IsTimingFileName(const std::string& input) {
  return EndsWithIgnoreCaseAscii(input, ".ird");
}

std::vector<InputAnalysis> AnalyseInput(const std::string& input, const std::string& content,
                                        const Options& options, std::ostream& messages) {
  InputAnalysis analysis;
  analysis.input = input;
  CliPrompter prompter(analysis, options.drop_long_first, messages);

  if (options.force_mode2 || IsModeTwoText(content)) {
    analysis.save.TimerPeriod = options.period;
    return AnalyseModeTwo(content, std::move(analysis), prompter);
  }
  if (input != "-" && IsTimingFileName(input)) {
    LoadedFile file;
    LoadTimingFile(input, file.store, file.record);
    analysis.file = file;
    // The period as the Decode Line window uses it: cut to the ten decimals it shows.
    const double period =
        ParseReal(FormatFixed(file.store.TimerPeriod, 10)).value_or(file.store.TimerPeriod);
    analysis.save.TimerText = Trim(file.store.TimerText);
    analysis.save.TimerPeriod = period;
    if (!TrimView(file.store.ResultText).empty()) {
      AnalyseDurations(file.store.ResultText, analysis, prompter);
    } else {
      AnalyseTimerData(file.store.TimerText, period, analysis, prompter);
    }
    return {std::move(analysis)};
  }

  analysis.save.TimerPeriod = options.period;
  if (IsDurationsText(content)) {
    AnalyseDurations(content, analysis, prompter);
  } else {
    AnalyseTimerData(content, options.period, analysis, prompter);
  }
  return {std::move(analysis)};
}

}  // namespace tavik::cli
