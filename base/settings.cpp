// Reading the settings file.
#include "base/settings.h"

#include "base/ini_file.h"
#include "base/program_paths.h"

namespace tavik {

std::string SettingsFilePath() {
  return ProgramDir + ProgramName + ".ini";
}

void LoadStartupSettings(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  autoopen = ini.ReadBool(kSettingsSection, "autoopen", autoopen);
  loglines = ini.ReadInteger(kSettingsSection, "loglines", loglines);
  UpdateMenuFromStatus =
      ini.ReadBool(kSettingsSection, "UpdateMenuFromStatus", UpdateMenuFromStatus);
}

PortSettings ReadPortSettings(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  PortSettings settings;
  settings.port = ini.ReadString(kSettingsSection, "port", kDefaultPort);
  settings.baud = ini.ReadInteger(kSettingsSection, "baud", kDefaultBaud);
  return settings;
}

}  // namespace tavik
