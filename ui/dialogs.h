// Message boxes, the standard error report and the beep, behind one seam that
// tests replace so that nothing ever blocks on a real box.
#pragma once

#include <QString>
#include <functional>

namespace tavik {

// The application's title; also the caption of the standard error box.
inline constexpr const char* kApplicationTitle = "<Tavik>";

// The button codes the callers compare with.
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

enum class BoxKind { kInformation, kError, kQuestion, kStandardError };

// Receives the box exactly as the program made it (a carriage return breaks a
// line) and returns the code of the button that closed it.
using MessageBoxHook = std::function<int(BoxKind kind, const QString& text)>;
// Replaces the real boxes; an empty hook puts them back. Window thread only.
void SetMessageBoxHook(MessageBoxHook hook);

// Modal, kept above all other windows; window thread only.
int InfoBox(const QString& text);
int ErrorBox(const QString& text);
int QuestionBox(const QString& text);  // IDYES or IDNO

// The application's standard error box, for a command that ended on an error it
// does not handle itself (a number that does not parse, a file that cannot be written).
void ShowStandardError(const QString& message);

// Runs a command, turning any escaping exception into the standard error report.
void RunGuarded(const std::function<void()>& command);

// The system's default beep. Tests count beeps through this hook.
using BeepHook = std::function<void()>;
void SetBeepHook(BeepHook hook);
void Beep();

}  // namespace tavik
