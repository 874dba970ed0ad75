// The port commands, the command transaction and the device commands, with real
// windows offscreen, the real serial code and the simulator on a pseudo-terminal.
#include <QAction>
#include <chrono>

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

TEST_F(SerialWindow, AutoOpenAtTheFirstActivationOnly) {
  WriteSettings(sim_.SlavePath(), true);
  Form().FormActivate();
  EXPECT_TRUE(PortOpen);
  EXPECT_EQ(Log(), QStringList({"COM port opened"}));
  Form().Close1Click();
  Form().FormActivate();
  EXPECT_EQ(Log(), QStringList({"COM port closed", "COM port opened"}));
  EXPECT_FALSE(PortOpen);
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(SerialWindow, AutoOpenOffOpensNothingUntilTheFirstCommand) {
  Form().FormActivate();
  EXPECT_FALSE(PortOpen);
  EXPECT_TRUE(Log().isEmpty());
  Form().SendEpromIRcode1Click();
  EXPECT_EQ(Log().last(), "COM port opened");
  EXPECT_TRUE(PortOpen);
}

TEST_F(SerialWindow, OpenAndCloseSequences) {
  Form().Close1Click();
  EXPECT_EQ(Log(), QStringList({"COM port closed"}));
  Form().Open1Click();
  Form().Open1Click();  // re-opening goes through the whole sequence
  const auto start = Clock::now();
  Form().Close1Click();
  Form().Close1Click();
  // Each stop, also of a thread already ended, waits half a second.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(900));
  EXPECT_EQ(Log(), QStringList({"COM port closed", "COM port closed", "COM port opened",
                                "COM port opened", "COM port closed"}));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(SerialWindow, EveryCommandFrameGoesOutPaddedToTenBytes) {
  const struct {
    void (TForm1::*handler)();
    std::string frame;
  } cases[] = {
      {&TForm1::echo1Click, Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {&TForm1::Info1Click, Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {&TForm1::SendEpromIRcode1Click, Bytes({9, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {&TForm1::SendFlashIRcode1Click, Bytes({0x0D, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
  };
  Form().Open1Click();
  std::size_t sent = 0;
  for (const auto& c : cases) {
    (Form().*c.handler)();
    ++sent;
    ASSERT_TRUE(sim_.WaitForFrames(sent, 3000));
    EXPECT_EQ(sim_.ReceivedFrames().back(), c.frame);
  }
  boxes_.AnswerNext(IDYES);
  Form().Reset1Click();
  ASSERT_TRUE(sim_.WaitForFrames(++sent, 3000));
  EXPECT_EQ(sim_.ReceivedFrames().back(), Bytes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sim_.ReceivedBytes().size(), 10 * sent);
  EXPECT_EQ(Log().count("S: 10B"), static_cast<qsizetype>(sent));
  EXPECT_FALSE(Log().contains("Receive error!"));
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, StatusPanelShowsTheFrameDumpAfterTheTransaction) {
  Form().SendEpromIRcode1Click();
  EXPECT_EQ(Form().StatusPanel(1), "0x09 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 ");
  EXPECT_EQ(Log().first(), "R: 09 4B");
  EXPECT_EQ(Log()[1], "S: 10B");
}

TEST_F(SerialWindow, RepliesAreLoggedInHexOrAsText) {
  Form().echo1Click();
  EXPECT_EQ(Log().first(), "R: 00 01 02 03 04 05 06 07 08 09 4F 4B");
  Form().Info1Click();
  EXPECT_EQ(Log().first(), "R: Tavik IR interface sim fw 1.0   <CR><LF>");
  EXPECT_EQ(DisplayMode.load(), 0);
  EXPECT_EQ(RxBuffer().Count(), 34);

  DisplayMode = 2;
  sim_.SendUnsolicited(Bytes({0x00, 0x7F, 0xC8, 0x20, 0x20}));
  ASSERT_TRUE(EventsUntil([&] { return Log().first().startsWith("R: 0x00"); }));
  EXPECT_EQ(Log().first(), "R: 0x000x7F0xC8");
  DisplayMode = 0;
  Form().SendFlashIRcode1Click();
  EXPECT_EQ(Log().first(), "R: 0D 4B");
}

TEST_F(SerialWindow, MissingReplyEndsWithReceiveErrorAfterThreeSeconds) {
  SetBehaviour([](devsim::Behaviour& b) { b.silent = true; });
  Form().Open1Click();
  const auto start = Clock::now();
  Form().SendEpromIRcode1Click();
  const auto took = Clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(2900));
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_EQ(Log().first(), "Receive error!");
  EXPECT_EQ(boxes_.beeps(), 1);
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(RxBuffer().Count(), 0);
}

TEST_F(SerialWindow, ShortReplyIsKeptAndReported) {
  SetBehaviour([](devsim::Behaviour& b) { b.length_change = -3; });
  Form().echo1Click();
  EXPECT_EQ(Log().first(), "Receive error!");
  EXPECT_EQ(Log()[1], "R: 00 01 02 03 04 05 06 07 08");
  EXPECT_EQ(RxBuffer().Count(), 9);
  EXPECT_EQ(boxes_.beeps(), 1);
}

TEST_F(SerialWindow, BurstsFiftyMillisecondsApartMakeOneLineThreeHundredTwo) {
  SetBehaviour([](devsim::Behaviour& b) { b.burst_gap_ms = 50; });
  Form().echo1Click();
  EXPECT_EQ(Log().first(), "R: 00 01 02 03 04 05 06 07 08 09 4F 4B");

  SetBehaviour([](devsim::Behaviour& b) { b.burst_gap_ms = 300; });
  Form().echo1Click();
  EXPECT_EQ(Log().mid(0, 3),
            QStringList({"R: 06 07 08 09 4F 4B", "R: 00 01 02 03 04 05", "S: 10B"}));
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, OverlongBurstReportsBufferFull) {
  Form().Open1Click();
  sim_.SendUnsolicited(std::string(10001, 'A'));
  ASSERT_TRUE(EventsUntil([&] { return Log().first() == "R: 41"; }));
  EXPECT_EQ(Log()[1], "R: Buffer full");
  EXPECT_EQ(Log()[2].size(), 3 + 10000 * 3 - 1);
  EXPECT_EQ(RxBuffer().Count(), 1);
}

TEST_F(SerialWindow, SecondIrFrameOnlyAfterExactlyTwoReplyBytes) {
  const std::string first = Bytes({0x04, 0x02, 0xAC, 0xAA, 0x16, 0x01, 0x01, 0x16, 0x14, 0x3E});
  Form().SendIRcode1Click();
  ASSERT_EQ(sim_.ReceivedFrames().size(), 2u);
  EXPECT_EQ(sim_.ReceivedFrames()[0], first);
  EXPECT_EQ(sim_.ReceivedFrames()[1], Bytes({0x05, 0x40, 0xBF, 0x30, 0xCF, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Log().count("S: 10B"), 2);

  for (const int change : {1, -1}) {
    SetBehaviour([change](devsim::Behaviour& b) { b.length_change = change; });
    const std::size_t before = sim_.ReceivedFrames().size();
    Form().SendIRcode1Click();
    EventsUntil([] { return false; }, 300);  // room for a second frame that must not come
    EXPECT_EQ(sim_.ReceivedFrames().size(), before + 1) << change;
    EXPECT_EQ(sim_.ReceivedFrames().back(), first);
  }
}

TEST_F(SerialWindow, ResetAnsweredNoSendsAndLogsNothing) {
  Form().Open1Click();
  const QStringList before = Log();
  Form().Reset1Click();
  ASSERT_EQ(boxes_.Texts(BoxKind::kQuestion), std::vector<QString>({"Are you sure?"}));
  EventsUntil([] { return false; }, 200);
  EXPECT_TRUE(sim_.ReceivedBytes().empty());
  EXPECT_EQ(Log(), before);
}

TEST_F(SerialWindow, PortThatDoesNotExist) {
  WriteSettings("/dev/tavik-no-such-port", false);
  Form().Open1Click();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].kind, BoxKind::kError);
  EXPECT_EQ(boxes_.boxes()[0].text, "CreateFile INVALID_HANDLE_VALUE\rNo such file or directory");
  EXPECT_TRUE(Log().isEmpty());
  EXPECT_FALSE(ReadThread);
  EXPECT_FALSE(PortOpen);

  // The next command tries again, logs its frame and fails at the write.
  Form().echo1Click();
  ASSERT_EQ(boxes_.boxes().size(), 3u);
  EXPECT_TRUE(boxes_.boxes()[1].text.startsWith("CreateFile INVALID_HANDLE_VALUE\r"));
  EXPECT_EQ(boxes_.boxes()[2].text, "Bad file descriptor");
  EXPECT_EQ(Log(), QStringList({"S: 10B"}));
  EXPECT_EQ(Form().StatusPanel(1), "0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09 ");
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, PortHeldByAnotherOpener) {
  const PortHandle other = serial::OpenPort(sim_.SlavePath());
  ASSERT_FALSE(other.IsInvalid());
  Form().Open1Click();
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "CreateFile INVALID_HANDLE_VALUE\rDevice or resource busy");
  EXPECT_FALSE(PortOpen);
  serial::ClosePort(other);
  Form().Open1Click();
  EXPECT_TRUE(PortOpen);
}

TEST_F(SerialWindow, ReopeningWithABadNameKeepsPortOpenAndCommandsFailAtTheWrite) {
  Form().Open1Click();
  WriteSettings("/dev/tavik-no-such-port", false);
  Form().Open1Click();
  EXPECT_TRUE(PortOpen);
  ASSERT_TRUE(ReadThread);
  EXPECT_TRUE(ReadThread->Terminated());
  Form().SendFlashIRcode1Click();
  ASSERT_EQ(boxes_.boxes().size(), 2u);
  EXPECT_EQ(boxes_.boxes()[1].text, "Bad file descriptor");
  EXPECT_EQ(Log().first(), "S: 10B");
  EXPECT_EQ(boxes_.beeps(), 0);
}

TEST_F(SerialWindow, SimulatorVanishingMidTransaction) {
  Form().Open1Click();
  SetBehaviour([](devsim::Behaviour& b) { b.vanish_on_next_frame = true; });
  Form().echo1Click();
  EXPECT_EQ(Log().first(), "Receive error!");
  Form().echo1Click();  // the line is gone: the write fails
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].text, "Input/output error");

  devsim::DeviceSimulator again;
  ASSERT_TRUE(again.Start());
  WriteSettings(again.SlavePath(), false);
  Form().Open1Click();
  Form().echo1Click();
  EXPECT_EQ(Log().first(), "R: 00 01 02 03 04 05 06 07 08 09 4F 4B");
  Form().Close1Click();
}

TEST_F(SerialWindow, StoppingAThreadThatWaitsForTheWindowThread) {
  Form().Open1Click();
  sim_.SendUnsolicited("late line");
  // The window thread processes nothing, so the thread now waits in its hand-over.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  const auto start = Clock::now();
  Form().Close1Click();
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
  EventsUntil([] { return false; }, 200);
  EXPECT_EQ(Log(), QStringList({"COM port closed", "COM port opened"}));
}

TEST_F(SerialWindow, StaleInputIsDiscardedWhenThePortOpens) {
  // Bytes sent while nobody listens wait in the line.
  sim_.SendUnsolicited(std::string(500, 'z'));
  EventsUntil([] { return false; }, 200);
  Form().Open1Click();
  EventsUntil([] { return false; }, 300);
  EXPECT_EQ(Log(), QStringList({"COM port opened"}));
}

TEST_F(SerialWindow, DestroyingTheWindowReleasesThePort) {
  Form().Open1Click();
  form_.reset();
  EXPECT_FALSE(PortOpen);
  const PortHandle reopened = serial::OpenPort(sim_.SlavePath());
  EXPECT_FALSE(reopened.IsInvalid());
  serial::ClosePort(reopened);
}

}  // namespace
}  // namespace tavik::testing
