// Picks the narrow bold face of the graph's labels once.
#include "graph/graph_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace tavik {

namespace {

constexpr const char* kPreferredFamily = "Arial Narrow";
constexpr const char* kNarrowFamily = "Liberation Sans Narrow";
// Where fonts-liberation puts the face, for a font setup that does not list it.
constexpr const char* kNarrowBoldFile =
    "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf";

QString PickFamily() {
  const QStringList families = QFontDatabase::families();
  if (families.contains(kPreferredFamily)) return kPreferredFamily;
  if (families.contains(kNarrowFamily)) return kNarrowFamily;
  const int id = QFontDatabase::addApplicationFont(kNarrowBoldFile);
  const QStringList loaded = QFontDatabase::applicationFontFamilies(id);
  return loaded.isEmpty() ? QString(kNarrowFamily) : loaded.first();
}

}  // namespace

QString GraphFontFamily() {
  static const QString family = PickFamily();
  return family;
}

QFont GraphFont(int points) {
  QFont font(GraphFontFamily());
  font.setBold(true);
  font.setPointSize(points);
  return font;
}

}  // namespace tavik
