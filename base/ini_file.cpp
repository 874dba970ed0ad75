// INI reading and in-place updating.
#include "base/ini_file.h"

#include <fstream>
#include <sstream>

#include "base/atomic_file.h"
#include "base/number_format.h"
#include "base/text.h"

namespace tavik {

constexpr std::size_t npos = std::string::npos;

IniFile::Line IniFile::ParseLine(std::string text) {
  const std::string_view trimmed = TrimView(text);
  if (!trimmed.empty() && trimmed.front() == '[') {
    const auto close = trimmed.find(']');
    if (close != npos) {
      return Line{std::move(text), Trim(trimmed.substr(1, close - 1)), 0, Line::Kind::kSection};
    }
  }
  if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
    const auto equals = text.find('=');
    if (equals != npos) {
      std::string name = Trim(std::string_view(text).substr(0, equals));
      if (!name.empty())
        return Line{std::move(text), std::move(name), equals + 1, Line::Kind::kKey};
    }
  }
  return Line{std::move(text), {}, 0, Line::Kind::kOther};
}

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ini.lines_.push_back(ParseLine(std::string(line)));
    start = end + 1;
  }
  return ini;
}

IniFile IniFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  content << in.rdbuf();
  return Parse(content.str());
}

std::size_t IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Kind::kSection && EqualsIgnoreCaseAscii(lines_[i].name, section)) {
      return i;
    }
  }
  return npos;
}

std::size_t IniFile::FindKey(std::size_t section_at, std::string_view key) const {
  for (std::size_t i = section_at + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Kind::kSection) break;
    if (lines_[i].kind == Line::Kind::kKey && EqualsIgnoreCaseAscii(lines_[i].name, key)) return i;
  }
  return npos;
}

std::optional<std::string> IniFile::Read(std::string_view section, std::string_view key) const {
  const std::size_t section_at = FindSection(section);
  if (section_at == npos) return std::nullopt;
  const std::size_t key_at = FindKey(section_at, key);
  if (key_at == npos) return std::nullopt;
  const Line& line = lines_[key_at];
  return Trim(std::string_view(line.text).substr(line.value_at));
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
  std::string line_text(key);
  line_text += '=';
  line_text.reserve(line_text.size() + value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      line_text += ' ';
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      line_text += c;
    }
  }

  const std::size_t section_at = FindSection(section);
  if (section_at == npos) {
    lines_.push_back(ParseLine("[" + std::string(section) + "]"));
    lines_.push_back(ParseLine(std::move(line_text)));
    return;
  }
  if (const std::size_t key_at = FindKey(section_at, key); key_at != npos) {
    lines_[key_at] = ParseLine(std::move(line_text));
    return;
  }
  // After the section's last non-blank line, so blank separators stay between sections.
  std::size_t insert_at = section_at + 1;
  for (std::size_t i = section_at + 1; i < lines_.size(); ++i) {
    if (lines_[i].kind == Line::Kind::kSection) break;
    if (!TrimView(lines_[i].text).empty()) insert_at = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                ParseLine(std::move(line_text)));
}

std::string IniFile::ToText() const {
  std::size_t size = 0;
  for (const Line& line : lines_) size += line.text.size() + 1;
  std::string text;
  text.reserve(size);
  for (const Line& line : lines_) {
    text += line.text;
    text += '\n';
  }
  return text;
}

bool IniFile::SaveAtomically(const std::string& path, std::string* error) const {
  return WriteFileAtomically(path, ToText(), error);
}

}  // namespace tavik
