/*
 * Stores the program's arguments, opens models into the document and asks before unsaved work is
 * dropped. Opening has two stages: OpenModelFile reads the file and, once that succeeded, passes
 * on to ShowOpenedModel, which brings the operation list, the step button and the views up to
 * date. The document and the first step's window belong to the caller; the stored parameters also
 * raise the process-wide flag g_bCmdLineParams.
 */
#include "app/karatool/karatool_app.h"

#include "app/common/help_document.h"
#include "app/karatool/karatool_ids.h"
#include "app/view/operation_tree.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "platform/ui/services.h"
#include "wizard/model_step.h"

namespace karatool {

CAboutDlg::CAboutDlg() : ui::Window(IDD_ABOUTBOX) {
  on_init([this] { set_picture(IDC_ABOUT_ICON, kProgramIconBitmap); });
}

void CKaratoolCommandLineInfo::ParseParam(std::string_view param, bool /*isSwitch*/, bool /*last*/) {
  // The array has ten entries and only the first is ever used: the rest is dropped.
  if (count_ >= kMaxParams) return;
  params_[static_cast<std::size_t>(count_)] = std::string(param);
  ++count_;
  // Raised by the first stored parameter; an empty argument list leaves the flag untouched.
  if (count_ == 1) g_bCmdLineParams = 1;
}

void CKaratoolCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    // Only a dash marks a switch here: a leading slash starts an absolute path.
    const bool isSwitch = arg.size() > 1 && arg.front() == '-';
    // "-x" is stored as "x"; a lone "-" has size 1, so it counts as a parameter and keeps its
    // dash.
    if (isSwitch) arg.remove_prefix(1);
    ParseParam(arg, isSwitch, i + 1 == args.size());
  }
}

bool OpenModelFile(CKaratoolDoc& doc, const std::string& path, ui::Window* stepOne) {
  ui::WaitCursor wait;
  // The path picks the reader, and a false from either one leaves before the display is touched.
  if (IsModelFilePath(path) ? !doc.ReplaceModel(path) : !doc.ImportStlFile(path, doc.m_geometry)) return false;
  ShowOpenedModel(doc, stepOne);
  return true;
}

void ShowOpenedModel(CKaratoolDoc& doc, ui::Window* stepOne) {
  PresentOpenedModel(doc);
  // A model file brings its operations along.
  if (g_pOperationTreeDlg) g_pOperationTreeDlg->RebuildOperationTree();
  if (stepOne) stepOne->enable(IDC_STEP1_NEXT);
  GetDocumentHooks().update_all_views();
}

bool SaveModifiedDocument(CKaratoolDoc& doc) {
  if (!doc.IsModified()) return true;
  switch (ui::message_box(with_path(kSaveChangesQuestion, doc.GetTitle()), "Karatool",
                          win::MB_YESNOCANCEL | win::MB_ICONWARNING)) {
    case win::IDYES:
      // A save that fails returns false as Cancel does, so the caller keeps the document.
      return doc.OnFileSave();
    case win::IDNO:
      return true;
    default:
      return false;
  }
}

int ReportFailedHandOver(const std::string& reason) {
  ui::message_box(with_path(kHandOverFailed, reason), "Karatool", win::MB_ICONSTOP);
  return 1;
}

bool OpenHelpFile() { return OpenHelpDocument({"Karatool", kHelpMissing, kNoHelpViewer}); }

}  // namespace karatool
