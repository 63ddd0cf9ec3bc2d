// A spooler that records every call instead of printing, for tests. Its queues, its
// default and the failures it acts out are set by the test; what a delivered job
// would have sent to the device is kept byte for byte.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/spool/spooler.h"

namespace spool {

struct SpoolEvent {
  enum Kind { Open, StartDocument, Write, EndDocument, AbortDocument, Close };
  Kind kind;
  std::string detail;    // Open: the queue; StartDocument: the document name
  std::size_t size = 0;  // Write: the byte count
};

struct RecordedJob {
  enum State { Open, Delivered, Aborted };
  std::string printer;
  DocumentInfo info;
  std::string bytes;
  State state = Open;
};

class RecordingSpooler : public Spooler {
 public:
  std::vector<QueueInfo> queueList;
  std::optional<std::string> defaultName;

  // Failures to act out.
  bool failOpen = false;
  bool failStart = false;
  int failWriteAt = -1;  // the write of this index (from 0, over all jobs) fails
  bool failEnd = false;
  // Called before each write with its index, e.g. to press Cancel in the middle.
  std::function<void(int writeIndex)> onWrite;

  std::vector<SpoolEvent> events;
  std::vector<RecordedJob> jobs;

  std::vector<QueueInfo> queues() override { return queueList; }
  std::optional<QueueInfo> default_queue() override;
  std::unique_ptr<PrinterHandle> open(const std::string& name) override;
  const std::string& last_error() const override { return error_; }

  // The sizes of all writes, in order.
  std::vector<std::size_t> write_sizes() const;
  // The bytes of every delivered job, in order: what reached the device.
  std::string delivered() const;
  int count(SpoolEvent::Kind kind) const;
  int open_handles() const { return openHandles_; }

  // A queue as a test names it.
  static QueueInfo queue(const std::string& name) { return {name, "Raw", "file:/dev/" + name}; }

 private:
  class Handle;
  std::string error_;
  int writes_ = 0;
  int openHandles_ = 0;
};

}  // namespace spool
