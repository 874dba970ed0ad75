// The command-line decoder run as a program: outputs, exit codes, --save,
// unreadable inputs, usage errors, mode2 input and the export formats.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/regular_file.h"
#include "decode/timing_file.h"
#include "support/ordinary_user.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::ProgramCommand;
using testing::RunResult;
using testing::ShellQuote;
using testing::TempDir;

// Runs tavik-decode with `arguments` (already shell-quoted) and `input` on standard input.
RunResult RunDecoder(const TempDir& dir, const std::string& arguments,
                     const std::string& input = "") {
  // The arguments are pasted into a shell command unquoted, so callers pass file names through
  // ShellQuote and may add redirections such as ">/dev/full". ProgramCommand runs the binary whose
  // path TAVIK_DECODE_PATH holds.
  return testing::RunInDir(dir, ProgramCommand(TAVIK_DECODE_PATH) + " " + arguments, input);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The start of the usage text that ExpectUsageError looks for after the named problem.
constexpr const char* kUsageStart = "usage: tavik-decode ";

// In the first output line a backslash comes before each mark and a slash before each space. The
// single logic bit 1 is shown in hex as the top bit of a byte, 0x80.
TEST(TavikDecode, PlainOutputOfTimerData) {
  TempDir dir;
  const RunResult r = RunDecoder(dir, "", "01 85 00 C2 00 18 00 49\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "\\9.00/4.49\\0.56/1.69\nStart 0 : 9.00\nStart 1 : 4.49\n\nStop 0  : 0.00\n"
            "Stop 1  : 0.00\n\nBit S   : 0.56\nBit 0   : 0.00\nBit 1   : 1.69\n\n"
            "Protocol: Proto1\nLogic   : 1 \nLogicHex: 0x80 \n");
  EXPECT_EQ(r.err, "");
}

// The zero space in the durations text gives a division by zero. The analysis still prints a full
// JSON object (count 3) with the error listed, the message also goes to stderr, and the exit
// status is 1.
TEST(TavikDecode, JsonOfADurationsFileWithErrors) {
  TempDir dir;
  const std::string file = dir.Write("train.txt", "\\5.00/0.00\\1.00\n");
  const RunResult r = RunDecoder(dir, "--json " + ShellQuote(file));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "{\"input\":\"" + file +
                       "\",\"durations\":\"\\\\5.00/0.00\\\\1.00\",\"count\":3,\"protocol\":0,"
                       "\"protocolName\":\"Unknown\",\"threshold\":10,\"bitThreshold\":0,"
                       "\"start0\":0,\"start1\":0,\"stop0\":0,\"stop1\":0,\"bitS\":0,\"bit0\":0,"
                       "\"bit1\":0,\"logic\":\"\",\"logicHex\":\"\",\"kinds\":\"000\","
                       "\"errors\":[\"Floating point division by zero\"],\"codes\":[]}\n");
  EXPECT_TRUE(Contains(r.err, "Floating point division by zero"));
}

TEST(TavikDecode, LongFirstDurationIsKeptUnlessAskedToDrop) {
  TempDir dir;
  // The first count, 0x1100, gives a 100.74 ms duration. It is printed unless --drop-long-first is
  // given; only the first output line is compared.
  EXPECT_EQ(RunDecoder(dir, "", "11 00 01 85").out.substr(0, 13), "\\100.74/9.00\n");
  EXPECT_EQ(RunDecoder(dir, "--drop-long-first", "11 00 01 85").out.substr(0, 6), "\\9.00\n");
  // With --period 0.00002 s, the count 0x0100 = 256 gives 256 × 0.02 ms = 5.12 ms. "-" names
  // standard input explicitly.
  EXPECT_EQ(RunDecoder(dir, "--period 0.00002 -", "01 00").out.substr(0, 6), "\\5.12\n");
}

// A period whose durations overflow is an error naming it, and no "INF" is
// written as a duration.
TEST(TavikDecode, APeriodWhoseDurationsOverflowIsAnError) {
  TempDir dir;
  // 1e308 s times any count overflows a double. The message shows the period as 1e+308, stdout
  // stays empty and the exit status is 1.
  const RunResult r = RunDecoder(dir, "--period 1e308", "01 85 00 C2");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tavik-decode: -: Timer period 1e+308 is too large: the durations overflow\n");
}

// Lines copied from a receive log start with "R: ". With leading blanks, split over several lines
// or with CRLF ends, they must give exactly the output of the plain hex.
TEST(TavikDecode, ReceivePrefixesCopiedFromTheLogAreIgnored) {
  TempDir dir;
  const std::string plain = RunDecoder(dir, "", "01 85 00 C2 00 18 00 49").out;
  ASSERT_EQ(plain.substr(0, 21), "\\9.00/4.49\\0.56/1.69\n");
  for (const char* copied :
       {"R: 01 85 00 C2 00 18 00 49", "  R: 01 85 00 C2 00 18 00 49\n",
        "R: 01 85 00 C2\nR: 00 18 00 49", "R: 01 85\r\nR: 00 C2 00 18 00 49"}) {
    const RunResult r = RunDecoder(dir, "", copied);
    EXPECT_EQ(r.status, 0) << copied;
    EXPECT_EQ(r.out, plain) << copied;
  }
}

