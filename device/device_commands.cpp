// The "Device" menu's commands and the three IR sending commands.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "app/dialogs.h"
#include "app/main_window.h"
#include "serial/receive_buffer.h"
#include "serial/rx_render.h"

namespace tavik {
namespace {

std::string Frame(std::initializer_list<std::uint8_t> bytes) {
  std::string frame;
  for (const std::uint8_t byte : bytes) frame += static_cast<char>(byte);
  return frame;
}

// Puts DisplayMode back when the transaction ends, however it ends.
class DisplayModeFor {
 public:
  explicit DisplayModeFor(std::uint8_t mode) : saved_(DisplayMode.load()) {
    DisplayMode.store(mode);
  }
  ~DisplayModeFor() { DisplayMode.store(saved_); }
  DisplayModeFor(const DisplayModeFor&) = delete;
  DisplayModeFor& operator=(const DisplayModeFor&) = delete;

 private:
  std::uint8_t saved_;
};

constexpr std::uint8_t kShortReply = 2;

}  // namespace

void TForm1::echo1Click() {
  SendCommand(Frame({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}), 12);
}

void TForm1::Info1Click() {
  const DisplayModeFor text_mode(kDisplayText);
  SendCommand(Frame({0x01}), 34);
}

void TForm1::Reset1Click() {
  if (QuestionBox(QStringLiteral("Are you sure?")) != IDYES) return;
  SendCommand(Frame({0x06}), kShortReply);
}

void TForm1::SendIRcode1Click() {
  SendCommand(Frame({0x04, 0x02, 0xAC, 0xAA, 0x16, 0x01, 0x01, 0x16, 0x14, 0x3E}), kShortReply);
  // Only an acknowledgement of exactly two bytes releases the code itself.
  if (RxBuffer().Count() != kShortReply) return;
  SendCommand(Frame({0x05, 0x40, 0xBF, 0x30, 0xCF}), kShortReply);
}

void TForm1::SendEpromIRcode1Click() {
  SendCommand(Frame({0x09}), kShortReply);
}

void TForm1::SendFlashIRcode1Click() {
  SendCommand(Frame({0x0D}), kShortReply);
}

}  // namespace tavik
