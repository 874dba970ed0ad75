// The soak run's random steps.
#include "soak/soak_driver.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QWheelEvent>
#include <cstdio>
#include <fstream>
#include <thread>

#include "app/main_window.h"
#include "app/program.h"
#include "support/named_control.h"
#include "tools/devsim/ir_capture.h"
#include "windows/decode_line_window.h"
#include "windows/graph_window.h"

namespace tavik::soak {
namespace {

constexpr int kMaxGraphs = 12;  // graph windows live to the end; more would only add memory
constexpr int kMaxDepth = 2;    // a step inside the wait of a step, no deeper
constexpr int kReplyWaitMs = 3000;
constexpr int kBigBurst = 10000;
constexpr auto kCaptureWait = std::chrono::seconds(10);
// The run alternates: faults for one phase, then a phase without any, in which
// most commands can be checked against the device model.
constexpr auto kPhase = std::chrono::seconds(20);
constexpr auto kSampleInterval = std::chrono::seconds(30);
constexpr auto kShownWait = std::chrono::milliseconds(1500);
constexpr std::size_t kMaxFailuresKept = 20;

// The bytes the simulator's remote code decodes to, as the Decode Line window shows them.
QString CapturedCodeHex() {
  QStringList bytes;
  for (const std::uint8_t byte : devsim::kCapturedCodeBytes)
    bytes << QStringLiteral("0x%1").arg(byte, 2, 16, QChar('0')).toUpper().replace("0X", "0x");
  return bytes.join(' ');
}

// The caption as shown, without its mnemonic's "&".
std::string Caption(const QAction* action) {
  QString caption = action->text();
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QChar('&'));
  return caption.replace(QChar(1), QChar('&')).toStdString();
}

// Tells the watchdog what the window thread does for the span of a scope.
class Activity {
 public:
  Activity(Watchdog& watchdog, std::string what)
      : watchdog_(watchdog), previous_(watchdog.SetActivity(std::move(what))) {}
  ~Activity() { watchdog_.SetActivity(std::move(previous_)); }
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

 private:
  Watchdog& watchdog_;
  std::string previous_;
};

}  // namespace

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

qsizetype SoakDriver::PictureBytes() const {
  qsizetype bytes = 0;
  for (int number = 1; number <= GraphCount(); ++number) {
    if (const GraphWindow* graph = decode_line_.Graphs().At(number))
      bytes += graph->Picture().sizeInBytes();
  }
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible()) bytes += qsizetype(window->width()) * window->height() * 4;
  }
  return bytes;
}

SoakDriver::SoakDriver(Program& program, testing::AnsweringPrompts& prompts, std::uint32_t seed,
                       std::chrono::milliseconds duration, std::string dir, Watchdog& watchdog)
    : program_(program),
      prompts_(prompts),
      random_(seed),
      duration_(duration),
      dir_(std::move(dir)),
      watchdog_(watchdog),
      decode_line_(program.DecodeLine()),
      log_(&program.Main().Log()) {}

QAction* SoakDriver::Item(const char* caption) const {
  QAction* item = program_.Main().Item(QString::fromLatin1(caption));
  if (item == nullptr) std::abort();  // the driver names a caption the window lacks
  return item;
}

int SoakDriver::GraphCount() const {
  return decode_line_.Graphs().Count();
}

void SoakDriver::Press(const char* button) {
  testing::Named<QAbstractButton>(decode_line_, button).click();
}

SoakDriver::~SoakDriver() {
  prompts_.AnswerBoxes({});
  prompts_.AnswerFileDialogs({});
  prompts_.HearBeeps({});
}

