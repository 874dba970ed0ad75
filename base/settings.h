// The settings file: section "init", read, and written only when the user picks a
// port. It lies beside the program file, or, for an installed program, in the
// user's configuration folder.
#pragma once

#include <cstdint>
#include <string>

#include "base/program_paths.h"

namespace tavik {

inline constexpr const char* kSettingsSection = "init";
inline constexpr const char* kDefaultPort = R"(\\.\COM1)";
inline constexpr std::int32_t kDefaultBaud = 115200;

// The program's folder + its name + ".ini" when that file exists, otherwise
// UserSettingsFilePath() from the environment; beside the program when neither
// XDG_CONFIG_HOME nor HOME is usable. Chosen afresh at every call.
[[nodiscard]] std::string SettingsFilePath(const ProgramPaths& program);

// $XDG_CONFIG_HOME/tavik/tavik.ini, or $HOME/.config/tavik/tavik.ini when
// XDG_CONFIG_HOME is unset, empty or relative (which the XDG rules ignore);
// empty when HOME is needed and unset or empty.
[[nodiscard]] std::string UserSettingsFilePath(const char* xdg_config_home, const char* home);

// The settings read once, when the main window is made.
struct StartupSettings {
  bool autoopen = true;                 // the port opens at the first activation
  bool update_menu_from_status = true;  // a status report sets the frequency menu
};

// Reads "autoopen" and "UpdateMenuFromStatus", each true when missing.
// "loglines", which older files hold, is left alone: the log is never limited.
[[nodiscard]] StartupSettings LoadStartupSettings(const std::string& path);

struct PortSettings {
  std::string port = kDefaultPort;  // as written in the file; naming rules are the port's
  std::int32_t baud = kDefaultBaud;
};

// Read afresh at every opening of the port, so edits apply without a restart.
[[nodiscard]] PortSettings ReadPortSettings(const std::string& path);

// Writes "port" and "baud" into section "init" of the settings file, the one
// change the program makes to it, when the user chooses a port: only the value
// of a key whose setting changed is replaced, every other byte stays, and a
// choice equal to what the file gives writes nothing. A missing file, and its
// folder, are made. Returns why it failed,
// in the system's words, or an empty text.
[[nodiscard]] std::string WritePortSettings(const std::string& path, const PortSettings& settings);

}  // namespace tavik
