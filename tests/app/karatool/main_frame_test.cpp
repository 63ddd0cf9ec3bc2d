// The desktop program's start-up and main frame on the scripted backend.
#include "app/karatool/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/karatool/karatool_ids.h"
#include "platform/ui/progress_window.h"
#include "platform/win/program_folder.h"
#include "platform/win/single_instance.h"
#include "resources/karatool/resources.h"
#include "wizard/model_step.h"
#include "tests/support/scripted_ui.h"
#include "tests/app/karatool/model_colour.h"
#include "tests/app/karatool/user_folders.h"
#include "tests/support/hand_over.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace karatool;
using testsupport::TempDir;

// KARATOOL_TEST_FIXTURES comes from the build as a string literal. Tests compare GetPathName()
// with this exact string, so a path has to reach the document unchanged, without being normalised.
const std::string kBand = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

using testsupport::UserFolders;

// Every test gets a fresh program, but the fixture does not start it: each test calls InitInstance
// with its own arguments, and the frame, document and globals are examined only after that. The
// scripted backend and the user folders are base classes, so they exist before the program is
// constructed and are still there when it is destroyed.
class MainFrameTest : public testsupport::ScriptedUiTest, protected UserFolders {
 protected:
  // Asks the splitter rather than the frame, so the answer is what pane (0, 0) really holds.
  // Returns null when there is no splitter yet.
  ui::Window* shown_step() {
    CSwitchSplitterWnd* s = app.Frame().SplitterWnd();
    return s ? s->GetCurrentView(0, 0) : nullptr;
  }

  // Has to stay above app: members are built in declaration order and destroyed in reverse, so the
  // resources are in place for the program's whole life.
  karatool::ProgramResources resources;
  CKaratoolApp app;
};

TEST_F(MainFrameTest, StartsWithStepOneInA205PixelPaneAndTheOperationListHidden) {
  // An ASSERT, because the lines below use the frame through a reference and mean nothing after a
  // failed start.
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  EXPECT_TRUE(f.is_open());
  EXPECT_TRUE(f.window_visible());
  EXPECT_EQ(g_hMainWnd, &f);
  EXPECT_EQ(f.caption(), "Karatool");
  ASSERT_NE(f.SplitterWnd(), nullptr);
  EXPECT_EQ(f.SplitterWnd(), f.splitter());
  EXPECT_EQ(f.SplitterWnd()->column_width(0), 205);
  EXPECT_EQ(shown_step(), f.StepView(1));
  EXPECT_EQ(shown_step()->template_id(), step_ids::kModelForm);
  EXPECT_EQ(f.SplitterWnd()->GetCurrentView(0, 1), &f.ViewPane());
  // The program folder keeps its trailing separator.
  EXPECT_EQ(g_szAppDir, home.folder());
  EXPECT_EQ(g_nViewType, VIEW_ISOMETRIC);

  CDockingDialogBar* bar = f.OperationBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, f.dock_bar(kOperationBarId));
  EXPECT_EQ(bar->title(), "Operation List");
  // The bar is created at start and merely hidden, already docked at the left, so its command has
  // a bar to show.
  EXPECT_FALSE(bar->visible());
  EXPECT_FALSE(bar->floating());
  EXPECT_EQ(bar->side(), ui::DockBar::Side::Left);
  // A new, empty document: step 1's "Avanti ->" waits for a model.
  EXPECT_TRUE(app.Document().m_geometry.empty());
  EXPECT_EQ(app.Document().m_bModelLoaded, 0);
  EXPECT_FALSE(f.StepView(1)->enabled(IDC_STEP1_NEXT));
}

