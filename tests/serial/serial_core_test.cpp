// The Qt-free serial pieces: port names, error texts, the receive buffer, and the POSIX port
// against the simulator on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <termios.h>

#include "serial/cooked_terminal.h"
#include "serial/port_list.h"
#include "serial/port_name.h"
#include "serial/port_setup.h"
#include "serial/receive_buffer.h"
#include "serial/serial_port.h"
#include "support/temp_dir.h"
#include "tools/devsim/device_model.h"
#include "tools/devsim/device_simulator.h"

namespace tavik {
namespace {

using Clock = std::chrono::steady_clock;

TEST(PortList, StableNamesWithTheirDevicesThenEachFamilyByNumber) {
  testing::TempDir dev;
  namespace fs = std::filesystem;
  const fs::path by_id = dev.path() / "serial" / "by-id";
  fs::create_directories(by_id);
  for (const char* name : {"ttyS10", "ttyUSB10", "ttyS2", "ttyACM0", "ttyUSB2", "ttyUSB1", "ttyS0",
                           "ttyUSBx", "ttyS", "tty0", "ttyS-1", "console"}) {
    dev.Write(name, "");
  }
  // udev writes relative links; an absolute one is followed as well.
  fs::create_symlink("../../ttyUSB1", by_id / "usb-FTDI_FT232R_A50285BI-if00-port0");
  fs::create_symlink(dev.path() / "ttyACM0", by_id / "usb-Arduino_Uno_7523-if00");
  fs::create_symlink("../../ttyUSB9", by_id / "usb-unplugged-if00");  // points nowhere

  const std::string root = dev.path().string();
  std::vector<std::pair<std::string, std::string>> listed;
  for (const SerialPortEntry& port : ListSerialPorts(root)) {
    ASSERT_EQ(port.path.rfind(root + "/", 0), 0u) << port.path;
    listed.emplace_back(port.path.substr(root.size()),
                        port.device.empty() ? "" : port.device.substr(root.size()));
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"/serial/by-id/usb-Arduino_Uno_7523-if00", "/ttyACM0"},
      {"/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0", "/ttyUSB1"},
      {"/ttyUSB1", ""},
      {"/ttyUSB2", ""},
      {"/ttyUSB10", ""},
      {"/ttyACM0", ""},
      {"/ttyS0", ""},
      {"/ttyS2", ""},
      {"/ttyS10", ""},
  };
  EXPECT_EQ(listed, expected);

  EXPECT_TRUE(ListSerialPorts(dev.File("missing")).empty());
}

TEST(PortName, WindowsFormMapsToTtySAnyOtherNameIsKeptAsWritten) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {R"(\\.\COM1)", "/dev/ttyS0"},
      {"com3", "/dev/ttyS2"},
      {R"(\\.\cOm12)", "/dev/ttyS11"},
      {"COM0", "COM0"},
      {"COM", "COM"},
      {"COM1x", "COM1x"},
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/pts/3", "/dev/pts/3"},
      {"/dev/TtyAcm0", "/dev/TtyAcm0"},
  };
  for (const auto& c : cases) EXPECT_EQ(DevicePathForPortName(c.name), c.path) << c.name;
}

// Nothing in this program sets the locale, so the system's texts are its English ones.
TEST(SystemErrorText, IsTheSystemsMessageWithoutTrailingStopsOrBlanks) {
  EXPECT_EQ(serial::SystemErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(serial::SystemErrorText(EBADF), "Bad file descriptor");
  const std::string text = serial::SystemErrorText(EIO);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.back(), '.');
  EXPECT_GT(static_cast<unsigned char>(text.back()), 32);
}

TEST(PortError, EachSystemErrorHasItsKind) {
  const struct {
    int code;
    serial::PortErrorKind kind;
  } cases[] = {
      {ENOENT, serial::PortErrorKind::kNotFound},
      {EACCES, serial::PortErrorKind::kPermission},
      {EPERM, serial::PortErrorKind::kPermission},
      {EBUSY, serial::PortErrorKind::kBusy},
      {ENOTTY, serial::PortErrorKind::kNotATerminal},
      {EIO, serial::PortErrorKind::kDeviceGone},
      {ENXIO, serial::PortErrorKind::kDeviceGone},
      {ENODEV, serial::PortErrorKind::kDeviceGone},
      {ETIMEDOUT, serial::PortErrorKind::kTimeout},
      {EINVAL, serial::PortErrorKind::kInvalidArgument},
      {EBADF, serial::PortErrorKind::kBadHandle},
      {EAGAIN, serial::PortErrorKind::kOther},
  };
  for (const auto& c : cases) {
    const serial::PortError error(serial::PortStep::kRead, c.code);
    EXPECT_EQ(error.kind(), c.kind) << c.code;
    EXPECT_EQ(error.DeviceGone(), c.kind == serial::PortErrorKind::kDeviceGone) << c.code;
    EXPECT_EQ(error.SystemText(), serial::SystemErrorText(c.code));
  }
}

