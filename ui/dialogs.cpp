// The real message box.
#include "ui/dialogs.h"

#include <QMessageBox>

#include "base/text.h"

namespace tavik {
namespace {

// Beyond this a box would grow past the screen and hide its own buttons (the
// bits of a long train): the box shows the beginning and keeps the whole text
// behind "Show Details...".
constexpr std::size_t kMostBoxCharacters = 1500;

QString CaptionFor(BoxKind kind) {
  switch (kind) {
    case BoxKind::kInformation:
      return QStringLiteral("Information");
    case BoxKind::kError:
      return QStringLiteral("Error");
    case BoxKind::kQuestion:
      return QStringLiteral("Question");
    case BoxKind::kStandardError:
      break;
  }
  return QString::fromUtf8(kApplicationTitle);
}

}  // namespace

int ShowMessageBox(BoxKind kind, const QString& text) {
  QMessageBox box;
  box.setWindowTitle(CaptionFor(kind));
  // A carriage return starts a new line; the widget only breaks on line feeds.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  box.setTextFormat(Qt::PlainText);
  const std::string whole = shown.toStdString();
  if (const std::string cut = ElideText(whole, kMostBoxCharacters); cut.size() != whole.size()) {
    box.setText(QString::fromStdString(cut));
    box.setDetailedText(shown);
  } else {
    box.setText(shown);
  }
  // Setting the modality drops the stay-on-top hint, so the hint comes second.
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  switch (kind) {
    case BoxKind::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case BoxKind::kQuestion:
      box.setIcon(QMessageBox::Question);
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case BoxKind::kError:
    case BoxKind::kStandardError:
      box.setIcon(QMessageBox::Critical);
      break;
  }
  const int pressed = box.exec();
  if (kind == BoxKind::kQuestion) return pressed == QMessageBox::Yes ? IDYES : IDNO;
  return IDOK;
}

}  // namespace tavik