int SoakDriver::Random(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

bool SoakDriver::Chance(int percent) {
  return Random(0, 99) < percent;
}

void SoakDriver::WriteSettings(const std::string& port) {
  std::ofstream(dir_ + "/tavik.ini") << "[init]\nport=" << port << "\nautoopen=0\n";
}

void SoakDriver::Unplugged() {
  WriteSettings(dir_ + "/unplugged-device");
}

bool SoakDriver::StartSimulator() {
  sim_ = std::make_unique<devsim::DeviceSimulator>();
  if (!sim_->Start()) {
    std::fprintf(stderr, "soak: the simulator did not start: %s\n", sim_->Error().c_str());
    return false;
  }
  sim_->SetTemperature(temperature_);
  thermometer_faulty_ = false;
  WriteSettings(sim_->SlavePath());
  return true;
}

bool SoakDriver::Start() {
  // Boxes are answered at once, as a user would click them away; the driver
  // sets the answer to a question before the command that asks it.
  prompts_.AnswerBoxes([this](BoxKind kind, const QString& text) {
    ++figures_.boxes;
    // An exception that escaped a command or the receive thread is a fault of the program.
    if (kind == BoxKind::kStandardError || text.startsWith(QStringLiteral("Thread ")))
      Fail("box: " + text.toStdString());
    return kind == BoxKind::kQuestion ? answer_ : IDOK;
  });
  prompts_.AnswerFileDialogs([this](const FileDialogRequest&) {
    FileDialogChoice choice;
    choice.path.swap(next_file_);
    return choice;
  });
  if (!StartSimulator()) return false;
  started_ = Clock::now();
  end_ = started_ + duration_;
  connect(&step_timer_, &QTimer::timeout, this, [this] { Step(); });
  step_timer_.start(50);
  Item("Open COM port")->trigger();
  return true;
}

void SoakDriver::Finish() {
  step_timer_.stop();
  Count(log_.Take());
  if (capture_pending_) ++figures_.captures_not_found;
  for (const auto& [what, count] : failure_counts_) {
    if (figures_.failures.size() == kMaxFailuresKept) break;
    figures_.failures.push_back(count > 1 ? what + " (" + std::to_string(count) + " times)" : what);
  }
  sim_.reset();
}

void SoakDriver::Fail(const std::string& what) {
  std::fprintf(stderr, "soak: FAILURE: %s\n", what.c_str());
  ++failure_counts_[what];
  ++figures_.failure_count;
}

void SoakDriver::MarkDirty(int milliseconds) {
  dirty_until_ = std::max(dirty_until_, Clock::now() + std::chrono::milliseconds(milliseconds));
}

bool SoakDriver::Quiet() const {
  return Clock::now() >= dirty_until_ && !reconnect_pending_ && !sim_->Vanished();
}

DeviceState SoakDriver::State() const {
  return {sim_->FreqCode(), sim_->ModeFlags(), sim_->ThermometerSettings(), temperature_};
}

void SoakDriver::Count(const QStringList& lines) {
  for (const QString& line : lines) {
    log_chars_added_ += line.size() + 1;
    if (line.startsWith(QStringLiteral("S: "))) ++figures_.transactions;
    if (line.startsWith(QStringLiteral("COM port lost"))) ++figures_.lost_device;
    if (line == QStringLiteral("Receive error!")) ++figures_.receive_errors;
    if (line == QStringLiteral("R: Buffer full")) ++figures_.buffer_full;
  }
}

void SoakDriver::Step() {
  if (depth_ >= kMaxDepth) return;
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  step_timer_.setInterval(Random(20, 200));

  if (depth_ == 1) {
    if (Clock::now() >= end_ && !ending_) {
      ending_ = true;
      step_timer_.stop();
      Count(log_.Take());
      const Activity doing(watchdog_, "Exit");
      Item("Exit")->trigger();
      // "Exit" must end the event loop; if it does not, that is a failure.
      QTimer::singleShot(5000, this, [this] {
        Fail("\"Exit\" did not end the program within 5 s (main window " +
             std::string(program_.Main().isVisible() ? "shown" : "closed") + ", event loops " +
             std::to_string(QThread::currentThread()->loopLevel()) + ")");
        QCoreApplication::exit(1);
      });
      return;
    }
    Count(log_.Take());
    if (Clock::now() >= started_ + kSampleInterval * rss_samples_kb_.size())
      rss_samples_kb_.push_back(ResidentKb());
    if (!reconnect_pending_ && sim_->Vanished()) {
      Unplugged();
      reconnect_pending_ = true;
      reconnect_at_ = Clock::now() + std::chrono::milliseconds(Random(100, 2000));
    }
    if (reconnect_pending_ && Clock::now() >= reconnect_at_ && Item("Open COM port")->isEnabled()) {
      Reconnect();
      return;
    }
  }
  LookForCapture();
  const int choice = Random(0, 99);
  if (depth_ == 1 && choice < 45) {
    DeviceStep();
  } else if (choice < 65) {
    WindowStep();
  } else if (choice < 85) {
    GraphStep();
  } else {
    InjectStep();
  }
}

devsim::Behaviour SoakDriver::RandomFault() {
  devsim::Behaviour fault;
  switch (Random(0, 7)) {
    case 0:  // late, now and then later than the program waits
      fault.reply_delay_ms = Random(100, kReplyWaitMs + 1500);
      break;
    case 1:  // short
      fault.length_change = -Random(1, 6);
      break;
    case 2:  // long
      fault.length_change = Random(1, 20);
      break;
    case 3:  // a burst over what the receive buffer holds
      fault.length_change = Random(kBigBurst + 1, kBigBurst + 2000);
      ++figures_.big_bursts;
      break;
    case 4:  // split in two
      fault.burst_gap_ms = Random(20, 600);
      break;
    case 5:  // missing
      fault.silent = true;
      break;
    case 6:  // several at once
      fault.reply_delay_ms = Random(50, 2000);
      fault.burst_gap_ms = Random(20, 400);
      fault.length_change = Random(-3, 3);
      break;
    default:  // pulled out while the frame is on its way
      if (Chance(30)) {
        fault.vanish_on_next_frame = true;
        ++figures_.vanished;
      } else {
        fault.reply_delay_ms = Random(kReplyWaitMs - 200, kReplyWaitMs + 200);
      }
      break;
  }
  return fault;
}

void SoakDriver::DeviceStep() {
  if (!Item("Open COM port")->isEnabled()) return;
  // Captures arrive only in "Dectect IR code" mode: switch it on now and then.
  QAction* action = nullptr;
  if (!Item("Dectect IR code")->isChecked() && Chance(20)) {
    action = Item("Dectect IR code");
  } else {
    const std::vector<QAction*> commands = {Item("Echo"),
                                            Item("Info"),
                                            Item("Reset"),
                                            Item("30kHz"),
                                            Item("33kHz"),
                                            Item("36kHz"),
                                            Item("37kHz"),
                                            Item("38kHz"),
                                            Item("40kHz"),
                                            Item("56kHz"),
                                            Item("Detect frequency"),
                                            Item("Dectect IR code"),
                                            Item("Repeater TSOP"),
                                            Item("Repeater IRDA"),
                                            Item("Get status"),
                                            Item("Get status"),
                                            Item("Send IR code"),
                                            Item("Send Eprom IR code"),
                                            Item("Send Flash IR code"),
                                            Item("Get temperature"),
                                            Item("Get temperature"),
                                            Item("Get ROM data"),
                                            Item("Set Configuration")};
    action = commands[static_cast<std::size_t>(Random(0, int(commands.size()) - 1))];
    if (Chance(3)) action = Chance(50) ? Item("Open COM port") : Item("Close COM port");
  }
  const Activity doing(watchdog_, "command " + Caption(action));
  RunCommand(action);
}

void SoakDriver::RunCommand(QAction* action) {
  const bool port_command = action == Item("Open COM port") || action == Item("Close COM port");
  const bool thermometer = action == Item("Get temperature") || action == Item("Get ROM data");
  if (action == Item("Get temperature")) {
    temperature_ = static_cast<std::int16_t>(Random(-55 * 16, 125 * 16));
    sim_->SetTemperature(temperature_);
  }
  if (!FaultPhase() && thermometer_faulty_) {
    thermometer_faulty_ = false;
    sim_->SetThermometerFaults({});
  }
  const bool could_check = Quiet() && !port_command;
  const bool fault = FaultPhase() && Chance(60);
  const devsim::Behaviour behaviour = fault ? RandomFault() : devsim::Behaviour{};
  if (fault) {
    ++figures_.faulty_replies;
    MarkDirty(behaviour.reply_delay_ms + behaviour.burst_gap_ms + kReplyWaitMs +
              (behaviour.length_change > kBigBurst ? 5000 : 1500));
  }
  sim_->SetBehaviour(behaviour);
  answer_ = Chance(70) ? IDYES : IDNO;
  const bool checked = could_check && !fault && !(thermometer && thermometer_faulty_);

  const DeviceState state = State();
  const std::size_t frames_before = sim_->ReceivedFrames().size();
  Count(log_.Take());
  checked_in_flight_ = checked;
  action->trigger();
  // The command runs in the event loop; the other kinds of steps go on meanwhile.
  while (program_.Main().DeviceCommandRunning())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!checked) {
    checked_in_flight_ = false;
    MarkDirty(300);  // what a command without checks left on the line
    return;
  }
  ++figures_.checked;
  std::vector<std::string> frames = sim_->ReceivedFrames();
  frames.erase(frames.begin(), frames.begin() + static_cast<std::ptrdiff_t>(frames_before));
  // The receive thread may hand its last line over after the count was reached.
  QStringList lines = log_.Take();
  std::vector<std::string> problems = CheckCleanCommand(frames, lines, state);
  const auto deadline = Clock::now() + kShownWait;
  while (!problems.empty() && Clock::now() < deadline) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    lines += log_.Take();
    problems = CheckCleanCommand(frames, lines, state);
  }
  checked_in_flight_ = false;
  Count(lines);
  for (const std::string& problem : problems) Fail("\"" + Caption(action) + "\": " + problem);
}

