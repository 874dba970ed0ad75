// The Captures window offscreen, through the real program: captures from the
// simulated device (through a pseudo-terminal), from files opened, dropped and
// pasted; a row selected into the Decode Line window; rows deleted and renamed
// with undo; and a remote of five keys learned, saved, reopened and exported.
#include "windows/captures_window.h"
#include "windows/capture_compare_window.h"
#include "windows/press_check_window.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QTableView>
#include <QTest>
#include <QUndoStack>
#include <QUrl>
#include <filesystem>
#include <map>

#include "decode/capture_reading.h"
#include "decode/capture_row.h"
#include "decode/capture_trains.h"
#include "decode/ir_export.h"
#include "decode/keymap_export.h"
#include "decode/protocol_recogniser.h"
#include "decode/remote_file.h"
#include "serial/serial_fixture.h"
#include "support/config_home.h"
#include "support/file_dialog_recorder.h"
#include "support/named_control.h"
#include "support/recording_prompter.h"
#include "tools/devsim/ir_capture.h"
#include "windows/decode_line_window.h"

namespace tavik::testing {
namespace {

QString Cell(const CapturesWindow& window, int row, int column) {
  return window.Model().index(row, column).data().toString();
}

std::vector<std::string> Keys(const CapturesWindow& window) {
  std::vector<std::string> keys;
  for (const CaptureRow& row : window.Model().Rows()) keys.push_back(row.key);
  return keys;
}

// The device's captures, received in its IR-code mode, become rows; its other
// answers never do.
class CapturesFromTheDevice : public SerialWindowTest {
 protected:
  CapturesWindow& Captures() { return Made().Captures(); }
  int Rows() { return static_cast<int>(Captures().Model().Rows().size()); }
};

TEST_F(CapturesFromTheDevice, ACodeCapturedInTheIrCodeModeIsARowDecodedFrameByFrame) {
  ASSERT_TRUE(Run("Open COM port"));
  // Outside the mode a burst of counts is only a log line.
  sim_.SendUnsolicited(devsim::CapturedIrCode());
  ASSERT_TRUE(EventsUntil([&] { return Log().front().startsWith("R: 01 85"); }));
  EXPECT_EQ(Rows(), 0);

  ASSERT_TRUE(Run("Dectect IR code"));
  ASSERT_TRUE(sim_.CaptureIrCode());
  ASSERT_TRUE(EventsUntil([&] { return Rows() == 1; }));
  const CapturesWindow& window = Captures();
  EXPECT_EQ(Cell(window, 0, CaptureTableModel::kSource), "device");
  EXPECT_EQ(Cell(window, 0, CaptureTableModel::kCodes), "nec:0x48");
  EXPECT_EQ(Cell(window, 0, CaptureTableModel::kBytes), "00 FF 12 ED");
  EXPECT_EQ(Cell(window, 0, CaptureTableModel::kFrames), "1");
  EXPECT_EQ(Cell(window, 0, CaptureTableModel::kDurations), "67");
  EXPECT_EQ(Cell(window, 0, CaptureTableModel::kCarrier), "");

  // A command's reply in the mode is the command's, not a capture.
  ASSERT_TRUE(Run("Get status"));
  ASSERT_TRUE(sim_.CaptureIrCode());
  ASSERT_TRUE(EventsUntil([&] { return Rows() == 2; }));
  EXPECT_EQ(Cell(window, 1, CaptureTableModel::kCodes), "nec:0x48");
  ASSERT_TRUE(Run("Get status"));
  QApplication::processEvents();
  EXPECT_EQ(Rows(), 2);
  // Leaving the mode ends the captures.
  ASSERT_TRUE(Run("Dectect IR code"));
  sim_.SendUnsolicited(devsim::CapturedIrCode());
  ASSERT_TRUE(EventsUntil([&] { return Log().front().startsWith("R: 01 85"); }));
  QApplication::processEvents();
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(boxes_.boxes().size(), 0u);
}

TEST_F(CapturesFromTheDevice, CtrlLInTheMainWindowOpensTheCaptures) {
  Form().show();
  Form().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
  QAction* item = Item("Captures...");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
  QTest::keyClick(&Form(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(Captures().isVisible());
  EXPECT_EQ(Captures().windowTitle(), "Captures");
}

class CapturesWindowTest : public ::testing::Test {
 protected:
  ConfigHome config_;
  TempDir dir_;
  FakePrompts prompts_;
  BoxRecorder boxes_{prompts_};
  FileDialogRecorder dialogs_{prompts_};
  std::unique_ptr<Program> program_ = std::make_unique<Program>(TestPaths(), prompts_);

  ~CapturesWindowTest() override { program_.reset(); }

  CapturesWindow& Window() { return program_->Captures(); }
  QTableView& View() { return Window().View(); }
  int Rows() { return static_cast<int>(Window().Model().Rows().size()); }
  QAction& Item(const char* caption) { return ItemCaptioned(Window(), QString::fromUtf8(caption)); }

  void ShowActive() {
    Window().ShowAndRaise();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    View().setFocus();
  }

  void AddNec(const char* code, const char* key = "") {
    Window().AddCapture(QStringLiteral("test"), Ms(Frame(code)), 38000, QString::fromUtf8(key));
  }
};

TEST_F(CapturesWindowTest, CapturesFromFilesOpenedDroppedAndPastedAreRows) {
  const std::string mode2 =
      dir_.Write("KEY_POWER.mode2", ModeTwoText({Held("nec:0x48", 2, 40000), Frame("nec:0x48")}));
  const std::string ird =
      dir_.Write("tv.ird", "[init]\nResult=" + DurationsTextOfMs(Ms(Frame("rc5:0x1e10"))) + "\n");
  ExportOptions options;
  options.carrier_khz = 36;
  const std::string pronto =
      dir_.Write("mute.pronto", ExportPronto(Decoded(Frame("sony12:0x10015")), options).text);

  dialogs_.ChooseNext(QString::fromStdString(mode2));
  Item("Open...").trigger();
  ASSERT_EQ(Rows(), 2);
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"KEY_POWER", "KEY_POWER"}));
  EXPECT_EQ(Cell(Window(), 0, CaptureTableModel::kCodes), "nec:0x48 x2");
  EXPECT_EQ(Cell(Window(), 0, CaptureTableModel::kSource), "KEY_POWER.mode2");
  EXPECT_EQ(Cell(Window(), 0, CaptureTableModel::kFrames), "2");
  ASSERT_EQ(dialogs_.requests().size(), 1u);
  EXPECT_EQ(dialogs_.requests()[0].remember_as, CapturesWindow::kCaptureFolder);

