// Runs a piece of a test as an ordinary user. Root may write any file whatever
// its mode, so "a file the user may not write" means nothing to a test run as
// root: the piece runs in a forked child that gives up root for the user
// "nobody" (its own folder handed to that user first), and the kernel then
// judges every open and rename as it would for anyone else. Run by an ordinary
// user, the child keeps that user.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tavik::testing {

inline constexpr uid_t kFallbackNobody = 65534;

// What `job` returned in the child, or a text starting "child:" when the child
// could not become an ordinary user or did not finish.
inline std::string AsOrdinaryUser(const std::filesystem::path& folder,
                                  const std::function<std::string()>& job) {
  const passwd* nobody = ::getpwnam("nobody");
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : kFallbackNobody;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : kFallbackNobody;
  if (::geteuid() == 0) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      (void)::lchown(entry.path().c_str(), uid, gid);
    }
    (void)::chown(folder.c_str(), uid, gid);
  }
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "child: no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "child: no fork";
  if (child == 0) {
    ::close(pipe_ends[0]);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
      ::_exit(3);
    }
    const std::string result = job();
    const ssize_t written = ::write(pipe_ends[1], result.data(), result.size());
    ::_exit(written == static_cast<ssize_t>(result.size()) ? 0 : 4);
  }
  ::close(pipe_ends[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
    result.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "child: ended with status " + std::to_string(status);
  }
  return result;
}

}  // namespace tavik::testing
