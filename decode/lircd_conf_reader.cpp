// Reading lircd.conf text line by line into remotes, then sending each key
// through LIRC's transmitter. One pass by index, words as views into the text.
#include "decode/lircd_conf_reader.h"

#include <array>
#include <charconv>
#include <optional>

#include "base/text.h"

namespace tavik {
namespace {

// LIRC keeps a duration in 24 bits.
constexpr std::int64_t kLongestLircUs = 0xFFFFFF;
// A word quoted in a message is cut here, so garbage cannot make a huge message.
constexpr std::size_t kQuotedWordLimit = 40;

std::string Quoted(std::string_view word) {
  return "\"" + EscapeControls(ElideText(word, kQuotedWordLimit)) + "\"";
}

// The words of a line up to a "#" that starts a word.
std::vector<std::string_view> WordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlankOrControl(line[at])) ++at;
    if (at == line.size() || line[at] == '#') break;
    const std::size_t start = at;
    while (at < line.size() && !IsBlankOrControl(line[at])) ++at;
    words.push_back(line.substr(start, at - start));
  }
  return words;
}

std::optional<std::uint64_t> Unsigned(std::string_view word, int base) {
  std::uint64_t value = 0;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, value, base);
  if (error != std::errc() || stop != end || word.empty()) return std::nullopt;
  return value;
}

// A code as LIRC reads it: 0x hex, a leading 0 octal, else decimal.
std::optional<std::uint64_t> CodeNumber(std::string_view word) {
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    return Unsigned(word.substr(2), 16);
  }
  if (word.size() > 1 && word[0] == '0') return Unsigned(word.substr(1), 8);
  return Unsigned(word, 10);
}

enum class Value { kDuration, kPair, kGap, kCount, kCode, kFlags, kName, kIgnored };

struct Parameter {
  std::string_view key;
  Value value;
};

// Every parameter of a remote LIRC knows. Those that do not change the train
// (tolerances, the serial drivers' settings, receive-only masks) are read and
// left alone.
constexpr std::array kParameters = {
    Parameter{"name", Value::kName},
    Parameter{"flags", Value::kFlags},
    Parameter{"bits", Value::kCount},
    Parameter{"pre_data_bits", Value::kCount},
    Parameter{"post_data_bits", Value::kCount},
    Parameter{"pre_data", Value::kCode},
    Parameter{"post_data", Value::kCode},
    Parameter{"toggle_bit_mask", Value::kCode},
    Parameter{"rc6_mask", Value::kCode},
    Parameter{"toggle_bit", Value::kCount},
    Parameter{"header", Value::kPair},
    Parameter{"one", Value::kPair},
    Parameter{"zero", Value::kPair},
    Parameter{"pre", Value::kPair},
    Parameter{"post", Value::kPair},
    Parameter{"foot", Value::kPair},
    Parameter{"repeat", Value::kPair},
    Parameter{"plead", Value::kDuration},
    Parameter{"ptrail", Value::kDuration},
    Parameter{"gap", Value::kGap},
    Parameter{"repeat_gap", Value::kDuration},
    Parameter{"frequency", Value::kCount},
    Parameter{"eps", Value::kCount},
    Parameter{"aeps", Value::kCount},
    Parameter{"two", Value::kIgnored},
    Parameter{"three", Value::kIgnored},
    Parameter{"duty_cycle", Value::kIgnored},
    Parameter{"min_repeat", Value::kIgnored},
    Parameter{"min_code_repeat", Value::kIgnored},
    Parameter{"suppress_repeat", Value::kIgnored},
    Parameter{"toggle_mask", Value::kIgnored},
    Parameter{"repeat_mask", Value::kIgnored},
    Parameter{"ignore_mask", Value::kIgnored},
    Parameter{"manual_sort", Value::kIgnored},
    Parameter{"serial_mode", Value::kIgnored},
    Parameter{"baud", Value::kIgnored},
    Parameter{"driver", Value::kIgnored},
};

struct Flag {
  std::string_view name;
  bool LircdRemote::*setting;  // for the flags that are no encoding
  std::optional<LircEncoding> encoding;
};

constexpr std::array kFlags = {
    Flag{"SPACE_ENC", nullptr, LircEncoding::kSpace},
    Flag{"SHIFT_ENC", nullptr, LircEncoding::kShift},
    Flag{"RC5", nullptr, LircEncoding::kShift},
    Flag{"RC6", nullptr, LircEncoding::kRc6},
    Flag{"RAW_CODES", nullptr, LircEncoding::kRaw},
    Flag{"CONST_LENGTH", &LircdRemote::const_length, std::nullopt},
    Flag{"REVERSE", &LircdRemote::reverse, std::nullopt},
    Flag{"NO_HEAD_REP", &LircdRemote::no_head_rep, std::nullopt},
    Flag{"NO_FOOT_REP", &LircdRemote::no_foot_rep, std::nullopt},
    Flag{"REPEAT_HEADER", &LircdRemote::repeat_header, std::nullopt},
};

