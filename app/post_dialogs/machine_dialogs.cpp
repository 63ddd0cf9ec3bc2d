/*
 * Runs three modal dialogs: one edits a machine's configuration file, one takes the entry of a new
 * machine, one arranges the machine list. The configuration dialog loads the file into text
 * members, exchanges them with its controls through update_data and writes them to a file chosen
 * at OK. The list dialog works directly on the shared g_postList, whose rows must stay in step
 * with the list box, and opens the entry dialog for each addition. A failed write shows a message
 * and leaves the dialog open.
 */
#include "app/post_dialogs/machine_dialogs.h"

#include <filesystem>

#include "platform/ui/services.h"
#include "platform/ui/table_text.h"
#include "platform/win/numbers.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "model/document.h"

using namespace machine_dialogs;

namespace {

void info(const PostText& text) { ui::message_box(PostDialogText(text), {}, win::MB_OK | win::MB_ICONINFORMATION); }

// The looked-up text serves as the format string, so a text passed here needs exactly one %s,
// which receives detail.
void stop(const PostText& text, const std::string& detail) {
  ui::message_box(win::format(PostDialogText(text).c_str(), detail.c_str()), {}, win::MB_OK | win::MB_ICONSTOP);
}

std::string file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Strips spaces and tabs only; "  a b " has its first kept character at 2 and its last at 4,
// giving the 3 characters "a b". A blank text returns early, before npos could reach substr.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string PostDialogText(const PostText& text) { return ui::table_text(text.id, PostTextOf(text)); }

// ---- Machine configuration

CMachineConfigDlg::CMachineConfigDlg(ui::Window* parent) : ui::Window(kConfigTemplate), parentWindow_(parent) {
  // update_data(true) fills the members from the controls through this map, update_data(false)
  // does the reverse. Only the shown axis has controls; m_strAxes is outside the map and must be
  // kept up to date by hand.
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kExtension, m_strExtension);
    dx.text(kMacroFile, m_strMacroFile);
    dx.text(kDelimiter, m_strDelimiter);
    dx.check(kUseBlockNumbers, m_bUseBlockNumbers);
    dx.check(kUseCoolant, m_bUseCoolant);
    dx.text(kCoreMillFeedrate, m_strCoreMillFeedrate);
    dx.text(kCoreCavityDepth, m_strCoreCavityDepth);
    dx.text(kSecondaryFile, m_strSecondaryFile);
    dx.radio(kAxisX, m_nAxis);
    dx.text(kAxisLetter, m_strAxisLetter);
    dx.text(kAxisMultiplier, m_strAxisMultiplier);
  });
  on_init([this] { OnInitDialog(); });
  // Relies on the four radio ids being consecutive: 485 - 483 gives axis 2, Z.
  for (int id = kAxisX; id <= kAxisA; ++id) on_click(id, [this, id] { OnAxis(id - kAxisX); });
  on_click(kBrowseMacro, [this] { OnBrowseMacro(); });
  on_click(kBrowseSecondary, [this] { OnBrowseSecondary(); });
  on_ok([this] { OnOK(); });
}

int CMachineConfigDlg::DoModal() { return run_modal(parentWindow_); }

void CMachineConfigDlg::OnInitDialog() {
  set_caption(m_strTitle);
  const MachineConfig c = ReadMachineConfig(m_strPath);
  m_strExtension = c.extension;
  m_strMacroFile = c.macroFile;
  m_strDelimiter = c.delimiter;
  // Any nonzero number switches the flag on, and OnOK writes it back as "1", so a "2" in the file
  // doesn't survive saving.
  m_bUseBlockNumbers = win::parse_int(c.useBlockNumbers) != 0;
  m_bUseCoolant = win::parse_int(c.useCoolant) != 0;
  m_strCoreMillFeedrate = c.coreMillFeedrate;
  m_strCoreCavityDepth = c.coreCavityDepth;
  m_strSecondaryFile = c.secondaryFile;
  for (std::size_t axis = 0; axis < m_strAxes.size(); ++axis)
    m_strAxes[axis] = {c.axisLetters[axis], c.axisMultipliers[axis]};
  // The caller may preset the axis to show first; a value outside the four rows falls back to X
  // before it is used as an index.
  if (m_nAxis < 0 || m_nAxis > 3) m_nAxis = 0;
  m_strAxisLetter = m_strAxes[static_cast<std::size_t>(m_nAxis)][0];
  m_strAxisMultiplier = m_strAxes[static_cast<std::size_t>(m_nAxis)][1];
  update_data(false);
}

