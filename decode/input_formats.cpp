// The table of input readers, recognising an input and making its text plain.
#include "decode/input_formats.h"

#include <algorithm>
#include <iterator>

#include "base/regular_file.h"
#include "base/text.h"
#include "decode/format_readers.h"
#include "decode/lircd_conf_reader.h"
#include "decode/timer_data.h"
#include "decode/timer_text.h"

namespace tavik {
namespace {

bool IsDurationsText(std::string_view text) {
  const std::string_view trimmed = TrimLeftView(text);
  return !trimmed.empty() && (trimmed.front() == '\\' || trimmed.front() == '/');
}

// Tried in this order; timer data last, as it takes anything.
constexpr InputReader kReaders[] = {
    {"ird", "a timing file (chosen by its ending .ird)", InputKind::kTimingFile, nullptr, nullptr},
    {"durations", "a durations text: \\9.00/4.50\\0.56 (ms, a mark after \\, a space after /)",
     InputKind::kDurations, IsDurationsText, nullptr},
    {"mode2", "LIRC mode2 text: pulse 9000 / space 4500 lines, or +9000 -4500", InputKind::kModeTwo,
     IsModeTwoText, nullptr},
    {"pronto", "Pronto hex: 0000 (learned) or 0100 (unmodulated), once and repeat sequences",
     InputKind::kTrains, IsProntoText, ReadPronto},
    {"sendir", "GlobalCache sendir,1:1,ID,FREQUENCY,REPEAT,OFFSET,ON,OFF,... lines",
     InputKind::kTrains, IsSendirText, ReadSendir},
    {"ir", "the multi-tools' .ir signal files: raw and parsed signals, each named",
     InputKind::kTrains, IsIrFileText, ReadIrFile},
    {"keymap", "ir-keytable TOML keymaps: each key's code encoded, named after the key",
     InputKind::kTrains, IsKeymapText, ReadKeymap},
    {"lirc", "lircd.conf remotes: each key of each remote as LIRC sends it, named remote/key",
     InputKind::kTrains, LooksLikeLircdConf, ReadLircdConfTrains},
    {"raw", "microsecond arrays: 9000,4500,... or signed, firmware logs, C rawData[] arrays",
     InputKind::kTrains, IsRawTimingsText, ReadRawTimings},
    {"broadlink", "Broadlink learned codes (type 0x26) in hex or base64, one a line",
     InputKind::kTrains, IsBroadlinkText, ReadBroadlink},
    {"timer", "the device's timer data: hex counts, \"R: \" prefixes from the log ignored",
     InputKind::kTimerData, nullptr, nullptr},
};

}  // namespace

std::span<const InputReader> InputReaders() {
  return kReaders;
}

const InputReader* InputReaderNamed(std::string_view name) {
  for (const InputReader& reader : kReaders) {
    if (name == reader.name) return &reader;
  }
  return nullptr;
}

std::string InputReaderNames() {
  std::string text;
  const std::size_t count = std::size(kReaders);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += kReaders[i].name;
  }
  return text;
}

std::string InputReaderList() {
  std::string text;
  for (const InputReader& reader : kReaders) {
    text += reader.name;
    constexpr std::size_t kColumn = 11;
    text.append(kColumn - std::min(kColumn - 1, std::string_view(reader.name).size()), ' ');
    text += reader.title;
    text += '\n';
  }
  return text;
}

const InputReader& RecogniseInput(std::string_view file, std::string_view text) {
  if (!file.empty() && EndsWithIgnoreCaseAscii(file, ".ird")) return kReaders[0];
  for (const InputReader& reader : kReaders) {
    if (reader.recognise != nullptr && reader.recognise(text)) return reader;
  }
  return *InputReaderNamed("timer");
}

void MakeInputPlain(std::string& text) {
  const std::size_t mark = text.size() - WithoutByteOrderMark(text).size();
  if (mark == 0 && text.find('\r') == std::string::npos) return;
  // One pass, in place: the text only shrinks.
  std::size_t out = 0;
  for (std::size_t in = mark; in < text.size(); ++in) {
    if (text[in] == '\r') {
      text[out++] = '\n';
      if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
    } else {
      text[out++] = text[in];
    }
  }
  text.resize(out);
}

std::string DurationsTextOf(const std::vector<NamedTrain>& trains) {
  std::vector<PulseTrain> plain;
  plain.reserve(trains.size());
  for (const NamedTrain& named : trains) plain.push_back(named.train);
  return DurationsTextOf(plain);
}

std::string InputToDurations(std::string text, double period_seconds, Prompter& prompter) {
  MakeInputPlain(text);
  const InputReader& reader = RecogniseInput({}, text);
  switch (reader.kind) {
    case InputKind::kDurations:
      return Trim(text);
    case InputKind::kTrains: {
      const TrainsReading reading = reader.read(text);
      if (!reading.error.empty()) {
        prompter.ShowError(reading.error);
        return {};
      }
      return DurationsTextOf(reading.trains);
    }
    case InputKind::kModeTwo:
      return CalcDurations(
          ReadTimerText(std::move(text), TimerTextForm::kModeTwo, period_seconds, prompter));
    default:
      return CalcDurations(
          ReadTimerText(std::move(text), TimerTextForm::kTimerData, period_seconds, prompter));
  }
}

std::string LoadInputFile(const std::string& file_name, TStoreData& store, TIRTime& record) {
  if (EndsWithIgnoreCaseAscii(file_name, ".ird")) return LoadTimingFile(file_name, store, record);
  FileText file = ReadRegularFile(file_name);
  if (!file.error.empty()) return file.error;
  MakeInputPlain(file.text);
  const InputReader& reader = RecogniseInput(file_name, file.text);
  if (reader.kind == InputKind::kTimerData) {
    store.FileName = file_name;
    ReadTimingData(IniFile::Parse(std::move(file.text)), store, record);
    return {};
  }
  // Only an error is told: the durations are analysed once they are shown.
  struct FirstError : Prompter {
    void ShowError(const std::string& text) override {
      if (error.empty()) error = text;
    }
    bool AskYesNo(const std::string&) override { return false; }
    std::string error;
  } prompter;
  std::string durations = InputToDurations(std::move(file.text), kDefaultTimerPeriod, prompter);
  if (!prompter.error.empty()) return prompter.error;
  store = TStoreData{};
  store.FileName = file_name;
  store.ResultText = std::move(durations);
  store.TimerPeriod = kDefaultTimerPeriod;
  ClearIRTime(record);
  return {};
}

}  // namespace tavik