constexpr std::array<std::string_view, 7> kOtherEncodings = {
    "RCMM", "SPACE_FIRST", "GOLDSTAR", "GRUNDIG", "BO", "SERIAL", "XMP"};

enum class Section { kOutside, kRemote, kCodes, kRawCodes };

class Reader {
 public:
  Reader(std::string_view source, int repeats) : source_(source), repeats_(repeats) {}

  LircdConfReading Read(std::string_view text) {
    LineEnds lines(text);
    for (std::size_t at = 0; at < text.size() && result_.error.empty();) {
      const TextLine line = lines.LineAt(at);
      at = line.next;
      ++line_number_;
      const std::vector<std::string_view> words = WordsOf(line.text);
      if (!words.empty()) Line(words);
    }
    if (result_.error.empty() && section_ != Section::kOutside) {
      Fail(section_ == Section::kRemote ? "\"end remote\"" : Quoted(EndOfSection()),
           "the end of the file");
    }
    if (result_.error.empty() && result_.remotes.empty()) {
      Fail("\"begin remote\"", "no remote in the file");
    }
    if (!result_.error.empty()) {
      result_.remotes.clear();
      result_.keys.clear();
    }
    return std::move(result_);
  }

 private:
  void Line(const std::vector<std::string_view>& words) {
    switch (section_) {
      case Section::kOutside:
        if (IsBegin(words, "remote")) {
          remote_ = LircdRemote{};
          remote_line_ = line_number_;
          encoding_given_ = false;
          toggle_bit_ = 0;
          section_ = Section::kRemote;
        } else {
          Fail("\"begin remote\"", Quoted(words.front()));
        }
        return;
      case Section::kRemote:
        RemoteLine(words);
        return;
      case Section::kCodes:
        if (IsEnd(words, "codes")) {
          section_ = Section::kRemote;
        } else {
          CodeLine(words);
        }
        return;
      case Section::kRawCodes:
        if (IsEnd(words, "raw_codes")) {
          section_ = Section::kRemote;
          EndRawCode();
        } else {
          RawCodeLine(words);
        }
        return;
    }
  }

  static bool IsBegin(const std::vector<std::string_view>& words, std::string_view what) {
    return words.size() == 2 && EqualsIgnoreCaseAscii(words[0], "begin") &&
           EqualsIgnoreCaseAscii(words[1], what);
  }
  static bool IsEnd(const std::vector<std::string_view>& words, std::string_view what) {
    return words.size() == 2 && EqualsIgnoreCaseAscii(words[0], "end") &&
           EqualsIgnoreCaseAscii(words[1], what);
  }
  std::string_view EndOfSection() const {
    return section_ == Section::kCodes ? "end codes" : "end raw_codes";
  }

  void RemoteLine(const std::vector<std::string_view>& words) {
    if (IsEnd(words, "remote")) {
      EndRemote();
      return;
    }
    if (IsBegin(words, "codes") || IsBegin(words, "raw_codes")) {
      const bool raw = EqualsIgnoreCaseAscii(words[1], "raw_codes");
      if (raw) {
        if (encoding_given_ && remote_.encoding != LircEncoding::kRaw) {
          Fail("\"begin codes\" in a remote whose flags name an encoding", "\"begin raw_codes\"");
          return;
        }
        remote_.encoding = LircEncoding::kRaw;
      } else if (remote_.encoding == LircEncoding::kRaw) {
        Fail("\"begin raw_codes\" in a RAW_CODES remote", "\"begin codes\"");
        return;
      }
      section_ = raw ? Section::kRawCodes : Section::kCodes;
      return;
    }
    const std::string_view key = words.front();
    for (const Parameter& parameter : kParameters) {
      if (EqualsIgnoreCaseAscii(key, parameter.key)) {
        Set(parameter, words);
        return;
      }
    }
    Fail("a remote's parameter, \"begin codes\", \"begin raw_codes\" or \"end remote\"",
         Quoted(key));
  }

  // Exactly `count` values after the key.
  bool Values(const std::vector<std::string_view>& words, std::size_t count,
              std::string_view what) {
    if (words.size() == count + 1) return true;
    Fail(std::string(what) + " after " + Quoted(words[0]),
         words.size() > count + 1 ? Quoted(words[count + 1]) : "the end of the line");
    return false;
  }

  std::optional<std::int64_t> Duration(std::string_view word) {
    const std::optional<std::uint64_t> us = Unsigned(word, 10);
    if (!us || *us > static_cast<std::uint64_t>(kLongestLircUs)) {
      Fail("a duration in microseconds up to 16777215", Quoted(word));
      return std::nullopt;
    }
    return static_cast<std::int64_t>(*us);
  }

