// A remote-control code as the Linux IR tools name it: the kernel's protocol
// name and scancode ("nec:0x1234", the form `ir-ctl -S` takes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

enum class IrProtocol : std::uint8_t {
  kNec,
  kNecX,
  kNec32,
  kRc5,
  kRc5x20,
  kRc5Sz,
  kRc6Mode0,
  kRc6Mode6a20,
  kRc6Mode6a24,
  kRc6Mode6a32,
  kRc6Mce,
  kSony12,
  kSony15,
  kSony20,
  kJvc,
  kSanyo,
  kSharp,
  kXboxDvd,
  kRcMm12,
  kRcMm24,
  kRcMm32,
  kXmp,
  kMcir2Kbd,
  kMcir2Mse,
  kKaseikyo,  // outside the kernel's protocols from here on
  kSamsung36,
  kLg28,
  kProton,
  kMitsubishi,
  kKaseikyoGeneric,
};

inline constexpr std::size_t kIrProtocolCount = 30;

struct IrCode {
  IrProtocol protocol = IrProtocol::kNec;
  std::uint64_t scancode = 0;  // toggle bits left out, as the kernel does
  bool repeat = false;         // a NEC repeat frame: no scancode of its own
  std::size_t start = 0;       // index of the frame's first duration

  // Equal frames: the same protocol and scancode, or both repeats of one protocol.
  [[nodiscard]] bool SameCode(const IrCode& other) const {
    return protocol == other.protocol && repeat == other.repeat &&
           (repeat || scancode == other.scancode);
  }
};

// The name `ir-ctl -S` takes: "nec", "rc6_mce", "sony12"...
[[nodiscard]] std::string_view IrProtocolName(IrProtocol protocol);

// The name the IR community gives the same timing where the kernel's differs
// ("rca" for "xbox_dvd", "nec42" for "sanyo"), or empty.
[[nodiscard]] std::string_view IrProtocolOtherName(IrProtocol protocol);

// The protocol of that name or of that other name, or nothing.
[[nodiscard]] std::optional<IrProtocol> IrProtocolByName(std::string_view name);

// Whether the kernel decodes the protocol: only those go into a keymap.
[[nodiscard]] bool IsKernelProtocol(IrProtocol protocol);

// The kernel decoder a keymap names ("nec", "rc5", "rc-5-sz", "rc6", "sony"...)
// and the variant it sends with, empty for a protocol without variants.
[[nodiscard]] std::string_view KeymapProtocolName(IrProtocol protocol);
[[nodiscard]] std::string_view KeymapVariantName(IrProtocol protocol);

// Lowercase hex with "0x" and no leading zeros: "0x800f0410".
[[nodiscard]] std::string ScancodeText(std::uint64_t scancode);

// "nec:0x1234", or "nec repeat" for a repeat frame.
[[nodiscard]] std::string CodeText(const IrCode& code);

// Consecutive equal frames, each run with its first frame and its length.
struct CodeRun {
  IrCode code;
  int count = 1;
};
[[nodiscard]] std::vector<CodeRun> CodeRuns(const std::vector<IrCode>& codes);

// "nec:0x1234 x3" for a run of three, "nec:0x1234" for one; the other name
// follows the code: "xbox_dvd:0xa0b (rca) x2".
[[nodiscard]] std::string RunText(const CodeRun& run);

// Every run of a train, joined by ", "; empty when nothing was recognised.
[[nodiscard]] std::string CodesSummary(const std::vector<IrCode>& codes);

}  // namespace tavik
