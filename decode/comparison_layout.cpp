// Laying out a comparison of captures as aligned text.
#include "decode/comparison_layout.h"

#include <algorithm>

#include "base/number_format.h"
#include "base/text.h"

namespace tavik {
namespace {

constexpr std::size_t kLongestName = 40;
constexpr std::size_t kFramesInSummary = 3;
const std::string kMarkerLabel = "differs";
const std::string kColumnGap = "  ";

std::size_t CodePoints(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  }));
}

std::string Padded(const std::string& text, std::size_t width) {
  const std::size_t length = CodePoints(text);
  return length >= width ? text : text + std::string(width - length, ' ');
}

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

const FrameBits* FrameOf(const DecodedCapture& capture, std::size_t index) {
  return index < capture.frames.size() ? &capture.frames[index] : nullptr;
}

// The bit places where a later part of the frame begins in any capture.
std::vector<bool> PartStarts(std::span<const DecodedCapture> captures, std::size_t index,
                             std::size_t longest) {
  std::vector<bool> starts(longest, false);
  for (const DecodedCapture& capture : captures) {
    const FrameBits* frame = FrameOf(capture, index);
    if (!frame) continue;
    for (const FramePart& part : frame->later_parts) {
      if (part.bit < longest) starts[part.bit] = true;
    }
  }
  return starts;
}

// The column of each bit place in the bits field: a space between bytes, a bar
// where a part begins, and the field's width.
std::vector<std::size_t> BitColumns(const std::vector<bool>& part_starts, std::size_t& width) {
  std::vector<std::size_t> columns(part_starts.size());
  std::size_t column = 0;
  for (std::size_t place = 0; place < part_starts.size(); ++place) {
    if (place > 0 && (place % 8 == 0 || part_starts[place])) ++column;
    columns[place] = column++;
  }
  width = column;
  return columns;
}

class LineMarker {
 public:
  explicit LineMarker(std::vector<MarkedSpan>& spans) : spans_(spans) {}
  void Mark(std::size_t line, std::size_t column, std::size_t length) {
    if (!spans_.empty()) {
      MarkedSpan& last = spans_.back();
      if (last.line == line && last.column + last.length == column) {
        last.length += length;
        return;
      }
    }
    spans_.push_back({line, column, length});
  }

 private:
  std::vector<MarkedSpan>& spans_;
};

void LayOutFrameBits(std::span<const std::string> names, std::span<const DecodedCapture> captures,
                     std::size_t index, const FrameComparison& comparison, std::size_t name_width,
                     ComparisonLayout& out) {
  const std::size_t longest = comparison.bit_differs.size();
  const std::vector<bool> part_starts = PartStarts(captures, index, longest);
  std::size_t bits_width = 0;
  const std::vector<std::size_t> columns = BitColumns(part_starts, bits_width);
  const std::size_t byte_count = (longest + 7) / 8;
  const std::size_t bits_at = name_width + kColumnGap.size();
  const std::size_t bytes_at = bits_at + bits_width + kColumnGap.size();

  std::string heading = "Frame " + std::to_string(index + 1) + ": ";
  heading += comparison.differing_bits == 0
                 ? std::string("the same bits")
                 : (comparison.differing_bits == 1 ? "bit " : "bits ") +
                       PlacesText(comparison.bit_differs) +
                       (comparison.differing_bits == 1 ? " differs" : " differ");
  out.bit_lines.push_back(std::move(heading));

  LineMarker marker(out.bit_marks);
  const auto mark_places = [&](std::size_t line) {
    for (std::size_t place = 0; place < longest; ++place) {
      if (comparison.bit_differs[place]) marker.Mark(line, bits_at + columns[place], 1);
    }
    for (std::size_t byte = 0; byte < byte_count; ++byte) {
      if (comparison.byte_differs[byte] != 0) marker.Mark(line, bytes_at + 3 * byte, 2);
    }
  };
  const auto fill_separators = [&](std::string& field) {
    for (std::size_t place = 1; place < longest; ++place) {
      if (part_starts[place]) field[columns[place] - 1] = '|';
    }
  };

  for (std::size_t c = 0; c < captures.size(); ++c) {
    const FrameBits* frame = FrameOf(captures[c], index);
    std::string bits(bits_width, ' ');
    fill_separators(bits);
    for (std::size_t place = 0; place < longest; ++place) {
      bits[columns[place]] = frame && place < frame->bits.size() ? frame->bits[place] : '-';
    }
    std::string bytes;
    for (std::size_t byte = 0; byte < byte_count; ++byte) {
      if (byte > 0) bytes += ' ';
      bytes += frame && byte < frame->bytes.size() ? FormatHexByte(frame->bytes[byte]) : "--";
    }
    std::string line = Padded(names[c], name_width) + kColumnGap + bits + kColumnGap + bytes;
    if (frame && frame->code) line += kColumnGap + CodeText(*frame->code);
    if (frame && !frame->error.empty()) line += kColumnGap + frame->error;
    out.bit_lines.push_back(std::move(line));
    mark_places(out.bit_lines.size() - 1);
  }

  if (comparison.differing_bits == 0) return;
  std::string bits(bits_width, ' ');
  std::string bytes(byte_count == 0 ? 0 : 3 * byte_count - 1, ' ');
  for (std::size_t place = 0; place < longest; ++place) {
    if (comparison.bit_differs[place]) bits[columns[place]] = '^';
  }
  for (std::size_t byte = 0; byte < byte_count; ++byte) {
    if (comparison.byte_differs[byte] != 0) bytes.replace(3 * byte, 2, "^^");
  }
  std::string line = Padded(kMarkerLabel, name_width) + kColumnGap + bits + kColumnGap + bytes;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out.bit_lines.push_back(std::move(line));
  mark_places(out.bit_lines.size() - 1);
}

