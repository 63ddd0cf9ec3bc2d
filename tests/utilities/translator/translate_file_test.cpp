/*
 * Checks the translation of a file in place, first as a function and then through the program run
 * as a child process. The result is written to a temporary file in the same folder and renamed
 * over the original, so a failure at any tested step must leave the old bytes. Tests therefore
 * compare both the content and the folder's list of names, where a forgotten temporary would show
 * up.
 */
#include "utilities/translator/translate_file.h"

#include "tests/support/blocking_fifo.h"
#include "tests/support/temp_dir.h"
#include "utilities/translator/nc_to_oxl.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kNc = "G0 X1.5 Y-0.125\r\nG1 X2 F600\r\n";
const std::string kOxl = std::string(kOxlPrologue) + "!VZ30.0;!ZEX150Y-13;\r\n!VZ10.0;!ZEX200;\r\n" +
                         std::string(kOxlEpilogue);

// Lists one level of the folder, subfolders included. A set makes the comparison independent of
// the directory's iteration order.
std::set<std::string> files_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

TEST(TranslateInPlace, ReplacesTheFileAndLeavesNothingElse) {
  testsupport::TempDir dir;
  const std::string nc = dir.file("ring.nc");
  testsupport::write_bytes(nc, kNc);
  const TranslationResult r = TranslateFileInPlace(nc);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(testsupport::read_bytes(nc), kOxl);
  EXPECT_EQ(files_in(dir.path()), std::set<std::string>{"ring.nc"});
}

// A file named Hpgl.tmp in the current folder belongs to someone else and must survive, so the
// working file may not take that name there. The relative path also covers a source outside the
// current folder.
TEST(TranslateInPlace, LeavesAFileOfTheOldTemporaryNameAlone) {
  testsupport::TempDir dir;
  const fs::path oldCwd = fs::current_path();
  fs::current_path(dir.path());
  testsupport::write_bytes("Hpgl.tmp", "someone else's file");
  fs::create_directory("work");
  testsupport::write_bytes("work/ring.nc", kNc);
  const TranslationResult r = TranslateFileInPlace("work/ring.nc");
  // The current folder belongs to the whole process, so it is restored before the checks, which
  // use full paths.
  fs::current_path(oldCwd);
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_EQ(testsupport::read_bytes(dir.file("Hpgl.tmp")), "someone else's file");
  EXPECT_EQ(testsupport::read_bytes(dir.file("work/ring.nc")), kOxl);
}

TEST(TranslateInPlace, FailedRenameKeepsTheOriginal) {
  testsupport::TempDir dir;
  const std::string nc = dir.file("ring.nc");
  testsupport::write_bytes(nc, kNc);
  fs::path seen;
  // The callback runs when the temporary is complete but not yet renamed. It sits beside the
  // original, which keeps the rename within one file system.
  const TranslationResult r = TranslateFileInPlace(nc, [&](const fs::path& temporary) {
    seen = temporary;
    EXPECT_EQ(temporary.parent_path(), dir.path());
    EXPECT_EQ(testsupport::read_bytes(temporary.string()), kOxl);
    fs::remove(temporary);  // the rename can no longer succeed
  });
  EXPECT_FALSE(r.ok);
  // Shows that the callback ran; otherwise the checks inside it would have been skipped unnoticed.
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(testsupport::read_bytes(nc), kNc);
  EXPECT_EQ(files_in(dir.path()), std::set<std::string>{"ring.nc"});
}

TEST(TranslateInPlace, RefusedValueKeepsTheOriginal) {
  testsupport::TempDir dir;
  const std::string nc = dir.file("ring.nc");
  // The first line translates, the second does not: 99999999 becomes 9999999900 hundredths, above
  // the limit of 2147483647. The failure thus comes after output has begun.
  const std::string program = "G0 X1\nG0 X99999999\n";
  testsupport::write_bytes(nc, program);
  const TranslationResult r = TranslateFileInPlace(nc);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.message.find("Line 2"), std::string::npos) << r.message;
  EXPECT_EQ(testsupport::read_bytes(nc), program);
  EXPECT_EQ(files_in(dir.path()), std::set<std::string>{"ring.nc"});
}

