/*
 * Chooses between translating the first argument in place and running the dialog, and turns either
 * result into an exit status.
 */
#include "utilities/translator/nc_convert_app.h"

#include <cstdio>

#include "utilities/translator/nc_convert_dlg.h"
#include "utilities/translator/translate_file.h"

CNcConvertApp theApp;

int RunTranslationInPlace(const std::string& path) {
  const TranslationResult result = TranslateFileInPlace(path);
  if (result.ok) return 0;
  std::string reason = result.message;
  if (!result.detail.empty()) reason += " (" + result.detail + ")";
  std::fprintf(stderr, "NcConvert: %s: %s\n", path.c_str(), reason.c_str());
  return 1;
}

int CNcConvertApp::InitInstance(const std::vector<std::string>& args) {
  // Only the first argument is used; m_prepareDialog is not called on this path.
  if (!args.empty()) return RunTranslationInPlace(args.front());
  CNcConvertDlg dlg;
  if (m_prepareDialog) m_prepareDialog(dlg);
  if (dlg.run_modal() < 0) {
    std::fprintf(stderr, "NcConvert: the dialog could not be shown.\n");
    return 1;
  }
  return 0;
}
