// The compare window: the comparison laid out, its marks drawn.
#include "windows/capture_compare_window.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "base/text.h"
#include "ui/accessibility.h"
#include "windows/marked_rows_model.h"

namespace tavik {
namespace {

std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
  return count;
}

QStringList DurationHeaders(const std::vector<std::string>& names) {
  QStringList headers = {QStringLiteral("Frame"), QStringLiteral("Duration")};
  for (const std::string& name : names) headers << QString::fromStdString(EscapeControls(name));
  headers << QStringLiteral("Differs");
  return headers;
}

}  // namespace

CaptureCompareWindow::CaptureCompareWindow(std::vector<ComparedCapture> captures, QWidget* parent)
    : ReportWindow(QStringLiteral("Compare captures"), QStringLiteral("CompareCaptures"), parent) {
  DecodedCaptures decoded = DecodeCaptures(captures);
  names_ = std::move(decoded.names);
  layout_ = LayOutComparison(names_, decoded.captures, Compare(decoded.captures));

  summary = ValueLabel(QStringLiteral("Summary"), layout_.summary);

  bits = new QPlainTextEdit(this);
  bits->setAccessibleName(QStringLiteral("Bits and bytes"));
  bits->setReadOnly(true);
  bits->setLineWrapMode(QPlainTextEdit::NoWrap);
  bits->setTabChangesFocus(true);
  bits->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  ShowBits();

  durations_model = new MarkedRowsModel(DurationHeaders(names_), QStringLiteral("differs"), this);
  durations = AddTable(durations_model, QStringLiteral("Durations"));
  ShowDurations();

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(bits);
  split->addWidget(durations);
  split->setChildrenCollapsible(false);
  Body()->addWidget(summary);
  Body()->addWidget(split, 1);
  FinishLayout();
  setTabOrder(bits, durations);
  setTabOrder(durations, copy_button);
  setTabOrder(copy_button, close_button);
}

QString CaptureCompareWindow::Text() const {
  return QString::fromStdString(ComparisonText(names_, layout_));
}

// The lines as plain text, then each marked span coloured and bold: the
// marker row under them says the same in characters.
void CaptureCompareWindow::ShowBits() {
  std::string text;
  for (const std::string& line : layout_.bit_lines) text += line + '\n';
  bits->setPlainText(QString::fromStdString(text));
  bits->setAccessibleDescription(
      QStringLiteral("Differing bits: %1").arg(QString::fromStdString(layout_.differing_bits)));
  QTextCharFormat marked;
  marked.setBackground(kMarkedBackground);
  marked.setForeground(Qt::black);
  marked.setFontWeight(QFont::Bold);
  QTextDocument* document = bits->document();
  QTextCursor cursor(document);
  QTextBlock block = document->begin();
  std::size_t block_line = 0;
  int shift = 0;  // UTF-16 units beyond code points in the line's name
  for (const MarkedSpan& span : layout_.bit_marks) {
    if (span.line >= layout_.bit_lines.size()) continue;
    while (block_line < span.line && block.isValid()) {
      block = block.next();
      ++block_line;
    }
    if (!block.isValid()) break;
    shift = block.length() - 1 - static_cast<int>(CodePoints(layout_.bit_lines[span.line]));
    const int at = block.position() + shift + static_cast<int>(span.column);
    cursor.setPosition(at);
    cursor.setPosition(at + static_cast<int>(span.length), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(marked);
  }
}

void CaptureCompareWindow::ShowDurations() {
  std::vector<std::vector<std::string>> rows;
  std::vector<bool> marked;
  rows.reserve(layout_.durations.size());
  marked.reserve(layout_.durations.size());
  for (const ComparedDurationRow& row : layout_.durations) {
    rows.push_back(DurationRowCells(row));
    marked.push_back(row.differs);
  }
  durations_model->SetRows(std::move(rows), std::move(marked));
}

}  // namespace tavik
