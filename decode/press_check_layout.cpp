// Putting a press check into words.
#include "decode/press_check_layout.h"

#include <algorithm>
#include <numeric>

#include "base/number_format.h"
#include "base/text.h"
#include "decode/comparison_layout.h"

namespace tavik {
namespace {

std::string Ms(double ms) {
  return FormatFixed(ms, 2) + " ms";
}

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string ShownName(std::span<const std::string> names, std::size_t press) {
  return press < names.size() ? EscapeControls(names[press]) : "press " + std::to_string(press + 1);
}

std::string WidestSpreads(const PressConsistency& check) {
  std::vector<std::size_t> places(check.spread.size());
  std::iota(places.begin(), places.end(), std::size_t{0});
  const auto width = [&check](std::size_t place) {
    return check.spread[place].max_ms - check.spread[place].min_ms;
  };
  const std::size_t shown = std::min(kWidestSpreadsShown, places.size());
  std::partial_sort(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(shown),
                    places.end(), [&width](std::size_t a, std::size_t b) {
                      return width(a) > width(b) || (width(a) == width(b) && a < b);
                    });
  std::string text;
  for (std::size_t k = 0; k < shown; ++k) {
    text += (k == 0 ? "" : ", ") + std::string("duration ") + std::to_string(places[k]) + ": " +
            Ms(width(places[k]));
  }
  return text.empty() ? "none" : text;
}

}  // namespace

std::string GroupedBits(const std::string& bits) {
  std::string text;
  text.reserve(bits.size() + bits.size() / 8);
  for (std::size_t i = 0; i < bits.size(); ++i) {
    if (i > 0 && i % 8 == 0) text += ' ';
    text += bits[i];
  }
  return text;
}

PressCheckLayout LayOutPressCheck(std::span<const std::string> names, const PressConsistency& check,
                                  double tolerance_ms) {
  PressCheckLayout layout;
  const std::size_t presses = names.size();
  layout.stands_out.assign(presses, false);
  for (const PressOutlier& outlier : check.outliers) {
    if (outlier.press < presses) layout.stands_out[outlier.press] = true;
  }
  const auto standing_out = static_cast<std::size_t>(
      std::count(layout.stands_out.begin(), layout.stands_out.end(), true));

  layout.summary = Plural(presses, "press", "presses");
  if (presses == 0) {
    layout.summary += "; nothing to check";
  } else if (standing_out == 0) {
    layout.summary += "; every press agrees";
  } else {
    layout.summary += "; " + Plural(standing_out, "stands out: ", "stand out: ");
    std::string which;
    for (std::size_t p = 0; p < presses; ++p) {
      if (layout.stands_out[p]) which += (which.empty() ? "" : ", ") + ShownName(names, p);
    }
    layout.summary += which;
  }

  layout.code = check.code.empty() ? std::string("none named") : check.code;
  if (!check.code.empty()) layout.code += check.same_code ? " (every press)" : " (most presses)";
  layout.bits = GroupedBits(check.bits);
  if (!check.same_bits) layout.bits += " (most presses)";

  layout.spread_marked.assign(check.spread.size(), false);
  for (std::size_t place = 0; place < check.spread.size(); ++place) {
    layout.spread_marked[place] =
        check.spread[place].max_ms - check.spread[place].min_ms > tolerance_ms;
  }
  layout.widest = WidestSpreads(check);
  return layout;
}

std::vector<std::string> SpreadRowCells(const PressConsistency& check, std::size_t place) {
  const DurationSpread& spread = check.spread[place];
  return {std::to_string(place), DurationCell(spread.min_ms, place),
          DurationCell(spread.mean_ms, place), DurationCell(spread.max_ms, place),
          FormatFixed(spread.max_ms - spread.min_ms, 2)};
}

std::vector<std::string> OutlierRowCells(std::span<const std::string> names,
                                         const PressOutlier& outlier) {
  return {ShownName(names, outlier.press),
          outlier.place ? std::to_string(*outlier.place) : std::string("-"), outlier.what};
}

std::string PressCheckText(std::span<const std::string> names, const PressConsistency& check,
                           const PressCheckLayout& layout) {
  std::string text = layout.summary + "\nCode: " + layout.code + "\nBits: " + layout.bits +
                     "\nWidest spread: " + layout.widest + "\n\nduration\tmin\tmean\tmax\tspread\n";
  const auto add_row = [&text](const std::vector<std::string>& cells, bool marked) {
    for (std::size_t k = 0; k < cells.size(); ++k) text += (k == 0 ? "" : "\t") + cells[k];
    text += marked ? "\t^\n" : "\n";
  };
  for (std::size_t place = 0; place < check.spread.size(); ++place) {
    add_row(SpreadRowCells(check, place), layout.spread_marked[place]);
  }
  text += "\npress\tplace\twhat\n";
  for (const PressOutlier& outlier : check.outliers)
    add_row(OutlierRowCells(names, outlier), false);
  return text;
}

}  // namespace tavik
