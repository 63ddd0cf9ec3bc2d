// Free and total memory of the machine, as the memory checks of large computations
// need them (the height grid refuses to allocate what the machine does not have).
#pragma once

#include <cstdint>
#include <functional>

namespace win {

struct MemoryStatus {
  std::uint32_t memoryLoad = 0;  // percent of physical memory in use
  std::uint64_t totalPhys = 0;   // bytes
  std::uint64_t availPhys = 0;
  std::uint64_t totalPageFile = 0;  // physical memory plus swap
  std::uint64_t availPageFile = 0;
  std::uint64_t totalVirtual = 0;  // address space of the process
  std::uint64_t availVirtual = 0;
};

// From the kernel's figures (/proc/meminfo), limited by the process's control group
// and address-space limit where those are lower.
MemoryStatus memory_status();

// Tests set a fixed status; an empty function restores the real figures.
void set_memory_status_hook(std::function<MemoryStatus()> hook);

}  // namespace win
