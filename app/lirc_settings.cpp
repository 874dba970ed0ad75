#include "app/lirc_settings.h"

#include <filesystem>
#include <system_error>

#include "base/ini_file.h"
#include "base/settings.h"

namespace tavik {
namespace {

constexpr const char* kReceiverKey = "receiver";
constexpr const char* kTransmitterKey = "transmitter";

}  // namespace

LircChoice ReadLircChoice(const std::string& settings_path) {
  const IniFile ini = IniFile::Load(settings_path);
  return {ini.ReadString(kSettingsSection, kReceiverKey, ""),
          ini.ReadString(kSettingsSection, kTransmitterKey, "")};
}

std::string WriteLircChoice(const std::string& settings_path, const LircChoice& choice) {
  std::error_code ignored;  // a folder that cannot be made fails the write, which says why
  const std::filesystem::path folder = std::filesystem::path(settings_path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  return UpdateIniFile(settings_path, [&choice](IniFile& ini) {
    if (ini.ReadString(kSettingsSection, kReceiverKey, "") != choice.receiver)
      ini.Write(kSettingsSection, kReceiverKey, choice.receiver);
    if (ini.ReadString(kSettingsSection, kTransmitterKey, "") != choice.transmitter)
      ini.Write(kSettingsSection, kTransmitterKey, choice.transmitter);
  });
}

}  // namespace tavik
