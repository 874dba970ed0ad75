// The main window's construction, menus, log and the "Program" menu's commands.
#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <array>

#include "app/device_session.h"
#include "app/program.h"
#include "app/train_lines.h"
#include "base/settings.h"
#include "ui/accessibility.h"
#include "ui/prompts.h"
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

// The carrier items' captions, in the order of kFrequencies, each with the
// letter that chooses it from the keyboard.
constexpr std::array<const char*, kFrequencies.size()> kCarrierCaptions = {
    "3&0kHz", "3&3kHz", "3&6kHz", "3&7kHz", "3&8kHz", "&40kHz", "&56kHz"};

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

MainWindow::MainWindow(DeviceSession& session, DecodeLineWindow& decode_line, Prompts& prompts,
                       QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      decode_line_(decode_line),
      prompts_(prompts),
      // Numbers are formatted and parsed with "." whatever the locale
      // (base/number_format.h), so nothing here depends on it.
      startup_(LoadStartupSettings(session.SettingsFile())) {
  setWindowTitle(QStringLiteral("Tavik"));
  CreateLogAndStatusBar();
  CreateMenus();
  CreateMenuKeys();
  ConnectSession();
  const int menu_height = menuBar()->sizeHint().height();
  resize(kClientWidth, kClientHeight + menu_height);
  setMinimumSize(kMinOuterWidth - kFrameWidth, kMinOuterHeight - kFrameHeight);
  RestoreGeometry(this, kGeometryKey);
}

MainWindow::~MainWindow() {
  // A command cut short by the end never finishes; nothing it started may
  // call back into this window.
  session_.Abandon();
  ShowBusyCursor(false);
}

void MainWindow::CreateLogAndStatusBar() {
  log_ = new QPlainTextEdit(this);
  log_->setObjectName(QStringLiteral("log"));
  log_->setAccessibleName(QStringLiteral("Log"));
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(16);
  font.setBold(true);
  // The log holds plain ASCII: without shaping, a device's largest burst (a line
  // of 30,000 characters) lays out in a fraction of the time.
  font.setStyleStrategy(QFont::PreferNoShaping);
  log_->setFont(font);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The log only grows at the top; an undo history of every inserted line would
  // grow with it and could undo the program's own lines.
  log_->setUndoRedoEnabled(false);
  setCentralWidget(log_);

  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("statusBar"));
  bar->setSizeGripEnabled(true);
  const auto panel = [bar](const QString& name) {
    auto* label = new QLabel(bar);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAccessibleName(name);
    return label;
  };
  carrier_panel_ = panel(QStringLiteral("Carrier frequency"));
  carrier_panel_->setFixedWidth(150);
  command_panel_ = panel(QStringLiteral("Last command sent"));
  command_panel_->setMinimumWidth(50);
  port_panel_ = panel(QStringLiteral("Serial port"));
  SetLabelText(port_panel_, kPortClosedText);
  bar->addWidget(carrier_panel_);
  bar->addWidget(command_panel_, 1);
  bar->addWidget(port_panel_);
}

