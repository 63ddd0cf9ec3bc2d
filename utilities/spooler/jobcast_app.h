// Jobcast's application: start-up (saved printer, command line, the frame window
// around the form), the document, the frame's commands, the printer selection, the
// recent files and the exit.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/spool/spooler.h"
#include "utilities/spooler/jobcast_doc.h"
#include "utilities/spooler/jobcast_frame.h"
#include "utilities/spooler/jobcast_profile.h"
#include "utilities/spooler/jobcast_texts.h"
#include "utilities/spooler/printer_choice.h"

namespace jobcast {

class CJobcastView;

class CJobcastApp {
 public:
  CJobcastApp(spool::Spooler& spooler, JobcastProfile profile, Language language);
  ~CJobcastApp();

  // Start-up: the recent files and the saved printer are read, the frame window and
  // its form are created and shown. False when the window could not be created.
  bool InitInstance();
  // The command line: "/p" and "/pt" output the file at once and ask to close; a file
  // name opens it; nothing starts a new document. False when start-up fails.
  bool ProcessCommandLine(const std::vector<std::string>& args);
  // Saves the printer and the recent files; closes the frame and the form (which saves
  // the block size).
  void ExitInstance();

  // The frame's commands (after its input filter); false when none handles it.
  bool OnCommand(int id);
  // Files dropped on the window: each is opened in turn; ignored while input is off.
  void OnDropFiles(const std::vector<std::string>& paths);
  // False for an empty path or a file the document could not open.
  bool OpenDocumentFile(const std::string& path);
  void OnFileNew();
  void DoPrintSetup();
  void OnAppAbout();

  std::optional<PrinterNames> GetPrinterDefaults() { return choice_.GetPrinterDefaults(spooler_); }

  // "name - Jobcast".
  std::string title() const;
  bool close_requested() const { return closeRequested_; }
  bool accepts_files() const { return acceptFiles_; }
  bool toolbar_visible() const { return toolbar_; }
  bool status_bar_visible() const { return statusBar_; }

  spool::Spooler& spooler() { return spooler_; }
  const JobcastProfile& profile() const { return profile_; }
  const JobcastTexts& texts() const { return texts_; }
  CJobcastDoc& doc() { return doc_; }
  CMainFrame& frame() { return frame_; }
  CJobcastView& view() { return *view_; }
  PrinterChoice& printer_choice() { return choice_; }
  RecentFileList& recent() { return recent_; }

 private:
  // The title, the recent files or the bars changed: the frame shows them.
  void changed();

  spool::Spooler& spooler_;
  JobcastProfile profile_;
  const JobcastTexts& texts_;
  CJobcastDoc doc_;
  CMainFrame frame_;
  PrinterChoice choice_;
  RecentFileList recent_;
  std::unique_ptr<CJobcastView> view_;
  std::string docTitle_;
  bool closeRequested_ = false;
  bool acceptFiles_ = false;
  bool toolbar_ = true;
  bool statusBar_ = true;
};

}  // namespace jobcast
