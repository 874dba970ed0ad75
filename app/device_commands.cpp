// The "Device" menu's commands and the three IR sending commands.
#include <QString>
#include <cstdint>
#include <string>

#include "app/main_window.h"
#include "serial/frame.h"
#include "serial/receive_buffer.h"
#include "serial/rx_render.h"
#include "ui/dialogs.h"

namespace tavik {
namespace {

constexpr std::uint8_t kShortReply = 2;

}  // namespace

void TForm1::echo1Click() {
  SendCommand(MakeFrame({0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09}), 12);
}

void TForm1::Info1Click() {
  const DisplayModeFor text_mode(kDisplayText);
  SendCommand(MakeFrame({0x01}), 34);
}

void TForm1::Reset1Click() {
  if (QuestionBox(QStringLiteral("Are you sure?")) != IDYES) return;
  SendCommand(MakeFrame({0x06}), kShortReply);
}

void TForm1::SendIRcode1Click() {
  SendCommand(MakeFrame({0x04, 0x02, 0xAC, 0xAA, 0x16, 0x01, 0x01, 0x16, 0x14, 0x3E}), kShortReply);
  // Only an acknowledgement of exactly two bytes releases the code itself.
  if (RxBuffer().Count() != kShortReply) return;
  SendCommand(MakeFrame({0x05, 0x40, 0xBF, 0x30, 0xCF}), kShortReply);
}

void TForm1::SendEpromIRcode1Click() {
  SendCommand(MakeFrame({0x09}), kShortReply);
}

void TForm1::SendFlashIRcode1Click() {
  SendCommand(MakeFrame({0x0D}), kShortReply);
}

}  // namespace tavik
