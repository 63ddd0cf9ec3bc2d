/*
 * Sends the listed files as one spooler document and reports the result as data, which
 * DescribeOutput later turns into the user's message. SendFiles validates its input, opens the
 * printer, starts the document, then copies each file block by block, asking the observer before
 * each block whether to stop. A file that cannot be opened is noted and skipped, while a read or
 * spooler failure ends the whole job. CPrinterJobGuard closes the printer on each way out,
 * exceptions included.
 */
#include "utilities/spooler/output.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

#include "platform/win/text_file.h"

namespace jobcast {
namespace {

// Owns the stream, which is null when the file did not open. The destructor closes it on each
// early return and on the skip to the next file in SendFiles.
class File {
 public:
  // Only a regular file opens: a FIFO would block the window, a device might never end.
  explicit File(const std::string& path) : f_(win::open_regular_file(path)) {}
  ~File() {
    if (f_) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  std::FILE* get() const { return f_; }

 private:
  std::FILE* f_;
};

// The length of an open regular file; nothing for a folder, a device or a pipe, which
// are not files to send.
std::optional<std::uint64_t> regular_length(std::FILE* f) {
  struct stat st {};
  // Asks the open stream rather than the path, so the answer holds for the very file that will be
  // read.
  if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

std::string list_lines(const std::vector<std::string>& files) {
  std::string lines;
  for (const std::string& f : files) lines += "  " + f + "\n";
  if (!lines.empty()) lines.pop_back();
  return lines;
}

}  // namespace

CPrinterJobGuard::~CPrinterJobGuard() {
  if (!handle_) return;
  // The abort needs an open handle, so it comes before close. This covers the exits that do not
  // abort by themselves, such as an exception during a write.
  if (handle_->document_open()) handle_->abort_document();
  handle_->close();
}

spool::DocumentInfo jobcast_document_info() { return {kDocumentName, kOutputFile, spool::kRawDatatype}; }

int OverallPercent(std::size_t index, std::size_t count, std::uint64_t sent, std::uint64_t length) {
  if (count == 0) return 0;
  // An empty file counts as complete, which also avoids a division by zero. A file that grew while
  // being read can give more bytes than length, so the share is capped at 100.
  const std::uint64_t filePercent = length == 0 || sent >= length ? 100 : sent * 100 / length;
  // With index 1 of 4 files and 512 of 1024 bytes sent, (1 * 100 + 50) / 4 gives 37.
  return static_cast<int>((static_cast<std::uint64_t>(index) * 100 + filePercent) / count);
}

OutputReport SendFiles(spool::Spooler& spooler, const std::optional<PrinterNames>& printer,
                       const std::vector<std::string>& files, int blockSizeKb, OutputObserver& observer) {
  OutputReport report;
  report.blockSize = blockSizeKb;
  if (files.empty()) return report;
  // Comes before the buffer is allocated, so its size is derived only from a block size within the
  // limits.
  if (!block_size_in_range(blockSizeKb)) {
    report.outcome = OutputReport::BadBlockSize;
    return report;
  }
  if (!printer || printer->device.empty()) {
    report.outcome = OutputReport::NoPrinter;
    return report;
  }
  report.printer = printer->device;

  try {
    const std::size_t blockBytes = static_cast<std::size_t>(blockSizeKb) * 1024;
    // Allocated before the printer is opened, so a lack of memory here leaves no job behind.
    std::vector<char> buffer(blockBytes);

    CPrinterJobGuard job(spooler.open(printer->device));
    if (!job) {
      report.outcome = OutputReport::PrinterNotOpened;
      // There is no handle to ask after a failed open, so the reason comes from the spooler
      // itself; later failures ask the handle.
      report.error = spooler.last_error();
      return report;
    }
    if (!job->start_document(jobcast_document_info())) {
      report.outcome = OutputReport::SpoolFailed;
      report.error = job->last_error();
      return report;
    }

    const std::size_t count = files.size();
    int shown = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& path = files[i];
      File file(path);
      const std::optional<std::uint64_t> length = file.get() ? regular_length(file.get()) : std::nullopt;
      if (!length) {
        report.unopened.push_back(path);
        continue;
      }
      std::uint64_t sent = 0;
      // The length taken at opening bounds the loop, so a file that keeps growing still comes to
      // an end. An empty file skips the loop and is listed as sent.
      while (sent < *length) {
        if (observer.PumpMessages()) {
          job->abort_document();
          report.outcome = OutputReport::Cancelled;
          return report;
        }
        const std::size_t got = std::fread(buffer.data(), 1, blockBytes, file.get());
        if (got == 0) {
          if (std::ferror(file.get())) {
            job->abort_document();
            report.outcome = OutputReport::ReadFailed;
            report.file = path;
            report.error = std::strerror(errno);
            return report;
          }
          break;  // the file became shorter: all of it has been sent
        }
        sent += got;
        if (!job->write(buffer.data(), got)) {
          report.outcome = OutputReport::SpoolFailed;
          report.file = path;
          // The reason is taken before the abort, which is a further call on the same handle.
          report.error = job->last_error();
          job->abort_document();
          return report;
        }
        const int percent = OverallPercent(i, count, sent, *length);
        // The observer hears only of changes, so many small blocks within one percent cause no
        // redrawing.
        if (percent != shown) {
          shown = percent;
          observer.ShowProgress(shown);
        }
      }
      report.sent.push_back(path);
    }

    // Without this check a list of unreadable paths would end as a job with no data.
    if (report.sent.empty()) {
      job->abort_document();
      report.outcome = OutputReport::NothingOpened;
      return report;
    }
    if (!job->end_document()) {
      report.outcome = OutputReport::EndFailed;
      report.error = job->last_error();
      job->abort_document();
      return report;
    }
    report.outcome = OutputReport::Sent;
  } catch (const std::bad_alloc&) {
    // The guard is local to the try block, so the document has been aborted and the printer closed
    // before this handler runs.
    report.outcome = OutputReport::Failed;
    report.error = "not enough memory";
  } catch (const std::exception& e) {
    report.outcome = OutputReport::Failed;
    report.error = e.what();
  }
  return report;
}

std::string DescribeOutput(const OutputReport& r, const JobcastTexts& t) {
  switch (r.outcome) {
    case OutputReport::Empty:
      return {};
    case OutputReport::Sent:
      if (r.unopened.empty()) return {};
      return fill(t.notOpened, {list_lines(r.unopened)}) + "\n\n" + fill(t.sentTo, {r.printer, list_lines(r.sent)});
    case OutputReport::Cancelled:
      return t.cancelled;
    case OutputReport::BadBlockSize:
      return fill(t.blockSizeRange, {std::to_string(kMinBlockSize), std::to_string(kMaxBlockSize)});
    case OutputReport::NoPrinter:
      return t.noPrinter;
    case OutputReport::PrinterNotOpened:
      return fill(t.printerNotOpened, {r.printer, r.error});
    case OutputReport::NothingOpened:
      return fill(t.nothingOpened, {list_lines(r.unopened)});
    case OutputReport::SpoolFailed:
    case OutputReport::Failed:
      return fill(t.spoolFailed, {r.printer, r.error});
    case OutputReport::EndFailed:
      return fill(t.endFailed, {r.printer, r.error});
    case OutputReport::ReadFailed:
      return fill(t.readFailed, {r.file, r.error});
  }
  return {};
}

}  // namespace jobcast
