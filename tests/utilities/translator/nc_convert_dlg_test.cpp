/*
 * Drives the converter's dialog through a scripted UI and checks the messages it shows and the
 * files it leaves. A test first queues clicks, field texts and message answers, because run_modal
 * plays the whole dialog before it returns. The real translator then works on files in a temporary
 * folder, so results are compared byte for byte. Messages accumulate over a test, so one that
 * opens the dialog several times sees them in one list.
 */
#include "utilities/translator/nc_convert_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/ncconvert/resources.h"
#include "tests/support/blocking_fifo.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "utilities/translator/nc_convert_app.h"
#include "utilities/translator/nc_to_oxl.h"

namespace {

namespace fs = std::filesystem;
using namespace ncconvert;

const std::string kNc = "G0 X1.5 Y-0.125\r\n";
const std::string kOxl = std::string(kOxlPrologue) + "!VZ30.0;!ZEX150Y-13;\r\n" + std::string(kOxlEpilogue);
constexpr unsigned kInfo = win::MB_OK | win::MB_ICONINFORMATION;

class NcConvertDialog : public testsupport::ScriptedUiTest {
 protected:
  // Fills both fields, presses Start Translation and closes with OK.
  void translate(const std::string& nc, const std::string& out) {
    // The script must be queued before run_modal. The OK click comes last in every case, so the
    // dialog also has to stay usable after a refusal.
    script.on_dialog(IDD_NCCONVERT_DIALOG)
        .set_text(IDC_NC_FILE, nc)
        .set_text(IDC_NEW_FILE, out)
        .click(IDC_START_TRANSLATION)
        .click(win::IDOK);
    CNcConvertDlg dlg;
    EXPECT_EQ(dlg.run_modal(), win::IDOK);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const ui::MessageRecord& m : script.messages()) t.push_back(m.text);
    return t;
  }

  ui::ResourceScope resources_{ncconvert::resources()};
  testsupport::TempDir dir_;
};

TEST_F(NcConvertDialog, TranslatesIntoTheNewFile) {
  const std::string nc = dir_.file("ring.nc"), out = dir_.file("ring.oxl");
  testsupport::write_bytes(nc, kNc);
  translate(nc, out);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "Translation Done.");
  EXPECT_EQ(script.messages()[0].caption, "VECXLAT");
  EXPECT_EQ(script.messages()[0].style, kInfo);
  EXPECT_TRUE(script.wait_cursor_count() > 0);
  EXPECT_EQ(testsupport::read_bytes(out), kOxl);
  // The dialog writes to a second file and must leave its source as it was, unlike
  // TranslateFileInPlace, which replaces it.
  EXPECT_EQ(testsupport::read_bytes(nc), kNc);
}

// Each case breaks one rule while the earlier rules hold, so the messages show the order of the
// checks: empty names, same file, reading, then writing. The missing file named twice is reported
// as a same name, not as unreadable, which puts that comparison before any opening.
TEST_F(NcConvertDialog, RefusalsInTheirOrder) {
  const std::string nc = dir_.file("ring.nc");
  testsupport::write_bytes(nc, kNc);
  fs::create_directory(dir_.file("sub"));
  fs::create_symlink(nc, dir_.file("link.nc"));
  fs::create_hard_link(nc, dir_.file("hard.nc"));
  testsupport::BlockingFifo fifo(dir_.path() / "pipe.nc");
  ASSERT_TRUE(fifo.made());
  struct Case {
    std::string nc, out, message;
  };
  // Sameness is a matter of the file and not of the spelling: a path through "sub/..", a symbolic
  // link and a hard link all count as ring.nc. Comparing the strings alone would let the output
  // overwrite its own source.
  const std::vector<Case> cases = {
      {"", dir_.file("a.oxl"), "You have to assign file name."},
      {nc, "", "You have to assign file name."},
      {dir_.file("missing.nc"), dir_.file("missing.nc"), "File names can not be same."},
      {nc, dir_.file("sub/../ring.nc"), "File names can not be same."},
      {nc, dir_.file("link.nc"), "File names can not be same."},
      {dir_.file("hard.nc"), nc, "File names can not be same."},
      {dir_.file("missing.nc"), dir_.file("a.oxl"), "Can not open file to read."},
      {dir_.file("sub"), dir_.file("a.oxl"), "Can not open file to read."},
      {fifo.path(), dir_.file("a.oxl"), "Can not open file to read."},
      {nc, dir_.file("nofolder/a.oxl"), "Can not open file to write."},
  };
  for (const Case& c : cases) translate(c.nc, c.out);
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(c.message);
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(testsupport::read_bytes(nc), kNc);
  // Three cases fail on reading with a.oxl as the new file, so the output must not be created
  // before the source is accepted.
  EXPECT_FALSE(fs::exists(dir_.file("a.oxl")));
  EXPECT_FALSE(fifo.was_opened());
}

