// The protocols' fields: where each lies in the kernel's scancode, unpacked
// for showing and packed again from what a user types.
#include "decode/code_fields.h"

namespace tavik {
namespace {

// A field's bits in the scancode: `count` bits from bit `first`, and where
// `high_bit` is set, one more bit above them that lies there.
struct FieldLayout {
  std::string_view name;
  int first;
  int count;
  int high_bit = -1;

  [[nodiscard]] int Width() const { return count + (high_bit >= 0 ? 1 : 0); }
  [[nodiscard]] std::uint64_t From(std::uint64_t scancode) const {
    std::uint64_t value = (scancode >> first) & Mask(count);
    if (high_bit >= 0) value |= ((scancode >> high_bit) & 1) << count;
    return value;
  }
  [[nodiscard]] std::uint64_t Into(std::uint64_t value) const {
    std::uint64_t bits = (value & Mask(count)) << first;
    if (high_bit >= 0) bits |= ((value >> count) & 1) << high_bit;
    return bits;
  }
  static std::uint64_t Mask(int count) { return (std::uint64_t{1} << count) - 1; }
};
using Layout = std::vector<FieldLayout>;

// The fields in the order the protocol sends them.
Layout LayoutOf(IrProtocol protocol) {
  switch (protocol) {
    case IrProtocol::kNec:
    case IrProtocol::kJvc:
    case IrProtocol::kRc6Mode0:
      return {{"device", 8, 8}, {"function", 0, 8}};
    case IrProtocol::kNecX:
      return {{"device", 16, 8}, {"subdevice", 8, 8}, {"function", 0, 8}};
    case IrProtocol::kNec32:  // the bytes in the order sent
      return {{"device", 16, 8}, {"subdevice", 24, 8}, {"function", 0, 8}, {"function2", 8, 8}};
    case IrProtocol::kRc5:
      return {{"system", 8, 5}, {"command", 0, 7}};
    case IrProtocol::kRc5x20:
      return {{"system", 16, 5}, {"command", 8, 7}, {"data", 0, 6}};
    case IrProtocol::kRc5Sz:
      return {{"system", 6, 6, 13}, {"command", 0, 6}};
    case IrProtocol::kRc6Mode6a20:
    case IrProtocol::kRc6Mode6a24:
      return {{"device", 8, 16}, {"function", 0, 8}};
    case IrProtocol::kRc6Mode6a32:
      return {{"oem", 16, 16}, {"device", 8, 8}, {"function", 0, 8}};
    case IrProtocol::kRc6Mce:
      return {{"device", 8, 7}, {"function", 0, 8}};
    case IrProtocol::kSony12:
    case IrProtocol::kSony15:
      return {{"function", 0, 7}, {"device", 16, 8}};
    case IrProtocol::kSony20:
      return {{"function", 0, 7}, {"device", 16, 5}, {"subdevice", 8, 8}};
    case IrProtocol::kSanyo:
      return {{"device", 8, 13}, {"function", 0, 8}};
    case IrProtocol::kSharp:
      return {{"device", 8, 5}, {"function", 0, 8}};
    case IrProtocol::kXboxDvd:
      return {{"function", 0, 12}};
    case IrProtocol::kRcMm12:
      return {{"data", 0, 12}};
    case IrProtocol::kRcMm24:
      return {{"data", 0, 24}};
    case IrProtocol::kRcMm32:
      return {{"data", 0, 32}};
    case IrProtocol::kXmp:  // the subdevice goes first, the device after the OEM code
      return {{"subdevice", 16, 8}, {"device", 24, 8}, {"function", 8, 8}, {"function2", 0, 8}};
    case IrProtocol::kMcir2Kbd:  // the kernel reads a key and the modifier keys held
      return {{"data", 16, 8}, {"key", 8, 8}, {"modifiers", 0, 8}};
    case IrProtocol::kMcir2Mse:  // y and x move in 7-bit two's complement
      return {{"y", 14, 7}, {"x", 7, 7}, {"right", 6, 1}, {"left", 5, 1}, {"data", 0, 5}};
    case IrProtocol::kKaseikyo:
      return {{"vendor", 24, 16}, {"device", 16, 8}, {"subdevice", 8, 8}, {"function", 0, 8}};
    case IrProtocol::kKaseikyoGeneric:
      return {{"vendor", 24, 16},
              {"device", 20, 4},
              {"subdevice", 12, 8},
              {"function", 4, 8},
              {"extension", 0, 4}};
    case IrProtocol::kSamsung36:
      return {{"device", 20, 8}, {"subdevice", 12, 8}, {"extension", 8, 4}, {"function", 0, 8}};
    case IrProtocol::kLg28:
      return {{"device", 16, 8}, {"function", 0, 16}};
    case IrProtocol::kMitsubishi:
    case IrProtocol::kProton:
      return {{"device", 8, 8}, {"function", 0, 8}};
  }
  return {};
}

// Scancode bits that are no field's and always the same.
std::uint64_t FixedBits(IrProtocol protocol) {
  return protocol == IrProtocol::kRc6Mce ? std::uint64_t{0x800f0000} : 0;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Quoted(std::string_view text) {
  return '"' + std::string(text) + '"';
}

}  // namespace

std::vector<CodeField> CodeFields(const IrCode& code) {
  if (code.repeat) return {};
  std::vector<CodeField> fields;
  for (const FieldLayout& field : LayoutOf(code.protocol)) {
    fields.push_back({field.name, field.From(code.scancode)});
  }
  return fields;
}

std::string FieldNamesText(IrProtocol protocol) {
  std::string text;
  for (const FieldLayout& field : LayoutOf(protocol)) {
    if (!text.empty()) text += ", ";
    text += field.name;
  }
  return text;
}

ParsedCode CodeOfFields(IrProtocol protocol, std::string_view text) {
  const std::string name(IrProtocolName(protocol));
  const Layout layout = LayoutOf(protocol);
  const std::string example = FieldsText({protocol, FixedBits(protocol) | 0x408});
  const auto refused = [](std::string reason) {
    return ParsedCode{std::nullopt, std::move(reason)};
  };
  if (Trimmed(text).empty()) {
    return refused("no fields: write " + name + "'s fields and their values, such as " + example);
  }
  std::vector<bool> given(layout.size(), false);
  std::uint64_t scancode = FixedBits(protocol);
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = Trimmed(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const std::size_t space = item.find_first_of(" \t");
    if (space == std::string_view::npos) {
      return refused(Quoted(item) + " is no field: write its name and value, such as " + example);
    }
    const std::string_view field_name = item.substr(0, space);
    const std::string_view value_text = Trimmed(item.substr(space));
    std::size_t k = 0;
    while (k < layout.size() && layout[k].name != field_name) ++k;
    if (k == layout.size()) {
      return refused(Quoted(field_name) + " is no field of " + name + ": its fields are " +
                     FieldNamesText(protocol));
    }
    if (given[k]) return refused(std::string(field_name) + " is given twice");
    given[k] = true;
    const auto value = ParseScancode(value_text);
    if (!value) {
      return refused(Quoted(value_text) + " is no value of " + std::string(field_name) +
                     ": write a number, such as 8");
    }
    const int width = layout[k].Width();
    if (*value > FieldLayout::Mask(width)) {
      return refused(std::string(item) + ": " + name + "'s " + std::string(field_name) + " holds " +
                     std::to_string(width) + (width == 1 ? " bit, " : " bits, ") +
                     std::to_string(FieldLayout::Mask(width)) + " at most");
    }
    scancode |= layout[k].Into(*value);
  }
  for (std::size_t k = 0; k < layout.size(); ++k) {
    if (!given[k]) {
      return refused("the " + std::string(layout[k].name) + " is missing: " + name +
                     "'s fields are " + FieldNamesText(protocol));
    }
  }
  return {IrCode{protocol, scancode}, {}};
}

std::string FieldsText(const IrCode& code) {
  std::string text;
  for (const CodeField& field : CodeFields(code)) {
    if (!text.empty()) text += ", ";
    text += std::string(field.name) + ' ' + std::to_string(field.value);
  }
  return text;
}

std::string CodesDetails(const std::vector<IrCode>& codes) {
  std::string text;
  for (const CodeRun& run : CodeRuns(codes)) {
    if (!text.empty()) text += '\n';
    text += RunText(run);
    const std::string fields = FieldsText(run.code);
    if (!fields.empty()) text += ": " + fields;
  }
  return text;
}

}  // namespace tavik
