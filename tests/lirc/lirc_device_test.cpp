// Receiving and sending through the real code paths, the device played by the
// preload library: what each kind of wrong device is told, what a receiver is
// set to, trains as they arrive and a device that goes away, and trains sent
// whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "decode/ir_code.h"
#include "decode/ir_encoder.h"
#include "lirc/lirc_receiver.h"
#include "lirc/lirc_sender.h"
#include "support/fake_lirc.h"
#include "support/ordinary_user.h"

namespace tavik {
namespace {

using testing::FakeLirc;
using testing::ReceivedSamples;
using Kind = LircError::Kind;

std::vector<std::int32_t> Nec(const char* code, int repeats = 0) {
  return EncodeTrain(*ParseCode(code).code, repeats);
}

std::string OpenReceiverError(const std::string& path) {
  auto opened = LircReceiver::Open(path, {});
  return opened.error ? opened.error->message : "opened";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(LircDevice, EveryKindOfWrongDeviceIsToldPlainly) {
  SKIP_WITHOUT_FAKE_LIRC();
  testing::TempDir dir;
  const std::string plain = dir.Write("plain", "not a device");
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string pty = ::ptsname(terminal);
  struct Case {
    std::string path;
    Kind kind;
    std::string said;
  };
  const Case cases[] = {
      {dir.File("lirc7"), Kind::kMissing, "No lirc device " + dir.File("lirc7")},
      {plain, Kind::kNotLirc, plain + " is not a lirc device (not a character device)"},
      {pty, Kind::kNotLirc, pty + " is not a lirc device (it does not tell its features"},
  };
  for (const Case& c : cases) {
    auto opened = LircReceiver::Open(c.path, {});
    ASSERT_TRUE(opened.error.has_value()) << c.path;
    EXPECT_EQ(opened.error->kind, c.kind) << c.path;
    EXPECT_TRUE(Contains(opened.error->message, c.said)) << opened.error->message;
    auto sender = LircSender::Open(c.path);
    ASSERT_TRUE(sender.error.has_value()) << c.path;
    EXPECT_EQ(sender.error->kind, c.kind) << c.path;
  }
  ::close(terminal);
  {
    FakeLirc transmitter("send");
    auto opened = LircReceiver::Open(transmitter.path(), {});
    ASSERT_TRUE(opened.error.has_value());
    EXPECT_EQ(opened.error->kind, Kind::kCannotReceive);
    EXPECT_EQ(opened.error->message, transmitter.path() +
                                         " cannot receive: its driver offers no mode2 receiving (a "
                                         "transmitter only)");
  }
  {
    FakeLirc receiver("receive");
    auto opened = LircSender::Open(receiver.path());
    ASSERT_TRUE(opened.error.has_value());
    EXPECT_EQ(opened.error->kind, Kind::kCannotSend);
    EXPECT_TRUE(Contains(opened.error->message, "cannot send")) << opened.error->message;
  }
}

TEST(LircDevice, ADeviceTheUserMayNotOpenNamesItsGroupAndTheWayIn) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("receive");
  ASSERT_EQ(::chmod(device.path().c_str(), 0), 0);
  const std::string said = testing::AsOrdinaryUser(
      device.dir().path(), [&] { return OpenReceiverError(device.path()); });
  struct stat info {};
  ASSERT_EQ(::stat(device.path().c_str(), &info), 0);
  const group* owner = ::getgrgid(info.st_gid);
  const std::string group = owner != nullptr && info.st_gid != 0 ? owner->gr_name : "video";
  EXPECT_TRUE(Contains(said, "Unable to open " + device.path() + " (Permission denied)")) << said;
  EXPECT_TRUE(Contains(said, "belong to the group " + group)) << said;
  EXPECT_TRUE(Contains(said, "sudo adduser $USER " + group)) << said;
  EXPECT_TRUE(Contains(said, "KERNEL==\"lirc[0-9]*\", GROUP=\"" + group + "\", MODE=\"0660\""))
      << said;
}

TEST(LircReceiver, SetsMode2AndTheTimeoutWithinWhatTheDeviceAllows) {
  SKIP_WITHOUT_FAKE_LIRC();
  struct Case {
    const char* range;  // the device's, as the fake takes it; nullptr: its default
    bool wideband;
    std::optional<std::uint32_t> timeout;
    std::string settings;
  };
  const Case cases[] = {
      {nullptr, false, 100000,
       "rec_mode 4\nrec_timeout 100000\nrec_timeout_reports 1\nwideband_receiver 0\n"
       "measure_carrier 0\n"},
      {"150000:500000", true, 150000,
       "rec_mode 4\nrec_timeout 150000\nrec_timeout_reports 1\nwideband_receiver 1\n"
       "measure_carrier 1\n"},
      {"1000:65535", false, 65535,
       "rec_mode 4\nrec_timeout 65535\nrec_timeout_reports 1\nwideband_receiver 0\n"
       "measure_carrier 0\n"},
      {"none", false, std::nullopt, "rec_mode 4\nwideband_receiver 0\nmeasure_carrier 0\n"},
  };
  for (const Case& c : cases) {
    FakeLirc device("receive");
    if (c.range != nullptr) device.Set("TAVIK_FAKE_LIRC_TIMEOUT_RANGE", c.range);
    ReceiveSettings settings;
    settings.wideband = c.wideband;
    auto opened = LircReceiver::Open(device.path(), settings);
    ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
    EXPECT_EQ(opened.value->setup().timeout_us, c.timeout) << c.range;
    EXPECT_EQ(opened.value->setup().wideband, c.wideband) << c.range;
    EXPECT_EQ(device.Settings(), c.settings) << (c.range ? c.range : "default");
    const int flags = ::fcntl(opened.value->descriptor(), F_GETFL);
    EXPECT_NE(flags & O_NONBLOCK, 0) << "a notifier needs reads that never block";
  }
}

// Everything the receiver gives while its descriptor reports samples.
ReceivedTrains ReadWhileReadable(LircReceiver& receiver, int wait_ms) {
  ReceivedTrains all;
  while (receiver.descriptor() >= 0) {
    pollfd watched{receiver.descriptor(), POLLIN, 0};
    if (::poll(&watched, 1, wait_ms) <= 0) break;
    ReceivedTrains got = receiver.ReadAvailable();
    for (LircTrain& train : got.trains) all.trains.push_back(std::move(train));
    if (got.gone) {
      all.gone = got.gone;
      break;
    }
  }
  return all;
}

TEST(LircReceiver, GivesEachTrainOnceItsTimeoutArrivesAndReportsTheDeviceGoneOnce) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("receive", /*fifo=*/true);
  auto opened = LircReceiver::Open(device.path(), {});
  ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
  LircReceiver& receiver = *opened.value;
  const int writer = ::open(device.samples_path().c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const auto send = [&](const std::vector<std::uint32_t>& samples) {
    const std::string bytes = testing::SampleBytes(samples);
    ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  };
  std::vector<std::uint32_t> samples = ReceivedSamples(Nec("nec:0x48"));
  samples.insert(samples.begin(), LIRC_FREQUENCY(38000));
  const std::uint32_t timeout = samples.back();
  samples.pop_back();
  // The train without its timeout: nothing yet, however often it is read.
  send(samples);
  EXPECT_TRUE(ReadWhileReadable(receiver, 50).trains.empty());
  send({timeout});
  ReceivedTrains first = ReadWhileReadable(receiver, 1000);
  ASSERT_EQ(first.trains.size(), 1u);
  EXPECT_EQ(TrainSummary(first.trains[0]), "67 durations, 38.0 kHz, nec:0x48");
  EXPECT_FALSE(first.gone.has_value());
  // Half a train, then the device goes (its FIFO's writer closes).
  const std::vector<std::int32_t> nec = Nec("nec:0x1234");
  const std::vector<std::uint32_t> nec_samples = ReceivedSamples(nec);
  send(std::vector<std::uint32_t>(nec_samples.begin(), nec_samples.begin() + 20));
  ::close(writer);
  ReceivedTrains last = ReadWhileReadable(receiver, 1000);
  ASSERT_TRUE(last.gone.has_value());
  EXPECT_EQ(last.gone->kind, Kind::kGone);
  EXPECT_EQ(last.gone->message, "Lirc device " + device.path() +
                                    " is gone (No such device): it was unplugged or its driver "
                                    "unloaded");
  ASSERT_EQ(last.trains.size(), 1u);
  EXPECT_EQ(last.trains[0].durations_us, std::vector<std::int32_t>(nec.begin(), nec.begin() + 19));
  EXPECT_TRUE(last.trains[0].cut);
  EXPECT_EQ(receiver.descriptor(), -1);
  const ReceivedTrains after = receiver.ReadAvailable();
  EXPECT_FALSE(after.gone.has_value());
  EXPECT_TRUE(after.trains.empty());
}

TEST(LircReceiver, ASampleSplitAcrossReadsIsJoined) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("receive", /*fifo=*/true);
  auto opened = LircReceiver::Open(device.path(), {});
  ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
  const int writer = ::open(device.samples_path().c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  const std::string bytes = testing::SampleBytes(ReceivedSamples({9000, 4500, 560}));
  // One byte, then three, then the rest: each read ends inside a sample.
  std::vector<LircTrain> trains;
  for (const auto& [from, length] : {std::pair<std::size_t, std::size_t>{0, 1}, {1, 6}, {7, 9}}) {
    ASSERT_EQ(::write(writer, bytes.data() + from, length), static_cast<ssize_t>(length));
    ReceivedTrains got = ReadWhileReadable(*opened.value, 50);
    ASSERT_FALSE(got.gone.has_value());
    for (LircTrain& train : got.trains) trains.push_back(std::move(train));
  }
  ::close(writer);
  ASSERT_EQ(trains.size(), 1u);
  EXPECT_EQ(trains[0].durations_us, (std::vector<std::int32_t>{9000, 4500, 560}));
  EXPECT_EQ(trains[0].gap_after_us, 100000);
}

TEST(LircReceiver, ADeviceGoneMidReadDeliversWhatCameBefore) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("receive");
  std::vector<std::uint32_t> samples;
  // A burst larger than one read, the device going in the middle of a train.
  for (int i = 0; i < 41; ++i) {
    const auto more = ReceivedSamples(Nec("nec:0x48"));
    samples.insert(samples.end(), more.begin(), more.end());
  }
  samples.insert(samples.end(), {LIRC_PULSE(9000), LIRC_SPACE(4500), LIRC_PULSE(560),
                                 testing::kFakeLircVanish, LIRC_SPACE(560)});
  device.WriteSamples(samples);
  auto opened = LircReceiver::Open(device.path(), {});
  ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
  const ReceivedTrains got = ReadWhileReadable(*opened.value, 1000);
  ASSERT_EQ(got.trains.size(), 42u);
  EXPECT_EQ(TrainSummary(got.trains[0]), "67 durations, nec:0x48");
  EXPECT_EQ(TrainSummary(got.trains[40]), "67 durations, nec:0x48");
  EXPECT_EQ(got.trains[41].durations_us, (std::vector<std::int32_t>{9000, 4500, 560}));
  EXPECT_TRUE(got.trains[41].cut);
  ASSERT_TRUE(got.gone.has_value());
  EXPECT_EQ(got.gone->kind, Kind::kGone);
}

TEST(LircReceiver, AHangUpWithNothingToReadEndsReceivingOnceWithTheTrainItCut) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("receive");
  device.WriteSamples({LIRC_PULSE(9000), LIRC_SPACE(4500), LIRC_PULSE(560), LIRC_SPACE(560)});
  auto opened = LircReceiver::Open(device.path(), {});
  ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
  EXPECT_TRUE(opened.value->ReadAvailable().trains.empty());
  const ReceivedTrains hung_up = opened.value->HungUp();
  ASSERT_TRUE(hung_up.gone.has_value());
  EXPECT_EQ(hung_up.gone->kind, Kind::kGone);
  ASSERT_EQ(hung_up.trains.size(), 1u);
  EXPECT_EQ(hung_up.trains[0].durations_us, (std::vector<std::int32_t>{9000, 4500, 560}));
  EXPECT_EQ(opened.value->descriptor(), -1);
  EXPECT_FALSE(opened.value->HungUp().gone.has_value()) << "said once";
  EXPECT_FALSE(opened.value->ReadAvailable().gone.has_value()) << "said once";
}

