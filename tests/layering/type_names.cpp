// A small reader of C++ that knows no more than it needs: where namespaces,
// classes and other braces open and close, and which class keys start a
// definition.
#include "layering/type_names.h"

#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "layering/source_files.h"

namespace tavik::testing {
namespace {

namespace fs = std::filesystem;

struct Token {
  std::string text;  // an identifier, "::", one punctuation character, "0" for a number, "\"\"" for
                     // a string
  int line = 0;
};

bool IsIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsIdentifierPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool IsIdentifier(const std::string& text) {
  return !text.empty() && IsIdentifierStart(text[0]);
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view source) : s_(source) {}

  std::vector<Token> All() {
    bool line_start = true;
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == '\n') {
        ++line_;
        ++i_;
        line_start = true;
      } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
        ++i_;
      } else if (c == '#' && line_start) {
        SkipPreprocessorLine();
      } else if (Next("//")) {
        while (i_ < s_.size() && s_[i_] != '\n') ++i_;
      } else if (Next("/*")) {
        SkipTo("*/");
      } else {
        line_start = false;
        ReadToken();
      }
    }
    return std::move(tokens_);
  }

 private:
  bool Next(std::string_view text) const { return s_.substr(i_, text.size()) == text; }

  void Push(std::string text) { tokens_.push_back({std::move(text), line_}); }

  // Past the next `end`, counting the lines on the way.
  void SkipTo(std::string_view end) {
    const std::size_t found = s_.find(end, i_);
    const std::size_t stop = found == std::string_view::npos ? s_.size() : found + end.size();
    for (; i_ < stop; ++i_) line_ += s_[i_] == '\n' ? 1 : 0;
  }

  void SkipPreprocessorLine() {
    for (; i_ < s_.size() && s_[i_] != '\n'; ++i_) {
      if (s_[i_] == '\\' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n') {
        ++i_;
        ++line_;
      }
    }
  }

  // A quoted literal from its opening quote, escapes included.
  void SkipQuoted(char quote) {
    for (++i_; i_ < s_.size() && s_[i_] != quote && s_[i_] != '\n'; ++i_) {
      if (s_[i_] == '\\') ++i_;
    }
    ++i_;
  }

  void ReadToken() {
    const char c = s_[i_];
    if (IsIdentifierStart(c)) {
      const std::size_t start = i_;
      while (i_ < s_.size() && IsIdentifierPart(s_[i_])) ++i_;
      const std::string_view word = s_.substr(start, i_ - start);
      const bool quote_follows = i_ < s_.size() && (s_[i_] == '"' || s_[i_] == '\'');
      if (quote_follows && s_[i_] == '"' && word.ends_with('R') && word.size() <= 3) {
        const std::size_t open = s_.find('(', i_);
        const std::string delimiter(s_.substr(i_ + 1, open - i_ - 1));
        SkipTo(")" + delimiter + "\"");
        Push("\"\"");
      } else if (!(quote_follows && (word == "u8" || word == "u" || word == "U" || word == "L"))) {
        Push(std::string(word));  // else the literal that follows is the token
      }
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
        (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
      // Digit separators are no quotes: 1'000'000.
      while (i_ < s_.size() && (IsIdentifierPart(s_[i_]) || s_[i_] == '.' || s_[i_] == '\'')) ++i_;
      Push("0");
      return;
    }
    if (c == '"' || c == '\'') {
      SkipQuoted(c);
      Push(c == '"' ? "\"\"" : "'");
      return;
    }
    if (Next("::")) {
      i_ += 2;
      Push("::");
      return;
    }
    ++i_;
    Push(std::string(1, c));
  }

  std::string_view s_;
  std::size_t i_ = 0;
  int line_ = 1;
  std::vector<Token> tokens_;
};

// What a brace opened: a namespace or class with its name (parts of it for
// `a::b`), an anonymous namespace, or anything else (a function body, an
// initializer, an enum's list).
struct Scope {
  enum class Kind { kNamed, kAnonymous, kBody } kind = Kind::kBody;
  std::vector<std::string> names;
};