  // Files dropped on the window.
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(QString::fromStdString(ird)),
                 QUrl::fromLocalFile(QString::fromStdString(pronto))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&Window(), &drop);
  ASSERT_EQ(Rows(), 4);
  EXPECT_EQ(Cell(Window(), 2, CaptureTableModel::kCodes), "rc5:0x1e10");
  EXPECT_EQ(Cell(Window(), 2, CaptureTableModel::kSource), "tv.ird");
  EXPECT_EQ(Cell(Window(), 3, CaptureTableModel::kCodes), "sony12:0x10015");
  EXPECT_EQ(Cell(Window(), 3, CaptureTableModel::kCarrier), "36.0 kHz");

  // Text pasted with Ctrl+V: timer counts as the log shows them, converted
  // with the Decode Line window's timer period.
  Named<QLineEdit>(program_->DecodeLine(), "Timer period").setText(QStringLiteral("0.00001"));
  ShowActive();
  QApplication::clipboard()->setText(QStringLiteral("R: 01 85 00 C2 00 18"));
  QTest::keyClick(&View(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Rows(), 5);
  EXPECT_EQ(Cell(Window(), 4, CaptureTableModel::kSource), "pasted");
  EXPECT_EQ(Cell(Window(), 4, CaptureTableModel::kDurations), "3");
  const std::vector<double>& pasted = Window().Model().Rows()[4].decoded.durations_ms;
  EXPECT_NEAR(pasted[0], 0x185 * 0.01, 1e-9);
  EXPECT_NEAR(pasted[1], 0xC2 * 0.01, 1e-9);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(CapturesWindowTest, AnInputWithoutCapturesSaysWhyAndAddsNothing) {
  const struct {
    const char* file;
    const char* text;
    const char* said;  // the start of the error box's text after the file's name
  } cases[] = {
      {"bad.mode2", "pulse 9000\nspace 4500\npulse\n", ": Data error"},
      {"empty.ird", "[init]\n", ""},
      {"cut.pronto", "0000 006C 0022 0002 015B", ": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = QString::fromStdString(dir_.Write(c.file, c.text));
    EXPECT_FALSE(Window().OpenCaptureFile(path));
    ASSERT_FALSE(boxes_.Texts(BoxKind::kError).empty());
    const QString said = boxes_.Texts(BoxKind::kError).back();
    if (*c.said == '\0') {
      EXPECT_EQ(said, "No capture in " + path);
    } else {
      EXPECT_TRUE(said.startsWith(path + c.said)) << said.toStdString();
    }
  }
  EXPECT_FALSE(Window().OpenCaptureFile(QString::fromStdString(dir_.File("missing.mode2"))));
  EXPECT_TRUE(boxes_.Texts(BoxKind::kError).back().startsWith("Unable to read "));
  EXPECT_FALSE(Window().AddPastedText(QStringLiteral("00 64 zz")));
  EXPECT_EQ(Rows(), 0);
}

TEST_F(CapturesWindowTest, TheSelectedRowIsShownInTheDecodeLineWindow) {
  AddNec("nec:0x48");
  Window().AddCapture(QStringLiteral("test"), Ms(Frame("rc5:0x1e10")));
  ShowActive();
  DecodeLineWindow& decode_line = program_->DecodeLine();
  const QLineEdit& code = Named<QLineEdit>(decode_line, "Code");
  Window().SelectRows({0});
  EXPECT_EQ(decode_line.Durations(), DurationsTextOfMs(Ms(Frame("nec:0x48"))));
  EXPECT_EQ(code.text(), "nec:0x48");
  EXPECT_TRUE(decode_line.isVisible());
  QTest::keyClick(&View(), Qt::Key_Down);
  EXPECT_EQ(code.text(), "rc5:0x1e10");
  EXPECT_EQ(decode_line.IRTime().Count, static_cast<int>(Frame("rc5:0x1e10").size()));
  // The keyboard stays in the list.
  EXPECT_EQ(QApplication::focusWidget(), &View());
}

TEST_F(CapturesWindowTest, DeleteRemovesTheSelectedRowsAndUndoPutsThemBack) {
  for (const char* key : {"KEY_A", "KEY_B", "KEY_C", "KEY_D"}) AddNec("nec:0x48", key);
  ShowActive();
  Window().SelectRows({0, 2});
  QTest::keyClick(&View(), Qt::Key_Delete);
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"KEY_B", "KEY_D"}));
  AddNec("nec:0x49", "KEY_E");  // a capture arriving meanwhile stays
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Keys(Window()),
            (std::vector<std::string>{"KEY_A", "KEY_B", "KEY_C", "KEY_D", "KEY_E"}));
  QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"KEY_B", "KEY_D", "KEY_E"}));
  // Delete in a field deletes text, not rows.
  QLineEdit& filter = Named<QLineEdit>(Window(), "Filter");
  filter.setFocus();
  QTest::keyClick(&filter, Qt::Key_Delete);
  EXPECT_EQ(Rows(), 3);
}

