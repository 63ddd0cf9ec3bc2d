/*
 * Assembles the program from document, view, frame and commands, and carries out the commands that
 * replace the document. The constructor installs global hooks and dialogs, which the destructor
 * takes out again; InitInstance then creates the windows, starts an empty document and opens a
 * model given on the command line. New, Open and requests from outside share one path: ask about
 * unsaved work, replace the model, restart the wizard. Requests that arrive during a long task are
 * queued and replayed by RunWaitingRequests.
 */
#include "app/karatool/application.h"

#include <algorithm>

#include "app/common/tool_dialog.h"
#include "app/karatool/program_dialogs.h"
#include "app/karatool/program_resets.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "app/view/operation_tree.h"
#include "model/document_hooks.h"
#include "model/wizard_state.h"
#include "platform/ui/services.h"
#include "platform/win/progress.h"
#include "wizard/calculation.h"
#include "wizard/step_views.h"
#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/side_bars.h"

namespace karatool {

ProgramState g_program;
// These names are references into g_program, so resetting that one object resets them as well.
CMainFrame*& g_hMainWnd = g_program.mainWnd;
std::uint8_t& g_bCmdLineParams = g_program.cmdLineParams;
int& g_bSmallButtons = g_program.smallButtons;

void ResetProgramState() { g_program.reset(); }

void FrameHooks::clear_operation_tree() {
  if (g_pOperationTreeDlg) g_pOperationTreeDlg->ClearTree();
}

void FrameHooks::set_wait_cursor(bool wait) {
  // Calls are not counted: a second true keeps the existing cursor, and a single false ends it.
  if (wait && !wait_) wait_ = std::make_unique<ui::WaitCursor>();
  if (!wait) wait_.reset();
}

void FrameHooks::show_model_size(const std::string& x, const std::string& y, const std::string& z) {
  if (g_pSideBar) g_pSideBar->ShowModelSize(x, y, z);
}

namespace {

// The dialogs of the tool and NC files steps.
void InstallPassStepDialogs() {
  g_passStepDialogs.chooseTool = ChooseTool;
  g_passStepDialogs.postJobs = EditPostJobs;
}

}  // namespace

CKaratoolApp::CKaratoolApp()
    : doc_(std::make_unique<CKaratoolDoc>()),
      view_(std::make_unique<CKaratoolView>()),
      frame_(std::make_unique<CMainFrame>(*view_)),
      frameHooks_(std::make_unique<FrameHooks>(*frame_)),
      hooks_(std::make_unique<ViewDocumentHooks>(*view_, frameHooks_.get())),
      commands_(std::make_unique<CViewCommands>(*view_)),
      recent_(RecentFileList::default_file()) {
  doc_->SetStateResets(kProgramResets);
  // The hooks found here are kept so that the destructor can put them back.
  previousHooks_ = SetDocumentHooks(hooks_.get());
  InstallPassStepDialogs();
  InstallProgramDialogs();
  BindCommands();
}

CKaratoolApp::~CKaratoolApp() {
  // The globals are cleared only if they still point to this object's parts; a pointer set by
  // someone else is left alone.
  if (g_hMainWnd == frame_.get()) g_hMainWnd = nullptr;
  if (g_pCommandBar == commandBar_.get()) g_pCommandBar = nullptr;
  frame_->destroy();
  g_passStepDialogs = {};
  RemoveProgramDialogs();
  SetDocumentHooks(previousHooks_);
}

bool CKaratoolApp::InitInstance(const std::vector<std::string>& args) {
  recent_.load();
  if (!frame_->OnCreate()) return false;
  // The command bar is optional: without the bar or its window, start-up goes on and g_pCommandBar
  // is not set here.
  if (ui::DockBar* bar = frame_->CommandBar())
    if (ui::Window* window = bar->dialog()) {
      commandBar_ = std::make_unique<WindowCommandBar>(*window, IDC_COMMAND_PROMPT, IDC_COMMAND_EDIT, *commands_);
      g_pCommandBar = commandBar_.get();
    }
  if (g_pOperationTreeDlg)
    g_pOperationTreeDlg->SetEditHandler([this](COperation& op) { commands_->EditOperation(op); });
  NewDocument();

  // Cleared before parsing so that the test further down reflects this command line and not an
  // earlier value.
  g_bCmdLineParams = 0;
  cmdInfo_ = CKaratoolCommandLineInfo{};
  cmdInfo_.ParseCommandLine(args);

  g_hMainWnd = frame_.get();
  frame_->show_window();
  if (g_bCmdLineParams == 1) OpenCommandLineModel();
  frame_->idle();
  return true;
}

bool CKaratoolApp::OpenCommandLineModel() {
  if (cmdInfo_.count() < 1) return false;
  return OpenModelFile(*doc_, cmdInfo_.param(0), frame_->StepView(1));
}

void CKaratoolApp::OnIdle() { frame_->idle(); }

bool CKaratoolApp::DeferRequest(const std::vector<std::string>& args) {
  // True means the request was queued and the caller must do nothing more with it.
  if (!IsLongTaskRunning()) return false;
  waiting_.push_back(args);
  return true;
}

void CKaratoolApp::RunWaitingRequests() {
  while (!waiting_.empty() && !IsLongTaskRunning()) {
    // The request leaves the queue before it runs, because OnRequest can dispatch events that add
    // to the same queue.
    std::vector<std::string> args = std::move(waiting_.front());
    waiting_.pop_front();
    OnRequest(args);
  }
}

void CKaratoolApp::OnRequest(const std::vector<std::string>& args) {
  // This test must precede the scope below, otherwise the request would find its own task running
  // and queue itself.
  if (DeferRequest(args)) return;
  // Its own message boxes dispatch events too: a request arriving meanwhile waits.
  const LongTaskScope task;
  CKaratoolCommandLineInfo info;
  info.ParseCommandLine(args);
  // Without a file name, or when the user keeps the present document, nothing is loaded, but the
  // window is still raised below.
  if (info.count() >= 1 && SaveModifiedDocument(*doc_)) {
    ui::WaitCursor wait;
    if (doc_->ReplaceModel(info.param(0))) {
      RestartWizard();
      ShowOpenedModel(*doc_, frame_->StepView(1));
    }
  }
  if (raise_) raise_();
}

void CKaratoolApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.run_modal();
}