TEST(PortError, TheBoxTextSaysWhichStepFailed) {
  const std::string gone = serial::SystemErrorText(EIO);
  const std::string invalid = serial::SystemErrorText(EINVAL);
  const struct {
    serial::PortStep step;
    int code;
    std::string text;
  } cases[] = {
      {serial::PortStep::kOpen, ENOENT,
       "CreateFile INVALID_HANDLE_VALUE\r" + serial::SystemErrorText(ENOENT)},
      {serial::PortStep::kReadSettings, EIO, "ComHandle GetCommState " + gone + "\r" + gone},
      {serial::PortStep::kSetLine, EINVAL, "ComHandle SetCommState " + invalid + "\r" + invalid},
      {serial::PortStep::kWrite, EIO, gone},
      {serial::PortStep::kRead, EIO, gone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PortErrorBoxText(serial::PortError(c.step, c.code)), c.text);
}

TEST(ReceiveBuffer, FillsToTenThousandThenStartsAgainFromZero) {
  ReceiveBuffer buffer;
  const std::vector<std::uint8_t> first(9995, 0x11);
  buffer.Store(first);
  EXPECT_FALSE(buffer.WouldOverflow(5));
  EXPECT_TRUE(buffer.WouldOverflow(6));
  buffer.Store(std::vector<std::uint8_t>(5, 0x22));
  EXPECT_EQ(buffer.Count(), 10000);

  const std::vector<std::uint8_t> six = {1, 2, 3, 4, 5, 6};
  buffer.Store(six);
  EXPECT_EQ(buffer.Count(), 6);
  EXPECT_EQ(buffer.Snapshot(), six);

  buffer.Clear();
  EXPECT_EQ(buffer.Count(), 0);
  EXPECT_TRUE(buffer.Snapshot().empty());
  buffer.Store(std::vector<std::uint8_t>(1, 9));
  EXPECT_EQ(buffer.Snapshot(), std::vector<std::uint8_t>(1, 9));
}

TEST(DeviceModel, AnswersEachCommandWithItsReplyLength) {
  const struct {
    std::uint8_t code;
    std::size_t length;
  } cases[] = {{0x00, 12}, {0x01, 34}, {0x02, 2},  {0x03, 47}, {0x04, 2},  {0x05, 2},
               {0x06, 2},  {0x09, 2},  {0x0A, 12}, {0x0B, 2},  {0x0C, 12}, {0x0D, 2}};
  devsim::DeviceModel model;
  for (const auto& c : cases) {
    std::string frame(10, '\0');
    frame[0] = static_cast<char>(c.code);
    const auto reply = model.Reply(frame);
    ASSERT_TRUE(reply) << int(c.code);
    EXPECT_EQ(reply->size(), c.length) << int(c.code);
  }
  EXPECT_FALSE(model.Reply(std::string("\x07\0\0\0\0\0\0\0\0\0", 10)));
  EXPECT_TRUE(model.Info().ends_with("\r\n"));
  EXPECT_EQ(model.FreqCode(), 0x10);
  (void)model.Reply(std::string("\x02\x40\x05\0\0\0\0\0\0\0", 10));
  EXPECT_EQ(model.FreqCode(), 0x40);
  EXPECT_EQ(model.ModeFlags(), 0x05);
}

// An opened and configured port on a fresh simulator.
class PortOnSimulator : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim_.Start()) << sim_.Error();
    const auto opened = serial::OpenPort(sim_.SlavePath());
    ASSERT_TRUE(opened) << opened.error().SystemText();
    port_ = *opened;
    ASSERT_FALSE(serial::SetRawLine(port_, 115200));
  }
  void TearDown() override {
    if (port_.Descriptor() >= 0) (void)serial::ClosePort(port_);
  }

  // What the line brings within 5 seconds, up to `at_most` bytes, read as it
  // comes without waiting; over once the line has been quiet for 200 ms.
  std::string ReadWhatComes(std::size_t at_most = 10000) {
    std::vector<std::uint8_t> into(at_most);
    std::size_t got = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    auto quiet_until = deadline;
    while (got < at_most && Clock::now() < std::min(deadline, quiet_until)) {
      const auto read = serial::ReadAvailable(port_, std::span(into).subspan(got));
      if (!read) return "<failed>";
      if (*read > 0) {
        got += *read;
        quiet_until = Clock::now() + std::chrono::milliseconds(200);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
    return {into.begin(), into.begin() + static_cast<std::ptrdiff_t>(got)};
  }

  // The device goes away; true once the simulator has let go of the line.
  bool Vanish() {
    sim_.Vanish();
    const auto deadline = Clock::now() + std::chrono::seconds(3);
    while (!sim_.Vanished() && Clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return sim_.Vanished();
  }

  devsim::DeviceSimulator sim_;
  PortHandle port_;
};

TEST_F(PortOnSimulator, SecondOpenerIsRefusedUntilTheFirstCloses) {
  const auto second = serial::OpenPort(sim_.SlavePath());
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().kind(), serial::PortErrorKind::kBusy);
  EXPECT_EQ(second.error().system_code(), EBUSY);
  ASSERT_FALSE(serial::ClosePort(port_));
  const auto again = serial::OpenPort(sim_.SlavePath());
  ASSERT_TRUE(again);
  port_ = *again;
}

TEST_F(PortOnSimulator, LineIsRawBytesPassUnchanged) {
  const std::string frame("\x00\x11\x13\x0D\x0A\x03\x7F\xFF\x04\x1A", 10);
  ASSERT_FALSE(serial::WritePort(port_, frame));
  ASSERT_TRUE(sim_.WaitForFrames(1, 3000));
  EXPECT_EQ(sim_.ReceivedBytes(), frame);
  EXPECT_EQ(ReadWhatComes(), frame + "OK");  // the echo
}

TEST_F(PortOnSimulator, ReadReturnsWhenTheAskedCountHasCome) {
  sim_.SendUnsolicited(std::string(300, 'x'));
  std::string got;
  // A read takes no more than there is room for.
  while (got.size() < 300) {
    const std::string part = ReadWhatComes(100);
    ASSERT_LE(part.size(), 100u);
    ASSERT_FALSE(part.empty());
    got += part;
  }
  EXPECT_EQ(got, std::string(300, 'x'));
}

TEST_F(PortOnSimulator, VanishedDeviceFailsWritesAndNeverBlocksReads) {
  ASSERT_TRUE(Vanish());
  const auto error = serial::WritePort(port_, std::string(10, '\0'));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->system_code(), EIO);
  EXPECT_TRUE(error->DeviceGone());
  // A read finds nothing at once, and the line's status tells the loss.
  std::vector<std::uint8_t> into(10);
  const auto start = Clock::now();
  const auto got = serial::ReadAvailable(port_, into);
  EXPECT_TRUE(!got || *got == 0u);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
  const auto waiting = serial::BytesWaiting(port_);
  ASSERT_FALSE(waiting);
  EXPECT_TRUE(waiting.error().DeviceGone());
}

