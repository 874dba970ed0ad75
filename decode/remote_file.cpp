// Writing and reading the remote file.
#include "decode/remote_file.h"

#include <charconv>
#include <cmath>

#include "base/number_format.h"
#include "base/text.h"

namespace tavik {
namespace {

constexpr std::string_view kHeader = "tavik remote 1";
constexpr std::string_view kComment =
    "# Tavik remote: the remote's name, then each key: its name, carrier (Hz) and durations (ms)";

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool HasControl(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  }
  return false;
}

bool HasBlank(std::string_view text) {
  for (const char c : text) {
    if (IsBlank(c)) return true;
  }
  return false;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDuration(double ms) {
  return std::isfinite(ms) && ms > 0;
}

bool IsCarrier(long long hz) {
  return hz >= 1 && hz <= kLargestCarrierHz;
}

// A line's first word and the rest after the blanks that follow it.
struct Words {
  std::string_view first;
  std::string_view rest;
};

Words SplitFirst(std::string_view line) {
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return {line.substr(0, end), Trimmed(line.substr(end))};
}

std::optional<int> ParseCarrier(std::string_view text) {
  long long hz = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), hz);
  if (status != std::errc() || end != text.data() + text.size() || !IsCarrier(hz))
    return std::nullopt;
  return static_cast<int>(hz);
}

// Each word a duration above 0; nullopt names the first that is not, in `bad`.
std::optional<std::vector<double>> ParseDurationList(std::string_view text, std::string& bad) {
  std::vector<double> durations;
  while (!text.empty()) {
    const Words words = SplitFirst(text);
    const std::optional<double> ms = ParseReal(words.first);
    if (!ms || !IsDuration(*ms)) {
      bad = std::string(words.first);
      return std::nullopt;
    }
    durations.push_back(*ms);
    text = words.rest;
  }
  return durations;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(WithoutByteOrderMark(text)), lines_(text_) {}

  ReadRemote Read() {
    Remote remote;
    std::optional<std::string_view> line = NextLine();
    if (!line || *line != kHeader) return Fail("\"" + std::string(kHeader) + "\"");
    line = NextLine();
    const Words name = line ? SplitFirst(*line) : Words{};
    if (!line || name.first != "remote" || name.rest.empty() || HasControl(name.rest)) {
      return Fail("\"remote\" and the remote's name without control characters");
    }
    remote.name = std::string(name.rest);
    line = NextLine();
    while (line) {
      const Words key = SplitFirst(*line);
      if (key.first != "key" || key.rest.empty() || HasBlank(key.rest) || HasControl(key.rest)) {
        return Fail("\"key\" and a key name without blanks or control characters");
      }
      RemoteKey read_key;
      read_key.name = std::string(key.rest);
      line = NextLine();
      Words field = line ? SplitFirst(*line) : Words{};
      if (line && field.first == "carrier") {
        const std::optional<int> hz = ParseCarrier(field.rest);
        if (!hz) return Fail("\"carrier\" and a whole number of Hz from 1 to 1000000");
        read_key.carrier_hz = hz;
        line = NextLine();
        field = line ? SplitFirst(*line) : Words{};
      }
      if (!line || field.first != "durations" || field.rest.empty()) {
        return Fail("\"durations\" and the key's durations in ms");
      }
      std::string bad;
      std::optional<std::vector<double>> durations = ParseDurationList(field.rest, bad);
      if (!durations) return Fail("durations in ms above 0, not \"" + EscapeControls(bad) + "\"");
      read_key.durations_ms = std::move(*durations);
      remote.keys.push_back(std::move(read_key));
      line = NextLine();
    }
    return {std::move(remote), {}};
  }

 private:
  // The next line that is neither blank nor a comment, without surrounding blanks.
  std::optional<std::string_view> NextLine() {
    while (from_ < text_.size()) {
      const TextLine line = lines_.LineAt(from_);
      from_ = line.next;
      ++number_;
      const std::string_view text = Trimmed(line.text);
      if (!text.empty() && text.front() != '#') return text;
    }
    ++number_;  // the line after the last, where the missing one was expected
    return std::nullopt;
  }

  ReadRemote Fail(const std::string& expected) const {
    return {std::nullopt, "Line " + std::to_string(number_) + ": expected " + expected};
  }

  std::string_view text_;
  LineEnds lines_;
  std::size_t from_ = 0;
  std::size_t number_ = 0;
};

std::string CheckName(const std::string& name, std::string_view what, bool blanks_allowed) {
  const std::string_view trimmed = Trimmed(name);
  if (trimmed.empty()) return std::string(what) + " has no name";
  if (trimmed.size() != name.size() || HasControl(name) || (!blanks_allowed && HasBlank(name))) {
    return std::string(what) + "'s name \"" + EscapeControls(name) + "\" cannot be written" +
           (blanks_allowed ? ": it starts or ends with a blank or holds a control character"
                           : ": it holds a blank or a control character");
  }
  return {};
}

std::string CheckKey(const RemoteKey& key) {
  if (std::string error = CheckName(key.name, "A key", false); !error.empty()) return error;
  if (key.carrier_hz && !IsCarrier(*key.carrier_hz)) {
    return "Key " + key.name + ": its carrier " + std::to_string(*key.carrier_hz) +
           " Hz is not from 1 to 1000000 Hz";
  }
  if (key.durations_ms.empty()) return "Key " + key.name + ": it has no durations";
  for (const double ms : key.durations_ms) {
    if (!IsDuration(ms)) {
      return "Key " + key.name + ": " + FormatRoundTrip(ms) + " ms is not a duration above 0";
    }
  }
  return {};
}

}  // namespace

RemoteText WriteRemote(const Remote& remote) {
  if (std::string error = CheckName(remote.name, "The remote", true); !error.empty()) {
    return {{}, std::move(error)};
  }
  for (const RemoteKey& key : remote.keys) {
    if (std::string error = CheckKey(key); !error.empty()) return {{}, std::move(error)};
  }
  std::string text;
  text.append(kComment).append("\n").append(kHeader).append("\nremote ").append(remote.name);
  text += '\n';
  for (const RemoteKey& key : remote.keys) {
    text.append("\nkey ").append(key.name).append("\n");
    if (key.carrier_hz)
      text.append("carrier ").append(std::to_string(*key.carrier_hz)).append("\n");
    text.append("durations");
    for (const double ms : key.durations_ms) text.append(" ").append(FormatRoundTrip(ms));
    text += '\n';
  }
  return {std::move(text), {}};
}

ReadRemote ReadRemoteText(std::string_view text) {
  return Reader(text).Read();
}

}  // namespace tavik
