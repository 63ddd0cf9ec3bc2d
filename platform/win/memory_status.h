// Free and total memory of the machine, as the memory checks of large computations
// need them (the height grid refuses to allocate what the machine does not have),
// and large pages for the large buffers of a computation.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace win {

struct MemoryStatus {
  std::uint32_t memoryLoad = 0;  // percent of physical memory in use
  std::uint64_t totalPhys = 0;   // bytes
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;  // physical memory plus swap
  std::uint64_t availPageFile = 0;
  std::uint64_t totalVirtual = 0;        // address space of the process
  std::uint64_t availVirtual = 0;        // left of it: the limit less what is mapped already
  std::uint64_t availData = UINT64_MAX;  // left under the process's data limit
};

// The memory a computation can still allocate: the smallest of the available physical
// memory (the control groups' limits included), the address space left and the data
// limit left. Swap is not counted: a computation that pages runs for hours.
std::uint64_t usable_memory(const MemoryStatus& s);

// What the figures are read from: the kernel's texts as they are, and the process's
// limits (UINT64_MAX: none).
struct MemorySources {
  std::string meminfo;     // /proc/meminfo
  std::string selfStatus;  // /proc/self/status (VmSize, VmData)
  // Limit and use of each control group the process is in, its own and those above
  // it: "max" or a byte count (v2 memory.max and memory.current, v1
  // memory.limit_in_bytes and memory.usage_in_bytes).
  std::vector<std::pair<std::string, std::string>> groups;
  std::uint64_t addressLimit = UINT64_MAX;  // RLIMIT_AS
  std::uint64_t dataLimit = UINT64_MAX;     // RLIMIT_DATA
};
MemorySources read_memory_sources();
MemoryStatus memory_status_from(const MemorySources& sources);

// From the kernel's figures (/proc/meminfo), limited by the process's control groups,
// address-space limit and data limit where those are lower.
MemoryStatus memory_status();

// Tests set a fixed status; an empty function restores the real figures.
void set_memory_status_hook(std::function<MemoryStatus()> hook);

// Asks that the untouched memory [p, p + bytes) be given large pages where the system
// offers them: a large buffer then costs a few page faults on its first writes, not
// one every 4 KB. Only a hint; the memory is the same either way.
void ask_large_pages(void* p, std::size_t bytes);

// Makes the pages of the untouched memory [p, p + bytes) present now, as committing
// memory does, so that the first writes to them do not stop on page faults. Nothing
// happens where the system cannot.
void commit_pages(void* p, std::size_t bytes);

// Reserves room for `n` elements in `v` (at least twice the room it had, when it had
// some and it is short, so that growing a vector by many calls stays linear) and asks
// large pages for the room beyond the elements it holds.
template <class T, class A>
void reserve_large(std::vector<T, A>& v, std::size_t n) {
  if (n <= v.capacity()) return;
  v.reserve(v.capacity() > 0 ? std::max(n, 2 * v.capacity()) : n);
  ask_large_pages(v.data() + v.size(), (v.capacity() - v.size()) * sizeof(T));
}

// Resizes `v` to `n` elements (new ones value-initialised) after reserve_large, the
// new room's pages made present first by `slices(count, body)`, which runs
// body(from, to) over the new elements [0, count) in slices, on several threads where
// the caller has them: a large buffer's first touch costs far more than its writes.
// When `slices` returns true (it was asked to stop) `v` keeps its size and the result
// is false.
template <class T, class A, class Slices>
bool resize_committed(std::vector<T, A>& v, std::size_t n, Slices&& slices) {
  if (n > v.size()) {
    reserve_large(v, n);
    T* room = v.data() + v.size();
    auto body = [room](std::size_t from, std::size_t to) { commit_pages(room + from, (to - from) * sizeof(T)); };
    if constexpr (std::is_void_v<decltype(slices(n - v.size(), body))>) {
      slices(n - v.size(), body);
    } else if (slices(n - v.size(), body)) {
      return false;
    }
  }
  v.resize(n);
  return true;
}

// The same, then `v` resized to `n` elements (new ones value-initialised).
template <class T, class A>
void resize_large(std::vector<T, A>& v, std::size_t n) {
  reserve_large(v, n);
  v.resize(n);
}

}  // namespace win
