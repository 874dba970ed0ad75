// The main window's construction, menus, log and the "Program" menu's commands.
#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>

#include "app/program.h"
#include "base/settings.h"
#include "serial/port_state.h"
#include "ui/accessibility.h"
#include "ui/dialogs.h"
#include "ui/wait.h"
#include "ui/window_state.h"

namespace tavik {
namespace {

// The sizes are given for the client area below the menu bar; the smallest
// window is given with a frame of 8 x 31 pixels around the client area and the
// menu bar, which the window manager draws here outside the widget.
constexpr int kClientWidth = 467;
constexpr int kClientHeight = 470;
constexpr int kMinOuterWidth = 475;
constexpr int kMinOuterHeight = 250;
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 31;
// The main window's place in the per-user window state file.
const QString kGeometryKey = QStringLiteral("MainWindow");

QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setShortcut(shortcut);
  return action;
}

QAction* AddCheckItem(QMenu* menu, const QString& caption) {
  QAction* action = AddItem(menu, caption);
  action->setCheckable(true);
  return action;
}

// Suspends a widget's screen updates for a scope, resuming them even when the
// work inside throws.
class UpdatesSuspended {
 public:
  explicit UpdatesSuspended(QWidget* widget) : widget_(widget) {
    widget_->setUpdatesEnabled(false);
  }
  ~UpdatesSuspended() { widget_->setUpdatesEnabled(true); }
  UpdatesSuspended(const UpdatesSuspended&) = delete;
  UpdatesSuspended& operator=(const UpdatesSuspended&) = delete;

 private:
  QWidget* widget_;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Tavik"));
  CreateLogAndStatusBar();
  CreateMenus();
  InitActionsConnections();
  CreateMenuKeys();
  const int menu_height = menuBar()->sizeHint().height();
  resize(kClientWidth, kClientHeight + menu_height);
  setMinimumSize(kMinOuterWidth - kFrameWidth, kMinOuterHeight - kFrameHeight);
  RestoreGeometry(this, kGeometryKey);
  FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  // The waits ended when this window closed; a window made after it waits again.
  ResumeWaits();
}

void TForm1::CreateLogAndStatusBar() {
  m = new QPlainTextEdit(this);
  m->setObjectName(QStringLiteral("m"));
  m->setAccessibleName(QStringLiteral("Log"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(16);
  font.setBold(true);
  // The log holds plain ASCII: without shaping, a device's largest burst (a line
  // of 30,000 characters) lays out in a fraction of the time.
  font.setStyleStrategy(QFont::PreferNoShaping);
  m->setFont(font);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The log only grows at the top; an undo history of every inserted line would
  // grow with it and could undo the program's own lines.
  m->setUndoRedoEnabled(false);
  setCentralWidget(m);

  QStatusBar* sb1 = statusBar();
  sb1->setObjectName(QStringLiteral("sb1"));
  sb1->setSizeGripEnabled(true);
  sb1Panel0 = new QLabel(sb1);
  sb1Panel0->setFixedWidth(150);
  sb1Panel0->setFrameShape(QFrame::Panel);
  sb1Panel0->setFrameShadow(QFrame::Sunken);
  sb1Panel1 = new QLabel(sb1);
  sb1Panel1->setMinimumWidth(50);
  sb1Panel1->setFrameShape(QFrame::Panel);
  sb1Panel1->setFrameShadow(QFrame::Sunken);
  sb1Panel2 = new QLabel(sb1);
  sb1Panel2->setFrameShape(QFrame::Panel);
  sb1Panel2->setFrameShadow(QFrame::Sunken);
  sb1Panel0->setAccessibleName(QStringLiteral("Carrier frequency"));
  sb1Panel1->setAccessibleName(QStringLiteral("Last command sent"));
  sb1Panel2->setAccessibleName(QStringLiteral("Serial port"));
  SetLabelText(sb1Panel2, kPortClosedText);
  sb1->addWidget(sb1Panel0);
  sb1->addWidget(sb1Panel1, 1);
  sb1->addWidget(sb1Panel2);
}

// An "&" marks the letter that is underlined and chooses the item from the keyboard.
void TForm1::CreateMenus() {
  QMenuBar* bar = menuBar();
  Program1 = bar->addMenu(QStringLiteral("&Program"));
  About1 = AddItem(Program1, QStringLiteral("&About"));
  Exit1 = AddItem(Program1, QStringLiteral("E&xit"));

  Device1 = bar->addMenu(QStringLiteral("&Device"));
  Open1 = AddItem(Device1, QStringLiteral("&Open COM port"));
  Close1 = AddItem(Device1, QStringLiteral("&Close COM port"));
  Device1->addSeparator();
  echo1 = AddItem(Device1, QStringLiteral("&Echo"), QKeySequence(QStringLiteral("Ctrl+E")));
  Info1 = AddItem(Device1, QStringLiteral("&Info"), QKeySequence(QStringLiteral("Ctrl+I")));
  Reset1 = AddItem(Device1, QStringLiteral("&Reset"));
  Device1->addSeparator();
  PortSettings1 = AddItem(Device1, QStringLiteral("&Port settings..."));

  ir1 = bar->addMenu(QStringLiteral("&IR"));
  Setfrequencie1 = ir1->addMenu(QStringLiteral("Set &frequency"));
  N30kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("3&0kHz"));
  N33kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("3&3kHz"));
  N36kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("3&6kHz"));
  N37kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("3&7kHz"));
  N38kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("3&8kHz"));
  N40kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("&40kHz"));
  N56kHz1 = AddCheckItem(Setfrequencie1, QStringLiteral("&56kHz"));
  Detectfrequency1 = AddCheckItem(ir1, QStringLiteral("&Detect frequency"));
  DectectIRcode1 = AddCheckItem(ir1, QStringLiteral("Dectect &IR code"));
  RepeaterTSOP1 = AddCheckItem(ir1, QStringLiteral("Repeater &TSOP"));
  RepeaterIRDA1 = AddCheckItem(ir1, QStringLiteral("Repeater IRD&A"));
  Getstatus1 = AddItem(ir1, QStringLiteral("&Get status"), QKeySequence(QStringLiteral("Ctrl+S")));
  ir1->addSeparator();
  SendIRcode1 = AddItem(ir1, QStringLiteral("&Send IR code"));
  SendEpromIRcode1 = AddItem(ir1, QStringLiteral("Send &Eprom IR code"));
  SendFlashIRcode1 = AddItem(ir1, QStringLiteral("Send F&lash IR code"));
  ir1->addSeparator();
  Decodeline1 =
      AddItem(ir1, QStringLiteral("De&code Line"), QKeySequence(QStringLiteral("Ctrl+D")));
  DecodeGraph1 =
      AddItem(ir1, QStringLiteral("&Open Graph"), QKeySequence(QStringLiteral("Ctrl+G")));

  Temperature1 = bar->addMenu(QStringLiteral("&Temperature"));
  Gettemperature1 = AddItem(Temperature1, QStringLiteral("Get &temperature"),
                            QKeySequence(QStringLiteral("Ctrl+T")));
  GetROMdata1 = AddItem(Temperature1, QStringLiteral("Get &ROM data"));
  SetConfiguration1 = AddItem(Temperature1, QStringLiteral("Set &Configuration"));

  // The log's own context menu replaces the editor's standard one.
  PopupMenu1 = new QMenu(this);
  AddToHiTimer1 = AddItem(PopupMenu1, QStringLiteral("&Add to Timer Data"),
                          QKeySequence(QStringLiteral("Ctrl+H")));
  AddToHiTimer1->setShortcutContext(Qt::WidgetShortcut);
  m->addAction(AddToHiTimer1);
  CreateLogMenu();
  m->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->exec(m->mapToGlobal(at)); });
}

