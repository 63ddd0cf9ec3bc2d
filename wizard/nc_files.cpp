/*
 * Turns chosen pass records into NC files and keeps the lists of machines, passes and written
 * files that the step shows. Selected rows become jobs, the jobs go to the document's writer, and
 * a hook in place during the write adds each completed file to the list. Machines are passed
 * around by description, which is looked up again in the post list when the configuration is
 * needed.
 */
#include "wizard/nc_files.h"

#include <algorithm>
#include <cctype>

#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "post/cycle_time.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "post/macro.h"

namespace wizard {

namespace {

// Lists every file the writer completes in the step while it runs.
class ListWrittenFiles : public NcWriterHooks {
 public:
  // Installing the hook hands back the previous one, which is kept to be called after this one and
  // put back by the destructor. The state must outlive this object.
  explicit ListWrittenFiles(NcFilesState& state) : state_(state), previous_(SetNcWriterHooks(this)) {}
  ~ListWrittenFiles() override { SetNcWriterHooks(previous_); }
  ListWrittenFiles(const ListWrittenFiles&) = delete;
  ListWrittenFiles& operator=(const ListWrittenFiles&) = delete;
  void file_written(const std::string& path) override {
    FileWritten(state_, path);
    if (previous_) previous_->file_written(path);
  }

 private:
  NcFilesState& state_;
  NcWriterHooks* previous_;
};

}  // namespace

int FillMachineList(NcFilesState& state) {
  ReadPostList(PostListPath());
  state.machines.clear();
  // Entries without a description are skipped, so a combo index need not match the index in
  // g_postList.
  for (const PostEntry& entry : g_postList)
    if (!entry.description.empty()) state.machines.push_back(entry.description);
  state.machine = state.machines.empty() ? -1 : 0;
  state.createEnabled = false;
  state.createdEnabled = false;
  state.timeEnabled = false;
  return static_cast<int>(state.machines.size());
}

std::string SelectedMachine(const NcFilesState& state) {
  if (state.machine < 0 || state.machine >= static_cast<int>(state.machines.size())) return {};
  return state.machines[static_cast<std::size_t>(state.machine)];
}

void SetComputedPasses(NcFilesState& state, std::vector<std::string> names) { state.passes = std::move(names); }

void ClearNcFilesLists(NcFilesState& state) {
  state.passes.clear();
  state.created.Clear();
  state.createdSelection = -1;
  state.createdEnabled = state.timeEnabled = false;
}

void ProposeMachine(NcFilesState& state, const CKaratoolDoc& doc) {
  bool turnsA = false;
  for (int n = 1; n <= std::min(g_nPassNumber, kMeshOpSlots - 1); ++n)
    turnsA = turnsA || JobKindTurnsA(doc.m_meshOps[static_cast<std::size_t>(n)].type);
  // A selected machine that already has a rotary axis is kept, even when an earlier one in the
  // list has one too.
  if (!turnsA || MachineHasRotaryAxis(SelectedMachine(state))) return;
  for (std::size_t i = 0; i < state.machines.size(); ++i) {
    if (!MachineHasRotaryAxis(state.machines[i])) continue;
    state.machine = static_cast<int>(i);
    return;
  }
}

ChosenJobs JobsOfSelectedRows(CKaratoolDoc& doc, std::vector<int> rows) {
  ChosenJobs chosen;
  std::sort(rows.begin(), rows.end());
  // Duplicates go before the limit is checked, so a row selected twice counts once: rows 4, 1, 4
  // become 1, 4 and give records 2 and 5.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  if (rows.size() > static_cast<std::size_t>(kMaxChosenPasses)) {
    win::message_box(win::format(kTooManyPasses.text.data(), static_cast<int>(rows.size())), {},
                     win::MB_OK | win::MB_ICONWARNING);
    chosen.refused = true;
    return chosen;
  }
  for (int row : rows) {
    const int n = row + 1;
    if (n < 1 || n >= kMeshOpSlots) continue;
    MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(n)];
    // The job points into m_meshOps, so the records must not be removed or replaced while the jobs
    // are in use.
    chosen.jobs.push_back(PostJob{op.type, &op, op.points, {}});
  }
  return chosen;
}

std::string MachineMacroPath(std::string_view machine) {
  const PostEntry* entry = machine.empty() ? nullptr : FindPostEntry(machine);
  if (!entry) return {};
  const MachineConfig config = ReadMachineConfig(PostFolderPath() + entry->fileName);
  return config.macroFile.empty() ? std::string() : PostFolderPath() + config.macroFile;
}

void LoadMachineMacro(std::string_view machine) {
  const std::string path = MachineMacroPath(machine);
  if (!path.empty()) LoadMacroFile(path);
}

bool TimeEstimateAllowed(std::string_view machine) {
  constexpr std::string_view kNoEstimate = "vemark";
  if (machine.size() < kNoEstimate.size()) return true;
  for (std::size_t k = 0; k < kNoEstimate.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(machine[k])) != kNoEstimate[k]) return true;
  return false;
}

// The selection moves to the file just added, so the edit and time commands act on the latest one.
void FileWritten(NcFilesState& state, const std::string& path) { state.createdSelection = state.created.Add(path); }

bool WriteNcFile(CKaratoolDoc& doc, NcFilesState& state, const std::vector<PostJob>& jobs, std::string_view machine) {
  // The block ends the hook's life right after the write, so the previous hook is back before the
  // flags are worked out.
  bool written = false;
  {
    ListWrittenFiles listing(state);
    written = doc.CreateNcFile(jobs.data(), static_cast<int>(jobs.size()), machine);
  }
  // Taken from the list and not from the result, so a failed write leaves the commands usable on
  // files written earlier.
  state.createdEnabled = !state.created.rows().empty();
  state.timeEnabled = state.createdEnabled && TimeEstimateAllowed(machine);
  return written;
}

bool EditCreatedFile(const NcFilesState& state) {
  const std::string path = state.created.PathOf(state.createdSelection);
  // Having nothing selected is not a failure, so false is left to mean that the editor did not
  // start.
  if (path.empty()) return true;
  return StartTextEditor(path);
}

void EstimateCreatedFile(const NcFilesState& state) {
  const std::string path = state.created.PathOf(state.createdSelection);
  if (!path.empty()) EstimateCycleTime(path);
}

}  // namespace wizard
