// The machine dialogs: the configuration of one machine (a ".cfg" file), the entry of a
// new machine of the machine list, and the machine list itself. Shared by the program
// and the plug-in, which installs its own (English) templates and strings.
//
//   CMachineConfigDlg dlg;
//   dlg.m_strTitle = "mill.cfg";
//   dlg.m_strPath = "<program folder>/Post Processors/mill.cfg";
//   dlg.DoModal();
//
//   CMachineListDlg list;
//   list.DoModal();   // OK writes "KaratoolPost.txt"
//
// Every DoModal returns win::IDOK or win::IDCANCEL, -1 when the dialog cannot be shown.
#pragma once

#include <array>
#include <string>

#include "platform/ui/window.h"
#include "post/post_text.h"

namespace machine_dialogs {
// Templates.
inline constexpr int kConfigTemplate = 266;
inline constexpr int kAddTemplate = 265;
inline constexpr int kListTemplate = 264;

// Configuration dialog.
inline constexpr int kExtension = 478;
inline constexpr int kMacroFile = 480;
inline constexpr int kBrowseMacro = 492;
inline constexpr int kCoreCavityDepth = 479;
inline constexpr int kCoreMillFeedrate = 481;
inline constexpr int kDelimiter = 482;
inline constexpr int kUseBlockNumbers = 490;
inline constexpr int kUseCoolant = 491;
inline constexpr int kAxisX = 483;  // radios 483 to 486: X, Y, Z, rotary
inline constexpr int kAxisA = 486;
inline constexpr int kAxisLetter = 489;
inline constexpr int kAxisMultiplier = 487;
inline constexpr int kSecondaryFile = 488;
inline constexpr int kBrowseSecondary = 477;

// Add dialog.
inline constexpr int kAddDescription = 128;
inline constexpr int kAddFile = 477;
inline constexpr int kAddBrowse = 476;

// List dialog.
inline constexpr int kList = 164;
inline constexpr int kSpin = 420;
inline constexpr int kAdd = 475;
inline constexpr int kRemove = 423;

// Texts.
inline constexpr PostText kDescriptionInvalid{708, "La descrizione deve essere valida.", "Description must be valid."};
inline constexpr PostText kFileNameInvalid{709, "Il nome file deve essere valido.", "Filename must be valid."};
inline constexpr PostText kListFull{0,
                                    "L'elenco contiene già 100 macchine: rimuoverne una prima di aggiungerne un'altra.",
                                    "The list already holds 100 machines: remove one before adding another."};
inline constexpr PostText kListNotSaved{0, "Impossibile salvare l'elenco delle macchine:\n%s",
                                        "Can't save the machine list:\n%s"};
inline constexpr PostText kConfigNotSaved{0, "Impossibile salvare la configurazione macchina:\n%s",
                                          "Can't save the machine configuration:\n%s"};
inline constexpr PostText kProgramFilter{0, "Tutti i programmi (*)|*|*.exe File (*.exe)|*.exe||",
                                         "All programs (*)|*|*.exe File (*.exe)|*.exe||"};
}  // namespace machine_dialogs

// A text of the installed string table, or the flavour's own when it has none.
std::string PostDialogText(const PostText& text);

class CMachineConfigDlg : public ui::Window {
 public:
  explicit CMachineConfigDlg(ui::Window* parent = nullptr);
  int DoModal();

  std::string m_strExtension;
  std::string m_strMacroFile;
  std::string m_strDelimiter;
  int m_bUseBlockNumbers = 0;
  int m_bUseCoolant = 0;
  std::string m_strCoreMillFeedrate;
  std::string m_strCoreCavityDepth;
  std::string m_strSecondaryFile;
  int m_nAxis = 0;  // the axis shown: 0 X, 1 Y, 2 Z, 3 A
  std::string m_strAxisLetter;
  std::string m_strAxisMultiplier;
  // Letter and multiplier texts of X, Y, Z and A.
  std::array<std::array<std::string, 2>, 4> m_strAxes;
  std::string m_strTitle;  // window title and proposed file name
  std::string m_strPath;   // the file read

 private:
  void OnInitDialog();
  void OnAxis(int axis);
  void OnBrowseMacro();
  void OnBrowseSecondary();
  void OnOK();
  // Shows an open-file dialog in "Post Processors"; the chosen name without its folder
  // goes into `member`.
  void BrowseInto(std::string& member, std::string filter);

  ui::Window* parentWindow_;
};

class CAddMachineDlg : public ui::Window {
 public:
  explicit CAddMachineDlg(ui::Window* parent = nullptr);
  int DoModal();

  std::string m_strDescription;
  std::string m_strFileName;

 private:
  void OnBrowse();
  void OnOK();

  ui::Window* parentWindow_;
};

class CMachineListDlg : public ui::Window {
 public:
  explicit CMachineListDlg(ui::Window* parent = nullptr);
  int DoModal();

 private:
  void OnInitDialog();
  void OnAdd();
  void OnRemove();
  void OnDeltaposSpin(int delta);
  void OnOK();

  ui::Window* parentWindow_;
};
