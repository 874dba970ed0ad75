// Fuzz target: a lirc receiver's 32-bit mode2 samples, any kind and value, cut
// into trains in reads of any size, and each train summed up with its codes
// named, as the receiving side does with whatever a device or driver gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lirc/lirc_train.h"
#include "lirc/train_splitter.h"

namespace {

// A train holds only positive durations, mark first and last.
void CheckTrain(const tavik::LircTrain& train) {
  const auto& durations = train.durations_us;
  if (durations.empty() || durations.size() % 2 == 0) std::abort();
  if (durations.size() > tavik::kMostTrainDurations + 1) std::abort();
  for (const std::int32_t us : durations) {
    if (us <= 0) std::abort();
  }
  if (tavik::TrainSummary(train).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte sets the read size (in samples), the rest are the samples.
  const std::size_t read = 1 + data[0] % 64;
  std::vector<std::uint32_t> samples((size - 1) / sizeof(std::uint32_t));
  if (!samples.empty()) {
    std::memcpy(samples.data(), data + 1, samples.size() * sizeof(std::uint32_t));
  }
  tavik::TrainSplitter splitter(100000);
  std::vector<tavik::LircTrain> trains;
  for (std::size_t at = 0; at < samples.size(); at += read) {
    const std::size_t length = std::min(read, samples.size() - at);
    trains.clear();
    splitter.Take(std::span<const std::uint32_t>(samples).subspan(at, length), trains);
    for (const tavik::LircTrain& train : trains) CheckTrain(train);
  }
  if (const auto rest = splitter.TakeUnfinished()) CheckTrain(*rest);
  return 0;
}
