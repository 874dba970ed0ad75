// The serial ports present on the machine, for the user to choose from.
#pragma once

#include <string>
#include <vector>

namespace tavik {

struct SerialPortEntry {
  std::string path;    // what to open, and what the settings file names
  std::string device;  // for a stable name, the device it points to; else empty
};

// The serial ports under `dev_root` (the system's is "/dev"): first the stable
// names in serial/by-id (the same adapter keeps its name whatever order it was
// plugged in) with the device each points to, by name; then the ttyUSB, ttyACM
// and ttyS devices that exist, in that order, each family by number. Only
// names are looked at: nothing is opened. Names that point nowhere are left out.
[[nodiscard]] std::vector<SerialPortEntry> ListSerialPorts(const std::string& dev_root);

}  // namespace tavik
