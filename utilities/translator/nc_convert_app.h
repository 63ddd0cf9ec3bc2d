// The translator program. With a file path it translates that NC file in place and
// shows no window; without one it runs its dialog.
//
// Exit status: 0 success, 1 a failed translation or dialog, 2 no screen for the dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CNcConvertDlg;

class CNcConvertApp {
 public:
  // Runs the program for its arguments (without the program's own name) and returns
  // its exit status: 0 on success, 1 when the translation in place failed (the reason
  // on standard error) or the dialog could not be shown.
  int InitInstance(const std::vector<std::string>& args);

  // Called with the dialog before it runs; the program's window layer adds what only
  // it can (the system menu's about item).
  std::function<void(CNcConvertDlg&)> m_prepareDialog;
};

extern CNcConvertApp theApp;

// Translates the file in place; on failure writes "NcConvert: <path>: <reason>" to
// standard error. Returns the exit status, 0 or 1.
int RunTranslationInPlace(const std::string& path);