// --save writes a sectioned timing file with the timer text, the durations text, LogicHex (without
// the trailing blank the printed analysis has) and the protocol number. Reading that file back
// with --json adds a "file" object after the analysis.
TEST(TavikDecode, SavesAndReadsTimingFiles) {
  TempDir dir;
  const std::string saved = dir.File("out.ird");
  ASSERT_EQ(RunDecoder(dir, "--save " + ShellQuote(saved), "01 85 00 C2 00 18 00 49").status, 0);
  TStoreData store;
  TIRTime record;
  ASSERT_EQ(LoadTimingFile(saved, store, record), "");
  EXPECT_EQ(store.TimerText, "01 85 00 C2 00 18 00 49");
  EXPECT_EQ(store.ResultText, "\\9.00/4.49\\0.56/1.69");
  EXPECT_EQ(record.LogicHex, "0x80");
  EXPECT_EQ(record.Protocol, 1);

  const RunResult r = RunDecoder(dir, "--json " + ShellQuote(saved));
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(
      Contains(r.out,
               "\"logicHex\":\"0x80 \",\"kinds\":\"1133\",\"errors\":[],\"codes\":[],\"file\":{"
               "\"timerText\":\"01 85 00 C2 00 18 00 49\""))
      << r.out;
  EXPECT_TRUE(Contains(r.out, "\"logicHex\":\"0x80\",\"protocol\":1}}")) << r.out;
}

// --save follows a link to its target and refuses, with the reason, whatever
// is not a regular file; a FIFO must not block it.
TEST(TavikDecode, SaveFollowsLinksAndRefusesOtherFiles) {
  TempDir dir;
  const std::string target = dir.Write("real.ird", "[extra]\nkeep=1\n");
  // A relative link, so it resolves inside the temporary folder. The save goes through link.ird,
  // and the target's own [extra] section must stay ahead of the [init] section that is added.
  std::filesystem::create_symlink("real.ird", dir.path() / "link.ird");
  ASSERT_EQ(RunDecoder(dir, "--save '" + dir.File("link.ird") + "'", "01 85").status, 0);
  // The link must still be a link: the save writes to its target rather than putting a new file in
  // its place.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.ird"));
  EXPECT_EQ(TempDir::Read(target).substr(0, 22), "[extra]\nkeep=1\n[init]\n");

  const std::string fifo = dir.File("fifo.ird");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // /dev/full and a FIFO are both refused before anything is written, with exit status 1. Opening
  // the FIFO to write would wait for a reader, so it must be refused without being opened that
  // way.
  for (const std::string& refused : {std::string("/dev/full"), fifo}) {
    const RunResult r = RunDecoder(dir, "--save '" + refused + "'", "01 85");
    EXPECT_EQ(r.status, 1) << refused;
    EXPECT_EQ(r.err, "tavik-decode: Unable to write to " + refused + ": not a regular file\n");
  }
  // After the refusal the FIFO is still no regular file: it was not replaced.
  EXPECT_FALSE(std::filesystem::is_regular_file(fifo));
}

// A file the user may not write is refused with the reason and kept, though
// its folder would let a rename replace it; a new file follows the umask.
TEST(TavikDecode, SaveRefusesAReadOnlyFileAndFollowsTheUmask) {
  TempDir dir;
  const std::string locked = dir.Write("locked.ird", "[init]\nDataTimer=old\n");
  // Mode 0444 only binds an ordinary user, so the run is made as one; the lambda returns the
  // status and stderr for comparing outside it.
  std::filesystem::permissions(locked, std::filesystem::perms(0444));
  const std::string refused = testing::AsOrdinaryUser(dir.path(), [&] {
    const RunResult r = RunDecoder(dir, "--save " + ShellQuote(locked), "01 85");
    return std::to_string(r.status) + " " + r.err;
  });
  EXPECT_EQ(refused, "1 tavik-decode: Unable to write to " + locked + ": Permission denied\n");
  // The locked file keeps its old contents: the refusal comes before any write or rename.
  EXPECT_EQ(TempDir::Read(locked), "[init]\nDataTimer=old\n");

  // With umask 077 a new file gets 0666 & ~077 = 0600.
  const RunResult r = testing::RunInDir(
      dir, "umask 077 && " + ProgramCommand(TAVIK_DECODE_PATH) + " --save new.ird", "01 85");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::filesystem::status(dir.File("new.ird")).permissions(),
            std::filesystem::perms(0600));
}