bool SoakDriver::FaultPhase() const {
  return ((Clock::now() - started_) / kPhase) % 2 == 0;
}

void SoakDriver::InjectStep() {
  if (checked_in_flight_ || reconnect_pending_) return;
  const Activity doing(watchdog_, "fault knobs");
  // Without faults only captures arrive.
  const int choice = FaultPhase() ? Random(0, 99) : Random(42, 84);
  if (choice < 35) {
    std::string noise(static_cast<std::size_t>(Random(1, 300)), '\0');
    for (char& byte : noise) byte = static_cast<char>(Random(0, 255));
    sim_->SendUnsolicited(noise);
    ++figures_.unsolicited;
    MarkDirty(1500);
  } else if (choice < 42) {
    sim_->SendUnsolicited(std::string(static_cast<std::size_t>(Random(kBigBurst + 1, 14000)),
                                      static_cast<char>(Random(0, 255))));
    ++figures_.unsolicited;
    ++figures_.big_bursts;
    MarkDirty(6000);
  } else if (choice < 85) {
    if (capture_pending_ || !sim_->CaptureIrCode()) return;
    ++figures_.captures_sent;
    capture_pending_ = true;
    capture_log_lines_ = log_.Lines();
    capture_deadline_ = Clock::now() + kCaptureWait;
    MarkDirty(1500);
  } else if (choice < 88) {
    sim_->Vanish();
    Unplugged();
    ++figures_.vanished;
  } else {
    thermometer_faulty_ = !thermometer_faulty_;
    devsim::ThermometerFaults faults;
    if (thermometer_faulty_) {
      (Chance(50) ? faults.wrong_crc : faults.read_error) = true;
      ++figures_.thermometer_faults;
    }
    sim_->SetThermometerFaults(faults);
  }
}

