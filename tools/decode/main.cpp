// tavik-decode: the line decoder's analysis for scripts and batch work, and the
// bridge to LIRC and Pronto.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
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
  const Arguments& arguments;
  RemoteNames names;
  std::vector<KeymapKey> keymap_keys{};
  int status = kExitClean;

  void Worse(int code) { status = std::max(status, code); }

  void Unreadable(const std::string& input, const std::string& error) {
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

  void Print(InputAnalysis& analysis, bool last, bool with_header) {
    if (arguments.to == ExportFormat::kKeymap) {  // written once, after the last input
      if (!analysis.errors.empty()) Worse(kExitMessages);
      return;
    }
    ExportResult exported;
    const bool exporting = arguments.to != ExportFormat::kNone;
    if (exporting && !analysis.durations.empty()) {
      exported = ExportAnalysis(analysis, arguments.to, OptionsFor(analysis, last));
      for (const std::string& note : exported.notes) {
        std::cerr << "tavik-decode: " << analysis.input << ": " << note << '\n';
      }
      if (!exported.error.empty()) {
        analysis.errors.push_back(exported.error);
        std::cerr << "tavik-decode: " << analysis.input << ": " << exported.error << '\n';
      }
    }
    if (arguments.json) {
      PrintJson(std::cout, analysis, exporting ? &exported : nullptr);
    } else if (exporting) {
      std::cout << exported.text;
    } else {
      PrintPlain(std::cout, analysis, with_header);
    }
    if (!analysis.errors.empty()) Worse(kExitMessages);
  }

  void Input(const std::string& input, bool last_input) {
    const bool load_file =
        input != "-" && IsTimingFileName(input) && !arguments.options.force_mode2;
    InputText text;
    text.error = load_file ? CheckRegularFile(input) : std::string();
    if (!load_file && text.error.empty()) text = ReadInputText(input);
    if (!text.error.empty()) {
      Unreadable(input, text.error);
      return;
    }
    std::vector<InputAnalysis> analyses =
        AnalyseInput(input, text.content, arguments.options, std::cerr);
    for (InputAnalysis& analysis : analyses) analysis.codes = RecogniseCodes(analysis.record);
    if (arguments.to == ExportFormat::kKeymap) keymap_keys.push_back(KeyOfInput(input, analyses));
    const bool with_header = arguments.inputs.size() > 1 || analyses.size() > 1;
    for (std::size_t i = 0; i < analyses.size(); ++i) {
      if (arguments.save) Save(analyses[i], analyses.size());
      Print(analyses[i], last_input && i + 1 == analyses.size(), with_header);
    }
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
    std::cerr << "tavik-decode: " << error.what() << '\n' << kDecodeUsage;
    return kExitUsage;
  }
  if (arguments.help) {
    std::cout << kDecodeUsage;
    return kExitClean;
  }
  if (arguments.version) {
    std::cout << "tavik-decode " << TAVIK_VERSION << '\n';
    return kExitClean;
  }
  Run run{arguments, {}};
  for (std::size_t i = 0; i < arguments.inputs.size(); ++i) {
    run.Input(arguments.inputs[i], i + 1 == arguments.inputs.size());
  }
  if (arguments.to == ExportFormat::kKeymap) run.WriteKeymap();
  return run.status;
}

}  // namespace
}  // namespace tavik::cli

int main(int argc, char** argv) {
  return tavik::cli::Main(argc, argv);
}
