// The machine configuration, new machine and machine list dialogs, driven by control id.
#include "app/post_dialogs/machine_dialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/profile.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "resources/karatool/resources.h"
#include "tests/support/clean_post.h"
#include "tests/support/program_folder.h"
#include "tests/support/scripted_ui.h"

namespace {

using namespace machine_dialogs;

// Scripts are queued first and played while DoModal runs; afterwards a test compares the files,
// the list in memory and the messages with what the dialog showed.
class MachineDialogTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    // The tests write their machine files straight into this folder, so it must exist before their
    // first line.
    std::filesystem::create_directories(PostFolderPath());
    testsupport::ResetAllState();
  }
  void TearDown() override {
    // Edits to the machine list stay in global memory even after Cancel, so the state is put back
    // after a test as well as before it.
    testsupport::ResetAllState();
    ScriptedUiTest::TearDown();
  }
  // The folder path already ends with its separator; the name is simply appended.
  std::string PostFile(const std::string& name) const { return PostFolderPath() + name; }
  std::vector<std::string> Items(const ui::Window& w, int id) const {
    std::vector<std::string> out;
    for (int i = 0; i < w.item_count(id); ++i) out.push_back(w.item(id, i));
    return out;
  }
  // Gives all the texts in order, so that comparing the whole list also catches a message too
  // many.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const ui::MessageRecord& m : script.messages()) out.push_back(m.text);
    return out;
  }
  // Reads the list in memory, whereas Items reads the rows in the window; the two can differ in a
  // fault, so both are compared.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (int i = 0; i < PostListCount(); ++i) out.push_back(g_postList[static_cast<std::size_t>(i)].description);
    return out;
  }

  ui::ResourceScope resources{karatool::resources()};
  testsupport::ProgramFolder folder;
};

// ---- Configuration

const std::string kMill =
    "[FILENAME]\r\nExtension=nc\r\n[MACRO]\r\nFilename=mill.mac\r\n"
    "[PARAMETERS]\r\nDelimiter=1\r\nUseBlockNumbers=0\r\nUseCoolant=1\r\nCoreMillFeedrate=12.0000\r\n"
    "CoreCavityDepth=2.5400\r\nTrapShortXYMoves=1\r\nSizeShortXYMoves=0.2\r\n"
    "[SECONDARY]\r\nFilename=\r\n[AXIS]\r\nX=X\r\nY=Y\r\nZ=Z\r\nA=A\r\nZMultiplier=-1.0\r\n";

TEST_F(MachineDialogTest, ConfigShowsTheFileAndSavesTheEditedAxes) {
  testsupport::write_bytes(PostFile("mill.cfg"), kMill);
  CMachineConfigDlg dlg;
  dlg.m_strTitle = "mill.cfg";
  dlg.m_strPath = PostFile("mill.cfg");
  // A name other than the source's, so that the last check can tell whether the source was written
  // to.
  const std::string saved = PostFile("mill2.cfg");
  script.answer_file(saved);
  script.on_dialog(kConfigTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "mill.cfg");
        EXPECT_EQ(w.text(kExtension), "nc");
        EXPECT_EQ(w.text(kMacroFile), "mill.mac");
        EXPECT_EQ(w.text(kDelimiter), "1");
        EXPECT_EQ(w.check(kUseCoolant), 1);
        EXPECT_EQ(w.check(kUseBlockNumbers), 0);
        EXPECT_EQ(w.text(kCoreMillFeedrate), "12.0000");
        // One letter field and one multiplier field serve all four axes. Choosing another axis
        // keeps what was typed for the old one and loads the new one: U typed under X is there
        // again after the visit to Z.
        EXPECT_EQ(w.checked_radio(kAxisX, kAxisA), kAxisX);
        EXPECT_EQ(w.text(kAxisLetter), "X");
        // The file gives a multiplier for Z only, so X shows the default of 1.0.
        EXPECT_EQ(w.text(kAxisMultiplier), "1.0");
      })
      .set_text(kAxisLetter, "U")
      .click(kAxisX + 2)  // Z
      .then([](ui::Window& w) {
        // The texts come from the file unformatted: -1.0 stays -1.0 until the dialog is saved.
        EXPECT_EQ(w.text(kAxisLetter), "Z");
        EXPECT_EQ(w.text(kAxisMultiplier), "-1.0");
      })
      .set_text(kAxisMultiplier, "2")
      .click(kAxisX)
      .then([](ui::Window& w) { EXPECT_EQ(w.text(kAxisLetter), "U"); })
      .click(kAxisA)
      .set_text(kAxisMultiplier, "0.5")  // the shown axis: saved by OK
      .set_text(kCoreCavityDepth, "abc")
      .click(win::IDOK);
  // The whole script above plays inside this call, including the file dialog that OK opens.
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  ASSERT_EQ(script.file_requests().size(), 1u);
  const ui::FileDialogRequest& r = script.file_requests()[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.filter, "*.cfg File (*.cfg)|*.cfg||");
  // The save dialog proposes the name of the file being edited, in the machines' folder.
  EXPECT_EQ(r.file_name, "mill.cfg");
  EXPECT_EQ(r.folder, PostFolderPath());
  // Read back from the new file, so the checks cover the writing and not just the dialog's fields.
  const MachineConfig c = ReadMachineConfig(saved);
  EXPECT_EQ(c.axisLetters[AXIS_X], "U");
  // Edited numbers are saved with four decimals: 2 becomes 2.0000 and 0.5 becomes 0.5000.
  EXPECT_EQ(c.axisMultipliers[AXIS_Z], "2.0000");
  EXPECT_EQ(c.axisMultipliers[AXIS_A], "0.5000");
  // The typed abc is no number; it is saved as zero and does not stop OK.
  EXPECT_EQ(c.coreCavityDepth, "0.0000");
  EXPECT_EQ(c.useCoolant, "1");
  // Saved under a new name, it keeps the splitting of the file it came from.
  EXPECT_EQ(c.trapShortXYMoves, "1");
  // Still 0.2 and not 0.2000: this value is carried over as text, without the formatting of the
  // edited numbers.
  EXPECT_EQ(c.sizeShortXYMoves, "0.2");
  EXPECT_EQ(testsupport::read_bytes(PostFile("mill.cfg")), kMill);
}

