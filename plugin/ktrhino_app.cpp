#include "plugin/ktrhino_app.h"

#include "app/common/core_services.h"
#include "plugin/wizard_sheets.h"
#include "resources/ktrhino/resources.h"

void CKTRhinoApp::InitInstance() {
  // The plug-in speaks English and has no view, tree or frame; its progress window
  // is its own English one. The document's repaints reach the preview of the wizard
  // page shown.
  InstallCoreServices({.flavour = PostFlavour::PlugIn,
                       .cycleTimeTexts = &kCycleTimeTextsEnglish,
                       .document = &GetPlugInDocumentHooks(),
                       .progress = ktrhino::progress_layout()});
}

CKTRhinoApp::ModuleState::ModuleState() : scope_(ktrhino::resources()) {}

// The one application object of the library.
CKTRhinoApp theApp;
