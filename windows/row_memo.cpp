// The memo that shows long texts in rows.
#include "windows/row_memo.h"

#include <QFontMetricsF>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace tavik {

RowMemo::RowMemo(Split split, Join join, int design_width, QWidget* parent)
    : QPlainTextEdit(parent), split_(split), join_(join), design_width_(design_width) {}

void RowMemo::SetText(std::string_view text) {
  setPlainText(QString::fromStdString(split_(text, RowChars())));
}

void RowMemo::AppendText(std::string_view text) {
  appendPlainText(QString::fromStdString(split_(text, RowChars())));
}

std::string RowMemo::Text() const {
  return join_(toPlainText().toStdString());
}

std::size_t RowMemo::RowChars() const {
  ensurePolished();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  const qreal text_width =
      design_width_ - 2 * frameWidth() - bar - 2 * document()->documentMargin() - cursorWidth();
  const qreal advance = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
  return static_cast<std::size_t>(std::max(1.0, std::floor(text_width / advance)));
}

QMimeData* RowMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  const QString rows = textCursor().selection().toPlainText();
  data->setText(QString::fromStdString(join_(rows.toStdString())));
  return data;
}

void RowMemo::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QTextCursor cursor = textCursor();
  cursor.insertText(QString::fromStdString(split_(source->text().toStdString(), RowChars())));
  setTextCursor(cursor);
  ensureCursorVisible();
}

}  // namespace tavik
