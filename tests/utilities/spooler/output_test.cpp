/*
 * Runs SendFiles against a recording spooler with files from a temporary folder, then checks the
 * blocks written, the state of the job, the progress figures and the message DescribeOutput makes
 * of the returned report. The fixture holds the folder, a spooler with one queue, the observer and
 * the printer names; a test changes these first and then calls send(). The observer's pump
 * callback is the way into a running output: it can cancel, throw or shrink a file between blocks.
 * OverallPercent is tested apart, on plain numbers.
 */
#include "utilities/spooler/output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/spool/recording_spooler.h"
#include "tests/support/blocking_fifo.h"
#include "tests/support/temp_dir.h"

namespace jobcast {
namespace {

using spool::RecordedJob;
using spool::RecordingSpooler;
using spool::SpoolEvent;
using testsupport::TempDir;

// Keeps the figures in the order they were shown and counts the pumps; with onPump unset it does
// not cancel, so a plain test need not set anything.
struct Observer : OutputObserver {
  std::vector<int> shown;
  int pumps = 0;
  std::function<bool(int)> onPump;  // given the pump's number from 1; true = Cancel
  bool PumpMessages() override {
    ++pumps;
    // The count is raised first, so the callback sees 1 on the first pump. The function is tested
    // before the call because calling an empty std::function throws.
    return onPump && onPump(pumps);
  }
  void ShowProgress(int percent) override { shown.push_back(percent); }
};

// Each byte is 7 more than the one before, modulo 256, so the run repeats only after 256 bytes.
// The same seed gives the same start at any length: pattern(1500, 'a') is the head of
// pattern(5000, 'a'), which the test with the shrinking file relies on.
std::string pattern(std::size_t n, char seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7);
  return s;
}

class OutputTest : public ::testing::Test {
 protected:
  OutputTest() {
    spooler.queueList = {RecordingSpooler::queue("mill")};
    spooler.defaultName = "mill";
  }
  std::string make(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    testsupport::write_bytes(path, bytes);
    return path;
  }
  // `blockSize` counts units of 1024 bytes; the default of 1 splits even a short file into several
  // blocks.
  OutputReport send(const std::vector<std::string>& files, int blockSize = 1) {
    return SendFiles(spooler, mill, files, blockSize, observer);
  }

  TempDir dir;
  RecordingSpooler spooler;
  Observer observer;
  // The device must name a queue in the spooler's list, as the constructor arranges, or the
  // printer does not open.
  std::optional<PrinterNames> mill = PrinterNames{"Raw", "mill", "file:/dev/mill"};
  const JobcastTexts& en = jobcast_texts(Language::English);
};

TEST_F(OutputTest, FileGoesInBlocksOfTheSetSizeAsOneRawJob) {
  const std::string bytes = pattern(2500, 'a');
  const OutputReport r = send({make("a.nc", bytes)}, 1);
  EXPECT_EQ(r.outcome, OutputReport::Sent);
  // 2500 = 1024 + 1024 + 452: the last block is as short as the rest of the file and is not
  // padded.
  EXPECT_EQ(spooler.write_sizes(), (std::vector<std::size_t>{1024, 1024, 452}));
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].printer, "mill");
  EXPECT_EQ(spooler.jobs[0].info.documentName, "Jobcast");
  EXPECT_EQ(spooler.jobs[0].info.outputFile, "FILE");
  EXPECT_EQ(spooler.jobs[0].info.datatype, "RAW");
  EXPECT_EQ(spooler.delivered(), bytes);
  EXPECT_EQ(observer.pumps, 3);
  EXPECT_EQ(spooler.open_handles(), 0);
  EXPECT_EQ(DescribeOutput(r, en), "");
}

TEST_F(OutputTest, TwoFilesMakeOneJobAndTheFigureGrowsAcrossThem) {
  const std::string a = pattern(4096, 'a'), b = pattern(2048, 'b');
  const OutputReport r = send({make("a.nc", a), make("b.nc", b)}, 1);
  EXPECT_EQ(r.outcome, OutputReport::Sent);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.count(SpoolEvent::StartDocument), 1);
  EXPECT_EQ(spooler.delivered(), a + b);
  // Four blocks of the first file, each an eighth of the bar; two of the second.
  EXPECT_EQ(observer.shown, (std::vector<int>{12, 25, 37, 50, 75, 100}));
}

TEST_F(OutputTest, EmptyFileSendsNothingAndLeavesTheBar) {
  const OutputReport r = send({make("a.nc", pattern(1024, 'a')), make("empty.nc", ""), make("c.nc", "")}, 1);
  EXPECT_EQ(r.outcome, OutputReport::Sent);
  EXPECT_EQ(spooler.write_sizes(), (std::vector<std::size_t>{1024}));
  // Three files share the bar, so the first one ends at 100 / 3 = 33. The empty files write no
  // block and show no figure, yet they count as sent.
  EXPECT_EQ(observer.shown, (std::vector<int>{33}));
  EXPECT_EQ(r.sent.size(), 3u);
}

