// The port commands, the command transaction and the device commands, with real
// windows offscreen, the real serial code and the simulator on a pseudo-terminal.
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <cerrno>
#include <chrono>

#include "serial/cooked_terminal.h"
#include "serial/serial_port.h"
#include "serial_fixture.h"

namespace tavik::testing {
namespace {

using Clock = std::chrono::steady_clock;

std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes += static_cast<char>(value);
  return bytes;
}

using SerialWindow = SerialWindowTest;

QString SystemText(int code) {
  return QString::fromStdString(serial::SystemErrorText(code));
}

// The window is activated, not shown: a shown window runs Qt's own worker
// threads, whose locks ThreadSanitizer cannot see.
void Activate(QWidget& window) {
  QApplication::setActiveWindow(nullptr);
  QApplication::setActiveWindow(&window);
}

TEST_F(SerialWindow, AutoOpenRightAfterTheFirstActivationOnly) {
  WriteSettings(sim_.SlavePath(), true);
  Activate(Form());
  // The opening (over a second of waits) has not run inside the activation.
  EXPECT_FALSE(Session().PortOpen());
  ASSERT_TRUE(EventsUntil([this] { return Session().PortOpen(); }));
  ASSERT_TRUE(EventsUntil([this] { return !Form().DeviceCommandRunning(); }));
  EXPECT_EQ(Log(), QStringList({"COM port opened"}));
  ASSERT_TRUE(Run("Close COM port"));
  Activate(Form());
  EventsUntil([] { return false; }, 300);
  EXPECT_EQ(Log(), QStringList({"COM port closed", "COM port opened"}));
  EXPECT_FALSE(Session().PortOpen());
  EXPECT_TRUE(boxes_.boxes().empty());
}

// The automatic opening, queued by the first activation, finds a command that
// opened the port itself still running: it is dropped, not run beside it.
TEST_F(SerialWindow, AutoOpenDuringACommandDoesNotRunBesideIt) {
  WriteSettings(sim_.SlavePath(), true);
  SetBehaviour([](devsim::Behaviour& b) { b.reply_delay_ms = 700; });
  Item("Echo")->trigger();
  ASSERT_TRUE(Form().DeviceCommandRunning());
  Activate(Form());
  ASSERT_TRUE(EventsUntil([this] { return Log().first().startsWith("R: "); }));
  EventsUntil([] { return false; }, 1500);  // room for an opening run beside it to show
  EXPECT_EQ(Log(),
            QStringList({"R: 00 01 02 03 04 05 06 07 08 09 4F 4B", "S: 10B", "COM port opened"}));
  EXPECT_FALSE(Form().DeviceCommandRunning());
  EXPECT_TRUE(Session().PortOpen());
}

TEST_F(SerialWindow, AutoOpenOffOpensNothingUntilTheFirstCommand) {
  Activate(Form());
  EventsUntil([] { return false; }, 300);
  EXPECT_FALSE(Session().PortOpen());
  EXPECT_TRUE(Log().isEmpty());
  ASSERT_TRUE(Run("Send Eprom IR code"));
  EXPECT_EQ(Log().last(), "COM port opened");
  EXPECT_TRUE(Session().PortOpen());
}

TEST_F(SerialWindow, OpenAndCloseSequences) {
  ASSERT_TRUE(Run("Close COM port"));
  EXPECT_EQ(Log(), QStringList({"COM port closed"}));
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_TRUE(Run("Open COM port"));  // re-opening goes through the whole sequence
  const auto start = Clock::now();
  ASSERT_TRUE(Run("Close COM port"));
  ASSERT_TRUE(Run("Close COM port"));
  // Each stop, also of a thread already ended, waits half a second.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_EQ(Log(), QStringList({"COM port closed", "COM port closed", "COM port opened",
                                "COM port opened", "COM port closed"}));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(SerialWindow, EveryCommandFrameGoesOutPaddedToTenBytes) {
  const struct {
    const char* item;
    std::string frame;
  } cases[] = {
      {"Echo", Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"Info", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"Send Eprom IR code", Bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"Send Flash IR code", Bytes({0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
  };
  ASSERT_TRUE(Run("Open COM port"));
  std::size_t sent = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(c.item));
    ++sent;
    ASSERT_TRUE(sim_.WaitForFrames(sent, 3000));
    EXPECT_EQ(sim_.ReceivedFrames().back(), c.frame);
  }
  boxes_.AnswerNext(IDYES);
  ASSERT_TRUE(Run("Reset"));
  ASSERT_TRUE(sim_.WaitForFrames(++sent, 3000));
  EXPECT_EQ(sim_.ReceivedFrames().back(), Bytes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sim_.ReceivedBytes().size(), 10 * sent);
  EXPECT_EQ(Log().count("S: 10B"), static_cast<qsizetype>(sent));
  EXPECT_FALSE(Log().contains("Receive error!"));
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, StatusPanelShowsTheFrameDumpAfterTheTransaction) {
  ASSERT_TRUE(Run("Send Eprom IR code"));
  EXPECT_EQ(Form().StatusPanel(1), "0x09 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 ");
  EXPECT_EQ(Log().first(), "R: 09 4B");
  EXPECT_EQ(Log()[1], "S: 10B");
}

TEST_F(SerialWindow, RepliesAreLoggedInHexOrAsText) {
  ASSERT_TRUE(Run("Echo"));
  EXPECT_EQ(Log().first(), "R: 00 01 02 03 04 05 06 07 08 09 4F 4B");
  ASSERT_TRUE(Run("Info"));
  EXPECT_EQ(Log().first(), "R: Tavik IR interface sim fw 1.0   <CR><LF>");
  EXPECT_EQ(Session().DisplayMode(), kDisplayHex);
  EXPECT_EQ(Session().Received().Count(), 34);

  Session().SetDisplayMode(kDisplayText);
  sim_.SendUnsolicited(Bytes({0x00, 0x7F, 0xC8, 0x20, 0x20}));
  ASSERT_TRUE(EventsUntil([&] { return Log().first().startsWith("R: 0x00"); }));
  EXPECT_EQ(Log().first(), "R: 0x000x7F0xC8");
  Session().SetDisplayMode(kDisplayHex);
  ASSERT_TRUE(Run("Send Flash IR code"));
  EXPECT_EQ(Log().first(), "R: 0D 4B");
}

TEST_F(SerialWindow, MissingReplyEndsWithReceiveErrorAfterThreeSeconds) {
  SetBehaviour([](devsim::Behaviour& b) { b.silent = true; });
  ASSERT_TRUE(Run("Open COM port"));
  const auto start = Clock::now();
  ASSERT_TRUE(Run("Send Eprom IR code"));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(2900));
  // Not later either: a second of slack for a loaded machine, not another wait.
  EXPECT_LT(took, std::chrono::milliseconds(kReplyTimeoutMs + 1000));
  EXPECT_EQ(Log().first(), "Receive error!");
  EXPECT_EQ(boxes_.beeps(), 1);
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(Session().Received().Count(), 0);
}

