// The lirc devices present, read from a sysfs tree the test builds as the
// kernel lays it out: lircN under class/lirc, its rc device holding it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lirc/lirc_device_list.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

namespace fs = std::filesystem;

class SysfsTree {
 public:
  // An rc device with its uevent and protocols, holding the lirc device named.
  void Rc(const std::string& rc, const std::string& lirc, const std::string& uevent,
          const std::string& protocols) {
    const fs::path folder = dir_.path() / "devices" / rc;
    fs::create_directories(folder / lirc);
    dir_.Write("devices/" + rc + "/uevent", uevent);
    dir_.Write("devices/" + rc + "/protocols", protocols);
    fs::create_directories(dir_.path() / "class" / "rc");
    fs::create_directory_symlink(folder, dir_.path() / "class" / "rc" / rc);
    Lirc(lirc, folder / lirc);
  }
  void Lirc(const std::string& lirc, const fs::path& target) {
    fs::create_directories(dir_.path() / "class" / "lirc");
    fs::create_directories(target);
    fs::create_directory_symlink(target, dir_.path() / "class" / "lirc" / lirc);
  }
  [[nodiscard]] std::string root() const { return dir_.path().string(); }
  [[nodiscard]] const testing::TempDir& dir() const { return dir_; }

 private:
  testing::TempDir dir_;
};

std::vector<std::string> Described(const std::vector<LircDeviceEntry>& entries) {
  std::vector<std::string> lines;
  for (const LircDeviceEntry& entry : entries) lines.push_back(DescribeLircDevice(entry));
  return lines;
}

TEST(LircDeviceList, NamesEachDeviceWithItsRcDeviceDriverAndProtocolsInNumberOrder) {
  SysfsTree sysfs;
  sysfs.Rc("rc10", "lirc10",
           "NAME=rc-rc6-mce\nDRV_NAME=mceusb\nDEV_NAME=Media Center Ed. eHome Infrared Remote "
           "Transceiver (1784:0008)\n",
           "rc-5 nec [rc-6] jvc [lirc]\n");
  sysfs.Rc("rc2", "lirc2", "NAME=rc-empty\nDRV_NAME=gpio_ir_recv\nDEV_NAME=gpio_ir_recv\n",
           "[lirc] [nec] rc-6\n");
  // A transmitter whose rc device says no driver: its device's driver link does.
  const fs::path tx = sysfs.dir().path() / "devices" / "rc3";
  sysfs.Rc("rc3", "lirc3", "", "");
  fs::create_directories(sysfs.dir().path() / "drivers" / "gpio-ir-tx");
  fs::create_directories(tx / "device");
  fs::create_directory_symlink(sysfs.dir().path() / "drivers" / "gpio-ir-tx",
                               tx / "device" / "driver");
  // A lirc device no rc device holds, and names that are no lirc devices.
  sysfs.Lirc("lirc4", sysfs.dir().path() / "elsewhere" / "lirc4");
  sysfs.Lirc("lircX", sysfs.dir().path() / "elsewhere" / "lircX");
  sysfs.Lirc("lirc", sysfs.dir().path() / "elsewhere" / "lirc");
  const std::vector<LircDeviceEntry> entries = ListLircDevices(sysfs.root(), "/dev");
  EXPECT_EQ(Described(entries),
            (std::vector<std::string>{
                "/dev/lirc2: gpio_ir_recv, rc2, gpio_ir_recv (protocols lirc nec)",
                "/dev/lirc3: gpio-ir-tx, rc3", "/dev/lirc4: driver unknown",
                "/dev/lirc10: mceusb, rc10, Media Center Ed. eHome Infrared Remote Transceiver "
                "(1784:0008) (protocols rc-6 lirc)"}));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[3].name, "lirc10");
  EXPECT_EQ(entries[3].path, "/dev/lirc10");
  EXPECT_EQ(entries[3].rc, "rc10");
  EXPECT_EQ(entries[3].protocols, (std::vector<std::string>{"rc-6", "lirc"}));
}

TEST(LircDeviceList, AMachineWithoutLircGivesAnEmptyList) {
  testing::TempDir empty;
  EXPECT_TRUE(ListLircDevices(empty.path().string(), "/dev").empty());
  EXPECT_TRUE(ListLircDevices((empty.path() / "missing").string(), "/dev").empty());
}

}  // namespace
}  // namespace tavik
