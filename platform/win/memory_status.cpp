#include "platform/win/memory_status.h"

#include "platform/win/numbers.h"
#include "platform/win/text_file.h"

#include <algorithm>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <cstdint>

namespace win {
namespace {

std::function<MemoryStatus()>& hook() {
  static std::function<MemoryStatus()> h;
  return h;
}

// A "Name:   1234 kB" line of /proc/meminfo, in bytes; 0 when absent.
std::uint64_t meminfo_value(const std::string& text, std::string_view name) {
  std::size_t pos = 0;
  while ((pos = text.find(name, pos)) != std::string::npos) {
    if ((pos == 0 || text[pos - 1] == '\n') && pos + name.size() < text.size() && text[pos + name.size()] == ':') {
      long long kb = parse_long(std::string_view(text).substr(pos + name.size() + 1));
      return kb > 0 ? static_cast<std::uint64_t>(kb) * 1024u : 0u;
    }
    pos += name.size();
  }
  return 0;
}

// The control group's memory limit and use (cgroup v2), when there is a limit.
bool cgroup_memory(std::uint64_t& limit, std::uint64_t& used) {
  std::string max, current;
  if (!read_file("/sys/fs/cgroup/memory.max", max) || !read_file("/sys/fs/cgroup/memory.current", current))
    return false;
  if (max.rfind("max", 0) == 0) return false;
  long long l = parse_long(max), c = parse_long(current);
  if (l <= 0 || c < 0) return false;
  limit = static_cast<std::uint64_t>(l);
  used = static_cast<std::uint64_t>(c);
  return true;
}

}  // namespace

void set_memory_status_hook(std::function<MemoryStatus()> h) { hook() = std::move(h); }

MemoryStatus memory_status() {
  if (hook()) return hook()();
  MemoryStatus s;
  std::string info;
  if (read_file("/proc/meminfo", info)) {
    s.totalPhys = meminfo_value(info, "MemTotal");
    s.availPhys = meminfo_value(info, "MemAvailable");
    if (s.availPhys == 0) s.availPhys = meminfo_value(info, "MemFree");
    std::uint64_t swapTotal = meminfo_value(info, "SwapTotal");
    std::uint64_t swapFree = meminfo_value(info, "SwapFree");
    std::uint64_t limit = 0, used = 0;
    if (cgroup_memory(limit, used) && limit < s.totalPhys) {
      s.totalPhys = limit;
      s.availPhys = std::min(s.availPhys, limit > used ? limit - used : 0);
    }
    s.totalPageFile = s.totalPhys + swapTotal;
    s.availPageFile = s.availPhys + swapFree;
  }
  if (s.totalPhys > 0) {
    s.memoryLoad = static_cast<std::uint32_t>(100 - (s.availPhys * 100) / s.totalPhys);
  }
  // Address space: 128 TiB of user space on x86-64 Linux, or the process's limit.
  s.totalVirtual = 1ULL << 47;
  struct rlimit rl;
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) {
    s.totalVirtual = std::min<std::uint64_t>(s.totalVirtual, rl.rlim_cur);
  }
  s.availVirtual = s.totalVirtual;
  return s;
}

void ask_large_pages(void* p, std::size_t bytes) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (!p || bytes < kLargePage) return;
  const std::uintptr_t page = 4096;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(p) + page - 1) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

void commit_pages(void* p, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t page = 4096;
  const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p) & ~(page - 1);
  const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(p) + bytes + page - 1) & ~(page - 1);
  if (p && to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)p;
  (void)bytes;
#endif
}

}  // namespace win