TEST_F(MachineDialogTest, CancelledSaveKeepsTheDialogOpen) {
  testsupport::write_bytes(PostFile("mill.cfg"), kMill);
  CMachineConfigDlg dlg;
  dlg.m_strTitle = "mill.cfg";
  dlg.m_strPath = PostFile("mill.cfg");
  // OK on the configuration asks for a file name first; this answer makes the user give up there.
  script.cancel_file();
  script.on_dialog(kConfigTemplate)
      .set_text(kExtension, "tap")
      .click(win::IDOK)
      .then([](ui::Window& w) {
        EXPECT_TRUE(w.is_open());
        EXPECT_EQ(w.text(kExtension), "tap");
      })
      .cancel();
  // The result comes from the script's own cancel: the OK before it ended with the file dialog and
  // closed nothing.
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(testsupport::read_bytes(PostFile("mill.cfg")), kMill);
}

TEST_F(MachineDialogTest, BrowseTakesTheFileNameWithoutItsFolder) {
  CMachineConfigDlg dlg;
  // No such file is written, so the dialog has to open without one.
  dlg.m_strPath = PostFile("none.cfg");
  // The answers are used in the order of the clicks: the macro first, then the secondary file.
  script.answer_file(PostFile("ring.mac")).answer_file(PostFile("ncpost"));
  script.on_dialog(kConfigTemplate)
      .set_text(kDelimiter, ";")
      .click(kBrowseMacro)
      .click(kBrowseSecondary)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.text(kMacroFile), "ring.mac");
        // A name without an extension is taken as it is; none is added.
        EXPECT_EQ(w.text(kSecondaryFile), "ncpost");
        EXPECT_EQ(w.text(kDelimiter), ";");  // values typed before stay
      })
      .cancel();
  dlg.DoModal();
  ASSERT_EQ(script.file_requests().size(), 2u);
  EXPECT_EQ(script.file_requests()[0].filter, "*.mac File (*.mac)|*.mac||");
  // Browsing asks for a file to open, unlike OK, which asks for one to save.
  EXPECT_FALSE(script.file_requests()[0].save);
  EXPECT_EQ(script.file_requests()[1].folder, PostFolderPath());
}

// ---- New machine

TEST_F(MachineDialogTest, AddRefusesInvalidTextsDescriptionFirst) {
  CAddMachineDlg dlg;
  // Used by the browse click, whose plain file name replaces the refused text with a folder in it.
  script.answer_file(PostFile("ring.cfg"));
  script.on_dialog(kAddTemplate)
      .click(win::IDOK)                                 // both empty: the description is named
      .set_text(kAddDescription, std::string(40, 'd'))  // longer than the list keeps
      .click(win::IDOK)
      .set_text(kAddDescription, "Fresatrice anelli")
      .set_text(kAddFile, "../ring.cfg")
      .click(win::IDOK)
      .click(kAddBrowse)
      .then([](ui::Window& w) { EXPECT_EQ(w.text(kAddFile), "ring.cfg"); })
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // Three refused OKs give one message each: both fields empty, a description of 40 characters
  // with the file still empty, then a file name with a folder. The description is checked first,
  // so the empty file name goes unmentioned twice. The fourth OK closes the dialog.
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{"La descrizione deve essere valida.", "La descrizione deve essere valida.",
                                      "Il nome file deve essere valido."}));
  EXPECT_EQ(dlg.m_strDescription, "Fresatrice anelli");
  EXPECT_EQ(dlg.m_strFileName, "ring.cfg");
}

