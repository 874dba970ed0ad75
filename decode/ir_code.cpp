// Names and texts of remote-control codes.
#include "decode/ir_code.h"

#include <array>
#include <cstdio>

namespace tavik {
namespace {

struct ProtocolNames {
  std::string_view name;     // ir-ctl -S
  std::string_view decoder;  // a keymap's "protocol"
  std::string_view variant;  // a keymap's "variant"
  std::string_view other{};  // the IR community's name, where it differs
};

constexpr std::array<ProtocolNames, kIrProtocolCount> kNames = {{
    {"nec", "nec", "nec"},
    {"necx", "nec", "necx"},
    {"nec32", "nec", "nec32"},
    {"rc5", "rc5", "rc5"},
    {"rc5x_20", "rc5", "rc5x_20"},
    {"rc5_sz", "rc-5-sz", ""},
    {"rc6_0", "rc6", "rc6_0"},
    {"rc6_6a_20", "rc6", "rc6_6a_20"},
    {"rc6_6a_24", "rc6", "rc6_6a_24"},
    {"rc6_6a_32", "rc6", "rc6_6a_32"},
    {"rc6_mce", "rc6", "rc6_mce"},
    {"sony12", "sony", "sony12"},
    {"sony15", "sony", "sony15"},
    {"sony20", "sony", "sony20"},
    {"jvc", "jvc", ""},
    {"sanyo", "sanyo", "", "nec42"},
    {"sharp", "sharp", ""},
    {"xbox_dvd", "xbox_dvd", "", "rca"},
    {"rc-mm-12", "rc-mm", "rc-mm-12"},
    {"rc-mm-24", "rc-mm", "rc-mm-24"},
    {"rc-mm-32", "rc-mm", "rc-mm-32"},
    {"xmp", "xmp", ""},
    {"mcir2-kbd", "mce_kbd", "mcir2-kbd"},
    {"mcir2-mse", "mce_kbd", "mcir2-mse"},
    {"kaseikyo", "", ""},
    {"samsung36", "", ""},
    {"lg28", "", ""},
    {"proton", "", ""},
    {"mitsubishi", "", ""},
    {"kaseikyo_generic", "", ""},
}};

const ProtocolNames& NamesOf(IrProtocol protocol) {
  return kNames[static_cast<std::size_t>(protocol)];
}

}  // namespace

std::string_view IrProtocolName(IrProtocol protocol) {
  return NamesOf(protocol).name;
}

std::optional<IrProtocol> IrProtocolByName(std::string_view name) {
  for (std::size_t k = 0; k < kNames.size(); ++k) {
    if (kNames[k].name == name || (!kNames[k].other.empty() && kNames[k].other == name)) {
      return static_cast<IrProtocol>(k);
    }
  }
  return std::nullopt;
}

std::string_view IrProtocolOtherName(IrProtocol protocol) {
  return NamesOf(protocol).other;
}

bool IsKernelProtocol(IrProtocol protocol) {
  return protocol < IrProtocol::kKaseikyo;
}

std::string_view KeymapProtocolName(IrProtocol protocol) {
  return NamesOf(protocol).decoder;
}

std::string_view KeymapVariantName(IrProtocol protocol) {
  return NamesOf(protocol).variant;
}

std::string ScancodeText(std::uint64_t scancode) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(scancode));
  return text;
}

std::string CodeText(const IrCode& code) {
  std::string text(IrProtocolName(code.protocol));
  if (code.repeat) return text + " repeat";
  return text + ':' + ScancodeText(code.scancode);
}

std::vector<CodeRun> CodeRuns(const std::vector<IrCode>& codes) {
  std::vector<CodeRun> runs;
  for (const IrCode& code : codes) {
    if (!runs.empty() && runs.back().code.SameCode(code)) {
      ++runs.back().count;
    } else {
      runs.push_back({code, 1});
    }
  }
  return runs;
}

std::string RunText(const CodeRun& run) {
  std::string text = CodeText(run.code);
  if (const std::string_view other = IrProtocolOtherName(run.code.protocol); !other.empty()) {
    text += " (" + std::string(other) + ')';
  }
  if (run.count > 1) text += " x" + std::to_string(run.count);
  return text;
}

std::string CodesSummary(const std::vector<IrCode>& codes) {
  std::string text;
  for (const CodeRun& run : CodeRuns(codes)) {
    if (!text.empty()) text += ", ";
    text += RunText(run);
  }
  return text;
}

}  // namespace tavik
