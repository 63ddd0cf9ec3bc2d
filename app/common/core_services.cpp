/*
 * Connects the core's upward calls to the window layer and the machine dialogs, and takes them out
 * again. A function-local static owns the document hooks and the progress window made here, while
 * the core gets plain pointers to them. Hooks passed in by the caller remain the caller's.
 */
#include "app/common/core_services.h"

#include "app/post_dialogs/machine_dialogs.h"
#include "platform/ui/services.h"

std::optional<std::string> CoreDocumentHooks::ask_open_file(const FileDialogRequest& request) {
  return ui::choose_file(request);
}

std::optional<std::string> CoreDocumentHooks::ask_save_file(const FileDialogRequest& request) {
  FileDialogRequest save = request;
  save.save = true;
  save.overwrite_prompt = true;
  return ui::choose_file(save);
}

void CoreDocumentHooks::estimate_cycle_time() { EstimateCycleTime("", *texts_); }

void CoreDocumentHooks::edit_machine_config(const std::string& name, const std::string& path) {
  CMachineConfigDlg dlg;
  dlg.m_strTitle = name;
  dlg.m_strPath = path;
  dlg.DoModal();
}

void CoreDocumentHooks::edit_machine_list() {
  CMachineListDlg dlg;
  dlg.DoModal();
}

namespace {

struct Installed {
  std::optional<CoreDocumentHooks> document;
  std::optional<ui::ProgressWindow> progress;
};

Installed& installed() {
  static Installed i;
  return i;
}

}  // namespace

void InstallCoreServices(const CoreServices& services) {
  // Clears the core's pointers to the earlier hooks and progress window before emplace rebuilds
  // those objects.
  RemoveCoreServices();
  Installed& i = installed();
  ui::route_core_messages();
  g_post.flavour = services.flavour;
  DocumentHooks* document = services.document;
  // The hooks keep the address of the texts, not a copy, so the texts must live until removal.
  if (!document) document = &i.document.emplace(*services.cycleTimeTexts);
  SetDocumentHooks(document);
  SetNcWriterHooks(services.writer);
  SetCycleTimeFileDialog([](const win::FileDialogRequest& request) { return ui::choose_file(request); });
  if (services.progress) SetProgressView(&i.progress.emplace(*services.progress));
}

void RemoveCoreServices() {
  Installed& i = installed();
  // Each pointer leaves the core before its object is destroyed, so that none dangles.
  SetProgressView(nullptr);
  i.progress.reset();
  SetCycleTimeFileDialog({});
  SetNcWriterHooks(nullptr);
  SetDocumentHooks(nullptr);
  i.document.reset();
  g_post.flavour = PostFlavour::Program;
}
