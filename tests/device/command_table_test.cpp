// The command table against the frames the program builds and the replies the
// simulated device gives: every code is known to both, and every reply has the
// length the program waits for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "device/command_table.h"
#include "device/frame.h"
#include "device/frequency_modes.h"
#include "device/scratchpad.h"
#include "tools/devsim/device_model.h"

namespace tavik {
namespace {

TEST(Frame, PadsToTenBytesAndDumpsEveryByte) {
  const std::string padded = PadFrame(std::string(1, '\x09'));
  EXPECT_EQ(padded, std::string("\x09", 1) + std::string(9, '\0'));
  EXPECT_EQ(FrameDump(padded), "0x09 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 0x00 ");
  const std::string ten("\x04\x02\xAC\xAA\x16\x01\x01\x16\x14\x3E", 10);
  EXPECT_EQ(PadFrame(ten), ten);
  EXPECT_EQ(FrameDump(std::string("\xC8\xFF", 2)), "0xC8 0xFF ");
}

TEST(Frame, StartsWithTheCommandCodeThenItsParameters) {
  EXPECT_EQ(CommandFrame(CommandCode::kSendEpromIrCode), std::string("\x09", 1));
  EXPECT_EQ(CommandFrame(CommandCode::kSendIrCode, {0x40, 0xBF, 0x30, 0xCF}),
            "\x05\x40\xBF\x30\xCF");
  EXPECT_EQ(FrequencyModeFrame(0x10, 0x0C), "\x02\x10\x0C");
  EXPECT_EQ(SetConfigurationFrame(), std::string("\x0B\x00\x00\x7F", 4));
}

TEST(CommandTable, EveryCommandOnceAndOnlyThoseTheDeviceKnows) {
  std::set<int> codes;
  for (const DeviceCommand& command : kDeviceCommands) {
    EXPECT_TRUE(codes.insert(static_cast<int>(command.code)).second) << command.caption;
    EXPECT_EQ(FindCommand(static_cast<std::uint8_t>(command.code)), &command);
  }
  for (const std::uint8_t never_sent : {0x07, 0x08, 0x0E, 0xFF})
    EXPECT_EQ(FindCommand(never_sent), nullptr) << int(never_sent);
}

TEST(CommandTable, TheSimulatedDeviceAnswersEachCommandWithItsReplyLength) {
  for (const DeviceCommand& command : kDeviceCommands) {
    devsim::DeviceModel device;
    const auto reply = device.Reply(PadFrame(CommandFrame(command.code)));
    ASSERT_TRUE(reply.has_value()) << command.caption;
    EXPECT_EQ(reply->size(), command.reply_length) << command.caption;
  }
  devsim::DeviceModel device;
  EXPECT_FALSE(device.Reply(PadFrame(std::string("\x07", 1))).has_value());
}

}  // namespace
}  // namespace tavik
