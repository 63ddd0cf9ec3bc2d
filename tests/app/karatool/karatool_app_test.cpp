/*
 * Exercises, inside the test process, command line parsing, opening a model, Help, the About box
 * and the recent files list. The document, help and dialog tests run on a fixture where the
 * document's hooks record each notification as text, a launch hook stands in for starting
 * programs, and a script answers windows and keeps the messages shown. Answers and hooks must be
 * in place before the call under test, which uses them while it runs. The command line and recent
 * files tests need no fixture, just a global flag or a temporary folder.
 */
#include "app/karatool/karatool_app.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "app/karatool/karatool_ids.h"
#include "app/karatool/recent_files.h"
#include "model/document.h"
#include "platform/ui/progress_window.h"
#include "platform/win/launch.h"
#include "platform/win/program_folder.h"
#include "resources/karatool/resources.h"
#include "tests/model/document_recorder.h"
#include "tests/support/clean_model.h"
#include "tests/support/scripted_ui.h"

namespace {

using karatool::CKaratoolCommandLineInfo;
using testsupport::TempDir;

const std::string kBand = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

// Both hooks are process-wide, so they are set and cleared around each test instead of living with
// the objects a test creates.
class AppTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    SetDocumentHooks(&hooks);
  }
  // The recorder is a member of the fixture and the launch hooks capture locals of the test body
  // by reference, so both are detached here, before a later call could reach a destroyed object.
  void TearDown() override {
    SetDocumentHooks(nullptr);
    win::set_launch_hook({});
    ScriptedUiTest::TearDown();
  }
  // Matches the whole recorded text, arguments included: "set_view_type 3" is not found by asking
  // for "set_view_type".
  bool has_call(const std::string& call) const {
    return std::find(hooks.calls.begin(), hooks.calls.end(), call) != hooks.calls.end();
  }

  testsupport::ProgramFolder folder;
  karatool::ProgramResources resources;
  testdoc::RecordingHooks hooks;
};

struct CommandLineCase {
  std::vector<std::string> args;
  std::vector<std::string> stored;
};

TEST(CommandLine, StoresParametersSwitchesWithoutDashAndAtMostTen) {
  std::vector<std::string> twelve;
  for (int i = 1; i <= 12; ++i) twelve.push_back("p" + std::to_string(i));
  const std::vector<std::string> firstTen(twelve.begin(), twelve.begin() + 10);
  const CommandLineCase cases[] = {
      {{}, {}},
      {{"/rings/band.stl"}, {"/rings/band.stl"}},  // a slash starts a path, not a switch
      {{"-x", "ring.stl"}, {"x", "ring.stl"}},
      {{"-"}, {"-"}},
      {twelve, firstTen},
  };
  for (const CommandLineCase& c : cases) {
    // The flag is global and outlives `info`; without this reset the 1 left by one case would
    // carry over into the next.
    karatool::g_bCmdLineParams = 0;
    CKaratoolCommandLineInfo info;
    info.ParseCommandLine(c.args);
    ASSERT_EQ(info.count(), static_cast<int>(c.stored.size()));
    for (int i = 0; i < info.count(); ++i) EXPECT_EQ(info.param(i), c.stored[static_cast<std::size_t>(i)]);
    EXPECT_EQ(karatool::g_bCmdLineParams, c.stored.empty() ? 0 : 1);
  }
}