// Tests run side by side, each with its own simulator: a path that a test still
// names after its device went away must not lead to another test's line.
TEST_F(PortOnSimulator, AVanishedDevicesPathNeverLeadsToAnotherSimulator) {
  ASSERT_TRUE(Vanish());
  ASSERT_FALSE(serial::ClosePort(port_));
  port_ = PortHandle::Invalid();
  devsim::DeviceSimulator next;
  ASSERT_TRUE(next.Start()) << next.Error();
  EXPECT_NE(next.SlavePath(), sim_.SlavePath());
  EXPECT_FALSE(serial::OpenPort(sim_.SlavePath()));
}

TEST_F(PortOnSimulator, WriteThatCannotFinishGivesUpAfterAboutTwoSeconds) {
  // Output held as hardware flow control without CTS would hold it.
  ASSERT_EQ(::tcflow(port_.Descriptor(), TCOOFF), 0);
  const auto start = Clock::now();
  const auto error = serial::WritePort(port_, std::string(10, '\0'));
  const auto took = Clock::now() - start;
  ASSERT_TRUE(error);
  EXPECT_EQ(error->kind(), serial::PortErrorKind::kTimeout);
  EXPECT_EQ(PortErrorBoxText(*error), serial::SystemErrorText(ETIMEDOUT));
  EXPECT_GE(took, std::chrono::milliseconds(serial::kWriteTimeoutMs - 100));
  EXPECT_LT(took, std::chrono::milliseconds(serial::kWriteTimeoutMs + 1500));
  ASSERT_EQ(::tcflow(port_.Descriptor(), TCOON), 0);
  EXPECT_FALSE(serial::WritePort(port_, std::string(10, '\0')));
}