TEST(TavikDecode, BadUsageNamesWhatWasWrongThenTheUsage) {
  struct Case {
    const char* arguments;
    const char* named;
  };
  // Each case gives the arguments and a fragment the error must contain. Messages too long for one
  // fragment are checked twice, once with each part.
  const Case cases[] = {
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--period 0,5", "'0,5' is not a valid floating point value"},
      {"--period 0", "--period needs a positive number of seconds, not '0'"},
      {"--period -0.00002", "not '-0.00002'"},
      {"--period inf", "'inf'"},
      {"--period", "--period needs a value"},
      {"--save x.ird a b", "--save takes exactly one input"},
      {"--from json", "--from takes ird, durations, mode2"},
      {"--from json", " timer (or list), not 'json'"},
      {"--from ird", "--from ird reads files by name, not standard input or --encode"},
      {"--to json", "--to takes lirc, pronto, mode2"},
      {"--to json", " (or list), not 'json'"},
      {"--to keymap --json", "--to keymap writes one keymap of all inputs, not JSON"},
      {"--carrier 0", "not '0'"},
      {"--carrier 5000", "--carrier takes 1 to 1000 kHz, not '5000'"},
      {"--encode nec", "--encode: \"nec\" is no code: write it as protocol:scancode"},
      {"--encode nec:0x10000", "--encode: nec:0x10000: nec carries only the scancode bits 0xffff"},
      {"--encode motorola:0x1", "--encode: \"motorola\" is no protocol this program knows"},
      {"--encode nec:1 x.mode2", "--encode makes the input: it takes no INPUT"},
      {"--encode nec:1 --to keymap", "--encode makes one train, not a keymap of captured keys"},
      {"--encode nec:1 --repeat -1", "--repeat takes 0 to 1000 frames after the first, not '-1'"},
      {"--encode nec:1 --repeat 1001", "not '1001'"},
      {"--repeat 2", "--repeat goes with --encode"},
      {"--name tv", "--name names the remote of --to lirc"},
      {"--to keymap --name tv", "--name names the remote of --to lirc"},
      {"--to lirc --name tv --json", "--name writes one remote of all inputs, not JSON"},
      {"--to lirc --name", "--name needs a value"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const RunResult r = RunDecoder(dir, c.arguments);
    ExpectUsageError(r, c.arguments, c.named, kUsageStart);
  }
}

// Every unreadable input gives exit status 2, an empty stdout and "Unable to read" with its path
// and the reason. A folder named .ird is still a folder, and files one byte over kLargestTextFile
// are refused by size, whatever their extension.
TEST(TavikDecode, UnreadableInputsSayWhichAndWhyAndExitTwo) {
  TempDir dir;
  const std::string missing = dir.File("nope.txt");
  const std::string folder = dir.path().string();
  const std::string folder_ird = dir.File("folder.ird");
  std::filesystem::create_directory(folder_ird);
  const std::string fifo = dir.File("fifo.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Files above the size limit, sparse so they cost no disk.
  const std::string huge_ird = dir.Write("huge.ird", "");
  const std::string huge_text = dir.Write("huge.txt", "");
  // resize_file makes a sparse file of that size without writing its bytes.
  std::filesystem::resize_file(huge_ird, kLargestTextFile + 1);
  std::filesystem::resize_file(huge_text, kLargestTextFile + 1);
  const std::pair<std::string, std::string> cases[] = {
      {missing, "No such file or directory"}, {folder, "Is a directory"},
      {folder_ird, "Is a directory"},         {fifo, "not a regular file"},
      {huge_ird, "File too large"},           {huge_text, "File too large"},
  };
  for (const auto& [input, reason] : cases) {
    const RunResult r = RunDecoder(dir, ShellQuote(input));
    EXPECT_EQ(r.status, 2) << input;
    EXPECT_EQ(r.out, "") << input;
    EXPECT_EQ(r.err, "tavik-decode: Unable to read " + input + ": " + reason + "\n");
  }
  // Under --json an unreadable input still gets an object of its own, with the message in "errors"
  // and no codes.
  const RunResult huge = RunDecoder(dir, "--json " + ShellQuote(huge_ird));
  EXPECT_EQ(huge.status, 2);
  EXPECT_EQ(huge.out, "{\"input\":\"" + huge_ird + "\",\"errors\":[\"Unable to read " + huge_ird +
                          ": File too large\"],\"codes\":[]}\n");

  // The readable input still gets its analysis, the unreadable one an object of its own.
  const std::string good = dir.Write("good.txt", "01 85 00 C2");
  // The objects follow the order of the inputs, so the unreadable folder's object is the first
  // line. The status stays 2 even though the second input was analysed.
  const RunResult r = RunDecoder(dir, "--json " + ShellQuote(folder) + " " + ShellQuote(good));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "{\"input\":\"" + folder +
                                                       "\",\"errors\":[\"Unable to read " + folder +
                                                       ": Is a directory\"],\"codes\":[]}\n");
  EXPECT_TRUE(Contains(r.out, "{\"input\":\"" + good + "\",\"durations\":\"\\\\9.00/4.49\""));
}

TEST(TavikDecode, JsonEscapesBytesThatAreNotUtf8) {
  TempDir dir;
  // A bad token quoted in the error, with a stray byte, a cut sequence, an
  // overlong form and a surrogate around well-formed "°" and "€".
  const std::string input = "01 \xff\xc3 \xc2\xb0\xe2\x82\xac\xc0\xaf\xed\xa0\x80";
  const RunResult r = RunDecoder(dir, "--json", input);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.out,
                       "\"errors\":[\"Data error 01 \\u00ff\\u00c3! Index 0\",\""
                       "\xc2\xb0\xe2\x82\xac\\u00c0\\u00af\\u00ed\\u00a0\\u0080\"]"))
      << r.out;
}

// A 9.00/4.50 leader, the 32 bits of 00 FF 12 ED and a 0.56 stop, in mode2 lines.
std::string NecFrameModeTwo(const std::string& bits = "00000000111111110001001011101101") {
  // The frame in mode2 text, in microseconds: a pulse of 560 and then a space of 1690 for a 1 or
  // 560 for a 0, 67 lines with the leader and the stop.
  std::string text = "pulse 9000\nspace 4500\n";
  for (const char bit : bits)
    text += "pulse 560\nspace " + std::string(bit == '1' ? "1690" : "560") + "\n";
  return text + "pulse 560\n";
}

