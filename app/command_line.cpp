// Parsing tavik's command line; every refusal names the argument.
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tavik {
namespace {

// Options QApplication takes out of the command line itself, in the one-dash
// form its documentation gives, with whether a value follows.
struct QtOption {
  std::string_view name;
  bool takes_value;
};
constexpr std::array kQtOptions = {
    QtOption{"-platform", true},        QtOption{"-platformpluginpath", true},
    QtOption{"-platformtheme", true},   QtOption{"-plugin", true},
    QtOption{"-qwindowgeometry", true}, QtOption{"-qwindowicon", true},
    QtOption{"-qwindowtitle", true},    QtOption{"-style", true},
    QtOption{"-stylesheet", true},      QtOption{"-session", true},
    QtOption{"-display", true},         QtOption{"-geometry", true},
    QtOption{"-reverse", false},        QtOption{"-widgetcount", false},
    QtOption{"-nograb", false},         QtOption{"-dograb", false},
    QtOption{"-sync", false},
};

const QtOption* FindQtOption(std::string_view argument) {
  const auto found = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                  [&](const QtOption& option) { return option.name == argument; });
  return found == kQtOptions.end() ? nullptr : &*found;
}

StartOptions UsageError(std::string problem) {
  StartOptions options;
  options.action = StartAction::kUsageError;
  options.problem = std::move(problem);
  return options;
}

}  // namespace

const char* const kTavikUsage =
    "usage: tavik [FILE.ird]\n"
    "       tavik --help | --version\n"
    "  Starts Tavik, the infrared interface program. FILE.ird, a timing file, is opened\n"
    "  in the Decode Line window. The settings file is tavik.ini beside the program or,\n"
    "  when there is none, $XDG_CONFIG_HOME/tavik/tavik.ini (default\n"
    "  ~/.config/tavik/tavik.ini). Qt's own options (-platform NAME, -style NAME, ...)\n"
    "  are passed to Qt.\n";

StartOptions ParseCommandLine(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h") return {StartAction::kHelp, {}, {}};
    if (argument == "--version") return {StartAction::kVersion, {}, {}};
  }
  StartOptions options;
  bool options_done = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool is_option = !options_done && argument.size() > 1 && argument[0] == '-';
    if (is_option && argument == "--") {
      options_done = true;
    } else if (is_option) {
      const QtOption* qt_option = FindQtOption(argument);
      if (qt_option == nullptr) return UsageError("unknown option '" + argument + "'");
      if (qt_option->takes_value && ++i >= arguments.size()) {
        return UsageError(argument + " needs a value");
      }
    } else if (!options.timing_file.empty()) {
      return UsageError("one timing file at most, not '" + options.timing_file + "' and '" +
                        argument + "'");
    } else if (argument.empty()) {
      return UsageError("the timing file's name is empty");
    } else {
      options.timing_file = argument;
    }
  }
  return options;
}

}  // namespace tavik
