// tavik-decode: the Decode Line window's analysis for scripts and batch work.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/number_format.h"
#include "decode/summary.h"
#include "decode/timing_file.h"
#include "tools/decode/analysis.h"
#include "tools/decode/json_writer.h"

namespace tavik::cli {
namespace {

constexpr int kExitClean = 0;
constexpr int kExitMessages = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "usage: tavik-decode [--period SECONDS] [--drop-long-first] [--json] [--save FILE.ird] "
    "[INPUT...]\n"
    "  INPUT is a file or \"-\" for standard input (the default). A file ending in \".ird\" is\n"
    "  a timing file; other input starting with \"\\\" or \"/\" is a durations text, anything\n"
    "  else timer data converted with --period (default 0.0000231481 s).\n";

struct Arguments {
  Options options;
  bool json = false;
  std::optional<std::string> save;
  std::vector<std::string> inputs;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      return argv[++i];
    };
    if (options_done || argument == "-" || argument.rfind("-", 0) != 0) {
      arguments.inputs.push_back(argument);
    } else if (argument == "--") {
      options_done = true;
    } else if (argument == "--period") {
      const std::string text = value();
      const auto period = ParseReal(text);
      if (!period) throw UsageError(NotValidFloatMessage(text));
      arguments.options.period = *period;
    } else if (argument == "--drop-long-first") {
      arguments.options.drop_long_first = true;
    } else if (argument == "--json") {
      arguments.json = true;
    } else if (argument == "--save") {
      arguments.save = value();
    } else {
      throw UsageError("unknown option " + argument);
    }
  }
  if (arguments.inputs.empty()) arguments.inputs.push_back("-");
  if (arguments.save && arguments.inputs.size() != 1) {
    throw UsageError("--save takes exactly one input");
  }
  return arguments;
}

// The input's text; nullopt (with the reason on standard error) when it cannot be read.
std::optional<std::string> ReadInput(const std::string& input) {
  if (input == "-") {
    return std::string{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  }
  std::ifstream in(input, std::ios::binary);
  std::ostringstream content;
  if (in) content << in.rdbuf();
  if (!in || in.bad()) {
    std::cerr << "tavik-decode: cannot read " << input << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  return content.str();
}

std::string Kinds(const TIRTime& record) {
  std::string kinds;
  kinds.reserve(record.Times.size());
  for (const auto& item : record.Times) kinds += static_cast<char>('0' + item.Kind);
  return kinds;
}

// The seven means, in the order the summary shows them.
void AddStatistics(JsonObject& object, const TIRTime& record) {
  object.Number("start0", record.Start0)
      .Number("start1", record.Start1)
      .Number("stop0", record.Stop0)
      .Number("stop1", record.Stop1)
      .Number("bitS", record.BitS)
      .Number("bit0", record.Bit0)
      .Number("bit1", record.Bit1);
}

void PrintJson(const InputAnalysis& analysis) {
  const TIRTime& r = analysis.record;
  JsonObject object;
  object.Text("input", analysis.input)
      .Text("durations", analysis.durations)
      .Integer("count", r.Count)
      .Integer("protocol", r.Protocol)
      .Text("protocolName", ProtocolName(r.Protocol))
      .Number("threshold", r.Threshold)
      .Number("bitThreshold", r.BitThreshold);
  AddStatistics(object, r);
  object.Text("logic", r.Logic)
      .Text("logicHex", r.LogicHex)
      .Text("kinds", Kinds(r))
      .TextList("errors", analysis.errors);
  if (analysis.file) {
    const TStoreData& store = analysis.file->store;
    const TIRTime& loaded = analysis.file->record;
    JsonObject file;
    file.Text("timerText", store.TimerText)
        .Text("resultText", store.ResultText)
        .Number("timerPeriod", store.TimerPeriod);
    AddStatistics(file, loaded);
    file.Text("logic", loaded.Logic)
        .Text("logicHex", loaded.LogicHex)
        .Integer("protocol", loaded.Protocol);
    object.Object("file", file);
  }
  std::cout << object.ToString() << '\n';
}

void PrintPlain(const InputAnalysis& analysis, bool with_header) {
  if (with_header) std::cout << "== " << analysis.input << " ==\n";
  if (analysis.converted_line) std::cout << *analysis.converted_line << '\n';
  if (analysis.durations.empty()) return;
  std::string summary = SummaryText(analysis.record);
  for (char& c : summary) {
    if (c == '\r') c = '\n';
  }
  std::cout << summary << '\n';
  std::cout << "Logic   : " << analysis.record.Logic << '\n';
  std::cout << "LogicHex: " << analysis.record.LogicHex << '\n';
}

int Run(int argc, char** argv) {
  Arguments arguments;
  try {
    arguments = ParseArguments(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "tavik-decode: " << error.what() << '\n' << kUsage;
    return kExitUsage;
  }

  int status = kExitClean;
  for (const std::string& input : arguments.inputs) {
    std::string content;
    if (input == "-" || !IsTimingFileName(input)) {
      auto text = ReadInput(input);
      if (!text) {
        status = kExitUsage;
        continue;
      }
      content = std::move(*text);
    } else if (!std::ifstream(input, std::ios::binary).is_open()) {
      std::cerr << "tavik-decode: cannot read " << input << ": " << std::strerror(errno) << '\n';
      status = kExitUsage;
      continue;
    }

    InputAnalysis analysis = AnalyseInput(input, content, arguments.options, std::cerr);
    if (arguments.save) {
      try {
        SaveTimingFile(*arguments.save, analysis.save, analysis.record);
      } catch (const CommandError& error) {
        analysis.errors.push_back(error.what());
        std::cerr << "tavik-decode: " << error.what();
        if (!error.reason().empty()) std::cerr << ": " << error.reason();
        std::cerr << '\n';
      }
    }
    if (arguments.json) {
      PrintJson(analysis);
    } else {
      PrintPlain(analysis, arguments.inputs.size() > 1);
    }
    if (!analysis.errors.empty() && status == kExitClean) status = kExitMessages;
  }
  return status;
}

}  // namespace
}  // namespace tavik::cli

int main(int argc, char** argv) {
  return tavik::cli::Run(argc, argv);
}
