// What assistive technology (a screen reader) is told beyond Qt's defaults.
#pragma once

#include <QString>

class QLabel;

namespace tavik {

// Top-level windows made from a plain QWidget (the Decode Line window, the graph
// windows) are announced as windows, as a QMainWindow is, instead of as a plain
// panel. Such a class asks for it in its declaration, after Q_OBJECT:
//   Q_CLASSINFO("AccessibleRole", "Window")
// Installs itself once; call it before such a window is made.
void AnnounceWindowsAsWindows();

// Shows `text` in a label and hands it to assistive technology as the label's
// description. A label with an accessible name is read by that name alone, so
// without this its value (a status panel's port, the statistics) never reaches
// the reader.
void SetLabelText(QLabel* label, const QString& text);

}  // namespace tavik
