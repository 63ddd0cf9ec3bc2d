// Jobcast's form: the file list with Add, Ins and Del, Output, the printer text, the
// block size, the progress and Cancel. It runs the output through SendFiles and keeps
// the window alive between blocks.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace jobcast {

class CJobcastApp;

class CJobcastView : public ui::Window {
 public:
  // The block size is read from the profile, the printer text from the printer defaults.
  explicit CJobcastView(CJobcastApp& app);
  // Writes the block size to the profile.
  ~CJobcastView() override;

  // After each new or opened document: the list shows the document's paths.
  void OnInitialUpdate();
  void OnAddFile();
  void OnInsertFile();
  void OnDeleteFile();
  void OnOutput();
  void UpdatePrinterText();
  // Keeps the window alive; returns the cancel request and clears it.
  bool PumpMessages();
  // The controls into the members; false (after a message) when the block size is
  // refused, which keeps its previous value.
  bool ReadControls();
  // The members into the controls.
  void ShowMembers();
  // The Cancel command: counts as handled only while an output runs.
  bool OnCancelCommand();

  int m_BlockSize;
  std::string m_printerText;
  std::string m_percentText;
  int m_printing = 0;
  int m_cancelRequest = 0;

 private:
  void Lock(bool on);
  std::string PathOf(const std::string& chosen) const;

  CJobcastApp& app_;
};

}  // namespace jobcast
