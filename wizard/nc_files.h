// The NC files step of the machining wizard without its window: the machine list, the
// job list of the chosen passes, the machine's macro file, the NC writer, and the two
// commands on a written file ("Modifica" opens it in the text editor, "Tempo"
// estimates its machining time).
//
// The desktop program's step view and the plug-in's post page keep an NcFilesState
// each and call these functions; they only show what it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "model/message_text.h"
#include "post/nc_writer.h"

namespace wizard {

// The job list handed to the job dialog holds at most this many passes.
inline constexpr int kMaxChosenPasses = 10;
inline constexpr MessageText kTooManyPasses{
    0,
    "Sono state selezionate %d lavorazioni: un file NC ne può contenere al massimo 10.\n"
    "Selezionare al massimo 10 lavorazioni."};

struct NcFilesState {
  std::vector<std::string> machines;  // the machine combo
  int machine = -1;                   // its selection
  std::vector<std::string> passes;    // the operation list: row k stands for record k + 1
  CreatedNcFiles created;             // the created-files list and the paths it stands for
  int createdSelection = -1;
  bool createEnabled = false;   // "Crea file NC"
  bool createdEnabled = false;  // the created-files list and "Modifica"
  bool timeEnabled = false;     // "Tempo": only once a file was written
};

// Reads the machine list ("KaratoolPost.txt" of the program folder) into g_postList
// and fills the combo afresh with its descriptions; the first is selected. Returns
// the number of machines.
int FillMachineList(NcFilesState& state);
// The description of the selected machine; empty when none is selected.
std::string SelectedMachine(const NcFilesState& state);

// Step 9's Next: the names of the computed passes; step 1's Next and step 9's Back:
// both lists emptied (the created files with their paths, and the commands on them
// disabled).
void SetComputedPasses(NcFilesState& state, std::vector<std::string> names);
void ClearNcFilesLists(NcFilesState& state);

// The machine for the computed passes (records 1 to g_nPassNumber): when one of them
// turns the A axis and the selected machine has no rotary axis, the first machine of
// the list with one is selected (none such: the selection stays).
void ProposeMachine(NcFilesState& state, const CKaratoolDoc& doc);

// The jobs of the selected rows of the operation list, in ascending row order; row k
// gives the pass of record k + 1. Empty, with the message shown, when more than
// kMaxChosenPasses rows are selected.
struct ChosenJobs {
  std::vector<PostJob> jobs;
  bool refused = false;
};
ChosenJobs JobsOfSelectedRows(CKaratoolDoc& doc, std::vector<int> rows);

// The macro file a machine's configuration names ([MACRO] Filename) as a full path in
// the "Post Processors" folder; empty for no machine (an empty description or one not
// in the list) or a configuration that names none.
std::string MachineMacroPath(std::string_view machine);
// Loads that macro file for the writer (nothing is loaded without one).
void LoadMachineMacro(std::string_view machine);

// The writer wrote the jobs: the file listed and the commands on it enabled; "Tempo"
// stays disabled for the machines whose description begins with "Vemark" (any case).
// The commands stay disabled while no file is listed.
void FileWritten(NcFilesState& state, const std::string& path);
// False for those machines: "Tempo" stays disabled.
bool TimeEstimateAllowed(std::string_view machine);

// The NC writer with the jobs as the job dialog left them; every file it writes is
// listed in `state`. True when the file was written.
bool WriteNcFile(CKaratoolDoc& doc, NcFilesState& state, const std::vector<PostJob>& jobs, std::string_view machine);

// "Modifica": the selected created file in the text editor (an argument list, never a
// shell line). Nothing without a selected file; false (message shown) when the editor
// could not be started.
bool EditCreatedFile(const NcFilesState& state);
// "Tempo": the cycle-time estimate of the selected created file. Nothing without one.
void EstimateCreatedFile(const NcFilesState& state);

}  // namespace wizard