TEST(LircReceiver, NothingWaitingIsNeitherATrainNorADeviceGone) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("receive");
  auto opened = LircReceiver::Open(device.path(), {});
  ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
  const ReceivedTrains got = opened.value->ReadAvailable();
  EXPECT_TRUE(got.trains.empty());
  EXPECT_FALSE(got.gone.has_value());
  EXPECT_GE(opened.value->descriptor(), 0);
}

TEST(PlanSend, RefusesWhatTheKernelWouldRefuseBeforeAnythingIsWritten) {
  const std::vector<std::int64_t> long_frame(1025, 300);
  struct Case {
    const char* what;
    std::vector<std::int64_t> train;
    std::string refusal;
  };
  const Case cases[] = {
      {"nothing", {}, "No durations to send"},
      {"a duration of no length",
       {560, 0, 560},
       "duration 2 is 0 us: only durations of at least 1 us can be sent"},
      {"a negative duration", {560, 560, -3}, "duration 3 is -3 us"},
      {"no number", {-1}, "duration 1 is -1 us"},
      {"a mark longer than a write",
       {500001},
       "duration 1 is a mark of 500001 us: a device sends at most 500000 us at once"},
      {"endless silence", {560, 10000001, 560}, "duration 2 is a space of 10000001 us"},
      {"a frame of more values than a write", long_frame,
       "the frame from duration 1 holds 1025 durations lasting 307500 us: more than one write "
       "takes (1024 durations, 500000 us)"},
      {"a frame longer than a write",
       {300000, 5000, 300000},
       "the frame from duration 1 holds 3 durations lasting 605000 us"},
  };
  for (const Case& c : cases) {
    const auto plan = PlanSend(c.train);
    ASSERT_TRUE(plan.error.has_value()) << c.what;
    EXPECT_EQ(plan.error->kind, Kind::kRefused) << c.what;
    EXPECT_TRUE(Contains(plan.error->message, c.refusal)) << c.what << ": " << plan.error->message;
  }
}