TEST_F(OutputTest, CancelAbortsTheWholeJob) {
  // A pump comes before each write, so cancelling at the second leaves exactly one block written
  // and b.nc is not reached. That block still does not count as delivered, because the job is
  // aborted.
  observer.onPump = [](int n) { return n == 2; };
  const OutputReport r = send({make("a.nc", pattern(3000, 'a')), make("b.nc", pattern(100, 'b'))}, 1);
  EXPECT_EQ(r.outcome, OutputReport::Cancelled);
  EXPECT_EQ(spooler.write_sizes(), (std::vector<std::size_t>{1024}));
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].state, RecordedJob::Aborted);
  EXPECT_EQ(spooler.delivered(), "");
  EXPECT_EQ(spooler.open_handles(), 0);
  EXPECT_EQ(DescribeOutput(r, en), "Output cancelled. Nothing was sent.");
}

TEST_F(OutputTest, UnopenedFileIsReportedAndTheOthersAreSent) {
  const std::string b = pattern(10, 'b');
  const std::string missing = dir.file("missing.nc");
  const std::string folder = dir.path().string();
  // A path that does not exist and a folder are reported alike, in list order. Leaving a file out
  // also makes the report name what was sent, where a complete output gives an empty text.
  const OutputReport r = send({missing, make("b.nc", b), folder});
  EXPECT_EQ(r.outcome, OutputReport::Sent);
  EXPECT_EQ(spooler.delivered(), b);
  EXPECT_EQ(r.unopened, (std::vector<std::string>{missing, folder}));
  const std::string text = DescribeOutput(r, en);
  EXPECT_EQ(text, "These files cannot be opened and were not sent:\n  " + missing + "\n  " + folder +
                      "\n\nSent to \"mill\":\n  " + dir.file("b.nc"));
}

// A pipe in the list is left out without being opened: opening it would wait for a
// writer and block the window.
TEST_F(OutputTest, PipeIsLeftOutUnopened) {
  testsupport::BlockingFifo fifo(dir.file("p.nc"));
  // Asserted first: without a pipe, was_opened() would be false for the wrong reason.
  ASSERT_TRUE(fifo.made());
  const std::string b = pattern(10, 'b');
  const OutputReport r = send({fifo.path(), make("b.nc", b)});
  EXPECT_FALSE(fifo.was_opened());
  EXPECT_EQ(r.outcome, OutputReport::Sent);
  EXPECT_EQ(spooler.delivered(), b);
  EXPECT_EQ(r.unopened, std::vector<std::string>{fifo.path()});
}

// A job is recorded even though no file opens, and it has to be aborted rather than finished
// empty.
TEST_F(OutputTest, NoFileOpensAbortsTheJob) {
  const OutputReport r = send({dir.file("x.nc")});
  EXPECT_EQ(r.outcome, OutputReport::NothingOpened);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].state, RecordedJob::Aborted);
  EXPECT_NE(DescribeOutput(r, en).find("Nothing was sent."), std::string::npos);
}

TEST_F(OutputTest, NoPrinterSendsNothingAndSaysSo) {
  // A missing printer is found before the spooler is called, hence no events at all.
  const OutputReport r = SendFiles(spooler, std::nullopt, {make("a.nc", "x")}, 10, observer);
  EXPECT_EQ(r.outcome, OutputReport::NoPrinter);
  EXPECT_TRUE(spooler.events.empty());
  EXPECT_EQ(DescribeOutput(r, en), en.noPrinter);
}

TEST_F(OutputTest, PrinterThatDoesNotOpenIsReported) {
  // Changing the device alone is enough to make the open fail; driver and port stay as they were.
  mill->device = "lathe";
  const OutputReport r = send({make("a.nc", "x")});
  EXPECT_EQ(r.outcome, OutputReport::PrinterNotOpened);
  EXPECT_TRUE(spooler.jobs.empty());
  EXPECT_EQ(DescribeOutput(r, en),
            "The printer \"lathe\" cannot be opened: The printer \"lathe\" does not exist.\n"
            "Nothing was sent.");
}

TEST_F(OutputTest, EmptyListDoesNothing) {
  const OutputReport r = send({});
  EXPECT_EQ(r.outcome, OutputReport::Empty);
  EXPECT_TRUE(spooler.events.empty());
  EXPECT_EQ(DescribeOutput(r, en), "");
}

TEST_F(OutputTest, BlockSizeOutsideTheRangeIsRefused) {
  // Just below the range, negative, and just above it. The check of the events after the loop
  // covers all three: the refusal comes before any spooler call.
  for (int kb : {0, -1, 65537}) {
    const OutputReport r = send({make("a.nc", "x")}, kb);
    EXPECT_EQ(r.outcome, OutputReport::BadBlockSize) << kb;
    EXPECT_EQ(DescribeOutput(r, en), "Please enter an integer between 1 and 65536.");
  }
  EXPECT_TRUE(spooler.events.empty());
}

