// Lines of a UI script (docs/ui-script.md), built from the names of the dialogs,
// controls and commands: the block of a window's template, then acts on its controls.
#pragma once

#include <string>

namespace scriptlines {

inline std::string Dialog(int id) { return "dialog " + std::to_string(id) + "\n"; }
// An act on a control, `rest` written after its id as it stands (" 2", " line 0 \"a\"").
inline std::string Line(const std::string& verb, int id, const std::string& rest = {}) {
  return "  " + verb + " " + std::to_string(id) + rest + "\n";
}
inline std::string Click(int id) { return Line("click", id); }
inline std::string Command(int id) { return Line("command", id); }
inline std::string Text(int id, const std::string& text) { return Line("text", id, " \"" + text + "\""); }
inline std::string Expect(int id, const std::string& text) { return Line("expect", id, " \"" + text + "\""); }
// Selects line `line` (from 0) of a combo or list box.
inline std::string Choose(int id, int line) { return Line("choose", id, " " + std::to_string(line)); }

}  // namespace scriptlines
