/*
 * Lets the user arrange the jobs of an NC run and change the feed settings and tools they use.
 * EditPostJobs copies a vector into the job list dialog, runs it and copies the result back on OK.
 * Inside that dialog each handler changes the job array and the visible list together, since a row
 * number is also the index of its job. The settings and tool dialogs open from it and write to
 * g_post.settings and to the operation's own tool when their OK is pressed, whatever the job list
 * returns later.
 */
#include "app/post_dialogs/post_job_dialogs.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/post_dialogs/machine_dialogs.h"
#include "platform/ui/services.h"
#include "platform/win/numbers.h"
#include "post/macro.h"

using namespace post_job_dialogs;

namespace {

// The first sections of a macro file are run by the writer itself and not offered.
constexpr int kAutomaticSections = 4;
// A section from index 4 on can still bear one of these names, so OnInsertMacro asks before it
// adds such a macro. The spelling must be upper case to match the list.
constexpr const char* kAutomaticNames[] = {"START", "STOP", "TOOL", "NOTOOL"};

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented letters can have in a signed char.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// ---- Job list

CPostOperationsDlg::CPostOperationsDlg(ui::Window* parent) : ui::Window(kJobsTemplate), parentWindow_(parent) {
  on_init([this] { OnInitDialog(); });
  on_click(kInsertMacro, [this] { OnInsertMacro(); });
  // Both buttons take the job away with its row, so that rows and jobs never part.
  on_click(kRemoveRow, [this] { OnDeleteJob(); });
  on_click(kDelete, [this] { OnDeleteJob(); });
  on_delta(kSpin, [this](int delta) { OnDeltaposSpin(delta); });
  on_click(kFeeds, [this] { OnFeeds(); });
  on_click(kTools, [this] { OnTools(); });
}

int CPostOperationsDlg::DoModal() { return run_modal(parentWindow_); }

// A job without an operation gives an empty text and still gets its row, which keeps the row
// numbers equal to the job indexes.
std::string CPostOperationsDlg::RowText(const PostJob& job) const {
  if (job.kind == kPostJobMacro) return PostDialogText(kMacroRowPrefix) + job.section;
  return job.operation ? job.operation->name : std::string();
}

void CPostOperationsDlg::OnInitDialog() {
  // m_nJobs is public and set by the caller, so it is brought into the array's range before it is
  // used to index m_jobs.
  m_nJobs = std::clamp(m_nJobs, 0, kMaxPostJobs);
  clear_items(kMacroList);
  for (int i = kAutomaticSections; i < g_macroCount; ++i) {
    std::string& name = g_macroTable[i].name;
    // The name is a reference into g_macroTable, so the upper case form stays there after the
    // dialog closes. With six sections loaded, indexes 4 and 5 are listed.
    name = upper(name);  // the run finds sections in any case
    add_item(kMacroList, name);
  }
  clear_items(kJobList);
  for (int i = 0; i < m_nJobs; ++i) add_item(kJobList, RowText(m_jobs[static_cast<std::size_t>(i)]));
  if (item_count(kMacroList) > 0) set_selection(kMacroList, 0);
  if (item_count(kJobList) > 0) set_selection(kJobList, 0);
}

void CPostOperationsDlg::OnInsertMacro() {
  const int row = selection(kMacroList);
  if (row < 0) return;
  const std::string name = item(kMacroList, row);
  if (m_nJobs >= kMaxPostJobs) {
    ui::message_box(PostDialogText(kJobListFull), {}, win::MB_OK | win::MB_ICONINFORMATION);
    return;
  }
  // A plain comparison is enough because OnInitDialog put the list names in upper case.
  const bool automatic = std::any_of(std::begin(kAutomaticNames), std::end(kAutomaticNames),
                                     [&](const char* n) { return name == n; });
  if (automatic &&
      ui::message_box(PostDialogText(kAskAutomaticMacro), {}, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) {
    return;
  }
  // The macro goes to the end whatever row is selected: with 3 jobs it takes index 3 and the count
  // becomes 4. The full-list test above keeps this index inside the array.
  PostJob& job = m_jobs[static_cast<std::size_t>(m_nJobs++)];
  job = PostJob{kPostJobMacro, nullptr, nullptr, name};
  add_item(kJobList, RowText(job));
}

void CPostOperationsDlg::OnDeleteJob() {
  const int row = selection(kJobList);
  if (row < 0 || row >= m_nJobs) return;
  remove_item(kJobList, row);
  // Closes the gap in the array as the list did. With 5 jobs and row 1 removed, jobs 2 to 4 move
  // to 1 to 3, slot 4 is blanked and row 1 is selected again.
  std::move(m_jobs.begin() + row + 1, m_jobs.begin() + m_nJobs, m_jobs.begin() + row);
  m_jobs[static_cast<std::size_t>(--m_nJobs)] = PostJob{};
  if (m_nJobs > 0) set_selection(kJobList, std::min(row, m_nJobs - 1));
}

// The sign of delta gives the direction, positive being down, and its size is ignored. A move past
// either end is dropped.
void CPostOperationsDlg::OnDeltaposSpin(int delta) {
  const int row = selection(kJobList);
  const int other = row + (delta > 0 ? 1 : -1);
  if (row < 0 || delta == 0 || other < 0 || other >= m_nJobs) return;
  // The swap comes before the list is changed, because the inserted row takes its text from the
  // job at its new index.
  std::swap(m_jobs[static_cast<std::size_t>(row)], m_jobs[static_cast<std::size_t>(other)]);
  remove_item(kJobList, row);
  insert_item(kJobList, other, RowText(m_jobs[static_cast<std::size_t>(other)]));
  set_selection(kJobList, other);
}

void CPostOperationsDlg::OnFeeds() {
  CPostSettingsDlg dlg(this);
  dlg.DoModal();
}

void CPostOperationsDlg::OnTools() {
  const int row = selection(kJobList);
  if (row < 0 || row >= m_nJobs) return;
  PostJob& job = m_jobs[static_cast<std::size_t>(row)];
  // Macro jobs have no tool to edit, and a job without an operation has none to point to.
  if (job.kind == kPostJobMacro || !job.operation) return;
  CToolParamsEditDlg dlg(&job.operation->tool, this);
  dlg.DoModal();
}

// ---- Post settings

CPostSettingsDlg::CPostSettingsDlg(ui::Window* parent)
    : ui::Window(kSettingsTemplate), values_(g_post.settings), parentWindow_(parent) {
  // The fields are bound to values_, a copy taken when the dialog was built, so cancelling leaves
  // g_post.settings as it was.
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kPlungePct, values_.plungeFeedPct, "%.1f");
    dx.text(kFullDepthPct, values_.fullDepthFeedPct, "%.1f");
    dx.text(kRotaryPct, values_.rotaryFeedPct, "%.1f");
    dx.text(kFromHour, values_.fromHour, "%.1f");
    dx.text(kToHour, values_.toHour, "%.1f");
  });
  on_ok([this] { OnOK(); });
}

