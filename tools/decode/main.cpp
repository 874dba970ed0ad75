// tavik-decode: the line decoder's analysis for scripts and batch work, and the
// bridge to LIRC and Pronto.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/number_format.h"
#include "decode/ir_encoder.h"
#include "decode/ir_export.h"
#include "decode/keymap_export.h"
#include "decode/mode2.h"
#include "decode/protocol_recogniser.h"
#include "decode/timing_file.h"
#include "tools/decode/analysis.h"
#include "tools/decode/arguments.h"
#include "tools/decode/input_reader.h"
#include "tools/decode/keymap_keys.h"
#include "tools/decode/output.h"

namespace tavik::cli {
namespace {

constexpr int kExitClean = 0;
constexpr int kExitMessages = 1;
constexpr int kExitUsage = 2;

// The remote's name: the input file's name without folder and extension, made
// unique in the output with "_2", "_3"...
class RemoteNames {
 public:
  std::string Next(const std::string& input) {
    std::string base =
        input == "-" ? "tavik" : LircName(std::filesystem::path(input).stem().string());
    std::string name = base;
    for (int n = 2; used_.count(name) != 0; ++n) name = base + "_" + std::to_string(n);
    used_.insert(name);
    return name;
  }

 private:
  std::set<std::string> used_;
};

struct Run {
  explicit Run(const Arguments& given) : arguments(given) {}

  const Arguments& arguments;
  RemoteNames names;
  std::vector<KeymapKey> keymap_keys;
  int status = kExitClean;
  // With --to, the exports of all inputs are written at the end, and only when
  // every input was read and exported without an error: a failed export never
  // leaves a partial file behind.
  std::string exports;
  bool export_failed = false;

  void Worse(int code) { status = std::max(status, code); }

  void Unreadable(const std::string& input, const std::string& error) {
    export_failed = true;
    std::cerr << "tavik-decode: " << error << '\n';
    if (arguments.json) PrintUnreadableJson(std::cout, input, error);
    Worse(kExitUsage);
  }

  void Save(InputAnalysis& analysis, std::size_t analyses) {
    if (analyses != 1) {
      analysis.errors.push_back("--save needs one train; " + analysis.input + " holds " +
                                std::to_string(analyses));
      std::cerr << "tavik-decode: " << analysis.errors.back() << '\n';
      return;
    }
    analysis.save.ResultText = analysis.durations();
    try {
      SaveTimingFile(*arguments.save, analysis.save, analysis.record);
    } catch (const CommandError& error) {
      analysis.errors.push_back(error.what());
      std::cerr << "tavik-decode: " << error.what();
      if (!error.reason().empty()) std::cerr << ": " << error.reason();
      std::cerr << '\n';
    }
  }

  // Between trains of a mode2 export, the silence that parted them, or enough to
  // keep them apart when read back.
  ExportOptions OptionsFor(const InputAnalysis& analysis, bool last) {
    ExportOptions options;
    options.carrier_khz = arguments.carrier_khz;
    if (arguments.to == ExportFormat::kLirc) options.name = names.Next(analysis.input);
    if (analysis.gap_after_us) {
      options.gap_after_ms = static_cast<double>(*analysis.gap_after_us) / 1000.0;
    } else if (!last) {
      options.gap_after_ms = static_cast<double>(kTrainGapUs) / 1000.0;
    }
    return options;
  }

  // An input with an error of its own format is not exported at all.
  ExportResult ExportOf(InputAnalysis& analysis, bool last) {
    ExportResult exported;
    if (!analysis.read_whole) {
      export_failed = true;
      return exported;
    }
    exported = Export(*arguments.to, analysis.record, OptionsFor(analysis, last));
    for (const std::string& note : exported.notes) {
      std::cerr << "tavik-decode: " << analysis.input << ": " << note << '\n';
    }
    if (!exported.error.empty()) {
      export_failed = true;
      analysis.errors.push_back(exported.error);
      std::cerr << "tavik-decode: " << analysis.input << ": " << exported.error << '\n';
    }
    return exported;
  }

  void Print(InputAnalysis& analysis, bool last, bool with_header) {
    if (arguments.to == ExportFormat::kKeymap) {  // written once, after the last input
      if (!analysis.errors.empty()) Worse(kExitMessages);
      return;
    }
    ExportResult exported;
    if (arguments.to) exported = ExportOf(analysis, last);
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
    if (export_failed) {
      std::cerr << "tavik-decode: nothing exported: an input above did not read or export "
                   "whole\n";
      return;
    }
    std::cout << exports;
  }

  // Saves and prints the analyses of one input as they come; none, after
  // saying why, when the input cannot be read.
  void Input(const std::string& input, bool last_input) {
    // An input that cannot be read gives no key: its read error says why.
    const bool keymap = arguments.to == ExportFormat::kKeymap;
    const auto read = [&] {
      if (keymap) keymap_keys.push_back(KeyOfInput(input));
    };
    std::size_t done = 0;
    const auto take = [&](InputAnalysis& analysis, std::size_t count) {
      analysis.codes = RecogniseCodes(analysis.record);
      if (keymap) TakeFirstCode(keymap_keys.back(), analysis);
      const bool with_header = arguments.inputs.size() > 1 || count > 1;
      if (arguments.save) Save(analysis, count);
      Print(analysis, last_input && ++done == count, with_header);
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
    for (const std::string& error : keymap.errors) std::cerr << "tavik-decode: " << error << '\n';
    if (!keymap.errors.empty()) Worse(kExitMessages);
    std::cout << keymap.text;
  }
};

int Main(int argc, char** argv) {
  Arguments arguments;
  try {
    arguments = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "tavik-decode: " << error.what() << '\n' << DecodeUsage();
    return kExitUsage;
  }
  if (arguments.help) {
    std::cout << DecodeUsage();
    return kExitClean;
  }
  if (arguments.version) {
    std::cout << "tavik-decode " << TAVIK_VERSION << '\n';
    return kExitClean;
  }
  Run run(arguments);
  for (std::size_t i = 0; i < arguments.inputs.size(); ++i) {
    run.Input(arguments.inputs[i], i + 1 == arguments.inputs.size());
  }
  if (arguments.to == ExportFormat::kKeymap) run.WriteKeymap();
  run.Finish();
  return run.status;
}

}  // namespace
}  // namespace tavik::cli

int main(int argc, char** argv) {
  // Output to a file or a pipe goes through one large buffer of its own: a long
  // capture's output is written in a few large writes. A terminal keeps its
  // lines in step with the messages on standard error.
  if (::isatty(STDOUT_FILENO) == 0) {
    std::ios::sync_with_stdio(false);
    static char output_buffer[1 << 20];
    std::cout.rdbuf()->pubsetbuf(output_buffer, sizeof output_buffer);
  }
  return tavik::cli::Main(argc, argv);
}
