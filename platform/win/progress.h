// The one progress window of long computations and STL loading, as the core sees it.
// The core keeps the state (percentage shown, cancel flags) and decides what to show;
// the window itself belongs to the program, which installs a ProgressView. Without a
// view (tests, a program without a screen) the computations run without a window.
//
// The computation's side of the contract: open the window, report the percentage as
// the work advances (each growing percentage dispatches pending window events), read
// g_bProgressCancel in every loop and stop when it is set, and always close the
// window at the end.
#pragma once

#include <cstdint>
#include <string_view>

// What the computations and the window share; the g_ names below refer into it.
struct ProgressValues {
  // Set by the Cancel button, cleared when a window opens. Polled by every loop of a
  // computation (pocketCancel by the pocket engine).
  unsigned char cancel = 0;      // g_bProgressCancel
  int pocketCancel = 0;          // g_pocketCancel
  std::int16_t percent = 0;      // g_nProgressPercent: the percentage shown; the bar never moves back
  std::uint32_t patchCount = 0;  // g_nPatchCount: the count the STL loading window shows ("%u Patches")

  void reset() { *this = ProgressValues{}; }
};

extern ProgressValues g_progress;
extern unsigned char& g_bProgressCancel;
extern int& g_pocketCancel;
extern std::int16_t& g_nProgressPercent;
extern std::uint32_t& g_nPatchCount;

// The window, drawn by the program. Control ids of the dialog: 613 bar, 614 "File:",
// 615 file title, 616 percentage, 617 message or facet count, 2 Cancel.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // Creates and shows the window; false when it cannot be created. The view calls
  // ProgressCancelPressed() when the user presses Cancel.
  virtual bool open() = 0;
  virtual void close() = 0;
  virtual void set_caption(std::string_view caption) = 0;
  // The file line (614, 615); hidden in calculations.
  virtual void set_file(std::string_view title, bool visible) = 0;
  virtual void set_message(std::string_view message) = 0;            // 617
  virtual void set_percent(int percent, std::string_view text) = 0;  // 616 and the bar
  // Dispatches every pending event of the thread.
  virtual void pump() = 0;
};

// Installs the program's window; null removes it.
void SetProgressView(ProgressView* view);
ProgressView* GetProgressView();

// True while a progress window is open (from its creation to CloseProgressWindow).
bool IsProgressWindowOpen();

// The loading window of STL files: file title in 615, the facet count in 617. It
// closes itself at once on Cancel. False when no window could be opened.
bool CreateProgressWindow(std::string_view fileTitle);
void SetProgressCaption(std::string_view caption);
// Shows percent and g_nPatchCount when percent grows, then pumps events.
void SetProgressPercent(int percent);

// The calculation windows: no file line, the message in 617. The finishing window
// stays open on Cancel until the computation closes it; the roughing window closes at
// once. 1 when the window opened, 0 when it could not.
int CreateCalcProgressWindow(std::string_view message);
int CreateRoughProgressWindow(std::string_view message);
void SetProgressMessage(std::string_view message);
void SetCalcProgressPercent(int percent);
// Dispatches pending events while the window is open and shown, without changing the
// percentage: long stages whose percentage moves slowly call it so that the window
// (and its Cancel button) keeps answering.
void PumpProgressWindow();

void CloseProgressWindow();

// Called by the view's Cancel button.
void ProgressCancelPressed();

// Marks a long task (a model load, a calculation, an NC file write) for its lifetime.
// Such a task may dispatch window events (its progress window, a message box); a
// request from outside the window, such as a later start's hand-over, must then wait
// until it ends, since it could free what the task is working on. Scopes nest.
class LongTaskScope {
 public:
  LongTaskScope();
  ~LongTaskScope();
  LongTaskScope(const LongTaskScope&) = delete;
  LongTaskScope& operator=(const LongTaskScope&) = delete;
};

// True while a LongTaskScope lives or a progress window is open.
bool IsLongTaskRunning();
