// The dialogs between the choice of passes and the NC writer: the job list (reorder,
// add macro sections of the loaded macro file, delete, edit a job's tool, feed
// settings), the post settings and the tool edit dialog.
//
//   CPostOperationsDlg dlg;
//   dlg.m_jobs[0] = ...; dlg.m_nJobs = n;      // the chosen passes; macro file loaded
//   if (dlg.DoModal() == win::IDOK) doc.CreateNcFile(dlg.m_jobs.data(), dlg.m_nJobs, machine);
//
// Every DoModal returns win::IDOK or win::IDCANCEL, -1 when the dialog cannot be shown.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/ui/window.h"
#include "post/nc_writer.h"
#include "post/post_text.h"

namespace post_job_dialogs {
inline constexpr int kJobsTemplate = 254;
inline constexpr int kSettingsTemplate = 253;
inline constexpr int kToolTemplate = 268;

// Job list dialog.
inline constexpr int kJobList = 419;
inline constexpr int kMacroList = 425;
inline constexpr int kSpin = 420;
inline constexpr int kInsertMacro = 422;  // "<----------"
inline constexpr int kRemoveRow = 423;    // "---------->"
inline constexpr int kDelete = 3;         // "Elimina"
inline constexpr int kFeeds = 421;        // "Avanzamenti"
inline constexpr int kTools = 439;        // "Utensili"

// Post settings dialog.
inline constexpr int kPlungePct = 414;
inline constexpr int kFullDepthPct = 415;
inline constexpr int kRotaryPct = 416;
inline constexpr int kFromHour = 417;
inline constexpr int kToHour = 418;

// Tool edit dialog.
inline constexpr int kToolDescription = 443;
inline constexpr int kToolNumber = 125;
inline constexpr int kDiameterOffset = 126;
inline constexpr int kLengthOffset = 127;
inline constexpr int kFlutes = 129;
inline constexpr int kFeed = 130;
inline constexpr int kSpeed = 131;
inline constexpr int kInches = 321;  // radios 321, 322: feed units
inline constexpr int kMillimetres = 322;
inline constexpr int kPerTooth = 448;  // radios 448 to 451: feed mode
inline constexpr int kPerSecond = 451;

// Texts.
inline constexpr PostText kAskAutomaticMacro{
    688, "La macro selezionata viene usata automaticamente dal postprocessor.\nInserirla comunque?",
    "The selected macro is used automatically by the post processor.\nInsert it anyway?"};
inline constexpr PostText kMacroRowPrefix{689, "Macro -", "Macro -"};
inline constexpr PostText kJobListFull{
    0, "L'elenco contiene già 20 lavorazioni: eliminarne una prima di aggiungere una macro.",
    "The list already holds 20 jobs: delete one before adding a macro."};
}  // namespace post_job_dialogs

class CPostOperationsDlg : public ui::Window {
 public:
  explicit CPostOperationsDlg(ui::Window* parent = nullptr);
  int DoModal();

  // The jobs, set by the caller before the dialog opens and read back after OK; the
  // rows of the job list always stand for these jobs in this order.
  std::array<PostJob, kMaxPostJobs> m_jobs{};
  int m_nJobs = 0;

 private:
  void OnInitDialog();
  void OnInsertMacro();
  void OnDeleteJob();
  void OnDeltaposSpin(int delta);
  void OnFeeds();
  void OnTools();
  std::string RowText(const PostJob& job) const;

  ui::Window* parentWindow_;
};

// The job list dialog on `jobs` (at most the first kMaxPostJobs); on OK `jobs` becomes
// the dialog's list and the result is true, otherwise `jobs` stays as it was.
bool EditPostJobs(std::vector<PostJob>& jobs);

class CPostSettingsDlg : public ui::Window {
 public:
  explicit CPostSettingsDlg(ui::Window* parent = nullptr);
  int DoModal();

 private:
  void OnOK();

  PostSettings values_;
  ui::Window* parentWindow_;
};

class CToolParamsEditDlg : public ui::Window {
 public:
  // Edits `tool` in place on OK.
  explicit CToolParamsEditDlg(ToolRecord* tool, ui::Window* parent = nullptr);
  int DoModal();

 private:
  void OnInitDialog();
  void OnOK();

  ToolRecord* tool_;
  ui::Window* parentWindow_;
};
