// Whole-file reading and replacing: regular files only, symlinks followed,
// FIFOs and devices never opened, failures leaving the old file as it was.
#include "base/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "support/file_size_limit.h"
#include "support/ordinary_user.h"
#include "support/temp_dir.h"

namespace tavik {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::size_t EntriesIn(const fs::path& folder) {
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
  return entries;
}

// A file's permission bits in octal ("0644"), to read in a failure.
std::string ModeOf(const std::string& path) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(fs::status(path).permissions()));
  return text;
}

// Builds the thing a case names inside `dir` and returns its path.
using Maker = std::string (*)(const TempDir& dir);

std::string MakeFifo(const TempDir& dir) {
  const std::string path = dir.File("fifo.ird");
  mkfifo(path.c_str(), 0600);
  return path;
}
std::string MakeFolder(const TempDir& dir) {
  fs::create_directory(dir.path() / "folder.ird");
  return dir.File("folder.ird");
}
std::string LinkTo(const TempDir& dir, const std::string& target) {
  const std::string link = dir.File("link.ird");
  fs::create_symlink(target, link);
  return link;
}
std::string MakeLinkToFifo(const TempDir& dir) {
  return LinkTo(dir, MakeFifo(dir));
}
std::string MakeLinkToDevNull(const TempDir& dir) {
  return LinkTo(dir, "/dev/null");
}
std::string MakeLinkLoop(const TempDir& dir) {
  fs::create_symlink("loop-b", dir.path() / "loop-a");
  fs::create_symlink("loop-a", dir.path() / "loop-b");
  return dir.File("loop-a");
}
std::string DevZero(const TempDir&) {
  return "/dev/zero";
}
std::string DevFull(const TempDir&) {
  return "/dev/full";
}

struct RefusedCase {
  const char* name;
  Maker make;
  const char* read_error;
  const char* replace_error;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
  *os << c.name;
}

class NotARegularFile : public ::testing::TestWithParam<RefusedCase> {};