TEST_F(SerialWindow, ShortReplyIsKeptAndReported) {
  SetBehaviour([](devsim::Behaviour& b) { b.length_change = -3; });
  ASSERT_TRUE(Run("Echo"));
  EXPECT_EQ(Log().first(), "Receive error!");
  EXPECT_EQ(Log()[1], "R: 00 01 02 03 04 05 06 07 08");
  EXPECT_EQ(Session().Received().Count(), 9);
  EXPECT_EQ(boxes_.beeps(), 1);
}

TEST_F(SerialWindow, BurstsFiftyMillisecondsApartMakeOneLineThreeHundredTwo) {
  SetBehaviour([](devsim::Behaviour& b) { b.burst_gap_ms = 50; });
  ASSERT_TRUE(Run("Echo"));
  EXPECT_EQ(Log().first(), "R: 00 01 02 03 04 05 06 07 08 09 4F 4B");

  SetBehaviour([](devsim::Behaviour& b) { b.burst_gap_ms = 300; });
  ASSERT_TRUE(Run("Echo"));
  EXPECT_EQ(Log().mid(0, 3),
            QStringList({"R: 06 07 08 09 4F 4B", "R: 00 01 02 03 04 05", "S: 10B"}));
  EXPECT_EQ(boxes_.beeps(), 0);
}

