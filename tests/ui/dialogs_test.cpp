// Message boxes and file dialogs through the prompts, as real boxes and dialogs
// offscreen, and the standard error report.
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "base/errors.h"
#include "support/box_recorder.h"
#include "support/config_home.h"
#include "support/file_dialog_recorder.h"
#include "ui/file_dialogs.h"

namespace tavik {
namespace {

using testing::BoxRecorder;
using testing::FileDialogRecorder;

TEST(Dialogs, BoxesReachThePromptsWithTheirTextUnchanged) {
  testing::FakePrompts prompts;
  BoxRecorder boxes(prompts);
  boxes.AnswerNext(IDYES);
  EXPECT_EQ(prompts.InfoBox("a\rb"), IDOK);
  EXPECT_EQ(prompts.ErrorBox("e"), IDOK);
  EXPECT_EQ(prompts.QuestionBox("Are you sure?"), IDYES);
  EXPECT_EQ(prompts.QuestionBox("Are you sure?"), IDNO);
  ASSERT_EQ(boxes.boxes().size(), 4u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::kInformation);
  EXPECT_EQ(boxes.boxes()[0].text, "a\rb");
  EXPECT_EQ(boxes.boxes()[1].kind, BoxKind::kError);
  EXPECT_EQ(boxes.boxes()[2].kind, BoxKind::kQuestion);
}

TEST(Dialogs, UncaughtCommandErrorsGoToTheStandardReport) {
  testing::FakePrompts prompts;
  BoxRecorder boxes(prompts);
  bool after_error = false;
  prompts.RunGuarded([&] {
    throw CommandError("'4,5' is not a valid floating point value");
    after_error = true;
  });
  prompts.RunGuarded([] { throw std::runtime_error("Unable to write to /x.ird"); });
  EXPECT_FALSE(after_error);
  EXPECT_EQ(boxes.Texts(BoxKind::kStandardError),
            std::vector<QString>(
                {"'4,5' is not a valid floating point value", "Unable to write to /x.ird"}));
}

TEST(Dialogs, BeepGoesThroughThePrompts) {
  testing::FakePrompts prompts;
  BoxRecorder boxes(prompts);
  prompts.Beep();
  prompts.Beep();
  EXPECT_EQ(boxes.beeps(), 2);
}

// A real box as the user sees it, read while it is open.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool on_top = false;
  bool modal = false;
};

// Shows a real box through `show`, reads it, and closes it with `press`.
SeenBox ShowRealBox(const std::function<int(Prompts&)>& show, QMessageBox::StandardButton press,
                    int& code) {
  QtPrompts real{QString()};
  SeenBox seen;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = {box->windowTitle(),
            box->text(),
            box->icon(),
            box->standardButtons(),
            box->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
            box->windowModality() == Qt::ApplicationModal};
    box->button(press)->click();
  });
  // A box the first look missed must not hang the test.
  QTimer::singleShot(3000, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) box->reject();
    }
  });
  code = show(real);
  return seen;
}

TEST(Dialogs, RealBoxesShowTheirCaptionIconButtonsAndLines) {
  const struct {
    const char* name;
    std::function<int(Prompts&)> show;
    const char* title;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton press;
    int code;
  } cases[] = {
      {"info", [](Prompts& p) { return p.InfoBox("Tavik\r\rline"); }, "Information",
       QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, IDOK},
      {"error", [](Prompts& p) { return p.ErrorBox("Tavik\r\rline"); }, "Error",
       QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
      {"question yes", [](Prompts& p) { return p.QuestionBox("Tavik\r\rline"); }, "Question",
       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
      {"question no", [](Prompts& p) { return p.QuestionBox("Tavik\r\rline"); }, "Question",
       QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
      {"standard error",
       [](Prompts& p) {
         p.ShowStandardError("Tavik\r\rline");
         return IDOK;
       },
       kApplicationTitle, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int code = 0;
    const SeenBox seen = ShowRealBox(c.show, c.press, code);
    EXPECT_EQ(seen.title, c.title);
    EXPECT_EQ(seen.text, "Tavik\n\nline");  // a carriage return starts a line
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.buttons);
    EXPECT_TRUE(seen.on_top);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(code, c.code);
  }
}

TEST(Dialogs, AHugeTextKeepsTheBoxOnTheScreenAndTheWholeTextInItsDetails) {
  // The bits of a long train, as "Show logic" shows them.
  QString text = "Logic: ";
  for (int i = 0; i < 5000; ++i) text += "01101100 ";
  QtPrompts real{QString()};
  QString details;
  QString shown;
  int height = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    details = box->detailedText();
    shown = box->text();
    height = box->height();
    box->button(QMessageBox::Ok)->click();
  });
  QTimer::singleShot(3000, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
  });
  real.InfoBox(text);
  EXPECT_EQ(details, text);
  EXPECT_TRUE(shown.startsWith("Logic: 01101100 01101100"));
  EXPECT_TRUE(shown.endsWith("..."));
  EXPECT_GT(height, 0);
  EXPECT_LE(height, QApplication::primaryScreen()->availableGeometry().height());
}

