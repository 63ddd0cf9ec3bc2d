#include "app/karatool/application.h"

#include <algorithm>

#include "app/common/tool_dialog.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "model/document_hooks.h"
#include "platform/ui/services.h"
#include "wizard/step_views.h"
#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/side_bars.h"

namespace karatool {

CMainFrame* g_hMainWnd = nullptr;

void FrameHooks::clear_operation_tree() {
  if (ui::DockBar* bar = frame_.OperationBar())
    if (ui::Window* tree = bar->dialog()) tree->clear_items(105);
}

void FrameHooks::set_wait_cursor(bool wait) {
  if (wait && !wait_) wait_ = std::make_unique<ui::WaitCursor>();
  if (!wait) wait_.reset();
}

void FrameHooks::show_model_size(const std::string& x, const std::string& y, const std::string& z) {
  if (g_pSideBar) g_pSideBar->ShowModelSize(x, y, z);
}

namespace {

// The dialogs of the tool and NC files steps.
void InstallPassStepDialogs() {
  g_passStepDialogs.chooseTool = [](ui::Window* parent) { return CToolDialog(parent).DoModal() == win::IDOK; };
  g_passStepDialogs.postJobs = [](std::vector<PostJob>& jobs) {
    CPostOperationsDlg dlg;
    const std::size_t n = std::min(jobs.size(), dlg.m_jobs.size());
    std::copy_n(jobs.begin(), n, dlg.m_jobs.begin());
    dlg.m_nJobs = static_cast<int>(n);
    if (dlg.DoModal() != win::IDOK) return false;
    jobs.assign(dlg.m_jobs.begin(), dlg.m_jobs.begin() + std::clamp(dlg.m_nJobs, 0, kMaxPostJobs));
    return true;
  };
}

}  // namespace

CKaratoolApp::CKaratoolApp()
    : doc_(std::make_unique<CKaratoolDoc>()),
      view_(std::make_unique<CKaratoolView>()),
      frame_(std::make_unique<CMainFrame>(*view_)),
      frameHooks_(std::make_unique<FrameHooks>(*frame_)),
      hooks_(std::make_unique<ViewDocumentHooks>(*view_, frameHooks_.get())),
      recent_(RecentFileList::default_file()) {
  previousHooks_ = SetDocumentHooks(hooks_.get());
  InstallPassStepDialogs();
  BindCommands();
}

CKaratoolApp::~CKaratoolApp() {
  if (g_hMainWnd == frame_.get()) g_hMainWnd = nullptr;
  frame_->destroy();
  g_passStepDialogs = {};
  SetDocumentHooks(previousHooks_);
}

bool CKaratoolApp::InitInstance(const std::vector<std::string>& args) {
  recent_.load();
  if (!frame_->OnCreate()) return false;
  NewDocument();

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

void CKaratoolApp::OnRequest(const std::vector<std::string>& args) {
  CKaratoolCommandLineInfo info;
  info.ParseCommandLine(args);
  if (info.count() >= 1) {
    ui::WaitCursor wait;
    if (doc_->ReplaceModel(info.param(0))) {
      frame_->ShowStepView(1);
      ShowOpenedModel(*doc_, frame_->StepView(1));
    }
  }
  if (raise_) raise_();
}

void CKaratoolApp::OnAppAbout() {
  CAboutDlg dlg;
  dlg.run_modal();
}

void CKaratoolApp::OnHelpFile() { OpenHelpFile(); }

void CKaratoolApp::NewDocument() {
  doc_->OnNewDocument();
  // The class library's initial update of every step view, in the wizard's order.
  InitialUpdateSteps();
  frame_->ShowStepView(1);
}

void CKaratoolApp::OnFileNew() {
  NewDocument();
  if (ui::Window* stepOne = frame_->StepView(1)) stepOne->enable(IDC_STEP1_NEXT, false);
  view_->Redraw();
}

void CKaratoolApp::OnFileOpen() {
  const auto path = GetDocumentHooks().ask_open_file({.filter = std::string(kStlFilter), .default_ext = "stl"});
  if (!path) return;
  ui::WaitCursor wait;
  if (!doc_->ReplaceModel(*path)) return;
  ShowOpenedModel(*doc_, frame_->StepView(1));
  recent_.add(*path);
}

void CKaratoolApp::BindCommands() {
  ui::CommandTable& c = frame_->commands();
  c.on_command(ID_APP_ABOUT, [this] { OnAppAbout(); });
  c.on_command(ID_HELP_FINDER, [this] { OnHelpFile(); });
  c.on_command(ID_FILE_NEW, [this] { OnFileNew(); });
  c.on_command(ID_FILE_OPEN, [this] { OnFileOpen(); });
  c.on_command(ID_APP_EXIT, [this] { frame_->user_close(); });
  // The document's commands.
  for (int id : {ID_FILE_SAVE, ID_ZOOM_ALL, ID_ZOOM_IN, ID_ZOOM_OUT, ID_VIEW_TOP, ID_VIEW_FRONT, ID_VIEW_SIDE,
                 ID_VIEW_ISOMETRIC, ID_CYCLE_TIME, ID_EDIT_MACHINE_LIST, ID_EDIT_MACHINE_CONFIG, ID_EDIT_MACRO})
    c.on_command(id, [this, id] { doc_->OnCommand(id); });
  c.on_command(ID_FILE_PRINT, [this] { view_->OnFilePrint(); });
  c.on_command(ID_FILE_PRINT_PREVIEW, [this] { view_->OnFilePrintPreview(); });
}

}  // namespace karatool
