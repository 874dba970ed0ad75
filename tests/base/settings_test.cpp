// The settings file: defaults, value forms, and where it is read from.
#include "base/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/program_paths.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::TempDir;

class StartupSettingsFile : public ::testing::Test {
 protected:
  TempDir dir_;
};

TEST_F(StartupSettingsFile, MissingFileKeepsTheDefaults) {
  const StartupSettings startup = LoadStartupSettings(dir_.File("none.ini"));
  EXPECT_TRUE(startup.autoopen);
  EXPECT_TRUE(startup.update_menu_from_status);
  const PortSettings port = ReadPortSettings(dir_.File("none.ini"));
  EXPECT_EQ(port.port, R"(\\.\COM1)");
  EXPECT_EQ(port.baud, 115200);
}

// A settings file that is a FIFO or a device is no settings file: the start
// goes on at once with the defaults.
TEST_F(StartupSettingsFile, NonRegularFilesGiveTheDefaults) {
  const std::string fifo = dir_.File("fifo.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    EXPECT_TRUE(LoadStartupSettings(path).autoopen) << path;
    EXPECT_EQ(ReadPortSettings(path).baud, 115200) << path;
  }
}

TEST_F(StartupSettingsFile, ValueForms) {
  struct Case {
    const char* value;
    bool expected;
  };
  const Case cases[] = {{"no", true}, {"0x0", false}, {"0", false}, {"-1", true},
                        {"$1", true}, {"", true},     {"0x", true}};
  for (const auto& c : cases) {
    const auto path = dir_.Write("t.ini", std::string("[INIT]\nAutoOpen=") + c.value + "\n");
    EXPECT_EQ(LoadStartupSettings(path).autoopen, c.expected) << c.value;
  }
}

TEST_F(StartupSettingsFile, ReadsEveryKeyAndPortSettingsOnDemand) {
  const auto path = dir_.Write(
      "t.ini", "[init]\nautoopen=0\nloglines=5\nupdatemenufromstatus=0\nport=com3\nbaud=0x2580\n");
  const StartupSettings startup = LoadStartupSettings(path);
  EXPECT_FALSE(startup.autoopen);
  EXPECT_FALSE(startup.update_menu_from_status);
  EXPECT_EQ(ReadPortSettings(path).port, "com3");
  EXPECT_EQ(ReadPortSettings(path).baud, 9600);
  dir_.Write("t.ini", "[init]\nbaud=19200\n");
  EXPECT_EQ(ReadPortSettings(path).baud, 19200);  // edits apply at the next reading
}

TEST_F(StartupSettingsFile, AChosenPortIsWrittenAndEveryOtherLineStays) {
  const std::string path = dir_.Write(
      "tavik.ini", "; my device\r\n[init]\r\nautoopen=0\r\nPORT=/dev/ttyS0\r\n[other]\r\nx=1\r\n");
  ASSERT_EQ(WritePortSettings(path, {"/dev/serial/by-id/usb-FTDI-if00", 9600}), "");
  EXPECT_EQ(TempDir::Read(path),
            "; my device\r\n[init]\r\nautoopen=0\r\nPORT=/dev/serial/by-id/usb-FTDI-if00\r\n"
            "baud=9600\r\n[other]\r\nx=1\r\n");
  const PortSettings read = ReadPortSettings(path);
  EXPECT_EQ(read.port, "/dev/serial/by-id/usb-FTDI-if00");
  EXPECT_EQ(read.baud, 9600);
  EXPECT_FALSE(LoadStartupSettings(path).autoopen);

  // A user's file that does not exist yet is made, with its folder.
  const std::string fresh = dir_.File("config/tavik/tavik.ini");
  ASSERT_EQ(WritePortSettings(fresh, {"/dev/ttyACM0", 57600}), "");
  EXPECT_EQ(TempDir::Read(fresh), "[init]\nport=/dev/ttyACM0\nbaud=57600\n");
}