TEST_F(AppTest, ModelOnTheCommandLineOpensIsometricAndEnablesNext) {
  CKaratoolDoc doc;
  ui::Window stepOne(karatool::kStepForms[0]);
  ASSERT_TRUE(stepOne.create());
  // Next must start disabled, or the check after opening would pass without OpenModelFile having
  // done anything.
  ASSERT_FALSE(stepOne.enabled(IDC_STEP1_NEXT));

  ASSERT_TRUE(karatool::OpenModelFile(doc, kBand, &stepOne));
  EXPECT_TRUE(stepOne.enabled(IDC_STEP1_NEXT));
  EXPECT_EQ(doc.GetPathName(), kBand);
  EXPECT_EQ(doc.m_bModelLoaded, 1);
  EXPECT_EQ(doc.m_header[0], 8000);
  EXPECT_EQ(doc.m_header[1], 8000);
  ASSERT_EQ(doc.m_geometry.size(), 1u);
  EXPECT_EQ(doc.m_geometry.front()->m_entities.size(), 5616u);
  // The band's extents from its fixture description.
  EXPECT_NEAR(doc.m_maxX, 10.45, 0.01);
  EXPECT_NEAR(doc.m_minZ, -2.0, 0.01);
  // Isometric: fitted, view 3, projection, then the turn of -60 about X and 30 about Z.
  const auto at = [&](const std::string& call) {
    // Position of the first matching call, or the number of calls when there is none. As the last
    // call of the chain is asserted present, a missing earlier one gets the larger index and fails
    // its "less than" check.
    return std::find(hooks.calls.begin(), hooks.calls.end(), call) - hooks.calls.begin();
  };
  ASSERT_TRUE(has_call("apply_view_transform -60 0 30 1"));
  EXPECT_LT(at("fit_standard_views"), at("set_view_type 3"));
  EXPECT_LT(at("set_view_type 3"), at("setup_view_projection"));
  EXPECT_LT(at("setup_view_projection"), at("apply_view_transform -60 0 30 1"));
  // The isometric turn goes to the view alone: the document's own rotation and scale stay neutral
  // although -60 and 30 were applied.
  EXPECT_EQ(doc.m_rotX, 0);
  EXPECT_EQ(doc.m_rotZ, 0);
  EXPECT_EQ(doc.m_scale, 1.0);
  stepOne.destroy();
}

TEST_F(AppTest, AFailedReadLeavesTheEmptyDocumentAndNextDisabled) {
  const TempDir dir;
  // A binary file that announces 16 facets and holds two.
  testsupport::write_bytes(dir.file("truncated.stl"),
                           std::string(80, 'x') + std::string("\x10\0\0\0", 4) + std::string(100, '\0'));
  // The truncated file is 80 + 4 + 100 = 184 bytes, while 16 facets of 50 bytes would need 884.
  // The missing file fails earlier, at opening, and both must end in the same empty state.
  for (const std::string& path : {dir.file("missing.stl"), dir.file("truncated.stl")}) {
    SCOPED_TRACE(path);
    // The recorder serves both rounds, so calls from the first file must not be counted against
    // the second.
    hooks.calls.clear();
    CKaratoolDoc doc;
    ui::Window stepOne(karatool::kStepForms[0]);
    ASSERT_TRUE(stepOne.create());
    EXPECT_FALSE(karatool::OpenModelFile(doc, path, &stepOne));
    EXPECT_FALSE(stepOne.enabled(IDC_STEP1_NEXT));
    EXPECT_TRUE(doc.m_geometry.empty());
    EXPECT_EQ(doc.m_bModelLoaded, 0);
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_FALSE(has_call("set_view_type 3"));
    EXPECT_FALSE(has_call("update_all_views"));
    stepOne.destroy();
  }
  // The reader said why, once per file.
  EXPECT_EQ(script.messages().size(), 2u);
}

TEST_F(AppTest, ACancelledReadLeavesTheEmptyDocument) {
  CKaratoolDoc doc;
  ui::Window stepOne(karatool::kStepForms[0]);
  ASSERT_TRUE(stepOne.create());
  ui::ProgressWindow progress;
  SetProgressView(&progress);
  // Registered before the read because OpenModelFile returns only when the read has ended; Cancel
  // is pressed at a turn of the event loop during it.
  script.on_dialog(ui::ProgressWindow::Layout{}.dialog).next_pump().click(win::IDCANCEL);
  EXPECT_FALSE(karatool::OpenModelFile(doc, kBand, &stepOne));
  EXPECT_FALSE(stepOne.enabled(IDC_STEP1_NEXT));
  EXPECT_TRUE(doc.m_geometry.empty());
  EXPECT_EQ(doc.m_bModelLoaded, 0);
  // `progress` is a local, so the global pointer to it is dropped before it goes out of scope. The
  // checks above are EXPECTs, which let a failing test still reach this line.
  SetProgressView(nullptr);
  stepOne.destroy();
}

