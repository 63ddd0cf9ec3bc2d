/*
 * Runs one output from the form: OnOutput checks the block size, copies the listed paths, locks
 * the controls and calls SendFiles, which calls back through ViewObserver before each block. That
 * callback pumps window messages while SendFiles is still on the stack, so handlers here can run
 * in the middle of an output. m_printing tells them that one is running, and m_cancelRequest
 * carries a Cancel click back to the sending loop. Text and block size members hold what the
 * controls should show, and ShowMembers writes them out when the window is initialised.
 */
#include "utilities/spooler/jobcast_view.h"

#include <algorithm>
#include <filesystem>

#include "platform/ui/services.h"
#include "platform/win/numbers.h"
#include "utilities/spooler/jobcast_app.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/output.h"

namespace jobcast {
namespace {

constexpr int kLockedControls[] = {IDC_ADD, IDC_INSERT, IDC_DELETE, IDC_OUTPUT, IDC_BLOCK_SIZE};

class ViewObserver : public OutputObserver {
 public:
  explicit ViewObserver(CJobcastView& view) : view_(view) {}
  bool PumpMessages() override { return view_.PumpMessages(); }
  void ShowProgress(int percent) override {
    view_.m_percentText = win::format("%d%%", percent);
    view_.set_value(IDC_PROGRESS, percent);
    view_.set_text(IDC_PERCENT, view_.m_percentText);
  }