class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  std::vector<TypeDefinition> Definitions() {
    for (i_ = 0; i_ < t_.size(); ++i_) {
      const std::string& word = t_[i_].text;
      if (word == "namespace") {
        Namespace();
      } else if (word == "extern" && At(i_ + 1) == "\"\"" && At(i_ + 2) == "{") {
        i_ += 2;
        scopes_.push_back({Scope::Kind::kNamed, {}});  // a linkage block names nothing
      } else if (word == "class" || word == "struct" || word == "union" || word == "enum") {
        ClassKey(word == "enum");
      } else if (word == "{") {
        scopes_.push_back({});
      } else if (word == "}" && !scopes_.empty()) {
        scopes_.pop_back();
      }
    }
    return std::move(found_);
  }

 private:
  [[nodiscard]] std::string At(std::size_t i) const { return i < t_.size() ? t_[i].text : ""; }

  // Past `[[...]]`, `alignas(...)` and `__attribute__((...))` from j.
  std::size_t PastAttributes(std::size_t j) const {
    for (;;) {
      if (At(j) == "[" && At(j + 1) == "[") {
        j = PastBalanced(j, "[", "]");
      } else if ((At(j) == "alignas" || At(j) == "__attribute__" || At(j) == "__declspec") &&
                 At(j + 1) == "(") {
        j = PastBalanced(j + 1, "(", ")");
      } else {
        return j;
      }
    }
  }

  std::size_t PastBalanced(std::size_t j, const char* open, const char* close) const {
    int depth = 0;
    for (; j < t_.size(); ++j) {
      if (t_[j].text == open) ++depth;
      if (t_[j].text == close && --depth == 0) return j + 1;
    }
    return j;
  }

  // `namespace a::b {`, `inline namespace v1 {`, `namespace {`; an alias or a
  // using-directive opens nothing.
  void Namespace() {
    std::size_t j = PastAttributes(i_ + 1);
    std::vector<std::string> names;
    for (; IsIdentifier(At(j)) || At(j) == "::"; ++j) {
      if (At(j) != "::" && At(j) != "inline") names.push_back(At(j));
    }
    j = PastAttributes(j);
    if (At(j) != "{") return;
    i_ = j;
    scopes_.push_back({names.empty() ? Scope::Kind::kAnonymous : Scope::Kind::kNamed, names});
  }

  // A class key that starts a definition: the key, attributes, one (perhaps
  // qualified) name, `final`, perhaps a base clause or an enum's type, `{`.
  void ClassKey(bool is_enum) {
    std::size_t j = i_ + 1;
    if (is_enum && (At(j) == "class" || At(j) == "struct")) ++j;
    j = PastAttributes(j);
    std::vector<std::string> name;
    while (IsIdentifier(At(j)) && At(j) != "final") {
      name.push_back(At(j));
      if (At(j + 1) != "::") break;
      j += 2;
    }
    if (name.empty()) return;  // an anonymous type: its brace opens a plain scope
    ++j;
    if (At(j) == "final") ++j;
    if (At(j) == ":") {
      while (j < t_.size() && At(j) != "{" && At(j) != ";") ++j;
    }
    if (At(j) != "{") return;  // a declaration, an elaborated name, a specialisation
    bool shared = true;
    std::string qualified;
    for (const Scope& scope : scopes_) {
      shared = shared && scope.kind == Scope::Kind::kNamed;
      for (const std::string& part : scope.names) qualified += part + "::";
    }
    for (std::size_t p = 0; p < name.size(); ++p) qualified += (p > 0 ? "::" : "") + name[p];
    if (shared) found_.push_back({qualified, t_[i_].line});
    i_ = j;
    scopes_.push_back({is_enum ? Scope::Kind::kBody : Scope::Kind::kNamed, name});
  }

  std::vector<Token> t_;
  std::size_t i_ = 0;
  std::vector<Scope> scopes_;
  std::vector<TypeDefinition> found_;
};

}  // namespace

std::vector<TypeDefinition> TypeDefinitionsOf(const std::string& source) {
  return Reader(Tokenizer(source).All()).Definitions();
}

std::vector<std::string> SharedTypeNames(const fs::path& source_dir, const std::string& prefix) {
  std::map<std::string, std::map<std::string, int>> places;  // name: file: first line
  for (const fs::path& file : SourceFilesBelow(source_dir)) {
    for (const TypeDefinition& type : TypeDefinitionsOf(ReadAll(source_dir / file))) {
      if (type.name.starts_with(prefix))
        places[type.name].emplace(file.generic_string(), type.line);
    }
  }
  std::vector<std::string> shared;
  for (const auto& [name, files] : places) {
    if (files.size() < 2) continue;
    std::string line = name + ":";
    for (const auto& [file, at] : files) line += " " + file + ":" + std::to_string(at) + ",";
    line.pop_back();
    shared.push_back(line);
  }
  return shared;
}

}  // namespace tavik::testing
