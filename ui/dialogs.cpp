// Message boxes and the beep.
#include "ui/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

#include "base/text.h"

namespace tavik {
namespace {

// Beyond this a box would grow past the screen and hide its own buttons (the
// bits of a long train): the box shows the beginning and keeps the whole text
// behind "Show Details...".
constexpr std::size_t kMostBoxCharacters = 1500;

MessageBoxHook& BoxHook() {
  static MessageBoxHook hook;
  return hook;
}

BeepHook& BeepHookRef() {
  static BeepHook hook;
  return hook;
}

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

int ShowBox(BoxKind kind, const QString& text) {
  if (const auto& hook = BoxHook()) return hook(kind, text);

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

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  BoxHook() = std::move(hook);
}

int InfoBox(const QString& text) {
  return ShowBox(BoxKind::kInformation, text);
}
int ErrorBox(const QString& text) {
  return ShowBox(BoxKind::kError, text);
}
int QuestionBox(const QString& text) {
  return ShowBox(BoxKind::kQuestion, text);
}
void ShowStandardError(const QString& message) {
  ShowBox(BoxKind::kStandardError, message);
}

void RunGuarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    ShowStandardError(QString::fromStdString(error.what()));
  }
}

void SetBeepHook(BeepHook hook) {
  BeepHookRef() = std::move(hook);
}

void Beep() {
  if (const auto& hook = BeepHookRef()) {
    hook();
  } else {
    QApplication::beep();
  }
}

}  // namespace tavik
