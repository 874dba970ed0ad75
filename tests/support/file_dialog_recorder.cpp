// FileDialogRecorder.
#include "support/file_dialog_recorder.h"

#include <gtest/gtest.h>

namespace tavik::testing {

FileDialogRecorder::FileDialogRecorder() {
  SetFileDialogHook([this](const FileDialogRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return FileDialogChoice{};
    FileDialogChoice answer = answers_.front();
    answers_.pop_front();
    if (answer.filter.isEmpty()) answer.filter = request.filter.section(QStringLiteral(";;"), 0, 0);
    return answer;
  });
}

FileDialogRecorder::~FileDialogRecorder() {
  FailOnUnexpectedFileDialogs();
}

void FailOnUnexpectedFileDialogs() {
  SetFileDialogHook([](const FileDialogRequest& request) {
    ADD_FAILURE() << "unexpected file dialog: " << request.title.toStdString();
    return FileDialogChoice{};
  });
}

}  // namespace tavik::testing
