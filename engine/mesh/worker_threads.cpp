/*
 * Cuts a job into numbered units that the calling thread and pool threads claim from one shared
 * counter until it runs out or a stop is asked for. Helpers start first, then the caller works
 * alongside them, reporting between its units, and finally waits for theirs. The pool keeps its
 * threads for later jobs and adds one only when each idle thread already has a task waiting.
 */
#include "engine/mesh/worker_threads.h"

#include "engine/mesh/mesh_state.h"

namespace {

class UnitJob {
 public:
  UnitJob(std::size_t units, const std::function<void(std::size_t)>& unit) : units_(units), unit_(unit) {}
  std::size_t units() const { return units_; }
  double fraction() const { return units_ ? double(done_.load(std::memory_order_relaxed)) / double(units_) : 1.0; }
  void stop() { stop_.store(true, std::memory_order_relaxed); }
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }
  template <class Poll>
  void work(Poll poll) {
    for (;;) {
      // Each claim is unique, so no unit runs twice; a number claimed after a stop is dropped
      // unrun.
      const std::size_t u = next_.fetch_add(1, std::memory_order_relaxed);
      if (u >= units_ || stopped()) return;
      unit_(u);
      workers::CountUnitDone();
      // Counted only after the unit returns, so fraction() stays below 1 while a unit is still
      // running.
      done_.fetch_add(1, std::memory_order_relaxed);
      poll();
    }
  }

 private:
  std::size_t units_;
  const std::function<void(std::size_t)>& unit_;
  std::atomic<std::size_t> next_{0}, done_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

namespace workers {

namespace {
std::atomic<std::uint64_t> s_unitsDone{0};
}

std::chrono::milliseconds ReportInterval() {
  return g_meshEngine.reportEveryUnit ? std::chrono::milliseconds(0) : std::chrono::milliseconds(40);
}

std::uint64_t UnitsDone() { return s_unitsDone.load(std::memory_order_relaxed); }
void CountUnitDone() { s_unitsDone.fetch_add(1, std::memory_order_relaxed); }

Pool& Pool::instance() {
  static Pool pool;
  return pool;
}

Pool::~Pool() {
  {
    std::lock_guard<std::mutex> lock(m_);
    closing_ = true;
  }
  cv_.notify_all();
  for (std::thread& t : threads_) t.join();
}

bool Pool::run(std::function<void()> task) {
  std::unique_lock<std::mutex> lock(m_);
  try {
    // Room is made before a thread starts, so the later push_back needn't allocate and a failure
    // here leaves nothing queued.
    queue_.reserve(queue_.size() + 1);
    if (idle_ <= queue_.size()) {
      // Every idle thread has a task waiting for it already: one more thread.
      threads_.reserve(threads_.size() + 1);
      threads_.emplace_back([this] { serve(); });
      // Counted idle before it runs: with 2 idle and 2 queued, the third task makes both counts 3.
      ++idle_;
    }
  } catch (...) {
    return false;
  }
  queue_.push_back(std::move(task));
  lock.unlock();
  cv_.notify_one();
  return true;
}

void Pool::serve() {
  std::unique_lock<std::mutex> lock(m_);
  for (;;) {
    cv_.wait(lock, [&] { return closing_ || !queue_.empty(); });
    // Closing alone doesn't end a thread; queued tasks are run first.
    if (queue_.empty()) return;
    std::function<void()> task = std::move(queue_.back());
    queue_.pop_back();
    --idle_;
    lock.unlock();
    task();
    // Destroys the task's captures outside the lock, before the thread counts as idle again.
    task = nullptr;
    lock.lock();
    ++idle_;
  }
}

}  // namespace workers

int WorkerCount(int threads) {
  return threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int RunOnWorkers(std::size_t units, int threads, const std::function<void(std::size_t)>& unit,
                 const WorkProgress& progress) {
  if (progress && progress(0.0)) return 1;
  UnitJob job(units, unit);
  // The calling thread takes units too, reporting between them; so a small piece of
  // work is done before any worker has started, and reports as the calling thread
  // alone would.
  const int helpers = static_cast<int>(std::min<std::size_t>(std::size_t(WorkerCount(threads)), units)) - 1;
  // Declared after the job, so its destructor waits for the helpers before the job they use goes.
  workers::Group group;
  workers::StartWorkers(group, helpers, job);
  int stopped = 0;
  workers::WorkOrStop(job, group, [&] {
    job.work(workers::ReportEvery40Ms(job, progress));
    // The workers' last units: reported on while any is left.
    stopped = workers::WaitAndReport(job, group, progress);
  });
  return stopped;
}

int ForSlices(std::size_t count, std::size_t slice, int threads,
              const std::function<void(std::size_t, std::size_t)>& body, const WorkProgress& progress) {
  slice = std::max<std::size_t>(1, slice);
  // Rounds up: 10 items in slices of 4 give 3 units, the last covering [8, 10).
  const std::size_t units = (count + slice - 1) / slice;
  return RunOnWorkers(
      units, threads, [&](std::size_t u) { body(u * slice, std::min(count, (u + 1) * slice)); }, progress);
}
