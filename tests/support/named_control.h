// Reaching a window's controls as a user or a screen reader does: by the
// accessible name each control carries, or a menu item by its caption.
#pragma once

#include <QAction>
#include <QList>
#include <QString>
#include <QWidget>
#include <stdexcept>

namespace tavik::testing {

// The one control of type T inside `window` named `name`. A name that is
// missing or used twice is a fault of the window: it throws, which fails the test.
template <class T>
T& Named(const QWidget& window, const QString& name) {
  T* found = nullptr;
  for (T* control : window.findChildren<T*>()) {
    if (control->accessibleName() != name) continue;
    if (found != nullptr) throw std::logic_error("two controls named " + name.toStdString());
    found = control;
  }
  if (found == nullptr) throw std::logic_error("no control named " + name.toStdString());
  return *found;
}

// The item of `window`'s menus whose caption, without its mnemonic marker, is `caption`.
inline QAction& ItemCaptioned(const QWidget& window, const QString& caption) {
  for (QAction* item : window.findChildren<QAction*>()) {
    if (QString(item->text()).remove(QChar('&')) == caption) return *item;
  }
  throw std::logic_error("no menu item " + caption.toStdString());
}

}  // namespace tavik::testing
