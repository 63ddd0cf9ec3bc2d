#include "platform/win/launch.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace win {
namespace {

LaunchHook& hook() {
  static LaunchHook h;
  return h;
}

// Writes the whole buffer, retrying on interruption. Safe between fork and exec.
void write_all(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Marks in the report pipe that the program ran and ended with a non-zero status
// (sent after it, as a second int); errno values are positive.
constexpr int kEndedWithStatus = -1;

// Waits up to watch_ms for the program; its exit status when it ended, -1 when it
// still runs.
int wait_a_while(pid_t pid, int watch_ms) {
  for (int waited = 0;; waited += 20) {
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    if (r < 0 && errno != EINTR) return -1;
    if (waited >= watch_ms) return -1;
    timespec pause{0, 20 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

bool launch(const std::vector<std::string>& argv, int watch_ms, std::string* error) {
  if (hook()) return hook()(argv, error);

  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program given";
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // The grandchild reports a failed exec through a close-on-exec pipe: end of file
  // without data means the program started.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  pid_t child = ::fork();
  if (child < 0) {
    int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    if (error) *error = std::strerror(e);
    return false;
  }
  if (child == 0) {
    // Intermediate child: start the program in a grandchild and leave at once, so
    // the program is adopted by init and never becomes a zombie of ours.
    ::close(fds[0]);
    pid_t grandchild = ::fork();
    if (grandchild < 0) {
      int e = errno;
      write_all(fds[1], &e, sizeof e);
      ::_exit(1);
    }
    if (grandchild == 0) {
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      int devnull = ::open("/dev/null", O_RDONLY);
      if (devnull >= 0) {
        ::dup2(devnull, STDIN_FILENO);
        ::close(devnull);
      }
      ::execvp(args[0], args.data());
      int e = errno;
      write_all(fds[1], &e, sizeof e);
      ::_exit(127);
    }
    if (watch_ms > 0) {
      // The program's end reaches us only while we have not left: watch it a while.
      const int status = wait_a_while(grandchild, watch_ms);
      if (status > 0) {
        const int report[2] = {kEndedWithStatus, status};
        write_all(fds[1], report, sizeof report);
      }
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int report[2] = {0, 0};
  ssize_t n;
  do {
    n = ::read(fds[0], report, sizeof report);
  } while (n < 0 && errno == EINTR);
  ::close(fds[0]);
  if (n <= 0) return true;
  if (error) {
    if (report[0] == kEndedWithStatus)
      *error = std::string(argv[0]) + ": ended with status " + std::to_string(report[1]);
    else
      *error = std::string(argv[0]) + ": " + std::strerror(report[0]);
  }
  return false;
}

}  // namespace

void set_launch_hook(LaunchHook h) { hook() = std::move(h); }

bool launch_program(const std::vector<std::string>& argv, std::string* error) { return launch(argv, 0, error); }

bool launch_program_watched(const std::vector<std::string>& argv, int watch_ms, std::string* error) {
  return launch(argv, watch_ms, error);
}

}  // namespace win
