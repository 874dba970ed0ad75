// The lirc devices present, for the user to choose from: each /dev/lircN with
// the rc device it belongs to, its driver and the protocols the kernel decodes
// on it, read from sysfs (class/lirc and class/rc/rc*/).
#pragma once

#include <string>
#include <vector>

namespace tavik {

struct LircDeviceEntry {
  std::string name;                    // "lirc0"
  std::string path;                    // "/dev/lirc0": what to open
  std::string rc;                      // "rc0", empty when none holds it
  std::string driver;                  // "gpio_ir_recv", "mceusb"...
  std::string device_name;             // the hardware's own name, as its driver gives it
  std::vector<std::string> protocols;  // those the kernel decodes now ("lirc", "nec"...)
};

// Every lircN under `sysfs_root` (the system's is "/sys") by number, each with
// its device path under `dev_root` ("/dev"). Only names and small attribute
// files are read: nothing is opened. No devices: an empty list.
[[nodiscard]] std::vector<LircDeviceEntry> ListLircDevices(const std::string& sysfs_root,
                                                           const std::string& dev_root);

// "/dev/lirc0: gpio_ir_recv, rc0 (protocols lirc nec)", for a list to show.
[[nodiscard]] std::string DescribeLircDevice(const LircDeviceEntry& entry);

}  // namespace tavik