// The step views share the left pane, the 3-D view has the right one to itself; the
// shown view of a pane carries the pane's id, a hidden one id 0.
TEST_F(MainFrameTest, TheSplitterShowsOneStepViewAtATimeInTheLeftPane) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  CSwitchSplitterWnd& s = *f.SplitterWnd();
  // These are the splitter's view ids, which are not the step numbers 1 and 9; GetViewPane,
  // ShowView and SwitchView take the ids.
  const int one = f.StepViewId(1), nine = f.StepViewId(9);
  // Starting from -1 shows that GetViewPane really wrote the zeros expected below; starting from 0
  // would hide a call that left them alone.
  int row = -1, column = -1;
  ASSERT_TRUE(s.GetViewPane(nine, row, column));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  int shownId = 0;
  EXPECT_EQ(s.GetCurrentView(0, 0, &shownId), f.StepView(1));
  EXPECT_EQ(shownId, one);

  // The swap is first done by hand in two calls: hiding returns the id of the view that was shown,
  // and ShowView then puts step 9 in the emptied pane. SwitchView below does the same job in one
  // call.
  EXPECT_EQ(s.HideCurrentView(0, 0), one);
  EXPECT_EQ(s.child_id(*f.StepView(1)), 0);
  s.ShowView(0, 0, nine);
  EXPECT_EQ(s.GetCurrentView(0, 0), f.StepView(9));
  EXPECT_EQ(s.child_id(*f.StepView(9)), ui::Splitter::pane_id(0, 0));

  EXPECT_TRUE(s.SwitchView(one));
  EXPECT_EQ(s.GetView(one), f.StepView(1));
  EXPECT_EQ(s.GetCurrentView(0, 0), f.StepView(1));
  EXPECT_EQ(s.child_id(*f.StepView(9)), 0);
  // Three changes to the left pane have left the right one alone: the 3-D view still carries the
  // id of pane (0, 1).
  EXPECT_EQ(s.GetCurrentView(0, 1), &f.ViewPane());
  EXPECT_EQ(s.child_id(f.ViewPane()), ui::Splitter::pane_id(0, 1));
  // An unknown id changes nothing.
  EXPECT_FALSE(s.SwitchView(1000));
  EXPECT_EQ(s.GetView(1000), nullptr);
  EXPECT_EQ(s.GetCurrentView(0, 0), f.StepView(1));
}

TEST_F(MainFrameTest, MenusToolbarAndAcceleratorsAreTheProgramsOwn) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  std::vector<std::string> titles;
  for (const ui::Menu::Entry& e : f.menu().entries()) titles.push_back(e.text);
  // Comparing whole vectors checks order, count and the ampersands of the titles together.
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "Visualizza", "&Disegno", "&Lavorazioni", "Utility", "&?"}));
  for (int id : std::initializer_list<int>{ID_FILE_NEW, ID_PREFERENCES, ID_APP_EXIT, ID_ZOOM_ALL, ID_ZOOM_IN,
                                           ID_ZOOM_OUT, ID_VIEW_TOP, ID_VIEW_FRONT, ID_VIEW_SIDE, ID_VIEW_ISOMETRIC,
                                           ID_CYCLE_TIME, ID_EDIT_MACHINE_LIST, ID_EDIT_MACHINE_CONFIG, ID_EDIT_MACRO,
                                           ID_HELP_FINDER, ID_APP_ABOUT})
    EXPECT_NE(f.menu().find_item(id), nullptr) << id;
  // The view's interactive editing sits in the drawing and machining menus.
  for (int id : std::initializer_list<int>{ID_IMPORT_DXF, ID_IMPORT_STL, ID_LINE_ARC, ID_GROUP, ID_UNGROUP,
                                           ID_PROPERTIES, ID_PROFILE, ID_POCKET, ID_FACE_MILL, ID_HOLE_WIZARD,
                                           ID_TOOL_MANAGER, ID_WRITE_OPERATIONS_NC}) {
    // Being in the menu and being enabled are separate facts, so both are checked. The document is
    // still empty here, so these commands have to be enabled without a model.
    EXPECT_NE(f.menu().find_item(id), nullptr) << id;
    EXPECT_TRUE(f.commands().query(id).enabled) << id;
  }
  EXPECT_TRUE(f.commands().query(ID_ZOOM_ALL).enabled);
  EXPECT_TRUE(f.commands().query(ID_APP_ABOUT).enabled);

  ui::Toolbar* bar = f.MainToolBar();
  ASSERT_NE(bar, nullptr);
  // Stops the test on a wrong count, since the loop below indexes the buttons by the twelve
  // entries of texts.
  ASSERT_EQ(bar->buttons().size(), 12u);
  // Entries with an empty text take an index as well: the one at 1 puts "Tutto" at 2, and "Aiuti"
  // ends up at 11, the index used for its command below.
  const std::vector<std::string> texts = {"Nuovo",     "",         "Tutto",    "In",  "Out", "",
                                          "Superiore", "Frontale", "Laterale", "Iso", "",    "Aiuti"};
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(bar->buttons()[i].text, texts[i]) << i;
  EXPECT_EQ(bar->buttons()[11].command, ID_HELP_FINDER);
  EXPECT_EQ(bar->button_size(), (ui::Size{48, 38}));
  EXPECT_EQ(bar->tooltip(0), "Nuovo");
  EXPECT_EQ(f.accelerator("Ctrl+O"), ID_FILE_OPEN);
  EXPECT_EQ(f.accelerator("Enter"), ID_TYPED_POINT);

  // The status bar shows the prompt of the command under the pointer.
  ASSERT_TRUE(f.has_status_bar());
  f.user_hover(ID_ZOOM_ALL);
  EXPECT_EQ(f.status_text(), "Mostra tutto il modello");
  // Command 0 means the pointer is over no command, which has to bring back the idle text instead
  // of leaving the last prompt standing.
  f.user_hover(0);
  EXPECT_EQ(f.status_text(), "Pronto");
}