// A burst becomes one line once the line has been quiet for the quiet time,
// never sooner; a burst that fills the receive buffer ends without it (how
// soon is measured in bench/serial_bench.cpp).
TEST_F(SerialWindow, BurstEndsAfterTheQuietTimeOrWhenItFillsTheBuffer) {
  ASSERT_TRUE(Run("Open COM port"));
  const struct {
    std::size_t bytes;
    bool quiet_time;
  } bursts[] = {{4, true}, {9999, true}, {10000, false}};
  for (const auto& burst : bursts) {
    SCOPED_TRACE(burst.bytes);
    Form().Log().clear();
    const auto sent = Clock::now();
    sim_.SendUnsolicited(std::string(burst.bytes, 'A'));
    ASSERT_TRUE(EventsUntil([this] { return !Log().isEmpty(); }, 5000, 1));
    const auto took = Clock::now() - sent;
    // One line for the whole burst (after "Buffer full" when the bytes held
    // before leave no room for it).
    EXPECT_EQ(Log().first().size(), qsizetype(3 + burst.bytes * 3 - 1));
    if (burst.quiet_time) EXPECT_GE(took, std::chrono::milliseconds(100));
  }
}

TEST_F(SerialWindow, OverlongBurstReportsBufferFull) {
  ASSERT_TRUE(Run("Open COM port"));
  sim_.SendUnsolicited(std::string(10001, 'A'));
  ASSERT_TRUE(EventsUntil([&] { return Log().first() == "R: 41"; }));
  EXPECT_EQ(Log()[1], "R: Buffer full");
  EXPECT_EQ(Log()[2].size(), 3 + 10000 * 3 - 1);
  EXPECT_EQ(Session().Received().Count(), 1);
}