// An "&" marks the letter that is underlined and chooses the item from the keyboard.
// Every item is wired to its handler where it is made.
void MainWindow::CreateMenus() {
  const auto wire = [this](QAction* item, void (MainWindow::*handler)()) {
    connect(item, &QAction::triggered, this,
            [this, handler] { prompts_.RunGuarded([&] { (this->*handler)(); }); });
  };
  const auto wire_device = [this](QAction* item, DeviceHandler handler) {
    WireDeviceItem(item, [this, handler](Finish finish) { (this->*handler)(std::move(finish)); });
  };
  QMenuBar* bar = menuBar();
  program_menu_ = bar->addMenu(QStringLiteral("&Program"));
  wire(AddItem(program_menu_, QStringLiteral("&About")), &MainWindow::ShowAbout);
  exit_item_ = AddItem(program_menu_, QStringLiteral("E&xit"));
  connect(exit_item_, &QAction::triggered, this, &QWidget::close);

  QMenu* device = bar->addMenu(QStringLiteral("&Device"));
  wire_device(AddItem(device, QStringLiteral("&Open COM port")), &MainWindow::OpenPort);
  wire_device(AddItem(device, QStringLiteral("&Close COM port")), &MainWindow::ClosePort);
  device->addSeparator();
  wire_device(AddItem(device, QStringLiteral("&Echo"), QKeySequence(QStringLiteral("Ctrl+E"))),
              &MainWindow::Echo);
  wire_device(AddItem(device, QStringLiteral("&Info"), QKeySequence(QStringLiteral("Ctrl+I"))),
              &MainWindow::ShowDeviceInfo);
  wire_device(AddItem(device, QStringLiteral("&Reset")), &MainWindow::ResetDevice);
  device->addSeparator();
  wire_device(AddItem(device, QStringLiteral("&Port settings...")), &MainWindow::ChoosePort);

  QMenu* ir = bar->addMenu(QStringLiteral("&IR"));
  frequency_menu_ = ir->addMenu(QStringLiteral("Set &frequency"));
  device_actions_.push_back(frequency_menu_->menuAction());
  for (std::size_t i = 0; i < kFrequencies.size(); ++i) {
    QAction* item = AddCheckItem(frequency_menu_, QString::fromLatin1(kCarrierCaptions[i]));
    carrier_items_.push_back(item);
    WireDeviceItem(item, [this, khz = kFrequencies[i].khz](Finish finish) {
      SetCarrier(khz, std::move(finish));
    });
  }
  const std::pair<const char*, ModeItem> modes[] = {
      {"&Detect frequency", ModeItem::kDetectFrequency},
      {"Dectect &IR code", ModeItem::kDetectIrCode},
      {"Repeater &TSOP", ModeItem::kRepeaterTsop},
      {"Repeater IRD&A", ModeItem::kRepeaterIrda},
  };
  for (const auto& [caption, mode] : modes) {
    QAction* item = AddCheckItem(ir, QString::fromLatin1(caption));
    mode_items_.push_back(item);
    WireDeviceItem(item,
                   [this, mode = mode](Finish finish) { SwitchMode(mode, std::move(finish)); });
  }
  wire_device(AddItem(ir, QStringLiteral("&Get status"), QKeySequence(QStringLiteral("Ctrl+S"))),
              &MainWindow::GetStatus);
  ir->addSeparator();
  wire_device(AddItem(ir, QStringLiteral("&Send IR code")), &MainWindow::SendIrCode);
  wire_device(AddItem(ir, QStringLiteral("Send &Eprom IR code")), &MainWindow::SendEpromIrCode);
  wire_device(AddItem(ir, QStringLiteral("Send F&lash IR code")), &MainWindow::SendFlashIrCode);
  ir->addSeparator();
  wire(AddItem(ir, QStringLiteral("De&code Line"), QKeySequence(QStringLiteral("Ctrl+D"))),
       &MainWindow::ShowDecodeLine);
  wire(AddItem(ir, QStringLiteral("&Open Graph"), QKeySequence(QStringLiteral("Ctrl+G"))),
       &MainWindow::OpenGraph);
  connect(AddItem(ir, QStringLiteral("Captu&res..."), QKeySequence(QStringLiteral("Ctrl+L"))),
          &QAction::triggered, this, &MainWindow::CapturesRequested);

  QMenu* temperature = bar->addMenu(QStringLiteral("&Temperature"));
  wire_device(AddItem(temperature, QStringLiteral("Get &temperature"),
                      QKeySequence(QStringLiteral("Ctrl+T"))),
              &MainWindow::GetTemperature);
  wire_device(AddItem(temperature, QStringLiteral("Get &ROM data")), &MainWindow::GetRomData);
  wire_device(AddItem(temperature, QStringLiteral("Set &Configuration")),
              &MainWindow::SetConfiguration);
  CreateLogMenu();
}

// The log's own context menu replaces the editor's standard one: the
// program's own item, then what every text view offers. The shortcuts work
// while the log has the keyboard focus.
void MainWindow::CreateLogMenu() {
  const auto add = [this](const QString& caption, const QKeySequence& keys,
                          const std::function<void()>& handler) {
    QAction* item = AddItem(log_menu_, caption, keys);
    connect(item, &QAction::triggered, this, [this, handler] { prompts_.RunGuarded(handler); });
    return item;
  };
  log_menu_ = new QMenu(this);
  QAction* add_to_timer = add(QStringLiteral("&Add to Timer Data"),
                              QKeySequence(QStringLiteral("Ctrl+H")), [this] { AddToTimerData(); });
  log_menu_->addSeparator();
  copy_item_ = add(QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")),
                   [this] { log_->copy(); });
  QAction* select_all = add(QStringLiteral("&Select All"), QKeySequence(QStringLiteral("Ctrl+A")),
                            [this] { log_->selectAll(); });
  add(QStringLiteral("C&lear log"), {}, [this] { ClearLog(); });
  add(QStringLiteral("Sa&ve log as..."), {}, [this] { SaveLogAs(); });
  for (QAction* item : {add_to_timer, copy_item_, select_all}) {
    item->setShortcutContext(Qt::WidgetShortcut);
    log_->addAction(item);
  }
  copy_item_->setEnabled(false);
  connect(log_, &QPlainTextEdit::copyAvailable, copy_item_, &QAction::setEnabled);
  log_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(log_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { log_menu_->exec(log_->mapToGlobal(at)); });
}

void MainWindow::WireDeviceItem(QAction* item, std::function<void(Finish)> command) {
  device_actions_.push_back(item);
  connect(item, &QAction::triggered, this, [this, item, command = std::move(command)] {
    // A checkable item toggles itself before its handler runs; the handlers
    // set the check marks themselves, so that toggle is taken back first.
    if (item->isCheckable()) {
      const QSignalBlocker blocker(item);
      item->setChecked(!item->isChecked());
    }
    RunDeviceCommand(command);
  });
}