  void Set(const Parameter& parameter, const std::vector<std::string_view>& words) {
    const std::string_view key = parameter.key;
    switch (parameter.value) {
      case Value::kName:
        if (Values(words, 1, "one name")) remote_.name = std::string(words[1]);
        return;
      case Value::kFlags:
        if (Values(words, 1, "flags joined by \"|\"")) Flags(words[1]);
        return;
      case Value::kCount: {
        if (!Values(words, 1, "a number")) return;
        const std::optional<std::uint64_t> n = Unsigned(words[1], 10);
        if (!n || *n > 1000000) {
          Fail("a whole number after " + Quoted(key), Quoted(words[1]));
          return;
        }
        SetCount(key, static_cast<int>(*n));
        return;
      }
      case Value::kCode: {
        if (!Values(words, 1, "a number")) return;
        const std::optional<std::uint64_t> code = CodeNumber(words[1]);
        if (!code) {
          Fail("a code (0x hex, octal or decimal) after " + Quoted(key), Quoted(words[1]));
          return;
        }
        SetCode(key, *code);
        return;
      }
      case Value::kDuration:
      case Value::kGap: {
        // A second gap is LIRC's longer one; the train takes the first.
        const bool second = parameter.value == Value::kGap && words.size() == 3;
        if (!second && !Values(words, 1, "a duration")) return;
        std::optional<std::int64_t> us = Duration(words[1]);
        if (us && second) us = Duration(words[2]) ? us : std::nullopt;
        if (!us) return;
        if (key == "plead") remote_.plead = *us;
        if (key == "ptrail") remote_.ptrail = *us;
        if (key == "gap") remote_.gap = *us;
        if (key == "repeat_gap") remote_.repeat_gap = *us;
        return;
      }
      case Value::kPair: {
        if (!Values(words, 2, "a mark and a space")) return;
        const std::optional<std::int64_t> mark = Duration(words[1]);
        const std::optional<std::int64_t> space = mark ? Duration(words[2]) : std::nullopt;
        if (space) PairNamed(key) = LircPair{*mark, *space};
        return;
      }
      case Value::kIgnored:
        return;
    }
  }

  LircPair& PairNamed(std::string_view key) {
    if (key == "header") return remote_.header;
    if (key == "one") return remote_.one;
    if (key == "zero") return remote_.zero;
    if (key == "pre") return remote_.pre;
    if (key == "post") return remote_.post;
    if (key == "foot") return remote_.foot;
    return remote_.repeat;
  }

  void SetCount(std::string_view key, int n) {
    if (key == "bits") remote_.bits = n;
    if (key == "pre_data_bits") remote_.pre_data_bits = n;
    if (key == "post_data_bits") remote_.post_data_bits = n;
    if (key == "frequency") remote_.frequency_hz = n;
    if (key == "eps") remote_.eps = n;
    if (key == "aeps") remote_.aeps = n;
    if (key == "toggle_bit") toggle_bit_ = n;
  }

  void SetCode(std::string_view key, std::uint64_t code) {
    if (key == "pre_data") remote_.pre_data = code;
    if (key == "post_data") remote_.post_data = code;
    if (key == "toggle_bit_mask") remote_.toggle_bit_mask = code;
    if (key == "rc6_mask") remote_.rc6_mask = code;
  }

  void Flags(std::string_view text) {
    while (!text.empty()) {
      const std::size_t bar = text.find('|');
      const std::string_view name = text.substr(0, bar);
      text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
      if (!Flag(name)) return;
    }
  }

  bool Flag(std::string_view name) {
    for (const auto& flag : kFlags) {
      if (!EqualsIgnoreCaseAscii(name, flag.name)) continue;
      if (flag.setting != nullptr) {
        remote_.*flag.setting = true;
      } else {
        remote_.encoding = *flag.encoding;
        encoding_given_ = true;
      }
      return true;
    }
    for (const std::string_view other : kOtherEncodings) {
      if (EqualsIgnoreCaseAscii(name, other)) {
        Fail("the encoding SPACE_ENC, SHIFT_ENC (RC5), RC6 or RAW_CODES", Quoted(name));
        return false;
      }
    }
    Fail("a LIRC flag", Quoted(name));
    return false;
  }

  void CodeLine(const std::vector<std::string_view>& words) {
    if (words.size() < 2) {
      Fail("a key's name and its code", "the end of the line");
      return;
    }
    // Further codes on the line are sent after the first by lircd; the key's
    // train is its first.
    const std::optional<std::uint64_t> code = CodeNumber(words[1]);
    if (!code) {
      Fail("a code (0x hex, octal or decimal) for " + Quoted(words[0]), Quoted(words[1]));
      return;
    }
    remote_.codes.push_back({std::string(words[0]), *code, {}, line_number_});
  }

