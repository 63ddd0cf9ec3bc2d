// The spooler on the system's CUPS scheduler. A job is created, its one raw document
// streamed over a connection of its own and only released to the device when the
// document is finished; aborting cancels the job on the scheduler.
#pragma once

#include <string>

#include "platform/spool/spooler.h"

namespace spool {

class CupsSpooler : public Spooler {
 public:
  // server: the scheduler to use (a host name, "host:port" or the path of a local
  // socket); empty: the user's usual scheduler. The choice holds for this thread.
  explicit CupsSpooler(const std::string& server = {});

  std::vector<QueueInfo> queues() override;
  std::optional<QueueInfo> default_queue() override;
  std::unique_ptr<PrinterHandle> open(const std::string& name) override;
  const std::string& last_error() const override { return error_; }

 private:
  std::string error_;
};

// A device address as it may be shown and stored: the user name and password of
// "scheme://user:password@host/..." are dropped.
std::string without_credentials(const std::string& uri);

}  // namespace spool
