/*
 * Ties the document, the frame, the form and the saved settings together and carries out the
 * frame's commands. A menu choice passes the frame's input filter, reaches OnCommand through the
 * callback given to the frame, and from there opens a file, starts an output or changes a setting.
 * Whatever alters the title, the bars or the recent files ends in changed(), which pushes that
 * state to the frame. InitInstance has to succeed before the command line is processed, since
 * opening a document uses the form. ExitInstance comes last and stores the printer and the recent
 * files.
 */
#include "utilities/spooler/jobcast_app.h"

#include <filesystem>

#include "platform/ui/services.h"
#include "utilities/spooler/command_line.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/jobcast_view.h"

namespace jobcast {

// The member order matters: docTitle_ is initialised from texts_, which is declared before it. The
// callbacks capture this, so the object must stay at one address.
CJobcastApp::CJobcastApp(spool::Spooler& spooler, JobcastProfile profile, Language language)
    : spooler_(spooler),
      profile_(std::move(profile)),
      texts_(jobcast_texts(language)),
      frame_([this](int id) { return OnCommand(id); }),
      docTitle_(texts_.untitled) {
  frame_.commands().on_update(ID_VIEW_TOOLBAR, [this](ui::CommandUpdate& u) { u.set_check(toolbar_ ? 1 : 0); });
  frame_.commands().on_update(ID_VIEW_STATUS_BAR, [this](ui::CommandUpdate& u) { u.set_check(statusBar_ ? 1 : 0); });
}

// Defined here because the unique_ptr needs the complete CJobcastView to delete it, and the header
// only declares that class.
CJobcastApp::~CJobcastApp() = default;

bool CJobcastApp::InitInstance() {
  recent_.Load(profile_);
  choice_.Restore(profile_.ReadPrinter(), spooler_);
  view_ = std::make_unique<CJobcastView>(*this);
  if (!frame_.Create(*view_, texts_)) return false;
  frame_.on_drop_files([this](const std::vector<std::string>& paths) { OnDropFiles(paths); });
  changed();
  return true;
}

// Pushes all of the state each time, so callers need not say what changed.
void CJobcastApp::changed() {
  frame_.set_caption(title());
  if (ui::Toolbar* bar = frame_.toolbar(IDR_MAINFRAME)) bar->show(toolbar_);
  frame_.show_status_bar(statusBar_);
  frame_.ShowRecentFiles(recent_.files());
}

bool CJobcastApp::ProcessCommandLine(const std::vector<std::string>& args) {
  const CommandLineInfo info = ParseCommandLine(args);
  if (info.prints()) {
    // The printer, driver and port of "/pt" are not used: the output goes to the
    // saved printer.
    if (!OpenDocumentFile(info.fileName)) return false;
    // Goes through the frame like a menu command. The result is not looked at: the close is
    // requested whether or not an output took place.
    frame_.OnCmdMsg(ID_FILE_PRINT);
    closeRequested_ = true;
    return true;
  }
  if (info.shellCommand == CommandLineInfo::FileOpen) {
    if (!OpenDocumentFile(info.fileName)) return false;
  } else {
    OnFileNew();
  }
  // Dropped files are accepted only from here on, once the first document is in place. A "/p" or
  // "/pt" run returns earlier and leaves them off.
  acceptFiles_ = true;
  return true;
}

void CJobcastApp::ExitInstance() {
  profile_.WritePrinter(printer_text(GetPrinterDefaults()));
  recent_.Save(profile_);
  frame_.destroy();
  if (view_) {
    view_->destroy();
    view_.reset();
  }
}

bool CJobcastApp::OnCommand(int id) {
  if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + static_cast<int>(kRecentFileCount)) {
    // With two recent files, ID_FILE_MRU_FILE1 + 2 gives index 2, which is past the end: nothing
    // opens, yet the command counts as handled.
    const std::size_t index = static_cast<std::size_t>(id - ID_FILE_MRU_FILE1);
    if (index < recent_.files().size()) OpenDocumentFile(recent_.files()[index]);
    return true;
  }
  switch (id) {
    case ID_FILE_NEW:
      OnFileNew();
      return true;
    case ID_FILE_OPEN:
      if (const std::optional<std::string> chosen = ui::choose_file({})) OpenDocumentFile(*chosen);
      return true;
    case IDC_OUTPUT:
      view_->OnOutput();
      return true;
    case ID_FILE_PRINT:
      view_->UpdatePrinterText();
      view_->OnOutput();
      return true;
    case ID_FILE_PRINT_SETUP:
      DoPrintSetup();
      view_->UpdatePrinterText();
      view_->ShowMembers();
      return true;
    case ID_FILE_SAVE:
      return false;  // nothing is ever written
    case IDC_CANCEL_OUTPUT:
      return view_->OnCancelCommand();
    case ID_APP_ABOUT:
      OnAppAbout();
      return true;
    case ID_APP_EXIT:
      frame_.user_close();
      return true;
    case ID_VIEW_TOOLBAR:
      toolbar_ = !toolbar_;
      changed();
      return true;
    case ID_VIEW_STATUS_BAR:
      statusBar_ = !statusBar_;
      changed();
      return true;
    default:
      return false;
  }
}

void CJobcastApp::OnDropFiles(const std::vector<std::string>& paths) {
  // Checked once, before the first file. Every path then replaces the document's single entry, so
  // the last one that opens remains.
  if (!acceptFiles_ || !frame_.input_enabled()) return;
  for (const std::string& path : paths) OpenDocumentFile(path);
}

bool CJobcastApp::OpenDocumentFile(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  // The normal form lets "/a/../b.txt" and "/b.txt" share one recent entry; symbolic links are not
  // resolved. The copy is also needed because path may refer to an entry of recent_, which Add
  // reorders. If no absolute path can be formed, the path is used as given.
  const std::string name = ec ? path : full.lexically_normal().string();
  // A refusal leaves the title, the form and the recent files as they were.
  if (!doc_.OnOpenDocument(name)) return false;
  recent_.Add(name);
  docTitle_ = std::filesystem::path(name).filename().string();
  view_->OnInitialUpdate();
  changed();
  return true;
}

void CJobcastApp::OnFileNew() {
  doc_.OnNewDocument();
  docTitle_ = texts_.untitled;
  view_->OnInitialUpdate();
  changed();
}

void CJobcastApp::DoPrintSetup() {
  if (spooler_.queues().empty()) {
    ui::message_box(texts_.noQueues, texts_.appTitle, win::MB_ICONWARNING);
    return;
  }
  // The toolkit's print dialog lists the system's queues, the current one chosen.
  const std::optional<PrinterNames> current = GetPrinterDefaults();
  ui::PrintDialogRequest request;
  request.printer = current ? current->device : std::string();
  request.setup_only = true;
  request.title = texts_.printSetup;
  const std::optional<ui::PrintDialogResult> chosen = ui::choose_printer(request);
  if (!chosen) return;
  const std::optional<spool::QueueInfo> queue = spool::find_queue(spooler_.queues(), chosen->printer);
  // The queues are asked for again after the dialog; if the chosen one is not found among them,
  // the earlier selection stays.
  if (queue) choice_.Select(printer_names(*queue));
}

void CJobcastApp::OnAppAbout() {
  ui::Window about(IDD_ABOUTBOX);
  about.run_modal(view_.get());
}

std::string CJobcastApp::title() const { return docTitle_ + " - " + texts_.appTitle; }

}  // namespace jobcast
