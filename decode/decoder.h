// Protocol detection and bit decoding of a timing record, with no table of
// known remote-control protocols.
#pragma once

#include "base/prompter.h"
#include "decode/ir_time.h"

namespace tavik {

// Counts `duration` into the first entry lying strictly within 0.1 ms of it
// (in extended precision), or opens a new entry at the end.
void AddToHistogram(TVITimeArray& histogram, double duration);

// Analyses `record` in place: shape, thresholds, kinds, bits and means. A
// floating-point failure is shown through `prompter` and ends the run there.
void Decode(TIRTime& record, Prompter& prompter);

// Decode computed in the software extended type, as it is where long double is
// not the x87 type; on x86 Decode uses the x87 and this lets the two be compared.
void DecodeInSoftware(TIRTime& record, Prompter& prompter);

}  // namespace tavik
