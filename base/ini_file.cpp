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

// The first line end of the text ("\n" when it has none), for the lines added.
std::string DetectLineEnd(std::string_view text) {
  const auto at = text.find_first_of("\r\n");
  if (at == npos || text[at] == '\n') return "\n";
  return (at + 1 < text.size() && text[at + 1] == '\n') ? "\r\n" : "\r";
}

bool EndsInLineBreak(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// The lines of a text whose lines end in LF, CR LF or CR, each break kept where
// it stands. A text without CR is split at LF alone, the common case's speed.
class LineWalker {
 public:
  LineWalker(std::string_view text, bool has_cr) : text_(text), has_cr_(has_cr) {}

  // The line from `start`: where its break starts (its end) and where the next
  // line starts.
  struct Line {
    std::size_t end;
    std::size_t next;
  };
  Line At(std::size_t start) {
    if (next_lf_ == npos || next_lf_ < start) {
      next_lf_ = text_.find('\n', start);
      if (next_lf_ == npos) next_lf_ = text_.size();
    }
    const std::size_t lf = next_lf_;
    const std::size_t after_lf = lf < text_.size() ? lf + 1 : lf;
    if (!has_cr_) return {lf, after_lf};
    // The LF found is kept for the lines a run of CR-ended lines holds before it.
    const std::size_t cr = text_.substr(start, lf - start).find('\r');
    if (cr == npos) return {lf, after_lf};
    const std::size_t at = start + cr;
    if (at + 1 == lf) return {at, after_lf};
    return {at, at + 1};
  }

 private:
  std::string_view text_;
  bool has_cr_;
  std::size_t next_lf_ = npos;
};

}  // namespace

IniFile IniFile::Parse(std::string text) {
  IniFile ini;
  ini.byte_order_mark_ = std::string_view(text).substr(0, 3) == kByteOrderMark;
  if (ini.byte_order_mark_) text.erase(0, kByteOrderMark.size());
  ini.line_end_ = DetectLineEnd(text);
  ini.has_cr_ = text.find('\r') != npos;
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
  LineWalker lines(text, has_cr_);
  for (std::size_t start = 0; start < text.size();) {
    const LineWalker::Line at = lines.At(start);
    const std::size_t end = at.end;
    const std::string_view line = text.substr(start, end - start);
    const std::size_t next = at.next;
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
  std::string flat;
  flat.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '\r' || c == '\n') {
      flat += ' ';
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
    } else {
      flat += c;
    }
  }

  const Location location = Locate(section, key);
  if (location.key_line != npos) {
    // Only the value changes: the key's spelling, the blanks around the value
    // and the line's own break stay as they were. A value with blanks of its
    // own at either end (a timing file's bits) takes the whole place after "=".
    const std::string_view line_value =
        std::string_view(text_).substr(location.value_at, location.key_end - location.value_at);
    const std::string_view old_value = TrimView(line_value);
    const bool own_blanks = TrimView(flat).size() != flat.size();
    if ((own_blanks ? line_value : old_value) == flat) return;
    std::size_t from = location.value_at;
    std::size_t count = line_value.size();
    if (!own_blanks && !old_value.empty()) {
      from += std::size_t(old_value.data() - line_value.data());
      count = old_value.size();
    }
    text_.replace(from, count, flat);
    changed_ = true;
    return;
  }
  std::string line;
  const auto add_line = [&](std::string_view part) {
    line += part;
    line += line_end_;
  };
  if (location.section_body == npos) {
    if (!text_.empty() && !EndsInLineBreak(text_)) line += line_end_;
    add_line("[" + std::string(section) + "]");
    add_line(std::string(key) + "=" + flat);
    text_ += line;
  } else {
    // After the section's last non-blank line, so blank separators stay between sections.
    if (location.insert_at == text_.size() && !EndsInLineBreak(text_)) line += line_end_;
    add_line(std::string(key) + "=" + flat);
    text_.insert(location.insert_at, line);
  }
  changed_ = true;
}

std::string IniFile::ToText() const {
  if (!byte_order_mark_) return text_;
  std::string text(kByteOrderMark);
  text += text_;
  return text;
}

std::string UpdateIniFile(const std::string& path, const std::function<void(IniFile&)>& update) {
  FileText old = ReadRegularFile(path);
  if (!old.error.empty() && !old.missing) return std::move(old.error);
  IniFile ini = IniFile::Parse(std::move(old.text));
  update(ini);
  // Nothing changed, nothing written: not even the file's time.
  if (!ini.Changed()) return {};
  return ReplaceRegularFile(path, ini.ToText());
}

}  // namespace tavik
