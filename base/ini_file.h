// An INI document that is read and updated in place: other sections, keys and
// lines keep their place, as a hand-edited settings or timing file expects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

class IniFile {
 public:
  // A missing or unreadable file gives an empty document.
  [[nodiscard]] static IniFile Load(const std::string& path);
  [[nodiscard]] static IniFile Parse(std::string_view text);

  // Section and key names match without regard to ASCII case; values come back
  // without the blanks and control characters around them, and of any length.
  [[nodiscard]] std::optional<std::string> Read(std::string_view section,
                                                std::string_view key) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       std::string_view fallback) const;
  // Invalid or missing values give the fallback (see ParseIniInteger).
  [[nodiscard]] std::int32_t ReadInteger(std::string_view section, std::string_view key,
                                         std::int32_t fallback) const;
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;
  [[nodiscard]] double ReadFloat(std::string_view section, std::string_view key,
                                 double fallback) const;

  // Updates the key's own line, or adds the key at the end of its section, or
  // the section at the end of the document. A line break in the value becomes
  // one blank, so the document stays one key per line.
  void Write(std::string_view section, std::string_view key, std::string_view value);

  [[nodiscard]] std::string ToText() const;

  // Replaces the file in one step (temporary file in the same folder, flushed,
  // renamed over), so a failure leaves the old file as it was. On failure
  // returns false and, when `error` is given, the system's reason.
  bool SaveAtomically(const std::string& path, std::string* error = nullptr) const;

 private:
  struct Line {
    std::string text;      // the line as it stands in the file
    std::string name;      // section or key name, trimmed
    std::size_t value_at;  // for a key line: where the value starts in `text`
    enum class Kind { kOther, kSection, kKey } kind;
  };
  // Index of the section line, or npos.
  [[nodiscard]] std::size_t FindSection(std::string_view section) const;
  // Index of the key line inside the section starting at `section_at`, or npos.
  [[nodiscard]] std::size_t FindKey(std::size_t section_at, std::string_view key) const;
  [[nodiscard]] static Line ParseLine(std::string text);

  std::vector<Line> lines_;
};

}  // namespace tavik
