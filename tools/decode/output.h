// What tavik-decode prints for one analysis: the summary, a JSON object, or an export.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "decode/ir_export.h"
#include "tools/decode/analysis.h"
#include "tools/decode/arguments.h"

namespace tavik::cli {

// `exported` is printed in the object as "export" and "notes" when a format was asked for.
void PrintJson(std::ostream& out, const InputAnalysis& analysis, const ExportResult* exported);

// The converted line, the summary as the window shows it, and the decoded bits.
void PrintPlain(std::ostream& out, const InputAnalysis& analysis, bool with_header);

// An input that could not be read: its name and the reason, still one JSON object.
void PrintUnreadableJson(std::ostream& out, const std::string& input, const std::string& error);

}  // namespace tavik::cli
