// A named pipe for the readers that must refuse what is not a regular file. A reader
// that opens it anyway waits for a writer forever; while the object lives, a watcher
// plays that writer (it opens its end as soon as a reader waits, and closes it), so
// such a reader sees an empty file and its test fails instead of hanging. Every open of
// the pipe is seen through an inotify watch set before the code under test runs, so an
// open that does not wait (a non-blocking one, over before the watcher looks) is seen
// too: was_opened() does not depend on when the watcher happens to look.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class BlockingFifo {
 public:
  explicit BlockingFifo(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (!made_) return;
    notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ < 0 || ::inotify_add_watch(notify_, path_.c_str(), IN_OPEN) < 0) made_ = false;
    if (made_) watcher_ = std::thread([this] { watch(); });
  }
  ~BlockingFifo() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    if (notify_ >= 0) ::close(notify_);
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  BlockingFifo(const BlockingFifo&) = delete;
  BlockingFifo& operator=(const BlockingFifo&) = delete;

  bool made() const { return made_; }
  std::string path() const { return path_.string(); }
  // A reader opened the pipe (and, if it waited for a writer, was let go by the watcher).
  bool was_opened() {
    drain();
    return opened_;
  }

 private:
  // Takes the open events queued so far; an open is queued by the time it returns.
  void drain() {
    std::lock_guard<std::mutex> lock(drainMutex_);
    alignas(inotify_event) char buf[4096];
    while (::read(notify_, buf, sizeof buf) > 0) opened_ = true;
  }

  void watch() {
    while (!stop_) {
      // Opening the writing end without waiting succeeds only while a reader has it open
      // (or waits in open for a writer).
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
        return;
      }
      pollfd p{notify_, POLLIN, 0};
      ::poll(&p, 1, 5);
      drain();
    }
  }

  std::filesystem::path path_;
  bool made_ = false;
  int notify_ = -1;
  std::mutex drainMutex_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

}  // namespace testsupport