TEST_F(MainFrameTest, ShowStepViewSwitchesTheLeftPaneAndIgnoresUnknownSteps) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  for (int n = 1; n <= kStepCount; ++n) {
    f.ShowStepView(n);
    ASSERT_NE(shown_step(), nullptr);
    // Steps count from 1 and kStepForms from 0, so step 1 is checked against kStepForms[0].
    EXPECT_EQ(shown_step()->template_id(), kStepForms[n - 1]) << n;
    EXPECT_EQ(shown_step(), f.StepView(n));
    // Checking every other step after each switch catches a view that stays visible under the new
    // one, which the pane's current view alone would not reveal.
    for (int other = 1; other <= kStepCount; ++other)
      if (other != n) {
        EXPECT_FALSE(f.StepView(other)->window_visible()) << n << " " << other;
      }
  }
  // Gives the pane a known step before the bad numbers are tried. A fallback to the first step
  // would then show up as a change from step 9.
  f.ShowStepView(9);
  for (int n : {0, 15, -1, 1000}) {
    f.ShowStepView(n);
    EXPECT_EQ(shown_step(), f.StepView(9)) << n;
  }
  EXPECT_EQ(f.StepView(0), nullptr);
  EXPECT_EQ(f.StepView(15), nullptr);
  // The empty forms are the size of the wizard's step forms.
  EXPECT_EQ(f.StepView(4)->width(), step_ids::kFormWidth);
  EXPECT_EQ(f.StepView(4)->height(), step_ids::kFormHeight);
}

TEST_F(MainFrameTest, ModelOnTheCommandLineOpensAtStart) {
  // The model comes first and a switch follows. Both are counted as arguments, hence 2 below, but
  // the path alone becomes the document's name.
  ASSERT_TRUE(app.InitInstance({kBand, "-second"}));
  EXPECT_EQ(app.CommandLine().count(), 2);
  EXPECT_EQ(app.Document().GetPathName(), kBand);
  EXPECT_EQ(app.Document().m_bModelLoaded, 1);
  EXPECT_EQ(g_nViewType, VIEW_ISOMETRIC);
  EXPECT_TRUE(app.Frame().StepView(1)->enabled(IDC_STEP1_NEXT));
  EXPECT_EQ(shown_step(), app.Frame().StepView(1));
  // Not a recent file.
  EXPECT_TRUE(app.RecentFiles().files().empty());
}

TEST_F(MainFrameTest, ASwitchNamingNoFileLeavesTheEmptyDocument) {
  // The argument is tried as a model file although it begins with a dash. The failed read costs
  // one message, and InitInstance still succeeds with the empty document.
  ASSERT_TRUE(app.InitInstance({"-x"}));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "Impossibile aprire il file STL.");
  EXPECT_TRUE(app.Document().m_geometry.empty());
  EXPECT_EQ(app.Document().GetPathName(), "");
  EXPECT_FALSE(app.Frame().StepView(1)->enabled(IDC_STEP1_NEXT));
}

TEST_F(MainFrameTest, OperationListTogglesAtTheLeftEdgeAndIdleKeepsAFloatingBarActive) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  ui::DockBar* bar = f.OperationBar();
  // The command's check mark follows the bar's visibility: 0 while hidden, 1 after the first
  // toggle.
  EXPECT_EQ(f.commands().query(ID_VIEW_OPERATION_LIST).checked, 0);
  ASSERT_TRUE(f.user_command(ID_VIEW_OPERATION_LIST));
  EXPECT_TRUE(bar->visible());
  EXPECT_EQ(f.commands().query(ID_VIEW_OPERATION_LIST).checked, 1);
  ASSERT_TRUE(f.user_command(ID_VIEW_OPERATION_LIST));
  EXPECT_FALSE(bar->visible());
  // Hiding changes visibility alone; the side and the docked state survive, so the next toggle
  // shows the bar where it was.
  EXPECT_EQ(bar->side(), ui::DockBar::Side::Left);
  EXPECT_FALSE(bar->floating());

  // Floated and activated by the user, the bar stays active through idle time.
  ASSERT_TRUE(f.user_command(ID_VIEW_OPERATION_LIST));
  // A double click takes the docked bar out of the frame; the assertion below makes sure it floats
  // before activation is tested.
  bar->user_double_click();
  ASSERT_TRUE(bar->floating());
  f.user_activate(kOperationBarId);
  app.OnIdle();
  // The second pass starts from what the first one left, so activation that lasts for a single
  // pass would fail here.
  app.OnIdle();
  EXPECT_EQ(f.active(), kOperationBarId);
}

