// tavik-decode: the line decoder's analysis for scripts and batch work, and the
// bridge to LIRC and Pronto.
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/errors.h"
#include "base/number_format.h"
#include "decode/ir_encoder.h"
#include "decode/ir_export.h"
#include "decode/keymap_export.h"
#include "decode/protocol_recogniser.h"
#include "decode/timing_file.h"
#include "tools/decode/analysis.h"
#include "tools/decode/arguments.h"
#include "tools/decode/checked_output.h"
#include "tools/decode/input_reader.h"
#include "tools/decode/keymap_keys.h"
#include "tools/decode/lirc_listen.h"
#include "tools/decode/lirc_send.h"
#include "tools/decode/messages.h"
#include "tools/decode/output.h"
#include "tools/decode/remote_keys.h"

namespace tavik::cli {
namespace {

// The remotes' names, each made unique in the output with "_2", "_3"... Each
// name counts on from the number it last gave, so inputs that share a stem
// take linear time, not quadratic.
class RemoteNames {
 public:
  std::string Next(const std::string& base) {
    int& next = next_number_[base];
    if (next == 0) {
      next = 2;
      if (used_.insert(base).second) return base;
    }
    for (;; ++next) {
      std::string name = base + "_" + std::to_string(next);
      if (used_.insert(name).second) {
        ++next;
        return name;
      }
    }
  }

 private:
  std::unordered_set<std::string> used_;
  std::unordered_map<std::string, int> next_number_;  // 0 until the bare name was tried
};

struct Run {
  explicit Run(const Arguments& given) : arguments(given) {}

  const Arguments& arguments;
  RemoteNames names;
  std::vector<KeymapKey> keymap_keys;
  RemoteKeys remote_keys;  // --name: every analysis, for one remote at the end
  int status = kExitClean;
  // With --to, the exports of all inputs are written at the end, and only when
  // every input was read and exported without an error: a failed export never
  // leaves a partial file behind.
  std::string exports;
  bool export_failed = false;

  void Worse(int code) { status = std::max(status, code); }

  void Unreadable(const std::string& input, const std::string& error) {
    export_failed = true;
    WriteMessage(std::cerr, error);
    if (arguments.json) PrintUnreadableJson(std::cout, input, error);
    Worse(kExitUsage);
  }

  void Save(InputAnalysis& analysis, std::size_t analyses) {
    if (analyses != 1) {
      analysis.errors.push_back("--save needs one train; " + analysis.input + " holds " +
                                std::to_string(analyses));
      WriteMessage(std::cerr, analysis.errors.back());
      return;
    }
    analysis.save.ResultText = analysis.durations();
    try {
      SaveTimingFile(*arguments.save, analysis.save, analysis.record);
    } catch (const CommandError& error) {
      analysis.errors.push_back(error.what());
      WriteMessage(std::cerr, error.reason().empty()
                                  ? std::string(error.what())
                                  : error.what() + std::string(": ") + error.reason());
    }
  }

  // Between trains of a mode2 export, the silence that parted them; the mode2
  // lead-in once, before the first, or before each when each is an object.
  ExportOptions OptionsFor(const InputAnalysis& analysis) {
    ExportOptions options;
    options.carrier_khz = arguments.CarrierKhzFor(analysis.carrier_hz);
    if (analysis.input != "-") NameAfterFile(options, analysis.input);
    if (!analysis.name.empty()) {  // the key its own file gave it
      options.key = analysis.name;
      options.file = analysis.name;
      // A lircd.conf's key keeps its remote's name and its own.
      if (const std::size_t slash = analysis.name.find('/'); slash != std::string::npos) {
        options.name = analysis.name.substr(0, slash);
        options.key = analysis.name.substr(slash + 1);
      }
    }
    if (arguments.to == ExportFormat::kLirc) options.name = names.Next(options.name);
    if (analysis.gap_after_us) {
      options.gap_after_ms = static_cast<double>(*analysis.gap_after_us) / 1000.0;
    }
    options.lead_in = arguments.json || exports.empty();
    options.codes = &analysis.codes;
    return options;
  }

  // An input with an error of its own format is not exported at all.
  ExportResult ExportOf(InputAnalysis& analysis) {
    ExportResult exported;
    if (!analysis.read_whole) {
      export_failed = true;
      return exported;
    }
    exported = Export(*arguments.to, analysis.record, OptionsFor(analysis));
    for (const std::string& note : exported.notes) {
      WriteMessage(std::cerr, analysis.input + ": " + note);
    }
    if (!exported.error.empty()) {
      export_failed = true;
      analysis.errors.push_back(exported.error);
      WriteMessage(std::cerr, analysis.input + ": " + exported.error);
    }
    return exported;
  }

  void Print(InputAnalysis& analysis, bool with_header) {
    if (arguments.remote) {  // written once, after the last input
      if (!remote_keys.Take(analysis)) export_failed = true;
      if (!analysis.errors.empty()) Worse(kExitMessages);
      return;
    }
    if (arguments.to == ExportFormat::kKeymap) {  // written once, after the last input
      if (!analysis.errors.empty()) Worse(kExitMessages);
      return;
    }
    ExportResult exported;
    if (arguments.to) exported = ExportOf(analysis);
    if (arguments.json) {
      PrintJson(std::cout, analysis, arguments.to ? &exported : nullptr);
    } else if (arguments.to) {
      exports += exported.text;
    } else {
      PrintPlain(std::cout, analysis, with_header);
    }
    if (!analysis.errors.empty()) Worse(kExitMessages);
  }

