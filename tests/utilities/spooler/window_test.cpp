// Jobcast's window driven by control id through the scripted backend, with the
// recording spooler.
#include <gtest/gtest.h>

#include "platform/spool/recording_spooler.h"
#include "platform/ui/scripted_backend.h"
#include "resources/jobcast/resources.h"
#include "tests/support/temp_dir.h"
#include "utilities/spooler/jobcast_app.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/jobcast_view.h"

namespace jobcast {
namespace {

using spool::RecordedJob;
using spool::RecordingSpooler;
using testsupport::TempDir;

// Holds everything the program needs but creates the program only in start(), so a test can first
// write a profile or change the queues. Actions go through the view and frame by id, and the
// script answers the dialogs they open.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    spooler.queueList = {{"mill", "Raw", "usb://mill"}, {"office", "Laser", "ipp://office"}};
    // The default is the second queue, so a job on "office" shows that the default was followed
    // and not the first entry.
    spooler.defaultName = "office";
  }
  ~WindowTest() override {
    // Only a program that was initialised is shut down; a test that calls ExitInstance itself
    // clears `started` first.
    if (started) app->ExitInstance();
    // front() is evaluated only when the expectation fails, because gtest streams the message in
    // the failing branch; an empty list is not asked for its first entry.
    EXPECT_TRUE(script.problems().empty()) << script.problems().front();
  }
  void start(const std::vector<std::string>& args = {}) {
    app = std::make_unique<CJobcastApp>(spooler, profile, Language::English);
    ASSERT_TRUE(app->InitInstance());
    // Set between the two calls, so the destructor still shuts the program down when the command
    // line fails.
    started = true;
    ASSERT_TRUE(app->ProcessCommandLine(args));
  }
  std::string make(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    testsupport::write_bytes(path, bytes);
    return path;
  }
  CJobcastView& view() { return app->view(); }
  std::vector<std::string> list() {
    std::vector<std::string> items;
    for (int i = 0; i < view().item_count(IDC_FILE_LIST); ++i) items.push_back(view().item(IDC_FILE_LIST, i));
    return items;
  }

  TempDir dir;
  // The backend comes before the scope that refers to it, and both come before `app`. Members are
  // destroyed in reverse order, so the program's windows go while their backend and resources are
  // still in place.
  ui::ScriptedBackend script;
  ui::BackendScope scope{script};
  ui::ResourceScope resources{jobcast::resources(Language::English)};
  RecordingSpooler spooler;
  JobcastProfile profile{dir.file("cfg/Jobcast.ini")};
  std::unique_ptr<CJobcastApp> app;
  bool started = false;
};

TEST_F(WindowTest, AddInsertAndDeleteKeepTheOrder) {
  start();
  const std::string a = dir.file("a.nc"), b = dir.file("b.nc"), c = dir.file("c.nc");
  // Answers are used in the order the dialogs open: a for Add, b and c for the two Ins clicks, and
  // the last dialog is cancelled. The list grows from a to a, b and then c, a, b.
  script.answer_file(a).answer_file(b).answer_file(c).cancel_file();
  ASSERT_TRUE(view().user_click(IDC_ADD));
  ASSERT_TRUE(view().user_click(IDC_INSERT));  // nothing selected: appended
  ASSERT_TRUE(view().user_select(IDC_FILE_LIST, 0));
  ASSERT_TRUE(view().user_click(IDC_INSERT));  // before the selection
  ASSERT_TRUE(view().user_click(IDC_ADD));     // dismissed: nothing
  EXPECT_EQ(list(), (std::vector<std::string>{c, a, b}));
  EXPECT_TRUE(app->doc().m_paths.empty());  // Add and Ins never change the document

  ASSERT_TRUE(view().user_select(IDC_FILE_LIST, 2));
  ASSERT_TRUE(view().user_click(IDC_DELETE));
  EXPECT_EQ(list(), (std::vector<std::string>{c, a}));
  EXPECT_EQ(view().selection(IDC_FILE_LIST), 1);  // the new last entry
  // A delete leaves an entry selected while there is one, so two more clicks empty the list
  // without selecting again.
  view().user_click(IDC_DELETE);
  view().user_click(IDC_DELETE);
  EXPECT_TRUE(list().empty());
  EXPECT_EQ(view().selection(IDC_FILE_LIST), -1);
  EXPECT_TRUE(view().user_click(IDC_DELETE));  // nothing selected: nothing happens
}