TEST_F(AppTest, HelpOpensTheProgramFoldersHelpFileWithTheDesktopViewer) {
  std::vector<std::string> launched;
  win::set_launch_hook([&](const std::vector<std::string>& argv, std::string*) {
    launched = argv;
    return true;
  });
  // No help file: said, nothing started.
  EXPECT_FALSE(karatool::OpenHelpFile());
  EXPECT_TRUE(launched.empty());
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "Il file della guida " + folder.file("KARATOOL.HTML") + " non esiste.");

  testsupport::write_bytes(folder.file("KARATOOL.HTML"), "help");
  EXPECT_TRUE(karatool::OpenHelpFile());
  EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open", folder.file("KARATOOL.HTML")}));
  // The count stays at the one message from the missing file: a successful start says nothing.
  EXPECT_EQ(script.messages().size(), 1u);

  // No viewer: said.
  win::set_launch_hook([](const std::vector<std::string>&, std::string* error) {
    *error = "xdg-open: ended with status 3";
    return false;
  });
  // The hook's error text must reach the user, appended on a line of its own below the fixed
  // sentence.
  EXPECT_FALSE(karatool::OpenHelpFile());
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[1].text,
            "Nessun programma del desktop riesce ad aprire la guida:\nxdg-open: ended with status 3");
}

// The build lays the program folder next to the binaries: the help document is there,
// every picture it shows beside it, and Help hands it to the desktop's viewer.
TEST_F(AppTest, HelpOpensTheShippedHelpDocumentWithItsPictures) {
  const std::string bin = std::string(KARATOOL_BIN_DIR) + "/";
  // Replaces the fixture's folder with the built one; the trailing slash lets file names be
  // appended directly.
  g_szAppDir = bin;
  const std::string page = testsupport::read_bytes(bin + "KARATOOL.HTML");
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find("<html lang=\"it\">"), std::string::npos);
  // Both roads from the ring to the NC file are told.
  for (const char* text : {"Passo 1 - Apertura file", "Calcolo", "Crea file NC", "Lavorazioni &gt; Tasca",
                           "Crea file NC delle lavorazioni"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  int pictures = 0;
  // The opening text `<img src="` is 10 characters long, so the name runs from at + 10 to the next
  // quote. Names are taken relative to the program folder.
  for (std::size_t at = page.find("<img src=\""); at != std::string::npos; at = page.find("<img src=\"", at + 1)) {
    const std::size_t start = at + 10, end = page.find('"', start);
    const std::string picture = bin + page.substr(start, end - start);
    EXPECT_TRUE(testsupport::read_bytes(picture).starts_with("\x89PNG")) << picture;
    ++pictures;
  }
  // Guards against a page whose pictures the search does not find, where the loop would check
  // nothing and pass.
  EXPECT_GE(pictures, 10);

  std::vector<std::string> launched;
  win::set_launch_hook([&](const std::vector<std::string>& argv, std::string*) {
    launched = argv;
    return true;
  });
  EXPECT_TRUE(karatool::OpenHelpFile());
  EXPECT_EQ(launched, (std::vector<std::string>{"xdg-open", bin + "KARATOOL.HTML"}));
  EXPECT_TRUE(script.messages().empty());
}

TEST_F(AppTest, AboutBoxShowsIconVersionAndBuildAndAnswersOnlyOk) {
  // run_modal returns only once the box is answered, so the checks are queued first and run while
  // it is open, before the click on OK closes it.
  script.on_dialog(karatool::IDD_ABOUTBOX)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Informazioni su Karatool");
        EXPECT_EQ(w.text(karatool::IDC_ABOUT_VERSION), "Karatool Versione 3.0");
        EXPECT_EQ(w.text(karatool::IDC_ABOUT_BUILD), "Build 3.0.0.16");
        EXPECT_EQ(w.picture(karatool::IDC_ABOUT_ICON), karatool::kProgramIconBitmap);
        EXPECT_NE(ui::find_bitmap(karatool::kProgramIconBitmap), nullptr);
      })
      .click(win::IDOK);
  karatool::CAboutDlg dlg;
  EXPECT_EQ(dlg.run_modal(), win::IDOK);
}