TEST_F(CapturesWindowTest, ARowIsRenamedWithAKeyNameOfferedOrAnyOtherUndoably) {
  AddNec("nec:0x48");
  AddNec("nec:0x49");
  ShowActive();
  Window().SelectRows({0});
  QTest::keyClick(&View(), Qt::Key_F2);
  QLineEdit* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->accessibleName(), "Key name");
  ASSERT_NE(editor->completer(), nullptr);
  editor->completer()->setCompletionPrefix(QStringLiteral("key_powe"));
  QStringList offered;
  for (int i = 0; editor->completer()->setCurrentRow(i); ++i)
    offered << editor->completer()->currentCompletion();
  EXPECT_TRUE(offered.contains("KEY_POWER")) << offered.join(' ').toStdString();
  EXPECT_FALSE(offered.contains("KEY_MUTE"));
  // Blanks have no place in a key name.
  QTest::keyClicks(editor, QStringLiteral("KEY POWER"));
  EXPECT_EQ(editor->text(), "KEYPOWER");
  editor->setText(QStringLiteral("KEY_POWER"));
  editor->completer()->popup()->hide();
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the view commits an edit from its event loop
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"KEY_POWER", ""}));
  // Any other name, for LIRC.
  ASSERT_TRUE(Window().Model().index(1, CaptureTableModel::kKey).flags() & Qt::ItemIsEditable);
  QAbstractItemModel* shown = View().model();
  shown->setData(shown->index(1, CaptureTableModel::kKey), QStringLiteral("power_alt"));
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"KEY_POWER", "power_alt"}));
  Window().Edits().undo();
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"KEY_POWER", ""}));
  Window().Edits().undo();
  EXPECT_EQ(Keys(Window()), (std::vector<std::string>{"", ""}));
  EXPECT_FALSE(Window().Model().index(0, CaptureTableModel::kCodes).flags() & Qt::ItemIsEditable);
}

