// The print spooler as the programs see it: the queues of the system, the default
// queue, and raw jobs sent to one queue. A job's bytes reach the device unchanged;
// a job reaches the device only once its document has been ended, so an aborted job
// never leaves half of its data on a machine.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace spool {

// One printer queue.
struct QueueInfo {
  std::string name;    // the queue's name, by which it is opened
  std::string driver;  // what drives the queue (its make and model), never holding a comma
  std::string port;    // where its output goes, without credentials
};

// The description of a job's document. Only the datatype "RAW" is accepted: the
// bytes go to the device as they are written.
struct DocumentInfo {
  std::string documentName;
  std::string outputFile;
  std::string datatype;
};

inline constexpr const char* kRawDatatype = "RAW";

// An open printer: at most one document at a time. Every call reports failure through
// its result and leaves the reason in last_error().
class PrinterHandle {
 public:
  virtual ~PrinterHandle() = default;
  PrinterHandle() = default;
  PrinterHandle(const PrinterHandle&) = delete;
  PrinterHandle& operator=(const PrinterHandle&) = delete;

  virtual bool start_document(const DocumentInfo& info) = 0;
  virtual bool write(const char* data, std::size_t size) = 0;
  // Hands the complete document to the spooler, which then sends it to the device.
  virtual bool end_document() = 0;
  // Discards the open document and its job; nothing of it reaches the device.
  virtual void abort_document() = 0;
  // Closes the printer; a document still open is aborted first. Also done on destruction.
  virtual void close() = 0;

  virtual bool document_open() const = 0;
  virtual const std::string& last_error() const = 0;
};

class Spooler {
 public:
  virtual ~Spooler() = default;

  // Every queue of the system (empty when there are none or the spooler cannot be asked).
  virtual std::vector<QueueInfo> queues() = 0;
  // The queue a user's print goes to when none is named.
  virtual std::optional<QueueInfo> default_queue() = 0;
  // Opens a queue by name; null when it does not exist or cannot be reached.
  virtual std::unique_ptr<PrinterHandle> open(const std::string& name) = 0;

  virtual const std::string& last_error() const = 0;
};

// The queue of a name in a list, if any.
std::optional<QueueInfo> find_queue(const std::vector<QueueInfo>& queues, const std::string& name);

}  // namespace spool
