// Fuzz target: the reader of the raw microsecond arrays of libraries and firmware logs.
#include "decode/format_readers.h"
#include "trains_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavik::fuzz::CheckTrainsReader(tavik::IsRawTimingsText, tavik::ReadRawTimings, data, size);
  return 0;
}
