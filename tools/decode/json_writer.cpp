// JSON escaping and the object builder.
#include "tools/decode/json_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ostream>

#include "base/number_format.h"

namespace tavik::cli {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the well-formed UTF-8 sequence at `at`, or 0: overlong forms,
// surrogates and code points above U+10FFFF are not well formed.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// Bytes that go out as they are: printable ASCII other than the quote and the backslash.
constexpr auto kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

// Writes the escape of an ASCII byte that is not plain; returns the end.
char* WriteEscape(char* out, char c) {
  const char* short_form = nullptr;
  switch (c) {
    case '"':
      short_form = "\\\"";
      break;
    case '\\':
      short_form = "\\\\";
      break;
    case '\n':
      short_form = "\\n";
      break;
    case '\r':
      short_form = "\\r";
      break;
    case '\t':
      short_form = "\\t";
      break;
    default: {
      const auto code = static_cast<unsigned char>(c);
      const char escape[] = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
      std::memcpy(out, escape, sizeof escape);
      return out + sizeof escape;
    }
  }
  out[0] = short_form[0];
  out[1] = short_form[1];
  return out + 2;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  // Written a block at a time through a pointer into room made for the worst
  // case (every byte as \\u00XX), then cut to what was written: a long
  // capture costs a few instructions a byte.
  constexpr std::size_t kBlock = 4096;
  constexpr std::size_t kWorstPerByte = 6;
  constexpr std::size_t kLongestSequence = 4;  // a UTF-8 sequence may run past a block
  // Room for the text twice over: its escapes (a durations text has one in
  // five bytes) and the shorter values after it then fit, and the object is
  // not copied as it grows. The worst case is made room for one block at a
  // time, and for a short text only its own length: thousands of small objects
  // (one per named frame) each holding a block's room took 60 MB.
  const std::size_t first_block = std::min(text.size(), kBlock) + kLongestSequence;
  out.reserve(out.size() + 2 * text.size() + first_block * kWorstPerByte);
  out += '"';
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t block_end = std::min(text.size(), i + kBlock);
    const std::size_t written = out.size();
    out.resize(written + (block_end - i + kLongestSequence) * kWorstPerByte);
    char* w = out.data() + written;
    while (i < block_end) {
      const char c = text[i];
      const auto code = static_cast<unsigned char>(c);
      if (kPlain[code]) {
        *w++ = c;
        ++i;
      } else if (code < 0x80) {
        w = WriteEscape(w, c);
        ++i;
      } else if (const std::size_t length = Utf8SequenceLength(text, i); length > 0) {
        // Well-formed UTF-8 is copied; any other byte becomes the code point of
        // its value (\\u00XX), so the output is always valid JSON.
        std::memcpy(w, text.data() + i, length);
        w += length;
        i += length;
      } else {
        w = WriteEscape(w, c);
        ++i;
      }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
  }
  out += '"';
}

std::string JsonString(std::string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

void JsonObject::Key(std::string_view key) {
  if (!body_.empty()) body_ += ',';
  AppendJsonString(body_, key);
  body_ += ':';
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(body_, value);
  return *this;
}

JsonObject& JsonObject::Number(std::string_view key, double value) {
  Key(key);
  body_ += std::isfinite(value) ? FormatRoundTrip(value) : "null";
  return *this;
}

JsonObject& JsonObject::Integer(std::string_view key, long long value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}

JsonObject& JsonObject::TextList(std::string_view key, const std::vector<std::string>& values) {
  Key(key);
  body_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) body_ += ',';
    AppendJsonString(body_, values[i]);
  }
  body_ += ']';
  return *this;
}

JsonObject& JsonObject::Object(std::string_view key, const JsonObject& value) {
  Key(key);
  body_ += '{';
  body_ += value.body_;
  body_ += '}';
  return *this;
}

JsonObject& JsonObject::Bool(std::string_view key, bool value) {
  Key(key);
  body_ += value ? "true" : "false";
  return *this;
}

JsonObject& JsonObject::ObjectList(std::string_view key, const std::vector<JsonObject>& values) {
  Key(key);
  body_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) body_ += ',';
    body_ += values[i].ToString();
  }
  body_ += ']';
  return *this;
}

std::ostream& operator<<(std::ostream& out, const JsonObject& object) {
  return out << '{' << object.body_ << '}';
}

}  // namespace tavik::cli
