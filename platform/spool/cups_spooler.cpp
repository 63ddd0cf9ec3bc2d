#include "platform/spool/cups_spooler.h"

#include <cups/cups.h>

#include <algorithm>

namespace spool {
namespace {

std::string last_cups_error() {
  const char* text = cupsLastErrorString();
  return text && *text ? text : "The print scheduler did not answer.";
}

QueueInfo queue_of(const cups_dest_t& dest) {
  QueueInfo q;
  q.name = dest.name ? dest.name : "";
  const char* model = cupsGetOption("printer-make-and-model", dest.num_options, dest.options);
  q.driver = model && *model ? model : "CUPS";
  // The printer text joins driver, name and port with commas; a comma in the driver
  // would shift the name.
  std::replace(q.driver.begin(), q.driver.end(), ',', ' ');
  const char* uri = cupsGetOption("device-uri", dest.num_options, dest.options);
  if (!uri || !*uri) uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
  q.port = without_credentials(uri && *uri ? uri : q.name);
  return q;
}

class CupsPrinter : public PrinterHandle {
 public:
  explicit CupsPrinter(std::string name) : name_(std::move(name)) {}
  ~CupsPrinter() override { close(); }

  bool start_document(const DocumentInfo& info) override {
    if (closed_ || document_open()) return fail("A document is already open on this printer.");
    if (info.datatype != kRawDatatype) return fail("Only raw documents can be sent.");
    // The document gets a connection of its own, so the job can be cancelled on
    // another one while its data is still streaming.
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!http_) return fail("The print scheduler cannot be reached.");
    job_ = cupsCreateJob(http_, name_.c_str(), info.documentName.c_str(), 0, nullptr);
    if (job_ <= 0) {
      job_ = 0;
      error_ = last_cups_error();
      disconnect();
      return false;
    }
    if (cupsStartDocument(http_, name_.c_str(), job_, info.documentName.c_str(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
      const std::string why = last_cups_error();
      abort_document();
      return fail(why);
    }
    return true;
  }

  bool write(const char* data, std::size_t size) override {
    if (!document_open()) return fail("No document is open on this printer.");
    if (size == 0) return true;
    if (cupsWriteRequestData(http_, data, size) != HTTP_STATUS_CONTINUE) return fail(last_cups_error());
    return true;
  }

  bool end_document() override {
    if (!document_open()) return fail("No document is open on this printer.");
    const ipp_status_t status = cupsFinishDocument(http_, name_.c_str());
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) return fail(last_cups_error());
    job_ = 0;
    disconnect();
    return true;
  }

  void abort_document() override {
    if (!document_open()) return;
    // Dropping the connection in the middle of the document makes the scheduler
    // discard what it received; the cancel removes the job itself.
    disconnect();
    cupsCancelJob2(CUPS_HTTP_DEFAULT, name_.c_str(), job_, 0);
    job_ = 0;
  }

  void close() override {
    if (closed_) return;
    abort_document();
    disconnect();
    closed_ = true;
  }

  bool document_open() const override { return job_ > 0; }
  const std::string& last_error() const override { return error_; }

 private:
  bool fail(std::string why) {
    error_ = std::move(why);
    return false;
  }
  void disconnect() {
    if (http_) httpClose(http_);
    http_ = nullptr;
  }

  std::string name_;
  std::string error_;
  http_t* http_ = nullptr;
  int job_ = 0;
  bool closed_ = false;
};

}  // namespace

std::string without_credentials(const std::string& uri) {
  const std::size_t scheme = uri.find("://");
  if (scheme == std::string::npos) return uri;
  const std::size_t hostStart = scheme + 3;
  const std::size_t hostEnd = uri.find('/', hostStart);
  const std::size_t at = uri.rfind('@', hostEnd == std::string::npos ? std::string::npos : hostEnd);
  if (at == std::string::npos || at < hostStart) return uri;
  return uri.substr(0, hostStart) + uri.substr(at + 1);
}

CupsSpooler::CupsSpooler(const std::string& server) {
  if (!server.empty()) cupsSetServer(server.c_str());
}

std::vector<QueueInfo> CupsSpooler::queues() {
  cups_dest_t* dests = nullptr;
  const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<QueueInfo> list;
  for (int i = 0; i < n; ++i) {
    // Instances ("queue/instance") are option sets of the same queue.
    if (!dests[i].instance) list.push_back(queue_of(dests[i]));
  }
  cupsFreeDests(n, dests);
  if (list.empty()) {
    error_ = cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE ? last_cups_error() : "No printer is installed.";
  }
  return list;
}

std::optional<QueueInfo> CupsSpooler::default_queue() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) {
    error_ = "No default printer is set.";
    return std::nullopt;
  }
  QueueInfo q = queue_of(*dest);
  cupsFreeDests(1, dest);
  return q;
}

std::unique_ptr<PrinterHandle> CupsSpooler::open(const std::string& name) {
  if (name.empty()) {
    error_ = "No printer is named.";
    return nullptr;
  }
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (!dest) {
    error_ = "The printer \"" + name + "\" cannot be found: " + last_cups_error();
    return nullptr;
  }
  cupsFreeDests(1, dest);
  return std::make_unique<CupsPrinter>(name);
}

}  // namespace spool
