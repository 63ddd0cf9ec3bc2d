/*
 * Maps the fraction of a stage onto its share of the global percentage, then compares that
 * percentage before and after to decide whether events must still be pumped.
 */
#include "engine/mesh/pass_progress.h"

#include <algorithm>

#include "engine/mesh/worker_threads.h"
#include "platform/win/progress.h"

namespace {
constexpr auto kPumpInterval = std::chrono::milliseconds(50);
}

PassProgress::PassProgress() : last_(std::chrono::steady_clock::now()) {}

bool PassProgress::cancelled() { return g_bProgressCancel != 0; }

void PassProgress::pump() {
  PumpProgressWindow();
  // Read after the pump, so time spent handling events does not count towards the next interval.
  last_ = std::chrono::steady_clock::now();
}

bool PassProgress::stage(double lo, double hi) {
  lo_ = lo;
  hi_ = hi;
  const int shown = g_nProgressPercent;
  SetCalcProgressPercent(static_cast<int>(lo));
  if (g_nProgressPercent == shown) pump();  // the percentage did not grow, so nothing was dispatched
  last_ = std::chrono::steady_clock::now();
  return cancelled();
}

bool PassProgress::report(double fraction) {
  const double f = std::clamp(fraction, 0.0, 1.0);
  const int shown = g_nProgressPercent;
  // In a stage from 50 to 100, a fraction of 0.25 gives 62.5, cut to 62.
  SetCalcProgressPercent(static_cast<int>(lo_ + (hi_ - lo_) * f));
  const auto now = std::chrono::steady_clock::now();
  // Facet collection reports 0.0 throughout, so there only elapsed time triggers the pump.
  if (g_nProgressPercent != shown)
    last_ = now;
  else if (now - last_ >= std::min<std::chrono::steady_clock::duration>(kPumpInterval, workers::ReportInterval()))
    pump();
  return cancelled();
}
