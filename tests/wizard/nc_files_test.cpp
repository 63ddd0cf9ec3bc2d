// The NC files step without its window: the machine list, the job list of the chosen
// passes, the machine's macro file, the created files and the commands on them.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/wizard_state.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "tests/post/nc_writer_fixture.h"
#include "wizard/nc_files.h"

namespace {

using namespace wizard;
namespace fs = std::filesystem;

// Each test works on a temporary folder holding the example machines and on its own step state.
// The document, the recorded messages and launches and the scripted save dialog come from the base
// fixture.
class NcFilesTest : public nctest::NcWriterTest {
 protected:
  void SetUp() override {
    NcWriterTest::SetUp();
    nctest::CopyExampleMachines(folder);
  }
  void TearDown() override {
    // The loaded macro program hangs on the global g_macroState, which outlives the fixture, so it
    // is freed here or the next test would start with it.
    FreeMacroProgram();
    NcWriterTest::TearDown();
  }
  NcFilesState state;
};

TEST_F(NcFilesTest, TheMachineListIsFilledAfreshEachTime) {
  EXPECT_EQ(FillMachineList(state), 2);
  // The second fill replaces the rows: appending would leave four machines in the list checked
  // below.
  EXPECT_EQ(FillMachineList(state), 2);  // a new document
  EXPECT_EQ(state.machines,
            (std::vector<std::string>{"Fresatrice 3 assi generica (mm)", "Fresatrice da banco 4 assi (mm)"}));
  EXPECT_EQ(state.machine, 0);
  EXPECT_EQ(SelectedMachine(state), "Fresatrice 3 assi generica (mm)");
  EXPECT_FALSE(state.createEnabled);
  // Without the list file the fill gives no rows and the selection becomes -1, for which
  // SelectedMachine answers an empty string instead of indexing the empty list.
  fs::remove(folder.file("KaratoolPost.txt"));
  EXPECT_EQ(FillMachineList(state), 0);
  EXPECT_EQ(state.machine, -1);
  EXPECT_EQ(SelectedMachine(state), "");
}

TEST_F(NcFilesTest, MacroFileOfAMachine) {
  FillMachineList(state);
  EXPECT_EQ(MachineMacroPath("Fresatrice 3 assi generica (mm)"), PostFolderPath() + "Generic3Axis.mac");
  EXPECT_EQ(MachineMacroPath("Fresatrice da banco 4 assi (mm)"), PostFolderPath() + "Rotary4Axis.mac");
  // No machine: an empty description never matches an unused row of the list.
  EXPECT_EQ(MachineMacroPath(""), "");
  // Both example descriptions begin with this word, so a match on the beginning alone would
  // wrongly find a file.
  EXPECT_EQ(MachineMacroPath("Fresatrice"), "");
  // Checked before the successful load, while no program has been loaded in this test, so the null
  // can't be mistaken for the effect of an earlier machine.
  LoadMachineMacro("");
  EXPECT_EQ(g_macroState.program, nullptr);
  LoadMachineMacro("Fresatrice 3 assi generica (mm)");
  EXPECT_NE(g_macroState.program, nullptr);
}

TEST_F(NcFilesTest, SelectedRowsGiveTheJobsInRowOrder) {
  // Records count from 1 and rows from 0: row r stands for record r + 1. Odd records get tool 1,
  // so row 4 is record 5 and its job must carry MESHOP_TOOL1.
  for (int n = 1; n <= 9; ++n) {
    doc.m_meshOps[static_cast<std::size_t>(n)].type = n % 2 ? MESHOP_TOOL1 : MESHOP_TOOL2;
    doc.m_meshOps[static_cast<std::size_t>(n)].points = nullptr;
  }
  // The rows are given out of order on purpose; the jobs must come out as records 1, 3 and 5,
  // pointing at the document's own records.
  const ChosenJobs jobs = JobsOfSelectedRows(doc, {4, 0, 2});
  ASSERT_EQ(jobs.jobs.size(), 3u);
  EXPECT_EQ(jobs.jobs[0].operation, &doc.m_meshOps[1]);
  EXPECT_EQ(jobs.jobs[1].operation, &doc.m_meshOps[3]);
  EXPECT_EQ(jobs.jobs[2].operation, &doc.m_meshOps[5]);
  EXPECT_EQ(jobs.jobs[2].kind, MESHOP_TOOL1);
  EXPECT_TRUE(JobsOfSelectedRows(doc, {}).jobs.empty());
  EXPECT_TRUE(messages.empty());
}

TEST_F(NcFilesTest, MoreRowsThanTheJobListHoldsAreSaidNotCut) {
  // Ten jobs is the most that fit: 10 is the last count accepted and 11 the first refused.
  const struct {
    int rows;
    bool refused;
  } cases[] = {{9, false}, {10, false}, {11, true}, {12, true}};
  for (const auto& c : cases) {
    messages.clear();
    std::vector<int> rows;
    for (int r = c.rows - 1; r >= 0; --r) rows.push_back(r);
    const ChosenJobs jobs = JobsOfSelectedRows(doc, rows);
    EXPECT_EQ(jobs.refused, c.refused) << c.rows;
    if (c.refused) {
      // A refusal hands over no jobs at all, not the first ten, so the user can't take a partial
      // program for a whole one.
      EXPECT_TRUE(jobs.jobs.empty());
      ASSERT_EQ(messages.size(), 1u);
      // The message names both the number of rows chosen and the limit, for example 12 and 10.
      EXPECT_NE(messages[0].text.find(std::to_string(c.rows)), std::string::npos);
      EXPECT_NE(messages[0].text.find("10"), std::string::npos);
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

// "Modifica", "Tempo" and the created-files list wait for a file to work on.
TEST_F(NcFilesTest, TheCommandsOnCreatedFilesWaitForAFile) {
  FillMachineList(state);
  EXPECT_FALSE(state.createdEnabled);
  EXPECT_FALSE(state.timeEnabled);
  nctest::SetPass(doc.m_meshOps[1], MESHOP_TOOL1, "Percorso", nctest::PerMinuteTool("600", "2", "18000"),
                  {{0, 0, 1, 3}, {1, 0, 1, 2}});
  doc.m_nMeshOps = 1;
  const ChosenJobs jobs = JobsOfSelectedRows(doc, {0});
  // A cancelled save writes nothing: still nothing to open or time.
  saveDialog.answer.reset();
  LoadMachineMacro(SelectedMachine(state));
  EXPECT_FALSE(WriteNcFile(doc, state, jobs.jobs, SelectedMachine(state)));
  EXPECT_FALSE(state.createdEnabled);
  EXPECT_FALSE(state.timeEnabled);
  saveDialog.answer = folder.file("a.nc");
  LoadMachineMacro(SelectedMachine(state));
  EXPECT_TRUE(WriteNcFile(doc, state, jobs.jobs, SelectedMachine(state)));
  EXPECT_TRUE(state.createdEnabled);
  EXPECT_TRUE(state.timeEnabled);
  // The lists emptied: the commands go with them.
  ClearNcFilesLists(state);
  EXPECT_FALSE(state.createdEnabled);
  EXPECT_FALSE(state.timeEnabled);
}

// Passes that turn the A axis get the example machine that has one; the others keep
// the selection.
TEST_F(NcFilesTest, ARotaryJobIsProposedAMachineWithARotaryAxis) {
  FillMachineList(state);
  EXPECT_FALSE(MachineHasRotaryAxis("Fresatrice 3 assi generica (mm)"));
  EXPECT_TRUE(MachineHasRotaryAxis("Fresatrice da banco 4 assi (mm)"));
  struct Case {
    std::vector<int> kinds;
    int proposed;
  };
  // The proposed value is a row of the machine list: 0 is the three-axis machine, 1 the one with
  // the rotary axis. One rotary pass among face passes is enough to ask for row 1.
  const Case cases[] = {
      {{MESHOP_ROTARY_TOOL1, MESHOP_ROTARY_TOOL2}, 1},
      {{MESHOP_FACE1_TOOL1, MESHOP_FACE2_TOOL1, MESHOP_ROTARY_TOOL1}, 1},  // a ring with its outside
      {{MESHOP_TOOL1, MESHOP_TOOL2}, 0},
      {{MESHOP_FACE1_TOOL2, MESHOP_FACE2_TOOL2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kinds.front());
    // Filling again puts the selection back on row 0; otherwise the 1 proposed by the second case
    // would still stand in the third, which expects 0.
    FillMachineList(state);
    for (std::size_t k = 0; k < c.kinds.size(); ++k) doc.m_meshOps[k + 1].type = c.kinds[k];
    // The pass count bounds the records looked at. The ring case leaves a rotary type in record 3,
    // and the next case sets only records 1 and 2, so with a count of 2 that leftover must not
    // matter.
    g_nPassNumber = static_cast<int>(c.kinds.size());
    ProposeMachine(state, doc);
    EXPECT_EQ(state.machine, c.proposed);
  }
  // The user's rotary machine stays chosen; with none in the list the selection stays.
  state.machine = 1;
  doc.m_meshOps[1].type = MESHOP_ROTARY_TOOL1;
  ProposeMachine(state, doc);
  EXPECT_EQ(state.machine, 1);
  // Removes row 1, the only machine with a rotary axis, while record 1 is still a rotary pass.
  state.machines.pop_back();
  state.machine = 0;
  ProposeMachine(state, doc);
  EXPECT_EQ(state.machine, 0);
}

TEST_F(NcFilesTest, TimeEstimateOfVemarkMachines) {
  // The description is refused when it starts with "Vemark" in any letter case, whatever follows.
  // "Vemar" is one letter short and " Vemark" starts with a space, so both are allowed.
  const struct {
    const char* machine;
    bool allowed;
  } cases[] = {{"Vemark", false}, {"VEMARK 4 assi", false}, {"vEmArKx", false}, {"Vemar", true}, {"Fresatrice", true},
               {"", true},        {" Vemark", true}};
  for (const auto& c : cases) EXPECT_EQ(TimeEstimateAllowed(c.machine), c.allowed) << c.machine;
}

TEST_F(NcFilesTest, CreatedFilesAndTheirPathsStayTogether) {
  FillMachineList(state);
  SetComputedPasses(state, {"Percorso lato 1 - Ut. 1"});
  nctest::SetPass(doc.m_meshOps[1], MESHOP_TOOL1, "Percorso lato 1 - Ut. 1", nctest::PerMinuteTool("600", "2", "18000"),
                  {{0, 0, 1, 3}, {1, 0, 1, 2}});
  doc.m_nMeshOps = 1;
  const ChosenJobs jobs = JobsOfSelectedRows(doc, {0});
  // Writing a.nc twice must give one row, so three writes leave two rows, while the hooks count
  // three paths.
  for (const char* name : {"a.nc", "a.nc", "b.nc"}) {
    LoadMachineMacro(SelectedMachine(state));
    saveDialog.answer = folder.file(name);
    EXPECT_TRUE(WriteNcFile(doc, state, jobs.jobs, SelectedMachine(state)));
  }
  ASSERT_EQ(state.created.rows().size(), 2u);
  EXPECT_EQ(state.created.rows()[0].text, "a.nc");
  EXPECT_EQ(state.created.rows()[1].path, folder.file("b.nc"));
  // The file written last is the selected one, here b.nc in row 1.
  EXPECT_EQ(state.createdSelection, 1);
  EXPECT_TRUE(state.createdEnabled);
  EXPECT_TRUE(state.timeEnabled);
  EXPECT_EQ(written.paths.size(), 3u);  // the program's own hooks still hear of every file

  // "Modifica": the selected file in the editor, as one argument.
  launches.clear();
  ::setenv("VISUAL", "mousepad --new-window", 1);
  EXPECT_TRUE(EditCreatedFile(state));
  ::unsetenv("VISUAL");
  ASSERT_EQ(launches.size(), 1u);
  // The text of VISUAL is split at its spaces into program and options, and the file's path
  // follows as a single last argument.
  EXPECT_EQ(launches[0], (std::vector<std::string>{"mousepad", "--new-window", folder.file("b.nc")}));

  ClearNcFilesLists(state);
  EXPECT_TRUE(state.created.rows().empty());
  EXPECT_TRUE(state.passes.empty());
  EXPECT_EQ(state.createdSelection, -1);
  launches.clear();
  EXPECT_TRUE(EditCreatedFile(state));  // nothing selected: nothing happens
  EstimateCreatedFile(state);
  EXPECT_TRUE(launches.empty());
  EXPECT_TRUE(messages.empty() || messages.back().text == "Post processing completato!");
}

TEST_F(NcFilesTest, AnEditorThatCannotStartIsSaidWithTheEditorLookedFor) {
  state.created.Add(folder.file("x.nc"));
  state.createdSelection = 0;
  launchSucceeds = false;
  const std::string first = std::string(kEditorFailed.text) + "\nEditor cercato: ";
  // VISUAL goes before EDITOR, a null pointer means the variable is unset, and a blank value
  // counts as unset. The message names only the program, without its options: "nano -w" is
  // reported as nano.
  struct Case {
    const char* visual;
    const char* editor;
    std::string said;
  } cases[] = {
      {"mousepad --new-window", "nano", first + "mousepad (da $VISUAL)."},
      {nullptr, "nano -w", first + "nano (da $EDITOR)."},
      {" ", nullptr, first + "xdg-open, l'editor predefinito del desktop ($VISUAL ed $EDITOR non impostate)."},
  };
  for (const Case& c : cases) {
    // Unsetting matters as much as setting: a VISUAL left from the previous case or from the
    // tester's own shell would hide the EDITOR of the second case.
    c.visual ? ::setenv("VISUAL", c.visual, 1) : ::unsetenv("VISUAL");
    c.editor ? ::setenv("EDITOR", c.editor, 1) : ::unsetenv("EDITOR");
    EXPECT_FALSE(EditCreatedFile(state));
    ASSERT_FALSE(messages.empty());
    // Messages pile up over the cases, so only the last one belongs to this case.
    EXPECT_EQ(messages.back().text, c.said);
  }
  ::unsetenv("VISUAL");
  ::unsetenv("EDITOR");
}

}  // namespace
