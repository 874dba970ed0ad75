// Many short transactions with random replies and unsolicited bursts while the
// window thread clears and reads the receive buffer and the thread is restarted:
// run under ThreadSanitizer, this checks the sharing between the two threads.
#include <random>
#include <thread>
#include <vector>

#include "serial/serial_port.h"
#include "serial_fixture.h"

namespace tavik::testing {
namespace {

using SerialStress = SerialWindowTest;

// Whether `held` is the first bytes of `sent`.
bool IsPrefixOf(const std::vector<std::uint8_t>& held, const std::string& sent) {
  return held.size() <= sent.size() &&
         std::equal(held.begin(), held.end(), sent.begin(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

TEST_F(SerialStress, ThousandsOfTransactionsWithNoiseAndRestarts) {
  TForm1& form = Form();
  const auto opened = serial::OpenPort(sim_.SlavePath());
  ASSERT_TRUE(opened);
  const PortHandle port = *opened;
  ASSERT_FALSE(serial::SetRawLine(port, kDefaultBaud));
  // A short quiet time keeps each transaction short.
  const BurstTiming short_bursts{2, 1};

  std::mt19937 random(20240601);
  auto thread = std::make_unique<TReadThread>(port, LogReceiveSink(&form), short_bursts);
  constexpr int kTransactions = 2000;
  bool drained = true;
  for (int i = 0; i < kTransactions; ++i) {
    SCOPED_TRACE(i);
    if (i % 500 == 499) {
      // Stop, then start again: one reader of the port at any time.
      thread.reset();
      thread = std::make_unique<TReadThread>(port, LogReceiveSink(&form), short_bursts);
    }
    DisplayMode = (random() % 2 == 0) ? 0 : 2;
    const bool noisy = random() % 4 == 0;
    const std::string noise = noisy ? std::string(1 + random() % 300, 'n') : std::string();
    std::string reply(1 + random() % 64, '\0');
    for (char& byte : reply) byte = static_cast<char>(random());

    RxBuffer().Clear();
    if (noisy) sim_.SendUnsolicited(noise);
    sim_.SendUnsolicited(reply);
    const bool echo = random() % 8 == 0;
    if (echo) {
      ASSERT_FALSE(serial::WritePort(port, std::string(10, '\0')));
    }

    // Every byte sent reaches the buffer: a reply never goes missing. At most
    // 300 + 64 + 12 bytes are under way, far from the 10000 that would overflow.
    const int wanted = static_cast<int>(reply.size());
    ASSERT_TRUE(EventsUntil([&] { return RxBuffer().Count() >= wanted; }, 3000, 1));
    const std::vector<std::uint8_t> held = RxBuffer().Snapshot();
    ASSERT_GE(held.size(), reply.size());
    if (drained && !echo) {
      // Nothing else was under way: the buffer holds what was sent, in order,
      // up to the moment of the snapshot.
      EXPECT_TRUE(IsPrefixOf(held, noise + reply));
      if (!noisy) {
        EXPECT_EQ(held.size(), reply.size());
      }
    }
    // Let the traffic of this round drain before the next clearing, now and then not.
    drained = !(noisy || echo) || random() % 2 == 0;
    if (drained && (noisy || echo)) EventsUntil([] { return false; }, 40);
  }
  thread.reset();
  (void)serial::ClosePort(port);
}

// Work handed over from another thread as fast as it can post: each runs once,
// in order, on the window thread. Under ThreadSanitizer this also checks that
// nothing the other thread made is freed by the window thread behind a lock
// the sanitizer cannot see (Qt's own event queue).
TEST_F(SerialStress, BurstsOfHandOversFromAnotherThread) {
  const ReceiveSink sink = LogReceiveSink(&Form());
  constexpr int kPosts = 20000;
  std::vector<int> ran;
  std::thread sender([&] {
    for (int i = 0; i < kPosts; ++i) sink.post([&ran, i] { ran.push_back(i); });
  });
  const bool all_ran = EventsUntil([&] { return ran.size() == kPosts; }, 30000, 0);
  sender.join();
  ASSERT_TRUE(all_ran) << ran.size();
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ran[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace tavik::testing