TEST_F(SerialWindow, SecondIrFrameOnlyAfterExactlyTwoReplyBytes) {
  const std::string first = Bytes({0x04, 0x02, 0xAC, 0xAA, 0x16, 0x01, 0x01, 0x16, 0x14, 0x3E});
  ASSERT_TRUE(Run("Send IR code"));
  ASSERT_EQ(sim_.ReceivedFrames().size(), 2u);
  EXPECT_EQ(sim_.ReceivedFrames()[0], first);
  EXPECT_EQ(sim_.ReceivedFrames()[1], Bytes({0x05, 0x40, 0xBF, 0x30, 0xCF, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Log().count("S: 10B"), 2);

  for (const int change : {1, -1}) {
    SetBehaviour([change](devsim::Behaviour& b) { b.length_change = change; });
    const std::size_t before = sim_.ReceivedFrames().size();
    ASSERT_TRUE(Run("Send IR code"));
    EventsUntil([] { return false; }, 300);  // room for a second frame that must not come
    EXPECT_EQ(sim_.ReceivedFrames().size(), before + 1) << change;
    EXPECT_EQ(sim_.ReceivedFrames().back(), first);
  }
}

TEST_F(SerialWindow, ResetAnsweredNoSendsAndLogsNothing) {
  ASSERT_TRUE(Run("Open COM port"));
  const QStringList before = Log();
  ASSERT_TRUE(Run("Reset"));
  ASSERT_EQ(boxes_.Texts(BoxKind::kQuestion), std::vector<QString>({"Are you sure?"}));
  EventsUntil([] { return false; }, 200);
  EXPECT_TRUE(sim_.ReceivedBytes().empty());
  EXPECT_EQ(Log(), before);
}

TEST_F(SerialWindow, PortThatDoesNotExist) {
  WriteSettings("/dev/tavik-no-such-port", false);
  const QString tried = FailedOpenLine("/dev/tavik-no-such-port");
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].kind, BoxKind::kError);
  EXPECT_EQ(boxes_.boxes()[0].text, "CreateFile INVALID_HANDLE_VALUE\r" + SystemText(ENOENT));
  // After the box, one line says which port was tried and where it was named.
  EXPECT_EQ(Log(), QStringList({tried}));
  EXPECT_FALSE(Session().PortOpen());
  EXPECT_EQ(Form().StatusPanel(2), "closed");

  // The next command tries again, logs its frame and fails at the write.
  ASSERT_TRUE(Run("Echo"));
  ASSERT_EQ(boxes_.boxes().size(), 3u);
  EXPECT_TRUE(boxes_.boxes()[1].text.startsWith("CreateFile INVALID_HANDLE_VALUE\r"));
  EXPECT_EQ(boxes_.boxes()[2].text, SystemText(EBADF));
  EXPECT_EQ(Log(), QStringList({"S: 10B", tried, tried}));
  EXPECT_EQ(Form().StatusPanel(1), "0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 ");
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, AnythingButATerminalIsRefusedAndNeverWrittenTo) {
  const std::string file = dir_.Write("passwd", "root:x:0:0::/root:/bin/sh\n");
  const std::string fifo = dir_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& port : {file, fifo, dir_.path().string(), std::string("/dev/null")}) {
    SCOPED_TRACE(port);
    WriteSettings(port, false);
    const std::size_t shown = boxes_.boxes().size();
    ASSERT_TRUE(Run("Open COM port"));
    ASSERT_TRUE(Run("Echo"));
    EXPECT_TRUE(Session().Port().IsInvalid());
    EXPECT_FALSE(Session().PortOpen());
    const QString refused = "CreateFile INVALID_HANDLE_VALUE\r" + SystemText(ENOTTY);
    std::vector<QString> texts;
    for (std::size_t i = shown; i < boxes_.boxes().size(); ++i)
      texts.push_back(boxes_.boxes()[i].text);
    EXPECT_EQ(texts, std::vector<QString>({refused, refused, SystemText(EBADF)}));
    EXPECT_EQ(Log().mid(0, 3), QStringList({"S: 10B", FailedOpenLine(port), FailedOpenLine(port)}));
  }
  EXPECT_EQ(testing::TempDir::Read(file), "root:x:0:0::/root:/bin/sh\n");
}

TEST_F(SerialWindow, PortWhoseConfigurationFailsIsClosedAgain) {
  dir_.Write("tavik.ini", "[init]\nautoopen=0\nbaud=12345\nport=" + sim_.SlavePath() + "\n");
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text,
            "ComHandle SetCommState " + SystemText(EINVAL) + "\r" + SystemText(EINVAL));
  EXPECT_TRUE(Session().Port().IsInvalid());
  EXPECT_EQ(Log(), QStringList({FailedOpenLine(sim_.SlavePath())}));
  // Nothing holds the line any more.
  const auto other = serial::OpenPort(sim_.SlavePath());
  ASSERT_TRUE(other);
  EXPECT_FALSE(serial::ClosePort(*other));
  ASSERT_TRUE(Run("Send Eprom IR code"));
  EXPECT_EQ(boxes_.Texts(BoxKind::kError).back(), SystemText(EBADF));
  EXPECT_TRUE(sim_.ReceivedBytes().empty());
}

TEST_F(SerialWindow, PortHeldByAnotherOpener) {
  const auto other = serial::OpenPort(sim_.SlavePath());
  ASSERT_TRUE(other);
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "CreateFile INVALID_HANDLE_VALUE\r" + SystemText(EBUSY));
  EXPECT_FALSE(Session().PortOpen());
  EXPECT_FALSE(serial::ClosePort(*other));
  ASSERT_TRUE(Run("Open COM port"));
  EXPECT_TRUE(Session().PortOpen());
}

