// The worker threads of a mesh pass. A piece of work is cut into units that worker
// threads take one by one, in order, while the calling (user-interface) thread keeps
// the progress window alive: it reports the fraction done at least every 40 ms and
// stops handing out units once the report asks to stop. Workers never touch the
// progress window, the document or the engine's state; what a unit writes is its own,
// so the result is the same whatever the number of threads. What a worker throws (a
// failed allocation) stops the work and is thrown again on the calling thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/win/memory_status.h"

// Reports the fraction of the work done; returns true to stop it.
using WorkProgress = std::function<bool(double fraction)>;

// The threads to start for `threads` (0: one per core).
int WorkerCount(int threads);

namespace workers {

// How long the calling thread may go without reporting: 40 ms, or none at all while
// the engine's state asks every unit of work to be reported (tests count the work
// between two reports).
std::chrono::milliseconds ReportInterval();
// Units of work run by RunOnWorkers and ForSlices since the program started.
std::uint64_t UnitsDone();
void CountUnitDone();

// The threads that run the bodies of every Group: started when a body finds none
// idle and kept, waiting, for the next. Each body gets a thread of its own at once,
// as a freshly started one would, so bodies may wait for each other.
class Pool {
 public:
  static Pool& instance();
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool();
  // Runs task on a pool thread; false when no thread could be had for it.
  bool run(std::function<void()> task);

 private:
  void serve();

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool closing_ = false;
};

// Worker threads, each running one body; as many as could be started.
class Group {
 public:
  Group() = default;
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;
  ~Group() { join(); }

  template <class Body>
  void start(int count, Body body) {
    // A pool thread drops its copy of the body after it has told the group it is done,
    // when the group may be gone: the body must hold nothing that needs destroying.
    static_assert(std::is_trivially_destructible_v<Body>);
    for (int t = 0; t < count; ++t) {
      {
        std::lock_guard<std::mutex> lock(m_);
        ++running_;
      }
      bool started = false;
      try {
        started = Pool::instance().run([this, body] {
          std::exception_ptr failure;
          try {
            body();
          } catch (...) {  // kept for the calling thread: nothing may leave a pool thread
            failure = std::current_exception();
          }
          std::lock_guard<std::mutex> lock(m_);
          if (failure && !failure_) failure_ = failure;
          failure = nullptr;
          --running_;
          cv_.notify_one();
        });
      } catch (...) {  // no memory for the task
      }
      if (!started) {
        std::lock_guard<std::mutex> lock(m_);
        --running_;
        return;  // no more threads to be had: the ones started (and the caller) do the work
      }
      ++started_;
    }
  }
  bool empty() const { return started_ == 0; }

  // Waits for every worker to end, calling tick() every 40 ms while any runs; then
  // throws again the first exception a worker's body threw.
  template <class Tick>
  void wait(Tick tick) {
    std::unique_lock<std::mutex> lock(m_);
    while (!cv_.wait_for(lock, ReportInterval(), [&] { return running_ == 0; })) {
      lock.unlock();
      tick();
      lock.lock();
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

 private:
  void join() {
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [&] { return running_ == 0; });
  }

  std::mutex m_;
  std::condition_variable cv_;
  int running_ = 0;
  int started_ = 0;
  std::exception_ptr failure_;
};

// Starts `count` workers on job.work(); a worker whose work throws stops the job, so
// that the others end soon, and leaves the exception to the group.
template <class Job>
void StartWorkers(Group& group, int count, Job& job) {
  group.start(count, [&job] {
    try {
      job.work([] {});
    } catch (...) {
      job.stop();
      throw;
    }
  });
}

// Runs work() on the calling thread; when it throws, job.stop() first, so that the
// workers sharing the job end soon, and the group waited for before it goes.
template <class Job, class Work>
void WorkOrStop(Job& job, Group& group, Work work) {
  try {
    work();
  } catch (...) {
    job.stop();
    try {
      group.wait([] {});
    } catch (...) {  // a worker's failure after the caller's own: the caller's is thrown
    }
    throw;
  }
}

// Reports `fraction` of a job that still runs to `progress`, and stops the job once the
// report asks to.
template <class Job>
void ReportTo(Job& job, const WorkProgress& progress, double fraction) {
  if (!job.stopped() && progress && progress(fraction)) job.stop();
}

// The poll of the calling thread while it works: reports the job's fraction done to
// `progress` at most every 40 ms and stops the job once the report asks to.
template <class Job>
auto ReportEvery40Ms(Job& job, const WorkProgress& progress) {
  return [&job, &progress, last = std::chrono::steady_clock::now()]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < ReportInterval()) return;
    last = now;
    ReportTo(job, progress, job.fraction());
  };
}

