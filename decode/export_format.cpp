// The table of export formats, and choosing a writer from it.
#include <algorithm>
#include <iterator>

#include "decode/ir_export.h"
#include "decode/keymap_export.h"
#include "decode/protocol_recogniser.h"
#include "decode/raw_export.h"

namespace tavik {
namespace {

// The items joined by ", " and a last " or ".
template <typename Item>
std::string Alternatives(Item item) {
  std::string text;
  const std::size_t count = std::size(kExportFormats);
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += i + 1 == count ? " or " : ", ";
    text += item(kExportFormats[i]);
  }
  return text;
}

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  for (const ExportFormatInfo& info : kExportFormats) {
    if (name == info.name) return info.format;
  }
  return std::nullopt;
}

std::optional<ExportFormat> ExportFormatOfFileName(std::string_view file_name) {
  for (const ExportFormatInfo& info : kExportFormats) {
    const std::string ending = std::string(".") + info.suffix;
    if (file_name.size() >= ending.size() &&
        file_name.substr(file_name.size() - ending.size()) == ending) {
      return info.format;
    }
  }
  return std::nullopt;
}

std::string ExportFormatList() {
  std::string text;
  for (const ExportFormatInfo& info : kExportFormats) {
    constexpr std::size_t kColumn = 11;
    const std::string_view name = info.name;
    text += name;
    text.append(kColumn - std::min(kColumn - 1, name.size()), ' ');
    text += std::string(info.title) + " (." + info.suffix + ")\n";
  }
  return text;
}

std::string ExportFormatNames() {
  return Alternatives([](const ExportFormatInfo& info) { return std::string(info.name); });
}

std::string ExportFileNameProblem() {
  return "Export needs a file name ending in " + Alternatives([](const ExportFormatInfo& info) {
           return std::string(".") + info.suffix + " (" + info.title + ")";
         }) +
         ".";
}

void NameAfterFile(ExportOptions& options, std::string_view path) {
  const std::string stem = KeyNameOfFile(path);
  options.name = LircName(stem);
  options.key = IsLinuxKeyName(stem) ? stem : kLircKeyName;
  options.file = path;
}

ExportResult Export(ExportFormat format, const TIRTime& record, const ExportOptions& options) {
  switch (format) {
    case ExportFormat::kLirc:
      return ExportLirc(record, options);
    case ExportFormat::kPronto:
      return ExportPronto(record, options);
    case ExportFormat::kModeTwo:
      return ExportModeTwo(record, options);
    case ExportFormat::kIrFile:
      return ExportIrFile(record, options);
    case ExportFormat::kBroadlink:
      return ExportBroadlink(record, options);
    case ExportFormat::kEsphome:
      return ExportEsphome(record, options);
    case ExportFormat::kArduino:
      return ExportArduino(record, options);
    case ExportFormat::kSendir:
      return ExportSendir(record, options);
    case ExportFormat::kKeymap: {
      const KeymapResult keymap = ExportKeymap(
          {{options.file, KeyNameOfFile(options.file), FirstCode(RecogniseCodes(record))}});
      ExportResult result;
      result.text = keymap.text;
      if (!keymap.errors.empty()) result.error = keymap.errors.front();
      return result;
    }
  }
  return {};
}

}  // namespace tavik