TEST_F(SerialWindow, ReopeningWithABadNameKeepsPortOpenAndCommandsFailAtTheWrite) {
  ASSERT_TRUE(Run("Open COM port"));
  WriteSettings("/dev/tavik-no-such-port", false);
  ASSERT_TRUE(Run("Open COM port"));
  EXPECT_TRUE(Session().PortOpen());
  EXPECT_TRUE(Session().Port().IsInvalid());
  ASSERT_TRUE(Run("Send Flash IR code"));
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text, SystemText(EBADF));
  EXPECT_EQ(Log().first(), "S: 10B");
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, DeviceGoneWhileIdleClosesThePortWithOneLine) {
  ASSERT_TRUE(Run("Open COM port"));
  sim_.Vanish();
  ASSERT_TRUE(EventsUntil([this] { return !Session().PortOpen(); }));
  EXPECT_EQ(Log(), QStringList({"COM port lost: " + SystemText(EIO), "COM port opened"}));
  EXPECT_TRUE(Session().Port().IsNone());
  EXPECT_EQ(Form().StatusPanel(2), "closed");
  EXPECT_TRUE(boxes_.boxes().empty());

  // "Open COM port" works again once the device is back.
  devsim::DeviceSimulator again;
  ASSERT_TRUE(again.Start());
  WriteSettings(again.SlavePath(), false);
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_TRUE(Run("Echo"));
  EXPECT_EQ(Log().first(), "R: 00 01 02 03 04 05 06 07 08 09 4F 4B");
  ASSERT_TRUE(Run("Close COM port"));
}

TEST_F(SerialWindow, DeviceGoneMidTransactionEndsTheWaitAtOnce) {
  ASSERT_TRUE(Run("Open COM port"));
  SetBehaviour([](devsim::Behaviour& b) { b.vanish_on_next_frame = true; });
  const auto start = Clock::now();
  ASSERT_TRUE(Run("Echo"));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));
  EXPECT_EQ(Log().mid(0, 3),
            QStringList({"Receive error!", "COM port lost: " + SystemText(EIO), "S: 10B"}));
  EXPECT_FALSE(Session().PortOpen());
  // The next command opens afresh; the device is still gone.
  ASSERT_TRUE(Run("Echo"));
  EXPECT_EQ(Log().count("COM port lost: " + SystemText(EIO)), 1);
  const std::vector<QString> errors = boxes_.Texts(BoxKind::kError);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back(), SystemText(EBADF));
}

// A loss found while no command runs closes the port at once; a command
// started right after finds it closed and opens afresh, and the loss is
// reported once.
TEST_F(SerialWindow, CommandRightAfterALossDoesNotReportTheLossAgain) {
  ASSERT_TRUE(Run("Open COM port"));
  bool commanded = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (commanded || !Log().contains("COM port lost: " + SystemText(EIO))) return;
    commanded = true;
    Item("Echo")->trigger();
  });
  poll.start(10);
  sim_.Vanish();
  ASSERT_TRUE(EventsUntil([&] { return commanded && !Form().DeviceCommandRunning(); }));
  poll.stop();
  EXPECT_EQ(Log().count("COM port lost: " + SystemText(EIO)), 1) << Log().join('\n').toStdString();
  EXPECT_FALSE(Session().PortOpen());
}

TEST_F(SerialWindow, FailedCloseStillCountsAsClosed) {
  ASSERT_TRUE(Run("Open COM port"));
  // The descriptor vanishes under the program, so its close() fails.
  const int descriptor = Session().Port().Descriptor();
  ASSERT_EQ(::close(descriptor), 0);
  ASSERT_TRUE(Run("Close COM port"));
  EXPECT_FALSE(Session().PortOpen());
  EXPECT_TRUE(Session().Port().IsNone());
  EXPECT_EQ(Form().StatusPanel(2), "closed");
  ASSERT_TRUE(Run("Send Eprom IR code"));  // opens again, as after any close
  EXPECT_EQ(Log().first(), "R: 09 4B");
}

