// The face of the graph's labels.
#pragma once

#include <QFont>
#include <QString>

namespace tavik {

// "Arial Narrow" where it is installed, else Liberation Sans Narrow, named
// explicitly rather than left to the font matcher's guess.
[[nodiscard]] QString GraphFontFamily();

// The graph's label font: that face, bold, `points` in size.
[[nodiscard]] QFont GraphFont(int points);

}  // namespace tavik
