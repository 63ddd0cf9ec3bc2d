// A named pipe for the readers that must refuse what is not a regular file. A reader
// that opens it anyway waits for a writer forever; while the object lives, a watcher
// plays that writer (it opens its end as soon as a reader waits, and closes it), so
// such a reader sees an empty file and its test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace testsupport {

class BlockingFifo {
 public:
  explicit BlockingFifo(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) watcher_ = std::thread([this] { watch(); });
  }
  ~BlockingFifo() {
    stop_ = true;
    if (watcher_.joinable()) watcher_.join();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  BlockingFifo(const BlockingFifo&) = delete;
  BlockingFifo& operator=(const BlockingFifo&) = delete;

  bool made() const { return made_; }
  std::string path() const { return path_.string(); }
  // A reader opened the pipe (and was let go by the watcher).
  bool was_opened() const { return opened_; }

 private:
  void watch() {
    while (!stop_) {
      // Opening the writing end without waiting succeeds only while a reader has it open.
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        opened_ = true;
        ::close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::filesystem::path path_;
  bool made_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

}  // namespace testsupport