TEST(PlanSend, SendsInOneWriteWhatFitsAndPartsTheRestAtItsSilences) {
  const std::vector<std::int32_t> nec = Nec("nec:0x48");
  const std::vector<std::int64_t> frame(nec.begin(), nec.end());
  std::vector<std::int64_t> three = frame;  // 3 frames, 125 ms apart: 365 ms in one write
  std::vector<std::int64_t> six = frame;    // too long for one write: parted at a gap
  for (int i = 0; i < 5; ++i) {
    if (i < 2) three.push_back(125000), three.insert(three.end(), frame.begin(), frame.end());
    six.push_back(125000), six.insert(six.end(), frame.begin(), frame.end());
  }
  struct Case {
    const char* what;
    std::vector<std::int64_t> train;
    std::vector<std::size_t> sizes;
    std::vector<std::int64_t> spaces_after;
  };
  const Case cases[] = {
      {"an odd train", {9000, 4500, 560}, {3}, {0}},
      {"a trailing space is left off", {9000, 4500, 560, 40000}, {3}, {0}},
      {"three frames in one write", three, {203}, {0}},
      {"six frames in two writes", six, {203, 203}, {125000, 0}},
  };
  for (const Case& c : cases) {
    const auto plan = PlanSend(c.train);
    ASSERT_TRUE(plan.value.has_value()) << c.what << ": " << plan.error->message;
    std::vector<std::size_t> sizes;
    std::vector<std::int64_t> spaces;
    std::vector<std::int64_t> joined;
    for (const SendPiece& piece : *plan.value) {
      sizes.push_back(piece.values_us.size());
      spaces.push_back(piece.space_after_us);
      joined.insert(joined.end(), piece.values_us.begin(), piece.values_us.end());
      if (piece.space_after_us > 0) joined.push_back(piece.space_after_us);
    }
    EXPECT_EQ(sizes, c.sizes) << c.what;
    EXPECT_EQ(spaces, c.spaces_after) << c.what;
    std::vector<std::int64_t> whole = c.train;
    if (whole.size() % 2 == 0) whole.pop_back();
    EXPECT_EQ(joined, whole) << c.what << ": the pieces and their silences are the train";
  }
}

