// The settings file beside the program: section "init", read only, never written.
#pragma once

#include <cstdint>
#include <string>

namespace tavik {

// Read once when the main window is created; they hold their defaults until then.
inline bool autoopen = true;
inline std::int32_t loglines = 100;  // kept for the file's sake; the log is never limited
inline bool UpdateMenuFromStatus = true;

inline constexpr const char* kSettingsSection = "init";
inline constexpr const char* kDefaultPort = R"(\\.\COM1)";
inline constexpr std::int32_t kDefaultBaud = 115200;

// ProgramDir + ProgramName + ".ini".
[[nodiscard]] std::string SettingsFilePath();

// Reads "autoopen", "loglines" and "UpdateMenuFromStatus" into their globals,
// each with the global's current value as the default.
void LoadStartupSettings(const std::string& path);

struct PortSettings {
  std::string port = kDefaultPort;  // as written in the file; naming rules are the port's
  std::int32_t baud = kDefaultBaud;
};

// Read afresh at every opening of the port, so edits apply without a restart.
[[nodiscard]] PortSettings ReadPortSettings(const std::string& path);

}  // namespace tavik
