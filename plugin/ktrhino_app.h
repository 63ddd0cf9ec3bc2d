// The library's application object: it gives the plug-in its own module state. Once
// the plug-in is loading (InitInstance) the plug-in's messages go to the shared window
// layer, the post-processor speaks as the plug-in, and the document's commands reach
// the plug-in's dialogs; all of it is the library's own and goes with it. Each entry
// from the host switches to the plug-in's resources for its duration (ModuleState).
#pragma once

#include "platform/ui/resources.h"

class CKTRhinoApp {
 public:
  CKTRhinoApp() = default;
  CKTRhinoApp(const CKTRhinoApp&) = delete;
  CKTRhinoApp& operator=(const CKTRhinoApp&) = delete;

  // Called when the plug-in loads, after every static object of the library exists.
  void InitInstance();

  // The plug-in's resources are searched first while one of these lives.
  class ModuleState {
   public:
    ModuleState();

   private:
    ui::ResourceScope scope_;
  };
};

extern CKTRhinoApp theApp;