TEST_F(CapturesWindowTest, TheFilterKeepsTheRowsOfAKeyOrCode) {
  AddNec("nec:0x48", "KEY_POWER");
  AddNec("nec:0x49", "KEY_MUTE");
  Window().AddCapture(QStringLiteral("test"), Ms(Frame("rc5:0x1e10")));
  QLineEdit& filter = Named<QLineEdit>(Window(), "Filter");
  const struct {
    const char* text;
    int rows;
  } cases[] = {{"", 3}, {"power", 1}, {"NEC:", 2}, {"rc5", 1}, {"nothing", 0}};
  for (const auto& c : cases) {
    filter.setText(QString::fromLatin1(c.text));
    EXPECT_EQ(View().model()->rowCount(), c.rows) << c.text;
  }
  // Rows chosen through the filter are the right captures.
  filter.setText(QStringLiteral("mute"));
  View().selectRow(0);
  const std::vector<SelectedCapture> selected = Window().SelectedCaptures();
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].name, "KEY_MUTE");
  EXPECT_EQ(selected[0].decoded.durations_ms, Ms(Frame("nec:0x49")));
  EXPECT_EQ(selected[0].carrier_hz, 38000);
}

TEST_F(CapturesWindowTest, SelectedCapturesComeInListOrderNamedOrWithTheirTimeAndSource) {
  AddNec("nec:0x48", "KEY_A");
  Window().AddCapture(QStringLiteral("lirc0"), Ms(Frame("nec:0x49")));
  AddNec("nec:0x4a", "KEY_C");
  Window().SelectRows({2, 1});
  const std::vector<SelectedCapture> selected = Window().SelectedCaptures();
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0].name, Cell(Window(), 1, CaptureTableModel::kTime).toStdString() + " lirc0");
  EXPECT_FALSE(selected[0].carrier_hz);
  EXPECT_EQ(selected[1].name, "KEY_C");
  EXPECT_EQ(selected[1].decoded.frames.size(), 1u);
  EXPECT_FALSE(selected[1].decoded.frames[0].bits.empty());
}