// The calling thread's part once its own work is done: waits for the workers, reporting
// their progress every 40 ms while units are left, then the whole; 1 when the job was
// stopped.
template <class Job>
int WaitAndReport(Job& job, Group& group, const WorkProgress& progress) {
  group.wait([&] {
    if (job.fraction() < 1.0) ReportTo(job, progress, job.fraction());
  });
  ReportTo(job, progress, 1.0);
  return job.stopped() ? 1 : 0;
}

// Runs job.work(poll) on up to `threads` worker threads while the calling thread
// reports job.fraction(); job.stop() once the report asks to. When no thread can be
// started the calling thread works alone and `poll`, which it calls every few steps,
// reports. The job: work(poll), fraction(), stop(), stopped(), units(). What the work
// throws, on any thread, stops the job and is thrown here once every worker is done.
template <class Job>
int Run(Job& job, int threads, const WorkProgress& progress) {
  if (progress && progress(0.0)) return 1;
  threads = static_cast<int>(std::min<std::size_t>(std::size_t(std::max(threads, 1)),
                                                   std::max<std::size_t>(1, job.units())));
  Group group;
  StartWorkers(group, threads, job);
  if (group.empty()) job.work(ReportEvery40Ms(job, progress));
  int stopped = 0;
  WorkOrStop(job, group, [&] { stopped = WaitAndReport(job, group, progress); });
  return stopped;
}

}  // namespace workers

// Runs unit(u) for every u in [0, units) on the worker threads, units taken in order.
// Returns 1 when the progress report stopped it (some units not run), else 0. What a
// unit throws stops the others and is thrown here.
int RunOnWorkers(std::size_t units, int threads, const std::function<void(std::size_t)>& unit,
                 const WorkProgress& progress = {});

// The same over the items [0, count) in fixed slices of `slice` items: body(begin, end).
// The slices do not depend on the number of threads.
int ForSlices(std::size_t count, std::size_t slice, int threads,
              const std::function<void(std::size_t begin, std::size_t end)>& body, const WorkProgress& progress = {});

// True on a thread while GrowOnWorkers sizes a WorkerVector: its new elements are then
// left for the workers to value-initialise.
inline thread_local bool t_growingOnWorkers = false;

// An allocator whose vectors, while GrowOnWorkers sizes them, leave the elements that
// resize() makes without a value as the allocation gives them, for the worker threads
// to value-initialise: a large table's value-initialisation, on the calling thread
// alone, cost as much as filling it on every core. Anywhere else they are
// value-initialised as usual. Only for types that exist without a constructor running
// (trivially destructible aggregates or trivially default-constructible types).
template <class T>
struct WorkerAllocator {
  using value_type = T;
  WorkerAllocator() noexcept = default;
  template <class U>
  WorkerAllocator(const WorkerAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept { std::allocator<T>{}.deallocate(p, n); }
  template <class U>
  void construct(U* p) noexcept {
    static_assert(std::is_trivially_destructible_v<U> &&
                  (std::is_trivially_default_constructible_v<U> || std::is_aggregate_v<U>));
    if (!t_growingOnWorkers) ::new (static_cast<void*>(p)) U();
  }
  template <class U, class First, class... Rest>
  void construct(U* p, First&& first, Rest&&... rest) {
    ::new (static_cast<void*>(p)) U(std::forward<First>(first), std::forward<Rest>(rest)...);
  }
  friend bool operator==(const WorkerAllocator&, const WorkerAllocator&) noexcept { return true; }
};

// A table that GrowOnWorkers sizes with its new elements value-initialised on the
// worker threads.
template <class T>
using WorkerVector = std::vector<T, WorkerAllocator<T>>;

// Resizes `v` to `n` elements and leaves the new ones unwritten, for work on the worker
// threads that then writes every one of them: no element is written twice, and each
// page is first touched by the worker that fills it.
template <class T>
void GrowUnwritten(WorkerVector<T>& v, std::size_t n) {
  if (n <= v.size()) {
    v.resize(n);
    return;
  }
  win::reserve_large(v, n);
  t_growingOnWorkers = true;
  v.resize(n);  // within the room reserved: nothing is allocated, nothing can throw
  t_growingOnWorkers = false;
}

// Resizes `v` to `n` elements, the new ones value-initialised by the worker threads,
// a large page's worth each. 1 when `progress` stopped it (some new elements then
// hold no value: the table is only fit to be dropped), else 0.
template <class T>
int GrowOnWorkers(WorkerVector<T>& v, std::size_t n, int threads, const WorkProgress& progress = {}) {
  const std::size_t old = v.size();
  GrowUnwritten(v, n);
  if (n <= old) return 0;
  T* room = v.data() + old;
  constexpr std::size_t kChunk = std::max<std::size_t>(1, (std::size_t{2} << 20) / sizeof(T));
  return ForSlices(
      n - old, kChunk, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) ::new (static_cast<void*>(room + k)) T{};
      },
      progress);
}

