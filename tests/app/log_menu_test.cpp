// The log's context menu (copy, select all, clear, save) and its scrolling as
// lines arrive, on real widgets offscreen.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <filesystem>

#include "app/main_window.h"
#include "app/program.h"
#include "support/box_recorder.h"
#include "support/file_dialog_recorder.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

namespace tavik {
namespace {

using testing::BoxRecorder;
using testing::FileDialogRecorder;
using testing::FileSizeLimit;
using testing::TempDir;

// The main window and what it is made with.
struct Window {
  testing::TestProgram program;
  MainWindow& form = program.Main();
  [[nodiscard]] QAction* Item(const char* caption) const {
    return form.Item(QString::fromLatin1(caption));
  }
};

// Selects the log's text from `from` up to `to` (character positions).
void Select(QPlainTextEdit* log, int from, int to) {
  QTextCursor cursor(log->document());
  cursor.setPosition(from);
  cursor.setPosition(to, QTextCursor::KeepAnchor);
  log->setTextCursor(cursor);
}

TEST(LogMenu, CopyGivesTheSelectionEvenAfterNewLinesArrive) {
  Window window;
  MainWindow& form = window.form;
  form.AddLog("S: 10B");
  form.AddLog("R: 12 34");
  form.AddLog("R: 56 78");
  QApplication::clipboard()->clear();
  EXPECT_FALSE(window.Item("Copy")->isEnabled()) << "nothing is selected yet";

  // "R: 56 78\nR: 12 34\nS: 10B\n": from "78" to "12" inclusive.
  Select(&form.Log(), 6, 14);
  EXPECT_TRUE(window.Item("Copy")->isEnabled());
  window.Item("Copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "78\nR: 12");

  // The selection stays on its text while newer lines push it down.
  form.AddLog("R: 9A BC");
  QApplication::clipboard()->clear();
  window.Item("Copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "78\nR: 12");

  window.Item("Select All")->trigger();
  window.Item("Copy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "R: 9A BC\nR: 56 78\nR: 12 34\nS: 10B\n");
}

TEST(LogMenu, ClearAsksAndEmptiesOnlyOnYes) {
  struct Case {
    int answer;
    bool emptied;
  };
  for (const Case c : {Case{IDNO, false}, Case{IDYES, true}}) {
    SCOPED_TRACE(c.answer);
    Window window;
    testing::BoxRecorder boxes(window.program.prompts);
    boxes.AnswerNext(c.answer);
    MainWindow& form = window.form;
    form.AddLog("A");
    form.AddLog("B");
    window.Item("Clear log")->trigger();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::kQuestion);
    EXPECT_EQ(boxes.boxes()[0].text, "Clear the log?");
    EXPECT_EQ(form.Log().toPlainText(), c.emptied ? "" : "B\nA\n");

    // The log goes on working after a clear.
    form.AddLog("C");
    EXPECT_TRUE(form.Log().toPlainText().startsWith("C\n"));
  }
}

TEST(LogMenu, SaveWritesTheLogAsShownInUtf8) {
  TempDir dir;
  Window window;
  FileDialogRecorder dialogs(window.program.prompts);
  MainWindow& form = window.form;
  form.AddLog("S: 10B");
  form.AddLog(QStringLiteral("21.125 \u00b0C"));
  form.AddLog("R: 01 02");

  // A name without a suffix gets ".txt", as the dialog would give it.
  dialogs.ChooseNext(QString::fromStdString(dir.File("session")));
  window.Item("Save log as...")->trigger();
  ASSERT_EQ(dialogs.requests().size(), 1u);
  const FileDialogRequest& asked = dialogs.requests()[0];
  EXPECT_EQ(asked.kind, FileDialogKind::kSave);
  EXPECT_FALSE(asked.title.isEmpty());
  EXPECT_EQ(asked.filter, "Text files (*.txt);;All files (*)");
  EXPECT_EQ(asked.default_suffix, "txt");
  EXPECT_EQ(TempDir::Read(dir.File("session.txt")),
            "R: 01 02\n21.125 \xc2\xb0"
            "C\nS: 10B\n");

  // Saving over an existing file replaces it whole; a cancel writes nothing.
  form.AddLog("R: 03");
  dialogs.ChooseNext(QString::fromStdString(dir.File("session.txt")));
  window.Item("Save log as...")->trigger();
  EXPECT_TRUE(TempDir::Read(dir.File("session.txt")).starts_with("R: 03\nR: 01 02\n"));
  window.Item("Save log as...")->trigger();  // nothing queued: the user cancels
  EXPECT_EQ(dialogs.requests().size(), 3u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

TEST(LogMenu, FailedSaveReportsThePathAndKeepsTheOldFile) {
  TempDir dir;
  const std::string old_text = "an older log\n";
  const std::string existing = dir.Write("old.txt", old_text);
  const std::string missing_folder = dir.File("no/such/folder/log.txt");
  Window window;
  MainWindow& form = window.form;
  // More than the file size limit below allows.
  for (int i = 0; i < 500; ++i) form.AddLog("R: 00 01 02 03 04 05 06 07 08 09");

  for (const std::string& path : {existing, missing_folder}) {
    SCOPED_TRACE(path);
    testing::BoxRecorder boxes(window.program.prompts);
    FileDialogRecorder dialogs(window.program.prompts);
    dialogs.ChooseNext(QString::fromStdString(path));
    {
      const FileSizeLimit limit(4096);
      window.Item("Save log as...")->trigger();
    }
    EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
              std::vector<QString>{QString::fromStdString("Unable to write to " + path)});
  }
  EXPECT_EQ(TempDir::Read(existing), old_text);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

// The text of the line at the top of the log's view.
std::string TopVisibleLine(const MainWindow& form) {
  return form.Log().cursorForPosition(QPoint(2, 2)).block().text().toStdString();
}

// Five new lines, one at a time or in one insertion (as a flood of received
// trains goes in).
TEST(LogScrolling, AReaderKeepsTheirPlaceAndTheTopKeepsTheNewestLine) {
  enum class Where { kTop, kMiddle, kBottom };
  for (const bool at_once : {false, true})
    for (const Where where : {Where::kTop, Where::kMiddle, Where::kBottom}) {
      SCOPED_TRACE(static_cast<int>(where));
      SCOPED_TRACE(at_once);
      Window window;
      MainWindow& form = window.form;
      form.show();
      for (int i = 0; i < 300; ++i) form.AddLog(QString::number(i));
      QApplication::processEvents();
      QScrollBar* scroll = form.Log().verticalScrollBar();
      ASSERT_GT(scroll->maximum(), 100);
      scroll->setValue(where == Where::kTop      ? 0
                       : where == Where::kMiddle ? 100
                                                 : scroll->maximum());
      QApplication::processEvents();
      const std::string top_before = TopVisibleLine(form);

      if (at_once) {
        form.AddLog("new 4\nnew 3\nnew 2\nnew 1\nnew 0");
      } else {
        for (int i = 0; i < 5; ++i) form.AddLog("new " + QString::number(i));
      }
      QApplication::processEvents();

      if (where == Where::kTop) {
        EXPECT_EQ(scroll->value(), 0);
        EXPECT_EQ(TopVisibleLine(form), "new 4");
      } else {
        EXPECT_EQ(TopVisibleLine(form), top_before);
      }
    }
}

}  // namespace
}  // namespace tavik
