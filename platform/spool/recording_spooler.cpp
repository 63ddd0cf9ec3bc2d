#include "platform/spool/recording_spooler.h"

namespace spool {

class RecordingSpooler::Handle : public PrinterHandle {
 public:
  Handle(RecordingSpooler& owner, std::string name) : owner_(owner), name_(std::move(name)) { ++owner_.openHandles_; }
  ~Handle() override { close(); }

  bool start_document(const DocumentInfo& info) override {
    if (closed_ || job_ >= 0) return fail("a document is already open");
    owner_.events.push_back({SpoolEvent::StartDocument, info.documentName, 0});
    if (owner_.failStart) return fail("the spooler refused the job");
    owner_.jobs.push_back({name_, info, {}, RecordedJob::Open});
    job_ = static_cast<int>(owner_.jobs.size()) - 1;
    return true;
  }

  bool write(const char* data, std::size_t size) override {
    if (job_ < 0) return fail("no document is open");
    const int index = owner_.writes_++;
    if (owner_.onWrite) owner_.onWrite(index);
    owner_.events.push_back({SpoolEvent::Write, {}, size});
    if (index == owner_.failWriteAt) return fail("the connection to the spooler was lost");
    owner_.jobs[job_].bytes.append(data, size);
    return true;
  }

  bool end_document() override {
    if (job_ < 0) return fail("no document is open");
    owner_.events.push_back({SpoolEvent::EndDocument, {}, 0});
    if (owner_.failEnd) return fail("the spooler did not accept the document");
    owner_.jobs[job_].state = RecordedJob::Delivered;
    job_ = -1;
    return true;
  }

  void abort_document() override {
    if (job_ < 0) return;
    owner_.events.push_back({SpoolEvent::AbortDocument, {}, 0});
    owner_.jobs[job_].state = RecordedJob::Aborted;
    job_ = -1;
  }

  void close() override {
    if (closed_) return;
    abort_document();
    owner_.events.push_back({SpoolEvent::Close, {}, 0});
    --owner_.openHandles_;
    closed_ = true;
  }

  bool document_open() const override { return job_ >= 0; }
  const std::string& last_error() const override { return error_; }

 private:
  bool fail(const char* why) {
    error_ = why;
    return false;
  }

  RecordingSpooler& owner_;
  std::string name_;
  std::string error_;
  int job_ = -1;
  bool closed_ = false;
};

std::optional<QueueInfo> RecordingSpooler::default_queue() {
  if (!defaultName) return std::nullopt;
  return find_queue(queueList, *defaultName);
}

std::unique_ptr<PrinterHandle> RecordingSpooler::open(const std::string& name) {
  events.push_back({SpoolEvent::Open, name, 0});
  if (failOpen || !find_queue(queueList, name)) {
    error_ = "The printer \"" + name + "\" does not exist.";
    return nullptr;
  }
  return std::make_unique<Handle>(*this, name);
}

std::vector<std::size_t> RecordingSpooler::write_sizes() const {
  std::vector<std::size_t> sizes;
  for (const SpoolEvent& e : events) {
    if (e.kind == SpoolEvent::Write) sizes.push_back(e.size);
  }
  return sizes;
}

std::string RecordingSpooler::delivered() const {
  std::string bytes;
  for (const RecordedJob& job : jobs) {
    if (job.state == RecordedJob::Delivered) bytes += job.bytes;
  }
  return bytes;
}

int RecordingSpooler::count(SpoolEvent::Kind kind) const {
  int n = 0;
  for (const SpoolEvent& e : events) n += e.kind == kind;
  return n;
}

}  // namespace spool
