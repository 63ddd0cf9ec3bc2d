// The memory a computation can have: the smallest of the machine's available memory,
// the control groups' limits, the address space and the data limit left.
#include "platform/win/memory_status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint64_t kMB = 1024ull * 1024ull;

std::string KiloBytes(std::uint64_t bytes) { return std::to_string(bytes / 1024) + " kB"; }

TEST(MemoryStatus, TheSmallestLimitWins) {
  // 24 GB of memory, 20 GB of it available; the process maps 2 GB, 1.5 GB of it data.
  const std::string meminfo = "MemTotal:       " + KiloBytes(24576 * kMB) + "\nMemFree:  " + KiloBytes(1000 * kMB) +
                              "\nMemAvailable:   " + KiloBytes(20480 * kMB) + "\nSwapTotal: " + KiloBytes(8192 * kMB) +
                              "\nSwapFree: " + KiloBytes(8192 * kMB) + "\n";
  const std::string status = "Name:\tkaratool\nVmPeak:\t" + KiloBytes(3000 * kMB) + "\nVmSize:\t" +
                             KiloBytes(2048 * kMB) + "\nVmData:\t" + KiloBytes(1536 * kMB) + "\n";
  const std::uint64_t none = UINT64_MAX;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> groups;
    std::uint64_t addressLimit, dataLimit, usable;
  } cases[] = {
      {"no limit: the available memory", {}, none, none, 20480 * kMB},
      {"address space 7,500 MB less the 2 GB mapped", {}, 7500 * kMB, none, 5452 * kMB},
      {"data limit 4 GB less the 1.5 GB of data", {}, none, 4096 * kMB, 2560 * kMB},
      {"group limit 6 GB with 1 GB used",
       {{std::to_string(6144 * kMB), std::to_string(1024 * kMB)}},
       none,
       none,
       5120 * kMB},
      {"a group above the own one is tighter",
       {{"max", std::to_string(1024 * kMB)}, {std::to_string(3072 * kMB), std::to_string(2048 * kMB)}},
       none,
       none,
       1024 * kMB},
      {"v1 writes near 2^63 for no limit",
       {{"9223372036854771712", std::to_string(5000 * kMB)}},
       none,
       none,
       20480 * kMB},
      {"a group over its limit leaves nothing",
       {{std::to_string(100 * kMB), std::to_string(200 * kMB)}},
       none,
       none,
       0},
      {"every limit: the address space is the smallest",
       {{std::to_string(8192 * kMB), std::to_string(1024 * kMB)}},
       5000 * kMB,
       6000 * kMB,
       2952 * kMB},
  };
  for (const Case& c : cases) {
    win::MemorySources sources;
    sources.meminfo = meminfo;
    sources.selfStatus = status;
    sources.groups = c.groups;
    sources.addressLimit = c.addressLimit;
    sources.dataLimit = c.dataLimit;
    EXPECT_EQ(win::usable_memory(win::memory_status_from(sources)), c.usable) << c.what;
  }
}

TEST(MemoryStatus, NoLimitLeavesTheWholeAddressSpaceButNotTheMachine) {
  win::MemorySources sources;
  sources.meminfo = "MemTotal: 1024 kB\nMemAvailable: 512 kB\n";
  const win::MemoryStatus s = win::memory_status_from(sources);
  EXPECT_EQ(s.totalVirtual, std::uint64_t{1} << 47);
  EXPECT_EQ(win::usable_memory(s), 512u * 1024u);
}

TEST(MemoryStatus, TheProcessSeesItsOwnAddressLimit) {
  // The real figures: whatever the machine, never more than the address space left.
  const win::MemoryStatus s = win::memory_status();
  EXPECT_LE(win::usable_memory(s), s.availVirtual);
  EXPECT_LT(s.availVirtual, s.totalVirtual);  // the test program itself is mapped
}

}  // namespace