TEST_F(MainFrameTest, LargeButtonsSwitchTheToolbarsBothWays) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  // 48-pixel buttons count as large.
  EXPECT_EQ(f.commands().query(ID_VIEW_LARGE_BUTTONS).checked, 1);
  ASSERT_TRUE(f.user_command(ID_VIEW_LARGE_BUTTONS));
  EXPECT_EQ(f.MainToolBar()->bitmap(), kSmallToolbarBitmap);
  EXPECT_EQ(f.MainToolBar()->button_size(), (ui::Size{23, 22}));
  // The flag is the opposite of the menu's check mark: 1 with the mark off for small buttons, 0
  // with it on for large ones. The frame's flag and the global have to agree.
  EXPECT_EQ(f.SmallButtonsFlag(), 1);
  EXPECT_EQ(g_bSmallButtons, 1);
  EXPECT_EQ(f.commands().query(ID_VIEW_LARGE_BUTTONS).checked, 0);
  ASSERT_TRUE(f.user_command(ID_VIEW_LARGE_BUTTONS));
  EXPECT_EQ(f.MainToolBar()->bitmap(), kLargeToolbarBitmap);
  EXPECT_EQ(f.MainToolBar()->image_size(), (ui::Size{32, 30}));
  // Two toggles are not a round trip. The toolbar starts with 12 buttons, but the large one built
  // by this command has 17, so positions known from start-up need not hold afterwards.
  EXPECT_EQ(f.MainToolBar()->buttons().size(), 17u);
  EXPECT_EQ(f.SmallButtonsFlag(), 0);
}

TEST_F(MainFrameTest, LargeButtonsLeaveTheTopViewButtonCheckedAndSwitchTheBarsBitmaps) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  EXPECT_EQ(f.commands().query(ID_VIEW_TOP).checked, 0);
  ASSERT_TRUE(f.user_command(ID_VIEW_LARGE_BUTTONS));  // small now
  // The idle pass runs before state() is read, while query() above asks the command directly.
  f.idle();
  EXPECT_EQ(f.state(ID_VIEW_TOP).checked, 1);
  EXPECT_TRUE(f.state(ID_VIEW_TOP).enabled);
  EXPECT_EQ(f.PaletteBitmap(), 106);
  EXPECT_EQ(f.StyleBarBitmap(), 3);
  ASSERT_TRUE(f.user_command(ID_VIEW_LARGE_BUTTONS));  // large again
  f.idle();
  // The mark set by the first toggle stays on after the second, although no view command was run.
  // The bitmaps, in contrast, follow the size: 106 and 3 for small, 113 and 112 for large.
  EXPECT_EQ(f.state(ID_VIEW_TOP).checked, 1);
  EXPECT_EQ(f.PaletteBitmap(), 113);
  EXPECT_EQ(f.StyleBarBitmap(), 112);
}

TEST_F(MainFrameTest, SnapModeCommandsSelectTheStyleBarsEntry) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  // No mode is marked until one of the four commands has been run.
  for (int id = 33000; id <= 33003; ++id) EXPECT_EQ(f.commands().query(id).checked, 0);
  for (int chosen = 33000; chosen <= 33003; ++chosen) {
    ASSERT_TRUE(f.user_command(chosen)) << chosen;
    // The mode is the command's distance from 33000, so 33002 selects entry 2. The four ids have
    // to stay consecutive and in the order of the entries.
    EXPECT_EQ(f.StyleBar().m_nSnapMode, chosen - 33000);
    for (int id = 33000; id <= 33003; ++id) {
      EXPECT_TRUE(f.commands().query(id).enabled);
      // The marks exclude each other: choosing 33001 after 33000 has to clear the first as well as
      // set the second.
      EXPECT_EQ(f.commands().query(id).checked, id == chosen ? 1 : 0) << chosen << " " << id;
    }
  }
  // The range ends at 33003; the next id must not be taken as a fifth mode.
  EXPECT_FALSE(f.commands().has_handler(33004));
}

