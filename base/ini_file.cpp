// INI reading and in-place updating over one text buffer.
#include "base/ini_file.h"

#include "base/number_format.h"
#include "base/regular_file.h"
#include "base/text.h"

namespace tavik {
namespace {

constexpr std::size_t npos = std::string::npos;

enum class LineKind { kOther, kSection, kKey };

struct LineParts {
  LineKind kind = LineKind::kOther;
  std::string_view name;     // section or key name, trimmed
  std::size_t value_at = 0;  // for a key line: where the value starts in the line
};

LineParts ClassifyLine(std::string_view line) {
  const std::string_view trimmed = TrimView(line);
  if (trimmed.empty()) return {};
  if (trimmed.front() == '[') {
    const auto close = trimmed.find(']');
    if (close != npos) return {LineKind::kSection, TrimView(trimmed.substr(1, close - 1)), 0};
  }
  if (trimmed.front() == ';' || trimmed.front() == '#') return {};
  const auto equals = line.find('=');
  if (equals == npos) return {};
  const std::string_view name = TrimView(line.substr(0, equals));
  if (name.empty()) return {};
  return {LineKind::kKey, name, equals + 1};
}

// The first line end of the text ("\n" when it has none), for writing it back alike.
std::string DetectLineEnd(std::string_view text) {
  const auto at = text.find_first_of("\r\n");
  if (at == npos || text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

// CR LF and lone CR become LF, in place; the text then ends in a line break.
void NormaliseLineEnds(std::string& text, std::size_t from) {
  std::size_t out = 0;
  for (std::size_t in = from; in < text.size(); ++in) {
    const char c = text[in];
    if (c == '\r') {
      text[out++] = '\n';
      if (in + 1 < text.size() && text[in + 1] == '\n') ++in;
    } else {
      text[out++] = c;
    }
  }
  text.resize(out);
  if (!text.empty() && text.back() != '\n') text.push_back('\n');
}

}  // namespace

IniFile IniFile::Parse(std::string text) {
  IniFile ini;
  ini.byte_order_mark_ = std::string_view(text).substr(0, 3) == kByteOrderMark;
  const std::size_t body = ini.byte_order_mark_ ? kByteOrderMark.size() : 0;
  ini.line_end_ = DetectLineEnd(std::string_view(text).substr(body));
  NormaliseLineEnds(text, body);
  ini.text_ = std::move(text);
  return ini;
}

IniFile IniFile::Load(const std::string& path) {
  FileText file = ReadRegularFile(path);
  return Parse(std::move(file.text));
}

IniFile::Location IniFile::Locate(std::string_view section, std::string_view key) const {
  Location location;
  const std::string_view text = text_;
  const char key_initial = key.empty() ? '\0' : UpperAscii(key.front());
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end - start);
    const std::size_t next = end + 1;
    start = next;
    const std::string_view content = TrimLeftView(line);
    if (content.empty()) continue;
    const bool in_section = location.section_body != npos;
    // Only a section line, or in the section a line that may hold the key,
    // needs a closer look; every other line is passed over cheaply.
    if (content.front() != '[') {
      if (!in_section) continue;
      location.insert_at = next;
      if (UpperAscii(content.front()) != key_initial) continue;
    }
    const LineParts parts = ClassifyLine(line);
    if (parts.kind == LineKind::kSection) {
      if (in_section) break;
      if (EqualsIgnoreCaseAscii(parts.name, section)) {
        location.section_body = next;
        location.insert_at = next;
      }
    } else if (in_section) {
      location.insert_at = next;
      if (parts.kind == LineKind::kKey && EqualsIgnoreCaseAscii(parts.name, key)) {
        location.key_line = end - line.size();
        location.key_end = end;
        location.value_at = location.key_line + parts.value_at;
        break;
      }
    }
  }
  return location;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const Location location = Locate(section, key);
  if (location.key_line == npos) return std::nullopt;
  return Trim(
      std::string_view(text_).substr(location.value_at, location.key_end - location.value_at));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  auto value = Read(section, key);
  return value ? std::move(*value) : std::string(fallback);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t fallback) const {
  const auto value = Read(section, key);
  if (!value) return fallback;
  return ParseIniInteger(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double fallback) const {
  const auto value = Read(section, key);
  if (!value) return fallback;
  return ParseReal(*value).value_or(fallback);
}

void IniFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  std::string line(key);
  line += '=';
  line.reserve(line.size() + value.size() + 1);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      line += ' ';
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  line += '\n';

  const Location location = Locate(section, key);
  if (location.section_body == npos) {
    text_ += '[';
    text_ += section;
    text_ += "]\n";
    text_ += line;
  } else if (location.key_line != npos) {
    text_.replace(location.key_line, location.key_end + 1 - location.key_line, line);
  } else {
    // After the section's last non-blank line, so blank separators stay between sections.
    text_.insert(location.insert_at, line);
  }
}

std::string IniFile::ToText() const {
  if (line_end_ == "\n" && !byte_order_mark_) return text_;
  std::string text(byte_order_mark_ ? kByteOrderMark : std::string_view());
  text.reserve(text_.size() + text_.size() / 8 + kByteOrderMark.size());
  for (const char c : text_) {
    if (c == '\n') {
      text += line_end_;
    } else {
      text += c;
    }
  }
  return text;
}

std::string UpdateIniFile(const std::string& path, const std::function<void(IniFile&)>& update) {
  FileText old = ReadRegularFile(path);
  if (!old.error.empty() && !old.missing) return std::move(old.error);
  IniFile ini = IniFile::Parse(std::move(old.text));
  update(ini);
  return ReplaceRegularFile(path, ini.ToText());
}

}  // namespace tavik