  void RawCodeLine(const std::vector<std::string_view>& words) {
    if (EqualsIgnoreCaseAscii(words[0], "name")) {
      if (words.size() != 2) {
        Fail("one key name after \"name\"",
             words.size() > 2 ? Quoted(words[2]) : "the end of the line");
        return;
      }
      EndRawCode();
      remote_.codes.push_back({std::string(words[1]), 0, {}, line_number_});
      return;
    }
    if (remote_.codes.empty()) {
      Fail("\"name\" and a key's name before its durations", Quoted(words[0]));
      return;
    }
    for (const std::string_view word : words) {
      const std::optional<std::int64_t> us = Duration(word);
      if (!us) return;
      remote_.codes.back().raw_us.push_back(*us);
    }
  }

  // A raw key needs a duration to send.
  void EndRawCode() {
    if (remote_.codes.empty() || !remote_.codes.back().raw_us.empty()) return;
    line_number_ = remote_.codes.back().line;
    Fail("durations after \"name " + remote_.codes.back().name + "\"", "none");
  }

  void EndRemote() {
    section_ = Section::kOutside;
    if (toggle_bit_ > 0 && remote_.toggle_bit_mask == 0 && toggle_bit_ <= remote_.AllBits() &&
        remote_.AllBits() <= 64) {
      remote_.toggle_bit_mask = std::uint64_t{1} << (remote_.AllBits() - toggle_bit_);
    }
    if (const std::string problem = Problem(); !problem.empty()) {
      line_number_ = remote_line_;
      Report(problem);
      return;
    }
    for (const LircdCode& code : remote_.codes) {
      std::vector<std::int64_t> sent = LircdCodeTrain(remote_, code, repeats_);
      if (sent.empty()) {
        line_number_ = code.line;
        Report("the key " + Quoted(code.name) + " sends no mark");
        return;
      }
      LircdKeyTrain key;
      key.name = remote_.name + "/" + code.name;
      key.carrier_hz = remote_.frequency_hz;
      key.train.gap_after_us = sent.back();
      sent.pop_back();
      key.train.durations_us = std::move(sent);
      result_.keys.push_back(std::move(key));
    }
    result_.remotes.push_back(std::move(remote_));
  }

  // What keeps the remote from being sent, or empty.
  std::string Problem() const {
    const std::string what = "the remote that begins here ";
    if (remote_.name.empty()) return what + "has no name";
    if (remote_.encoding == LircEncoding::kRaw) return {};
    if (remote_.bits <= 0) return what + "has no bits";
    if (remote_.AllBits() > 64) return what + "has more than the 64 bits of a LIRC code";
    if (remote_.one.mark + remote_.one.space == 0 || remote_.zero.mark + remote_.zero.space == 0) {
      return what + "has no \"one\" or no \"zero\"";
    }
    return {};
  }

  void Fail(const std::string& expected, const std::string& found) {
    Report("expected " + expected + ", found " + found);
  }

  // The first problem only: it names the file and the line.
  void Report(const std::string& problem) {
    if (!result_.error.empty()) return;
    const std::string where = "line " + std::to_string(line_number_) + ": " + problem;
    result_.error = source_.empty() ? where : std::string(source_) + " " + where;
  }

  std::string_view source_;
  int repeats_;
  LircdConfReading result_;
  Section section_ = Section::kOutside;
  LircdRemote remote_;
  int line_number_ = 0;
  int remote_line_ = 0;
  int toggle_bit_ = 0;
  bool encoding_given_ = false;
};

}  // namespace

bool LooksLikeLircdConf(std::string_view start) {
  LineEnds lines(start = WithoutByteOrderMark(start));
  for (std::size_t at = 0; at < start.size();) {
    const TextLine line = lines.LineAt(at);
    at = line.next;
    const std::vector<std::string_view> words = WordsOf(line.text);
    if (words.empty()) continue;
    return words.size() == 2 && EqualsIgnoreCaseAscii(words[0], "begin") &&
           EqualsIgnoreCaseAscii(words[1], "remote");
  }
  return false;
}

LircdConfReading ReadLircdConf(std::string_view text, std::string_view source, int repeats) {
  return Reader(source, repeats).Read(WithoutByteOrderMark(text));
}

TrainsReading ReadLircdConfTrains(std::string_view text) {
  LircdConfReading read = ReadLircdConf(text, "", 1);
  TrainsReading reading;
  reading.error = std::move(read.error);
  if (!reading.error.empty()) return reading;
  reading.trains.reserve(read.keys.size());
  for (LircdKeyTrain& key : read.keys) {
    reading.trains.push_back({std::move(key.name), std::move(key.train), key.carrier_hz / 1000.0});
  }
  return reading;
}

}  // namespace tavik
