/*
 * Changes the program's global state piece by piece, runs a reset list for one occasion and checks
 * which pieces are back at their start values. A table holds for each piece how to change it, how
 * to recognise its start value and whether it survives a new document; the first two tests walk
 * the whole table, once for the program's start and once for a new document. The last test goes
 * through the document itself, first with a small list of counting functions and then with the
 * program's own list.
 */
#include "app/karatool/program_resets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/dialogs/entity_dialogs.h"
#include "app/dialogs/hole_wizard.h"
#include "engine/paths/engine_state.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "platform/win/progress.h"
#include "post/post_reset.h"
#include "tests/support/clean_program.h"
#include "tests/support/program_folder.h"
#include "wizard/calculation.h"
#include "wizard/steps/pass_side_bars.h"

namespace {

// One piece of the program's state: a value its start never holds, whether it holds
// the start value, and whether a new document leaves it as it is.
struct StateCase {
  // Printed with a failure, since the loops would otherwise not tell which row failed.
  const char* name;
  std::function<void()> change;
  std::function<bool()> atStart;
  // Decides what the new-document test expects: true means the changed value must still be there
  // afterwards.
  bool outlivesDocument;
};

// A new piece of state needs a row with a value that differs from its start: the group counter
// starts at 1, not 0, so its row writes 5. The first five rows go back with a new document, the
// others only at the program's start.
const StateCase kCases[] = {
    {"entity counter", [] { g_nextEntityId = 7; }, [] { return g_nextEntityId == 0; }, false},
    {"group counter", [] { g_nextGroupNumber = 5; }, [] { return g_nextGroupNumber == 1; }, false},
    {"command prompt", [] { g_szCommandPrompt = "Pick: "; }, [] { return g_szCommandPrompt == kCommandPrompt; }, false},
    {"single picks", [] { g_bNoGroupedPicks = 1; }, [] { return g_bNoGroupedPicks == 0; }, false},
    {"wizard values", [] { g_nMachiningType = MACHINING_RING; }, [] { return g_nMachiningType == MACHINING_3D; },
     false},
    {"facet count", [] { g_nFacetCount = 9; }, [] { return g_nFacetCount == 0; }, true},
    {"settings", [] { g_units = UNITS_MM; }, [] { return g_units == UNITS_INCH; }, true},
    {"engine", [] { g_engineState.contourZ = -1.5; }, [] { return g_engineState.contourZ == 0.0; }, true},
    {"mesh engine", [] { g_bColumnPasses = 1; }, [] { return g_bColumnPasses == 0; }, true},
    {"post", [] { g_post.feedWritten = 1; }, [] { return g_post.feedWritten == 0; }, true},
    {"macro", [] { g_macroState.macroCount = 3; }, [] { return g_macroState.macroCount == 0; }, true},
    {"progress", [] { g_nProgressPercent = 40; }, [] { return g_nProgressPercent == 0; }, true},
    {"display lists", [] { g_displayLists.compile(3); }, [] { return g_displayLists.size() == 0; }, true},
    {"calculation mark", [] { wizard::g_calculationRun.running = true; },
     [] { return !wizard::g_calculationRun.running; }, true},
    {"step fields", [] { g_stepForms.calculation.safeHeight = "4"; },
     [] { return g_stepForms.calculation.safeHeight.empty(); }, true},
    {"step windows", [] { SetStepWindowLookup([](int) { return nullptr; }); }, [] { return !g_stepWindows.lookup; },
     true},
    {"step dialogs", [] { g_wizardDialogs.limits = [](ui::Window*) { return true; }; },
     [] { return !g_wizardDialogs.limits; }, true},
    {"tool step dialogs", [] { g_passStepDialogs.chooseTool = [](ui::Window*) { return true; }; },
     [] { return !g_passStepDialogs.chooseTool; }, true},
    {"view", [] { g_nViewType = VIEW_FRONT; }, [] { return g_nViewType == VIEW_TOP; }, true},
    {"hole pattern", [] { g_holeWizard.holeCount = 4; }, [] { return g_holeWizard.holeCount == 0; }, true},
    {"new group name", [] { g_szNewGroupName[0] = 'A'; }, [] { return g_szNewGroupName[0] == '\0'; }, true},
    {"program values", [] { karatool::g_bSmallButtons = 1; }, [] { return karatool::g_bSmallButtons == 0; }, true},
};

class ProgramResetsTest : public testsupport::CleanStateTest {
 protected:
  // Checks that each change is noticed, as a row whose change had no effect would pass the start
  // test without any reset. A failed ASSERT leaves only this helper; the calling test goes on.
  static void ChangeAll() {
    for (const StateCase& c : kCases) {
      c.change();
      ASSERT_FALSE(c.atStart()) << c.name;
    }
  }
};

TEST_F(ProgramResetsTest, TheProgramsStartPutsEveryLayerBack) {
  ChangeAll();
  RunResets(karatool::kProgramResets, ResetOccasion::ProgramStart);
  for (const StateCase& c : kCases) EXPECT_TRUE(c.atStart()) << c.name;
}

TEST_F(ProgramResetsTest, ANewDocumentPutsBackOnlyTheDocumentsAndTheWizardsValues) {
  ChangeAll();
  RunResets(karatool::kProgramResets, ResetOccasion::NewDocument);
  // Compared both ways: a wizard value left changed fails, and so does a facet count of 9 that the
  // new document set back to 0.
  for (const StateCase& c : kCases) EXPECT_EQ(c.atStart(), !c.outlivesDocument) << c.name;
}

// The document runs the new-document resets of the list the program gave it, and those
// only.
int g_startsRun = 0, g_newDocumentsRun = 0;
void CountStart() { ++g_startsRun; }
void CountNewDocument() { ++g_newDocumentsRun; }
// The first column runs at the program's start, the second for a new document. The null in the
// second row stands for nothing to do, and the document has to pass over it.
constexpr StateReset kCountingRows[] = {{&CountStart, &CountNewDocument}, {&CountStart, nullptr}};

TEST_F(ProgramResetsTest, TheDocumentRunsItsProgramsNewDocumentResets) {
  testsupport::ProgramFolder folder;
  CKaratoolDoc doc;
  doc.SetStateResets(kCountingRows);
  g_nextEntityId = 7;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(g_newDocumentsRun, 1);
  EXPECT_EQ(g_startsRun, 0);
  EXPECT_EQ(g_nextEntityId, 7);  // not in the given list
  // The second list replaces the first: the entity counter now goes from 7 to 0, while the count
  // of new-document calls stays at 1.
  doc.SetStateResets(karatool::kProgramResets);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(g_nextEntityId, 0);
  EXPECT_EQ(g_newDocumentsRun, 1);
}

}  // namespace
