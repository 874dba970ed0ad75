/*
 * Opens a lirc character device, makes sure it is a character device that answers
 * LIRC_GET_FEATURES, and turns errno values into LircError kinds and messages the user can act on.
 * Failures of open itself go through OpenError, and failures of later calls through LircCallError.
 * LircDescriptor owns the file descriptor and closes it when destroyed or assigned over, so each
 * early return in OpenLircDevice closes the device again. Messages about permissions name the
 * device's group, as looked up by GroupOf.
 */
#include "lirc/lirc_device.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/lirc.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace tavik {
namespace {

// Debian and Raspberry Pi OS give the lirc devices to this group.
constexpr const char* kUsualGroup = "video";

// Falls back to kUsualGroup when the device cannot be stat'ed, its group cannot be looked up, or
// the group is gid 0.
std::string GroupOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return kUsualGroup;
  // Room for the group entry's strings; if it is too small, getgrgid_r fails and the fallback
  // group is used.
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  if (::getgrgid_r(info.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || info.st_gid == 0) {
    return kUsualGroup;
  }
  return found->gr_name;
}

LircError OpenError(const std::string& path, int error_number) {
  const std::string reason = std::strerror(error_number);
  // Missing-device errors give kMissing, access refusals give kPermission with advice naming the
  // group, and anything else gives kSystem.
  switch (error_number) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
      return {LircError::Kind::kMissing, error_number,
              "No lirc device " + path + " (" + reason +
                  "): is the receiver plugged in and its driver loaded? The devices present "
                  "are listed under /sys/class/lirc."};
    case EACCES:
    case EPERM: {
      const std::string group = GroupOf(path);
      return {LircError::Kind::kPermission, error_number,
              "Unable to open " + path + " (" + reason + "): lirc devices belong to the group " +
                  group + ". On Debian and Raspberry Pi OS: sudo adduser $USER " + group +
                  ", then log out and in again; or give the devices to your group with a udev "
                  "rule: KERNEL==\"lirc[0-9]*\", GROUP=\"" +
                  group + "\", MODE=\"0660\""};
    }
    default:
      return {LircError::Kind::kSystem, error_number, "Unable to open " + path + ": " + reason};
  }
}

}  // namespace

// The source is left holding -1, so its destructor closes nothing.
LircDescriptor::LircDescriptor(LircDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

LircDescriptor& LircDescriptor::operator=(LircDescriptor&& other) noexcept {
  // Moving into itself must not close its own descriptor.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

LircDescriptor::~LircDescriptor() {
  Close();
}

void LircDescriptor::Close() {
  // fd_ is set to -1 before close, so a second Close or the destructor does nothing.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

std::string LircDeviceName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // Without a slash the whole path is the name; a path ending in a slash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

LircError LircCallError(const std::string& path, const std::string& what, int error_number) {
  const std::string reason = std::strerror(error_number);
  switch (error_number) {
    case ENODEV:
    case EIO:
    case ENXIO:
    case EBADF:
    case ESHUTDOWN:
      return {LircError::Kind::kGone, error_number,
              "Lirc device " + path + " is gone (" + reason +
                  "): it was unplugged or its driver unloaded"};
    default:
      return {LircError::Kind::kSystem, error_number, path + ": " + what + ": " + reason};
  }
}

LircResult<OpenedLirc> OpenLircDevice(const std::string& path, int flags) {
  // O_CLOEXEC keeps the descriptor out of programs started with exec, and O_NOCTTY keeps the
  // device from becoming a controlling terminal.
  LircDescriptor descriptor(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY));
  if (descriptor.get() < 0) return LircResult<OpenedLirc>::Failed(OpenError(path, errno));
  struct stat info {};
  // A failed fstat is reported like a non-character file: kNotLirc, with error number 0.
  if (::fstat(descriptor.get(), &info) != 0 || !S_ISCHR(info.st_mode)) {
    return LircResult<OpenedLirc>::Failed(
        {LircError::Kind::kNotLirc, 0, path + " is not a lirc device (not a character device)"});
  }
  std::uint32_t features = 0;
  if (::ioctl(descriptor.get(), LIRC_GET_FEATURES, &features) != 0) {
    const int error_number = errno;
    // ENOTTY and EINVAL mean the driver does not know the request, so the file is not a lirc
    // device. Other errors, such as those of an unplugged device, go through LircCallError and may
    // be kGone.
    if (error_number == ENOTTY || error_number == EINVAL) {
      return LircResult<OpenedLirc>::Failed(
          {LircError::Kind::kNotLirc, error_number,
           path + " is not a lirc device (it does not tell its features: " +
               std::strerror(error_number) + ")"});
    }
    return LircResult<OpenedLirc>::Failed(LircCallError(path, "LIRC_GET_FEATURES", error_number));
  }
  return {OpenedLirc{std::move(descriptor), features}, std::nullopt};
}

}  // namespace tavik