TEST(TavikDecode, ModeTwoIsRecognisedAndEachTrainDecodedOnItsOwn) {
  TempDir dir;
  // The 40000 µs space keeps the second frame in train 1, shown as two frames joined by " - " in
  // the logic line. The timeout line ends train 1, so the third frame is train 2, and nothing
  // follows it to start a third.
  const std::string capture = "# two presses\nspace 3000000\n" + NecFrameModeTwo() +
                              "space 40000\n" + NecFrameModeTwo() + "timeout 150000\n" +
                              NecFrameModeTwo();
  const RunResult r = RunDecoder(dir, "", capture);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "== -, train 1 ==\n\\9.000/4.500\\0.560/0.560"));
  EXPECT_TRUE(Contains(r.out,
                       "Logic   : 00000000 11111111 00010010 11101101 - 00000000 11111111 "
                       "00010010 11101101 \n"));
  EXPECT_TRUE(Contains(r.out, "== -, train 2 ==\n"));
  EXPECT_FALSE(Contains(r.out, "train 3"));

  const RunResult json = RunDecoder(dir, "--json", capture);
  EXPECT_TRUE(Contains(json.out, "{\"input\":\"-\",\"train\":2,\"durations\":\"\\\\9.000/4.500"));

  // With --from mode2, the bare form of signed numbers is read too: "+" for a pulse and "-" for a
  // space.
  const RunResult bare = RunDecoder(dir, "--from mode2", "+9000 -4500 +560 -1690\n+560");
  EXPECT_EQ(bare.status, 0);
  EXPECT_EQ(bare.out.substr(0, bare.out.find('\n')), "\\9.000/4.500\\0.560/1.690\\0.560");
}

TEST(TavikDecode, FromAndToListTheirTablesAndFromForcesAReader) {
  TempDir dir;
  // "--from list" and "--to list" print their tables and exit 0 without reading any input.
  const RunResult readers = RunDecoder(dir, "--from list");
  EXPECT_EQ(readers.status, 0);
  EXPECT_EQ(readers.err, "");
  for (const char* name : {"ird ", "durations ", "mode2 ", "timer "}) {
    EXPECT_TRUE(Contains(readers.out, name)) << name << readers.out;
  }
  const RunResult writers = RunDecoder(dir, "--to list");
  EXPECT_EQ(writers.status, 0);
  for (const char* line :
       {"lirc       lircd.conf (.conf)\n", "keymap     ir-keytable keymap (.toml)\n"}) {
    EXPECT_TRUE(Contains(writers.out, line)) << line << writers.out;
  }
  // A durations text read as timer data fails as timer data; a timing file
  // named otherwise is read as one when forced.
  const RunResult timer = RunDecoder(dir, "--from timer", "\\9.00/4.50");
  EXPECT_EQ(timer.status, 1);
  const std::string saved = dir.Write("saved.txt", "[init]\nResult=\\9.00/4.50\\0.56\n");
  // The timing file's ".txt" name would not pick the ird reader; --from ird makes it read the
  // file's [init] section.
  const RunResult ird = RunDecoder(dir, "--from ird " + ShellQuote(saved));
  EXPECT_EQ(ird.status, 0) << ird.err;
  EXPECT_EQ(ird.out.substr(0, 15), "Start 0 : 9.00\n");
}

TEST(TavikDecode, OtherToolsFilesGiveNamedTrainsAndTheirErrorsNameFileAndLine) {
  TempDir dir;
  // A file of another tool's signals format with keys given as protocol, address and command. Each
  // key becomes a train named after it: address 12 with command ED gives nec:0x12ed, and address
  // 05 with command 0C gives rc5:0x50c.
  const std::string remote = dir.Write(
      "tv.ir",
      "Filetype: IR signals file\nVersion: 1\n#\nname: KEY_POWER\ntype: parsed\nprotocol: NEC\n"
      "address: 12 00 00 00\ncommand: ED 00 00 00\n#\nname: KEY_MUTE\ntype: parsed\n"
      "protocol: RC5\naddress: 05 00 00 00\ncommand: 0C 00 00 00\n");
  const RunResult plain = RunDecoder(dir, ShellQuote(remote));
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(Contains(plain.out, "== " + remote + ", train 1 KEY_POWER ==\n")) << plain.out;
  EXPECT_TRUE(Contains(plain.out, "Code    : nec:0x12ed\n"));
  EXPECT_TRUE(Contains(plain.out, "== " + remote + ", train 2 KEY_MUTE ==\n"));
  EXPECT_TRUE(Contains(plain.out, "Code    : rc5:0x50c\n"));

  const RunResult json = RunDecoder(dir, "--json " + ShellQuote(remote));
  EXPECT_TRUE(Contains(json.out, "\"train\":2,\"name\":\"KEY_MUTE\",")) << json.out;

  // Each named key becomes a key of the keymap, in the kernel's sections.
  const RunResult keymap = RunDecoder(dir, "--to keymap " + ShellQuote(remote));
  EXPECT_EQ(keymap.status, 0) << keymap.err;
  EXPECT_TRUE(Contains(keymap.out, "0x12ed = \"KEY_POWER\"\n")) << keymap.out;
  EXPECT_TRUE(Contains(keymap.out, "0x50c = \"KEY_MUTE\"\n")) << keymap.out;

  // A format that keeps a name takes the key from the file's name, as lircd.conf does.
  const std::string power = dir.Write("KEY_POWER.mode2", "pulse 9000\nspace 4500\npulse 560\n");
  // KEY_POWER in the file name becomes the name of the array that --to arduino writes.
  const RunResult named = RunDecoder(dir, "--to arduino " + ShellQuote(power));
  EXPECT_EQ(named.out.substr(0, 24), "const uint16_t KEY_POWER") << named.out;

  const std::string bad = dir.Write("bad.pronto", "0000 006D 0001 0000\n0156 00XB\n");
  const RunResult refused = RunDecoder(dir, "--to mode2 " + ShellQuote(bad));
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_TRUE(Contains(refused.err, "tavik-decode: " + bad +
                                        ": line 2: expected 2 words of burst pairs, four hex "
                                        "digits each, not '00XB'\n"))
      << refused.err;
}