// ---- Machine list

TEST_F(MachineDialogTest, ListAddsRemovesAndMovesRows) {
  // Section POST1 is left out on purpose: the rows must close up when the list is read.
  testsupport::write_bytes(PostListPath(),
                           "[POST0]\r\nDesc=A\r\nFilename=a.cfg\r\n[POST2]\r\nDesc=B\r\nFilename=b.cfg\r\n"
                           "[POST3]\r\nDesc=C\r\nFilename=c.cfg\r\n");
  CMachineListDlg dlg;
  script.on_dialog(kListTemplate)
      .then([&](ui::Window& w) {
        EXPECT_EQ(Items(w, kList), (std::vector<std::string>{"A", "B", "C"}));  // no gap
        EXPECT_EQ(w.selection(kList), 0);
      })
      .spin(kSpin, -1)  // the first further up: nothing
      .click(kAdd)
      .then([&](ui::Window& w) {
        EXPECT_EQ(Items(w, kList), (std::vector<std::string>{"A", "B", "C", "D"}));
      })
      .select(kList, 3)
      .spin(kSpin, +1)  // the last further down: nothing
      .spin(kSpin, -1)
      .then([&](ui::Window& w) {
        // Moving swaps D with the row above it, and the selection goes with it from 3 to 2, so a
        // further step would move the same machine.
        EXPECT_EQ(Items(w, kList), (std::vector<std::string>{"A", "B", "D", "C"}));
        EXPECT_EQ(w.selection(kList), 2);
      })
      .select(kList, 0)
      .click(kRemove)
      .then([&](ui::Window& w) {
        EXPECT_EQ(Items(w, kList), (std::vector<std::string>{"B", "D", "C"}));
      })
      .click(win::IDOK);
  // Answers the dialog that Add opens from within the list, so it must be queued before the list's
  // DoModal.
  script.on_dialog(kAddTemplate).set_text(kAddDescription, "D").set_text(kAddFile, "d.cfg").click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B", "D", "C"}));
  // The file name has to travel with the description when a row moves.
  EXPECT_EQ(g_postList[1].fileName, "d.cfg");
  // Four rows became three, so the last one used must be emptied, or the removed machine's
  // neighbour would appear twice.
  EXPECT_TRUE(g_postList[3].description.empty() && g_postList[3].fileName.empty());
  const std::string path = PostListPath();
  // Sections are numbered by the row's place in the list: D, added last and moved up, is saved as
  // POST1, which the file did not have.
  EXPECT_EQ(win::profile_get_string(path, "POST1", "Desc", "?", 40), "D");
  EXPECT_EQ(win::profile_get_string(path, "POST1", "Filename", "?", 40), "d.cfg");
  // A missing key would give the question mark, so the empty text shows that the unused row was
  // written out empty. The same holds for POST99, the last of the hundred rows.
  EXPECT_EQ(win::profile_get_string(path, "POST3", "Desc", "?", 40), "");
  EXPECT_EQ(win::profile_get_string(path, "POST99", "Filename", "?", 40), "");
}

TEST_F(MachineDialogTest, ListRefusesTheHundredAndFirstMachineAndCancelWritesNothing) {
  std::string text;
  // Fills every row the list can hold, M0 to M99, so that one more does not fit.
  for (int i = 0; i < kPostListRows; ++i)
    text += "[POST" + std::to_string(i) + "]\r\nDesc=M" + std::to_string(i) + "\r\nFilename=m.cfg\r\n";
  testsupport::write_bytes(PostListPath(), text);
  CMachineListDlg dlg;
  // Add is refused with a message and the list stays open; the removal of row 5 then gives Cancel
  // a change that must not reach the file.
  script.on_dialog(kListTemplate).click(kAdd).select(kList, 5).click(kRemove).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "L'elenco contiene già 100 macchine: rimuoverne una prima di aggiungerne un'altra."});
  EXPECT_EQ(script.opened_windows(), std::vector<int>{kListTemplate});  // no add dialog
  // Compared byte for byte, as even rewriting the same machines would count as a write.
  EXPECT_EQ(testsupport::read_bytes(PostListPath()), text);
  EXPECT_EQ(PostListCount(), kPostListRows - 1);  // memory keeps the change
}

}  // namespace
