#include "lirc/lirc_sender.h"

#include <fcntl.h>
#include <linux/lirc.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

namespace tavik {
namespace {

// Silence between pieces is waited out; beyond this it is no train any more.
constexpr std::int64_t kLongestPartingSpaceUs = 10'000'000;

LircResult<std::vector<SendPiece>> Refused(const std::string& why) {
  return LircResult<std::vector<SendPiece>>::Failed({LircError::Kind::kRefused, 0, why});
}

std::string Nth(std::size_t index) {
  return "duration " + std::to_string(index + 1);
}

// The durations from `begin` to the next parting space (or the end).
std::size_t FrameEnd(std::span<const std::int64_t> durations, std::size_t begin) {
  std::size_t end = begin + 1;
  while (end < durations.size() && durations[end] < kShortestPartingSpaceUs) end += 2;
  return std::min(end, durations.size());
}

std::int64_t Sum(std::span<const std::int64_t> durations) {
  std::int64_t sum = 0;
  for (const std::int64_t us : durations) sum += us;
  return sum;
}

void WaitMicroseconds(std::int64_t us) {
  timespec until{};
  ::clock_gettime(CLOCK_MONOTONIC, &until);
  until.tv_sec += static_cast<time_t>(us / 1'000'000);
  until.tv_nsec += static_cast<long>(us % 1'000'000) * 1000;
  if (until.tv_nsec >= 1'000'000'000) {
    until.tv_nsec -= 1'000'000'000;
    ++until.tv_sec;
  }
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

std::vector<std::int64_t> MicrosecondsOf(const TIRTime& record) {
  std::vector<std::int64_t> us;
  us.reserve(record.Times.size());
  for (const TIRTimeItem& item : record.Times) {
    const double value = item.Time * 1000.0;
    us.push_back(std::isfinite(value) && std::fabs(value) < 1e15 ? std::llround(value) : -1);
  }
  return us;
}

LircResult<std::vector<SendPiece>> PlanSend(std::span<const std::int64_t> durations) {
  if (durations.size() % 2 == 0 && !durations.empty())
    durations = durations.first(durations.size() - 1);
  if (durations.empty()) return Refused("No durations to send");
  for (std::size_t i = 0; i < durations.size(); ++i) {
    const std::int64_t us = durations[i];
    if (us <= 0) {
      return Refused(Nth(i) + " is " + std::to_string(us) +
                     " us: only durations of at least 1 us can be sent");
    }
    if (i % 2 == 0 && us > kLongestWriteUs) {
      return Refused(Nth(i) + " is a mark of " + std::to_string(us) +
                     " us: a device sends at most " + std::to_string(kLongestWriteUs) +
                     " us at once");
    }
    if (us > kLongestPartingSpaceUs) {
      return Refused(Nth(i) + " is a space of " + std::to_string(us) +
                     " us: more than 10 s of silence is no train to send");
    }
  }
  std::vector<SendPiece> pieces;
  std::int64_t piece_us = 0;
  for (std::size_t begin = 0; begin < durations.size();) {
    const std::size_t end = FrameEnd(durations, begin);
    const auto frame = durations.subspan(begin, end - begin);
    const std::int64_t frame_us = Sum(frame);
    if (frame.size() > kMostValuesPerWrite || frame_us > kLongestWriteUs) {
      return Refused("the frame from " + Nth(begin) + " holds " + std::to_string(frame.size()) +
                     " durations lasting " + std::to_string(frame_us) +
                     " us: more than one write takes (" + std::to_string(kMostValuesPerWrite) +
                     " durations, " + std::to_string(kLongestWriteUs) + " us)");
    }
    const std::int64_t space = begin == 0 ? 0 : durations[begin - 1];
    const bool joins = !pieces.empty() &&
                       pieces.back().values_us.size() + 1 + frame.size() <= kMostValuesPerWrite &&
                       piece_us + space + frame_us <= kLongestWriteUs;
    if (joins) {
      pieces.back().values_us.push_back(static_cast<std::uint32_t>(space));
      piece_us += space;
    } else {
      if (!pieces.empty()) pieces.back().space_after_us = space;
      pieces.emplace_back();
      piece_us = 0;
    }
    for (const std::int64_t us : frame)
      pieces.back().values_us.push_back(static_cast<std::uint32_t>(us));
    piece_us += frame_us;
    begin = end + 1;  // past the parting space
  }
  return {std::move(pieces), std::nullopt};
}

LircSender::LircSender(std::string path, LircDescriptor descriptor, std::uint32_t features)
    : path_(std::move(path)), descriptor_(std::move(descriptor)), features_(features) {}

LircResult<LircSender> LircSender::Open(const std::string& path) {
  auto opened = OpenLircDevice(path, O_WRONLY);
  if (!opened.value) return LircResult<LircSender>::Failed(std::move(*opened.error));
  if ((opened.value->features & LIRC_CAN_SEND_PULSE) == 0) {
    return LircResult<LircSender>::Failed(
        {LircError::Kind::kCannotSend, 0,
         path + " cannot send: its driver offers no pulse sending (a receiver only)"});
  }
  return {LircSender(path, std::move(opened.value->descriptor), opened.value->features),
          std::nullopt};
}

SendOutcome LircSender::Send(const std::vector<SendPiece>& pieces, const SendSettings& settings) {
  SendOutcome outcome;
  const int fd = descriptor_.get();
  std::uint32_t mode = LIRC_MODE_PULSE;
  ::ioctl(fd, LIRC_SET_SEND_MODE, &mode);  // the usual mode already; a device may lack the call
  const auto set = [&](std::uint32_t feature, unsigned long request, const char* call,
                       std::optional<std::uint32_t> value, const std::string& what,
                       const std::string& unit) {
    if (!value) return true;
    if ((features_ & feature) == 0) {
      outcome.notes.push_back(path_ + " keeps a " + what +
                              " of its own: " + std::to_string(*value) + unit + " not set");
      return true;
    }
    if (::ioctl(fd, request, &*value) == 0) return true;
    const int error_number = errno;
    outcome.error = LircCallError(path_, call, error_number);
    if (outcome.error->kind != LircError::Kind::kGone) {
      outcome.error = {LircError::Kind::kRefused, error_number,
                       path_ + " refuses a " + what + " of " + std::to_string(*value) + unit +
                           " (" + std::strerror(error_number) + "): nothing sent"};
    }
    return false;
  };
  if (!set(LIRC_CAN_SET_SEND_CARRIER, LIRC_SET_SEND_CARRIER, "LIRC_SET_SEND_CARRIER",
           settings.carrier_hz, "carrier", " Hz") ||
      !set(LIRC_CAN_SET_SEND_DUTY_CYCLE, LIRC_SET_SEND_DUTY_CYCLE, "LIRC_SET_SEND_DUTY_CYCLE",
           settings.duty_cycle_percent, "duty cycle", " %")) {
    return outcome;
  }
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const auto& values = pieces[p].values_us;
    const std::size_t bytes = values.size() * sizeof(std::uint32_t);
    ssize_t written = -1;
    do {
      written = ::write(fd, values.data(), bytes);
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(bytes)) {
      LircError error = LircCallError(path_, "write", written < 0 ? errno : EIO);
      if (p > 0)
        error.message +=
            " (" + std::to_string(p) + " of " + std::to_string(pieces.size()) + " pieces sent)";
      outcome.error = std::move(error);
      return outcome;
    }
    if (p + 1 < pieces.size()) WaitMicroseconds(pieces[p].space_after_us);
  }
  return outcome;
}

}  // namespace tavik