TEST_F(NcConvertDialog, ExistingNewFileIsReplacedOnlyAfterYes) {
  const std::string nc = dir_.file("ring.nc"), out = dir_.file("ring.oxl");
  testsupport::write_bytes(nc, kNc);
  testsupport::write_bytes(out, "old");
  // The answer is queued ahead because the question appears while translate is still running.
  script.answer_message(win::IDNO);
  translate(nc, out);
  EXPECT_EQ(testsupport::read_bytes(out), "old");
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "File Exist, Override?");
  EXPECT_EQ(script.messages()[0].style, win::MB_YESNO | win::MB_ICONQUESTION);

  script.answer_message(win::IDYES);
  translate(nc, out);
  EXPECT_EQ(testsupport::read_bytes(out), kOxl);
  // The list holds both runs: the refused one added just its question, the accepted one its
  // question and the final message.
  EXPECT_EQ(texts(), (std::vector<std::string>{"File Exist, Override?", "File Exist, Override?", "Translation Done."}));
}

// Consent to replace is not enough to lose the old file: X1e12 becomes 1e14 hundredths, which no
// device word holds, and the translation fails after the Yes.
TEST_F(NcConvertDialog, RefusedValueLeavesTheExistingNewFile) {
  const std::string nc = dir_.file("ring.nc"), out = dir_.file("ring.oxl");
  testsupport::write_bytes(nc, "G0 X1e12\n");
  testsupport::write_bytes(out, "old");
  script.answer_message(win::IDYES);
  translate(nc, out);
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_NE(script.messages()[1].text.find("beyond the range of the device"), std::string::npos);
  EXPECT_EQ(testsupport::read_bytes(out), "old");
  // The two files are ring.nc and ring.oxl. A third would be a partial output left behind by the
  // failure.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.path())) ++files;
  EXPECT_EQ(files, 2);
}

TEST_F(NcConvertDialog, BrowseFillsTheNcField) {
  const std::string nc = dir_.file("ring.nc"), out = dir_.file("ring.oxl");
  testsupport::write_bytes(nc, kNc);
  script.answer_file(nc);
  // The field is read inside the running dialog, right after Browse, while m_strNcFile is read
  // once the dialog has closed. Together they cover the control and the member behind it.
  script.on_dialog(IDD_NCCONVERT_DIALOG)
      .click(IDC_BROWSE)
      .then([&](ui::Window& w) { EXPECT_EQ(w.text(IDC_NC_FILE), nc); })
      .set_text(IDC_NEW_FILE, out)
      .click(IDC_START_TRANSLATION)
      .click(win::IDOK);
  CNcConvertDlg dlg;
  dlg.run_modal();
  ASSERT_EQ(script.file_requests().size(), 1u);
  EXPECT_FALSE(script.file_requests()[0].save);
  EXPECT_EQ(script.file_requests()[0].filter, "");
  EXPECT_EQ(dlg.m_strNcFile, nc);
  EXPECT_EQ(texts(), std::vector<std::string>{"Translation Done."});
}

TEST_F(NcConvertDialog, AboutBoxFromTheSystemMenu) {
  // The second command, 0xF060, must not bring up the about box, so opened_windows lists that box
  // once. The box needs its own script because it opens while the main dialog's steps are still
  // being played.
  script.on_dialog(IDD_NCCONVERT_DIALOG)
      .then([](ui::Window& w) { static_cast<CNcConvertDlg&>(w).OnSysCommand(CNcConvertDlg::IDM_ABOUTBOX); })
      .then([](ui::Window& w) { static_cast<CNcConvertDlg&>(w).OnSysCommand(0xF060); })
      .click(win::IDOK);
  script.on_dialog(IDD_ABOUTBOX).then([](ui::Window& w) { EXPECT_EQ(w.caption(), "About VECXLAT"); }).click(win::IDOK);
  CNcConvertDlg dlg;
  dlg.run_modal();
  EXPECT_EQ(script.opened_windows(), (std::vector<int>{IDD_NCCONVERT_DIALOG, IDD_ABOUTBOX}));
  EXPECT_EQ(ui::load_string(IDS_ABOUTBOX), "&About VECXLAT...");
}

// An empty argument list selects the dialog, and closing it with OK yields 0.
TEST_F(NcConvertDialog, ProgramWithoutArgumentsRunsTheDialog) {
  script.on_dialog(IDD_NCCONVERT_DIALOG)
      .then([](ui::Window& w) { EXPECT_EQ(w.caption(), "VECXLAT"); })
      .click(win::IDOK);
  EXPECT_EQ(theApp.InitInstance({}), 0);
  EXPECT_EQ(script.opened_windows(), std::vector<int>{IDD_NCCONVERT_DIALOG});
}

}  // namespace
