/*
 * Lists the lirc devices by reading sysfs. Numbered gathers the lircN names under class/lirc and
 * the rcN names under class/rc, each sorted by number. For each lirc device, the first rc folder
 * holding a subfolder of the same name supplies the driver, the hardware name and the enabled
 * protocols through DescribeRc. Missing folders or files give empty lists or strings rather than
 * errors. DescribeLircDevice makes one entry into one line of text.
 */
#include "lirc/lirc_device_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tavik {
namespace {

namespace fs = std::filesystem;

// The number after `prefix` in a name such as "lirc12", or -1 when it is no such name.
long NumberAfter(const std::string& name, const std::string& prefix) {
  // The name must be longer than the prefix, so "lirc" alone gives -1. "lirc12" gives 12, and
  // "lirc1a" gives -1. Stopping once the number passes 1,000,000 keeps the result below about
  // 10,000,010, so it cannot overflow.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
  long number = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9' || number > 1'000'000) return -1;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

std::vector<std::string> Numbered(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms never throw: a missing or unreadable folder ends the loop with the names
  // gathered so far.
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (NumberAfter(name, prefix) >= 0) names.push_back(name);
  }
  // Sorting by number puts lirc2 before lirc10; a string sort would not.
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    return NumberAfter(a, prefix) < NumberAfter(b, prefix);
  });
  return names;
}

// A small attribute file; sysfs files are a page at most.
std::string Attribute(const fs::path& file) {
  std::ifstream in(file);
  // At most 4096 bytes are read, and the rest is cut off. A missing file reads as empty, because
  // gcount is then 0.
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::string UeventValue(const std::string& uevent, const std::string& key) {
  std::istringstream lines(uevent);
  for (std::string line; std::getline(lines, line);) {
    // Only a line that begins with the key followed by "=" matches, and its value is the rest of
    // the line. A missing key gives an empty string.
    if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
  }
  return {};
}

// "[lirc] rc-5 [nec]": the enabled protocols stand in brackets.
std::vector<std::string> EnabledProtocols(const std::string& text) {
  std::vector<std::string> enabled;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // A word shorter than three characters, such as "[]", names no protocol.
    if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
      enabled.push_back(word.substr(1, word.size() - 2));
    }
  }
  return enabled;
}

void DescribeRc(const fs::path& rc_folder, LircDeviceEntry& entry) {
  entry.rc = rc_folder.filename().string();
  const std::string uevent = Attribute(rc_folder / "uevent");
  entry.driver = UeventValue(uevent, "DRV_NAME");
  entry.device_name = UeventValue(uevent, "DEV_NAME");
  // Without DRV_NAME, the driver is the last part of the device's driver link, if it can be read.
  if (entry.driver.empty()) {
    std::error_code error;
    const fs::path driver = fs::read_symlink(rc_folder / "device" / "driver", error);
    if (!error) entry.driver = driver.filename().string();
  }
  entry.protocols = EnabledProtocols(Attribute(rc_folder / "protocols"));
}

}  // namespace

std::vector<LircDeviceEntry> ListLircDevices(const std::string& sysfs_root,
                                             const std::string& dev_root) {
  const fs::path rc_class = fs::path(sysfs_root) / "class" / "rc";
  const std::vector<std::string> rcs = Numbered(rc_class, "rc");
  std::vector<LircDeviceEntry> entries;
  for (const std::string& name : Numbered(fs::path(sysfs_root) / "class" / "lirc", "lirc")) {
    LircDeviceEntry entry;
    entry.name = name;
    entry.path = (fs::path(dev_root) / name).string();
    // Only the first rc folder that holds this lirc device describes it.
    for (const std::string& rc : rcs) {
      std::error_code error;
      if (fs::is_directory(rc_class / rc / name, error)) {
        DescribeRc(rc_class / rc, entry);
        break;
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string DescribeLircDevice(const LircDeviceEntry& entry) {
  std::string text = entry.path + ":";
  // A missing driver still gives a line, as "driver unknown".
  text += entry.driver.empty() ? " driver unknown" : " " + entry.driver;
  if (!entry.rc.empty()) text += ", " + entry.rc;
  if (!entry.device_name.empty()) text += ", " + entry.device_name;
  if (!entry.protocols.empty()) {
    text += " (protocols";
    for (const std::string& protocol : entry.protocols) text += " " + protocol;
    text += ")";
  }
  return text;
}

}  // namespace tavik
