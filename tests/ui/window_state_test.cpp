// Windows that come back where the user left them, from a state file in a
// configuration folder of the test's own; a broken state file changes nothing.
#include "ui/window_state.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "support/temp_dir.h"
#include "support/test_program.h"

namespace tavik {
namespace {

using testing::TempDir;

class WindowState : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_config_home_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config_.path().string()));
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_config_home_); }

  [[nodiscard]] std::string StateFile() const { return config_.File("tavik/window-state.ini"); }
  void WriteStateFile(const std::string& content) const {
    std::filesystem::create_directories(config_.path() / "tavik");
    config_.Write("tavik/window-state.ini", content);
  }

  // Runs the event loop until the user chooses "Exit", as they end a session.
  static void ExitThroughTheMenu(MainWindow& form) {
    QTimer::singleShot(0, &form, [&form] { form.Item(QStringLiteral("Exit"))->trigger(); });
    QApplication::exec();
  }

  // The main window's size with no state file at all.
  [[nodiscard]] static QSize SpecifiedSize() { return testing::TestProgram().Main().size(); }

  TempDir config_;

 private:
  QByteArray saved_config_home_;
};

TEST_F(WindowState, TheStateFileLivesInTheUsersConfigurationFolder) {
  EXPECT_EQ(WindowStateFilePath().toStdString(), StateFile());
}

TEST_F(WindowState, MainWindowComesBackWhereAndAsLargeAsTheUserLeftIt) {
  const QRect left_at(40, 50, 600, 420);
  {
    testing::TestProgram program;
    MainWindow& form = program.Main();
    form.show();
    form.setGeometry(left_at);
    QApplication::processEvents();
    ExitThroughTheMenu(form);
  }
  ASSERT_TRUE(std::filesystem::exists(StateFile()));
  testing::TestProgram next;
  MainWindow& again = next.Main();
  EXPECT_EQ(again.geometry(), left_at);
  again.show();
  QApplication::processEvents();
  EXPECT_EQ(again.geometry(), left_at);
}

TEST_F(WindowState, AMaximizedWindowComesBackMaximized) {
  {
    testing::TestProgram program;
    MainWindow& form = program.Main();
    form.show();
    form.showMaximized();
    QApplication::processEvents();
    ExitThroughTheMenu(form);
  }
  testing::TestProgram next;
  MainWindow& again = next.Main();
  EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

TEST_F(WindowState, ABrokenStateFileChangesNothing) {
  const QSize specified = SpecifiedSize();
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"binary garbage", std::string("\x00\xff\x13[\x80=\n\x01", 8) + std::string(500, '\xfe')},
      {"text garbage", "this is not an INI file\n[[[\n==\n"},
      {"numbers that do not parse", "[MainWindow]\nx=ten\ny=20\nwidth=600\nheight=400\n"},
      {"a key missing", "[MainWindow]\nx=10\ny=20\nwidth=600\n"},
      {"no size", "[MainWindow]\nx=10\ny=20\nwidth=0\nheight=-5\n"},
      {"far off screen", "[MainWindow]\nx=5000\ny=5000\nwidth=600\nheight=400\n"},
      {"title bar above the screen", "[MainWindow]\nx=10\ny=-380\nwidth=600\nheight=400\n"},
      {"left of the screen", "[MainWindow]\nx=-580\ny=20\nwidth=600\nheight=400\n"},
      {"absurd numbers", "[MainWindow]\nx=10\ny=20\nwidth=99999999999\nheight=400\n"},
      {"smaller than the window can be", "[MainWindow]\nx=10\ny=20\nwidth=1\nheight=400\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteStateFile(c.content);
    testing::TestProgram program;
    MainWindow& form = program.Main();
    EXPECT_EQ(form.size(), specified);
  }

  // A state "file" that cannot be read at all.
  std::filesystem::remove(StateFile());
  std::filesystem::create_directories(StateFile());
  testing::TestProgram program;
  MainWindow& form = program.Main();
  EXPECT_EQ(form.size(), specified);
  // Nor does saving into it fail the program.
  SaveGeometry(&form, QStringLiteral("MainWindow"));
}

