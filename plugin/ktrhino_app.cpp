#include "plugin/ktrhino_app.h"

#include "app/common/core_services.h"
#include "resources/ktrhino/resources.h"

void CKTRhinoApp::InitInstance() {
  // The plug-in speaks English and has no view, tree, frame or progress window.
  InstallCoreServices({.flavour = PostFlavour::PlugIn, .cycleTimeTexts = &kCycleTimeTextsEnglish});
}

CKTRhinoApp::ModuleState::ModuleState() : scope_(ktrhino::resources()) {}

// The one application object of the library.
CKTRhinoApp theApp;
