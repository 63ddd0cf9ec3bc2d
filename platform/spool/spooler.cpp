#include "platform/spool/spooler.h"

namespace spool {

std::optional<QueueInfo> find_queue(const std::vector<QueueInfo>& queues, const std::string& name) {
  for (const QueueInfo& q : queues) {
    if (q.name == name) return q;
  }
  return std::nullopt;
}

}  // namespace spool