TEST_F(MainFrameTest, PrintSetupChoosesThePrinterThatPrintUses) {
  ASSERT_TRUE(app.InitInstance({}));
  // The answer is queued before the command because the file dialog is answered while the command
  // runs.
  script.answer_file(kBand);
  ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
  // Dismissed: nothing chosen, print goes to the system's default queue.
  script.cancel_printer();
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_PRINT_SETUP));
  ASSERT_EQ(script.printer_requests().size(), 1u);
  EXPECT_TRUE(script.printer_requests()[0].setup_only);
  EXPECT_EQ(script.printer_requests()[0].title, "Imposta stampante");
  // An empty name means that no printer has been chosen yet, and the dismissed dialog must leave
  // it so.
  EXPECT_EQ(script.printer_requests()[0].printer, "");
  script.answer_printer("Ufficio");
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_PRINT_SETUP));
  ASSERT_EQ(script.printer_requests().size(), 2u);
  // No answer is queued for this third dialog. It is opened to read the printer it starts with,
  // and the print below shows that the choice is still in force afterwards.
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_PRINT_SETUP));  // the queue chosen comes up first
  ASSERT_EQ(script.printer_requests().size(), 3u);
  EXPECT_EQ(script.printer_requests()[2].printer, "Ufficio");
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_PRINT));
  ASSERT_EQ(script.printed_pictures().size(), 1u);
  EXPECT_EQ(script.printed_pictures()[0].picture.printer, "Ufficio");
}

TEST_F(MainFrameTest, ApplicationCommandsRunFromTheFrame) {
  ASSERT_TRUE(app.InitInstance({}));
  // The click is scripted before the command, since the box has to be closed for user_command to
  // return.
  script.on_dialog(IDD_ABOUTBOX).click(win::IDOK);
  ASSERT_TRUE(app.Frame().user_command(ID_APP_ABOUT));
  EXPECT_EQ(script.opened_windows().back(), IDD_ABOUTBOX);
  // Help without a help file says so.
  ASSERT_TRUE(app.Frame().user_command(ID_HELP_FINDER));
  // The count of one also shows that the About box added no message of its own.
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_NE(script.messages()[0].text.find("KARATOOL.HTML"), std::string::npos);
  // Open (Ctrl+O) reads an STL file, shows it and remembers it.
  script.answer_file(kBand);
  ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
  EXPECT_EQ(app.Document().m_bModelLoaded, 1);
  EXPECT_TRUE(app.Frame().StepView(1)->enabled(IDC_STEP1_NEXT));
  // A file chosen in the dialog enters the recent list, unlike one given on the command line,
  // which leaves that list empty.
  EXPECT_EQ(app.RecentFiles().files(), std::vector<std::string>{kBand});
  // New empties the document again.
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
  EXPECT_TRUE(app.Document().m_geometry.empty());
  EXPECT_FALSE(app.Frame().StepView(1)->enabled(IDC_STEP1_NEXT));
  // Exit closes the frame.
  ASSERT_TRUE(app.Frame().user_command(ID_APP_EXIT));
  EXPECT_TRUE(app.Closed());
}

TEST_F(MainFrameTest, ASecondStartHandsItsModelToTheRunningCopy) {
  ASSERT_TRUE(app.InitInstance({}));
  int raised = 0;
  app.SetRaiseHandler([&] { ++raised; });
  TempDir runtime;
  // The copies find each other by name and folder. The temporary folder keeps a program really
  // running on this machine out of the test.
  win::SingleInstance first("karatool", runtime.path().string());
  ASSERT_EQ(first.start({}), win::SingleInstance::Role::First);

  win::SingleInstance second("karatool", runtime.path().string());
  // Starts the later copy against the first and returns its role together with the requests that
  // the first one received.
  const auto handed = testsupport::start_later_copy(first, second, {kBand});
  ASSERT_EQ(handed.role, win::SingleInstance::Role::Second);
  EXPECT_TRUE(second.handed_over());
  // The first instance is not connected to app, so the test passes the requests on by itself, as a
  // running program would.
  for (const auto& request : handed.requests) app.OnRequest(request);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(app.Document().GetPathName(), kBand);
  EXPECT_TRUE(app.Frame().StepView(1)->enabled(IDC_STEP1_NEXT));

  // A file that cannot be read keeps the model; the window is raised all the same.
  win::SingleInstance third("karatool", runtime.path().string());
  const auto unreadable = testsupport::start_later_copy(first, third, {"/no/such/ring.stl"});
  ASSERT_EQ(unreadable.role, win::SingleInstance::Role::Second);
  for (const auto& request : unreadable.requests) app.OnRequest(request);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(app.Document().GetPathName(), kBand);
  EXPECT_EQ(app.Document().m_bModelLoaded, 1);
  // The single message belongs to the unreadable file, so the successful hand-over before it was
  // silent.
  EXPECT_EQ(script.messages().size(), 1u);
}

}  // namespace