TEST_F(WindowTest, OpeningADocumentReplacesTheList) {
  start();
  script.answer_file(dir.file("a.nc")).answer_file(dir.file("b.nc"));
  view().user_click(IDC_ADD);
  // Takes the second answer: b replaces the a that Add put in the list, where Add would have
  // appended it. The title shows the name without its folder.
  EXPECT_TRUE(app->frame().OnCmdMsg(ID_FILE_OPEN));
  EXPECT_EQ(list(), (std::vector<std::string>{dir.file("b.nc")}));
  EXPECT_EQ(app->title(), "b.nc - Jobcast");
  app->frame().OnCmdMsg(ID_FILE_NEW);
  EXPECT_TRUE(list().empty());
  EXPECT_EQ(app->title(), "Untitled - Jobcast");
  // The recent-file list opens it again.
  app->frame().OnCmdMsg(ID_FILE_MRU_FILE1);
  EXPECT_EQ(list(), (std::vector<std::string>{dir.file("b.nc")}));
}

TEST_F(WindowTest, OutputSendsTheListAndUnlocksTheForm) {
  const std::string a = make("a.nc", std::string(2500, 'a')), b = make("b.nc", "B\r\n");
  // a.nc arrives as the opened document and b.nc through Add, so the output must follow the list
  // and not the document.
  start({a});
  script.answer_file(b);
  view().user_click(IDC_ADD);
  ASSERT_TRUE(view().user_text(IDC_BLOCK_SIZE, "1"));
  // The click returns only when the output is over, so the checks below see the finished job and
  // the unlocked form.
  ASSERT_TRUE(view().user_click(IDC_OUTPUT));
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].printer, "office");
  EXPECT_EQ(spooler.delivered(), std::string(2500, 'a') + "B\r\n");
  // A file starts a block of its own: the 452 bytes left of a.nc are not filled up with the 3
  // bytes of b.nc.
  EXPECT_EQ(spooler.write_sizes(), (std::vector<std::size_t>{1024, 1024, 452, 3}));
  EXPECT_TRUE(script.messages().empty());
  for (int id : {IDC_ADD, IDC_INSERT, IDC_DELETE, IDC_OUTPUT, IDC_BLOCK_SIZE}) EXPECT_TRUE(view().enabled(id)) << id;
  EXPECT_FALSE(view().visible(IDC_CANCEL_OUTPUT));
  EXPECT_EQ(view().text(IDC_PERCENT), "");
  EXPECT_EQ(view().value(IDC_PROGRESS), 0);
  EXPECT_EQ(app->frame().input_enabled(), 1);
  // One pump for each of the four blocks.
  EXPECT_EQ(script.pumps(), 4);
}

