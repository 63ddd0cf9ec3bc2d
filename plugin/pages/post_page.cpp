// The NC files page: the files written from the computed passes.
#include "plugin/wizard_sheets.h"

#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "plugin/pages/page_support.h"
#include "post/macro.h"

using namespace ktrhino;
using namespace plugin_pages;

namespace {
constexpr const char* kOldestFileUnlisted = "The list of files created holds ten files: \"%s\" is no longer listed.";
}  // namespace

CPostPP::CPostPP() : CWizardPage(IDD_POST, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) { dx.text(IDC_STEP_CAPTION, m_strStepCaption); });
  on_init([this] { OnInitDialog(); });
  // Choosing an operation is what makes file creation available; the state remembers it so that
  // Show can restore the button.
  on_sel_change(IDC_OPERATIONS, [this] {
    m_state.createEnabled = true;
    enable(IDC_CREATE_CNC_FILE);
  });
  on_sel_change(IDC_MACHINE, [this] { m_state.machine = selection(IDC_MACHINE); });
  on_sel_change(IDC_CREATED_FILES, [this] { m_state.createdSelection = selection(IDC_CREATED_FILES); });
  on_click(IDC_CREATE_CNC_FILE, [this] { OnCreate(); });
  on_click(IDC_EDIT_FILE, [this] {
    // The row is read again at the click, so the command acts on the file selected in the list at
    // that moment.
    m_state.createdSelection = selection(IDC_CREATED_FILES);
    wizard::EditCreatedFile(m_state);
  });
  on_click(IDC_CYCLE_TIME, [this] {
    m_state.createdSelection = selection(IDC_CREATED_FILES);
    wizard::EstimateCreatedFile(m_state);
  });
}

void CPostPP::OnInitDialog() { wizard::FillMachineList(m_state); }

bool CPostPP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::finish);
  // The passes as the calculation left them: a Back and a new Calculate change them.
  wizard::SetComputedPasses(m_state, wizard::ComputedPassNames(doc()));
  wizard::ProposeMachine(m_state, doc());
  Show();
  return true;
}

void CPostPP::Show() {
  clear_items(IDC_MACHINE);
  for (const std::string& m : m_state.machines) add_item(IDC_MACHINE, m);
  set_selection(IDC_MACHINE, m_state.machine);
  // Saved before the list is cleared, since clearing loses the selection.
  const std::vector<int> chosen = selected_items(IDC_OPERATIONS);
  clear_items(IDC_OPERATIONS);
  for (const std::string& p : m_state.passes) add_item(IDC_OPERATIONS, p);
  // Selection is restored by row number, not by name, and rows past the new end are dropped: with
  // rows 1 and 4 chosen and three passes left, only row 1 is selected again.
  for (int row : chosen)
    if (row < item_count(IDC_OPERATIONS)) set_selected(IDC_OPERATIONS, row, true);
  clear_items(IDC_CREATED_FILES);
  for (const CreatedNcFiles::Row& r : m_state.created.rows()) add_item(IDC_CREATED_FILES, r.text);
  set_selection(IDC_CREATED_FILES, m_state.createdSelection);
  // Needs both an earlier choice and a row that was selected when this refresh began.
  enable(IDC_CREATE_CNC_FILE, m_state.createEnabled && !chosen.empty());
  enable(IDC_CREATED_FILES, m_state.createdEnabled);
  enable(IDC_EDIT_FILE, m_state.createdEnabled);
  enable(IDC_CYCLE_TIME, m_state.createdEnabled && m_state.timeEnabled);
  update_data(false);
}

void CPostPP::OnCreate() {
  // A negative index means no machine is selected, and the name is then left empty.
  const std::string machine = m_state.machine >= 0 ? wizard::SelectedMachine(m_state) : std::string();
  wizard::ChosenJobs chosen = wizard::JobsOfSelectedRows(doc(), selected_items(IDC_OPERATIONS));
  // Leaves before the macro is loaded, so there is nothing to free on this path.
  if (chosen.refused || chosen.jobs.empty()) return;
  // The macro is loaded before the jobs are edited. If the user cancels, it is released here;
  // otherwise it stays loaded for writing the file.
  wizard::LoadMachineMacro(machine);
  if (!EditPostJobs(chosen.jobs)) {
    FreeMacroProgram();
    return;
  }
  // A copy, because writing the file changes the list and the comparison below needs the old first
  // row.
  const std::vector<CreatedNcFiles::Row> before = m_state.created.rows();
  wizard::WriteNcFile(doc(), m_state, chosen.jobs, machine);
  // The list holds ten files: an eleventh takes the place of the oldest, and the user
  // is told which one left the list (the file itself stays where it was written).
  if (before.size() == CreatedNcFiles::kMaxRows && m_state.created.rows().front().path != before.front().path)
    win::message_box(win::format(kOldestFileUnlisted, before.front().path.c_str()), {}, win::MB_OK);
  Show();
}