void SoakDriver::Reconnect() {
  const Activity doing(watchdog_, "new device, Open COM port");
  reconnect_pending_ = false;
  Count(log_.Take());
  sim_.reset();
  if (!StartSimulator()) {
    Fail("a new simulator did not start");
    return;
  }
  ++figures_.reopened;
  MarkDirty(1500);
  Item("Open COM port")->trigger();
}

void SoakDriver::LookForCapture() {
  if (!capture_pending_) return;
  if (Clock::now() > capture_deadline_ || log_.Lines() < capture_log_lines_) {
    ++figures_.captures_not_found;
    capture_pending_ = false;
    return;
  }
  // The capture stands in one of the lines added since it was sent.
  const QString wire = HexRendering(devsim::CapturedIrCode());
  QTextBlock block = program_.Main().Log().document()->begin();
  for (int i = 0; i < log_.Lines() - capture_log_lines_ && block.isValid();
       ++i, block = block.next()) {
    const qsizetype at = block.text().indexOf(wire);
    if (at < 0) continue;
    capture_pending_ = false;
    const Activity doing(watchdog_, "capture: Add to Timer Data, Calc");
    SelectAndCalc(block.blockNumber(), int(at), int(wire.size()));
    const QString shown = testing::Named<QLineEdit>(decode_line_, "LogicHex").text().trimmed();
    if (shown == CapturedCodeHex()) {
      ++figures_.captures_decoded;
      if (GraphCount() < kMaxGraphs && Chance(50)) {
        Press("Graph");
        NoteGraphMade();
      }
    } else {
      Fail("a captured code decoded as \"" + shown.toStdString() + "\"");
    }
    return;
  }
}

