// Keeps the progress window of a mesh pass alive: each stage of the pass (the drop,
// the closing of the grid, the rows, the roughing levels) fills its own part of the
// bar, and events are dispatched whenever the percentage grows and at least every
// 50 ms of work in between, so Cancel answers at any moment.
#pragma once

#include <chrono>

class PassProgress {
 public:
  PassProgress();

  // Starts a stage that fills the bar from `lo` to `hi` percent and dispatches the
  // pending events at once. True when Cancel has been pressed.
  bool stage(double lo, double hi);
  // The fraction of the stage done. True when Cancel has been pressed.
  bool report(double fraction);
  // For tight loops: reports only every 4096th call.
  bool tick(double fraction) { return (++ticks_ & 4095u) == 0 ? report(fraction) : cancelled(); }
  static bool cancelled();

  // The part [lo, hi] of the bar that the current stage fills.
  double lo() const { return lo_; }
  double hi() const { return hi_; }

 private:
  void pump();

  double lo_ = 0, hi_ = 100;
  unsigned ticks_ = 0;
  std::chrono::steady_clock::time_point last_;
};