TEST_F(WindowTest, WhileOutputRunsOnlyCancelActsAndItAbortsTheJob) {
  const std::string a = make("a.nc", std::string(5000, 'a')), other = make("other.nc", "x");
  start({a});
  view().user_text(IDC_BLOCK_SIZE, "1");
  // Shows that the scripted step really ran; otherwise its expectations could be skipped
  // unnoticed.
  bool checked = false;
  // Arranged before the click on Output, which does not return while the job runs. The first step
  // acts in the first pump, before any block is written, hence "0%"; the click on Cancel comes one
  // pump later, when one block of 1024 bytes has gone.
  script.on_dialog(IDD_JOBCAST_FORM)
      .then([&](ui::Window& w) {
        for (int id : {IDC_ADD, IDC_INSERT, IDC_DELETE, IDC_OUTPUT, IDC_BLOCK_SIZE}) EXPECT_FALSE(w.enabled(id)) << id;
        EXPECT_TRUE(w.visible(IDC_CANCEL_OUTPUT));
        EXPECT_EQ(w.text(IDC_PERCENT), "0%");
        EXPECT_EQ(app->frame().input_enabled(), 0);
        // Menus, accelerators and dropped files do nothing; the window cannot be closed.
        EXPECT_TRUE(app->frame().OnCmdMsg(ID_FILE_NEW));
        // True means that the frame took the command, here only to swallow it; the job goes on
        // until the Cancel button itself is clicked.
        EXPECT_TRUE(app->frame().OnCmdMsg(IDC_CANCEL_OUTPUT));  // Esc is dropped too
        app->OnDropFiles({other});
        EXPECT_EQ(app->doc().m_paths, (std::vector<std::string>{a}));
        EXPECT_EQ(w.item_count(IDC_FILE_LIST), 1);
        // False keeps the system command from being carried out.
        EXPECT_FALSE(app->frame().OnSysCommand(SC_CLOSE));
        checked = true;
      })
      .next_pump()
      .click(IDC_CANCEL_OUTPUT);
  view().user_click(IDC_OUTPUT);
  EXPECT_TRUE(checked);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].state, RecordedJob::Aborted);
  EXPECT_EQ(spooler.write_sizes(), (std::vector<std::size_t>{1024}));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "Output cancelled. Nothing was sent.");
  EXPECT_EQ(app->frame().input_enabled(), 1);
}

TEST_F(WindowTest, BlockSizeIsRefusedOutsideTheRange) {
  start({make("a.nc", "x")});
  struct Case {
    // Text that is no whole number and a number out of range get different messages. Either way
    // the edit goes back to 10, the value it had before, and takes the focus.
    const char* typed;
    const char* message;
  } cases[] = {{"abc", "Please enter an integer."},
               {"0", "Please enter an integer between 1 and 65536."},
               {"65537", "Please enter an integer between 1 and 65536."},
               {"2.5", "Please enter an integer."}};
  for (const Case& c : cases) {
    view().user_text(IDC_BLOCK_SIZE, c.typed);
    // Messages pile up over the loop, so the count is taken anew to see that each refusal adds
    // exactly one.
    const std::size_t before = script.messages().size();
    view().user_click(IDC_OUTPUT);
    ASSERT_EQ(script.messages().size(), before + 1) << c.typed;
    EXPECT_EQ(script.messages().back().text, c.message) << c.typed;
    EXPECT_EQ(view().text(IDC_BLOCK_SIZE), "10") << c.typed;
    EXPECT_EQ(view().focus(), IDC_BLOCK_SIZE);
  }
  EXPECT_TRUE(spooler.jobs.empty());
}

TEST_F(WindowTest, BlockSizeIsReadWhenTheEditLosesTheFocusAndSaved) {
  start();
  EXPECT_EQ(view().text(IDC_BLOCK_SIZE), "10");
  view().user_text(IDC_BLOCK_SIZE, "32");
  // Moving the focus is enough to take over the typed value; no output is needed.
  view().user_focus(IDC_FILE_LIST);
  EXPECT_EQ(view().m_BlockSize, 32);
  // Shut down here so that the saved profile can be read. Clearing `started` keeps the destructor
  // from doing it a second time.
  app->ExitInstance();
  started = false;
  EXPECT_EQ(profile.ReadBlockSize(), 32);
}

TEST_F(WindowTest, PrintToSendsToTheSavedPrinterAndCloses) {
  ASSERT_TRUE(profile.WritePrinter("Raw,mill,usb://mill"));
  const std::string a = make("a.nc", "G0 X0\r\n");
  // The command line names "office", which is also the default, so a job on "mill" can only come
  // from the saved printer: the name given after the file is not followed.
  start({"/pt", a, "office", "Laser", "ipp://office"});
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].printer, "mill");
  EXPECT_EQ(spooler.delivered(), "G0 X0\r\n");
  EXPECT_TRUE(app->close_requested());
  EXPECT_EQ(view().text(IDC_PRINTER), "Raw,mill,usb://mill");
}

