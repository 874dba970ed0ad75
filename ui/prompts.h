// What the program shows the user and asks of them: the message boxes, the
// standard error report, the beep and the file choices. One run owns one and
// hands it to its windows; tests hand them one that answers for the user.
#pragma once

#include <QString>
#include <functional>
#include <utility>

#include "ui/dialogs.h"
#include "ui/file_dialogs.h"

class QWidget;

namespace tavik {

class Prompts {
 public:
  // `program_dir` is where a file dialog starts the first time.
  explicit Prompts(QString program_dir) : program_dir_(std::move(program_dir)) {}
  virtual ~Prompts() = default;
  Prompts(const Prompts&) = delete;
  Prompts& operator=(const Prompts&) = delete;

  // Modal, kept above all other windows; window thread only. A carriage return
  // breaks a line.
  int InfoBox(const QString& text) { return ShowBox(BoxKind::kInformation, text); }
  int ErrorBox(const QString& text) { return ShowBox(BoxKind::kError, text); }
  int QuestionBox(const QString& text) {
    return ShowBox(BoxKind::kQuestion, text);
  }  // IDYES or IDNO
  // The application's standard error box, for a command that ended on an error
  // it does not handle itself (a number that does not parse, a file that cannot
  // be written).
  void ShowStandardError(const QString& message) { ShowBox(BoxKind::kStandardError, message); }
  // Runs a command, turning any escaping exception into the standard error report.
  void RunGuarded(const std::function<void()>& command);

  // The system's default beep.
  virtual void Beep() = 0;

  // Asks for a file to write; the chosen path, or an empty text when the user
  // cancelled. The rules of ChooseFile apply; `remember_as` names the kind of
  // file whose folder is remembered (empty for none).
  QString ChooseSaveFile(QWidget* parent, const QString& title, const QString& filter,
                         const QString& default_suffix, const QString& remember_as = {});
  // ChooseSaveFile for a file that can be written in several formats, one
  // filter each: also returns the chosen filter, which decides the format.
  FileDialogChoice ChooseSaveFileAndFilter(QWidget* parent, const QString& title,
                                           const QString& filter, const QString& default_suffix,
                                           const QString& remember_as = {});
  // Asks for an existing file to read; its path, or an empty text when cancelled.
  QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                         const QString& remember_as = {});

 protected:
  // Shows the box exactly as the program made it; the code of the button that closed it.
  virtual int ShowBox(BoxKind kind, const QString& text) = 0;
  // Answers a request whose start folder and suggested name are settled; an
  // empty path for a cancel.
  virtual FileDialogChoice AskForFile(QWidget* parent, const FileDialogRequest& request) = 0;

 private:
  FileDialogChoice Choose(QWidget* parent, FileDialogKind kind, const QString& title,
                          const QString& filter, const QString& default_suffix,
                          const QString& remember_as);

  QString program_dir_;
};

// The real boxes, beep and dialogs, as Qt shows them.
class QtPrompts final : public Prompts {
 public:
  using Prompts::Prompts;
  void Beep() override;

 protected:
  int ShowBox(BoxKind kind, const QString& text) override;
  FileDialogChoice AskForFile(QWidget* parent, const FileDialogRequest& request) override;
};

}  // namespace tavik