// Only what changed is written, and only its value: a hand-edited file keeps
// every other byte, and a choice equal to what the file gives leaves the file
// untouched (not even replaced by an equal copy).
TEST_F(StartupSettingsFile, APortChoiceRewritesOnlyTheValuesThatChanged) {
  const std::string original =
      "; caf\xE9\r[init]\r\nport=  /dev/tty\xFF\xFE  \nbaud=$2580\r\nautoopen=0\r";
  struct Case {
    const char* what;
    PortSettings chosen;
    std::string after;  // empty: the file is not written at all
  };
  const Case cases[] = {
      {"nothing changed", {"/dev/tty\xFF\xFE", 9600}, ""},
      {"the baud rate changed",
       {"/dev/tty\xFF\xFE", 19200},
       "; caf\xE9\r[init]\r\nport=  /dev/tty\xFF\xFE  \nbaud=19200\r\nautoopen=0\r"},
      {"the port changed",
       {"/dev/ttyUSB0", 9600},
       "; caf\xE9\r[init]\r\nport=  /dev/ttyUSB0  \nbaud=$2580\r\nautoopen=0\r"},
      {"the default baud rate chosen where the file names one",
       {"/dev/tty\xFF\xFE", 115200},
       "; caf\xE9\r[init]\r\nport=  /dev/tty\xFF\xFE  \nbaud=115200\r\nautoopen=0\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.Write("tavik.ini", original);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(WritePortSettings(path, c.chosen), "");
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    if (c.after.empty()) {
      EXPECT_EQ(TempDir::Read(path), original);
      EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
    } else {
      EXPECT_EQ(TempDir::Read(path), c.after);
    }
    const PortSettings read = ReadPortSettings(path);
    EXPECT_EQ(read.port, c.chosen.port);
    EXPECT_EQ(read.baud, c.chosen.baud);
  }
}

TEST_F(StartupSettingsFile, ASettingsFileThatCannotBeReadIsNotReplaced) {
  // A folder in the file's place, and a file without the right to read it.
  std::filesystem::create_directories(dir_.path() / "folder.ini");
  EXPECT_NE(WritePortSettings(dir_.File("folder.ini"), {}), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "folder.ini"));
  if (geteuid() != 0) {  // root reads it anyway
    const std::string locked = dir_.Write("locked.ini", "[init]\nautoopen=0\n");
    chmod(locked.c_str(), 0200);
    EXPECT_NE(WritePortSettings(locked, {}), "");
    chmod(locked.c_str(), 0600);
    EXPECT_EQ(TempDir::Read(locked), "[init]\nautoopen=0\n");
  }
}

TEST(ProgramPaths, NameIsCutAtTheLastDot) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  };
  const Case cases[] = {
      {"/opt/tavik/bin/tavik", "/opt/tavik/bin/", "tavik"},
      {"/opt/tavik/tavik.v2.bin", "/opt/tavik/", "tavik.v2"},
      {"/opt/my.dir/tavik", "/opt/my.dir/", "tavik"},
      {"/tavik.", "/", "tavik"},
  };
  for (const auto& c : cases) {
    const ProgramPaths paths = SplitProgramPath(c.path);
    EXPECT_EQ(paths.dir, c.dir);
    EXPECT_EQ(paths.name, c.name);
  }
}

TEST(ProgramPaths, ComeFromTheRunningProgramFile) {
  const ProgramPaths paths = FindProgramPaths("ignored");
  ASSERT_FALSE(paths.dir.empty());
  EXPECT_EQ(paths.dir.back(), '/');
  EXPECT_EQ(paths.name, "base_tests");
}

TEST(ProgramPaths, PartsAreCutAt255Characters) {
  const std::string long_name(300, 'n');
  EXPECT_EQ(SplitProgramPath("/" + long_name).name.size(), 255u);
}

