/*
 * Opens a lirc device to receive in mode2, sets the timeout and wideband options that its features
 * offer, and reads raw 32-bit mode2 samples without blocking. The samples go to splitter_, which
 * cuts them into trains at gaps of gap_us. ReadAvailable does at most kReadsPerCall reads per call
 * and keeps the bytes of any incomplete sample in partial_ for the next read. When a read fails or
 * HungUp is called, the unfinished train is flushed into the result and the descriptor closed,
 * after which both calls return empty results.
 */
#include "lirc/lirc_receiver.h"

#include <fcntl.h>
#include <linux/lirc.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
#include <utility>

namespace tavik {
namespace {

// At most this many reads of kReadBytes each per call.
constexpr int kReadsPerCall = 16;
constexpr std::size_t kReadBytes = 4096;

bool Offers(std::uint32_t features, std::uint32_t feature) {
  return (features & feature) != 0;
}

// Sets a value the device holds; false when it refuses.
bool Set(int fd, unsigned long request, std::uint32_t value) {
  return ::ioctl(fd, request, &value) == 0;
}

std::optional<std::uint32_t> Get(int fd, unsigned long request) {
  std::uint32_t value = 0;
  if (::ioctl(fd, request, &value) != 0) return std::nullopt;
  return value;
}

// The timeout asked for, within what the device allows.
std::optional<LircError> SetTimeout(const std::string& path, int fd, std::uint32_t wanted,
                                    ReceiverSetup& setup) {
  if (!Offers(setup.features, LIRC_CAN_SET_REC_TIMEOUT)) return std::nullopt;
  // A limit the device will not tell defaults to the wanted value, so that side does not move it.
  // Taking the max of the two limits keeps the lower bound of clamp at or below the upper one.
  // With 200000 wanted, a minimum of 1000 and a maximum of 125000, the timeout is 125000.
  const std::uint32_t lowest = Get(fd, LIRC_GET_MIN_TIMEOUT).value_or(wanted);
  const std::uint32_t highest = Get(fd, LIRC_GET_MAX_TIMEOUT).value_or(wanted);
  const std::uint32_t timeout = std::clamp(wanted, lowest, std::max(lowest, highest));
  if (!Set(fd, LIRC_SET_REC_TIMEOUT, timeout)) {
    return LircCallError(path, "LIRC_SET_REC_TIMEOUT " + std::to_string(timeout) + " us", errno);
  }
  setup.timeout_us = timeout;
  return std::nullopt;
}

// Receivers with a learning receiver keep the choice for everyone: it is set
// either way, so an earlier program's choice does not linger.
void SetWideband(int fd, bool wanted, ReceiverSetup& setup) {
  if (Offers(setup.features, LIRC_CAN_USE_WIDEBAND_RECEIVER)) {
    // Wideband counts as on only when it was wanted and the device accepted it; the same holds for
    // carrier measuring below.
    setup.wideband = Set(fd, LIRC_SET_WIDEBAND_RECEIVER, wanted ? 1 : 0) && wanted;
  }
  if (Offers(setup.features, LIRC_CAN_MEASURE_CARRIER)) {
    setup.measures_carrier = Set(fd, LIRC_SET_MEASURE_CARRIER_MODE, wanted ? 1 : 0) && wanted;
  }
}

}  // namespace

LircReceiver::LircReceiver(std::string path, LircDescriptor descriptor, ReceiverSetup setup,
                           std::int64_t gap_us)
    : path_(std::move(path)),
      descriptor_(std::move(descriptor)),
      setup_(setup),
      splitter_(gap_us) {}

LircResult<LircReceiver> LircReceiver::Open(const std::string& path,
                                            const ReceiveSettings& settings) {
  auto opened = OpenLircDevice(path, O_RDONLY | O_NONBLOCK);
  if (!opened.value) return LircResult<LircReceiver>::Failed(std::move(*opened.error));
  const int fd = opened.value->descriptor.get();
  ReceiverSetup setup;
  setup.features = opened.value->features;
  if (!Offers(setup.features, LIRC_CAN_REC_MODE2)) {
    return LircResult<LircReceiver>::Failed(
        {LircError::Kind::kCannotReceive, 0,
         path + " cannot receive: its driver offers no mode2 receiving (a transmitter only)"});
  }
  // Mode2 must be set before the timeout and wideband settings are made.
  if (!Set(fd, LIRC_SET_REC_MODE, LIRC_MODE_MODE2)) {
    LircError error = LircCallError(path, "LIRC_SET_REC_MODE mode2", errno);
    // A device that went away stays kGone; any other refusal of mode2 counts as unable to receive.
    if (error.kind != LircError::Kind::kGone) error.kind = LircError::Kind::kCannotReceive;
    return LircResult<LircReceiver>::Failed(std::move(error));
  }
  if (auto error = SetTimeout(path, fd, settings.timeout_us, setup)) {
    return LircResult<LircReceiver>::Failed(std::move(*error));
  }
  // Older kernels send timeout samples only when asked; newer ones always do.
  if (setup.timeout_us) Set(fd, LIRC_SET_REC_TIMEOUT_REPORTS, 1);
  SetWideband(fd, settings.wideband, setup);
  return {LircReceiver(path, std::move(opened.value->descriptor), setup, settings.timeout_us),
          std::nullopt};
}

ReceivedTrains LircReceiver::ReadAvailable() {
  ReceivedTrains received;
  if (descriptor_.get() < 0) return received;
  std::vector<unsigned char> bytes;
  bytes.reserve(kReadBytes);
  std::vector<std::uint32_t> samples;
  for (int reads = 0; reads < kReadsPerCall; ++reads) {
    // The bytes of a sample left incomplete by the last read go first, so a sample split between
    // two reads is joined again.
    bytes.assign(partial_.begin(), partial_.end());
    const std::size_t kept = bytes.size();
    bytes.resize(kept + kReadBytes);
    const ssize_t got = ::read(descriptor_.get(), bytes.data() + kept, kReadBytes);
    // An interrupted read is retried, but it still counts against kReadsPerCall.
    if (got < 0 && errno == EINTR) continue;
    // Nothing more to read for now; this is normal and is not an error.
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (got <= 0) {
      // A read of 0 bytes counts as ENODEV, so it is reported as kGone.
      received.gone = LircCallError(path_, "read", got == 0 ? ENODEV : errno);
      break;
    }
    bytes.resize(kept + static_cast<std::size_t>(got));
    // Only whole 4-byte samples are taken. For example, 4094 bytes give 1023 samples, and 2 bytes
    // are kept in partial_.
    const std::size_t whole = bytes.size() / sizeof(std::uint32_t);
    samples.resize(whole);
    // Copying the bytes keeps each sample's alignment; the samples keep the host's byte order.
    if (whole > 0) std::memcpy(samples.data(), bytes.data(), whole * sizeof(std::uint32_t));
    partial_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(whole * sizeof(std::uint32_t)),
                    bytes.end());
    splitter_.Take(samples, received.trains);
  }
  if (received.gone) Close(received);
  return received;
}

ReceivedTrains LircReceiver::HungUp() {
  ReceivedTrains received;
  if (descriptor_.get() < 0) return received;
  // A hang-up is reported as ENODEV, so its kind is kGone.
  received.gone = LircCallError(path_, "poll", ENODEV);
  Close(received);
  return received;
}

void LircReceiver::Close(ReceivedTrains& received) {
  // The train still in progress goes into the result before the descriptor closes, so the
  // durations received so far are kept.
  if (auto cut = splitter_.TakeUnfinished()) received.trains.push_back(std::move(*cut));
  descriptor_.Close();
}

}  // namespace tavik
