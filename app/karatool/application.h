// The application object of the desktop program: start-up, the commands the
// application answers, idle processing and the hand-over from a later start. It
// knows no toolkit: the Qt entry creates it, runs its event loop around it and
// raises the window when asked.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/core_services.h"
#include "app/karatool/karatool_app.h"
#include "app/karatool/main_frame.h"
#include "app/view/karatool_view.h"
#include "app/view/view_commands.h"
#include "app/view/view_hooks.h"
#include "model/document.h"
#include "platform/win/state_reset.h"

namespace karatool {

// The document's calls to the frame (the view answers its own; the file dialogs, the
// cycle-time estimate and the machine dialogs are the shared ones).
class FrameHooks : public CoreDocumentHooks {
 public:
  explicit FrameHooks(CMainFrame& frame) : frame_(frame) {}
  void show_step_view(int step) override { frame_.ShowStepView(step); }
  void clear_operation_tree() override;
  void set_wait_cursor(bool wait) override;
  // The model step's size read-outs.
  void show_model_size(const std::string& x, const std::string& y, const std::string& z) override;

 private:
  CMainFrame& frame_;
  std::unique_ptr<ui::WaitCursor> wait_;
};

class CKaratoolApp {
 public:
  CKaratoolApp();
  ~CKaratoolApp();
  CKaratoolApp(const CKaratoolApp&) = delete;
  CKaratoolApp& operator=(const CKaratoolApp&) = delete;

  // Start-up after the single-instance guard let this copy run: the frame with its
  // views, a new document, the command line (args without the program name), the
  // window shown maximised and the model named first opened. False when the frame
  // could not be created (the program ends).
  bool InitInstance(const std::vector<std::string>& args);
  // Keeps the command states of the frame and its floating bars current; moves no
  // activation.
  void OnIdle();
  // A later start handed its arguments over: the model it names replaces the
  // current one (when it can be read); then the window is raised. While a long task
  // runs (a load, a calculation, an NC write) the request waits for it to end.
  void OnRequest(const std::vector<std::string>& args);
  // The requests that waited for a long task: run now, unless one still runs.
  void RunWaitingRequests();
  bool HasWaitingRequests() const { return !waiting_.empty(); }
  // The toolkit's way of raising the frame (restored, on top, active).
  void SetRaiseHandler(std::function<void()> raise) { raise_ = std::move(raise); }

  // Opens the first stored parameter as an STL model; true when it was read.
  bool OpenCommandLineModel();

  void OnAppAbout();
  // 34101 "Preferenze": the preferences dialog (RunPreferences); disabled while a
  // calculation runs.
  void OnPreferences();
  void OnHelpFile();
  void OnFileNew();
  void OnFileOpen();
  // Print setup (57606): the toolkit's printer dialog; the queue chosen is the one
  // print and print preview use.
  void OnFilePrintSetup();

  CKaratoolDoc& Document() { return *doc_; }
  CKaratoolView& View() { return *view_; }
  CMainFrame& Frame() { return *frame_; }
  RecentFileList& RecentFiles() { return recent_; }
  // The document's hooks of the program: the view's, then the frame's.
  DocumentHooks& Hooks() { return *hooks_; }
  const CKaratoolCommandLineInfo& CommandLine() const { return cmdInfo_; }
  // The frame was closed (the program ends).
  bool Closed() const { return !frame_ || !frame_->is_open(); }

 private:
  // A new document, then the step views back to their start state.
  void NewDocument();
  // Another model opened: its passes gone, the step views at their start, step 1 shown.
  void RestartWizard();
  void BindCommands();
  // Keeps a request that arrived while a long task runs, to run once it has ended:
  // the task's window events must not replace the model it is working on. True when
  // the request was kept.
  bool DeferRequest(const std::vector<std::string>& args);

  std::unique_ptr<CKaratoolDoc> doc_;
  std::unique_ptr<CKaratoolView> view_;
  std::unique_ptr<CMainFrame> frame_;
  std::unique_ptr<FrameHooks> frameHooks_;
  std::unique_ptr<ViewDocumentHooks> hooks_;
  // Interactive editing: the view's commands and the command bar's window.
  std::unique_ptr<CViewCommands> commands_;
  std::unique_ptr<ViewCommandBar> commandBar_;
  DocumentHooks* previousHooks_ = nullptr;
  CKaratoolCommandLineInfo cmdInfo_;
  RecentFileList recent_;
  std::function<void()> raise_;
  std::deque<std::vector<std::string>> waiting_;
};

// The desktop program's process-wide values; g_hMainWnd, g_bCmdLineParams and
// g_bSmallButtons are references into it.
struct ProgramState {
  CMainFrame* mainWnd = nullptr;   // the main window once the frame exists (null before and after)
  std::uint8_t cmdLineParams = 0;  // 1 when at least one command-line parameter was stored
  int smallButtons = 0;            // 1 while the main toolbar's buttons are small
  void reset() { *this = ProgramState{}; }
};

extern ProgramState g_program;
extern CMainFrame*& g_hMainWnd;

// Puts the desktop program's values back as the program starts (g_program.reset()).
// They outlive a document: the frame does.
void ResetProgramState();
inline constexpr StateReset kProgramReset{&ResetProgramState, nullptr};

}  // namespace karatool
