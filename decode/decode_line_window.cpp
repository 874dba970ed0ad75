// The Decode Line window.
#include "decode/decode_line_window.h"

namespace tavik {

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Decode Line"));
  resize(606, 356);
  setMinimumSize(606, 356);
}

}  // namespace tavik
