// Jobcast's output against a real CUPS scheduler: a private cupsd on a local socket
// with raw queues whose device appends what it receives to a file. The test is
// skipped with a message when no scheduler can be started here.
#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/spool/cups_spooler.h"
#include "tests/support/run_program.h"
#include "tests/support/script_lines.h"
#include "tests/support/temp_dir.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/output.h"

extern char** environ;

namespace jobcast {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::TempDir;

class Scheduler {
 public:
  ~Scheduler() { stop(); }

  // Empty when the scheduler runs; otherwise why it does not.
  std::string start() {
    std::string cupsd;
    for (const char* candidate : {"/usr/sbin/cupsd", "/usr/local/sbin/cupsd"}) {
      if (::access(candidate, X_OK) == 0) cupsd = candidate;
    }
    if (cupsd.empty()) return "cupsd is not installed (package cups)";
    const fs::path root = dir_.path();
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "bin/backend"}) fs::create_directories(root / sub);
    fs::create_directories(root / "out");
    fs::permissions(root / "out", fs::perms::all);
    for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"}) {
      std::error_code ec;
      fs::create_directory_symlink(fs::path("/usr/lib/cups") / sub, root / "bin" / sub, ec);
    }
    // The device: appends the job's bytes to the file named by the device address.
    const std::string backend = (root / "bin/backend/capture").string();
    testsupport::write_bytes(backend,
                             "#!/bin/sh\n"
                             "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                             "target=\"${DEVICE_URI#capture:}\"\n"
                             "if [ -n \"$6\" ]; then cat \"$6\" >> \"$target\"; else cat >> \"$target\"; fi\n");
    fs::permissions(backend, fs::perms::owner_all);
    socket_ = (root / "cups.sock").string();
    const std::string r = root.string();
    testsupport::write_bytes(r + "/cupsd.conf", "Listen " + socket_ +
                                                    "\nLogLevel warn\nBrowsing No\nBrowseLocalProtocols none\n"
                                                    "DefaultShared No\nWebInterface No\n"
                                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                                    "  </Limit>\n</Policy>\n");
    testsupport::write_bytes(r + "/cups-files.conf",
                             "ServerRoot " + r + "\nServerBin " + r + "/bin\nRequestRoot " + r + "/spool\nCacheDir " +
                                 r + "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nAccessLog " + r +
                                 "/log/access_log\nErrorLog " + r + "/log/error_log\nPageLog " + r + "/log/page_log\n");
    testsupport::write_bytes(r + "/printers.conf", "<DefaultPrinter mill>\nInfo Mill\nDeviceURI capture:" + output() +
                                                       "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n"
                                                       "<Printer lathe>\nInfo Lathe\nDeviceURI capture:" +
                                                       r +
                                                       "/out/lathe.bin\nState Idle\nAccepting Yes\nShared No\n"
                                                       "</Printer>\n");

    const std::string conf = r + "/cupsd.conf", files = r + "/cups-files.conf", log = r + "/log/stderr";
    std::vector<char*> argv = {cupsd.data(),
                               const_cast<char*>("-f"),
                               const_cast<char*>("-c"),
                               const_cast<char*>(conf.c_str()),
                               const_cast<char*>("-s"),
                               const_cast<char*>(files.c_str()),
                               nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int rc = posix_spawn(&pid_, cupsd.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      pid_ = 0;
      return "cupsd cannot be started: " + std::string(std::strerror(rc));
    }
    for (auto until = std::chrono::steady_clock::now() + 20s; std::chrono::steady_clock::now() < until;) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return "cupsd stopped at start: " + testsupport::read_bytes(log) +
               testsupport::read_bytes(r + "/log/error_log");
      }
      if (http_t* http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000,
                                      nullptr)) {
        httpClose(http);
        return {};
      }
      std::this_thread::sleep_for(50ms);
    }
    return "cupsd did not answer within 20 s";
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(50ms);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

  const std::string& socket() const { return socket_; }
  std::string output() const { return dir_.file("out/mill.bin"); }
  std::string file(const std::string& name) const { return dir_.file(name); }

  // The state of a queue's newest job once it has left the queue (0 when none did in time).
  int final_job_state(const char* queue) const {
    for (auto until = std::chrono::steady_clock::now() + 30s; std::chrono::steady_clock::now() < until;) {
      cups_job_t* jobs = nullptr;
      const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
      int state = 0;
      for (int i = 0; i < n; ++i) {
        if (jobs[i].state >= IPP_JSTATE_CANCELED) state = jobs[i].state;
      }
      cupsFreeJobs(n, jobs);
      if (n > 0 && state) return state;
      std::this_thread::sleep_for(50ms);
    }
    return 0;
  }

 private:
  TempDir dir_;
  std::string socket_;
  pid_t pid_ = 0;
};

