#include "plugin/ktrhino_app.h"

#include "app/post_dialogs/machine_dialogs.h"
#include "model/document_hooks.h"
#include "post/cycle_time.h"
#include "post/nc_emitter.h"
#include "platform/ui/services.h"
#include "resources/ktrhino/resources.h"

namespace {

std::optional<std::string> open_file(std::string filter, std::string extension, std::string folder) {
  ui::FileDialogRequest request;
  request.filter = std::move(filter);
  request.default_ext = std::move(extension);
  request.folder = std::move(folder);
  return ui::choose_file(request);
}

// The document's calls upward, as the plug-in answers them: file dialogs and the
// machine and cycle-time tools. It has no view, tree or frame.
class PlugInDocumentHooks final : public DocumentHooks {
 public:
  std::optional<std::string> ask_open_file(const FileDialogRequest& r) override {
    return open_file(r.filter, r.defaultExtension, r.initialFolder);
  }
  void estimate_cycle_time() override { EstimateCycleTime("", kCycleTimeTextsEnglish); }
  void edit_machine_config(const std::string& name, const std::string& path) override {
    CMachineConfigDlg dlg;
    dlg.m_strTitle = name;
    dlg.m_strPath = path;
    dlg.DoModal();
  }
  void edit_machine_list() override {
    CMachineListDlg dlg;
    dlg.DoModal();
  }
};

PlugInDocumentHooks g_documentHooks;

}  // namespace

void CKTRhinoApp::InitInstance() {
  ui::route_core_messages();
  g_post.flavour = PostFlavour::PlugIn;
  SetDocumentHooks(&g_documentHooks);
  SetCycleTimeFileDialog([](std::string_view filter) { return open_file(std::string(filter), {}, {}); });
}

CKTRhinoApp::ModuleState::ModuleState() : scope_(ktrhino::resources()) {}

// The one application object of the library.
CKTRhinoApp theApp;
