// Many short transactions with random replies and unsolicited bursts while the
// window thread clears and reads the receive buffer and the thread is restarted:
// run under ThreadSanitizer, this checks the sharing between the two threads.
#include <random>

#include "serial/serial_port.h"
#include "serial_fixture.h"

namespace tavik::testing {
namespace {

using SerialStress = SerialWindowTest;

TEST_F(SerialStress, ThousandsOfTransactionsWithNoiseAndRestarts) {
  TForm1& form = Form();
  const PortHandle port = serial::OpenPort(sim_.SlavePath());
  ASSERT_FALSE(port.IsInvalid());
  auto state = serial::GetLineState(port);
  ASSERT_TRUE(state);
  ASSERT_TRUE(serial::SetLineState(port, *state));
  // A short quiet time keeps each transaction short.
  ASSERT_TRUE(serial::SetReadTimeouts(port, {2, 1, 0}));

  std::mt19937 random(20240601);
  auto thread = std::make_unique<TReadThread>(port, LogReceiveSink(&form));
  constexpr int kTransactions = 2000;
  int completed = 0;
  bool drained = true;
  for (int i = 0; i < kTransactions; ++i) {
    if (i % 500 == 499)
      thread =
          std::make_unique<TReadThread>(port, LogReceiveSink(&form));  // stop, then start again
    DisplayMode = (random() % 2 == 0) ? 0 : 2;
    const bool noisy = random() % 4 == 0;
    std::string reply(1 + random() % 64, '\0');
    for (char& byte : reply) byte = static_cast<char>(random());

    RxBuffer().Clear();
    if (noisy) sim_.SendUnsolicited(std::string(1 + random() % 300, 'n'));
    sim_.SendUnsolicited(reply);
    const bool echo = random() % 8 == 0;
    if (echo) {
      ASSERT_TRUE(serial::WritePort(port, std::string(10, '\0')));
    }

    const int wanted = static_cast<int>(reply.size());
    const bool arrived = EventsUntil([&] { return RxBuffer().Count() >= wanted; }, 3000, 1);
    const std::vector<std::uint8_t> held = RxBuffer().Snapshot();
    ASSERT_LE(held.size(), 10000u);
    if (arrived) ++completed;
    if (!noisy && !echo && drained && arrived) {
      // Without other traffic the reply is held exactly as sent.
      ASSERT_EQ(held.size(), reply.size());
      EXPECT_TRUE(std::equal(reply.begin(), reply.end(), held.begin(), [](char a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a) == b;
      }));
    }
    // Let the traffic of this round drain before the next clearing, now and then not.
    drained = !(noisy || echo) || random() % 2 == 0;
    if (drained && (noisy || echo)) EventsUntil([] { return false; }, 40);
  }
  thread.reset();
  serial::ClosePort(port);
  EXPECT_GE(completed, kTransactions * 9 / 10);
}

}  // namespace
}  // namespace tavik::testing