namespace {

// Pixels of the model's material (blue, lit) in an RGBA picture, and their box.
struct BluePixels {
  int count = 0;
  double x = 0, y = 0;  // their centre of mass
};

// Expects rows stored one after another with four bytes a pixel, so rgba must hold at least width
// * height * 4 bytes. The coordinates are summed in x and y first and turned into averages at the
// end.
BluePixels blue_pixels(const std::vector<std::uint8_t>& rgba, int width, int height) {
  BluePixels b;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With a width of 10, the pixel at x 3, y 2 begins at byte (2 * 10 + 3) * 4 = 92. The cast
      // comes before the multiplication so that the offset is computed in std::size_t rather than
      // int.
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      if (testview::is_model_colour(p)) {
        ++b.count;
        b.x += x;
        b.y += y;
      }
    }
  // Without a matching pixel the centre stays at 0, 0 instead of becoming a division of zero by
  // zero.
  if (b.count) {
    b.x /= b.count;
    b.y /= b.count;
  }
  return b;
}

TEST_F(MainFrameTest, TheViewPaneDrawsTheOpenedRingInTheMiddle) {
  ASSERT_TRUE(app.InitInstance({}));
  int w = 0, h = 0;
  std::vector<std::uint8_t> empty = script.view_pixels(app.Frame().ViewPane(), kViewControl, &w, &h);
  ASSERT_GT(w, 0);
  // The empty view has to hold no pixel of the model's colour, or the count taken after loading
  // could not be credited to the ring.
  EXPECT_EQ(blue_pixels(empty, w, h).count, 0);

  script.answer_file(kBand);
  ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
  const std::vector<std::uint8_t> ring = script.view_pixels(app.Frame().ViewPane(), kViewControl, &w, &h);
  // With the variable set, the picture is also written to the file it names, for looking at; the
  // result of the test does not depend on it.
  if (const char* out = std::getenv("KARATOOL_VIEW_PNG"))
    script.write_view_png(app.Frame().ViewPane(), kViewControl, out);
  const BluePixels b = blue_pixels(ring, w, h);
  // At least a twentieth of the view has to be ring: in a view of 400 by 300 that is more than
  // 6000 pixels.
  EXPECT_GT(b.count, w * h / 20);
  // Fitted: the ring's picture is centred in the view (the blue Z axis of the triad
  // and the far wall seen through the hole move it a little).
  EXPECT_NEAR(b.x, w / 2.0, w / 20.0);
  // The vertical tolerance is the wider one: 30 pixels either way in a view 300 high, against 20
  // across a width of 400.
  EXPECT_NEAR(b.y, h / 2.0, h / 10.0);
}

}  // namespace

namespace {

// A progress window whose first pump delivers a later start's hand-over, as the event
// loop does when a file manager starts the program during a load.
class HandOverDuringPump : public ProgressView {
 public:
  // Keeps a reference to the program, which must outlive this view; the file name is the view's
  // own copy.
  HandOverDuringPump(CKaratoolApp& app, std::string file) : app_(app), file_(std::move(file)) {}
  bool open() override { return true; }
  void close() override {}
  void set_caption(std::string_view) override {}
  void set_file(std::string_view, bool) override {}
  void set_message(std::string_view) override {}
  void set_percent(int, std::string_view) override {}
  void pump() override {
    // The counter goes up before the request is sent, so a pump reached from inside OnRequest
    // would not send it again.
    if (pumps++ == 0) app_.OnRequest({file_});
  }
  // Public so that a test can check that pumping took place, and can set it above 0 to stop
  // further deliveries.
  int pumps = 0;

