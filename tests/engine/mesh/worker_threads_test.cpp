// Tables sized on the worker threads: GrowOnWorkers keeps what a table held and gives
// every new element its value-initialised state, whatever the number of threads, for
// tables whose allocator leaves resize()'s elements to the workers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#include "engine/mesh/worker_threads.h"

namespace {

struct Slot {
  std::uint32_t facet = UINT32_MAX;
  bool same = false;
  double share;
};

TEST(GrowOnWorkers, NewElementsAreValueInitialisedAndOldOnesKept) {
  for (int threads : {1, 3, 8}) {
    WorkerVector<Slot> slots;
    GrowOnWorkers(slots, 5, threads);
    for (std::size_t k = 0; k < slots.size(); ++k) slots[k] = {std::uint32_t(k), true, 0.5 * double(k)};
    // Larger than a large page, so several workers share the new room.
    const std::size_t n = (std::size_t{3} << 20) / sizeof(Slot) + 7;
    GrowOnWorkers(slots, n, threads);
    ASSERT_EQ(slots.size(), n);
    for (std::size_t k = 0; k < 5; ++k) {
      EXPECT_EQ(slots[k].facet, k);
      EXPECT_TRUE(slots[k].same);
      EXPECT_EQ(slots[k].share, 0.5 * double(k));
    }
    std::size_t fresh = 0;
    for (std::size_t k = 5; k < n; ++k)
      fresh += slots[k].facet == UINT32_MAX && !slots[k].same && slots[k].share == 0.0 ? 1 : 0;
    EXPECT_EQ(fresh, n - 5) << threads << " threads";
    GrowOnWorkers(slots, 2, threads);
    EXPECT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[1].facet, 1u);
  }
}

// Sized anywhere else, such a table is value-initialised as any vector is.
TEST(GrowOnWorkers, ATableSizedElsewhereIsValueInitialised) {
  WorkerVector<Slot> slots((std::size_t{3} << 20) / sizeof(Slot));
  slots.resize(slots.size() + 3);
  std::size_t fresh = 0;
  for (const Slot& s : slots) fresh += s.facet == UINT32_MAX && !s.same && s.share == 0.0 ? 1 : 0;
  EXPECT_EQ(fresh, slots.size());
}

// A failed allocation in a unit, on a worker or on the calling thread, stops the other
// units and is thrown on the calling thread, not left to end the program.
TEST(RunOnWorkers, AFailedAllocationStopsTheWorkAndIsThrownToTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  for (bool onWorker : {true, false}) {
    std::atomic<bool> workerIn{false}, callerIn{false}, failed{false};
    std::atomic<int> after{0};
    auto unit = [&](std::size_t) {
      const bool worker = std::this_thread::get_id() != caller;
      if (failed) {  // a unit taken after the failure: each takes a while, so few are
        ++after;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
      }
      (worker ? workerIn : callerIn) = true;
      // Both kinds of thread take units: each waits until the other has one.
      while (!workerIn || !callerIn) std::this_thread::yield();
      if (worker == onWorker && !failed.exchange(true)) throw std::bad_alloc();
    };
    EXPECT_THROW(RunOnWorkers(1000, 4, unit), std::bad_alloc) << (onWorker ? "worker" : "caller");
    EXPECT_LT(after.load(), 500) << "the other units were not stopped";
  }
}

}  // namespace
