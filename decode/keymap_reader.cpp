// ir-keytable's TOML keymaps: each key's code made its train.
#include <charconv>
#include <cstdint>

#include "base/text.h"
#include "decode/format_readers.h"
#include "decode/ir_encoder.h"

namespace tavik {
namespace {

struct Section {
  std::size_t line = 0;
  std::string protocol;
  std::string variant;
};

// "text" or 'text', without the quotes.
std::optional<std::string_view> Quoted(std::string_view value) {
  if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
      value.back() != value.front()) {
    return std::nullopt;
  }
  return value.substr(1, value.size() - 2);
}

std::string_view WithoutComment(std::string_view line) {
  // A "#" outside quotes starts a comment; key names and protocols hold none.
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == '#' && !quoted) return TrimView(line.substr(0, i));
  }
  return TrimView(line);
}

std::optional<std::uint64_t> Scancode(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The protocol a section's names choose: the variant, or the narrowest
// variant of the decoder that carries the scancode.
std::optional<IrProtocol> ProtocolOf(const Section& section, std::uint64_t scancode) {
  std::optional<IrProtocol> best;
  for (std::size_t p = 0; p < kIrProtocolCount; ++p) {
    const auto protocol = static_cast<IrProtocol>(p);
    if (!IsKernelProtocol(protocol) || KeymapProtocolName(protocol) != section.protocol) continue;
    if (!section.variant.empty()) {
      if (KeymapVariantName(protocol) == section.variant) return protocol;
      continue;
    }
    if ((scancode & ~ScancodeMask(protocol)) == 0 &&
        (!best || ScancodeMask(protocol) < ScancodeMask(*best))) {
      best = protocol;
    }
  }
  return best;
}

}  // namespace

bool IsKeymapText(std::string_view text) {
  const std::string_view line = FirstDataLine(text, "#");
  return line.substr(0, 13) == "[[protocols]]";
}

TrainsReading ReadKeymap(std::string_view text) {
  TrainsReading reading;
  std::optional<Section> section;
  bool in_scancodes = false;
  PlainLines lines(text);
  std::string_view raw_line;
  while (lines.Next(raw_line)) {
    const std::string_view line = WithoutComment(raw_line);
    if (line.empty()) continue;
    const std::size_t number = lines.number();
    if (line == "[[protocols]]") {
      section = Section{number, {}, {}};
      in_scancodes = false;
      continue;
    }
    if (line == "[protocols.scancodes]") {
      if (!section) return ExpectedAt(number, "[[protocols]] before its scancodes", line);
      if (section->protocol.empty()) {
        return ExpectedAt(number, "protocol = \"...\" before the scancodes", line);
      }
      in_scancodes = true;
      continue;
    }
    if (line.front() == '[') {
      in_scancodes = false;  // another table of the section: nothing of it is read
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || !section) {
      return ExpectedAt(number, section ? "key = value" : "[[protocols]]", line);
    }
    const std::string_view key = TrimView(line.substr(0, equals));
    const std::string_view value = TrimView(line.substr(equals + 1));
    if (!in_scancodes) {
      if (key == "protocol" || key == "variant") {
        const auto name = Quoted(value);
        if (!name) return ExpectedAt(number, "a quoted name", value);
        (key == "protocol" ? section->protocol : section->variant) = std::string(*name);
      }
      continue;
    }
    const auto scancode = Scancode(Quoted(key).value_or(key));
    const auto key_name = Quoted(value);
    if (!scancode) return ExpectedAt(number, "a scancode such as 0x1234", key);
    if (!key_name) return ExpectedAt(number, "a quoted key name such as \"KEY_POWER\"", value);
    const auto protocol = ProtocolOf(*section, *scancode);
    if (!protocol) {
      return ExpectedAt(
          number,
          "a protocol and variant this program encodes, carrying " + ScancodeText(*scancode),
          section->protocol + (section->variant.empty() ? "" : "/" + section->variant));
    }
    IrCode code;
    code.protocol = *protocol;
    code.scancode = *scancode;
    if ((code.scancode & ~ScancodeMask(code.protocol)) != 0) {
      return ExpectedAt(
          number, "a scancode " + std::string(IrProtocolName(code.protocol)) + " carries", key);
    }
    NamedTrain named;
    named.name = std::string(*key_name);
    const std::vector<std::int32_t> frame = EncodeFrame(code);
    named.train.durations_us.assign(frame.begin(), frame.end());
    reading.trains.push_back(std::move(named));
  }
  return reading;
}

}  // namespace tavik
