// Parsing tavik-decode's options; every refusal names the option and the value.
#include "tools/decode/arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/number_format.h"
#include "decode/ir_encoder.h"

namespace tavik::cli {
namespace {

constexpr double kLowestCarrierKhz = 1;
constexpr double kHighestCarrierKhz = 1000;

// A positive finite real, or a UsageError naming the option and the value.
double PositiveReal(const std::string& option, const std::string& text, const char* what) {
  const auto value = ParseReal(text);
  if (!value) throw UsageError(option + ": " + NotValidFloatMessage(text));
  if (!std::isfinite(*value) || *value <= 0) {
    throw UsageError(option + " needs a positive number of " + what + ", not '" + text + "'");
  }
  return *value;
}

ExportFormat FormatNamed(const std::string& name) {
  if (const auto format = ExportFormatNamed(name)) return *format;
  throw UsageError("--to takes " + ExportFormatNames() + " (or list), not '" + name + "'");
}

const InputReader* ReaderNamed(const std::string& name) {
  if (const InputReader* reader = InputReaderNamed(name)) return reader;
  throw UsageError("--from takes " + InputReaderNames() + " (or list), not '" + name + "'");
}

constexpr int kMostRepeats = 1000;

int Repeats(const std::string& text) {
  int repeats = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), repeats);
  if (error != std::errc() || end != text.data() + text.size() || repeats < 0 ||
      repeats > kMostRepeats) {
    throw UsageError("--repeat takes 0 to 1000 frames after the first, not '" + text + "'");
  }
  return repeats;
}

// A whole number from `lowest` to `highest`, or a UsageError naming the option.
long WholeNumber(const std::string& option, const std::string& text, long lowest, long highest) {
  long number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number < lowest ||
      number > highest) {
    throw UsageError(option + " takes " + std::to_string(lowest) + " to " +
                     std::to_string(highest) + ", not '" + text + "'");
  }
  return number;
}

// --device and --send stand apart from the export options and from each other.
void CheckLircArguments(const Arguments& arguments) {
  const LircArguments& lirc = arguments.lirc;
  if (lirc.listen && lirc.send) throw UsageError("--device listens and --send sends: not both");
  if (!lirc.listen && (lirc.count || lirc.timeout_s || lirc.wideband)) {
    throw UsageError("--count, --timeout and --wideband go with --device");
  }
  if (!lirc.send && lirc.duty_cycle) throw UsageError("--duty-cycle goes with --send");
  if (!lirc.listen && !lirc.send) return;
  const std::string option = lirc.listen ? "--device" : "--send";
  if (arguments.to || arguments.save) throw UsageError(option + " takes neither --to nor --save");
  if (lirc.listen && (!arguments.inputs.empty() || arguments.encode)) {
    throw UsageError("--device reads the receiver: it takes no INPUT");
  }
  if (lirc.send && arguments.json) throw UsageError("--send prints no JSON");
}

}  // namespace

std::string DecodeUsage() {
  return "usage: tavik-decode [--period SECONDS] [--drop-long-first] [--from FORMAT]\n"
         "                    [--to FORMAT] [--name REMOTE] [--carrier KHZ] [--json]\n"
         "                    [--save FILE.ird] [INPUT... | --encode CODE [--repeat N]]\n"
         "       tavik-decode --device /dev/lircN [--count N] [--timeout SECONDS] [--wideband]\n"
         "                    [--json] [--period SECONDS] [--drop-long-first]\n"
         "       tavik-decode --send /dev/lircN [--carrier KHZ] [--duty-cycle PERCENT]\n"
         "                    [INPUT... | --encode CODE [--repeat N]]\n"
         "       tavik-decode --from list | --to list | --help | --version\n"
         "  INPUT is a file or \"-\" for standard input (the default). A file ending in \".ird\" "
         "is\n"
         "  a timing file; input starting with \"\\\" or \"/\" is a durations text; LIRC mode2 "
         "text\n"
         "  (\"pulse 9000\" lines or \"+9000 -4500\") is recognised, each train (ended by 100 ms "
         "of\n"
         "  silence) analysed on its own; anything else is timer data converted with --period\n"
         "  (default " +
         FormatFixed(kDefaultTimerPeriod, 10) +
         " s), \"R: \" prefixes copied from the log ignored. The other IR tools' formats\n"
         "  are recognised by their content; --from FORMAT forces a reader, --from list\n"
         "  shows them all.\n"
         "  The summary writes durations in milliseconds: a mark after \"\\\", a space after\n"
         "  \"/\" (\"\\9.00/4.49\" is a 9 ms mark, then a 4.49 ms space). Protocol is the\n"
         "  framing shape of the first two durations: Proto1 about 2:1 or 1:2 (a leader,\n"
         "  bits from the third), Proto2 a first less than 1.5 times the second (bits at\n"
         "  once), Proto3 a first over 4.5 times the second (bits from the second),\n"
         "  Unknown any other, or more than two lengths of bit. Code names each frame's\n"
         "  remote-control code as the Linux IR tools do (nec:0x48).\n"
         "  --to writes each analysis in another format instead of the summary (--to list\n"
         "  shows them): a lircd.conf remote, Pronto hex (carrier --carrier, else the\n"
         "  input's own, else 38 kHz), mode2 text and more; a remote is named after its\n"
         "  file, and so is its key when that is a Linux key name (else \"captured\").\n"
         "  --to lirc --name REMOTE writes one remote of that name with a key for each\n"
         "  input, named after its file (KEY_POWER.mode2 gives KEY_POWER): parametric\n"
         "  (SPACE_ENC, RC5, RC6) where that reproduces the captures, with their frame\n"
         "  period as gap and the carrier as frequency, else raw_codes. A lircd.conf\n"
         "  input gives each key of each remote, as LIRC sends it, named remote/key.\n"
         "  --to keymap writes one ir-keytable keymap of all inputs: each input's first\n"
         "  code as the key its file names (KEY_POWER.ird gives KEY_POWER).\n"
         "  --encode CODE (such as nec:0x4408, as ir-ctl -S takes it) makes the input: the\n"
         "  code's frame as ir-ctl writes it, and N more (--repeat) 125 ms apart.\n"
         "  --device listens to a Linux lirc receiver and analyses each train as it arrives\n"
         "  (ended by 100 ms of silence), until --count trains, --timeout seconds or Ctrl+C.\n"
         "  --wideband uses the receiver's learning receiver and carrier measuring.\n"
         "  --send sends each train of the inputs through a lirc transmitter, at --carrier\n"
         "  (else the input's own carrier, else 38 kHz); a train the device cannot send is\n"
         "  refused, and then nothing is sent.\n"
         "  Exit status: 0 clean, 1 when an input produced a message, 2 for bad usage, an\n"
         "  unreadable input or output that could not be written. A lirc device that cannot\n"
         "  be opened counts as an unreadable input, one that goes away as a message.\n";
}