TEST_F(WindowTest, SavedPrinterWithoutAPortIsDropped) {
  // The text ends at its second comma and so has no port. It is not restored although a queue
  // "mill" exists, and the default takes its place.
  ASSERT_TRUE(profile.WritePrinter("Raw,mill,"));
  start();
  EXPECT_EQ(view().text(IDC_PRINTER), "Laser,office,ipp://office");
  app->ExitInstance();
  started = false;
  // Leaving the program saves the printer in use, which replaces the unusable text.
  EXPECT_EQ(profile.ReadPrinter(), "Laser,office,ipp://office");
}

TEST_F(WindowTest, PrintWithoutAnyPrinterSaysSo) {
  // Both are cleared: a default or a saved printer would be enough to print.
  spooler.queueList.clear();
  spooler.defaultName.reset();
  start({"/p", make("a.nc", "x")});
  EXPECT_TRUE(spooler.jobs.empty());
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, jobcast_texts(Language::English).noPrinter);
  // The program asks to close after the message too, not only after a successful output.
  EXPECT_TRUE(app->close_requested());
}

TEST_F(WindowTest, PrintSetupChoosesTheQueue) {
  // A file is needed for the print below, because an empty list would send nothing.
  start({make("a.nc", "abc")});
  script.answer_printer("mill");
  EXPECT_TRUE(app->frame().user_command(ID_FILE_PRINT_SETUP));
  ASSERT_EQ(script.printer_requests().size(), 1u);
  EXPECT_EQ(script.printer_requests()[0].printer, "office") << "the current printer is chosen";
  EXPECT_TRUE(script.printer_requests()[0].setup_only);
  EXPECT_EQ(view().text(IDC_PRINTER), "Raw,mill,usb://mill");
  // Printing from the menu uses the queue just chosen, without asking again.
  app->frame().OnCmdMsg(ID_FILE_PRINT);
  ASSERT_EQ(spooler.jobs.size(), 1u);
  EXPECT_EQ(spooler.jobs[0].printer, "mill");
}

TEST_F(WindowTest, DroppedFileBecomesTheList) {
  start();
  const std::string a = make("a.nc", "x");
  // A dropped file is handled like an opened one: it fills the list and heads the recent files.
  app->OnDropFiles({a});
  EXPECT_EQ(list(), (std::vector<std::string>{a}));
  EXPECT_EQ(app->recent().files().front(), a);
}

TEST_F(WindowTest, FrameCarriesTheMenusToolbarAndRecentFiles) {
  // In menu text '&' marks the shortcut letter and "&&" stands for a plain '&'. The caption knows
  // no such marks and shows the name unchanged.
  const std::string a = make("a&b.nc", "x");
  start({a});
  CMainFrame& frame = app->frame();
  EXPECT_TRUE(frame.window_visible());
  EXPECT_EQ(frame.caption(), "a&b.nc - Jobcast");
  EXPECT_EQ(frame.status_text(), "Ready");
  const std::vector<ui::Menu::Entry>& menus = frame.menu().entries();
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_EQ(menus[0].text, "&File");
  const ui::Menu::Entry* recent = frame.menu().find_item(ID_FILE_MRU_FILE1);
  ASSERT_TRUE(recent);
  EXPECT_EQ(recent->text, "&1 " + dir.file("a&&b.nc")) << "the '&' of the name is no mnemonic";
  ui::Toolbar* bar = frame.toolbar(IDR_MAINFRAME);
  ASSERT_TRUE(bar);
  std::vector<int> commands;
  for (const ui::ToolButton& b : bar->buttons()) commands.push_back(b.command);
  // The 0 is a separator, which has no command.
  EXPECT_EQ(commands, (std::vector<int>{ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_PRINT}));

  // States are read after the menu has been opened, which brings its items up to date; 1 is the
  // View menu and 0 the File menu.
  frame.user_menu_opening(1);
  EXPECT_EQ(frame.state(ID_VIEW_TOOLBAR).checked, 1);
  EXPECT_TRUE(frame.user_command(ID_VIEW_TOOLBAR));
  EXPECT_FALSE(bar->visible());
  frame.user_menu_opening(1);
  EXPECT_EQ(frame.state(ID_VIEW_TOOLBAR).checked, 0);

  frame.user_menu_opening(0);
  EXPECT_FALSE(frame.state(ID_FILE_SAVE).enabled) << "nothing is ever saved";
  EXPECT_TRUE(frame.user_key("Ctrl+N"));
  EXPECT_TRUE(list().empty());
  EXPECT_EQ(frame.caption(), "Untitled - Jobcast");

  EXPECT_TRUE(frame.user_command(ID_APP_EXIT));
  // Closing the frame closes the form inside it as well.
  EXPECT_FALSE(frame.is_open());
  EXPECT_FALSE(view().is_open());
}

