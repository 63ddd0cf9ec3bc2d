// A shared library on the window layer with its own copy of platform/win, as the
// evaluator library is: its windows and messages must reach the program's backend.
#include <cstring>
#include <string>

#include "platform/ui/services.h"

extern "C" __attribute__((visibility("default"))) int client_ask(const char* text) {
  ui::route_core_messages();
  return win::message_box(text, "Modulo", win::MB_YESNO);
}

// Runs dialog `dialog` modally and gives back the text of control `id`.
extern "C" __attribute__((visibility("default"))) int client_edit(int dialog, int id, char* out, int size) {
  ui::Window w(dialog);
  const int code = w.run_modal();
  std::strncpy(out, w.text(id).c_str(), static_cast<std::size_t>(size) - 1);
  out[size - 1] = '\0';
  return code;
}
