// Fuzz target: the remote file reader. A remote that reads is written again
// without complaint, and that text reads back to the same remote; a text that
// does not read says on which line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "decode/remote_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tavik::ReadRemote read = tavik::ReadRemoteText(text);
  if (!read.remote) {
    if (read.error.rfind("Line ", 0) != 0) std::abort();
    return 0;
  }
  const tavik::RemoteText written = tavik::WriteRemote(*read.remote);
  if (!written.error.empty()) std::abort();
  const tavik::ReadRemote again = tavik::ReadRemoteText(written.text);
  if (!again.remote || !(*again.remote == *read.remote)) std::abort();
  return 0;
}