// Resizes `v` to `n` elements, the pages of its new room made present by the worker
// threads first (a large buffer's first touch costs far more than its writes). 1, `v`
// as it was, when `progress` stopped it, else 0.
template <class T>
int GrowOnWorkers(std::vector<T>& v, std::size_t n, int threads, const WorkProgress& progress = {}) {
  return win::resize_committed(v, n,
                               [threads, &progress](std::size_t count, auto body) {
                                 return ForSlices(count, std::max<std::size_t>(1, (std::size_t{2} << 20) / sizeof(T)),
                                                  threads, body, progress) != 0;
                               })
             ? 0
             : 1;
}

// The bits of a 64-bit value mixed, for hashes that pick partitions.
inline std::uint64_t MixBits(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  h *= 0xC4CEB9FE1A85EC53ull;
  h ^= h >> 33;
  return h;
}

// Turns counts per slice and part (at[slice * parts + part]) into the places where
// each slice's items of each part go, the parts one after the other and each part's
// slices in order; returns the start of each part (parts + 1 entries, the last the
// total).
inline std::vector<std::uint64_t> SliceOffsets(std::vector<std::uint64_t>& at, std::size_t slices, std::size_t parts) {
  std::vector<std::uint64_t> start(parts + 1, 0);
  std::uint64_t total = 0;
  for (std::size_t p = 0; p < parts; ++p) {
    start[p] = total;
    for (std::size_t s = 0; s < slices; ++s) {
      const std::uint64_t c = at[s * parts + p];
      at[s * parts + p] = total;
      total += c;
    }
  }
  start[parts] = total;
  return start;
}

// Sends items to partitions on the worker threads: the items [0, count * per) in
// slices of `slice * per`, `part(i)` the partition of item i ([0, parts), or `parts`
// to leave it out). Gives the items by partition in `items`, each partition's in item
// order, and the start of each partition in `start` (parts + 1 entries). 1 when
// `progress` stopped it (the tables then fit only to be dropped), else 0.
template <class Part>
int ByPartition(std::size_t count, std::size_t per, std::size_t parts, std::size_t slice, int threads, Part part,
                WorkerVector<std::uint32_t>* items, std::vector<std::uint64_t>* start,
                const WorkProgress& progress = {}) {
  const std::size_t slices = (count + slice - 1) / slice;
  std::vector<std::uint64_t> at(slices * parts, 0);
  if (ForSlices(
          count, slice, threads,
          [&](std::size_t from, std::size_t to) {
            std::uint64_t* tally = at.data() + from / slice * parts;
            for (std::size_t i = from * per; i < to * per; ++i) {
              const std::size_t p = part(i);
              if (p < parts) ++tally[p];
            }
          },
          progress) != 0)
    return 1;
  *start = SliceOffsets(at, slices, parts);
  if (GrowOnWorkers(*items, (*start)[parts], threads, progress) != 0) return 1;
  return ForSlices(
      count, slice, threads,
      [&](std::size_t from, std::size_t to) {
        std::uint64_t* next = at.data() + from / slice * parts;
        for (std::size_t i = from * per; i < to * per; ++i) {
          const std::size_t p = part(i);
          if (p < parts) (*items)[next[p]++] = static_cast<std::uint32_t>(i);
        }
      },
      progress);
}
