// The command line of tavik-decode.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_export.h"
#include "tools/decode/analysis.h"

namespace tavik::cli {

// Listening to a lirc receiver or sending through a lirc device instead of
// reading inputs.
struct LircArguments {
  std::optional<std::string> listen;   // --device: print each train as it arrives
  std::optional<std::string> send;     // --send: send the inputs' trains
  std::optional<long> count;           // stop listening after so many trains
  std::optional<double> timeout_s;     // stop listening after so long
  bool wideband = false;               // the learning receiver, where the device has one
  std::optional<unsigned> duty_cycle;  // percent, where the device takes one
};

// What --from list or --to list asks to be shown instead of a run.
enum class List { kNone, kReaders, kWriters };

struct Arguments {
  Options options;
  bool json = false;
  bool help = false;
  bool version = false;
  List list = List::kNone;
  std::optional<ExportFormat> to;     // the export instead of the summary
  std::optional<std::string> remote;  // --to lirc: one remote of this name with every input
  double carrier_khz = 38;
  bool carrier_given = false;  // else an input's own carrier goes first
  std::optional<std::string> save;
  std::optional<IrCode> encode;  // a train made from this code is the input
  int repeats = 0;               // frames after the first in it
  std::vector<std::string> inputs;
  LircArguments lirc;

  // The carrier an input is written or sent with: --carrier, else the input's
  // own (a lircd.conf's frequency, a Pronto code's), else 38 kHz.
  [[nodiscard]] double CarrierKhzFor(std::optional<std::uint32_t> input_hz) const {
    return carrier_given || !input_hz ? carrier_khz : *input_hz / 1000.0;
  }
};

// Says what was wrong with the command line; the usage follows it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string DecodeUsage();

[[nodiscard]] Arguments ParseArguments(int argc, char** argv);

}  // namespace tavik::cli