// What every text view offers, after the program's own item. Like "Add to Timer
// Data", the shortcuts work while the log has the keyboard focus.
void TForm1::CreateLogMenu() {
  PopupMenu1->addSeparator();
  Copy1 = AddItem(PopupMenu1, QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
  SelectAll1 =
      AddItem(PopupMenu1, QStringLiteral("&Select All"), QKeySequence(QStringLiteral("Ctrl+A")));
  ClearLog1 = AddItem(PopupMenu1, QStringLiteral("C&lear log"));
  SaveLogAs1 = AddItem(PopupMenu1, QStringLiteral("Sa&ve log as..."));
  for (QAction* action : {Copy1, SelectAll1}) {
    action->setShortcutContext(Qt::WidgetShortcut);
    m->addAction(action);
  }
  Copy1->setEnabled(false);
  connect(m, &QPlainTextEdit::copyAvailable, Copy1, &QAction::setEnabled);
}

void TForm1::InitActionsConnections() {
  const auto wire = [this](QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { RunGuarded([&] { (this->*handler)(); }); });
  };
  // Commands that talk to the device run one at a time; each goes on the list
  // of items greyed while one runs.
  const auto wire_device = [this](QAction* action, void (TForm1::*handler)()) {
    device_actions_.push_back(action);
    connect(action, &QAction::triggered, this,
            [this, handler] { RunDeviceCommand([&] { (this->*handler)(); }); });
  };
  // A checkable item toggles itself before its handler runs; the handlers set
  // the check marks themselves, so that toggle is taken back first.
  const auto wire_checked = [this](QAction* action, void (TForm1::*handler)()) {
    device_actions_.push_back(action);
    connect(action, &QAction::triggered, this, [this, action, handler] {
      const QSignalBlocker blocker(action);
      action->setChecked(!action->isChecked());
      RunDeviceCommand([&] { (this->*handler)(); });
    });
  };
  wire(About1, &TForm1::About1Click);
  wire(Exit1, &TForm1::Exit1Click);
  wire_device(Open1, &TForm1::Open1Click);
  wire_device(Close1, &TForm1::Close1Click);
  wire_device(echo1, &TForm1::echo1Click);
  wire_device(Info1, &TForm1::Info1Click);
  wire_device(Reset1, &TForm1::Reset1Click);
  wire_device(PortSettings1, &TForm1::PortSettings1Click);
  device_actions_.push_back(Setfrequencie1->menuAction());
  wire_checked(N30kHz1, &TForm1::N30kHz1Click);
  wire_checked(N33kHz1, &TForm1::N33kHz1Click);
  wire_checked(N36kHz1, &TForm1::N36kHz1Click);
  wire_checked(N37kHz1, &TForm1::N37kHz1Click);
  wire_checked(N38kHz1, &TForm1::N38kHz1Click);
  wire_checked(N40kHz1, &TForm1::N40kHz1Click);
  wire_checked(N56kHz1, &TForm1::N56kHz1Click);
  wire_checked(Detectfrequency1, &TForm1::Detectfrequency1Click);
  wire_checked(DectectIRcode1, &TForm1::DectectIRcode1Click);
  wire_checked(RepeaterTSOP1, &TForm1::RepeaterTSOP1Click);
  wire_checked(RepeaterIRDA1, &TForm1::RepeaterIRDA1Click);
  wire_device(Getstatus1, &TForm1::Getstatus1Click);
  wire_device(SendIRcode1, &TForm1::SendIRcode1Click);
  wire_device(SendEpromIRcode1, &TForm1::SendEpromIRcode1Click);
  wire_device(SendFlashIRcode1, &TForm1::SendFlashIRcode1Click);
  wire(Decodeline1, &TForm1::Decodeline1Click);
  wire(DecodeGraph1, &TForm1::DecodeGraph1Click);
  wire_device(Gettemperature1, &TForm1::Gettemperature1Click);
  wire_device(GetROMdata1, &TForm1::GetROMdata1Click);
  wire_device(SetConfiguration1, &TForm1::SetConfiguration1Click);
  wire(AddToHiTimer1, &TForm1::AddToHiTimer1Click);
  wire(Copy1, &TForm1::Copy1Click);
  wire(SelectAll1, &TForm1::SelectAll1Click);
  wire(ClearLog1, &TForm1::ClearLog1Click);
  wire(SaveLogAs1, &TForm1::SaveLogAs1Click);
}