TEST(TranslateInPlace, MissingOrEmptyPathChangesNothing) {
  testsupport::TempDir dir;
  TranslationResult r = TranslateFileInPlace(dir.file("missing.nc"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Can not open file to read.");
  // A folder exists but is no regular file, and it gets the same message as a missing one.
  r = TranslateFileInPlace(dir.path().string());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Can not open file to read.");
  r = TranslateFileInPlace("");
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(files_in(dir.path()).empty());
}

// A named pipe is no NC file: it is refused at once, never waited on for a writer.
TEST(TranslateInPlace, NamedPipeIsRefused) {
  testsupport::TempDir dir;
  testsupport::BlockingFifo fifo(dir.path() / "pipe.nc");
  ASSERT_TRUE(fifo.made());
  const TranslationResult r = TranslateFileInPlace(fifo.path());
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Can not open file to read.");
  EXPECT_FALSE(fifo.was_opened());
  // The pipe must still be a pipe, not a regular file renamed over it.
  EXPECT_TRUE(fs::is_fifo(fifo.path()));
  EXPECT_EQ(files_in(dir.path()), std::set<std::string>{"pipe.nc"});
}

TEST(TranslateInPlace, KeepsThePermissionsOfTheFile) {
  testsupport::TempDir dir;
  const std::string nc = dir.file("ring.nc");
  testsupport::write_bytes(nc, kNc);
  // After the rename the name refers to a newly created file, so the original's permissions have
  // to be carried over to it. Group read without write makes a difference from common defaults
  // visible.
  fs::permissions(nc, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(TranslateFileInPlace(nc).ok);
  EXPECT_EQ(fs::status(nc).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Runs NcConvert with the arguments and without a screen (an empty environment);
// returns its exit status. Its standard error goes to errFile.
int run_nc_convert(const std::vector<std::string>& args, const std::string& errFile) {
  pid_t pid = fork();
  if (pid == 0) {
    // Truncation makes the log hold just the latest run, so messages of an earlier one cannot
    // satisfy a check.
    int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) ::dup2(fd, 2);
    std::vector<char*> argv;
    std::string program = NC_CONVERT_PROGRAM;
    argv.push_back(program.data());
    // execve takes pointers to writable characters, hence the copies. Pointers are taken once the
    // vector is complete, since growing it could move the strings.
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    // With no variables passed on, neither a display nor a UI script from the tester's session can
    // reach the program. Status 127 means that it could not be started.
    char* noEnvironment[] = {nullptr};
    ::execve(program.c_str(), argv.data(), noEnvironment);
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and is reported as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(NcConvertProgram, ExitStatusAndMessages) {
  // The log lives in a second folder so that it does not appear in the list of names checked
  // below.
  testsupport::TempDir dir, logs;
  const std::string err = logs.file("stderr.txt");
  // The space in the name shows that the path arrives as one argument; no shell is involved.
  const std::string nc = dir.file("my ring.nc");
  testsupport::write_bytes(nc, kNc);
  EXPECT_EQ(run_nc_convert({nc}, err), 0);
  EXPECT_EQ(testsupport::read_bytes(nc), kOxl);
  EXPECT_EQ(testsupport::read_bytes(err), "");

  EXPECT_NE(run_nc_convert({dir.file("missing.nc")}, err), 0);
  EXPECT_NE(testsupport::read_bytes(err).find("Can not open file to read."), std::string::npos);

  const std::string bad = dir.file("bad.nc");
  testsupport::write_bytes(bad, "G0 X1e12\n");
  EXPECT_NE(run_nc_convert({bad}, err), 0);
  EXPECT_NE(testsupport::read_bytes(err).find("beyond the range of the device"), std::string::npos);
  EXPECT_EQ(testsupport::read_bytes(bad), "G0 X1e12\n");
  EXPECT_EQ(files_in(dir.path()), (std::set<std::string>{"my ring.nc", "bad.nc"}));

  testsupport::BlockingFifo fifo(dir.path() / "pipe.nc");
  ASSERT_TRUE(fifo.made());
  EXPECT_EQ(run_nc_convert({fifo.path()}, err), 1);
  EXPECT_NE(testsupport::read_bytes(err).find("Can not open file to read."), std::string::npos);
  EXPECT_FALSE(fifo.was_opened());

  // Without arguments the program turns to its dialog, which cannot open here, and that has its
  // own status, 2, distinct from the 1 of a refused file.
  EXPECT_EQ(run_nc_convert({}, err), 2);
  EXPECT_NE(testsupport::read_bytes(err).find("no screen"), std::string::npos);
}

}  // namespace
