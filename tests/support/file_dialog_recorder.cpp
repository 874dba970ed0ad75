// FileDialogRecorder.
#include "support/file_dialog_recorder.h"

#include <gtest/gtest.h>

namespace tavik::testing {

FileDialogRecorder::FileDialogRecorder(FakePrompts& prompts) : prompts_(prompts) {
  prompts_.AnswerFileDialogs([this](const FileDialogRequest& request) {
    requests_.push_back(request);
    if (answers_.empty()) return FileDialogChoice{};
    FileDialogChoice answer = answers_.front();
    answers_.pop_front();
    if (answer.filter.isEmpty()) answer.filter = request.filter.section(QStringLiteral(";;"), 0, 0);
    return answer;
  });
}

FileDialogRecorder::~FileDialogRecorder() {
  prompts_.FailOnFileDialogs();
}

}  // namespace tavik::testing
