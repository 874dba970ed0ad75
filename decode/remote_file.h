// The remote file: a remote's name and its keys, each with its name, carrier
// and captured durations, in a text a person can read and edit.
//
//   # Tavik remote: ...                    lines starting with "#" are comments
//   tavik remote 1                         the first line that is no comment
//   remote Living room TV                  the remote's name, the rest of the line
//   key KEY_POWER                          a key's name: no blanks
//   carrier 38000                          optional: its carrier in Hz
//   durations 9 4.5 0.5625 0.5625 ...      its durations in ms, mark first
//
// A key may appear more than once (several presses). Blank lines are allowed
// anywhere; lines may end in LF, CR LF or a lone CR.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

struct RemoteKey {
  std::string name;
  std::optional<int> carrier_hz;
  std::vector<double> durations_ms;  // mark first, each above 0

  bool operator==(const RemoteKey&) const = default;
};

struct Remote {
  std::string name;
  std::vector<RemoteKey> keys;

  bool operator==(const Remote&) const = default;
};

inline constexpr int kLargestCarrierHz = 1000000;

struct RemoteText {
  std::string text;
  std::string error;  // set, with no text, when the remote cannot be written as it is
};

// The remote as its file's text; reading it back gives the same remote. A name
// that would not read back (an empty one, a key's with blanks, any with a line
// break or a control character), a carrier out of range or a duration that is
// not above 0 is refused with what is wrong.
[[nodiscard]] RemoteText WriteRemote(const Remote& remote);

struct ReadRemote {
  std::optional<Remote> remote;
  std::string error;  // "Line <n>: expected ..." when the text does not read
};

[[nodiscard]] ReadRemote ReadRemoteText(std::string_view text);

}  // namespace tavik