struct QuietObserver : OutputObserver {
  bool PumpMessages() override { return false; }
  void ShowProgress(int) override {}
};

std::string bytes_of(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed) & 0xFF);
  return s;
}

class CupsOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("LPDEST");
    ::unsetenv("PRINTER");
    const std::string why = scheduler.start();
    if (!why.empty()) GTEST_SKIP() << "No CUPS scheduler here: " << why;
    spooler = std::make_unique<spool::CupsSpooler>(scheduler.socket());
  }

  Scheduler scheduler;
  std::unique_ptr<spool::CupsSpooler> spooler;
};

TEST_F(CupsOutputTest, QueuesAndDefaultQueue) {
  const std::vector<spool::QueueInfo> queues = spooler->queues();
  const std::optional<spool::QueueInfo> mill = spool::find_queue(queues, "mill");
  ASSERT_TRUE(mill);
  EXPECT_TRUE(spool::find_queue(queues, "lathe"));
  EXPECT_EQ(mill->port, "capture:" + scheduler.output());
  EXPECT_EQ(mill->driver.find(','), std::string::npos);
  const std::optional<spool::QueueInfo> def = spooler->default_queue();
  ASSERT_TRUE(def);
  EXPECT_EQ(def->name, "mill");
  EXPECT_FALSE(spooler->open("drill"));
  EXPECT_NE(spooler->last_error(), "");
}

TEST_F(CupsOutputTest, TwoFilesArriveByteForByte) {
  const std::string a = bytes_of(2500, 1) + "G0 X1\r\n\0\xFF", b = bytes_of(70001, 7);
  testsupport::write_bytes(scheduler.file("a.nc"), a);
  testsupport::write_bytes(scheduler.file("b.nc"), b);
  PrinterChoice choice;
  QuietObserver observer;
  const OutputReport r = SendFiles(*spooler, choice.GetPrinterDefaults(*spooler),
                                   {scheduler.file("a.nc"), scheduler.file("b.nc")}, 1, observer);
  ASSERT_EQ(r.outcome, OutputReport::Sent) << r.error;
  ASSERT_EQ(scheduler.final_job_state("mill"), IPP_JSTATE_COMPLETED);
  EXPECT_TRUE(testsupport::read_bytes(scheduler.output()) == a + b);
}

TEST_F(CupsOutputTest, AbortedJobNeverReachesTheDevice) {
  std::unique_ptr<spool::PrinterHandle> printer = spooler->open("mill");
  ASSERT_TRUE(printer) << spooler->last_error();
  ASSERT_TRUE(printer->start_document(jobcast_document_info())) << printer->last_error();
  const std::string half = bytes_of(4096, 3);
  ASSERT_TRUE(printer->write(half.data(), half.size())) << printer->last_error();
  printer->abort_document();
  EXPECT_FALSE(printer->document_open());
  printer->close();
  EXPECT_EQ(scheduler.final_job_state("mill"), IPP_JSTATE_CANCELED);
  EXPECT_FALSE(fs::exists(scheduler.output()));
}

