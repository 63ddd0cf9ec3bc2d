// The library's application object: one instance, built when the library is loaded
// and destroyed when it is unloaded.

#include "platform/ui/services.h"

namespace {

class CExprcalcApp {
 public:
  // The library carries its own copy of the core's message service; its messages
  // (the "Parse Error" box) go to the window layer the program shows.
  CExprcalcApp() { ui::route_core_messages(); }
};

CExprcalcApp theApp;

}  // namespace
