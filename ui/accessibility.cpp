// The accessibility factory for plain top-level windows, and labels that hand
// their text on.
#include "ui/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaClassInfo>
#include <QWidget>

namespace tavik {
namespace {

// The class information a window class gives itself (see the header).
constexpr const char* kAccessibleRoleInfo = "AccessibleRole";
constexpr const char* kWindowRole = "Window";

// Qt asks the factories for each class of an object, most derived first, and
// gives a plain QWidget the role of a client area. This answers for the most
// derived class of a window that asks for the role in its class information,
// before Qt's own answer; every other class (a menu, a dialog) keeps Qt's.
QAccessibleInterface* WindowInterface(const QString& class_name, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  const QMetaObject* meta = object->metaObject();
  if (class_name != QLatin1String(meta->className())) return nullptr;
  const int role = meta->indexOfClassInfo(kAccessibleRoleInfo);
  if (role < 0 || qstrcmp(meta->classInfo(role).value(), kWindowRole) != 0) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!widget->isWindow()) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void AnnounceWindowsAsWindows() {
  static const bool installed = [] {
    QAccessible::installFactory(&WindowInterface);
    return true;
  }();
  (void)installed;
}

void SetLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  // Setting the description also tells a listening reader that it changed.
  label->setAccessibleDescription(text);
}

}  // namespace tavik