TEST(UserSettingsFile, FollowsTheXdgRules) {
  struct Case {
    const char* xdg_config_home;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/cfg", "/home/ann", "/cfg/tavik/tavik.ini"},
      {nullptr, "/home/ann", "/home/ann/.config/tavik/tavik.ini"},
      {"", "/home/ann", "/home/ann/.config/tavik/tavik.ini"},
      {"cfg", "/home/ann", "/home/ann/.config/tavik/tavik.ini"},  // relative: ignored
      {"/cfg", nullptr, "/cfg/tavik/tavik.ini"},
      {nullptr, nullptr, ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserSettingsFilePath(c.xdg_config_home, c.home), c.expected)
        << (c.xdg_config_home ? c.xdg_config_home : "(unset)") << " "
        << (c.home ? c.home : "(unset)");
  }
}

// A program folder and a configuration folder of its own, the environment put
// back afterwards.
class SettingsLocation : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_xdg_ = Saved("XDG_CONFIG_HOME");
    saved_home_ = Saved("HOME");
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    std::filesystem::create_directory(config_.path() / "tavik");
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", saved_xdg_);
    Restore("HOME", saved_home_);
  }
  static std::optional<std::string> Saved(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  std::string WriteBeside(const std::string& port) const {
    return program_.Write("tavik.ini", "[init]\nport=" + port + "\n");
  }
  std::string WriteUser(const std::string& port) const {
    return config_.Write("tavik/tavik.ini", "[init]\nport=" + port + "\n");
  }

  // The settings file of a program "tavik" in the folder `program_`.
  [[nodiscard]] std::string SettingsFile() const {
    return SettingsFilePath({program_.path().string() + "/", "tavik"});
  }

  TempDir program_;
  TempDir config_;
  std::optional<std::string> saved_xdg_, saved_home_;
};

TEST_F(SettingsLocation, BesideTheProgramWins) {
  const std::string beside = WriteBeside("/dev/ttyUSB1");
  WriteUser("/dev/ttyUSB0");
  EXPECT_EQ(SettingsFile(), beside);
  EXPECT_EQ(ReadPortSettings(SettingsFile()).port, "/dev/ttyUSB1");
}

TEST_F(SettingsLocation, UserFileIsReadWhenNoneStandsBesideTheProgram) {
  const std::string user = WriteUser("/dev/ttyUSB0");
  EXPECT_EQ(SettingsFile(), user);
  EXPECT_EQ(ReadPortSettings(SettingsFile()).port, "/dev/ttyUSB0");
  // Chosen afresh: a file put beside the program later takes over.
  WriteBeside("/dev/ttyACM0");
  EXPECT_EQ(ReadPortSettings(SettingsFile()).port, "/dev/ttyACM0");
}

TEST_F(SettingsLocation, HomeConfigFolderWithoutXdgConfigHome) {
  unsetenv("XDG_CONFIG_HOME");
  setenv("HOME", config_.path().c_str(), 1);
  std::filesystem::create_directories(config_.path() / ".config/tavik");
  config_.Write(".config/tavik/tavik.ini", "[init]\nbaud=9600\n");
  EXPECT_EQ(ReadPortSettings(SettingsFile()).baud, 9600);
}

TEST_F(SettingsLocation, NoFileAnywhereGivesTheDefaultsAndWritesNothing) {
  const PortSettings port = ReadPortSettings(SettingsFile());
  EXPECT_EQ(port.port, R"(\\.\COM1)");
  EXPECT_EQ(port.baud, 115200);
  (void)LoadStartupSettings(SettingsFile());
  EXPECT_TRUE(std::filesystem::is_empty(program_.path()));
  EXPECT_TRUE(std::filesystem::is_empty(config_.path() / "tavik"));
}

TEST_F(SettingsLocation, NoUsableEnvironmentFallsBackBesideTheProgram) {
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(SettingsFile(), program_.path().string() + "/tavik.ini");
}

}  // namespace
}  // namespace tavik