TEST_F(OutputTest, EverySpoolerFailureAbortsTheJobAndIsReported) {
  struct Case {
    const char* name;
    std::function<void(RecordingSpooler&)> arrange;
    OutputReport::Outcome outcome;
    const char* text;
  };
  // A failed end comes after the blocks were written, so it has its own outcome and its text asks
  // to check the machine instead of saying that nothing was sent.
  const Case cases[] = {
      {"start", [](RecordingSpooler& s) { s.failStart = true; }, OutputReport::SpoolFailed,
       "Output to \"mill\" failed: the spooler refused the job\nThe job was cancelled; nothing was sent."},
      {"write", [](RecordingSpooler& s) { s.failWriteAt = 1; }, OutputReport::SpoolFailed,
       "Output to \"mill\" failed: the connection to the spooler was lost\nThe job was cancelled; nothing was sent."},
      {"end", [](RecordingSpooler& s) { s.failEnd = true; }, OutputReport::EndFailed,
       "The printer \"mill\" did not accept the finished job: the spooler did not accept the document\n"
       "The job was cancelled. Check the machine before sending again."},
  };
  const std::string file = make("a.nc", pattern(3000, 'a'));
  for (const Case& c : cases) {
    // A new spooler and observer for each case, so that failure switches and recorded jobs do not
    // carry over.
    RecordingSpooler s;
    s.queueList = spooler.queueList;
    c.arrange(s);
    Observer o;
    const OutputReport r = SendFiles(s, mill, {file}, 1, o);
    EXPECT_EQ(r.outcome, c.outcome) << c.name;
    EXPECT_EQ(DescribeOutput(r, en), c.text) << c.name;
    EXPECT_EQ(s.delivered(), "") << c.name;
    EXPECT_EQ(s.open_handles(), 0) << c.name;
    // Passes with no recorded job as well, since a refused start need not leave one.
    for (const RecordedJob& job : s.jobs) EXPECT_EQ(job.state, RecordedJob::Aborted) << c.name;
  }
}

TEST_F(OutputTest, ExceptionDuringOutputAbortsTheJob) {
  observer.onPump = [](int n) -> bool {
    // Thrown from inside the pump, at the second block; SendFiles has to catch it, abort the job
    // and keep the exception's text for the report.
    if (n == 2) throw std::runtime_error("window gone");
    return false;
  };
  const OutputReport r = send({make("a.nc", pattern(3000, 'a'))});
  EXPECT_EQ(r.outcome, OutputReport::Failed);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].state, RecordedJob::Aborted);
  EXPECT_EQ(spooler.open_handles(), 0);
  EXPECT_EQ(DescribeOutput(r, en), "Output to \"mill\" failed: window gone\nThe job was cancelled; nothing was sent.");
}

TEST_F(OutputTest, FileThatShrinksEndsWithWhatItHolds) {
  const std::string path = make("a.nc", pattern(5000, 'a'));
  observer.onPump = [&](int n) {
    // Cut while the first block is under way, so a length of 5000 taken earlier no longer holds.
    if (n == 1) std::filesystem::resize_file(path, 1500);
    return false;
  };
  const OutputReport r = send({path, make("b.nc", "B")}, 1);
  EXPECT_EQ(r.outcome, OutputReport::Sent);
  EXPECT_EQ(spooler.delivered(), pattern(1500, 'a') + "B");
  // Two blocks of the first file (1024 and 476) and one of the second make three; one more pump is
  // allowed at the early end. Going on by the old length would take five blocks for the first file
  // alone.
  EXPECT_LE(observer.pumps, 4);
}

TEST(OverallPercent, SixtyFourBitFigures) {
  const std::uint64_t gb = 1ull << 30;
  // `index` counts from 0. A file fills the part of the bar from index/count to (index + 1)/count
  // by sent/length, rounded down: the second of two files at 0 of 100 gives 50, and 43,000,000 of
  // 43,000,001 gives 99, so 100 is not shown early.
  struct Case {
    std::size_t index, count;
    std::uint64_t sent, length;
    int percent;
  } cases[] = {
      {0, 1, 9 * gb / 2, 5 * gb, 90},  // beyond 32 bits: no wrap-around
      {0, 1, 43'000'000, 43'000'001, 99},
      {0, 2, 50, 100, 25},
      {1, 2, 0, 100, 50},
      {1, 2, 100, 100, 100},
      {2, 3, 0, 0, 100},  // an empty file counts as done
      {0, 1, 7, 5, 100},  // more than the length never passes 100
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OverallPercent(c.index, c.count, c.sent, c.length), c.percent) << c.sent << "/" << c.length;
  }
}

}  // namespace
}  // namespace jobcast
