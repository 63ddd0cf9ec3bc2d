// Jobcast started on the Qt backend for the tests that show its window: the toolkit's
// application, a settings folder, the backend with the program's English resources, a
// recording spooler with the queues given, and the program started with an empty
// command line.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "platform/spool/recording_spooler.h"
#include "resources/jobcast/resources.h"
#include "tests/support/temp_dir.h"
#include "utilities/spooler/jobcast_app.h"

namespace jobcast {

class JobcastOnQt {
 public:
  // `program`: the test program's name, the toolkit's argv[0].
  explicit JobcastOnQt(std::string program, std::vector<spool::QueueInfo> queues = {})
      : name_(std::move(program)), qapp_(qtui::make_application(argc_, argv_)) {
    spooler.queueList = std::move(queues);
  }

  // Starts the program; its frame's window in `frame` (a test failure when it did not
  // start or has no window).
  void Start() {
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.ProcessCommandLine({}));
    frame = backend.frame_widget(app.frame());
    ASSERT_TRUE(frame);
  }

 private:
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {name_.data(), nullptr};
  std::unique_ptr<QApplication> qapp_;

 public:
  testsupport::TempDir dir;
  qtui::QtBackend backend;

 private:
  ui::BackendScope scope_{backend};
  ui::ResourceScope resources_{jobcast::resources(Language::English)};

 public:
  spool::RecordingSpooler spooler;
  CJobcastApp app{spooler, JobcastProfile(dir.file("Jobcast.ini")), Language::English};
  QMainWindow* frame = nullptr;
};

}  // namespace jobcast
