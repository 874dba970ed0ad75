// Readers of the formats other IR tools keep codes in, each with the
// recogniser that the input table tries on the start of a text (made plain:
// lines end in LF, no byte-order mark).
#pragma once

#include <string_view>

#include "decode/train_reading.h"

namespace tavik {

// Pronto hex: "0000" (learned, with its carrier) or "0100" (unmodulated), the
// frequency word, the once and repeat pair counts, then the pairs; four-digit
// hex words with any whitespace or line breaks between. One train: the once
// sequence then the repeat sequence, each ended by its last space.
[[nodiscard]] bool IsProntoText(std::string_view text);
[[nodiscard]] TrainsReading ReadPronto(std::string_view text);

// The microsecond arrays that microcontroller IR libraries and home-automation
// firmware print: numbers separated by commas or blanks, signed (+ a mark, - a
// space) or unsigned (marks and spaces in turn), after a log line's prefix
// ("[D][remote.raw:041]: Received Raw: 9000, -4500, ...", "\"RawData\":[...]"),
// in a C array ("uint16_t rawData[67] = {9000, 4500, ...};", named after the
// array), or ESPHome's transmit_raw YAML. Each labelled line or array starts
// a train; lines of numbers alone continue it.
[[nodiscard]] bool IsRawTimingsText(std::string_view text);
[[nodiscard]] TrainsReading ReadRawTimings(std::string_view text);

// GlobalCache "sendir,1:1,ID,FREQUENCY,REPEAT,OFFSET,ON,OFF,..." lines, the
// durations in carrier periods; one train a line.
[[nodiscard]] bool IsSendirText(std::string_view text);
[[nodiscard]] TrainsReading ReadSendir(std::string_view text);

// Broadlink learned codes, one a line, as hex or base64: type 0x26 (IR), the
// repeat count, the data's length (two bytes, little-endian), then one byte a
// duration in ticks of 269/8192 ms, 0 leading a two-byte (big-endian) count.
// The train is sent 1 + repeat times.
[[nodiscard]] bool IsBroadlinkText(std::string_view text);
[[nodiscard]] TrainsReading ReadBroadlink(std::string_view text);

// The handheld multi-tools' ".ir" signal files: blocks of "name:", "type: raw"
// with "frequency:", "duty_cycle:" and "data:" (microseconds, mark first), or
// "type: parsed" with "protocol:", "address:" and "command:" (little-endian
// hex bytes), encoded as the protocol sends them. One train a block.
[[nodiscard]] bool IsIrFileText(std::string_view text);
[[nodiscard]] TrainsReading ReadIrFile(std::string_view text);

// ir-keytable's TOML keymaps: each key of each [[protocols]] section becomes
// its code's train, named after the key.
[[nodiscard]] bool IsKeymapText(std::string_view text);
[[nodiscard]] TrainsReading ReadKeymap(std::string_view text);

}  // namespace tavik
