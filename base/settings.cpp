// Reading the settings file, and writing the port chosen.
#include "base/settings.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/ini_file.h"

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

std::string SettingsFilePath(const ProgramPaths& program) {
  std::string beside = program.dir + program.name + ".ini";
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  std::string user = UserSettingsFilePath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  return user.empty() ? beside : user;
}

StartupSettings LoadStartupSettings(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  StartupSettings settings;
  settings.autoopen = ini.ReadBool(kSettingsSection, "autoopen", settings.autoopen);
  settings.update_menu_from_status =
      ini.ReadBool(kSettingsSection, "UpdateMenuFromStatus", settings.update_menu_from_status);
  return settings;
}

PortSettings ReadPortSettings(const std::string& path) {
  const IniFile ini = IniFile::Load(path);
  PortSettings settings;
  settings.port = ini.ReadString(kSettingsSection, "port", kDefaultPort);
  settings.baud = ini.ReadInteger(kSettingsSection, "baud", kDefaultBaud);
  return settings;
}

std::string WritePortSettings(const std::string& path, const PortSettings& settings) {
  std::error_code ignored;  // a folder that cannot be made fails the write, which says why
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  // A key is written only when what it gives differs from the choice: "$2580"
  // stays as written for 9600, and an unchanged choice writes nothing at all.
  return UpdateIniFile(path, [&settings](IniFile& ini) {
    if (ini.ReadString(kSettingsSection, "port", kDefaultPort) != settings.port)
      ini.Write(kSettingsSection, "port", settings.port);
    if (ini.ReadInteger(kSettingsSection, "baud", kDefaultBaud) != settings.baud)
      ini.Write(kSettingsSection, "baud", std::to_string(settings.baud));
  });
}

}  // namespace tavik
