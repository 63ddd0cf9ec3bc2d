// Scripted runs of karatool (KARATOOL_UI_SCRIPT): where the script's `command` acts
// and `view` acts go. Commands go to the main frame's command table; view acts to the
// scripted backend's offscreen views.
#pragma once

#include "platform/ui/scripted_backend.h"

namespace karatool {

class CKaratoolApp;

class ScriptPlayers {
 public:
  ScriptPlayers(ui::ScriptedBackend& backend, CKaratoolApp& app);
  ~ScriptPlayers();
  ScriptPlayers(const ScriptPlayers&) = delete;
  ScriptPlayers& operator=(const ScriptPlayers&) = delete;

 private:
  ui::ScriptedBackend& backend_;
  ui::ScriptedBackend::CommandPlayer previousCommands_;
  ui::ScriptedBackend::ViewPlayer previousViews_;
};

}  // namespace karatool
