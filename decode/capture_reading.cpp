// Reading an input's captures through the input door.
#include "decode/capture_reading.h"

#include <cmath>

#include "base/ini_file.h"
#include "base/text.h"
#include "decode/durations.h"
#include "decode/input_formats.h"
#include "decode/keymap_export.h"
#include "decode/mode2.h"
#include "decode/timing_file.h"

namespace tavik {
namespace {

std::vector<double> Milliseconds(const std::vector<std::int64_t>& durations_us) {
  std::vector<double> ms;
  ms.reserve(durations_us.size());
  for (const std::int64_t us : durations_us) ms.push_back(static_cast<double>(us) / 1000.0);
  return ms;
}

// A lircd.conf names its trains "remote/key": the key is the part after the remote.
std::string KeyOfSignal(const std::string& name) {
  const std::size_t slash = name.find('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::optional<int> CarrierOf(double carrier_khz) {
  if (!(carrier_khz > 0)) return std::nullopt;
  return static_cast<int>(std::lround(carrier_khz * 1000));
}

// A timing file's durations, or its timer data converted as "Calc" does.
std::string TimingFileDurations(std::string text, Prompter& prompter) {
  TStoreData store;
  TIRTime record;
  ReadTimingData(IniFile::Parse(std::move(text)), store, record);
  if (!TrimView(store.ResultText).empty()) return Trim(store.ResultText);
  if (TrimView(store.TimerText).empty()) return {};
  return InputToDurations(store.TimerText, store.TimerPeriod, prompter);
}

// Passes everything on and notes whether an error was shown: a conversion that
// failed part way still returns the durations before the failure.
class ErrorWatch : public Prompter {
 public:
  explicit ErrorWatch(Prompter& inner) : inner_(inner) {}
  void ShowError(const std::string& text) override {
    failed = true;
    inner_.ShowError(text);
  }
  bool AskYesNo(const std::string& question) override { return inner_.AskYesNo(question); }
  bool failed = false;

 private:
  Prompter& inner_;
};

}  // namespace

std::optional<std::vector<double>> DurationsOfText(std::string_view text, Prompter& prompter) {
  TIRTime record;
  if (!ParseDurations(text, record, prompter)) return std::nullopt;
  std::vector<double> ms;
  ms.reserve(record.Times.size());
  for (const TIRTimeItem& item : record.Times) ms.push_back(item.Time);
  return ms;
}

std::vector<CaptureInput> ReadCaptures(std::string_view file, std::string text,
                                       double period_seconds, Prompter& given_prompter) {
  ErrorWatch prompter(given_prompter);
  MakeInputPlain(text);
  const std::string file_key = file.empty() ? std::string() : KeyNameOfFile(file);
  const std::string named_key = IsLinuxKeyName(file_key) ? file_key : std::string();
  std::vector<CaptureInput> captures;
  const InputReader& reader = RecogniseInput(file, text);
  switch (reader.kind) {
    case InputKind::kTrains: {
      const TrainsReading reading = reader.read(text);
      if (!reading.error.empty()) {
        prompter.ShowError(reading.error);
        return {};
      }
      for (const NamedTrain& named : reading.trains) {
        captures.push_back({named.name.empty() ? named_key : KeyOfSignal(named.name),
                            Milliseconds(named.train.durations_us), CarrierOf(named.carrier_khz)});
      }
      return captures;
    }
    case InputKind::kModeTwo: {
      const std::optional<std::vector<PulseTrain>> trains = ReadModeTwo(text, prompter);
      if (!trains) return {};
      for (const PulseTrain& train : *trains) {
        if (!train.durations_us.empty())
          captures.push_back({named_key, Milliseconds(train.durations_us), std::nullopt});
      }
      return captures;
    }
    case InputKind::kTimingFile:
    case InputKind::kDurations:
    case InputKind::kTimerData:
      break;
  }
  // A file no reader takes is read as a timing file, as the Decode Line window's Open does;
  // pasted text is timer data.
  const bool timing_file = reader.kind == InputKind::kTimingFile ||
                           (reader.kind == InputKind::kTimerData && !file.empty());
  const std::string durations = timing_file
                                    ? TimingFileDurations(std::move(text), prompter)
                                    : InputToDurations(std::move(text), period_seconds, prompter);
  if (prompter.failed || TrimView(durations).empty()) return {};
  std::optional<std::vector<double>> ms = DurationsOfText(durations, prompter);
  if (!ms || ms->empty()) return {};
  captures.push_back({named_key, std::move(*ms), std::nullopt});
  return captures;
}

}  // namespace tavik