TEST(PortSetup, OpenFailureLineNamesThePortItsSettingsFileAndForARefusalTheGroup) {
  const auto failed = [](int code) { return serial::PortError(serial::PortStep::kOpen, code); };
  const std::string missing = OpenFailureLine("/dev/ttyUSB0", "/opt/tavik.ini", failed(ENOENT));
  EXPECT_EQ(missing,
            "Could not open /dev/ttyUSB0, the port named in /opt/tavik.ini ([init] port=)");
  for (const int refusal : {EACCES, EPERM}) {
    EXPECT_EQ(OpenFailureLine("/dev/ttyUSB0", "/opt/tavik.ini", failed(refusal)),
              missing + "; the user must be in the dialout group to open it");
  }
}

TEST(PortHandle, InvalidAndNoHandleFailWithTheSystemsText) {
  for (const PortHandle handle : {PortHandle(), PortHandle::Invalid()}) {
    const auto error = serial::WritePort(handle, std::string(10, '\0'));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->SystemText(), "Bad file descriptor");
    EXPECT_FALSE(serial::BytesWaiting(handle));
    EXPECT_TRUE(serial::SetRawLine(handle, 115200));
  }
  EXPECT_NE(PortHandle(), PortHandle::Invalid());
  EXPECT_NE(PortHandle::FromDescriptor(0), PortHandle());
  EXPECT_EQ(PortHandle::FromDescriptor(0).Descriptor(), 0);
}

TEST(PortOpen, OnlyATerminalOpensAndAnythingElseIsLeftUntouched) {
  testing::TempDir dir;
  const std::string file = dir.Write("file", "keep me");
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    std::string path;
    int error;
  } cases[] = {
      {"/dev/tavik-no-such-port", ENOENT},
      {file, ENOTTY},
      {dir.path().string(), ENOTTY},
      {fifo, ENOTTY},  // and no wait for a writer
      {"/dev/null", ENOTTY},
  };
  for (const auto& c : cases) {
    const auto opened = serial::OpenPort(c.path);
    ASSERT_FALSE(opened) << c.path;
    EXPECT_EQ(opened.error().system_code(), c.error) << c.path;
    EXPECT_EQ(opened.error().step(), serial::PortStep::kOpen) << c.path;
  }
  EXPECT_EQ(testing::TempDir::Read(file), "keep me");
}

class CookedTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(terminal_.Start()) << terminal_.Error(); }
  testing::CookedTerminal terminal_;
};

TEST_F(CookedTerminalTest, ClosingPutsBackTheSettingsTheLineHadAtTheOpening) {
  const auto opened = serial::OpenPort(terminal_.Path());
  ASSERT_TRUE(opened);
  const PortHandle port = *opened;
  ASSERT_FALSE(serial::SetRawLine(port, 115200));
  EXPECT_TRUE(terminal_.IsRawAt(B115200));
  EXPECT_EQ(terminal_.Exclusive(), 1);

  EXPECT_FALSE(serial::ClosePort(port));
  EXPECT_TRUE(terminal_.IsAsBefore());
  EXPECT_EQ(terminal_.Exclusive(), 0);
}

// As when the port is changed: a second line opened beside the first, the two
// let go in either order, each gets back its own settings, not the other's.
TEST_F(CookedTerminalTest, EachOpenedPortPutsBackItsOwnLine) {
  for (const bool first_closes_first : {true, false}) {
    SCOPED_TRACE(first_closes_first ? "first closes first" : "second closes first");
    testing::CookedTerminal other;
    ASSERT_TRUE(other.Start()) << other.Error();
    ASSERT_TRUE(other.SetSpeed(B4800));  // unlike the first line's 9600
    const auto first = serial::OpenPort(terminal_.Path());
    const auto second = serial::OpenPort(other.Path());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    ASSERT_FALSE(serial::SetRawLine(*first, 115200));
    ASSERT_FALSE(serial::SetRawLine(*second, 57600));

    EXPECT_FALSE(serial::ClosePort(first_closes_first ? *first : *second));
    EXPECT_FALSE(serial::ClosePort(first_closes_first ? *second : *first));
    EXPECT_TRUE(terminal_.IsAsBefore());
    EXPECT_TRUE(other.IsAsBefore());
  }
}

}  // namespace
}  // namespace tavik
