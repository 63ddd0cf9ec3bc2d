// The services the core calls upward, installed in one call by the program and by
// the plug-in: the core's messages routed to the window layer, the post-processor's
// flavour, the document hooks (file dialogs, the cycle-time estimate, the machine
// dialogs; the program adds its view, tree and frame), the NC writer's hooks, the
// cycle-time file dialog and the progress window.
//
//   InstallCoreServices({.flavour = PostFlavour::PlugIn, .cycleTimeTexts = &kCycleTimeTextsEnglish});
//
// Everything installed lives in the module that calls this (the plug-in carries its
// own copy of the core), so each module makes the call for itself.
#pragma once

#include <optional>
#include <string>

#include "model/document_hooks.h"
#include "platform/ui/progress_window.h"
#include "post/cycle_time.h"
#include "post/nc_emitter.h"
#include "post/nc_writer.h"

// The document's calls upward that the program and the plug-in answer alike: the file
// dialogs of the window layer, the cycle-time estimate and the machine dialogs. The
// program derives from it for its view, tree and frame.
class CoreDocumentHooks : public DocumentHooks {
 public:
  explicit CoreDocumentHooks(const CycleTimeTexts& texts = kCycleTimeTexts) : texts_(&texts) {}

  std::optional<std::string> ask_open_file(const FileDialogRequest& request) override;
  // Always a save dialog that asks before replacing a file.
  std::optional<std::string> ask_save_file(const FileDialogRequest& request) override;
  void estimate_cycle_time() override;
  void edit_machine_config(const std::string& name, const std::string& path) override;
  void edit_machine_list() override;

 private:
  const CycleTimeTexts* texts_;
};

struct CoreServices {
  PostFlavour flavour = PostFlavour::Program;
  // The estimate's texts (the plug-in speaks English).
  const CycleTimeTexts* cycleTimeTexts = &kCycleTimeTexts;
  // The program's document hooks; null: the shared ones (CoreDocumentHooks).
  DocumentHooks* document = nullptr;
  // The list of created NC files of the program's step or the plug-in's page; null: none.
  NcWriterHooks* writer = nullptr;
  // The progress window's template and ids; none: the core's progress goes unseen.
  std::optional<ui::ProgressWindow::Layout> progress{};
};

// Installs the services (again: replaces the earlier ones).
void InstallCoreServices(const CoreServices& services);
// Puts every hook back to the core's default and closes the progress window (tests;
// a library before it unloads).
void RemoveCoreServices();
