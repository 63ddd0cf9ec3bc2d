// Shared helpers of the pocket tests: a fixture with clean pocket state and recorded
// message boxes, running the pocket engine on loops, and an independent check of the
// cutting path against the walls of the pocket.
#pragma once

#include "engine/paths/engine_state.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/pocket/pocket_levels.h"
#include "engine/paths/segment_lists.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/move_checks.h"
#include "platform/win/progress.h"
#include "platform/win/message_box.h"

#include <string>
#include <vector>

namespace engine_test {

struct Message {
  std::string text;
  std::string caption;
  unsigned style;
};

class PocketTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetPocket();
    previousHook_ = win::set_message_box_hook([this](std::string_view text, std::string_view caption, unsigned style) {
      messages_.push_back({std::string(text), std::string(caption), style});
      return win::IDOK;
    });
    in_.toolRadius = 1.0;
    PocketBasics(in_.params);
    g_engineOutput = ll_create_list();
  }
  void TearDown() override {
    FreeMoves();
    ll_destroy_list(g_engineOutput);
    g_engineOutput = nullptr;
    ResetPocket();
    win::set_message_box_hook(previousHook_);
    EngineTest::TearDown();
  }
  // The parameters every pocket test starts from.
  static void PocketBasics(MachiningParams& p) {
    p.clearanceZ = 5.0;
    p.startDistance = 0.1;
    p.cutDirection = 1;
    p.useRapids = 1;
    p.entryMethod = 1;
  }
  static void ResetPocket() {
    g_pocketWork.reset();
    g_pocketCancel = 0;
  }
  void FreeMoves() { EmptyMoves(g_engineOutput); }
  // The steps' context, from the record as the test has set it so far.
  PathEngineContext Context() const { return PathEngineContext(in_); }
  // The pocket engine from the loops on (the loops are consumed), with the offset
  // distance and stepover taken from the record.
  int Run(const std::vector<ll_list*>& loops) {
    g_pocketWork.offsetDistance = in_.params.finishStock + in_.toolRadius;
    g_pocketWork.nominalStepover = in_.params.stepover;
    ll_list* list = ll_create_list();
    for (ll_list* loop : loops) ll_add_list_item(list, LL_TAIL, loop, 0);
    const int result = MachinePocketLoops(Context(), list);
    FreeLoops(list);
    ll_destroy_list(list);
    return result;
  }
  std::vector<PathMove> Moves() const { return MoveValues(g_engineOutput); }

  // The run's input record: the parameters, tool radius and settings the steps read.
  PathEngineInput in_;
  std::vector<Message> messages_;

 private:
  win::MessageBoxHook previousHook_;
};

// Points along the cutting moves (not positioning) that lie at or below the level;
// vertical moves give their foot.
inline std::vector<geo_point_2d> CuttingPoints(const std::vector<PathMove>& moves, double level, int steps = 8) {
  std::vector<geo_point_2d> out;
  geo_point_3d at{0, 0, 1e9};
  for (const PathMove& m : moves) {
    if (m.kind != MOVE_RAPID && at.z <= level + 1e-9 && m.end.z <= level + 1e-9) {
      for (const geo_point_2d& p : Sample(Travel(at, m), steps)) out.push_back(p);
    } else if (m.kind != MOVE_RAPID && m.end.z <= level + 1e-9) {
      out.push_back({m.end.x, m.end.y});
    }
    at = m.end;
  }
  return out;
}

// Crossing count of a horizontal ray from the point against the sampled loop.
inline bool InsideSampled(const geo_point_2d& p, const std::vector<geo_point_2d>& poly) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const geo_point_2d& a = poly[i];
    const geo_point_2d& b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

inline std::vector<geo_point_2d> SampleLoop(const ll_list* loop, int steps = 32) {
  std::vector<geo_point_2d> out;
  for (const PathSegment& s : Segments(loop)) {
    std::vector<geo_point_2d> pts = Sample(s, steps);
    out.insert(out.end(), pts.begin(), pts.end() - 1);
  }
  return out;
}

// What the check found: the nearest approach of the cutting path to any wall, and the
// number of cutting points outside the boundary or inside an island.
struct WallCheck {
  double nearest = 1e300;
  int outside = 0;
  std::size_t points = 0;
};

// Walls: the boundary first, then the islands (copies the caller keeps).
inline WallCheck CheckAgainstWalls(const std::vector<PathMove>& moves, const std::vector<ll_list*>& walls, double level,
                                   int steps = 8) {
  WallCheck check;
  std::vector<std::vector<geo_point_2d>> polys;
  for (const ll_list* wall : walls) polys.push_back(SampleLoop(wall));
  const std::vector<geo_point_2d> points = CuttingPoints(moves, level, steps);
  check.points = points.size();
  for (const geo_point_2d& p : points) {
    for (const ll_list* wall : walls) check.nearest = std::fmin(check.nearest, LoopDistance(p, wall));
    bool ok = InsideSampled(p, polys[0]);
    for (std::size_t i = 1; i < polys.size(); ++i) ok = ok && !InsideSampled(p, polys[i]);
    if (!ok) ++check.outside;
  }
  return check;
}

}  // namespace engine_test