TEST(TavikDecode, ABadModeTwoLineIsADataErrorAndNothingIsAnalysed) {
  TempDir dir;
  const RunResult r = RunDecoder(dir, "--json", "pulse 9000\nspace 4500\n\npulse 5x0\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.out, "\"count\":0,")) << r.out;
  EXPECT_TRUE(Contains(r.out, "\"errors\":[\"Data error pulse 5x0! Index 4\"]")) << r.out;
  // Timer data that starts with a signed number is no mode2: its error is the timer data's.
  const RunResult minus = RunDecoder(dir, "", "-1 5F 00 14 0 30");
  EXPECT_EQ(minus.status, 1);
  EXPECT_EQ(minus.err, "tavik-decode: -: Data error -1 5F! Index 0\ntavik-decode: -: 00 14 0 30\n");
  // Forced mode2 reports timer data as a bad line rather than guessing.
  const RunResult forced = RunDecoder(dir, "--from mode2", "01 85 00 C2");
  EXPECT_EQ(forced.status, 1);
  EXPECT_TRUE(Contains(forced.err, "Data error 01 85 00 C2! Index 1")) << forced.err;
}

// Odd values (8999, 4501, 1) and the lead-in and timeout spaces must come out as they went in, so
// no duration is rounded through milliseconds.
TEST(TavikDecode, ModeTwoOutReproducesModeTwoInToTheMicrosecond) {
  TempDir dir;
  const std::string capture =
      "space 16777215\npulse 8999\nspace 4501\npulse 561\nspace 1687\npulse 559\n"
      "space 250000\npulse 2400\nspace 503\npulse 1201\nspace 40001\npulse 1\nspace 125000\n";
  const RunResult r = RunDecoder(dir, "--to mode2", capture);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, capture);
  // Trains of separate inputs are kept apart by the shortest silence that ends
  // a train, which ends the last one too; the lead-in comes once.
  const std::string a = dir.Write("a.txt", "\\1.00/2.00\\3.00");
  // The durations text in ms becomes whole microseconds: 1.00 ms is pulse 1000. The stdin input
  // follows after a space of 100000, and the same space ends the output.
  const RunResult two = RunDecoder(dir, "--to mode2 " + ShellQuote(a) + " -", "pulse 7\n");
  EXPECT_EQ(two.out,
            "space 16777215\npulse 1000\nspace 2000\npulse 3000\nspace 100000\npulse 7\n"
            "space 100000\n");
}

// An export is written whole or not at all: an input that does not read
// whole, or holds no durations, leaves the output empty, with exit status 1.
TEST(TavikDecode, ExportsAreWrittenWholeOrNotAtAll) {
  struct Case {
    const char* arguments;
    const char* input;
    const char* message;
  };
  TempDir dir;
  const std::string good = ShellQuote(dir.Write("good.txt", NecFrameModeTwo()));
  // Each case runs twice, alone and after a good file with "-" for stdin, so a good input ahead of
  // a bad one must not leave a partial export.
  const Case cases[] = {
      {"--to lirc", "\\9.00/4.50\\O.56", "'O.56' is not a valid floating point value! Position 2"},
      {"--to mode2", "01 85 00 C2 XX 00", "Data error XX 00! Index 2"},
      {"--to pronto", "pulse 9000\nspace x\n", "Data error space x! Index 2"},
      {"--to mode2", "", "No durations to export"},
      {"--to lirc", " \n\t", "No durations to export"},
      {"--to mode2", "space 5000\n# no mark\n", "No durations to export"},
      {"--to mode2 -", "\\1.00/2.00\\3,00", "'3,00' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    for (const std::string& inputs : {std::string(), good + " -"}) {
      const std::string arguments = c.arguments + (inputs.empty() ? "" : " " + inputs);
      const RunResult r = RunDecoder(dir, arguments, c.input);
      EXPECT_EQ(r.status, 1) << arguments << " < " << c.input;
      EXPECT_EQ(r.out, "") << arguments << " < " << c.input;
      EXPECT_TRUE(Contains(r.err, c.message)) << r.err;
    }
  }
  // The analysis of each input still says what went wrong.
  const RunResult json = RunDecoder(dir, "--to mode2 --json", "");
  EXPECT_EQ(json.status, 1);
  EXPECT_TRUE(
      Contains(json.out, "\"errors\":[\"No durations to export\"],\"codes\":[],\"export\":\"\""))
      << json.out;
}

