#include "platform/win/memory_status.h"

#include "platform/win/numbers.h"
#include "platform/win/text_file.h"

#include <algorithm>
#include <climits>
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

// A byte count of a control group file; false for "max" or a limit so large it is none
// (v1 writes a number near 2^63 for no limit).
bool group_bytes(const std::string& text, std::uint64_t& out) {
  if (text.rfind("max", 0) == 0) return false;
  const long long v = parse_long(text);
  if (v < 0 || static_cast<std::uint64_t>(v) >= (std::uint64_t{1} << 60)) return false;
  out = static_cast<std::uint64_t>(v);
  return true;
}

// A group's limit and use from its folder, when both files are there.
void add_group(std::vector<std::pair<std::string, std::string>>& groups, const std::string& folder,
               const char* limitFile, const char* useFile) {
  std::string limit, use;
  if (read_file(folder + "/" + limitFile, limit) && read_file(folder + "/" + useFile, use))
    groups.emplace_back(std::move(limit), std::move(use));
}

// The control groups of the process, from its own up to the root of the mount: the
// v2 hierarchy, and the v1 memory controller.
std::vector<std::pair<std::string, std::string>> read_groups() {
  std::vector<std::pair<std::string, std::string>> groups;
  std::string own;
  read_file("/proc/self/cgroup", own);
  auto group_path = [&](std::string_view controller) -> std::string {
    std::size_t pos = 0;
    while (pos < own.size()) {
      std::size_t end = own.find('\n', pos);
      if (end == std::string::npos) end = own.size();
      const std::string_view line = std::string_view(own).substr(pos, end - pos);
      const std::size_t a = line.find(':'), b = a == std::string_view::npos ? a : line.find(':', a + 1);
      if (b != std::string_view::npos && line.substr(a + 1, b - a - 1) == controller)
        return std::string(line.substr(b + 1));
      pos = end + 1;
    }
    return {};
  };
  auto walk = [&](const std::string& mount, std::string path, const char* limitFile, const char* useFile) {
    // A group's path may name the host's view of it; whatever of it is mounted here.
    while (!path.empty() && path != "/") {
      add_group(groups, mount + path, limitFile, useFile);
      path.resize(path.rfind('/'));
    }
    add_group(groups, mount, limitFile, useFile);
  };
  walk("/sys/fs/cgroup", group_path(""), "memory.max", "memory.current");
  walk("/sys/fs/cgroup/memory", group_path("memory"), "memory.limit_in_bytes", "memory.usage_in_bytes");
  return groups;
}

std::uint64_t limit_of(int resource) {
  struct rlimit rl;
  if (getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return rl.rlim_cur;
}

}  // namespace

void set_memory_status_hook(std::function<MemoryStatus()> h) { hook() = std::move(h); }

std::uint64_t usable_memory(const MemoryStatus& s) { return std::min({s.availPhys, s.availVirtual, s.availData}); }

MemorySources read_memory_sources() {
  MemorySources m;
  read_file("/proc/meminfo", m.meminfo);
  read_file("/proc/self/status", m.selfStatus);
  m.groups = read_groups();
  m.addressLimit = limit_of(RLIMIT_AS);
  m.dataLimit = limit_of(RLIMIT_DATA);
  return m;
}

MemoryStatus memory_status_from(const MemorySources& m) {
  MemoryStatus s;
  s.totalPhys = meminfo_value(m.meminfo, "MemTotal");
  s.availPhys = meminfo_value(m.meminfo, "MemAvailable");
  if (s.availPhys == 0) s.availPhys = meminfo_value(m.meminfo, "MemFree");
  const std::uint64_t swapTotal = meminfo_value(m.meminfo, "SwapTotal");
  const std::uint64_t swapFree = meminfo_value(m.meminfo, "SwapFree");
  for (const auto& [limitText, useText] : m.groups) {
    std::uint64_t limit = 0, used = 0;
    if (!group_bytes(limitText, limit)) continue;
    if (!group_bytes(useText, used)) used = 0;
    s.totalPhys = std::min(s.totalPhys, limit);
    s.availPhys = std::min(s.availPhys, limit > used ? limit - used : 0);
  }
  s.totalPageFile = s.totalPhys + swapTotal;
  s.availPageFile = s.availPhys + swapFree;
  if (s.totalPhys > 0) {
    s.memoryLoad = static_cast<std::uint32_t>(100 - (std::min(s.availPhys, s.totalPhys) * 100) / s.totalPhys);
  }
  // Address space: 128 TiB of user space on x86-64 Linux, or the process's limit; what
  // is mapped already counts against it, as what is in use counts against the data limit.
  s.totalVirtual = std::min<std::uint64_t>(std::uint64_t{1} << 47, m.addressLimit);
  const std::uint64_t mapped = meminfo_value(m.selfStatus, "VmSize");
  s.availVirtual = s.totalVirtual > mapped ? s.totalVirtual - mapped : 0;
  if (m.dataLimit != UINT64_MAX) {
    const std::uint64_t data = meminfo_value(m.selfStatus, "VmData");
    s.availData = m.dataLimit > data ? m.dataLimit - data : 0;
  }
  return s;
}

MemoryStatus memory_status() {
  if (hook()) return hook()();
  return memory_status_from(read_memory_sources());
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