// Opens the FIFO for writing again and again once a grace time is over, so a
// reader that blocked on it gets an end of file: the test then fails instead
// of hanging. Says whether it ever had to.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::string fifo) : fifo_(std::move(fifo)), thread_([this] { Watch(); }) {}
  ~FifoWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    woken_.notify_all();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  [[nodiscard]] bool Unblocked() const { return unblocked_; }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    if (woken_.wait_for(lock, std::chrono::seconds(2), [this] { return done_; })) return;
    while (!woken_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
      // Succeeds only while someone has it open for reading.
      const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        unblocked_ = true;
        ::close(fd);
      }
    }
  }

  const std::string fifo_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool done_ = false;
  std::atomic<bool> unblocked_ = false;
  std::thread thread_;
};

// A FIFO opened as the state file would hold the start until someone writes
// to it, and a device would be read from or written to: the state file is
// passed over unless it is a regular file, on restoring and on saving, and
// stays what it was.
TEST_F(WindowState, AStateFileThatIsNoRegularFileIsPassedOver) {
  const QSize specified = SpecifiedSize();
  std::filesystem::create_directories(config_.path() / "tavik");
  const std::string fifo = config_.File("fifo.ini");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> targets = {fifo};
  // A null device of the test's own, never the system's; only root may make one.
  const std::string device = config_.File("null.ini");
  if (::mknod(device.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) targets.push_back(device);

  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    std::filesystem::remove(StateFile());
    std::filesystem::create_symlink(target, StateFile());
    const FifoWatchdog watchdog(fifo);
    {
      testing::TestProgram program;
      MainWindow& form = program.Main();
      EXPECT_EQ(form.size(), specified);
      SaveGeometry(&form, QStringLiteral("MainWindow"));
    }
    EXPECT_FALSE(watchdog.Unblocked()) << "the FIFO was opened";
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(StateFile()));
  }
}

// The helper the Decode Line and graph windows call: each window under its own key.
TEST_F(WindowState, AnyWindowIsRestoredUnderItsOwnKey) {
  QWidget graph;
  graph.setGeometry(100, 120, 300, 200);
  SaveGeometry(&graph, QStringLiteral("Graph"));
  QWidget decode;
  decode.setGeometry(10, 20, 400, 300);
  SaveGeometry(&decode, QStringLiteral("DecodeLine"));

  QWidget graph_again;
  EXPECT_TRUE(RestoreGeometry(&graph_again, QStringLiteral("Graph")));
  EXPECT_EQ(graph_again.geometry(), QRect(100, 120, 300, 200));
  QWidget decode_again;
  EXPECT_TRUE(RestoreGeometry(&decode_again, QStringLiteral("DecodeLine")));
  EXPECT_EQ(decode_again.geometry(), QRect(10, 20, 400, 300));
  QWidget never_saved;
  never_saved.resize(123, 45);
  EXPECT_FALSE(RestoreGeometry(&never_saved, QStringLiteral("Other")));
  EXPECT_EQ(never_saved.size(), QSize(123, 45));
}

// Partly off screen still counts when the user can grab the window; a window
// larger than the screen it comes back on shrinks to fit it.
TEST_F(WindowState, PartlyVisibleWindowsComeBackAndFitTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget window;
  window.setGeometry(screen.left() - 200, screen.top() + 10, 400, 300);
  SaveGeometry(&window, QStringLiteral("Graph"));
  QWidget again;
  EXPECT_TRUE(RestoreGeometry(&again, QStringLiteral("Graph")));
  EXPECT_EQ(again.geometry(), QRect(screen.left() - 200, screen.top() + 10, 400, 300));

  window.setGeometry(screen.left(), screen.top(), screen.width() * 3, screen.height() * 3);
  SaveGeometry(&window, QStringLiteral("Graph"));
  EXPECT_TRUE(RestoreGeometry(&again, QStringLiteral("Graph")));
  EXPECT_EQ(again.geometry(), QRect(screen.topLeft(), screen.size()));
}

}  // namespace
}  // namespace tavik
