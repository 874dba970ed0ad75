// Many short transactions with random replies and unsolicited noise around
// them: every byte the device sends after a frame reaches the receive buffer,
// in order, in either display mode, and a reply never goes missing.
#include <random>
#include <vector>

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

TEST_F(SerialStress, HundredsOfTransactionsWithNoise) {
  // A short quiet time keeps each burst short.
  program_ = std::make_unique<Program>(Paths(), prompts_, BurstTiming{2, 1});
  DeviceSession& session = Session();
  bool opened = false;
  session.Open([&] { opened = true; });
  ASSERT_TRUE(EventsUntil([&] { return opened; }));
  ASSERT_TRUE(session.PortOpen());

  std::mt19937 random(20240601);
  constexpr int kTransactions = 150;
  // A code the device does not know: it answers nothing, and what comes is
  // what the test sends.
  const std::string silent_frame(1, '\x07');
  for (int i = 0; i < kTransactions; ++i) {
    SCOPED_TRACE(i);
    const bool noisy = random() % 4 == 0;
    const std::string noise = noisy ? std::string(1 + random() % 300, 'n') : std::string();
    std::string reply(1 + random() % 64, '\0');
    for (char& byte : reply) byte = static_cast<char>(random());
    const std::string sent = noise + reply;
    const auto mode = random() % 2 == 0 ? kDisplayHex : kDisplayText;

    std::optional<bool> replied;
    session.Transact(
        {silent_frame, static_cast<std::uint8_t>(sent.size() > 255 ? 255 : sent.size()), mode},
        [&](bool done) { replied = done; });
    if (noisy) sim_.SendUnsolicited(noise);
    sim_.SendUnsolicited(reply);
    ASSERT_TRUE(EventsUntil([&] { return replied.has_value(); }, 5000, 1));
    EXPECT_TRUE(*replied);
    // The buffer holds what was sent, in order, up to the end of the wait.
    const std::vector<std::uint8_t> held = session.Received().Snapshot();
    EXPECT_TRUE(IsPrefixOf(held, sent));
    EventsUntil([&] { return session.Received().Count() == static_cast<int>(sent.size()); }, 500,
                1);
    EXPECT_EQ(session.Received().Snapshot().size(), sent.size());
    EXPECT_EQ(session.DisplayMode(), kDisplayHex);  // given back after each transaction
  }
}

}  // namespace
}  // namespace tavik::testing
