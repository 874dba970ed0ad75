// Records every file dialog asked for while it lives, and answers each with the
// next path queued: a test picks a file without a dialog ever opening.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "support/box_recorder.h"

namespace tavik::testing {

class FileDialogRecorder {
 public:
  explicit FileDialogRecorder(FakePrompts& prompts);
  ~FileDialogRecorder();  // back to failing on a file dialog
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
  FakePrompts& prompts_;
  std::vector<FileDialogRequest> requests_;
  std::deque<FileDialogChoice> answers_;
};

}  // namespace tavik::testing