TEST_F(AppTest, EnterClosesTheAboutBox) {
  script.on_dialog(karatool::IDD_ABOUTBOX).ok();
  karatool::CAboutDlg dlg;
  EXPECT_EQ(dlg.run_modal(), win::IDOK);
}

TEST(RecentFiles, KeepsTheFiveNewestFirstInTheUsersConfigFolder) {
  const TempDir dir;
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  // The path is worked out from the environment during this call, so the variable can be removed
  // straight afterwards; the string keeps the result.
  const std::string ini = karatool::RecentFileList::default_file();
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ini, dir.file("karatool/karatool.ini"));

  karatool::RecentFileList list(ini);
  // Seven files go into five places, so r1 and r2 drop off the end. The karatool subfolder does
  // not exist yet, and the first add has to cope with that.
  for (int i = 1; i <= 7; ++i) ASSERT_TRUE(list.add("/rings/r" + std::to_string(i) + ".stl"));
  const std::vector<std::string> newest{"/rings/r7.stl", "/rings/r6.stl", "/rings/r5.stl", "/rings/r4.stl",
                                        "/rings/r3.stl"};
  EXPECT_EQ(list.files(), newest);
  // Opening one again moves it to the front without repeating it.
  ASSERT_TRUE(list.add("/rings/r4.stl"));
  const std::vector<std::string> moved{"/rings/r4.stl", "/rings/r7.stl", "/rings/r6.stl", "/rings/r5.stl",
                                       "/rings/r3.stl"};
  EXPECT_EQ(list.files(), moved);

  // A fresh object sees only what is on disk, which shows that add has saved the list by itself;
  // `third` shows the same for remove.
  karatool::RecentFileList again(ini);
  again.load();
  EXPECT_EQ(again.files(), moved);
  ASSERT_TRUE(again.remove("/rings/r7.stl"));
  karatool::RecentFileList third(ini);
  third.load();
  EXPECT_EQ(third.files(),
            (std::vector<std::string>{"/rings/r4.stl", "/rings/r6.stl", "/rings/r5.stl", "/rings/r3.stl"}));
}

// Adding a file replaces the list's file once, whole (watched as renames onto its
// name); a file far larger than the list can hold is not read.
TEST(RecentFiles, SavedInOneReplaceAndReadOnlyWhenItFits) {
  const TempDir dir;
  const std::string ini = dir.file("karatool.ini");
  testsupport::write_bytes(ini, "[Recent File List]\r\nFile1=/rings/a.stl\r\n");
  // Non-blocking, so that the read loop ends once the queued events are used up instead of waiting
  // for more.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  // Set after the initial write, which therefore does not count. Watching the folder reports both
  // a rename onto the name and a write in place; a temporary file under another name is filtered
  // out below.
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  karatool::RecentFileList list(ini);
  list.load();
  ASSERT_TRUE(list.add("/rings/b.stl"));
  int replaced = 0;
  alignas(inotify_event) char events[4096];
  for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
    for (char* p = events; p < events + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if (e->len > 0 && std::string(e->name) == "karatool.ini") ++replaced;
      // Records vary in length: the fixed header is followed by `len` bytes of padded name, so the
      // step has to include both.
      p += sizeof(inotify_event) + e->len;
    }
  ::close(watch);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(list.files(), (std::vector<std::string>{"/rings/b.stl", "/rings/a.stl"}));

  // The same list followed by a megabyte of other lines.
  testsupport::write_bytes(ini, testsupport::read_bytes(ini) + std::string(1 << 20, ';') + "\r\n");
  // The valid entries still stand at the top of the file, so an empty list shows that the whole
  // file was refused, not cut short.
  karatool::RecentFileList big(ini);
  big.load();
  EXPECT_TRUE(big.files().empty());
  // A file that does not exist also loads as an empty list.
  karatool::RecentFileList fits(dir.file("none.ini"));
  fits.load();
  EXPECT_TRUE(fits.files().empty());
}

}  // namespace