TEST_F(WindowTest, WithoutRecentFilesTheirPlaceholderIsGreyed) {
  start();
  app->frame().user_menu_opening(0);
  // The placeholder uses the id of the first recent file, so it is found under that id even with
  // an empty list.
  const ui::Menu::Entry* recent = app->frame().menu().find_item(ID_FILE_MRU_FILE1);
  ASSERT_TRUE(recent);
  EXPECT_EQ(recent->text, "Recent File");
  EXPECT_FALSE(app->frame().state(ID_FILE_MRU_FILE1).enabled);
}

TEST(Frame, SystemCommandsWhileInputIsOff) {
  // The handler refuses the commands it is given, so the last check gets false once input is on;
  // while input is off the frame takes commands itself.
  CMainFrame frame([](int) { return false; });
  frame.EnableInput(0);
  // Closing, maximizing, sizing and moving are refused while input is off. SC_DRAGMOVE is a value
  // of its own and passes, although SC_MOVE does not.
  for (unsigned sc : {SC_CLOSE, SC_MAXIMIZE, SC_SIZE, SC_MOVE}) EXPECT_FALSE(frame.OnSysCommand(sc)) << sc;
  for (unsigned sc : {SC_DRAGMOVE, SC_MINIMIZE, SC_RESTORE}) EXPECT_TRUE(frame.OnSysCommand(sc)) << sc;
  frame.EnableInput(1);
  EXPECT_TRUE(frame.OnSysCommand(SC_CLOSE));
  EXPECT_FALSE(frame.OnCmdMsg(IDC_CANCEL_OUTPUT));
}

TEST(Resources, BothLanguagesShareIdsAndLayout) {
  const ui::ResourceSet& en = resources(Language::English);
  const ui::ResourceSet& ja = resources(Language::Japanese);
  // Stops the test on a difference, because one index runs through both lists and would pass the
  // end of the shorter one. The count of controls below is asserted for the same reason.
  ASSERT_EQ(en.dialogs.size(), ja.dialogs.size());
  for (std::size_t d = 0; d < en.dialogs.size(); ++d) {
    const ui::DialogTemplate &e = en.dialogs[d], &j = ja.dialogs[d];
    EXPECT_EQ(e.id, j.id);
    ASSERT_EQ(e.controls.size(), j.controls.size());
    // Controls are compared by position, so the same controls in another order fail too.
    for (std::size_t c = 0; c < e.controls.size(); ++c) {
      EXPECT_EQ(e.controls[c].id, j.controls[c].id);
      EXPECT_EQ(e.controls[c].x, j.controls[c].x);
      EXPECT_EQ(e.controls[c].cy, j.controls[c].cy);
    }
  }
}

}  // namespace
}  // namespace jobcast
