// Runs a check in a child process: as an ordinary user, so that permissions apply
// although the tests run as root, or under a time limit, so that a check that would
// wait forever (reading a FIFO) fails instead of hanging the suite.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testsupport {

// The ordinary user a child runs as ("nobody").
inline constexpr uid_t kOtherUser = 65534;
inline constexpr gid_t kOtherGroup = 65534;

struct ChildOptions {
  bool asOtherUser = false;  // drop to kOtherUser when running as root
  unsigned timeLimit = 20;   // seconds before the child is killed
};

// The child's exit code: what `check` returned (0..124 by convention), 125 when the
// ids could not be changed, -1 when the child was killed (the time limit) or could not
// be started.
inline int run_in_child(const std::function<int()>& check, ChildOptions options = {}) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::alarm(options.timeLimit);
    if (options.asOtherUser && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherGroup, kOtherGroup, kOtherGroup) != 0 ||
          ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
        ::_exit(125);
      }
    }
    ::_exit(check());
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
