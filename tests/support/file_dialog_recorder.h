// Records every file dialog asked for while it lives, and answers each with the
// next path queued: a test picks a file without a dialog ever opening.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "ui/file_dialogs.h"

namespace tavik::testing {

// Outside a FileDialogRecorder a file dialog fails the test at once (and is
// cancelled) instead of waiting for a choice that never comes.
void FailOnUnexpectedFileDialogs();

class FileDialogRecorder {
 public:
  FileDialogRecorder();
  ~FileDialogRecorder();  // back to FailOnUnexpectedFileDialogs
  FileDialogRecorder(const FileDialogRecorder&) = delete;
  FileDialogRecorder& operator=(const FileDialogRecorder&) = delete;

  // The path the next dialog returns, in order, and the filter chosen with it
  // (by default the request's first, as a dialog starts with that one); an
  // empty path, or none queued, cancels.
  void ChooseNext(const QString& path, const QString& filter = {}) {
    answers_.push_back({path, filter});
  }

  [[nodiscard]] const std::vector<FileDialogRequest>& requests() const { return requests_; }

 private:
  std::vector<FileDialogRequest> requests_;
  std::deque<FileDialogChoice> answers_;
};

}  // namespace tavik::testing