// Going from X to Z stores the edits in row 0, then loads row 2; the store must come before
// m_nAxis changes, or X's texts would land in Z's row.
void CMachineConfigDlg::OnAxis(int axis) {
  // What the edits hold belongs to the axis shown so far.
  m_strAxes[static_cast<std::size_t>(m_nAxis)] = {text(kAxisLetter), text(kAxisMultiplier)};
  m_nAxis = axis;
  m_strAxisLetter = m_strAxes[static_cast<std::size_t>(axis)][0];
  m_strAxisMultiplier = m_strAxes[static_cast<std::size_t>(axis)][1];
  // Sets just these two edits: update_data(false) would also overwrite whatever was typed in the
  // other fields since the last exchange.
  set_text(kAxisLetter, m_strAxisLetter);
  set_text(kAxisMultiplier, m_strAxisMultiplier);
}

void CMachineConfigDlg::BrowseInto(std::string& member, std::string filter) {
  // Collects typed text first, because the closing update_data(false) rewrites every mapped
  // control from the members. On cancel the member keeps what was typed.
  update_data(true);
  ui::FileDialogRequest request;
  request.filter = std::move(filter);
  request.folder = PostFolderPath();
  const auto chosen = ui::choose_file(request);
  if (chosen) member = file_name_of(*chosen);
  update_data(false);
}

void CMachineConfigDlg::OnBrowseMacro() { BrowseInto(m_strMacroFile, std::string(kMacroFilter)); }

void CMachineConfigDlg::OnBrowseSecondary() { BrowseInto(m_strSecondaryFile, PostDialogText(kProgramFilter)); }

void CMachineConfigDlg::OnOK() {
  update_data(true);
  // The exchange has filled only the two texts of the shown axis, so they go back into the table
  // before all four rows are saved.
  m_strAxes[static_cast<std::size_t>(m_nAxis)] = {m_strAxisLetter, m_strAxisMultiplier};
  ui::FileDialogRequest request;
  request.save = true;
  request.filter = std::string(kMachineFilter);
  request.default_ext = "cfg";
  request.folder = PostFolderPath();
  request.file_name = m_strTitle;
  request.overwrite_prompt = true;
  const auto path = ui::choose_file(request);
  if (!path) return;  // the dialog stays open with its values

  MachineConfig c;
  c.extension = m_strExtension;
  c.macroFile = m_strMacroFile;
  c.delimiter = m_strDelimiter;
  c.useBlockNumbers = m_bUseBlockNumbers ? "1" : "0";
  c.useCoolant = m_bUseCoolant ? "1" : "0";
  c.coreMillFeedrate = m_strCoreMillFeedrate;
  c.coreCavityDepth = m_strCoreCavityDepth;
  c.secondaryFile = m_strSecondaryFile;
  for (std::size_t axis = 0; axis < m_strAxes.size(); ++axis) {
    c.axisLetters[axis] = m_strAxes[axis][0];
    c.axisMultipliers[axis] = m_strAxes[axis][1];
  }
  std::string reason;
  // The target is the user's choice and may differ from m_strPath, the file the values were read
  // from; both are passed on.
  if (!WriteMachineConfig(*path, c, m_strPath, &reason)) {
    stop(kConfigNotSaved, reason.empty() ? *path : *path + "\n" + reason);
    return;
  }
  end(win::IDOK);
}

// ---- New machine of the list