// The program itself: "/p" outputs the file to the system's default queue and closes.
TEST_F(CupsOutputTest, ProgramOutputsAFileGivenWithSlashP) {
  const std::string a = bytes_of(30000, 5);
  const std::string path = scheduler.file("ring.nc");
  testsupport::write_bytes(path, a);
  std::string program = std::string(KARATOOL_BIN_DIR) + "/Jobcast";
  std::vector<std::string> env = {"CUPS_SERVER=" + scheduler.socket(), "XDG_CONFIG_HOME=" + scheduler.file("config"),
                                  "QT_QPA_PLATFORM=offscreen", "HOME=" + scheduler.file("")};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0 || entry.rfind("UBSAN_OPTIONS=", 0) == 0 || entry.rfind("PATH=", 0) == 0)
      env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string flag = "/p";
  std::vector<char*> argv = {program.data(), flag.data(), const_cast<char*>(path.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = -1;
  for (auto until = std::chrono::steady_clock::now() + 120s; std::chrono::steady_clock::now() < until;) {
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    std::this_thread::sleep_for(50ms);
  }
  if (!WIFEXITED(status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    FAIL() << "Jobcast did not end";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(scheduler.final_job_state("mill"), IPP_JSTATE_COMPLETED);
  EXPECT_TRUE(testsupport::read_bytes(scheduler.output()) == a);
  const std::string ini = testsupport::read_bytes(scheduler.file("config/Jobcast/Jobcast.ini"));
  EXPECT_NE(ini.find("Printer=Local Raw Printer,mill,capture:" + scheduler.output()), std::string::npos) << ini;
  EXPECT_NE(ini.find("File1=" + path), std::string::npos) << ini;
}

// The program's window played by a script, with no screen: a file added through the
// file dialog, output to the default queue, the program closed from its menu.
TEST_F(CupsOutputTest, ProgramRunByAScript) {
  const std::string a = bytes_of(20000, 9);
  const std::string path = scheduler.file("ring.nc");
  testsupport::write_bytes(path, a);
  const std::string script = scheduler.file("output.ui");
  using namespace scriptlines;
  testsupport::write_bytes(script, "file \"" + path + "\"\n" + Dialog(IDD_JOBCAST_FORM) + Click(IDC_ADD) +
                                       Line("expect", IDC_FILE_LIST, " line 0 \"" + path + "\"") + Click(IDC_OUTPUT) +
                                       Command(ID_APP_EXIT));
  const testsupport::ProgramRun run = testsupport::run_program(std::string(KARATOOL_BIN_DIR) + "/Jobcast", {},
                                                               {"CUPS_SERVER=" + scheduler.socket(),
                                                                "XDG_CONFIG_HOME=" + scheduler.file("config"),
                                                                "HOME=" + scheduler.file(""),
                                                                "KARATOOL_UI_SCRIPT=" + script});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  ASSERT_EQ(scheduler.final_job_state("mill"), IPP_JSTATE_COMPLETED);
  EXPECT_TRUE(testsupport::read_bytes(scheduler.output()) == a);

  // A script that expects what did not happen fails the run and says why.
  testsupport::write_bytes(script, Dialog(IDD_JOBCAST_FORM) + Line("expect", IDC_FILE_LIST, " line 0 \"x.nc\"") +
                                       Command(ID_APP_EXIT));
  const testsupport::ProgramRun failed = testsupport::run_program(std::string(KARATOOL_BIN_DIR) + "/Jobcast", {},
                                                                  {"CUPS_SERVER=" + scheduler.socket(),
                                                                   "XDG_CONFIG_HOME=" + scheduler.file("config"),
                                                                   "HOME=" + scheduler.file(""),
                                                                   "KARATOOL_UI_SCRIPT=" + script});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, "Jobcast: ui script: window " + std::to_string(IDD_JOBCAST_FORM) + " \"\": control " +
                               std::to_string(IDC_FILE_LIST) + " has no line 0\n");
}

TEST(DeviceAddress, CredentialsAreNotShown) {
  EXPECT_EQ(spool::without_credentials("smb://jo:secret@shop/mill"), "smb://shop/mill");
  EXPECT_EQ(spool::without_credentials("ipp://host/printers/a@b"), "ipp://host/printers/a@b");
  EXPECT_EQ(spool::without_credentials("usb://Maker/Model?serial=1"), "usb://Maker/Model?serial=1");
  EXPECT_EQ(spool::without_credentials("capture:/tmp/x@y"), "capture:/tmp/x@y");
}

}  // namespace
}  // namespace jobcast
