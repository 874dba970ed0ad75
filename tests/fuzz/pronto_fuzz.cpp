// Fuzz target: the reader of Pronto hex.
#include "decode/format_readers.h"
#include "trains_reader_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavik::fuzz::CheckTrainsReader(tavik::IsProntoText, tavik::ReadPronto, data, size);
  return 0;
}