// The keys that reach the menus without a mouse, besides each caption's
// underlined letter.
void TForm1::CreateMenuKeys() {
  // Ctrl+Q ends the program from any of its windows, as "Exit" does, and the
  // menu shows it beside "Exit" so that it can be found.
  Exit1->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  Exit1->setShortcutContext(Qt::ApplicationShortcut);
  // F10 opens the first menu, from where the arrow keys walk the whole menu bar.
  auto* menu_key = new QAction(this);
  menu_key->setShortcut(QKeySequence(Qt::Key_F10));
  connect(menu_key, &QAction::triggered, this,
          [this] { menuBar()->setActiveAction(Program1->menuAction()); });
  addAction(menu_key);
}

void TForm1::FormCreate() {
  // Numbers are formatted and parsed with "." whatever the locale
  // (base/number_format.h), so nothing here depends on it.
  LoadStartupSettings(SettingsFilePath());
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The automatic opening waits over a second; it runs right after the
  // activation event instead of inside it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FirstActivation) {
    QMetaObject::invokeMethod(
        this, [this] { RunDeviceCommand([this] { FormActivate(); }); }, Qt::QueuedConnection);
  }
}

void TForm1::closeEvent(QCloseEvent* event) {
  SaveGeometry(this, kGeometryKey);
  QMainWindow::closeEvent(event);
  EndProgram(this);
}

void TForm1::AddLog(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).unicode() <= 32) --end;
  const UpdatesSuspended suspended(m);
  // A user who scrolled down to read keeps the same lines in view; one at the
  // top keeps seeing the newest line.
  QScrollBar* scroll = m->verticalScrollBar();
  const int top_line = scroll->value();
  // One insertion of the line and its break at the very start keeps the cost of
  // a line independent of the size of the log.
  QTextCursor cursor(m->document());
  cursor.movePosition(QTextCursor::Start);
  cursor.insertText(text.left(end) + QChar('\n'));
  if (top_line > 0) scroll->setValue(top_line + 1);
}

void TForm1::SetStatusPanel(int panel, const QString& text) {
  QLabel* const panels[] = {sb1Panel0, sb1Panel1, sb1Panel2};
  SetLabelText(panels[panel], text);
}

QString TForm1::StatusPanel(int panel) const {
  const QLabel* const panels[] = {sb1Panel0, sb1Panel1, sb1Panel2};
  return panels[panel]->text();
}

void TForm1::About1Click() {
  InfoBox(QStringLiteral("Tavik\r\rInfrared interface tools by the Tavik developers"));
}

void TForm1::Exit1Click() {
  close();
}

}  // namespace tavik