void CKaratoolApp::OnPreferences() { RunPreferences(); }

void CKaratoolApp::OnHelpFile() { OpenHelpFile(); }

void CKaratoolApp::NewDocument() {
  doc_->OnNewDocument();
  // The step views forget the closed document, then the class library's initial
  // update of every step view, in the wizard's order.
  NewDocumentSteps();
  frame_->ShowStepView(1);
}

void CKaratoolApp::RestartWizard() {
  // The passes of the model that went go with it; the step views start again, showing
  // the new model's name.
  doc_->FreeMeshOperationPaths();
  // The initial update of the steps would lose the new model's name, so it is saved around the
  // call. The side bar is told only after the name is back.
  const std::string name = g_wizard.modelFileName;
  InitialUpdateSteps();
  g_wizard.modelFileName = name;
  if (g_pSideBar) g_pSideBar->OnStepShown();
  frame_->ShowStepView(1);
}

void CKaratoolApp::OnFileNew() {
  if (!SaveModifiedDocument(*doc_)) return;
  NewDocument();
  // An empty document has no model to continue with, so the first step's Next button is disabled
  // after the step has been shown.
  if (ui::Window* stepOne = frame_->StepView(1)) stepOne->enable(IDC_STEP1_NEXT, false);
  view_->Redraw();
}

void CKaratoolApp::OnFileOpen() {
  if (!SaveModifiedDocument(*doc_)) return;
  const auto path = GetDocumentHooks().ask_open_file(ModelOpenRequest());
  if (!path) return;
  ui::WaitCursor wait;
  if (!doc_->ReplaceModel(*path)) return;
  RestartWizard();
  ShowOpenedModel(*doc_, frame_->StepView(1));
  // Reached only after the model was replaced, so a cancelled choice or a file that failed to load
  // does not enter the recent list.
  recent_.add(*path);
}

void CKaratoolApp::OnFilePrintSetup() {
  ui::PrintDialogRequest request;
  request.printer = view_->Printer();
  // Only a printer is chosen and nothing is printed. The choice is kept by the view, and
  // cancelling leaves its present printer in place.
  request.setup_only = true;
  request.title = std::string(kPrintSetupTitle);
  if (const std::optional<ui::PrintDialogResult> chosen = ui::choose_printer(request))
    view_->SetPrinter(chosen->printer);
}

void CKaratoolApp::BindCommands() {
  ui::CommandTable& c = frame_->commands();
  c.on_command(ID_APP_ABOUT, [this] { OnAppAbout(); });
  c.on_command(ID_PREFERENCES, [this] { OnPreferences(); });
  // Preferences are disabled while a calculation runs, so its settings cannot be changed from this
  // command midway.
  c.on_update(ID_PREFERENCES, [](ui::CommandUpdate& u) { u.enable(!wizard::CalculationRunning()); });
  c.on_command(ID_HELP_FINDER, [this] { OnHelpFile(); });
  c.on_command(ID_FILE_NEW, [this] { OnFileNew(); });
  c.on_command(ID_FILE_OPEN, [this] { OnFileOpen(); });
  c.on_command(ID_APP_EXIT, [this] { frame_->user_close(); });
  // Exit and the window's close button ask before unsaved work goes.
  frame_->on_close([this] { return SaveModifiedDocument(*doc_); });
  // The document's commands.
  for (int id : {ID_FILE_SAVE, ID_ZOOM_ALL, ID_ZOOM_IN, ID_ZOOM_OUT, ID_VIEW_TOP, ID_VIEW_FRONT, ID_VIEW_SIDE,
                 ID_VIEW_ISOMETRIC, ID_CYCLE_TIME, ID_EDIT_MACHINE_LIST, ID_EDIT_MACHINE_CONFIG, ID_EDIT_MACRO})
    c.on_command(id, [this, id] { doc_->OnCommand(id); });
  // The view's interactive editing: the drawing and machining menus.
  for (int id : {ID_IMPORT_DXF, ID_IMPORT_STL, ID_LINE_ARC, ID_GROUP, ID_UNGROUP, ID_PROPERTIES, ID_PROFILE, ID_POCKET,
                 ID_FACE_MILL, ID_HOLE_WIZARD, ID_TOOL_MANAGER, ID_TYPED_POINT, ID_WRITE_OPERATIONS_NC})
    c.on_command(id, [this, id] { commands_->OnCommand(id); });
  // Setup is handled here, while printing and preview go straight to the view, which holds the
  // printer chosen in setup.
  c.on_command(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
  c.on_command(ID_FILE_PRINT, [this] { view_->OnFilePrint(); });
  c.on_command(ID_FILE_PRINT_PREVIEW, [this] { view_->OnFilePrintPreview(); });
}

}  // namespace karatool