 private:
  CKaratoolApp& app_;
  std::string file_;
};

TEST_F(MainFrameTest, AHandOverDuringALoadWaitsUntilTheLoadEnds) {
  const std::string dome = std::string(KARATOOL_TEST_FIXTURES) + "/dome-binary.stl";
  ASSERT_TRUE(app.InitInstance({}));
  int raised = 0;
  app.SetRaiseHandler([&] { ++raised; });
  HandOverDuringPump view(app, dome);
  // Registers a pointer to a local object, so it is cleared at the end of the test, before the
  // view goes out of scope.
  SetProgressView(&view);
  // Step 1's "Seleziona file..." reads the band into the document.
  script.answer_file(kBand);
  // The chain runs inside this call: the load pumps the view, the view calls OnRequest, and the
  // request is put aside because a load is under way.
  ASSERT_TRUE(OpenModelFile(app.Document()));
  ASSERT_GT(view.pumps, 0);
  EXPECT_EQ(app.Document().GetPathName(), kBand);
  // Raising the window is put off together with the file, not done at once.
  EXPECT_EQ(raised, 0);
  ASSERT_TRUE(app.HasWaitingRequests());
  // Once the load has ended the waiting request replaces the model.
  view.pumps = 1;
  app.RunWaitingRequests();
  EXPECT_FALSE(app.HasWaitingRequests());
  EXPECT_EQ(app.Document().GetPathName(), dome);
  EXPECT_EQ(raised, 1);
  SetProgressView(nullptr);
}

// A later start whose hand-over failed says so on screen, with the reason, and ends
// with a failure status.
TEST_F(MainFrameTest, AFailedHandOverIsShownToTheUser) {
  // Called without InitInstance, since a start that ends here never opens a frame. The return
  // value is the exit status, and the reason passed in becomes the second line of the message.
  EXPECT_EQ(ReportFailedHandOver("/run/karatool.socket: the running copy does not answer"), 1);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text,
            "Karatool è già in esecuzione ma non ha accettato la richiesta: il file non è stato aperto.\n"
            "/run/karatool.socket: the running copy does not answer");
}

TEST_F(MainFrameTest, CommandsWorkAfterAModelWasReadWithItsProgressWindow) {
  ui::ProgressWindow progress;
  // Set before InitInstance because the model is read during start-up and the load has to find the
  // window already registered.
  SetProgressView(&progress);
  ASSERT_TRUE(app.InitInstance({kBand}));
  // The progress window has to be gone when start-up returns; the exit command then shows that the
  // frame takes commands again.
  EXPECT_FALSE(IsProgressWindowOpen());
  EXPECT_TRUE(app.Frame().user_command(ID_APP_EXIT));
  EXPECT_TRUE(app.Closed());
  SetProgressView(nullptr);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, StandardViewsAndZoomsOfTheMenusRedrawTheView) {
  ASSERT_TRUE(app.InitInstance({kBand}));
  CMainFrame& f = app.Frame();
  // Takes a new picture at each call, so two calls compare the view before and after a command.
  // Equal counts stand for the same picture size, different ones for a changed view.
  const auto blue = [&] {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = script.view_pixels(f.ViewPane(), kViewControl, &w, &h);
    return blue_pixels(px, w, h).count;
  };
  const int iso = blue();
  ASSERT_GT(iso, 0);
  // From the top the band is a flat ring around the view's centre: near the centre
  // (off the axes drawn from it) the hole shows the white background.
  ASSERT_TRUE(f.user_command(ID_VIEW_TOP));
  EXPECT_EQ(g_nViewType, VIEW_TOP);
  const int top = blue();
  EXPECT_NE(top, iso);
  int w = 0, h = 0;
  const std::vector<std::uint8_t> px = script.view_pixels(f.ViewPane(), kViewControl, &w, &h);
  // The sample lies 20 rows and 20 columns past the middle. In a view of 400 by 300 that is row
  // 170, column 220, which is pixel 68220 and byte 272880.
  const std::uint8_t* centre = &px[(static_cast<std::size_t>(h / 2 + 20) * w + w / 2 + 20) * 4];
  // Red and green decide here: both are high on white and low on blue, while the third channel may
  // be high on either.
  EXPECT_GT(centre[0], 200);
  EXPECT_GT(centre[1], 200);
  ASSERT_TRUE(f.user_command(ID_VIEW_FRONT));
  EXPECT_EQ(g_nViewType, VIEW_FRONT);
  EXPECT_NE(blue(), top);
  // Back to the top view first, so that the zoomed count is compared with one taken from the same
  // direction.
  ASSERT_TRUE(f.user_command(ID_VIEW_TOP));
  ASSERT_TRUE(f.user_command(ID_ZOOM_IN));
  EXPECT_GT(blue(), top);
  ASSERT_TRUE(f.user_command(ID_ZOOM_ALL));
  // Fitting again has to give exactly the earlier count, so nothing of the zoom may remain.
  EXPECT_EQ(blue(), top);
}

}  // namespace

