// Writing a learned remote in the Linux IR tools' formats.
#include "decode/remote_export.h"

#include <cmath>
#include <list>
#include <set>

#include "decode/capture_row.h"
#include "decode/keymap_export.h"
#include "decode/lircd_conf_writer.h"
#include "decode/protocol_recogniser.h"

namespace tavik {
namespace {

// A key analysed for the writers; kept in a list, as the writers point into it.
struct AnalysedKey {
  const RemoteKey* key;
  TIRTime record;
  std::vector<IrCode> codes;
};

// The first press of every key name, analysed; the later presses are noted.
std::list<AnalysedKey> FirstPresses(const Remote& remote, std::vector<std::string>& notes) {
  std::list<AnalysedKey> keys;
  std::set<std::string> seen;
  for (const RemoteKey& key : remote.keys) {
    if (!seen.insert(key.name).second) {
      notes.push_back(key.name + ": a later press of the key is left out; its first is written");
      continue;
    }
    AnalysedKey& analysed = keys.emplace_back();
    analysed.key = &key;
    analysed.record = AnalyseDurations(key.durations_ms);
    analysed.codes = RecogniseCodes(analysed.record);
  }
  return keys;
}

int RemoteCarrier(const Remote& remote, int otherwise) {
  for (const RemoteKey& key : remote.keys) {
    if (key.carrier_hz) return *key.carrier_hz;
  }
  return otherwise;
}

const char* SuffixOf(ExportFormat format) {
  for (const ExportFormatInfo& info : kExportFormats) {
    if (info.format == format) return info.suffix;
  }
  return "txt";
}

}  // namespace

bool ExportsKeyByKey(ExportFormat format) {
  return format != ExportFormat::kLirc && format != ExportFormat::kKeymap;
}

std::string FileNameOfKey(const std::string& key) {
  if (key.empty() || key == "." || key == "..") return "key";
  std::string name = key;
  for (char& c : name) {
    if (c == '/' || static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
  }
  return name;
}

RemoteExport ExportRemote(const Remote& remote, ExportFormat format, int carrier_hz) {
  RemoteExport result;
  const std::list<AnalysedKey> keys = FirstPresses(remote, result.notes);
  if (keys.empty()) {
    result.error = kNoDurationsToExport;
    return result;
  }
  const int remote_carrier = RemoteCarrier(remote, carrier_hz);
  if (format == ExportFormat::kLirc) {
    std::vector<KeyToWrite> to_write;
    for (const AnalysedKey& key : keys)
      to_write.push_back({key.key->name, &key.record, &key.codes});
    ExportResult written = ExportLircdRemote(to_write, LircName(remote.name), remote_carrier);
    if (!written.error.empty()) return {{}, {}, written.error};
    result.files.push_back({{}, std::move(written.text)});
    result.notes.insert(result.notes.end(), written.notes.begin(), written.notes.end());
    return result;
  }
  if (format == ExportFormat::kKeymap) {
    std::vector<KeymapKey> to_write;
    for (const AnalysedKey& key : keys)
      to_write.push_back({"Key " + key.key->name, key.key->name, FirstCode(key.codes), "its row"});
    KeymapResult written = ExportKeymap(to_write);
    result.notes.insert(result.notes.end(), written.errors.begin(), written.errors.end());
    if (written.text.empty()) {
      result.error = written.errors.empty() ? kNoDurationsToExport : written.errors.front();
      return result;
    }
    result.files.push_back({{}, std::move(written.text)});
    return result;
  }
  std::set<std::string> used;
  for (const AnalysedKey& key : keys) {
    ExportOptions options;
    options.name = LircName(remote.name);
    options.key = key.key->name;
    options.carrier_khz = key.key->carrier_hz.value_or(remote_carrier) / 1000.0;
    options.codes = &key.codes;
    ExportResult written = Export(format, key.record, options);
    if (!written.error.empty()) return {{}, {}, key.key->name + ": " + written.error};
    // Names that differ only where a file name cannot hold them stay apart.
    const std::string stem = FileNameOfKey(key.key->name);
    std::string name = stem + "." + SuffixOf(format);
    for (int n = 2; !used.insert(name).second; ++n)
      name = stem + "_" + std::to_string(n) + "." + SuffixOf(format);
    result.files.push_back({std::move(name), std::move(written.text)});
    for (const std::string& note : written.notes)
      result.notes.push_back(key.key->name + ": " + note);
  }
  return result;
}

}  // namespace tavik