// --name: one remote, a key for each input named after its file, the shared
// address as pre_data, the carrier as frequency; nothing when an input fails.
TEST(TavikDecode, NameWritesOneRemoteWithAKeyForEveryInput) {
  TempDir dir;
  dir.Write("KEY_POWER.mode2", NecFrameModeTwo());
  dir.Write("night light.mode2", NecFrameModeTwo("00000000111111110100000010111111"));
  // KEY_POWER.mode2 is given twice, so its second key becomes KEY_POWER_2. The blank in "night
  // light" becomes "night_light". The shared 00 FF address bytes become pre_data 0xFF with 16 bits
  // left for each key, and --carrier 36 (kHz) becomes frequency 36000.
  const RunResult r = RunDecoder(
      dir, "--to lirc --name tv --carrier 36 KEY_POWER.mode2 'night light.mode2' KEY_POWER.mode2");
  EXPECT_EQ(r.status, 0) << r.err;
  // Only one "begin remote": its first and last positions are the same.
  EXPECT_EQ(r.out.find("begin remote"), r.out.rfind("begin remote")) << r.out;
  for (const char* line :
       {"  name  tv\n", "  bits  16\n", "  pre_data 0xFF\n", "  frequency 36000\n",
        "    KEY_POWER 0x12ED\n", "    night_light 0x40BF\n", "    KEY_POWER_2 0x12ED\n"}) {
    EXPECT_TRUE(Contains(r.out, line)) << line << " not in\n" << r.out;
  }
  dir.Write("bad.txt", "pulse 9000\nspace x\n");
  // One failing input leaves the whole remote unwritten, with a nonzero status and "nothing
  // exported" in stderr.
  const RunResult bad = RunDecoder(dir, "--to lirc --name tv KEY_POWER.mode2 bad.txt");
  EXPECT_NE(bad.status, 0);
  EXPECT_EQ(bad.out, "");
  EXPECT_TRUE(Contains(bad.err, "nothing exported")) << bad.err;
}

TEST(TavikDecode, ExportsNameTheRemoteAfterTheInputAndReportFailures) {
  TempDir dir;
  const std::string file = dir.Write("living room.txt", NecFrameModeTwo());
  // The file's name "living room" gives the remote living_room. Standard input has no name, so its
  // remote is "tavik" and its key, from no key-named file, is "captured".
  const RunResult lirc = RunDecoder(dir, "--to lirc " + ShellQuote(file) + " -", NecFrameModeTwo());
  EXPECT_EQ(lirc.status, 0) << lirc.err;
  EXPECT_TRUE(Contains(lirc.out, "  name  living_room\n"));
  EXPECT_TRUE(Contains(lirc.out, "  name  tavik\n"));
  EXPECT_TRUE(Contains(lirc.out, "    captured 0x12ED\n"));
  // A file named after a Linux key names the key too; the folder names nothing.
  std::filesystem::create_directory(dir.File("keys"));
  dir.Write("keys/KEY_POWER.mode2", NecFrameModeTwo());
  const RunResult key = RunDecoder(dir, "--to lirc keys/KEY_POWER.mode2");
  EXPECT_TRUE(Contains(key.out, "  name  KEY_POWER\n")) << key.out;
  EXPECT_TRUE(Contains(key.out, "    KEY_POWER 0x12ED\n")) << key.out;

  // The third word, 0x0022 = 34, is the number of burst pairs, one for each of the frame's 34
  // marks: the leader, 32 bits and the stop.
  const RunResult pronto = RunDecoder(dir, "--to pronto --carrier 36", NecFrameModeTwo());
  EXPECT_EQ(pronto.out.substr(0, 20), "0000 0073 0022 0000 ");

  // A negative duration cannot be written: the export fails with a message.
  const RunResult bad = RunDecoder(dir, "--to mode2 --json", "\\1.00/-2.00\\3.00");
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(Contains(bad.out, "\"export\":\"\",\"notes\":[]")) << bad.out;
  EXPECT_TRUE(Contains(bad.err, "Position 1: -2 ms is not a duration that can be exported"))
      << bad.err;
}

// Remotes of one output are named apart: a name already given, by another
// input or as a number added to one, gets the next free number.
TEST(TavikDecode, RemotesOfInputsThatShareANameAreNamedApart) {
  TempDir dir;
  dir.Write("n.txt", NecFrameModeTwo());
  std::filesystem::create_directory(dir.File("d"));
  dir.Write("d/n_2.txt", NecFrameModeTwo());
  const RunResult r =
      RunDecoder(dir, "--to lirc n.txt n.txt d/n_2.txt n.txt - n.txt", NecFrameModeTwo());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  // The text between "\n  name  " (nine characters, so the name starts at at + 9) and the end of
  // that line.
  for (std::size_t at = r.out.find("\n  name  "); at != std::string::npos;
       at = r.out.find("\n  name  ", at + 1)) {
    const std::size_t start = at + 9;
    names.push_back(r.out.substr(start, r.out.find('\n', start) - start));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"n", "n_2", "n_2_2", "n_3", "tavik", "n_4"}));
}