// Compare and Check presses open their windows over the selected rows, in
// list order; fewer than two rows get the reason instead.
TEST_F(CapturesWindowTest, CompareAndCheckPressesOpenTheirWindowsOverTheSelectedRows) {
  AddNec("nec:0x48", "KEY_A");
  AddNec("nec:0x48");
  AddNec("nec:0x49", "KEY_B");
  Window().SelectRows({0});
  Item("Compare").trigger();
  Item("Check presses").trigger();
  EXPECT_EQ(boxes_.Texts(BoxKind::kInformation).size(), 2u);
  EXPECT_TRUE(Window().findChildren<CaptureCompareWindow*>().isEmpty());

  Window().SelectRows({2, 0});
  Item("Compare").trigger();
  const auto compared = Window().findChildren<CaptureCompareWindow*>();
  ASSERT_EQ(compared.size(), 1);
  EXPECT_TRUE(compared[0]->isVisible());
  EXPECT_EQ(compared[0]->Layout().differing_bits, "frame 1: bits 16, 24");
  EXPECT_TRUE(compared[0]->Text().contains(QLatin1String("KEY_A")));

  Window().SelectRows({0, 1, 2});
  Item("Check presses").trigger();
  const auto checked = Window().findChildren<PressCheckWindow*>();
  ASSERT_EQ(checked.size(), 1);
  EXPECT_TRUE(checked[0]->Text().startsWith(QLatin1String("3 presses")))
      << checked[0]->Text().toStdString();
  compared[0]->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Window().findChildren<CaptureCompareWindow*>().isEmpty());
}

const std::map<std::string, std::string> kFiveCodes = {{"KEY_POWER", "nec:0x48"},
                                                       {"KEY_VOLUMEUP", "nec:0x49"},
                                                       {"KEY_VOLUMEDOWN", "nec:0x4a"},
                                                       {"KEY_MUTE", "nec:0x4b"},
                                                       {"KEY_1", "nec:0x4c"}};

TEST_F(CapturesWindowTest, AFiveKeyRemoteIsLearnedSavedReopenedAndExported) {
  for (const auto& [key, code] : kFiveCodes) AddNec(code.c_str());
  AddNec("nec:0x50");  // a stray press, never named
  ShowActive();
  // Named as a user names them: F2, the name, Enter.
  int row = 0;
  for (const auto& [key, code] : kFiveCodes) {
    Window().SelectRows({row++});
    QTest::keyClick(&View(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QString::fromStdString(key));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits an edit from its event loop
    ASSERT_EQ(QApplication::focusWidget(), &View());  // back in the list for the next
  }
  Named<QLineEdit>(Window(), "Remote name").setText(QStringLiteral("Living room TV"));
  const Remote learned = Window().LearnedRemote();
  ASSERT_EQ(learned.keys.size(), 5u);

  const QString remote_path = QString::fromStdString(dir_.File("tv.remote"));
  dialogs_.ChooseNext(remote_path);
  Item("Save remote...").trigger();
  const ReadRemote saved = ReadRemoteText(TempDir::Read(remote_path.toStdString()));
  ASSERT_TRUE(saved.remote) << saved.error;
  EXPECT_EQ(*saved.remote, learned);
  EXPECT_TRUE(Window().Status().contains("1 captures without a key name"))
      << Window().Status().toStdString();

  // A new start: the list comes back from the file, the remote's name with it.
  program_ = std::make_unique<Program>(TestPaths(), prompts_);
  dialogs_.ChooseNext(remote_path);
  Item("Open remote...").trigger();
  EXPECT_EQ(Window().LearnedRemote(), learned);
  EXPECT_EQ(Window().RemoteName(), "Living room TV");
  EXPECT_EQ(Cell(Window(), 0, CaptureTableModel::kSource), "tv.remote");
  EXPECT_EQ(Cell(Window(), 0, CaptureTableModel::kCodes).toStdString(), kFiveCodes.begin()->second);

  // lircd.conf, read back through the input door: every key with its code.
  const QString conf = QString::fromStdString(dir_.File("tv.conf"));
  dialogs_.ChooseNext(conf, QStringLiteral("lircd.conf (*.conf)"));
  Item("Export remote...").trigger();
  const std::string conf_text = TempDir::Read(conf.toStdString());
  EXPECT_NE(conf_text.find("  name  Living_room_TV\n"), std::string::npos) << conf_text;
  RecordingPrompter prompter;
  std::map<std::string, std::string> codes;
  for (const CaptureInput& input : ReadCaptures("tv.conf", conf_text, 1e-6, prompter))
    codes[input.key] = FirstCodeOf(input.durations_ms);
  EXPECT_EQ(codes, kFiveCodes);

  // mode2: a folder named as the file chosen, a file per key.
  dialogs_.ChooseNext(QString::fromStdString(dir_.File("tv.mode2")),
                      QStringLiteral("mode2, a file per key (*.mode2)"));
  Item("Export remote...").trigger();
  codes.clear();
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "tv")) {
    const std::string name = entry.path().filename().string();
    const std::vector<CaptureInput> read =
        ReadCaptures(name, TempDir::Read(entry.path().string()), 1e-6, prompter);
    ASSERT_EQ(read.size(), 1u) << name;
    codes[read[0].key] = FirstCodeOf(read[0].durations_ms);
  }
  EXPECT_EQ(codes, kFiveCodes);

  // The keymap.
  const QString toml = QString::fromStdString(dir_.File("tv.toml"));
  dialogs_.ChooseNext(toml, QStringLiteral("ir-keytable keymap (*.toml)"));
  Item("Export remote...").trigger();
  codes.clear();
  for (const CaptureInput& input :
       ReadCaptures("tv.toml", TempDir::Read(toml.toStdString()), 1e-6, prompter))
    codes[input.key] = FirstCodeOf(input.durations_ms);
  EXPECT_EQ(codes, kFiveCodes);
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(CapturesWindowTest, ARemoteWithoutNamedKeysOrABadFileIsRefusedWithTheReason) {
  AddNec("nec:0x48");
  const QString path = QString::fromStdString(dir_.File("x.remote"));
  EXPECT_FALSE(Window().SaveRemote(path));
  EXPECT_FALSE(Window().ExportRemoteTo(path, ExportFormat::kLirc));
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(boxes_.Texts(BoxKind::kError).size(), 2u);
  EXPECT_TRUE(boxes_.Texts(BoxKind::kError)[0].startsWith("No capture has a key name"));

  const QString bad = QString::fromStdString(dir_.Write("bad.remote", "tavik remote 1\nkey\n"));
  EXPECT_FALSE(Window().OpenRemote(bad));
  EXPECT_TRUE(boxes_.Texts(BoxKind::kError).back().startsWith(bad + ": Line 2:"))
      << boxes_.Texts(BoxKind::kError).back().toStdString();
  EXPECT_EQ(Rows(), 1);  // the list as it was
}

