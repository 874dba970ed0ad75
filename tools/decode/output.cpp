// Printing analyses in the three output forms.
#include "tools/decode/output.h"

#include "base/number_format.h"
#include "base/text.h"
#include "decode/code_fields.h"
#include "decode/summary.h"
#include "tools/decode/json_writer.h"

namespace tavik::cli {
namespace {

std::string Kinds(const TIRTime& record) {
  std::string kinds;
  kinds.reserve(record.Times.size());
  for (const auto& item : record.Times) kinds += static_cast<char>('0' + item.Kind);
  return kinds;
}

// The seven means, in the order the summary shows them.
void AddStatistics(JsonObject& object, const TIRTime& record) {
  object.Number("start0", record.Start0)
      .Number("start1", record.Start1)
      .Number("stop0", record.Stop0)
      .Number("stop1", record.Stop1)
      .Number("bitS", record.BitS)
      .Number("bit0", record.Bit0)
      .Number("bit1", record.Bit1);
}

// One object per named frame: {"protocol": "nec", "scancode": "0x1234", "start": 0},
// with "otherName": "rca" where the IR community names the timing otherwise,
// with "fields": {"device": 18, "function": 52}, or "repeat": true in place of
// the scancode and fields for a repeat frame.
std::vector<JsonObject> CodesJson(const std::vector<IrCode>& codes) {
  std::vector<JsonObject> objects;
  objects.reserve(codes.size());
  for (const IrCode& code : codes) {
    JsonObject& object = objects.emplace_back();
    object.Text("protocol", IrProtocolName(code.protocol));
    if (const std::string_view other = IrProtocolOtherName(code.protocol); !other.empty()) {
      object.Text("otherName", other);
    }
    if (code.repeat) {
      object.Bool("repeat", true);
    } else {
      object.Text("scancode", ScancodeText(code.scancode));
      JsonObject fields;
      for (const CodeField& field : CodeFields(code)) fields.Integer(field.name, field.value);
      object.Object("fields", fields);
    }
    object.Integer("start", static_cast<long long>(code.start));
  }
  return objects;
}

}  // namespace

void PrintJson(std::ostream& out, const InputAnalysis& analysis, const ExportResult* exported) {
  const TIRTime& r = analysis.record;
  JsonObject object;
  object.Text("input", analysis.input);
  if (analysis.train) object.Integer("train", *analysis.train);
  if (!analysis.name.empty()) object.Text("name", analysis.name);
  object.Text("durations", analysis.durations())
      .Integer("count", r.Count)
      .Integer("protocol", r.Protocol)
      .Text("protocolName", ProtocolName(r.Protocol))
      .Number("threshold", r.Threshold)
      .Number("bitThreshold", r.BitThreshold);
  AddStatistics(object, r);
  object.Text("logic", r.Logic)
      .Text("logicHex", r.LogicHex)
      .Text("kinds", Kinds(r))
      .TextList("errors", analysis.errors);
  object.ObjectList("codes", CodesJson(analysis.codes));
  if (analysis.carrier_hz) object.Integer("carrierHz", *analysis.carrier_hz);
  if (exported != nullptr) object.Text("export", exported->text).TextList("notes", exported->notes);
  if (analysis.file) {
    const TStoreData& store = analysis.file->store;
    const TIRTime& loaded = analysis.file->record;
    JsonObject file;
    file.Text("timerText", store.TimerText)
        .Text("resultText", store.ResultText)
        .Number("timerPeriod", store.TimerPeriod);
    AddStatistics(file, loaded);
    file.Text("logic", loaded.Logic)
        .Text("logicHex", loaded.LogicHex)
        .Integer("protocol", loaded.Protocol);
    object.Object("file", file);
  }
  out << object << '\n';
}

void PrintPlain(std::ostream& out, const InputAnalysis& analysis, bool with_header) {
  if (with_header) {
    out << "== " << EscapeControls(analysis.input);
    if (analysis.train) out << ", train " << *analysis.train;
    if (!analysis.name.empty()) out << " " << EscapeControls(analysis.name);
    out << " ==\n";
  }
  if (analysis.converted) out << analysis.durations() << '\n';
  if (analysis.durations().empty()) return;
  std::string summary = SummaryText(analysis.record);
  for (char& c : summary) {
    if (c == '\r') c = '\n';
  }
  out << summary << '\n';
  out << "Logic   : " << analysis.record.Logic << '\n';
  out << "LogicHex: " << analysis.record.LogicHex << '\n';
  if (analysis.carrier_hz)
    out << "Carrier : " << FormatFixed(*analysis.carrier_hz / 1000.0, 1) << " kHz\n";
  for (const CodeRun& run : CodeRuns(analysis.codes)) {
    out << "Code    : " << RunText(run) << '\n';
    if (!run.code.repeat) out << "Fields  : " << FieldsText(run.code) << '\n';
  }
}

void PrintUnreadableJson(std::ostream& out, const std::string& input, const std::string& error) {
  out << JsonObject()
             .Text("input", input)
             .TextList("errors", {error})
             .ObjectList("codes", {})
             .ToString()
      << '\n';
}

}  // namespace tavik::cli