TEST_F(SerialWindow, WriteThatCannotFinishEndsInTheWriteErrorBox) {
  ASSERT_TRUE(Run("Open COM port"));
  // Output held, as hardware flow control without CTS holds it.
  ASSERT_EQ(::tcflow(Session().Port().Descriptor(), TCOOFF), 0);
  const auto start = Clock::now();
  ASSERT_TRUE(Run("Echo"));
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(1900));
  EXPECT_LT(took, std::chrono::milliseconds(3500));
  EXPECT_EQ(boxes_.Texts(BoxKind::kError), std::vector<QString>({SystemText(ETIMEDOUT)}));
  EXPECT_EQ(Log().first(), "S: 10B");
  EXPECT_EQ(boxes_.beeps(), 0);
  ASSERT_EQ(::tcflow(Session().Port().Descriptor(), TCOON), 0);
}

TEST_F(SerialWindow, PortPanelNamesTheOpenPortOrSaysClosed) {
  EXPECT_EQ(Form().StatusPanel(2), "closed");
  ASSERT_TRUE(Run("Open COM port"));
  EXPECT_EQ(Form().StatusPanel(2), QString::fromStdString(sim_.SlavePath()) + " 115200 baud");
  ASSERT_TRUE(Run("Close COM port"));
  EXPECT_EQ(Form().StatusPanel(2), "closed");
  dir_.Write("tavik.ini", "[init]\nautoopen=0\nbaud=9600\nport=" + sim_.SlavePath() + "\n");
  ASSERT_TRUE(Run("Open COM port"));
  EXPECT_EQ(Form().StatusPanel(2), QString::fromStdString(sim_.SlavePath()) + " 9600 baud");
  WriteSettings("/dev/tavik-no-such-port", false);
  ASSERT_TRUE(Run("Open COM port"));  // the old port is closed before the new one fails
  EXPECT_EQ(Form().StatusPanel(2), "closed");
}

TEST_F(SerialWindow, BytesNotYetReadWhenThePortClosesAreNeverLogged) {
  ASSERT_TRUE(Run("Open COM port"));
  sim_.SendUnsolicited("late line");
  // No event is processed, so the bytes wait unread in the line.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const auto start = Clock::now();
  ASSERT_TRUE(Run("Close COM port"));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EventsUntil([] { return false; }, 200);
  EXPECT_EQ(Log(), QStringList({"COM port closed", "COM port opened"}));
}

TEST_F(SerialWindow, StaleInputIsDiscardedWhenThePortOpens) {
  // Bytes sent while nobody listens wait in the line, however many: a capture
  // the device sent while the port was closed is no reply to anything.
  struct Case {
    const char* what;
    bool opened_before;
    std::size_t stale_bytes;
  };
  const Case cases[] = {
      {"first opening, a short burst", false, 500},
      {"first opening, a capture longer than one read", false, 3000},
      {"reopening, a short burst", true, 500},
      {"reopening, a capture longer than one read", true, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.opened_before) {
      ASSERT_TRUE(Run("Open COM port"));
      ASSERT_TRUE(Run("Close COM port"));
    }
    Form().Log().clear();
    sim_.SendUnsolicited(std::string(c.stale_bytes, '\x49'));
    EventsUntil([] { return false; }, 200);
    ASSERT_TRUE(Run("Open COM port"));
    EventsUntil([] { return false; }, 300);
    EXPECT_EQ(Log(), QStringList({"COM port opened"}));
    // What the device sends after the opening is still logged.
    sim_.SendUnsolicited(Bytes({0x00, 0x49, 0x00, 0x18}));
    EXPECT_TRUE(EventsUntil([this] { return Log().first() == "R: 00 49 00 18"; }));
    ASSERT_TRUE(Run("Close COM port"));
  }
}

