#include "tools/decode/lirc_listen.h"

#include <poll.h>
#include <signal.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>

#include "decode/input_formats.h"
#include "decode/protocol_recogniser.h"
#include "lirc/lirc_receiver.h"
#include "tools/decode/analysis.h"
#include "tools/decode/messages.h"
#include "tools/decode/output.h"

namespace tavik::cli {
namespace {

volatile sig_atomic_t stop_signal = 0;

void NoteStop(int signal) {
  stop_signal = signal;
}

// SIGINT and SIGTERM are held back except while waiting in ppoll, so a stop
// can neither be missed between a check and the wait nor cut an output short.
class StopSignals {
 public:
  StopSignals() {
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    sigprocmask(SIG_BLOCK, &stops, &old_mask_);
    waiting_mask_ = old_mask_;
    sigdelset(&waiting_mask_, SIGINT);
    sigdelset(&waiting_mask_, SIGTERM);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  ~StopSignals() {
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
  }

  [[nodiscard]] const sigset_t* waiting_mask() const { return &waiting_mask_; }
  [[nodiscard]] static bool stopped() { return stop_signal != 0; }

 private:
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
  sigset_t old_mask_{};
  sigset_t waiting_mask_{};
};

double Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The train as mode2 text, analysed as a mode2 input's train is.
std::string ModeTwoText(const LircTrain& train) {
  std::string text;
  text.reserve(train.durations_us.size() * 7);
  for (std::size_t i = 0; i < train.durations_us.size(); ++i) {
    text += i % 2 == 0 ? '+' : '-';
    text += std::to_string(train.durations_us[i]);
    text += ' ';
  }
  return text;
}

// What the receiver said went wrong with the train, as its messages.
std::vector<std::string> TrainProblems(const LircTrain& train) {
  std::vector<std::string> problems;
  if (train.overflow)
    problems.push_back("the receiver overflowed: samples of this train were lost");
  if (train.cut) problems.push_back("the train was cut short");
  if (train.absurd_samples > 0) {
    problems.push_back(std::to_string(train.absurd_samples) +
                       " samples of no known kind or of no length left out");
  }
  return problems;
}

class Listener {
 public:
  Listener(const Arguments& arguments, std::ostream& out, std::ostream& messages)
      : arguments_(arguments), out_(out), messages_(messages) {}

  void Print(const LircTrain& train) {
    Options options = arguments_.options;
    options.from = InputReaderNamed("mode2");
    const std::string& device = *arguments_.lirc.listen;
    ++trains_;
    AnalyseInput(
        device, ModeTwoText(train), options, messages_, [&](InputAnalysis& analysis, std::size_t) {
          analysis.train = static_cast<int>(trains_);
          if (train.gap_after_us > 0) analysis.gap_after_us = train.gap_after_us;
          analysis.carrier_hz = train.carrier_hz;
          for (const std::string& problem : TrainProblems(train)) {
            analysis.errors.push_back(problem);
            WriteMessage(messages_, device + ", train " + std::to_string(trains_) + ": " + problem);
          }
          analysis.codes = RecogniseCodes(analysis.record);
          if (arguments_.json) {
            PrintJson(out_, analysis, nullptr);
          } else {
            PrintPlain(out_, analysis, true);
          }
          if (!analysis.errors.empty()) status_ = kExitMessages;
        });
    out_.flush();
  }

  [[nodiscard]] bool done() const {
    return arguments_.lirc.count && static_cast<long>(trains_) >= *arguments_.lirc.count;
  }
  [[nodiscard]] int status() const { return status_; }
  void Worse(int status) { status_ = std::max(status_, status); }

 private:
  const Arguments& arguments_;
  std::ostream& out_;
  std::ostream& messages_;
  std::size_t trains_ = 0;
  int status_ = kExitClean;
};

}  // namespace

int Listen(const Arguments& arguments, std::ostream& out, std::ostream& messages) {
  const std::string& device = *arguments.lirc.listen;
  ReceiveSettings settings;
  settings.wideband = arguments.lirc.wideband;
  auto opened = LircReceiver::Open(device, settings);
  if (!opened.value) {
    WriteMessage(messages, opened.error->message);
    if (arguments.json) PrintUnreadableJson(out, device, opened.error->message);
    return kExitUsage;
  }
  LircReceiver& receiver = *opened.value;
  Listener listener(arguments, out, messages);
  const StopSignals signals;
  const double deadline = arguments.lirc.timeout_s ? Now() + *arguments.lirc.timeout_s : 0;
  while (!listener.done() && !StopSignals::stopped()) {
    timespec wait{};
    const timespec* wait_for = nullptr;
    if (arguments.lirc.timeout_s) {
      const double left = deadline - Now();
      if (left <= 0) break;
      wait.tv_sec = static_cast<time_t>(std::min(left, 1e9));
      wait.tv_nsec = static_cast<long>((left - std::floor(left)) * 1e9);
      wait_for = &wait;
    }
    pollfd watched{receiver.descriptor(), POLLIN, 0};
    const int ready = ppoll(&watched, 1, wait_for, signals.waiting_mask());
    if (ready < 0 && errno != EINTR) {
      WriteMessage(messages, device + ": poll: " + std::string(std::strerror(errno)));
      listener.Worse(kExitMessages);
      break;
    }
    if (ready <= 0) continue;
    // A hang-up or error is the device going: the read says which, or the
    // hang-up itself when nothing is left to read.
    ReceivedTrains received = receiver.ReadAvailable();
    const bool hung_up = (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    if (hung_up && received.trains.empty() && !received.gone) received = receiver.HungUp();
    for (const LircTrain& train : received.trains) {
      if (listener.done()) break;
      listener.Print(train);
    }
    if (received.gone) {
      WriteMessage(messages, received.gone->message);
      listener.Worse(kExitMessages);
      break;
    }
  }
  // Stopped with a train begun (a receiver that sends no timeout): it is shown too.
  if (!listener.done() && receiver.descriptor() >= 0) {
    if (auto unfinished = receiver.TakeUnfinished()) listener.Print(*unfinished);
  }
  return listener.status();
}

}  // namespace tavik::cli