void LayOutFrameDurations(std::span<const DecodedCapture> captures, std::size_t index,
                          const FrameComparison& comparison, ComparisonLayout& out) {
  for (std::size_t place = 0; place < comparison.duration_differs.size(); ++place) {
    ComparedDurationRow row;
    row.frame = index;
    row.place = place;
    row.differs = comparison.duration_differs[place];
    row.ms.reserve(captures.size());
    for (const DecodedCapture& capture : captures) {
      const FrameBits* frame = FrameOf(capture, index);
      if (frame && place < frame->count) {
        row.ms.emplace_back(capture.durations_ms[frame->first + place]);
      } else {
        row.ms.emplace_back(std::nullopt);
      }
    }
    out.durations.push_back(std::move(row));
  }
}

std::string Summary(std::size_t captures, const Comparison& comparison) {
  std::string text = Plural(captures, "capture", "captures");
  std::size_t listed = 0;
  std::size_t unlisted = 0;
  for (std::size_t index = 0; index < comparison.frames.size(); ++index) {
    const FrameComparison& frame = comparison.frames[index];
    if (frame.differing_bits == 0) continue;
    if (listed == kFramesInSummary) {
      ++unlisted;
      continue;
    }
    ++listed;
    text += "; frame " + std::to_string(index + 1) + ": " +
            (frame.differing_bits == 1 ? "bit " : "bits ") + PlacesText(frame.bit_differs) +
            (frame.differing_bits == 1 ? " differs" : " differ");
  }
  if (unlisted > 0) text += "; " + Plural(unlisted, "more frame differs", "more frames differ");
  if (listed == 0) text += captures < 2 ? "; nothing to compare" : "; the same bits";
  if (captures >= 2) {
    text += "; " +
            (comparison.differing_durations == 0
                 ? std::string("no duration differs")
                 : Plural(comparison.differing_durations, "duration differs", "durations differ"));
  }
  return text;
}

std::string DifferingBits(const Comparison& comparison) {
  std::string text;
  for (std::size_t index = 0; index < comparison.frames.size(); ++index) {
    const FrameComparison& frame = comparison.frames[index];
    if (frame.differing_bits == 0) continue;
    if (!text.empty()) text += "; ";
    text += "frame " + std::to_string(index + 1) + ": " +
            (frame.differing_bits == 1 ? "bit " : "bits ") + PlacesText(frame.bit_differs);
  }
  return text.empty() ? "none" : text;
}

}  // namespace

std::string PlacesText(const std::vector<bool>& marked) {
  std::string text;
  const auto add = [&text](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
  std::size_t place = 0;
  while (place < marked.size()) {
    if (!marked[place]) {
      ++place;
      continue;
    }
    std::size_t end = place;
    while (end + 1 < marked.size() && marked[end + 1]) ++end;
    if (end - place >= 2) {
      add(std::to_string(place) + '-' + std::to_string(end));
    } else {
      for (std::size_t p = place; p <= end; ++p) add(std::to_string(p));
    }
    place = end + 1;
  }
  return text;
}

std::string DurationCell(double ms, std::size_t place) {
  return MarkLetters[place % 2 == 0 ? 1 : 0] + FormatFixed(ms, 2);
}

std::vector<std::string> DurationRowCells(const ComparedDurationRow& row) {
  std::vector<std::string> cells = {std::to_string(row.frame + 1), std::to_string(row.place)};
  cells.reserve(2 + row.ms.size());
  for (const std::optional<double>& ms : row.ms) {
    cells.push_back(ms ? DurationCell(*ms, row.place) : std::string("-"));
  }
  return cells;
}

ComparisonLayout LayOutComparison(std::span<const std::string> names,
                                  std::span<const DecodedCapture> captures,
                                  const Comparison& comparison) {
  ComparisonLayout layout;
  layout.summary = Summary(captures.size(), comparison);
  layout.differing_bits = DifferingBits(comparison);
  std::vector<std::string> shown;
  shown.reserve(names.size());
  std::size_t name_width = kMarkerLabel.size();
  for (const std::string& name : names) {
    shown.push_back(ElideText(EscapeControls(name), kLongestName));
    name_width = std::max(name_width, CodePoints(shown.back()));
  }
  for (std::size_t index = 0; index < comparison.frames.size(); ++index) {
    LayOutFrameBits(shown, captures, index, comparison.frames[index], name_width, layout);
    LayOutFrameDurations(captures, index, comparison.frames[index], layout);
  }
  return layout;
}

std::string ComparisonText(std::span<const std::string> names, const ComparisonLayout& layout) {
  std::string text = layout.summary + "\n\n";
  for (const std::string& line : layout.bit_lines) text += line + '\n';
  text += "\nframe\tduration";
  for (const std::string& name : names) text += '\t' + EscapeControls(name);
  text += "\tdiffers\n";
  for (const ComparedDurationRow& row : layout.durations) {
    for (const std::string& cell : DurationRowCells(row)) text += cell + '\t';
    text += row.differs ? "^\n" : "\n";
  }
  return text;
}

}  // namespace tavik
