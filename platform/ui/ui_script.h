// Scripted runs of whole programs: a plain-text script (named by KARATOOL_UI_SCRIPT)
// played by the scripted backend in place of the user, so a program's real windows
// run without a screen. The format is described in docs/ui-script.md.
//
//   std::unique_ptr<ui::ScriptRun> run = ui::ScriptRun::from_environment("kthost");
//   if (run && !run->ready()) return run->finish(0);   // the script could not be read
//   ... the program, its windows shown by run->backend() ...
//   return run ? run->finish(status) : status;
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/scripted_backend.h"

namespace ui {

inline constexpr const char* kUiScriptVariable = "KARATOOL_UI_SCRIPT";

// Queues the acts and answers of the script text in the backend. Returns the
// mistakes of the text ("line 3: unknown act \"clik\""); the backend is then left
// partly filled. Empty when the whole text was read.
std::vector<std::string> read_ui_script(std::string_view text, ScriptedBackend& backend);

// The virtual-key code of a key name of the scripts ("A", "7", "Esc", "F5", "0x2E").
std::optional<int> key_code(std::string_view name);

// A program run by a script: the scripted backend installed (with the core's
// messages routed to it) for the life of the object.
class ScriptRun {
 public:
  // Null when the variable is unset or empty. `program` starts the lines on stderr.
  static std::unique_ptr<ScriptRun> from_environment(std::string program);
  ScriptRun(std::string program, const std::string& path);
  ScriptRun(const ScriptRun&) = delete;
  ScriptRun& operator=(const ScriptRun&) = delete;

  // The script was read whole.
  bool ready() const { return errors_.empty(); }
  ScriptedBackend& backend() { return backend_; }

  // The event loop of a program with modeless windows: pumps while they have acts to
  // play and `quit` is false. A script that ends before the program quits is a problem.
  void run(const std::function<bool()>& quit);

  // Prints the script's mistakes and problems on stderr, one a line. Returns `status`
  // when there are none; else 2 for a script that could not be read, `status` or 1.
  int finish(int status);

 private:
  std::string program_;
  std::vector<std::string> errors_;
  ScriptedBackend backend_;
  BackendScope scope_{backend_};
};

}  // namespace ui