  void Finish() {
    // A keymap leaves out, with a message, each input that gives no key.
    if (!arguments.to || arguments.json || *arguments.to == ExportFormat::kKeymap) return;
    if (arguments.remote && !export_failed) {
      const ExportResult remote =
          remote_keys.Export(*arguments.remote, arguments.CarrierKhzFor(remote_keys.carrier_hz()));
      for (const std::string& note : remote.notes) WriteMessage(std::cerr, note);
      if (!remote.error.empty()) {
        WriteMessage(std::cerr, remote.error);
        Worse(kExitMessages);
        export_failed = true;
      }
      exports = remote.text;
    }
    if (export_failed) {
      WriteMessage(std::cerr, "nothing exported: an input above did not read or export whole");
      return;
    }
    std::cout << exports;
  }

  // Saves and prints the analyses of one input as they come; none, after
  // saying why, when the input cannot be read.
  void Input(const std::string& input) {
    // An input that cannot be read gives no key: its read error says why.
    const bool keymap = arguments.to == ExportFormat::kKeymap;
    const auto read = [&] {
      if (keymap) keymap_keys.push_back(KeyOfInput(input));
    };
    const auto take = [&](InputAnalysis& analysis, std::size_t count) {
      analysis.codes = RecogniseCodes(analysis.record);
      if (keymap) TakeFirstCode(keymap_keys, analysis);
      const bool with_header = arguments.inputs.size() > 1 || count > 1;
      if (arguments.save) Save(analysis, count);
      Print(analysis, with_header);
    };
    if (IsTimingFileInput(input, arguments.options)) {
      LoadedFile file;
      if (std::string why = LoadTimingFile(input, file.store, file.record); !why.empty()) {
        Unreadable(input, UnableToRead(input, why));
        return;
      }
      read();
      InputAnalysis analysis =
          AnalyseTimingFile(input, std::move(file), arguments.options, std::cerr);
      take(analysis, 1);
      return;
    }
    FileText text = arguments.encode ? FileText{EncodedText(), {}} : ReadInput(input);
    if (!text.error.empty()) {
      Unreadable(input, text.error);
      return;
    }
    read();
    AnalyseInput(input, std::move(text.text), arguments.options, std::cerr, take);
  }

  // The encoded train as a durations text, in ms to the µs.
  std::string EncodedText() const {
    std::string text;
    const std::vector<std::int32_t> train = EncodeTrain(*arguments.encode, arguments.repeats);
    for (std::size_t i = 0; i < train.size(); ++i) {
      text += MarkLetters[i % 2 == 0 ? 1 : 0];
      text += FormatFixed(train[i] / 1000.0, 3);
    }
    return text;
  }

  void WriteKeymap() {
    const KeymapResult keymap = ExportKeymap(keymap_keys);
    for (const std::string& error : keymap.errors) WriteMessage(std::cerr, error);
    if (!keymap.errors.empty()) Worse(kExitMessages);
    std::cout << keymap.text;
  }
};

int Main(int argc, char** argv) {
  Arguments arguments;
  try {
    arguments = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    WriteMessage(std::cerr, error.what());
    std::cerr << DecodeUsage();
    return kExitUsage;
  }
  if (arguments.help) {
    std::cout << DecodeUsage();
    return kExitClean;
  }
  if (arguments.list == List::kReaders) {
    std::cout << InputReaderList();
    return kExitClean;
  }
  if (arguments.list == List::kWriters) {
    std::cout << ExportFormatList();
    return kExitClean;
  }
  if (arguments.version) {
    std::cout << "tavik-decode " << TAVIK_VERSION << '\n';
    return kExitClean;
  }
  if (arguments.lirc.listen) return Listen(arguments, std::cout, std::cerr);
  if (arguments.lirc.send) return SendInputs(arguments, std::cout, std::cerr);
  Run run(arguments);
  for (const std::string& input : arguments.inputs) run.Input(input);
  if (arguments.to == ExportFormat::kKeymap) run.WriteKeymap();
  run.Finish();
  return run.status;
}

// Output to a file or a pipe goes through one large buffer: a long capture's
// output is written in a few large writes. A terminal gets each piece at once,
// in step with the messages on standard error. Output that could not be
// written whole is a failure of the run, whatever the inputs gave.
int MainWithCheckedOutput(int argc, char** argv) {
  constexpr std::size_t kFileBuffer = std::size_t{1} << 20;
  CheckedOutput output(STDOUT_FILENO, ::isatty(STDOUT_FILENO) != 0 ? 0 : kFileBuffer);
  std::streambuf* const standard = std::cout.rdbuf(&output);
  int status = Main(argc, argv);
  std::cout.rdbuf(standard);
  if (const std::string error = output.Close(); !error.empty()) {
    WriteMessage(std::cerr, "Unable to write standard output: " + error);
    status = std::max(status, kExitUsage);
  }
  return status;
}

}  // namespace
}  // namespace tavik::cli

int main(int argc, char** argv) {
  return tavik::cli::MainWithCheckedOutput(argc, argv);
}