CAddMachineDlg::CAddMachineDlg(ui::Window* parent) : ui::Window(kAddTemplate), parentWindow_(parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kAddDescription, m_strDescription);
    dx.text(kAddFile, m_strFileName);
  });
  on_click(kAddBrowse, [this] { OnBrowse(); });
  on_ok([this] { OnOK(); });
}

int CAddMachineDlg::DoModal() { return run_modal(parentWindow_); }

void CAddMachineDlg::OnBrowse() {
  ui::FileDialogRequest request;
  request.filter = std::string(kMachineFilter);
  request.folder = PostFolderPath();
  // Goes straight into the control, leaving a typed description alone; the member receives it when
  // OnOK exchanges.
  if (const auto chosen = ui::choose_file(request)) set_text(kAddFile, file_name_of(*chosen));
}

void CAddMachineDlg::OnOK() {
  update_data(true);
  // Trimming precedes the checks, so outer blanks don't count towards the length, and the caller
  // finds the trimmed texts in the members. size() counts bytes.
  m_strDescription = trimmed(m_strDescription);
  m_strFileName = trimmed(m_strFileName);
  // The list keeps 39 characters of each; a longer text would be cut into another one.
  if (m_strDescription.empty() || m_strDescription.size() > kPostTextMax) {
    info(kDescriptionInvalid);
    return;
  }
  // A plain file name of the "Post Processors" folder.
  if (m_strFileName.empty() || m_strFileName.size() > kPostTextMax ||
      m_strFileName.find_first_of("/\\") != std::string::npos || m_strFileName == "." || m_strFileName == "..") {
    info(kFileNameInvalid);
    return;
  }
  end(win::IDOK);
}

// ---- Machine list

CMachineListDlg::CMachineListDlg(ui::Window* parent) : ui::Window(kListTemplate), parentWindow_(parent) {
  on_init([this] { OnInitDialog(); });
  on_click(kAdd, [this] { OnAdd(); });
  on_click(kRemove, [this] { OnRemove(); });
  on_delta(kSpin, [this](int delta) { OnDeltaposSpin(delta); });
  on_ok([this] { OnOK(); });
}

int CMachineListDlg::DoModal() { return run_modal(parentWindow_); }

void CMachineListDlg::OnInitDialog() {
  clear_items(kList);
  const int used = ReadPostList(PostListPath());
  // Box row n stands for g_postList[n]; adding, removing and moving all depend on this match.
  for (int row = 0; row < used; ++row) add_item(kList, g_postList[static_cast<std::size_t>(row)].description);
  if (used > 0) set_selection(kList, 0);
}

void CMachineListDlg::OnAdd() {
  if (PostListCount() >= kPostListRows) {
    info(kListFull);
    return;
  }
  CAddMachineDlg dlg(this);
  if (dlg.DoModal() != win::IDOK) return;
  // The box gains its line only if the list accepted the row, which keeps the indexes aligned.
  if (AppendPostRow(dlg.m_strDescription, dlg.m_strFileName)) add_item(kList, dlg.m_strDescription);
}

void CMachineListDlg::OnRemove() {
  const int row = selection(kList);
  if (row < 0) return;
  remove_item(kList, row);
  // Changes the list in memory; the file is written only at OK.
  RemovePostRow(row);
}

void CMachineListDlg::OnDeltaposSpin(int delta) {
  const int row = selection(kList);
  const int other = row + (delta > 0 ? 1 : -1);
  // Without a selection row is -1, and a positive delta would make other 0, a valid row, so row
  // needs its own test.
  if (row < 0 || delta == 0 || other < 0 || other >= PostListCount()) return;
  SwapPostRows(row, other);
  remove_item(kList, row);
  // After the swap the moved machine sits at other: with row 2 and delta 1, its line leaves
  // position 2 and returns at 3. Selecting it again lets repeated spins carry the same machine on.
  insert_item(kList, other, g_postList[static_cast<std::size_t>(other)].description);
  set_selection(kList, other);
}

void CMachineListDlg::OnOK() {
  const std::string path = PostListPath();
  if (!WritePostList(path)) {
    stop(kListNotSaved, path);
    return;
  }
  end(win::IDOK);
}
