// The settings file: defaults, value forms, and the file name from the program's name.
#include "base/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/program_paths.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::TempDir;

class StartupSettings : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    autoopen = true;
    loglines = 100;
    UpdateMenuFromStatus = true;
  }
  TempDir dir_;
};

TEST_F(StartupSettings, MissingFileKeepsTheDefaults) {
  LoadStartupSettings(dir_.File("none.ini"));
  EXPECT_TRUE(autoopen);
  EXPECT_EQ(loglines, 100);
  EXPECT_TRUE(UpdateMenuFromStatus);
  const PortSettings port = ReadPortSettings(dir_.File("none.ini"));
  EXPECT_EQ(port.port, R"(\\.\COM1)");
  EXPECT_EQ(port.baud, 115200);
}

// A settings file that is a FIFO or a device is no settings file: the start
// goes on at once with the defaults.
TEST_F(StartupSettings, NonRegularFilesGiveTheDefaults) {
  const std::string fifo = dir_.File("fifo.ini");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    LoadStartupSettings(path);
    EXPECT_TRUE(autoopen) << path;
    EXPECT_EQ(loglines, 100) << path;
    EXPECT_EQ(ReadPortSettings(path).baud, 115200) << path;
  }
}

TEST_F(StartupSettings, ValueForms) {
  struct Case {
    const char* value;
    bool expected;
  };
  const Case cases[] = {{"no", true}, {"0x0", false}, {"0", false}, {"-1", true},
                        {"$1", true}, {"", true},     {"0x", true}};
  for (const auto& c : cases) {
    Reset();
    const auto path = dir_.Write("t.ini", std::string("[INIT]\nAutoOpen=") + c.value + "\n");
    LoadStartupSettings(path);
    EXPECT_EQ(autoopen, c.expected) << c.value;
  }
}

TEST_F(StartupSettings, ReadsEveryKeyAndPortSettingsOnDemand) {
  const auto path = dir_.Write(
      "t.ini", "[init]\nautoopen=0\nloglines=5\nupdatemenufromstatus=0\nport=com3\nbaud=0x2580\n");
  LoadStartupSettings(path);
  EXPECT_FALSE(autoopen);
  EXPECT_EQ(loglines, 5);
  EXPECT_FALSE(UpdateMenuFromStatus);
  EXPECT_EQ(ReadPortSettings(path).port, "com3");
  EXPECT_EQ(ReadPortSettings(path).baud, 9600);
  dir_.Write("t.ini", "[init]\nbaud=19200\n");
  EXPECT_EQ(ReadPortSettings(path).baud, 19200);  // edits apply at the next reading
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

TEST(ProgramPaths, SettingsFileLiesBesideTheProgram) {
  InitProgramPaths("ignored");
  EXPECT_FALSE(ProgramDir.empty());
  EXPECT_EQ(ProgramDir.back(), '/');
  EXPECT_EQ(ProgramName, "base_tests");
  EXPECT_EQ(SettingsFilePath(), ProgramDir + "base_tests.ini");
}

TEST(ProgramPaths, PartsAreCutAt255Characters) {
  const std::string long_name(300, 'n');
  EXPECT_EQ(SplitProgramPath("/" + long_name).name.size(), 255u);
}

}  // namespace
}  // namespace tavik
