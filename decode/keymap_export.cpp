// The keymap writer.
#include "decode/keymap_export.h"

#include <algorithm>
#include <filesystem>

#include "decode/linux_key_names.h"

namespace tavik {
namespace {

struct Section {
  IrProtocol protocol;
  std::vector<const KeymapKey*> keys;
};

std::string Quoted(std::string_view text) {
  return '"' + std::string(text) + '"';
}

// The key of the keymap that already has `code`, or null.
const KeymapKey* Holder(const IrCode& code, const std::vector<Section>& sections) {
  for (const Section& section : sections) {
    if (section.protocol != code.protocol) continue;
    for (const KeymapKey* key : section.keys) {
      if (key->code->scancode == code.scancode) return key;
    }
  }
  return nullptr;
}

}  // namespace

KeymapResult ExportKeymap(const std::vector<KeymapKey>& keys) {
  KeymapResult result;
  std::vector<Section> sections;
  for (const KeymapKey& key : keys) {
    if (!IsLinuxKeyName(key.key)) {
      result.errors.push_back(key.source + ": \"" + key.key +
                              "\" is not a Linux key name (such as KEY_POWER); " + key.named_by +
                              " names the key");
      continue;
    }
    if (!key.code) {
      result.errors.push_back(key.source + ": no remote-control code recognised for " + key.key);
      continue;
    }
    if (!IsKernelProtocol(key.code->protocol)) {
      result.errors.push_back(key.source + ": " + CodeText(*key.code) + " is no protocol of the " +
                              "kernel's, which a keymap cannot hold");
      continue;
    }
    // The same key with the same code again is already in.
    if (const KeymapKey* holder = Holder(*key.code, sections)) {
      if (holder->key != key.key) {
        result.errors.push_back(key.source + ": " + CodeText(*key.code) + " is already " +
                                holder->key + " (" + holder->source + ")");
      }
      continue;
    }
    auto section = std::find_if(sections.begin(), sections.end(),
                                [&](const Section& s) { return s.protocol == key.code->protocol; });
    if (section == sections.end()) {
      sections.push_back(Section{key.code->protocol, {}});
      section = sections.end() - 1;
    }
    section->keys.push_back(&key);
  }
  std::string& text = result.text;
  for (const Section& section : sections) {
    if (!text.empty()) text += '\n';
    text += "[[protocols]]\n";
    text += "name = " + Quoted(IrProtocolName(section.protocol)) + '\n';
    text += "protocol = " + Quoted(KeymapProtocolName(section.protocol)) + '\n';
    const std::string_view variant = KeymapVariantName(section.protocol);
    if (!variant.empty()) text += "variant = " + Quoted(variant) + '\n';
    text += "[protocols.scancodes]\n";
    for (const KeymapKey* key : section.keys) {
      text += ScancodeText(key->code->scancode) + " = " + Quoted(key->key) + '\n';
    }
  }
  return result;
}

bool IsLinuxKeyName(std::string_view name) {
  const auto names = LinuxKeyNames();
  return std::binary_search(names.begin(), names.end(), name);
}

std::string KeyNameOfFile(std::string_view path) {
  return std::filesystem::path(path).stem().string();
}

std::optional<IrCode> FirstCode(const std::vector<IrCode>& codes) {
  for (const IrCode& code : codes) {
    if (!code.repeat) return code;
  }
  return std::nullopt;
}

}  // namespace tavik