// Selects part of one log line, "Add to Timer Data", then "Calc" with the
// capture timer's period.
void SoakDriver::SelectAndCalc(int block_number, int from, int length) {
  const QTextBlock block = program_.Main().Log().document()->findBlockByNumber(block_number);
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + from);
  cursor.setPosition(block.position() + from + length, QTextCursor::KeepAnchor);
  program_.Main().Log().setTextCursor(cursor);
  Item("Add to Timer Data")->trigger();
  testing::Named<QLineEdit>(decode_line_, "Timer period")
      .setText(QString::number(devsim::kCaptureTimerSeconds, 'f', 10));
  answer_ = IDYES;
  Press("Calc");
}

void SoakDriver::NoteGraphMade() {
  ++figures_.graphs;
  warm_rss_kb_ = ResidentKb();
  warm_log_chars_ = log_chars_added_;
  warm_picture_bytes_ = PictureBytes();
}

void SoakDriver::WindowStep() {
  const int graphs_before = GraphCount();
  answer_ = Chance(50) ? IDYES : IDNO;
  const int choice = Random(0, 12);
  const char* const kNames[] = {"Decode Line",      "Calc",        "Graph",     "save timing file",
                                "Open Graph",       "graph list",  "Close",     "About",
                                "Select All, Copy", "Save log as", "Clear log", "selection, Calc",
                                "selection, Calc"};
  const Activity doing(watchdog_, std::string("Decode Line window: ") + kNames[choice]);
  switch (choice) {
    case 0:
      Item("Decode Line")->trigger();
      break;
    case 1:
      Press("Calc");
      break;
    case 2:
      if (GraphCount() < kMaxGraphs) Press("Graph");
      break;
    case 3: {
      next_file_ =
          QString::fromStdString(dir_ + "/timing-" + std::to_string(Random(0, 2)) + ".ird");
      const QString path = next_file_;
      Press("Save");
      if (std::ifstream(path.toStdString()) &&
          std::find(saved_files_.begin(), saved_files_.end(), path) == saved_files_.end())
        saved_files_.push_back(path);
      break;
    }
    case 4:  // "Open Graph": a saved file, one that is not there, or cancelled
      if (GraphCount() >= kMaxGraphs) break;
      if (!saved_files_.empty() && Chance(70)) {
        next_file_ =
            saved_files_[static_cast<std::size_t>(Random(0, int(saved_files_.size()) - 1))];
      } else if (Chance(50)) {
        next_file_ = QString::fromStdString(dir_ + "/missing.ird");
      }
      Item("Open Graph")->trigger();
      break;
    case 5:
      if (auto& list = testing::Named<QComboBox>(decode_line_, "Graph windows"); list.count() > 0) {
        const int item = Random(0, list.count() - 1);
        list.setCurrentIndex(item);
        emit list.activated(item);
      }
      break;
    case 6:
      Press("Close");
      break;
    case 7:
      Item("About")->trigger();
      break;
    case 8:
      Item("Select All")->trigger();
      Item("Copy")->trigger();
      break;
    case 9:
      if (Chance(10)) {
        next_file_ = QString::fromStdString(dir_ + "/log.txt");
        Item("Save log as...")->trigger();
      }
      break;
    case 10:
      if (depth_ == 1 && Chance(10)) {
        Count(log_.Take());
        Item("Clear log")->trigger();
        log_.Reset();
        capture_pending_ = false;
      }
      break;
    default: {  // whatever part of a line the user selects, into the Decode Line window
      const int lines = log_.Lines();
      if (lines == 0) break;
      const int number = Random(0, std::min(lines, 50) - 1);
      const int length =
          int(program_.Main().Log().document()->findBlockByNumber(number).text().size());
      const int from = Random(0, length);
      SelectAndCalc(number, from, Random(0, length - from));
      break;
    }
  }
  if (GraphCount() > graphs_before) NoteGraphMade();
}