// What a line brings in the first moments after it is opened (an adapter's
// chatter as its modem lines come up) is thrown away with the stale input.
TEST_F(SerialWindow, BytesInTheSettleTimeAfterOpeningAreThrownAway) {
  Item("Open COM port")->trigger();
  QTimer::singleShot(kSettleMs / 10, &Form(), [this] {
    sim_.SendUnsolicited(Bytes({0x55, 0xAA}));
  });
  ASSERT_TRUE(EventsUntil([this] { return !Form().DeviceCommandRunning(); }));
  EXPECT_EQ(Log(), QStringList({"COM port opened"}));
  EXPECT_TRUE(Session().PortOpen());
}

TEST_F(SerialWindow, DestroyingTheWindowReleasesThePort) {
  ASSERT_TRUE(Run("Open COM port"));
  program_.reset();
  const auto reopened = serial::OpenPort(sim_.SlavePath());
  ASSERT_TRUE(reopened);
  EXPECT_FALSE(serial::ClosePort(*reopened));
}

TEST_F(SerialWindow, ClosingAndEndingPutBackTheTerminalsLineSettings) {
  for (const bool by_ending : {false, true}) {
    SCOPED_TRACE(by_ending ? "program end" : "Close COM port");
    CookedTerminal terminal;
    ASSERT_TRUE(terminal.Start()) << terminal.Error();
    WriteSettings(terminal.Path(), false);
    ASSERT_TRUE(Run("Open COM port"));
    ASSERT_TRUE(Session().PortOpen());
    EXPECT_TRUE(terminal.IsRawAt(B115200));
    if (by_ending) {
      program_.reset();
    } else {
      ASSERT_TRUE(Run("Close COM port"));
    }
    EXPECT_TRUE(terminal.IsAsBefore());
    EXPECT_EQ(terminal.Exclusive(), 0);
  }
}

// What the window offers while a command waits for its reply.
struct DuringWait {
  bool seen = false;
  std::vector<bool> device_items_enabled;
  bool others_enabled = false;
  bool busy_cursor = false;
};

// Checks the window from inside the reply wait of a command chosen as a user
// chooses it, and tries to start two more device commands there.
DuringWait LookDuringWait(SerialWindowTest& test, const char* command, int after_ms) {
  MainWindow& form = test.Form();
  DuringWait seen;
  QTimer::singleShot(after_ms, &form, [&] {
    seen.seen = true;
    for (QAction* item : form.DeviceActions())
      seen.device_items_enabled.push_back(item->isEnabled());
    seen.others_enabled = true;
    for (const char* other : {"About", "Exit", "Decode Line", "Open Graph", "Add to Timer Data"})
      seen.others_enabled =
          seen.others_enabled && form.Item(QString::fromLatin1(other))->isEnabled();
    seen.others_enabled = seen.others_enabled && form.Log().isEnabled() && !form.Log().isReadOnly();
    const QCursor* cursor = QGuiApplication::overrideCursor();
    seen.busy_cursor = cursor != nullptr && cursor->shape() == Qt::BusyCursor;
    form.Item(QStringLiteral("Get temperature"))->trigger();
    form.Item(QStringLiteral("Echo"))->trigger();
  });
  EXPECT_TRUE(test.Run(command));
  return seen;
}

