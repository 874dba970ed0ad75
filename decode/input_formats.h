// The one door every input comes through: the text made plain once, then a
// table of readers, each with its name, a recogniser that looks at the start of
// the content and a parser. tavik-decode, the Decode Line window's Open and its
// "Calc" all read through it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/prompter.h"
#include "decode/ir_time.h"
#include "decode/timing_file.h"
#include "decode/train_reading.h"

namespace tavik {

// How a reader's result is analysed. The first four are the program's own
// forms with readers of their own; every other format gives named trains.
enum class InputKind { kTimingFile, kDurations, kModeTwo, kTimerData, kTrains };

struct InputReader {
  const char* name;   // as tavik-decode's --from takes it
  const char* title;  // what `--from list` says it reads
  InputKind kind;
  // Whether the text (made plain) is of this format, judged from its start;
  // null for the timing file, chosen by its file name, and for timer data,
  // which is whatever no other reader takes.
  bool (*recognise)(std::string_view text);
  TrainsReader read;  // for kTrains only
};

// In the order they are tried. A reader is added by a row here.
[[nodiscard]] std::span<const InputReader> InputReaders();

[[nodiscard]] const InputReader* InputReaderNamed(std::string_view name);

// "ird, durations, mode2, ... or timer", for a message.
[[nodiscard]] std::string InputReaderNames();

// One line a reader: its name and what it reads.
[[nodiscard]] std::string InputReaderList();

// The reader of a file: a timing file by its ".ird" ending, anything else by
// its content. `file` is empty for standard input or pasted text.
[[nodiscard]] const InputReader& RecogniseInput(std::string_view file, std::string_view text);

// The text as every reader takes it: without a UTF-8 byte-order mark in front,
// and every line ending in LF (CR LF and a lone CR become LF). In place.
void MakeInputPlain(std::string& text);

// What "Calc" puts into the durations memo from any pasted text: timer data
// converted with `period_seconds`, a mode2 capture or another tool's trains
// joined with the gaps between them, a durations text as it is. Errors, and
// the long-first-duration question, go through `prompter`; nothing after one.
[[nodiscard]] std::string InputToDurations(std::string text, double period_seconds,
                                           Prompter& prompter);

// The trains of an input given as durations text and gaps, as InputToDurations
// joins them.
[[nodiscard]] std::string DurationsTextOf(const std::vector<NamedTrain>& trains);

// The Decode Line window's Open: a timing file, or a file another reader
// recognises, whose trains (or mode2 capture, or durations text) become the
// store's durations text; a file no reader recognises is read as a timing
// file. Returns why the file could not be read, or the reader's error.
[[nodiscard]] std::string LoadInputFile(const std::string& file_name, TStoreData& store,
                                        TIRTime& record);

}  // namespace tavik