int CPostSettingsDlg::DoModal() { return run_modal(parentWindow_); }

void CPostSettingsDlg::OnOK() {
  // The fields must be read into values_ first, or the old copy would be stored back.
  update_data(true);
  g_post.settings = values_;
  end(win::IDOK);
}

// ---- Tool of a job

CToolParamsEditDlg::CToolParamsEditDlg(ToolRecord* tool, ui::Window* parent)
    : ui::Window(kToolTemplate), tool_(tool), parentWindow_(parent) {
  on_init([this] { OnInitDialog(); });
  on_ok([this] { OnOK(); });
}

// A null tool never gets as far as a window, so OnInitDialog and OnOK can use tool_ without a
// test.
int CToolParamsEditDlg::DoModal() { return tool_ ? run_modal(parentWindow_) : -1; }

void CToolParamsEditDlg::OnInitDialog() {
  const ToolRecord& t = *tool_;
  set_text(kToolDescription, ToolTextView(t.description));
  set_text(kToolNumber, ToolTextView(t.toolNumber));
  set_text(kDiameterOffset, ToolTextView(t.diameterOffset));
  set_text(kLengthOffset, ToolTextView(t.lengthOffset));
  set_text(kFlutes, win::format("%d", t.flutes));
  set_text(kFeed, ToolTextView(t.feed));
  set_text(kSpeed, ToolTextView(t.speed));
  check_radio(kInches, kMillimetres, t.feedUnits != 0 ? kMillimetres : kInches);
  // A mode outside the range leaves the four radios unchecked, and OnOK then keeps the stored
  // mode. A mode of 2 checks radio 450, read back as 450 - 448 = 2.
  if (t.feedMode >= FEED_PER_TOOTH && t.feedMode <= FEED_PER_SECOND) {
    check_radio(kPerTooth, kPerSecond, kPerTooth + t.feedMode);
  }
}

void CToolParamsEditDlg::OnOK() {
  // The description is not written back, as it is shown in a static control.
  ToolRecord& t = *tool_;
  SetToolText(t.toolNumber, text(kToolNumber));
  SetToolText(t.diameterOffset, text(kDiameterOffset));
  SetToolText(t.lengthOffset, text(kLengthOffset));
  SetToolText(t.feed, text(kFeed));
  SetToolText(t.speed, text(kSpeed));
  t.flutes = win::parse_int(text(kFlutes));
  t.feedUnits = checked_radio(kInches, kMillimetres) == kMillimetres ? 1 : 0;
  if (const int mode = checked_radio(kPerTooth, kPerSecond)) t.feedMode = mode - kPerTooth;
  end(win::IDOK);
}

bool EditPostJobs(std::vector<PostJob>& jobs) {
  CPostOperationsDlg dlg;
  const std::size_t n = std::min(jobs.size(), dlg.m_jobs.size());
  std::copy_n(jobs.begin(), n, dlg.m_jobs.begin());
  dlg.m_nJobs = static_cast<int>(n);
  if (dlg.DoModal() != win::IDOK) return false;
  // A vector longer than the array comes back cut to the array's size after OK, since the extra
  // jobs never entered the dialog.
  jobs.assign(dlg.m_jobs.begin(), dlg.m_jobs.begin() + std::clamp(dlg.m_nJobs, 0, kMaxPostJobs));
  return true;
}
