/*
 * Runs the line reader, the line splitter, the atomic writer and the regular-file reader on real
 * files in temporary folders. The line tests mix all three line ends in one text. The writer tests
 * follow the order open, write, commit, and count the entries of the folder afterwards, so that a
 * working file left behind shows up as one entry too many. The reader is called in a child process
 * with a time limit, because a wrong reader could block instead of failing.
 */
#include "platform/win/text_file.h"

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

namespace {

using testsupport::read_bytes;
using testsupport::TempDir;
using testsupport::write_bytes;

TEST(TextFile, ReadLineAcceptsEveryLineEnd) {
  TempDir dir;
  const std::string f = dir.file("t.txt");
  // The text reads as a, b, c, d, an empty line, e. The first \r after d ends that line, the \r\n
  // behind it is a single end that makes the empty line, and e counts although nothing ends it.
  write_bytes(f, "a\r\nb\nc\rd\r\r\ne");
  std::FILE* fp = std::fopen(f.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  std::vector<std::string> lines;
  std::string line;
  while (win::read_line(fp, line)) lines.push_back(line);
  std::fclose(fp);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
}

TEST(TextFile, SplitLinesKeepsLineEnds) {
  // Two \r in a row are two line ends, so an empty fourth line lies between c and d. The last line
  // has an empty end, which lets the text be put together again exactly.
  auto lines = win::split_lines("a\r\nb\nc\r\rd");
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].end, "\r\n");
  EXPECT_EQ(lines[1].end, "\n");
  EXPECT_EQ(lines[2].end, "\r");
  EXPECT_EQ(lines[3].text, "");
  EXPECT_EQ(lines[4].text, "d");
  EXPECT_EQ(lines[4].end, "");
}

TEST(TextFile, AtomicFileReplacesOnlyOnCommit) {
  TempDir dir;
  const std::string f = dir.file("out.nc");
  write_bytes(f, "old");
  {
    win::AtomicFile a(f);
    ASSERT_TRUE(a.open());
    a.write("new content");
    // Until the commit a reader of the target must still find the old bytes.
    EXPECT_EQ(read_bytes(f), "old");
    // destroyed without commit
  }
  EXPECT_EQ(read_bytes(f), "old");
  // One entry means that the abandoned writer left only the target itself in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  win::AtomicFile b(f);
  ASSERT_TRUE(b.open());
  EXPECT_TRUE(b.write("new content"));
  EXPECT_TRUE(b.commit());
  EXPECT_EQ(read_bytes(f), "new content");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFile, AtomicFileReportsFailedRename) {
  TempDir dir;
  // The target becomes a folder that is not empty while the file is written: the
  // rename over it must fail.
  const std::string target = dir.file("busy");
  win::AtomicFile a(target);
  ASSERT_TRUE(a.open());
  a.write("data");
  // The folder is made after open, so that open succeeds and the failure can only come from the
  // commit.
  std::filesystem::create_directory(target);
  write_bytes(target + "/x", "x");
  EXPECT_FALSE(a.commit());
  EXPECT_FALSE(a.error().empty());
  // The count does not go into subfolders: the one entry is the folder busy, and a working file
  // left by the failed commit would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(TextFile, ReadRegularFileTellsMissingFromUnreadable) {
  // The make steps are plain function pointers, so their lambdas capture nothing and get the
  // folder and the file name as arguments. The last field asks for another user, since permission
  // bits do not stop a privileged one from reading.
  struct Case {
    const char* what;
    void (*make)(const std::string& dir, const std::string& name);
    win::FileRead expected;
    bool otherUser;
  } cases[] = {
      {"regular file", [](const std::string&, const std::string& f) { write_bytes(f, "abc"); }, win::FileRead::ok,
       false},
      {"missing", [](const std::string&, const std::string&) {}, win::FileRead::missing, false},
      {"dangling link",
       [](const std::string& d, const std::string& f) { std::filesystem::create_symlink(d + "/none", f); },
       win::FileRead::missing, false},
      {"folder", [](const std::string&, const std::string& f) { std::filesystem::create_directory(f); },
       win::FileRead::failed, false},
      {"fifo", [](const std::string&, const std::string& f) { ::mkfifo(f.c_str(), 0666); }, win::FileRead::failed,
       false},
      {"no read permission",
       [](const std::string&, const std::string& f) {
         write_bytes(f, "abc");
         ::chmod(f.c_str(), 0200);
       },
       win::FileRead::failed, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);  // only the file's own permission stops the reader
    const std::string f = dir.file("f");
    c.make(dir.path().string(), f);
    // Opening a pipe for reading waits for a writer that never comes here, so the time limit turns
    // a hang into a failed case. The child's exit code tells which check failed.
    const int result = testsupport::run_in_child(
        [&] {
          std::string text, error;
          const win::FileRead got = win::read_regular_file(f, text, &error);
          if (got != c.expected) return 1;
          if (got == win::FileRead::ok) return text == "abc" ? 0 : 2;
          if (!text.empty()) return 3;
          // An error text belongs to a failed read only: a missing file must leave it empty, so
          // that callers can treat it as normal.
          return (got == win::FileRead::failed) == !error.empty() ? 0 : 4;
        },
        {.asOtherUser = c.otherUser, .timeLimit = 5});
    EXPECT_EQ(result, 0) << c.what;
  }
}

}  // namespace

// A pipe, a folder, or a link to a pipe is refused at open and stays as it was; a
// link to a regular file writes the file the link names.
TEST(TextFile, AtomicFileRefusesWhatIsNotARegularFile) {
  TempDir dir;
  const std::string fifo = dir.file("p.nc");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = dir.file("folder.nc");
  std::filesystem::create_directory(folder);
  const std::string fifoLink = dir.file("link.nc");
  std::filesystem::create_symlink(fifo, fifoLink);
  struct Case {
    std::string target;
    std::string reason;
  };
  for (const Case& c :
       {Case{fifo, "not a regular file"}, Case{fifoLink, "not a regular file"}, Case{folder, std::strerror(EISDIR)}}) {
    win::AtomicFile a(c.target);
    EXPECT_FALSE(a.open()) << c.target;
    EXPECT_EQ(a.error(), c.reason) << c.target;
    // After a refused open, write and commit both report failure, so a caller that looks only at
    // the commit still learns of it.
    EXPECT_FALSE(a.write("G0 X0\r\n"));
    EXPECT_FALSE(a.commit());
  }
  struct stat st;
  // lstat looks at the path itself and does not open it, so the check cannot block on the pipe.
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_symlink(fifoLink));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // The pipe, the folder and the link, and no working file from the three refused opens.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 3);

  const std::string file = dir.file("part.nc");
  write_bytes(file, "old");
  const std::string fileLink = dir.file("part-link.nc");
  std::filesystem::create_symlink(file, fileLink);
  win::AtomicFile b(fileLink);
  ASSERT_TRUE(b.open());
  EXPECT_TRUE(b.write("new"));
  EXPECT_TRUE(b.commit());
  EXPECT_EQ(read_bytes(file), "new");
  // Renaming over the link's own path would have put a regular file in its place and left part.nc
  // with the old text.
  EXPECT_TRUE(std::filesystem::is_symlink(fileLink));
}