void SoakDriver::GraphStep() {
  if (GraphCount() == 0) return;
  GraphWindow* graph = decode_line_.Graphs().At(Random(1, GraphCount()));
  if (graph == nullptr) return;
  QScrollBar& scroll_bar = testing::Named<QScrollBar>(*graph, "Scroll position");
  const Qt::KeyboardModifiers shift = Chance(30) ? Qt::ControlModifier : Qt::NoModifier;
  const int direction = Chance(50) ? 1 : -1;
  const int choice = Random(0, 6);
  const char* const kNames[] = {"show", "zoom", "wheel", "keys", "scroll", "resize", "hide"};
  const Activity doing(watchdog_, std::string("graph window: ") + kNames[choice]);
  switch (choice) {
    case 0:
      graph->ShowGraph();
      break;
    case 1:
      graph->ZoomAt(direction, shift, graph->KeyZoomPoint());
      break;
    case 2: {
      const QPoint turn = Chance(50) ? QPoint(0, 120 * direction) : QPoint(120 * direction, 0);
      QWidget& picture = testing::Named<QWidget>(*graph, "Pulse graph");
      const QPoint middle(picture.width() / 2, picture.height() / 2);
      QWheelEvent wheel(middle, picture.mapToGlobal(middle), QPoint(), turn, Qt::NoButton, shift,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&picture, &wheel);
      break;
    }
    case 3: {
      const int keys[] = {Qt::Key_Up,     Qt::Key_Down,     Qt::Key_Left, Qt::Key_Right,
                          Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
      QKeyEvent release(QEvent::KeyRelease, keys[Random(0, 7)], shift);
      QApplication::sendEvent(&scroll_bar, &release);
      break;
    }
    case 4:
      scroll_bar.setValue(Random(scroll_bar.minimum(), scroll_bar.maximum()));
      break;
    case 5:
      graph->resize(Random(200, 1000), Random(150, 700));
      break;
    default:
      graph->close();  // hides
      break;
  }
}

}  // namespace tavik::soak
