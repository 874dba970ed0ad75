// Reading the settings file.
#include "base/settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/ini_file.h"
#include "base/program_paths.h"

namespace tavik {

std::string UserSettingsFilePath(const char* xdg_config_home, const char* home) {
  std::string config_home;
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/') {
    config_home = xdg_config_home;
  } else if (home != nullptr && home[0] != '\0') {
    config_home = std::string(home) + "/.config";
  } else {
    return {};
  }
  return config_home + "/tavik/tavik.ini";
}

std::string SettingsFilePath() {
  std::string beside = ProgramDir + ProgramName + ".ini";
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  std::string user = UserSettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  return user.empty() ? beside : user;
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