// What a window asks reaches the prompts whole, starting in the program's
// folder; a save without a suffix gets the default one, anything else comes
// back as chosen, a cancel as an empty text.
TEST(FileDialogs, RequestsReachThePromptsAndOnlySavesGetTheDefaultSuffix) {
  testing::FakePrompts prompts("/program");
  FileDialogRecorder dialogs(prompts);
  struct Case {
    bool save;
    QString chosen;
    QString returned;
  };
  const Case cases[] = {
      {true, "/tmp/a", "/tmp/a.ird"},
      {true, "/tmp/a.txt", "/tmp/a.txt"},
      {true, "/tmp/v1.2/a", "/tmp/v1.2/a.ird"},
      {true, "", ""},
      {false, "/tmp/a", "/tmp/a"},
      {false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    dialogs.ChooseNext(c.chosen);
    const QString returned =
        c.save ? prompts.ChooseSaveFile(nullptr, "Save", "Timing files (*.ird)", "ird")
               : prompts.ChooseOpenFile(nullptr, "Open", "Timing files (*.ird)");
    EXPECT_EQ(returned, c.returned);
    const FileDialogRequest& asked = dialogs.requests().back();
    EXPECT_EQ(asked.kind, c.save ? FileDialogKind::kSave : FileDialogKind::kOpen);
    EXPECT_EQ(asked.title, c.save ? "Save" : "Open");
    EXPECT_EQ(asked.filter, "Timing files (*.ird)");
    EXPECT_EQ(asked.default_suffix, c.save ? "ird" : "");
    EXPECT_EQ(asked.start_dir, "/program");
  }
}

// A save in one of several formats hands the chosen filter back; that filter's
// suffix goes on a name typed without one, the default only where it names none.
TEST(FileDialogs, ChosenFilterComesBackAndGivesItsSuffix) {
  testing::FakePrompts prompts;
  FileDialogRecorder dialogs(prompts);
  const QString filter = "Text (*.txt);;Pronto hex (*.pronto);;All files (*)";
  struct Case {
    QString chosen;
    QString filter;  // empty: the dialog's first
    QString returned;
    QString returned_filter;
  };
  const Case cases[] = {
      {"/tmp/a", "Pronto hex (*.pronto)", "/tmp/a.pronto", "Pronto hex (*.pronto)"},
      {"/tmp/a", "All files (*)", "/tmp/a.txt", "All files (*)"},
      {"/tmp/a.conf", "Pronto hex (*.pronto)", "/tmp/a.conf", "Pronto hex (*.pronto)"},
      {"/tmp/a", "", "/tmp/a.txt", "Text (*.txt)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.chosen + " " + c.filter).toStdString());
    dialogs.ChooseNext(c.chosen, c.filter);
    const FileDialogChoice choice =
        prompts.ChooseSaveFileAndFilter(nullptr, "Export", filter, "txt");
    EXPECT_EQ(choice.path, c.returned);
    EXPECT_EQ(choice.filter, c.returned_filter);
  }
  for (const auto& [entry, suffix] : std::vector<std::pair<QString, QString>>{
           {"*.ird (*.ird)", "ird"},
           {"*.* (*)", ""},
           {"Archives (*.tar.gz *.zip)", "tar.gz"},
           {"Sources (*.[ch])", ""},
           {"", ""},
       }) {
    EXPECT_EQ(SuffixOfFilter(entry), suffix) << entry.toStdString();
  }
}

// The real dialog: a name typed without a suffix after choosing a filter comes
// back with that filter's suffix, so the name the dialog checks before replacing
// a file is the name that is written.
TEST(FileDialogs, RealDialogGivesTheChosenFiltersSuffix) {
  const QString folder = QDir::tempPath();
  QtPrompts real(folder);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    auto* types = dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
    auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
    if (types == nullptr || name == nullptr) return;
    seen = true;
    // What a user's choice emits.
    types->setCurrentIndex(1);
    emit types->activated(1);
    emit types->textActivated(types->itemText(1));
    name->setText("tv-export-test");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QTimer::singleShot(3000, [] {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();
    }
  });
  const FileDialogChoice choice =
      real.ChooseSaveFileAndFilter(nullptr, "Export", "Text (*.txt);;Pronto hex (*.pronto)", "txt");
  ASSERT_TRUE(seen);
  EXPECT_EQ(choice.path, QDir(folder).filePath("tv-export-test.pronto"));
  EXPECT_EQ(choice.filter, "Pronto hex (*.pronto)");
}

// The first time a kind of file starts in the program's folder; afterwards in the folder last used
// for that kind, kept in the window-state file. A save offers the name of the file opened last.
TEST(FileDialogs, EachKindComesBackToItsLastFolderAndASaveOffersTheFileOpenedLast) {
  const testing::ConfigHome config;
  const testing::TempDir files;
  const QString captures = QString::fromStdString(files.File("captures"));
  const QString exports = QString::fromStdString(files.File("exports"));
  std::filesystem::create_directories(captures.toStdString());
  std::filesystem::create_directories(exports.toStdString());
  testing::FakePrompts prompts("/program");
  FileDialogRecorder dialogs(prompts);
  const auto open = [&prompts] {
    return prompts.ChooseOpenFile(nullptr, "Open", "*.ird", "Timing");
  };
  const auto save = [&prompts] {
    return prompts.ChooseSaveFile(nullptr, "Save", "*.ird", "ird", "Timing");
  };
  const auto export_to = [&prompts] {
    return prompts.ChooseSaveFile(nullptr, "Export", "*.conf", "conf", "Exports");
  };

  save();  // cancelled: nothing is kept
  EXPECT_EQ(dialogs.requests().back().start_dir, "/program");
  EXPECT_EQ(dialogs.requests().back().suggested_name, "");

  dialogs.ChooseNext(captures + "/tv.remote.ird");
  open();
  EXPECT_EQ(dialogs.requests().back().start_dir, "/program");
  EXPECT_EQ(dialogs.requests().back().suggested_name, "");  // opens suggest nothing
  save();
  EXPECT_EQ(dialogs.requests().back().start_dir, captures);
  EXPECT_EQ(dialogs.requests().back().suggested_name, "tv.remote.ird");
  // Another kind keeps its own folder, and names the file opened last for its own suffix.
  dialogs.ChooseNext(exports + "/tv");
  EXPECT_EQ(export_to(), exports + "/tv.conf");
  EXPECT_EQ(dialogs.requests().back().start_dir, "/program");
  EXPECT_EQ(dialogs.requests().back().suggested_name, "tv.remote.conf");
  export_to();
  EXPECT_EQ(dialogs.requests().back().start_dir, exports);
  open();
  EXPECT_EQ(dialogs.requests().back().start_dir, captures);

  // Kept in the window-state file, for the next run.
  const std::string state = testing::TempDir::Read(config.StateFile());
  EXPECT_NE(state.find("[FileDialogs]"), std::string::npos) << state;
  EXPECT_NE(state.find(exports.toStdString()), std::string::npos) << state;

  // A folder that is gone sends the dialog back to the first time's folder.
  std::filesystem::remove_all(captures.toStdString());
  save();
  EXPECT_EQ(dialogs.requests().back().start_dir, "/program");
}

}  // namespace
}  // namespace tavik