// A FIFO that were opened would block the test here for ever.
TEST_P(NotARegularFile, IsNeitherReadNorReplaced) {
  const RefusedCase& c = GetParam();
  TempDir dir;
  const std::string path = c.make(dir);
  const std::size_t entries = EntriesIn(dir.path());

  const FileText read = ReadRegularFile(path);
  EXPECT_EQ(read.error, c.read_error);
  EXPECT_FALSE(read.missing);
  EXPECT_EQ(read.text, "");

  EXPECT_EQ(ReplaceRegularFile(path, "[init]\n"), c.replace_error);
  EXPECT_EQ(EntriesIn(dir.path()), entries) << "a file was added or removed";
  std::error_code ignored;
  EXPECT_FALSE(fs::is_regular_file(path, ignored));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotARegularFile,
    ::testing::Values(
        RefusedCase{"Fifo", MakeFifo, "not a regular file", "not a regular file"},
        RefusedCase{"Folder", MakeFolder, "Is a directory", "Is a directory"},
        RefusedCase{"LinkToFifo", MakeLinkToFifo, "not a regular file", "not a regular file"},
        RefusedCase{"LinkToDevNull", MakeLinkToDevNull, "not a regular file", "not a regular file"},
        RefusedCase{"LinkLoop", MakeLinkLoop, "Too many levels of symbolic links",
                    "Too many levels of symbolic links"},
        RefusedCase{"DevZero", DevZero, "not a regular file", "not a regular file"},
        RefusedCase{"DevFull", DevFull, "not a regular file", "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadRegularFile, ReadsWholeFilesAndTellsAMissingOne) {
  TempDir dir;
  const std::string text = std::string("[init]\r\nx=1\0y", 14) + std::string(100000, 'z');
  const std::string path = dir.Write("a.ini", text);
  const FileText read = ReadRegularFile(path);
  EXPECT_EQ(read.text, text);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(ReadRegularFile(LinkTo(dir, path)).text, text);

  const FileText missing = ReadRegularFile(dir.File("none.ini"));
  EXPECT_TRUE(missing.missing);
  EXPECT_EQ(missing.error, "No such file or directory");
}

// The size is judged before anything is read: a sparse file costs no disk.
TEST(ReadRegularFile, RefusesAFileAboveTheLimit) {
  TempDir dir;
  const std::string path = dir.Write("huge.ird", "");
  fs::resize_file(path, kLargestTextFile + 1);
  const FileText read = ReadRegularFile(path);
  EXPECT_EQ(read.error, "File too large");
  EXPECT_FALSE(read.missing);
  EXPECT_LT(read.text.capacity(), 4096u);
}

TEST(ReplaceRegularFile, WritesNewFilesAndKeepsTheModeOfOldOnes) {
  TempDir dir;
  const std::string fresh = dir.File("new.ird");
  ASSERT_EQ(ReplaceRegularFile(fresh, "one\n"), "");
  EXPECT_EQ(TempDir::Read(fresh), "one\n");

  const std::string old = dir.Write("old.ird", "old\n");
  fs::permissions(old, fs::perms(0600));
  ASSERT_EQ(ReplaceRegularFile(old, "two\n"), "");
  EXPECT_EQ(TempDir::Read(old), "two\n");
  EXPECT_EQ(fs::status(old).permissions(), fs::perms(0600));
  EXPECT_EQ(EntriesIn(dir.path()), 2u) << "a temporary file was left behind";

  EXPECT_EQ(ReplaceRegularFile(dir.File("no/such/folder/a.ird"), "x"), "No such file or directory");
}

// Sets the process's umask while it lives.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }
  Umask(const Umask&) = delete;
  Umask& operator=(const Umask&) = delete;

 private:
  mode_t saved_;
};

// A new file gets what any program's new file gets, 0666 less the umask; a
// replaced one keeps its own mode, whatever the umask.
TEST(ReplaceRegularFile, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode) {
  struct Case {
    mode_t umask;
    const char* fresh;
  };
  for (const Case& c : {Case{022, "0644"}, Case{077, "0600"}, Case{002, "0664"}, Case{0, "0666"}}) {
    SCOPED_TRACE(::testing::Message() << "umask " << std::oct << c.umask);
    TempDir dir;
    const std::string old = dir.Write("old.ird", "old\n");
    fs::permissions(old, fs::perms(0640));
    const Umask mask(c.umask);
    ASSERT_EQ(ReplaceRegularFile(dir.File("new.ird"), "one\n"), "");
    EXPECT_EQ(ModeOf(dir.File("new.ird")), c.fresh);
    ASSERT_EQ(ReplaceRegularFile(old, "two\n"), "");
    EXPECT_EQ(ModeOf(old), "0640");
  }
}

// The rename that replaces a file needs only the folder's write permission, so
// without a look at the file itself a read-only file would be replaced (and
// get the saving user's group). Such a file is refused, whether named or
// reached through a link, and stays as it was; a writable one beside it is
// replaced, so the refusal is the file's doing.
TEST(ReplaceRegularFile, RefusesAFileTheUserMayNotWrite) {
  TempDir dir;
  const std::string locked = dir.Write("locked.ird", "old\n");
  fs::permissions(locked, fs::perms(0444));
  fs::create_symlink("locked.ird", dir.path() / "link.ird");
  const std::string open = dir.Write("open.ird", "old\n");

  const std::string results = testing::AsOrdinaryUser(dir.path(), [&] {
    return ReplaceRegularFile(locked, "new\n") + "|" +
           ReplaceRegularFile(dir.File("link.ird"), "new\n") + "|" +
           ReplaceRegularFile(open, "new\n");
  });

  EXPECT_EQ(results, "Permission denied|Permission denied|");
  EXPECT_EQ(TempDir::Read(locked), "old\n");
  EXPECT_EQ(ModeOf(locked), "0444");
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ird"));
  EXPECT_EQ(TempDir::Read(open), "new\n");
  EXPECT_EQ(EntriesIn(dir.path()), 3u) << "a temporary file was left behind";
}

// As editors do: the link stays a link and its target gets the new text, for
// relative and absolute links, chains of them, and a link to a file not yet there.
TEST(ReplaceRegularFile, FollowsSymlinksToTheirTarget) {
  TempDir dir;
  fs::create_directory(dir.path() / "data");
  const std::string target = dir.Write("data/capture.ird", "old\n");
  fs::create_symlink("data/capture.ird", dir.path() / "relative.ird");
  fs::create_symlink(dir.File("relative.ird"), dir.path() / "chain.ird");
  fs::create_symlink("data/later.ird", dir.path() / "dangling.ird");

  ASSERT_EQ(ReplaceRegularFile(dir.File("relative.ird"), "one\n"), "");
  EXPECT_EQ(TempDir::Read(target), "one\n");
  ASSERT_EQ(ReplaceRegularFile(dir.File("chain.ird"), "two\n"), "");
  EXPECT_EQ(TempDir::Read(target), "two\n");
  ASSERT_EQ(ReplaceRegularFile(dir.File("dangling.ird"), "three\n"), "");
  EXPECT_EQ(TempDir::Read(dir.File("data/later.ird")), "three\n");

  for (const char* link : {"relative.ird", "chain.ird", "dangling.ird"}) {
    EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
  }
  EXPECT_EQ(EntriesIn(dir.path() / "data"), 2u);
}

// A write that fails half-way (here: the file size limit, which binds root too)
// must leave the old file exactly as it was and no temporary file behind.
TEST(ReplaceRegularFile, FailedWriteLeavesTheOldFileUntouched) {
  TempDir dir;
  const std::string old_text = "[init]\nTimer=1\n";
  const std::string path = dir.Write("a.ird", old_text);

  std::string error;
  {
    const testing::FileSizeLimit limit(4096);
    error = ReplaceRegularFile(path, std::string(64 * 1024, 'x'));
  }

  EXPECT_EQ(error, "File too large");
  EXPECT_EQ(TempDir::Read(path), old_text);
  EXPECT_EQ(EntriesIn(dir.path()), 1u) << "the temporary file was left behind";
}

}  // namespace
}  // namespace tavik
