// A decoded record written in the formats of the Linux IR tools: a lircd.conf
// remote, Pronto hex and mode2 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_time.h"

namespace tavik {

inline constexpr const char* kLircKeyName = "captured";

struct ExportOptions {
  std::string name = "tavik";          // the LIRC remote's name
  std::string key = kLircKeyName;      // the LIRC remote's one key
  std::string file;                    // the file a keymap's one key is named after (KEY_POWER.ird)
  double carrier_khz = 38;             // the Pronto carrier and the lircd.conf frequency
  std::optional<double> gap_after_ms;  // mode2: the silence after the record, when known
  bool lead_in = true;                 // mode2: the record starts the output (see ExportModeTwo)
  const std::vector<IrCode>* codes = nullptr;  // lircd.conf: the record's codes, when recognised
};

struct ExportResult {
  std::string text;                // empty when `error` is set
  std::vector<std::string> notes;  // worth telling the user, such as a raw_codes fallback
  std::string error;               // why nothing could be written
};

// The formats a record can be written in. A format is added by a row in
// kExportFormats and a case in Export(); both front ends take it from there.
enum class ExportFormat {
  kLirc,
  kPronto,
  kModeTwo,
  kKeymap,
  kIrFile,
  kBroadlink,
  kEsphome,
  kArduino,
  kSendir
};

struct ExportFormatInfo {
  ExportFormat format;
  const char* name;    // as tavik-decode's --to takes it
  const char* title;   // as the Decode Line window's file dialog offers it
  const char* suffix;  // the file name ending that chooses it there, without the dot
};

inline constexpr ExportFormatInfo kExportFormats[] = {
    {ExportFormat::kLirc, "lirc", "lircd.conf", "conf"},
    {ExportFormat::kPronto, "pronto", "Pronto hex", "pronto"},
    {ExportFormat::kModeTwo, "mode2", "mode2", "mode2"},
    {ExportFormat::kKeymap, "keymap", "ir-keytable keymap", "toml"},
    {ExportFormat::kIrFile, "ir", "multi-tool .ir signal", "ir"},
    {ExportFormat::kBroadlink, "broadlink", "Broadlink base64", "broadlink"},
    {ExportFormat::kEsphome, "esphome", "ESPHome transmit_raw YAML", "yaml"},
    {ExportFormat::kArduino, "arduino", "Arduino raw array", "h"},
    {ExportFormat::kSendir, "sendir", "GlobalCache sendir", "sendir"},
};

[[nodiscard]] std::optional<ExportFormat> ExportFormatNamed(std::string_view name);
// By the ending "." + suffix, in the case the table gives it.
[[nodiscard]] std::optional<ExportFormat> ExportFormatOfFileName(std::string_view file_name);
// One line a format: its name and title, for `--to list`.
[[nodiscard]] std::string ExportFormatList();
// "lirc, pronto or mode2", for a message.
[[nodiscard]] std::string ExportFormatNames();
// Why a file name chooses no format: "Export needs a file name ending in .conf
// (lircd.conf), .pronto (Pronto hex) or .mode2 (mode2)."
[[nodiscard]] std::string ExportFileNameProblem();

// The first line of LIRC's mode2 output: the longest space mode2 can tell.
inline constexpr const char* kModeTwoLeadIn = "space 16777215\n";
inline constexpr const char* kNoDurationsToExport = "No durations to export";

// A remote of one key, `options.key`, named `options.name`, its frequency the
// carrier: the whole-remote writer (decode/lircd_conf_writer.h) with the
// record as its only key. Parametric (SPACE_ENC, RC5 or RC6) when that remote
// reproduces the capture within LIRC's default tolerances (30 % or 100 us per
// duration), else raw_codes with a note saying why.
[[nodiscard]] ExportResult ExportLirc(const TIRTime& record, const ExportOptions& options);

// Learned Pronto hex (format 0000): the first frame with its gap as the once
// sequence and the second frame, when the record has one, as the repeat sequence.
[[nodiscard]] ExportResult ExportPronto(const TIRTime& record, const ExportOptions& options);

// "pulse N" and "space N" lines in whole microseconds, marks at even places,
// as LIRC's own mode2 writes them, so LIRC's tools take the text as written:
// a record that starts the output has the silence of unknown length before it
// (kModeTwoLeadIn), and every record ends in its silence, 100 ms when that is
// not known.
[[nodiscard]] ExportResult ExportModeTwo(const TIRTime& record, const ExportOptions& options);

// The record in `format`: one of the writers above, or for kKeymap a keymap of
// one key, the first code, named after the file `options.file` (KEY_POWER.ird).
[[nodiscard]] ExportResult Export(ExportFormat format, const TIRTime& record,
                                  const ExportOptions& options);

// One rule for both front ends: an export named after a file (a timing file,
// the export's own file or an input; a path or a bare name) names the LIRC
// remote after the file's stem, never its folder, and the key after the stem
// when that is a Linux key name, else "captured"; a keymap's key is the stem.
void NameAfterFile(ExportOptions& options, std::string_view path);

// The remote name as LIRC reads it: blanks and "#" become "_", empty is "tavik".
[[nodiscard]] std::string LircName(std::string_view name);

}  // namespace tavik
