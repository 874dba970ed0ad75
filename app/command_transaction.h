// The two steps of a command transaction: write the frame, wait for the reply.
#pragma once

#include <cstdint>
#include <string>

namespace tavik {

inline constexpr int kReplyTimeoutMs = 3000;
inline constexpr int kReplyPollMs = 100;

// Clears the receive buffer and writes the bytes to ComHandle; on failure an
// error box with the system's text, and false. A write that finds the device
// gone then closes the port as a loss (TForm1::ComPortLost).
bool SendData(const std::string& data);

// Polls every 100 ms, processing window events, until the receive buffer holds
// `expected` bytes (true) or 3 seconds have passed (false). Ends early, false,
// when the port is lost meanwhile or the program ends.
bool WaitForReply(std::uint8_t expected);

}  // namespace tavik