// Output that cannot be written whole fails the run with the reason, so a
// script never takes a cut-off export or summary for a whole one.
TEST(TavikDecode, OutputThatCannotBeWrittenFailsTheRunWithTheReason) {
  TempDir dir;
  dir.Write("KEY_POWER.txt", NecFrameModeTwo());
  for (const char* arguments : {"KEY_POWER.txt", "--json KEY_POWER.txt", "--to lirc KEY_POWER.txt",
                                "--to pronto KEY_POWER.txt", "--to mode2 KEY_POWER.txt",
                                "--to keymap KEY_POWER.txt", "--help", "--version"}) {
    // /dev/full fails every write with "No space left on device". Every output mode, including
    // --help and --version, must report that with status 2.
    const RunResult r = RunDecoder(dir, std::string(arguments) + " >/dev/full");
    EXPECT_EQ(r.status, 2) << arguments;
    EXPECT_EQ(r.err, "tavik-decode: Unable to write standard output: No space left on device\n")
        << arguments;
  }
  // Under a file size limit the first write is cut short and the next refused.
  std::string held;
  // A hundred frames, so the export is well over the limit set below.
  for (int i = 0; i < 100; ++i) held += NecFrameModeTwo() + "space 40000\n";
  dir.Write("held.txt", held);
  const std::string decoder = ShellQuote(TAVIK_DECODE_PATH);
  const RunResult whole = testing::RunInDir(dir, decoder + " --to mode2 held.txt >whole.mode2");
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(std::filesystem::file_size(dir.File("whole.mode2")), 8192u);
  // trap '' XFSZ ignores the signal that a write over the ulimit would otherwise raise, so the
  // write instead fails and the decoder must report it.
  const RunResult cut = testing::RunInDir(
      dir, "trap '' XFSZ; ulimit -f 8; " + decoder + " --to mode2 held.txt >cut.mode2");
  EXPECT_EQ(cut.status, 2);
  EXPECT_EQ(cut.err, "tavik-decode: Unable to write standard output: File too large\n");
  // The cut file holds exactly the first 4096 bytes of the whole export: a partly written first
  // write, and nothing after it.
  EXPECT_EQ(TempDir::Read(dir.File("cut.mode2")),
            TempDir::Read(dir.File("whole.mode2")).substr(0, 4096));
}

// Control codes in an input's name or contents reach the terminal only
// escaped: a message that quotes them cannot retitle or clear it.
TEST(TavikDecode, ControlCodesOfAnInputAreShownEscaped) {
  TempDir dir;
  // The file names and contents hold terminal escape sequences, and a byte of the C1 range is
  // written in UTF-8, to check that each comes out escaped.
  dir.Write("k\033[2J.mode2", "pulse 9000\nspace 4500\npulse 5\033]0;PWNED\007\n");
  dir.Write("t\u009b2J\r.txt", "01 85 00 C2\n");
  const std::string inputs = ShellQuote("k\033[2J.mode2") + " " + ShellQuote("t\u009b2J\r.txt");
  const std::string bad_line =
      "tavik-decode: k\\x1B[2J.mode2: Data error pulse 5\\x1B]0;PWNED! Index 3\n";
  struct Case {
    std::string arguments;
    std::string err;
    std::string out_start;
  };
  const Case cases[] = {
      {inputs, bad_line, "== k\\x1B[2J.mode2 ==\n== t\\u009B2J\\r.txt ==\n\\9.00/4.49\n"},
      {"--to lirc " + inputs, bad_line + "tavik-decode: t\\u009B2J\\r.txt: wrote raw_codes: ", ""},
      {"--to keymap " + inputs,
       bad_line +
           "tavik-decode: k\\x1B[2J.mode2: \"k\\x1B[2J\" is not a Linux key name (such as "
           "KEY_POWER); the file's name names the key\n"
           "tavik-decode: t\\u009B2J\\r.txt: \"t\\u009B2J\\r\" is not a Linux key name (such "
           "as KEY_POWER); the file's name names the key\n",
       ""},
      {ShellQuote("--\033]0;PWNED\007"), "tavik-decode: unknown option '--\\x1B]0;PWNED\\x07'\n",
       ""},
  };
  for (const Case& c : cases) {
    const RunResult r = RunDecoder(dir, c.arguments);
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.arguments;
    EXPECT_EQ(r.out.substr(0, c.out_start.size()), c.out_start) << c.arguments;
  }
}

// The NEC frame of NecFrameModeTwo (address 00, command 48 sent LSB first), then
// `repeats` repeat frames of a key held down.
std::string HeldNecKey(int repeats) {
  // Each repeat follows 40 ms after the previous frame: a 9000 µs pulse, a 2250 µs space and a 560
  // µs pulse.
  std::string text = NecFrameModeTwo();
  for (int i = 0; i < repeats; ++i) text += "space 40000\npulse 9000\nspace 2250\npulse 560\n";
  return text;
}

TEST(TavikDecode, NamedCodesOneLineForEachRunAndOneObjectForEachFrame) {
  TempDir dir;
  const RunResult plain = RunDecoder(dir, "", HeldNecKey(2));
  EXPECT_EQ(plain.status, 0) << plain.err;
  // The two repeats after the frame are one line, "nec repeat x2". Two full frames are likewise
  // one "nec:0x48 x2" line, and 0x48 is function 72.
  EXPECT_TRUE(Contains(plain.out,
                       "\nCode    : nec:0x48\nFields  : device 0, function 72\n"
                       "Code    : nec repeat x2\n"))
      << plain.out;
  const RunResult twice =
      RunDecoder(dir, "", NecFrameModeTwo() + "space 40000\n" + NecFrameModeTwo());
  EXPECT_TRUE(Contains(twice.out,
                       "LogicHex: 0x00 0xFF 0x12 0xED 0x00 0xFF 0x12 0xED \n"
                       "Code    : nec:0x48 x2\nFields  : device 0, function 72\n"))
      << twice.out;

  const RunResult json = RunDecoder(dir, "--json", HeldNecKey(1));
  // Each frame or repeat is its own object, with "start" as the index of its first duration: the
  // frame holds 67 durations and the 40000 µs space is index 67, so the repeat's pulse is index
  // 68.
  EXPECT_TRUE(Contains(json.out,
                       "\"codes\":[{\"protocol\":\"nec\",\"scancode\":\"0x48\","
                       "\"fields\":{\"device\":0,\"function\":72},\"start\":0},"
                       "{\"protocol\":\"nec\",\"repeat\":true,\"start\":68}]"))
      << json.out;
}

