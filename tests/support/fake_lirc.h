// The fake lirc device (fake_lirc_device.cpp) for a test: a file or FIFO in a
// folder of its own that passes for /dev/lirc0, its role, and the settings it
// was given, read back from its log.
#pragma once

#include <dlfcn.h>
#include <linux/lirc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik::testing {

// Where a receiver's samples hold it, the device goes away.
inline constexpr std::uint32_t kFakeLircVanish = 0xFFFFFFFFu;

inline std::string SampleBytes(const std::vector<std::uint32_t>& samples) {
  std::string bytes(samples.size() * sizeof(std::uint32_t), '\0');
  if (!samples.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

inline std::vector<std::uint32_t> WordsOf(const std::string& bytes) {
  std::vector<std::uint32_t> words(bytes.size() / sizeof(std::uint32_t));
  if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * sizeof(std::uint32_t));
  return words;
}

// The samples a receiver gives for a train, ended by its timeout.
inline std::vector<std::uint32_t> ReceivedSamples(const std::vector<std::int32_t>& train,
                                                  std::uint32_t timeout_us = 100000) {
  std::vector<std::uint32_t> samples;
  for (std::size_t i = 0; i < train.size(); ++i) {
    const auto us = static_cast<std::uint32_t>(train[i]);
    samples.push_back(i % 2 == 0 ? LIRC_PULSE(us) : LIRC_SPACE(us));
  }
  samples.push_back(LIRC_TIMEOUT(timeout_us));
  return samples;
}

class FakeLirc {
 public:
  // "send", "receive" or "loopback"; `fifo`: the device is a FIFO the test writes.
  explicit FakeLirc(const std::string& role, bool fifo = false) {
    path_ = dir_.File("lirc0");
    log_ = dir_.File("settings.log");
    if (fifo) {
      ::mkfifo(path_.c_str(), 0600);
    } else {
      dir_.Write("lirc0", "");
    }
    // The test reaches the same file by a name of its own, which the library
    // leaves alone: its writes and reads are not the device's.
    samples_ = dir_.File("lirc0.samples");
    ::link(path_.c_str(), samples_.c_str());
    Set("TAVIK_FAKE_LIRC_FILE", path_);
    Set("TAVIK_FAKE_LIRC_ROLE", role);
    Set("TAVIK_FAKE_LIRC_LOG", log_);
    ::unsetenv("TAVIK_FAKE_LIRC_TIMEOUT_RANGE");
    ::unsetenv("TAVIK_FAKE_LIRC_FEATURES");
  }
  FakeLirc(const FakeLirc&) = delete;
  FakeLirc& operator=(const FakeLirc&) = delete;
  ~FakeLirc() {
    for (const char* name : {"TAVIK_FAKE_LIRC_FILE", "TAVIK_FAKE_LIRC_ROLE", "TAVIK_FAKE_LIRC_LOG",
                             "TAVIK_FAKE_LIRC_TIMEOUT_RANGE", "TAVIK_FAKE_LIRC_FEATURES"}) {
      ::unsetenv(name);
    }
  }

  static bool Loaded() { return dlsym(RTLD_DEFAULT, "tavik_fake_lirc_present") != nullptr; }

  void Set(const std::string& name, const std::string& value) {
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  // The environment that gives a program started by the shell the same device.
  [[nodiscard]] std::string Environment() const {
    std::string words = "LD_PRELOAD=" + ShellQuote(TAVIK_FAKE_LIRC_PATH);
    for (const char* name : {"TAVIK_FAKE_LIRC_FILE", "TAVIK_FAKE_LIRC_ROLE", "TAVIK_FAKE_LIRC_LOG",
                             "TAVIK_FAKE_LIRC_TIMEOUT_RANGE", "TAVIK_FAKE_LIRC_FEATURES"}) {
      if (const char* value = std::getenv(name))
        words += std::string(" ") + name + "=" + ShellQuote(value);
    }
    return words;
  }

  void WriteSamples(const std::vector<std::uint32_t>& samples) const {
    dir_.Write("lirc0.samples", SampleBytes(samples));
  }

  [[nodiscard]] std::string Settings() const { return TempDir::Read(log_); }
  [[nodiscard]] std::string Content() const { return TempDir::Read(samples_); }
  [[nodiscard]] const std::string& path() const { return path_; }
  // The file under the name the test writes and reads it by.
  [[nodiscard]] const std::string& samples_path() const { return samples_; }
  [[nodiscard]] const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string path_;
  std::string samples_;
  std::string log_;
};

#define SKIP_WITHOUT_FAKE_LIRC()             \
  if (!::tavik::testing::FakeLirc::Loaded()) \
  GTEST_SKIP() << "the fake lirc library is not loaded (a cross build's programs run elsewhere)"

}  // namespace tavik::testing