TEST_F(CapturesWindowTest, EveryControlAndItemIsNamedAndReachedByKeyboard) {
  for (const char* name : {"Captures", "Remote name", "Filter", "Status"}) {
    bool found = false;
    for (const QWidget* control : Window().findChildren<QWidget*>())
      found = found || control->accessibleName() == QLatin1String(name);
    EXPECT_TRUE(found) << name;
  }
  QStringList headers;
  for (int column = 0; column < CaptureTableModel::kColumns; ++column)
    headers << Window().Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(headers, QStringList({"Time", "Source", "Carrier", "Durations", "Frames", "Codes",
                                  "Bytes per frame", "Key"}));
  const struct {
    const char* caption;
    const char* keys;
  } items[] = {{"Open...", "Ctrl+O"},  {"Paste", "Ctrl+V"},          {"Delete", "Del"},
               {"Rename", "F2"},       {"Undo", "Ctrl+Z"},           {"Redo", "Ctrl+Shift+Z"},
               {"Open remote...", ""}, {"Save remote...", "Ctrl+S"}, {"Export remote...", "Ctrl+E"},
               {"Compare", ""},        {"Check presses", ""},        {"Close", ""}};
  for (const auto& item : items) {
    const QAction& action = Item(item.caption);
    EXPECT_EQ(action.shortcut().toString(), QLatin1String(item.keys)) << item.caption;
    EXPECT_FALSE(QKeySequence::mnemonic(action.text()).isEmpty()) << item.caption;
  }
  ShowActive();
  QTest::keyClick(&View(), Qt::Key_Escape);
  EXPECT_FALSE(Window().isVisible());
}

}  // namespace
}  // namespace tavik::testing