namespace {

// The frame's and the steps' resources without the form of step 5: its view cannot be
// created.
class MissingStepFormTest : public testsupport::ScriptedUiTest, protected UserFolders {
 protected:
  // Copies all templates but those with the given id and keeps their order; an id that is not
  // present gives a full copy.
  static std::vector<ui::DialogTemplate> dialogs_without(const ui::ResourceSet& from, int id) {
    std::vector<ui::DialogTemplate> out;
    for (const ui::DialogTemplate& d : from.dialogs)
      if (d.id != id) out.push_back(d);
    return out;
  }
  // Replaces the dialogs alone; whatever else the set holds is kept from the original.
  static ui::ResourceSet set_without(const ui::ResourceSet& from, const std::vector<ui::DialogTemplate>& dialogs) {
    ui::ResourceSet set = from;
    set.dialogs = dialogs;
    return set;
  }

  // Index 4 is step 5. The form is taken out of the frame's set and of the step forms' set, so
  // that neither can supply it. Both lists stand before the sets because their initialisers read
  // them.
  std::vector<ui::DialogTemplate> dialogs = dialogs_without(karatool::frame_resources(), kStepForms[4]);
  std::vector<ui::DialogTemplate> stepDialogs = dialogs_without(karatool::step_form_resources(), kStepForms[4]);
  ui::ResourceSet set = set_without(karatool::frame_resources(), dialogs);
  ui::ResourceSet stepSet = set_without(karatool::step_form_resources(), stepDialogs);
  // The scopes open in this order and close in reverse. The program is declared after them, so it
  // is built with all of them open and destroyed before the first one closes.
  ui::ResourceScope base{karatool::resources()};
  ui::ResourceScope frameResources{set};
  ui::ResourceScope stepResources{stepSet};
  ui::ResourceScope passStepResources{karatool::pass_step_form_resources()};
  CKaratoolApp app;
};

TEST_F(MissingStepFormTest, ShowingAStepWhoseViewIsMissingChangesNothing) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  // A view that could not be created is reported by id -1 and a null pointer, while start-up
  // itself still succeeds.
  EXPECT_EQ(f.StepViewId(5), -1);
  EXPECT_EQ(f.StepView(5), nullptr);
  f.ShowStepView(3);
  // The request has to be dropped before the current view is hidden, or the left pane would be
  // left empty instead of still showing step 3.
  f.ShowStepView(5);
  EXPECT_EQ(f.SplitterWnd()->GetCurrentView(0, 0), f.StepView(3));
  // The gap neither blocks nor shifts the steps after it.
  f.ShowStepView(6);
  EXPECT_EQ(f.SplitterWnd()->GetCurrentView(0, 0), f.StepView(6));
}

}  // namespace

namespace {

TEST_F(MainFrameTest, TheCommandBarShowsThePromptsAndSendsTypedPointsOnEnter) {
  ASSERT_TRUE(app.InitInstance({}));
  CMainFrame& f = app.Frame();
  ASSERT_NE(f.CommandBar(), nullptr);
  // The prompt and the edit field belong to the dialog inside the bar, so the texts are read
  // there.
  ui::Window* bar = f.CommandBar()->dialog();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(f.CommandBar()->visible());
  EXPECT_EQ(bar->text(IDC_COMMAND_PROMPT), "Command: ");
  EXPECT_TRUE(f.user_command(ID_POCKET));
  EXPECT_EQ(bar->text(IDC_COMMAND_PROMPT), "Select Pocket Entities: ");
  app.View().PromptForPoint("Pick Start Point: ", false);
  // Asking for a point moves the focus to the edit field, so the user can type without clicking it
  // first.
  EXPECT_EQ(bar->focus(), IDC_COMMAND_EDIT);
  bar->user_text(IDC_COMMAND_EDIT, "12.5,3");
  bar->user_enter();
  // The comma separates the coordinates and the dot is the decimal sign, so "12.5,3" gives x 12.5
  // and y 3. Both values are exact in binary, which allows a plain comparison.
  EXPECT_EQ(g_ptPicked.x, 12.5);
  EXPECT_EQ(g_ptPicked.y, 3);
  EXPECT_FALSE(app.View().PointPending());
  // The point has been delivered but the pocket command was never ended; Escape brings back the
  // idle prompt.
  app.View().OnKeyDown(ui::key::escape);
  EXPECT_EQ(bar->text(IDC_COMMAND_PROMPT), "Command: ");
}

}  // namespace