Arguments ParseArguments(int argc, char** argv) {
  Arguments arguments;
  bool options_done = false;
  bool repeat_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      return argv[++i];
    };
    if (options_done || argument == "-" || argument.rfind('-', 0) != 0) {
      arguments.inputs.push_back(argument);
    } else if (argument == "--") {
      options_done = true;
    } else if (argument == "--help" || argument == "-h") {
      arguments.help = true;
    } else if (argument == "--version") {
      arguments.version = true;
    } else if (argument == "--period") {
      arguments.options.period = PositiveReal(argument, value(), "seconds");
    } else if (argument == "--drop-long-first") {
      arguments.options.drop_long_first = true;
    } else if (argument == "--from") {
      const std::string from = value();
      if (from == "list") {
        arguments.list = List::kReaders;
      } else {
        arguments.options.from = ReaderNamed(from);
      }
    } else if (argument == "--to") {
      const std::string to = value();
      if (to == "list") {
        arguments.list = List::kWriters;
      } else {
        arguments.to = FormatNamed(to);
      }
    } else if (argument == "--device") {
      arguments.lirc.listen = value();
    } else if (argument == "--send") {
      arguments.lirc.send = value();
    } else if (argument == "--count") {
      arguments.lirc.count = WholeNumber(argument, value(), 1, 1'000'000'000);
    } else if (argument == "--timeout") {
      arguments.lirc.timeout_s = PositiveReal(argument, value(), "seconds");
    } else if (argument == "--wideband") {
      arguments.lirc.wideband = true;
    } else if (argument == "--duty-cycle") {
      arguments.lirc.duty_cycle = static_cast<unsigned>(WholeNumber(argument, value(), 1, 99));
    } else if (argument == "--name") {
      arguments.remote = value();
    } else if (argument == "--carrier") {
      const std::string text = value();
      arguments.carrier_khz = PositiveReal(argument, text, "kHz");
      arguments.carrier_given = true;
      if (arguments.carrier_khz < kLowestCarrierKhz || arguments.carrier_khz > kHighestCarrierKhz) {
        throw UsageError("--carrier takes 1 to 1000 kHz, not '" + text + "'");
      }
    } else if (argument == "--json") {
      arguments.json = true;
    } else if (argument == "--save") {
      arguments.save = value();
    } else if (argument == "--encode") {
      const ParsedCode parsed = ParseCode(value());
      if (!parsed.code) throw UsageError("--encode: " + parsed.error);
      arguments.encode = parsed.code;
    } else if (argument == "--repeat") {
      arguments.repeats = Repeats(value());
      repeat_given = true;
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  CheckLircArguments(arguments);
  if (arguments.lirc.listen) return arguments;
  if (arguments.encode) {
    if (!arguments.inputs.empty()) throw UsageError("--encode makes the input: it takes no INPUT");
    if (arguments.to == ExportFormat::kKeymap) {
      throw UsageError("--encode makes one train, not a keymap of captured keys");
    }
    arguments.inputs.push_back(CodeText(*arguments.encode));
  } else if (repeat_given) {
    throw UsageError("--repeat goes with --encode");
  }
  if (arguments.inputs.empty()) arguments.inputs.push_back("-");
  const bool timing_file =
      arguments.options.from != nullptr && arguments.options.from->kind == InputKind::kTimingFile;
  if (timing_file &&
      (arguments.encode || std::find(arguments.inputs.begin(), arguments.inputs.end(), "-") !=
                               arguments.inputs.end())) {
    throw UsageError("--from ird reads files by name, not standard input or --encode");
  }
  if (arguments.json && arguments.to == ExportFormat::kKeymap) {
    throw UsageError("--to keymap writes one keymap of all inputs, not JSON");
  }
  if (arguments.remote && arguments.to != ExportFormat::kLirc) {
    throw UsageError("--name names the remote of --to lirc");
  }
  if (arguments.remote && arguments.json) {
    throw UsageError("--name writes one remote of all inputs, not JSON");
  }
  if (arguments.save && arguments.inputs.size() != 1) {
    throw UsageError("--save takes exactly one input");
  }
  return arguments;
}

}  // namespace tavik::cli