TEST_F(SerialWindow, OneDeviceCommandAtATimeHoweverTheWaitEnds) {
  const struct {
    const char* name;
    std::function<void(devsim::Behaviour&)> behaviour;
    const char* log_top;
  } endings[] = {
      {"late reply", [](devsim::Behaviour& b) { b.reply_delay_ms = 700; }, "R: 09 4B"},
      {"no reply", [](devsim::Behaviour& b) { b.silent = true; }, "Receive error!"},
  };
  ASSERT_TRUE(Run("Open COM port"));
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    SetBehaviour(ending.behaviour);
    const std::size_t frames = sim_.ReceivedFrames().size();
    const DuringWait seen = LookDuringWait(*this, "Send Eprom IR code", 300);
    ASSERT_TRUE(seen.seen);
    EXPECT_EQ(seen.device_items_enabled, std::vector<bool>(Form().DeviceActions().size(), false));
    EXPECT_TRUE(seen.others_enabled);
    EXPECT_TRUE(seen.busy_cursor);
    EXPECT_EQ(Log().first(), ending.log_top);
    // Only the command's own frame went out; everything is back afterwards.
    EXPECT_EQ(sim_.ReceivedFrames().size(), frames + 1);
    for (QAction* item : Form().DeviceActions())
      EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
  EXPECT_EQ(Log().count("S: 10B"), 2);

  // A write that fails ends the command with its box; the items come back too.
  WriteSettings("/dev/tavik-no-such-port", false);
  ASSERT_TRUE(Run("Open COM port"));
  ASSERT_TRUE(Run("Echo"));
  ASSERT_FALSE(boxes_.Texts(BoxKind::kError).empty());
  EXPECT_EQ(boxes_.Texts(BoxKind::kError).back(), SystemText(EBADF));
  for (QAction* item : Form().DeviceActions()) EXPECT_TRUE(item->isEnabled());
}

TEST_F(SerialWindow, ExitDuringAReplyWaitEndsTheProgramWithoutWaitingForTheReply) {
  SetBehaviour([](devsim::Behaviour& b) { b.silent = true; });
  ASSERT_TRUE(Run("Open COM port"));
  Clock::time_point command_at{};
  QTimer::singleShot(0, &Form(), [&] {
    command_at = Clock::now();
    Item("Get temperature")->trigger();
  });
  QTimer::singleShot(400, &Form(), [&] { Item("Exit")->trigger(); });
  EXPECT_EQ(QApplication::exec(), 0);
  // The wait was cut short: run to its end, it alone would have lasted this long.
  EXPECT_LT(Clock::now() - command_at, std::chrono::milliseconds(kReplyTimeoutMs));
  program_.reset();  // what the program does once its event loop has ended
  EXPECT_EQ(sim_.ReceivedFrames().size(), 1u);
  EXPECT_EQ(boxes_.beeps(), 0);  // a wait cut short by the end is no missing reply
}

// Exit drops every step the session still had to come: however long events
// go on after it, nothing more is logged, opened or beeped.
TEST_F(SerialWindow, ExitDropsEveryStepStillToCome) {
  struct Case {
    const char* what;
    bool opened_first;  // the port open and the device silent before the command
    const char* command;
    int exit_after_ms;  // inside the opening's settle time, or the reply wait
    int events_after_ms;
  };
  const Case cases[] = {
      {"an opening", false, "Open COM port", kSettleMs / 2, kSettleMs + kOpenedWaitMs + 300},
      {"a reply wait", true, "Get temperature", 300, kReplyTimeoutMs + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program_.reset();
    if (c.opened_first) {
      ASSERT_TRUE(Run("Open COM port"));
      SetBehaviour([](devsim::Behaviour& b) { b.silent = true; });
    }
    QStringList at_exit;
    QTimer::singleShot(0, &Form(), [&] { Item(c.command)->trigger(); });
    QTimer::singleShot(c.exit_after_ms, &Form(), [&] {
      at_exit = Log();
      Item("Exit")->trigger();
    });
    EXPECT_EQ(QApplication::exec(), 0);
    const bool open_at_exit = Session().PortOpen();
    EventsUntil([] { return false; }, c.events_after_ms);
    EXPECT_EQ(Log(), at_exit);
    EXPECT_EQ(Session().PortOpen(), open_at_exit);
    EXPECT_EQ(boxes_.beeps(), 0);
    SetBehaviour([](devsim::Behaviour& b) { b.silent = false; });
  }
}

}  // namespace
}  // namespace tavik::testing
