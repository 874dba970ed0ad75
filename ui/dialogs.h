// The kinds of message box, their button codes, and the real box as Qt shows it.
#pragma once

#include <QString>

namespace tavik {

// The application's title; also the caption of the standard error box.
inline constexpr const char* kApplicationTitle = "<Tavik>";

// The button codes the callers compare with.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum class BoxKind { kInformation, kError, kQuestion, kStandardError };

// Shows a modal box of `kind`, kept above all other windows (a carriage return
// breaks a line), and returns the code of the button that closed it: IDYES or
// IDNO for a question, IDOK otherwise. Window thread only.
int ShowMessageBox(BoxKind kind, const QString& text);

}  // namespace tavik