TEST(TavikDecode, EncodeMakesTheInputFromACodeAsIrCtlWritesIt) {
  TempDir dir;
  // --repeat 1 sends the frame twice: after the 16777215 lead-in, with a space of 125000 between
  // them and 100000 at the end.
  const RunResult mode2 = RunDecoder(dir, "--encode sony12:0x10015 --repeat 1 --to mode2");
  EXPECT_EQ(mode2.status, 0) << mode2.err;
  const std::string frame =
      "pulse 2400\nspace 600\npulse 1200\nspace 600\npulse 600\nspace 600\npulse 1200\n"
      "space 600\npulse 600\nspace 600\npulse 1200\nspace 600\npulse 600\nspace 600\n"
      "pulse 600\nspace 600\npulse 1200\nspace 600\npulse 600\nspace 600\npulse 600\n"
      "space 600\npulse 600\nspace 600\npulse 600\n";
  EXPECT_EQ(mode2.out, "space 16777215\n" + frame + "space 125000\n" + frame + "space 100000\n");

  // --repeat 2 gives three frames of the same code, shown as x3.
  const RunResult plain = RunDecoder(dir, "--encode rc6_mce:0x800f0410 --repeat 2");
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_TRUE(
      Contains(plain.out, "\nCode    : rc6_mce:0x800f0410 x3\nFields  : device 4, function 16\n"))
      << plain.out;
  const RunResult json = RunDecoder(dir, "--json --encode 'necx:0x123456'");
  // The encoded NEC bit units are 0.563 ms, while NecFrameModeTwo uses 0.560. The scancode
  // 0x123456 splits into device 0x12 = 18, subdevice 0x34 = 52 and function 0x56 = 86.
  EXPECT_TRUE(Contains(
      json.out, "{\"input\":\"necx:0x123456\",\"durations\":\"\\\\9.000/4.500\\\\0.563/0.563"))
      << json.out;
  EXPECT_TRUE(Contains(json.out,
                       "\"codes\":[{\"protocol\":\"necx\",\"scancode\":\"0x123456\",\"fields\":"
                       "{\"device\":18,\"subdevice\":52,\"function\":86},\"start\":0}]"))
      << json.out;
}

TEST(TavikDecode, RcaIsNamedBesideTheKernelsXboxDvd) {
  TempDir dir;
  const RunResult plain = RunDecoder(dir, "--encode rca:0xa0b");
  EXPECT_EQ(plain.status, 0) << plain.err;
  // The code is named under the kernel's xbox_dvd protocol with "rca" given beside it; 0xa0b =
  // 2571 is the function.
  EXPECT_TRUE(Contains(plain.out, "\nCode    : xbox_dvd:0xa0b (rca)\nFields  : function 2571\n"))
      << plain.out;
  const RunResult json = RunDecoder(dir, "--json --encode rca:0xa0b");
  EXPECT_TRUE(Contains(json.out,
                       "\"codes\":[{\"protocol\":\"xbox_dvd\",\"otherName\":\"rca\","
                       "\"scancode\":\"0xa0b\""))
      << json.out;
}

TEST(TavikDecode, KeymapOfOneKeyPerInputNamedAfterItsFile) {
  TempDir dir;
  dir.Write("KEY_POWER.txt", NecFrameModeTwo());
  dir.Write("KEY_VOLUMEUP.mode2", "pulse 100\n");
  dir.Write("power.txt", NecFrameModeTwo());
  // The same key again, found in a file of several trains behind one without a code.
  const std::string again = "pulse 100\nspace 200000\n" + HeldNecKey(1);
  std::filesystem::create_directory(dir.File("again"));
  dir.Write("again/KEY_POWER.txt", again);
  dir.Write("KEY_MUTE.txt", again);
  const RunResult r = RunDecoder(
      dir,
      "--to keymap KEY_POWER.txt KEY_VOLUMEUP.mode2 power.txt again/KEY_POWER.txt KEY_MUTE.txt");
  // Status 1 for the inputs left out, yet the keymap holds every key that was found.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "[[protocols]]\nname = \"nec\"\nprotocol = \"nec\"\nvariant = \"nec\"\n"
            "[protocols.scancodes]\n0x48 = \"KEY_POWER\"\n");
  EXPECT_EQ(r.err,
            "tavik-decode: KEY_VOLUMEUP.mode2: no remote-control code recognised for KEY_VOLUMEUP\n"
            "tavik-decode: power.txt: \"power\" is not a Linux key name (such as KEY_POWER); the "
            "file's name names the key\n"
            "tavik-decode: KEY_MUTE.txt: nec:0x48 is already KEY_POWER (KEY_POWER.txt)\n");
}

// An input that cannot be read is left out of the keymap like one without a
// code: the other keys are still written, and the run says only why.
TEST(TavikDecode, KeymapLeavesOutAnUnreadableInput) {
  TempDir dir;
  dir.Write("KEY_POWER.txt", NecFrameModeTwo());
  const RunResult r = RunDecoder(dir, "--to keymap KEY_POWER.txt KEY_MUTE.txt");
  // A missing file gives status 2, like any unreadable input, while the keymap of the readable one
  // is still written.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out,
            "[[protocols]]\nname = \"nec\"\nprotocol = \"nec\"\nvariant = \"nec\"\n"
            "[protocols.scancodes]\n0x48 = \"KEY_POWER\"\n");
  EXPECT_EQ(r.err, "tavik-decode: Unable to read KEY_MUTE.txt: No such file or directory\n");
}

}  // namespace
}  // namespace tavik