TEST(LircSender, WritesEachPieceWholeAtTheCarrierAsked) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("loopback");
  auto opened = LircSender::Open(device.path());
  ASSERT_TRUE(opened.value.has_value()) << opened.error->message;
  const std::vector<std::int32_t> nec = Nec("nec:0x48", 1);
  const std::vector<std::int64_t> train(nec.begin(), nec.end());
  const auto plan = PlanSend(train);
  ASSERT_TRUE(plan.value.has_value());
  const SendOutcome sent = opened.value->Send(*plan.value, {36000, 40});
  ASSERT_FALSE(sent.error.has_value()) << sent.error->message;
  EXPECT_TRUE(sent.notes.empty());
  EXPECT_EQ(device.Settings(), "send_carrier 36000\nsend_duty_cycle 40\n");
  // The loopback receives what was written: the train, then its timeout.
  EXPECT_EQ(testing::WordsOf(device.Content()), ReceivedSamples(nec, 125000));
}

TEST(LircSender, ACarrierTheDeviceRefusesSendsNothing) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("loopback");
  auto opened = LircSender::Open(device.path());
  ASSERT_TRUE(opened.value.has_value());
  const auto plan = PlanSend(std::vector<std::int64_t>{9000, 4500, 560});
  const SendOutcome sent = opened.value->Send(*plan.value, {1000, std::nullopt});
  ASSERT_TRUE(sent.error.has_value());
  EXPECT_EQ(sent.error->kind, Kind::kRefused);
  EXPECT_EQ(sent.error->message,
            device.path() + " refuses a carrier of 1000 Hz (Invalid argument): nothing sent");
  EXPECT_EQ(device.Content(), "");
}

TEST(LircSender, ADeviceWithACarrierOfItsOwnSaysSoAndSends) {
  SKIP_WITHOUT_FAKE_LIRC();
  FakeLirc device("send");  // pulses only: no carrier, no duty cycle
  auto opened = LircSender::Open(device.path());
  ASSERT_TRUE(opened.value.has_value());
  const auto plan = PlanSend(std::vector<std::int64_t>{9000, 4500, 560});
  const SendOutcome sent = opened.value->Send(*plan.value, {38000, 50});
  ASSERT_FALSE(sent.error.has_value());
  EXPECT_EQ(sent.notes, (std::vector<std::string>{
                            device.path() + " keeps a carrier of its own: 38000 Hz not set",
                            device.path() + " keeps a duty cycle of its own: 50 % not set"}));
  EXPECT_EQ(testing::WordsOf(device.Content()), (std::vector<std::uint32_t>{9000, 4500, 560}));
}

}  // namespace
}  // namespace tavik
