// An INI document that is read and updated in place: other sections, keys and
// lines keep their place, as a hand-edited settings or timing file expects.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

class IniFile {
 public:
  // A missing file, or anything but a readable regular file, gives an empty document.
  [[nodiscard]] static IniFile Load(const std::string& path);
  // Lines may end in CR, LF or CR LF; a UTF-8 byte-order mark in front is skipped.
  // The text is kept byte for byte: every line the updates leave alone, with
  // its own line end, and the mark are written back as they were.
  [[nodiscard]] static IniFile Parse(std::string text);

  // Section and key names match without regard to ASCII case; values come back
  // without the blanks and control characters around them, and of any length.
  // Only the first section of a name counts, and in it the first key of a name.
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

  // Replaces the value on the key's own line (the rest of the line stays), or
  // adds the key at the end of its section, or the section at the end of the
  // document; added lines end as the document's first line does. A line break in
  // the value becomes one blank, so the document stays one key per line. A value
  // equal to the one there changes nothing.
  void Write(std::string_view section, std::string_view key, std::string_view value);
  // Whether a Write has changed the document since it was parsed.
  [[nodiscard]] bool Changed() const { return changed_; }

  [[nodiscard]] std::string ToText() const;

 private:
  // Where a key stands, or would go; offsets into text_.
  struct Location {
    std::size_t section_body = std::string::npos;  // first line after the section's header
    std::size_t insert_at = std::string::npos;     // after the section's last non-blank line
    std::size_t key_line = std::string::npos;      // start of the key's line
    std::size_t key_end = std::string::npos;       // its line break
    std::size_t value_at = std::string::npos;      // where its value starts
  };
  [[nodiscard]] Location Locate(std::string_view section, std::string_view key) const;

  // The document as one text, as read (without its byte-order mark): a line
  // index would cost several times the file for a file of short lines, and a
  // lookup reads every line either way.
  std::string text_;
  std::string line_end_ = "\n";  // the first line's, for the lines added
  bool has_cr_ = false;          // whether lines may end in CR; else LF alone
  bool byte_order_mark_ = false;
  bool changed_ = false;
};

// Updates an INI file in place: the file as it is (none yet is an empty one) is
// changed by `update` and replaced in one step (ReplaceRegularFile), so its other
// lines keep their place; when `update` changes nothing, nothing is written. A file that exists but
// cannot be read, or is no regular file, is left alone rather than replaced by what `update` alone
// writes. Returns why it failed, in the system's words, or an empty text.
[[nodiscard]] std::string UpdateIniFile(const std::string& path,
                                        const std::function<void(IniFile&)>& update);

}  // namespace tavik
