// Listing the serial ports from the device folder's names.
#include "serial/port_list.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace tavik {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFamilies[] = {"ttyUSB", "ttyACM", "ttyS"};

// The names in `folder`, sorted; none when it cannot be read.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The number after `family` when `name` is the family and digits only.
bool DeviceNumber(const std::string& name, const std::string& family, unsigned long& number) {
  if (name.size() <= family.size() || name.compare(0, family.size(), family) != 0) return false;
  const char* first = name.data() + family.size();
  const char* last = name.data() + name.size();
  // Digits only: from_chars takes neither a sign nor blanks for an unsigned number.
  const auto [end, problem] = std::from_chars(first, last, number);
  return problem == std::errc() && end == last;
}

}  // namespace

std::vector<SerialPortEntry> ListSerialPorts(const std::string& dev_root) {
  const fs::path root(dev_root);
  std::vector<SerialPortEntry> ports;

  const fs::path by_id = root / "serial" / "by-id";
  for (const std::string& name : NamesIn(by_id)) {
    const fs::path link = by_id / name;
    std::error_code error;
    fs::path target = fs::read_symlink(link, error);
    if (error || !fs::exists(link, error)) continue;
    if (target.is_relative()) target = by_id / target;
    ports.push_back({link.string(), target.lexically_normal().string()});
  }

  const std::vector<std::string> names = NamesIn(root);
  for (const std::string family : kFamilies) {
    std::vector<std::pair<unsigned long, std::string>> devices;
    for (const std::string& name : names) {
      unsigned long number = 0;
      if (DeviceNumber(name, family, number)) devices.emplace_back(number, name);
    }
    std::sort(devices.begin(), devices.end());
    for (const auto& device : devices) ports.push_back({(root / device.second).string(), {}});
  }
  return ports;
}

}  // namespace tavik
