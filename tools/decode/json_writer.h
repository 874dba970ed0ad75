// A one-line JSON object written by hand: the decoder's output needs nothing more.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavik::cli {

class JsonObject {
 public:
  JsonObject& Text(std::string_view key, std::string_view value);
  // Shortest text that reads back to the same double; null for what JSON cannot hold.
  JsonObject& Number(std::string_view key, double value);
  JsonObject& Integer(std::string_view key, long long value);
  JsonObject& TextList(std::string_view key, const std::vector<std::string>& values);
  JsonObject& Object(std::string_view key, const JsonObject& value);
  JsonObject& Bool(std::string_view key, bool value);
  JsonObject& ObjectList(std::string_view key, const std::vector<JsonObject>& values);

  [[nodiscard]] std::string ToString() const { return "{" + body_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string body_;
};

// A JSON string; bytes that are not well-formed UTF-8 are written as \u00XX.
[[nodiscard]] std::string JsonString(std::string_view text);

}  // namespace tavik::cli
