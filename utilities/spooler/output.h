// Sending the file list to the printer: all files, byte for byte, as one raw job of
// one document, in blocks of the user's size. The job reaches the machine only when
// every block of every file that opened has been handed over; a cancel, a spooler
// failure, a read error or an exception aborts the whole job, so a machine never
// receives part of a program.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/spool/spooler.h"
#include "utilities/spooler/jobcast_profile.h"
#include "utilities/spooler/jobcast_texts.h"
#include "utilities/spooler/printer_choice.h"

namespace jobcast {

// What the window does while the output runs.
class OutputObserver {
 public:
  virtual ~OutputObserver() = default;
  // Called before each block: keeps the window alive; returns (and clears) the
  // cancel request.
  virtual bool PumpMessages() = 0;
  // The overall figure changed: the progress position and "%d%%".
  virtual void ShowProgress(int percent) = 0;
};

// Holds a printer for the time of one output. Its end aborts a document that was not
// ended and closes the printer.
class CPrinterJobGuard {
 public:
  explicit CPrinterJobGuard(std::unique_ptr<spool::PrinterHandle> handle) : handle_(std::move(handle)) {}
  ~CPrinterJobGuard();
  CPrinterJobGuard(const CPrinterJobGuard&) = delete;
  CPrinterJobGuard& operator=(const CPrinterJobGuard&) = delete;

  spool::PrinterHandle* operator->() const { return handle_.get(); }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  std::unique_ptr<spool::PrinterHandle> handle_;
};

struct OutputReport {
  enum Outcome {
    Empty,             // no file listed: nothing happened
    Sent,              // the job was handed over (see unopened for files left out)
    Cancelled,         // the user cancelled; the job was aborted
    BadBlockSize,      // the block size is outside the valid range
    NoPrinter,         // no printer chosen and no default queue
    PrinterNotOpened,  // the printer did not open
    NothingOpened,     // no listed file opened; the job was aborted
    SpoolFailed,       // a spooler call failed; the job was aborted
    EndFailed,         // the spooler refused the finished job; it was aborted
    ReadFailed,        // a file could not be read; the job was aborted
    Failed,            // an exception (such as a failed allocation); the job was aborted
  };
  Outcome outcome = Empty;
  std::string printer;                // the device name sent to
  std::vector<std::string> sent;      // files handed over whole
  std::vector<std::string> unopened;  // listed files that did not open
  std::string file;                   // the file being read at a failure
  std::string error;                  // the spooler's or the system's reason
  int blockSize = 0;
};

inline constexpr const char* kDocumentName = "Jobcast";
inline constexpr const char* kOutputFile = "FILE";

spool::DocumentInfo jobcast_document_info();

// The overall figure after `sent` bytes of file `index` (of `count`) of `length` bytes:
// every file is an equal share of the bar, so the figure grows across files.
int OverallPercent(std::size_t index, std::size_t count, std::uint64_t sent, std::uint64_t length);

OutputReport SendFiles(spool::Spooler& spooler, const std::optional<PrinterNames>& printer,
                       const std::vector<std::string>& files, int blockSizeKb, OutputObserver& observer);

// The message the user must see after an output; empty when there is nothing to say
// (every file sent, or an empty list).
std::string DescribeOutput(const OutputReport& report, const JobcastTexts& texts);

}  // namespace jobcast
