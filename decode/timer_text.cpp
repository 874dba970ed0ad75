// Recognising and reading text given as timer data.
#include "decode/timer_text.h"

#include <algorithm>

#include "base/text.h"
#include "decode/timer_data.h"

namespace tavik {
namespace {

constexpr std::string_view kReceivePrefix = "R: ";

// Passes everything on and counts the errors, so a reading can tell whether
// the text was read whole.
class ErrorCounter : public Prompter {
 public:
  explicit ErrorCounter(Prompter& inner) : inner_(inner) {}
  void ShowError(const std::string& text) override {
    ++errors_;
    inner_.ShowError(text);
  }
  bool AskYesNo(const std::string& question) override { return inner_.AskYesNo(question); }
  [[nodiscard]] int errors() const { return errors_; }

 private:
  Prompter& inner_;
  int errors_ = 0;
};

}  // namespace

TimerTextForm RecogniseTimerText(std::string_view text) {
  return IsModeTwoText(text) ? TimerTextForm::kModeTwo : TimerTextForm::kTimerData;
}

std::string WithoutReceivePrefixes(std::string owned) {
  if (owned.find(kReceivePrefix) == std::string::npos) return owned;
  const std::string_view text = owned;
  std::string out;
  out.reserve(text.size());
  LineEnds lines(text);
  std::size_t line_end_written = 0;  // the length of the line end last written
  for (std::size_t at = 0; at <= text.size();) {
    const TextLine line = lines.LineAt(at);
    std::string_view body = line.text;
    const std::string_view indented = TrimLeftView(body);
    if (indented.substr(0, kReceivePrefix.size()) == kReceivePrefix) {
      // The line break before a prefixed line would glue two tokens together.
      if (line_end_written > 0) {
        out.resize(out.size() - line_end_written);
        out += ' ';
      }
      body = indented.substr(kReceivePrefix.size());
    }
    out += body;
    const std::size_t end = at + line.text.size();
    line_end_written = std::min(line.next, text.size()) - end;
    out += text.substr(end, line_end_written);
    at = line.next;
  }
  return out;
}

TimerTextReading ReadTimerText(std::string text, TimerTextForm form, double period_seconds,
                               Prompter& prompter) {
  TimerTextReading reading;
  reading.form = form;
  ErrorCounter counter(prompter);
  if (form == TimerTextForm::kModeTwo) {
    auto trains = ReadModeTwo(text, counter);
    if (trains) reading.trains = std::move(*trains);
  } else {
    reading.timer_data = WithoutReceivePrefixes(std::move(text));
    // Trimmed in place: the text may be megabytes.
    const std::string_view data = TrimView(reading.timer_data);
    const auto start = static_cast<std::size_t>(data.data() - reading.timer_data.data());
    reading.timer_data.resize(start + data.size());
    reading.timer_data.erase(0, start);
    if (!reading.timer_data.empty()) {
      reading.durations = ConvertTimerData(reading.timer_data, period_seconds, counter);
    }
  }
  reading.read_whole = counter.errors() == 0;
  return reading;
}

std::string CalcDurations(TimerTextReading reading) {
  if (reading.form == TimerTextForm::kTimerData) return std::move(reading.durations);
  return reading.read_whole ? DurationsTextOf(reading.trains) : std::string();
}

}  // namespace tavik
