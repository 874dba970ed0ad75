// Fuzz target: the settings file as the program reads it from disk, and the INI
// document behind it: what it reads from a file is what it reads from the text,
// and writing a value it read back into the document changes nothing it reads.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "base/ini_file.h"
#include "base/settings.h"

namespace {

const std::string& SettingsPath() {
  static const std::string path = "/tmp/tavik-settings-fuzz-" + std::to_string(::getpid()) + ".ini";
  return path;
}

struct Read {
  std::string port;
  std::int32_t baud;
  std::int32_t loglines;
  bool autoopen;
  bool update_menu;
  double real;

  bool operator==(const Read&) const = default;
};

Read ReadAll(const tavik::IniFile& ini) {
  using tavik::kSettingsSection;
  return {ini.ReadString(kSettingsSection, "port", tavik::kDefaultPort),
          ini.ReadInteger(kSettingsSection, "baud", tavik::kDefaultBaud),
          ini.ReadInteger(kSettingsSection, "loglines", 100),
          ini.ReadBool(kSettingsSection, "autoopen", true),
          ini.ReadBool(kSettingsSection, "UpdateMenuFromStatus", true),
          ini.ReadFloat(kSettingsSection, "period", 0.5)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(SettingsPath(), std::ios::binary | std::ios::trunc) << text;

  const tavik::StartupSettings startup = tavik::LoadStartupSettings(SettingsPath());
  const tavik::PortSettings port = tavik::ReadPortSettings(SettingsPath());
  ::unlink(SettingsPath().c_str());  // libFuzzer ends without running exit handlers

  tavik::IniFile ini = tavik::IniFile::Parse(text);
  const Read read = ReadAll(ini);
  if (port.port != read.port || port.baud != read.baud) std::abort();
  if (startup.autoopen != read.autoopen || startup.update_menu_from_status != read.update_menu)
    std::abort();

  // Each value written back as read: every reader gives what it gave before.
  ini.Write(tavik::kSettingsSection, "port", read.port);
  ini.Write(tavik::kSettingsSection, "baud", std::to_string(read.baud));
  const tavik::IniFile reread = tavik::IniFile::Parse(ini.ToText());
  if (!(ReadAll(reread) == read)) std::abort();
  return 0;
}