 private:
  CJobcastView& view_;
};

// Sent gets the warning icon because DescribeOutput returns text for it only when listed files
// were left out; a complete output shows no box.
unsigned icon_of(OutputReport::Outcome outcome) {
  switch (outcome) {
    case OutputReport::Cancelled:
      return win::MB_ICONINFORMATION;
    case OutputReport::Sent:
    case OutputReport::BadBlockSize:
      return win::MB_ICONWARNING;
    default:
      return win::MB_ICONSTOP;
  }
}

}  // namespace

CJobcastView::CJobcastView(CJobcastApp& app) : ui::Window(IDD_JOBCAST_FORM), m_BlockSize(kDefaultBlockSize), app_(app) {
  UpdatePrinterText();
  m_BlockSize = app_.profile().ReadBlockSize();

  // The constructor runs before the window is initialised, so the values read above reach the
  // controls only through this callback.
  on_init([this] { ShowMembers(); });
  on_click(IDC_ADD, [this] { OnAddFile(); });
  on_click(IDC_INSERT, [this] { OnInsertFile(); });
  on_click(IDC_DELETE, [this] { OnDeleteFile(); });
  on_click(IDC_OUTPUT, [this] { app_.frame().OnCmdMsg(IDC_OUTPUT); });
  on_click(IDC_CANCEL_OUTPUT, [this] { OnCancelCommand(); });
  on_kill_focus(IDC_BLOCK_SIZE, [this](int) { ReadControls(); });
  // A form is no dialog: Enter and Esc do not close it.
  on_ok([] {});
  on_cancel([] {});
}

CJobcastView::~CJobcastView() { app_.profile().WriteBlockSize(m_BlockSize); }

void CJobcastView::OnInitialUpdate() {
  clear_items(IDC_FILE_LIST);
  for (const std::string& path : app_.doc().m_paths) add_item(IDC_FILE_LIST, path);
}

std::string CJobcastView::PathOf(const std::string& chosen) const {
  std::error_code ec;
  // Dots are removed by text alone: "/nc/a/../b.nc" is listed as "/nc/b.nc", and links are not
  // resolved. On an error the chosen text is kept as it is.
  const std::filesystem::path full = std::filesystem::absolute(chosen, ec);
  return ec ? chosen : full.lexically_normal().string();
}

void CJobcastView::OnAddFile() {
  const std::optional<std::string> chosen = ui::choose_file({});
  if (chosen) add_item(IDC_FILE_LIST, PathOf(*chosen));
}

void CJobcastView::OnInsertFile() {
  const std::optional<std::string> chosen = ui::choose_file({});
  if (!chosen) return;
  const int at = selection(IDC_FILE_LIST);
  if (at < 0)
    add_item(IDC_FILE_LIST, PathOf(*chosen));
  else
    insert_item(IDC_FILE_LIST, at, PathOf(*chosen));
}

void CJobcastView::OnDeleteFile() {
  const int at = selection(IDC_FILE_LIST);
  if (at < 0) return;
  remove_item(IDC_FILE_LIST, at);
  const int count = item_count(IDC_FILE_LIST);
  // Selects the entry that moved into the gap, or the new last one: deleting index 2 of three
  // leaves two entries, so min(2, 1) selects 1. An emptied list gets -1, no selection.
  set_selection(IDC_FILE_LIST, count > 0 ? std::min(at, count - 1) : -1);
}

void CJobcastView::UpdatePrinterText() {
  m_printerText = printer_text(app_.GetPrinterDefaults());
  set_text(IDC_PRINTER, m_printerText);
}

bool CJobcastView::ReadControls() {
  const std::optional<int> typed = parse_block_size(text(IDC_BLOCK_SIZE));
  const JobcastTexts& t = app_.texts();
  if (!typed) {
    ui::message_box(t.notInteger, t.appTitle, win::MB_ICONWARNING);
  } else if (!block_size_in_range(*typed)) {
    ui::message_box(fill(t.blockSizeRange, {std::to_string(kMinBlockSize), std::to_string(kMaxBlockSize)}), t.appTitle,
                    win::MB_ICONWARNING);
  } else {
    m_BlockSize = *typed;
    return true;
  }
  // The edit shows the value kept and has the focus again, so the act that moved the
  // focus away (such as a click on Output) goes no further.
  const std::string kept = std::to_string(m_BlockSize);
  set_text(IDC_BLOCK_SIZE, kept);
  set_focus(IDC_BLOCK_SIZE);
  set_edit_selection(IDC_BLOCK_SIZE, 0, static_cast<int>(kept.size()));
  return false;
}

void CJobcastView::ShowMembers() {
  set_text(IDC_BLOCK_SIZE, std::to_string(m_BlockSize));
  set_text(IDC_PRINTER, m_printerText);
  set_text(IDC_PERCENT, m_percentText);
}

bool CJobcastView::PumpMessages() {
  // Pumping must come before the flag is read, because a waiting Cancel click sets m_cancelRequest
  // from inside this call.
  ui::pump();
  const bool cancel = m_cancelRequest != 0;
  m_cancelRequest = 0;
  return cancel;
}

bool CJobcastView::OnCancelCommand() {
  if (!m_printing) return false;
  // Only leaves a request; SendFiles picks it up through PumpMessages before its next block and
  // aborts the job there.
  m_cancelRequest = 1;
  return true;
}

void CJobcastView::Lock(bool on) {
  app_.frame().EnableInput(on ? 0 : 1);
  for (int id : kLockedControls) enable(id, !on);
  show(IDC_CANCEL_OUTPUT, on);
  m_percentText = on ? "0%" : "";
  set_text(IDC_PERCENT, m_percentText);
  set_value(IDC_PROGRESS, 0);
  m_printing = on ? 1 : 0;
  // Cleared on both locking and unlocking, so a Cancel that came too late for one output cannot
  // stop the next.
  m_cancelRequest = 0;
}

void CJobcastView::OnOutput() {
  // Messages are pumped during an output, so this command can arrive again before the first call
  // has returned.
  if (m_printing) return;
  if (!ReadControls()) return;
  std::vector<std::string> files;
  for (int i = 0, n = item_count(IDC_FILE_LIST); i < n; ++i) files.push_back(item(IDC_FILE_LIST, i));
  if (files.empty()) return;

  Lock(true);
  ViewObserver observer(*this);
  const OutputReport report = SendFiles(app_.spooler(), app_.GetPrinterDefaults(), files, m_BlockSize, observer);
  Lock(false);

  const std::string message = DescribeOutput(report, app_.texts());
  if (!message.empty()) ui::message_box(message, app_.texts().appTitle, icon_of(report.outcome));
}

}  // namespace jobcast
