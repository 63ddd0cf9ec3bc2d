/*
 * Collects two file names and starts the translation from one to the other. The members follow the
 * edits when these lose the focus, or when Browse fills in the NC file, and OnStartTranslation
 * works from the members alone. It opens the input before asking about overwriting, so the user is
 * not asked when there is nothing to read.
 */
#include "utilities/translator/nc_convert_dlg.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/ui/services.h"
#include "utilities/translator/translate_file.h"
#include "utilities/translator/translator_texts.h"

namespace {

namespace fs = std::filesystem;

void info(std::string_view text) { ui::message_box(text, kTextProgramName, win::MB_OK | win::MB_ICONINFORMATION); }

// The two names spell the same file: the same text, or two existing paths (links,
// "./", other spellings of a folder) that reach one file.
bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

bool exists(const std::string& path) {
  std::error_code ec;
  // Looks at the link itself, so a link whose target is gone also counts as existing and leads to
  // the overwrite question.
  return fs::exists(fs::symlink_status(path, ec));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

CNcConvertDlg::CNcConvertDlg() : ui::Window(ncconvert::IDD_NCCONVERT_DIALOG) {
  on_init([this] { OnInitDialog(); });
  on_click(ncconvert::IDC_BROWSE, [this] { OnBrowse(); });
  on_kill_focus(ncconvert::IDC_NC_FILE, [this](int) { OnKillFocusNcFile(); });
  on_kill_focus(ncconvert::IDC_NEW_FILE, [this](int) { OnKillFocusNewFile(); });
  on_click(ncconvert::IDC_START_TRANSLATION, [this] { OnStartTranslation(); });
}

void CNcConvertDlg::OnInitDialog() {
  m_strNcFile.clear();
  m_strNewFile.clear();
}

void CNcConvertDlg::OnSysCommand(int id) {
  // The low four bits are masked off: 18 & 0xFFF0 is 16 and still opens the about box.
  if ((id & 0xFFF0) == IDM_ABOUTBOX) {
    CNcConvertAboutDlg about;
    about.run_modal(this);
  }
}

void CNcConvertDlg::OnBrowse() {
  ui::FileDialogRequest request;
  const std::optional<std::string> chosen = ui::choose_file(request);
  if (!chosen) return;
  std::error_code ec;
  fs::path full = fs::absolute(*chosen, ec);
  m_strNcFile = ec ? *chosen : full.lexically_normal().string();
  set_text(ncconvert::IDC_NC_FILE, m_strNcFile);
}

void CNcConvertDlg::OnKillFocusNcFile() { m_strNcFile = text(ncconvert::IDC_NC_FILE); }

void CNcConvertDlg::OnKillFocusNewFile() { m_strNewFile = text(ncconvert::IDC_NEW_FILE); }

void CNcConvertDlg::OnStartTranslation() {
  if (m_strNcFile.empty() || m_strNewFile.empty()) return info(kTextNoFileName);
  // Must come before the output is written, since both names could reach the one file that is
  // being read.
  if (same_file(m_strNcFile, m_strNewFile)) return info(kTextSameNames);
  std::unique_ptr<std::FILE, FileCloser> in(OpenNcFile(m_strNcFile));
  if (!in) return info(kTextCannotRead);
  if (exists(m_strNewFile) &&
      ui::message_box(kTextFileExists, kTextProgramName, win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES)
    return;
  TranslationResult result;
  {
    ui::WaitCursor wait;
    result = TranslateOpenFile(in.get(), m_strNewFile);
  }
  // Closes the input first, so it is not held open while the box waits for the user.
  in.reset();
  info(result.ok ? kTextDone : std::string_view(result.message));
}
