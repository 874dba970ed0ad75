// Fuzz target: the reader of Broadlink learned codes.
#include "decode/format_readers.h"
#include "trains_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavik::fuzz::CheckTrainsReader(tavik::IsBroadlinkText, tavik::ReadBroadlink, data, size);
  return 0;
}
