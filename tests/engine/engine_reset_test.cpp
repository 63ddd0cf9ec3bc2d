/*
 * Checks that a single run of the engine's reset row brings a table of engine globals back to
 * their start values. Each table entry pairs a step that disturbs one piece of state with a test
 * for its start value. All entries are disturbed before the reset runs once, and only then is each
 * checked again, so the row has to restore them together.
 */
#include "engine/engine_reset.h"

#include "engine/offset/pocket_process.h"
#include "engine/paths/engine_state.h"
#include "engine/pocket/entry_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_levels.h"
#include "engine/profile/profile.h"
#include "tests/engine/engine_fixture.h"

#include <functional>

namespace {

using namespace engine_test;

// One piece of the 2-D engines' state: a value the program's start never holds, and
// whether it holds the start value again.
struct Piece {
  const char* name;
  // Must leave atStart false; otherwise the check after the reset would pass even if the reset did
  // nothing.
  std::function<void()> change;
  std::function<bool()> atStart;
};

class EngineReset : public EngineTest {
 protected:
  // Three globals are pointed at this one list, so it is destroyed once, through the fixture's own
  // pointer; after the reset those globals are null and can no longer reach it.
  void TearDown() override {
    ll_destroy_list(viewList_);
    EngineTest::TearDown();
  }
  ll_list* viewList_ = ll_create_list();  // a list the view owns: the reset forgets it
};

// Every piece is put back by the engine's row of the reset list, the one the programs
// run at their start.
TEST_F(EngineReset, TheEnginesRowPutsEveryPieceBack) {
  // A local copy, because a lambda can capture a local by value but not a member by its name
  // alone.
  ll_list* view = viewList_;
  // Start values are not all zero: the box filter and the level cap warning start true and
  // g_entryWarningArmed starts at 1, so clearing everything to zero would fail here.
  const Piece pieces[] = {
      {"g_engineInput", [view] { g_engineInput = view; }, [] { return g_engineInput == nullptr; }},
      {"g_engineOutput", [view] { g_engineOutput = view; }, [] { return g_engineOutput == nullptr; }},
      {"g_chainList", [view] { g_chainList = view; }, [] { return g_chainList == nullptr; }},
      {"g_currentPoint", [] { g_currentPoint = P3(1, 2, 3); }, [] { return g_currentPoint.x == 0.0; }},
      {"g_baseFeed", [] { g_baseFeed = 10.0; }, [] { return g_baseFeed == 0.0; }},
      {"g_drillBaseFeed", [] { g_drillBaseFeed = 5.0; }, [] { return g_drillBaseFeed == 0.0; }},
      {"g_loopList", [] { EngineLoopList(); }, [] { return g_loopList == nullptr; }},
      {"g_contourZ", [] { g_contourZ = -1.5; }, [] { return g_contourZ == 0.0; }},
      {"box filter", [] { g_engineState.boxFilter = false; }, [] { return g_engineState.boxFilter; }},
      {"g_chamferOffset", [] { g_chamferOffset = 0.2; }, [] { return g_chamferOffset == 0.0; }},
      {"g_chamferToolAngle", [] { g_chamferToolAngle = 45.0; }, [] { return g_chamferToolAngle == 0.0; }},
      {"g_chamferToolTip", [] { g_chamferToolTip = 0.1; }, [] { return g_chamferToolTip == 0.0; }},
      {"profile levels capped", [] { g_profileState.levelsCapped = true; },
       [] { return !g_profileState.levelsCapped; }},
      {"process list", [] { PocketProcessList(); }, [] { return g_pocketState.processList == nullptr; }},
      {"leftover loops", [] { PocketLeftoverList(); }, [] { return g_pocketState.leftoverList == nullptr; }},
      {"last process id", [] { g_pocketState.lastProcessId = 4; }, [] { return g_pocketState.lastProcessId == 0; }},
      {"pocket lists", [] { CreatePocketWorkLists(); }, [] { return g_pocketWork.boundaryList == nullptr; }},
      {"g_preDrillList", [] { g_preDrillList = ll_create_list(); }, [] { return g_preDrillList == nullptr; }},
      {"offset distance", [] { g_pocketWork.offsetDistance = 1.0; }, [] { return g_pocketWork.offsetDistance == 0.0; }},
      {"g_entryWarningArmed", [] { g_entryWarningArmed = 0; }, [] { return g_entryWarningArmed == 1; }},
      {"level cap warning", [] { g_pocketWork.levelCapArmed = false; }, [] { return g_pocketWork.levelCapArmed; }},
  };
  for (const Piece& p : pieces) {
    p.change();
    // Stops before the reset if a change had no effect, naming the piece.
    ASSERT_FALSE(p.atStart()) << p.name;
  }
  RunResets(ResetList(&kEngineReset, 1), ResetOccasion::ProgramStart);
  // EXPECT rather than ASSERT, so one run reports every piece left unrestored.
  for (const Piece& p : pieces) EXPECT_TRUE(p.atStart()) << p.name;
}

}  // namespace
