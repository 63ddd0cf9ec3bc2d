/*
 * Keeps the state of one progress window and forwards changes to the installed ProgressView.
 * Opening resets the percentage and cancel flags; growing percentages are then drawn and events
 * pumped, during which the view may report Cancel. Two flags separate the computation's session
 * (open) from the window on screen (visible), so a window closed by Cancel still counts as open
 * until CloseProgressWindow. Since open is set only with a view installed, the openers use the
 * view unchecked after success.
 */
#include "platform/win/progress.h"

#include "platform/win/numbers.h"

ProgressValues g_progress;
unsigned char& g_bProgressCancel = g_progress.cancel;
int& g_pocketCancel = g_progress.pocketCancel;
std::int16_t& g_nProgressPercent = g_progress.percent;
std::uint32_t& g_nPatchCount = g_progress.patchCount;

namespace {

struct ProgressState {
  ProgressView* view = nullptr;
  bool open = false;     // the handle of the original: set until CloseProgressWindow
  bool visible = false;  // the window is on screen (a roughing window may close early)
  bool closeOnCancel = false;
  bool showsPatches = false;  // the STL window shows the facet count in 617
};

ProgressState& state() {
  static ProgressState s;
  return s;
}

// When a window is already open it is reused: the view is not opened again, but mode, percentage
// and cancel flags start afresh.
bool open_window(bool closeOnCancel, bool showsPatches) {
  ProgressState& s = state();
  if (!s.open) {
    if (!s.view || !s.view->open()) return false;
    s.open = true;
    s.visible = true;
  }
  s.closeOnCancel = closeOnCancel;
  s.showsPatches = showsPatches;
  // Written directly, because show_percent ignores anything not above the stored value.
  g_nProgressPercent = 0;
  g_bProgressCancel = 0;
  g_pocketCancel = 0;
  s.view->set_percent(0, "0%");
  return true;
}

// Shows a growing percentage and lets the program handle its events.
void show_percent(int percent) {
  ProgressState& s = state();
  // With 55 shown, a report of 40 or 55 returns here, so it pumps no events either.
  if (!s.open || percent <= g_nProgressPercent) return;
  g_nProgressPercent = static_cast<std::int16_t>(percent > 32767 ? 32767 : percent);
  if (!s.visible) return;
  s.view->set_percent(percent, win::format("%i%%", percent));
  if (s.showsPatches) s.view->set_message(win::format("%u Patches", g_nPatchCount));
  s.view->pump();
}

}  // namespace

void SetProgressView(ProgressView* view) {
  ProgressState& s = state();
  if (s.open && s.view && s.visible) s.view->close();
  // Also clears open, so the new view starts without a window.
  s = ProgressState();
  s.view = view;
}

ProgressView* GetProgressView() { return state().view; }

bool IsProgressWindowOpen() { return state().open; }

bool CreateProgressWindow(std::string_view fileTitle) {
  if (!open_window(true, true)) return false;
  state().view->set_file(fileTitle, true);
  return true;
}

void SetProgressCaption(std::string_view caption) {
  ProgressState& s = state();
  if (s.open && s.visible) s.view->set_caption(caption);
}

void SetProgressPercent(int percent) { show_percent(percent); }

int CreateCalcProgressWindow(std::string_view message) {
  if (!open_window(false, false)) return 0;
  state().view->set_file({}, false);
  state().view->set_message(message);
  return 1;
}

int CreateRoughProgressWindow(std::string_view message) {
  if (!open_window(true, false)) return 0;
  state().view->set_file({}, false);
  state().view->set_message(message);
  return 1;
}

void SetProgressMessage(std::string_view message) {
  ProgressState& s = state();
  if (s.open && s.visible) s.view->set_message(message);
}

void SetCalcProgressPercent(int percent) { show_percent(percent); }

void PumpProgressWindow() {
  ProgressState& s = state();
  if (s.open && s.visible && s.view) s.view->pump();
}

void CloseProgressWindow() {
  ProgressState& s = state();
  if (s.open && s.visible && s.view) s.view->close();
  s.open = false;
  s.visible = false;
}

void ProgressCancelPressed() {
  ProgressState& s = state();
  g_bProgressCancel = 1;
  g_pocketCancel = 1;
  if (s.open && s.visible && s.closeOnCancel) {
    // Cleared before close(), so a nested call finds the window already gone; open stays set for
    // the computation to end.
    s.visible = false;
    s.view->close();
  }
}

namespace {

int& long_tasks() {
  static int count = 0;
  return count;
}

}  // namespace

LongTaskScope::LongTaskScope() { ++long_tasks(); }

LongTaskScope::~LongTaskScope() { --long_tasks(); }

// Tests open, not visible: a cancelled roughing run still counts until it calls
// CloseProgressWindow.
bool IsLongTaskRunning() { return long_tasks() > 0 || state().open; }