// One device command at a time: the items that talk to the device are greyed
// from its start until it finishes, however it ends (its reply, a time-out,
// an error box or an exception).
void MainWindow::RunDeviceCommand(const std::function<void(Finish)>& command) {
  if (device_command_running_) return;
  device_command_running_ = true;
  SetDeviceItemsEnabled(false);
  auto finished = std::make_shared<bool>(false);
  Finish finish = [this, finished] {
    if (*finished) return;
    *finished = true;
    device_command_running_ = false;
    SetDeviceItemsEnabled(true);
  };
  prompts_.RunGuarded([&] {
    try {
      command(finish);
    } catch (...) {
      finish();
      throw;
    }
  });
}

void MainWindow::SetDeviceItemsEnabled(bool enabled) {
  for (QAction* item : device_actions_) item->setEnabled(enabled);
}

void MainWindow::ConnectSession() {
  connect(&session_, &DeviceSession::LineLogged, this,
          [this](const QString& line) { AddLog(line); });
  connect(&session_, &DeviceSession::ErrorOccurred, this,
          [this](const QString& text) { prompts_.ErrorBox(text); });
  connect(&session_, &DeviceSession::ReplyTimedOut, this, [this] { prompts_.Beep(); });
  connect(&session_, &DeviceSession::PortShown, this,
          [this](const QString& text) { SetStatusPanel(kPortPanel, text); });
  connect(&session_, &DeviceSession::CommandShown, this,
          [this](const QString& text) { SetStatusPanel(kCommandPanel, text); });
  connect(&session_, &DeviceSession::WaitingForReply, this, &MainWindow::ShowBusyCursor);
}

void MainWindow::ShowBusyCursor(bool busy) {
  if (busy == busy_cursor_) return;
  busy_cursor_ = busy;
  if (busy) {
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void MainWindow::Transact(std::string frame, std::uint8_t reply_length,
                          std::function<void(bool replied)> then,
                          std::optional<std::uint8_t> display_mode) {
  session_.Transact({std::move(frame), reply_length, display_mode}, std::move(then));
}

// The keys that reach the menus without a mouse, besides each caption's
// underlined letter.
void MainWindow::CreateMenuKeys() {
  // Ctrl+Q ends the program from any of its windows, as "Exit" does, and the
  // menu shows it beside "Exit" so that it can be found.
  exit_item_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
  exit_item_->setShortcutContext(Qt::ApplicationShortcut);
  // F10 opens the first menu, from where the arrow keys walk the whole menu bar.
  auto* menu_key = new QAction(this);
  menu_key->setShortcut(QKeySequence(Qt::Key_F10));
  connect(menu_key, &QAction::triggered, this,
          [this] { menuBar()->setActiveAction(program_menu_->menuAction()); });
  addAction(menu_key);
}

QAction* MainWindow::Item(const QString& caption) const {
  std::vector<QMenu*> menus = {log_menu_};
  for (QAction* top : menuBar()->actions())
    if (top->menu() != nullptr) menus.push_back(top->menu());
  for (std::size_t i = 0; i < menus.size(); ++i) {
    for (QAction* item : menus[i]->actions()) {
      if (item->menu() != nullptr) menus.push_back(item->menu());
      if (!item->isSeparator() && QString(item->text()).remove(QLatin1Char('&')) == caption)
        return item;
    }
  }
  return nullptr;
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // The automatic opening runs right after the activation event instead of
  // inside it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && first_activation_) {
    first_activation_ = false;
    if (startup_.autoopen) {
      QMetaObject::invokeMethod(
          this,
          [this] { RunDeviceCommand([this](Finish finish) { OpenPort(std::move(finish)); }); },
          Qt::QueuedConnection);
    }
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  SaveGeometry(this, kGeometryKey);
  QMainWindow::closeEvent(event);
  // A command waiting for its reply must not hold up the end.
  session_.Abandon();
  ShowBusyCursor(false);
  EndProgram(this);
}

void MainWindow::AddLog(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).unicode() <= 32) --end;
  const UpdatesSuspended suspended(log_);
  // A user who scrolled down to read keeps the same lines in view; one at the
  // top keeps seeing the newest line.
  QScrollBar* scroll = log_->verticalScrollBar();
  const int top_line = scroll->value();
  // One insertion of the line and its break at the very start keeps the cost of
  // a line independent of the size of the log.
  QTextCursor cursor(log_->document());
  cursor.movePosition(QTextCursor::Start);
  const QString lines = text.left(end);
  cursor.insertText(lines + QChar('\n'));
  const int added = static_cast<int>(lines.count(QChar('\n'))) + 1;
  KeepTrainsWithTheirLines(*log_->document(), added);
  if (top_line > 0) scroll->setValue(top_line + added);
}

void MainWindow::SetStatusPanel(int panel, const QString& text) {
  QLabel* const panels[] = {carrier_panel_, command_panel_, port_panel_};
  SetLabelText(panels[panel], text);
}

QString MainWindow::StatusPanel(int panel) const {
  const QLabel* const panels[] = {carrier_panel_, command_panel_, port_panel_};
  return panels[panel]->text();
}

void MainWindow::ShowAbout() {
  prompts_.InfoBox(QStringLiteral("Tavik\r\rInfrared interface tools by the Tavik developers"));
}

}  // namespace tavik
