/*
 * Plays a script's acts into the program through two callbacks that the constructor puts into the
 * scripted backend. One passes a command id to the main frame; the other turns a view act into the
 * matching call on an offscreen view and reports how it went. The callbacks hold references to the
 * application and the backend, so both must outlive this object, whose destructor puts the former
 * callbacks back.
 */
#include "app/karatool/script_players.h"

#include "app/karatool/application.h"
#include "platform/ui/view_window.h"

namespace karatool {
namespace {

// Takes a bit mask and yields one button: left wins over right, right over middle, so kRight |
// kMiddle gives Right.
ui::MouseButton button_of(unsigned b) {
  if (b & ui::ViewAct::kLeft) return ui::MouseButton::Left;
  if (b & ui::ViewAct::kRight) return ui::MouseButton::Right;
  if (b & ui::ViewAct::kMiddle) return ui::MouseButton::Middle;
  return ui::MouseButton::None;
}

// The key-state flags of the view events: buttons held and modifiers.
unsigned keys_of(const ui::ViewAct& a) {
  // Reads a.buttons, the buttons held, while the callers pass a.button separately as the one that
  // acts.
  unsigned k = 0;
  if (a.buttons & ui::ViewAct::kLeft) k |= ui::mouse::left;
  if (a.buttons & ui::ViewAct::kRight) k |= ui::mouse::right;
  if (a.buttons & ui::ViewAct::kMiddle) k |= ui::mouse::middle;
  if (a.modifiers & ui::ViewAct::kShift) k |= ui::mouse::shift;
  if (a.modifiers & ui::ViewAct::kControl) k |= ui::mouse::control;
  return k;
}

}  // namespace

ScriptPlayers::ScriptPlayers(ui::ScriptedBackend& backend, CKaratoolApp& app) : backend_(backend) {
  previousCommands_ = backend.set_command_player([&app](ui::Window&, int id) { return app.Frame().user_command(id); });
  previousViews_ = backend.set_view_player([&backend](ui::Window& w, int id, const ui::ViewAct& a) {
    // has_control comes first because control(id) is dereferenced right after it.
    if (!w.has_control(id) || w.control(id)->kind != ui::Kind::View) return ui::ViewPlayed::NoView;
    bool done = false;
    switch (a.kind) {
      case ui::ViewAct::Kind::Press:
        done = backend.view_press(w, id, button_of(a.button), a.x, a.y, keys_of(a));
        break;
      case ui::ViewAct::Kind::Release:
        done = backend.view_release(w, id, button_of(a.button), a.x, a.y, keys_of(a));
        break;
      case ui::ViewAct::Kind::DoubleClick:
        done = backend.view_double_click(w, id, button_of(a.button), a.x, a.y, keys_of(a));
        break;
      case ui::ViewAct::Kind::Move:
        done = backend.view_move(w, id, a.x, a.y, keys_of(a));
        break;
      case ui::ViewAct::Kind::Wheel:
        done = backend.view_wheel(w, id, a.x, a.y, a.delta, keys_of(a));
        break;
      case ui::ViewAct::Kind::KeyDown:
        done = backend.view_key(w, id, a.key, true);
        break;
      case ui::ViewAct::Kind::KeyUp:
        done = backend.view_key_up(w, id, a.key);
        break;
      case ui::ViewAct::Kind::Png:
        // An image that can't be written counts as Failed, whereas an input act the backend turns
        // down counts as Refused.
        return backend.write_view_png(w, id, a.path) ? ui::ViewPlayed::Done : ui::ViewPlayed::Failed;
    }
    return done ? ui::ViewPlayed::Done : ui::ViewPlayed::Refused;
  });
}

ScriptPlayers::~ScriptPlayers() {
  backend_.set_command_player(std::move(previousCommands_));
  backend_.set_view_player(std::move(previousViews_));
}

}  // namespace karatool
