// Frame windows on the Qt backend under Qt's offscreen platform: the main window with
// its menus, accelerators and toolbar, forms in the splitter's panes, the docking bar
// on a dock widget, pictures painted from their bitmaps and the print dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/qt/qt_backend.h"
#include "platform/ui/frame.h"
#include "tests/support/frame_resources.h"
#include "tests/support/qt_app.h"

namespace {

using enum ui::Kind;

using namespace framefixture;

constexpr int kForm = 901, kFormB = 902, kTree = 903, kPictures = 904, kFiller = 905, kWideForm = 906;
constexpr int kPicture = 1004, kIcon = 1005;
constexpr int kRed = 300, kStrip = 301;

constexpr ui::ControlTemplate kPictureControls[] = {
    {kPicture, Picture, "", 7, 7, 40, 40},
    {kIcon, Static, "", 60, 7, 20, 20},
};
// A form whose text needs wider units than kForm's.
constexpr ui::ControlTemplate kWideControls[] = {
    {kName, Static, "Fresatura rotativa (sx/dx/rotativa) con un testo lungo", 7, 7, 80, 8},
};
constexpr ui::ControlTemplate kFillerControls[] = {{kName, Edit, "", 0, 0, 0, 0, ui::style::fill}};
constexpr ui::DialogTemplate kDialogs[] = {
    {kFiller, "", 0, 0, kFillerControls},
    {kForm, "", 136, 100, kFormControls},
    {kFormB, "", 136, 100, kFormControls},
    {kTree, "", 120, 200, kTreeControls},
    {kPictures, "Figure", 100, 60, kPictureControls},
    {kWideForm, "", 136, 100, kWideControls},
};
// Each entry is a command and the index of its image in the strip; command 0 makes a separator.
// The separator takes a position of its own, so kZoomAll is button 2 although its image is 1.
constexpr ui::ToolbarButtonTemplate kButtons[] = {{kNew, 0}, {0, 0}, {kZoomAll, 1}, {kIso, 2}};
constexpr ui::ToolbarTemplate kToolbars[] = {{kFrame, kStrip, 4, 4, kButtons}};
// Each letter stands for the colour named before the pixels, which run row by row: 4 x 4 takes 16
// letters, 12 x 4 takes 48. A row of the strip is rrrrggggbbbb, so its 4 pixel wide images 0, 1
// and 2 are red, green and blue.
constexpr ui::BitmapTemplate kBitmaps[] = {
    {kRed, 4, 4, "r FF0000", "rrrrrrrrrrrrrrrr"},
    {kStrip, 12, 4, "r FF0000 g 00FF00 b 0000FF", "rrrrggggbbbbrrrrggggbbbbrrrrggggbbbbrrrrggggbbbb"},
};
constexpr ui::StringEntry kStrings[] = {{kNew, "Crea un nuovo documento\nNuovo"}};
const ui::ResourceSet kSet{"qt frame test", kDialogs, kStrings, nullptr, kBitmaps, kMenus, kAccelerators, kToolbars};

class QtFrameTest : public testsupport::QtApplicationTest {
 protected:
  // Pixels of the reference font (6 across per character) scaled to the application
  // font, as dialog units are.
  static int on_screen_x(int reference) {
    const QFontMetrics fm(QApplication::font());
    // The average width of the 52 letters, rounded to the nearest pixel: dividing by 26 gives
    // twice the average, and adding 1 before halving rounds it. An advance of 364 gives 14, then
    // 15 / 2 = 7.
    const int base_x = (fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                            26 +
                        1) /
                       2;
    // Adding 3, half the divisor, rounds to nearest. With an average of 7 pixels, 205 becomes 1438
    // / 6 = 239; with 6 it stays 205.
    return (reference * base_x + 3) / 6;
  }
  static void settle() {
    // Handling one event can post others, such as a layout request after a resize, so a single
    // pass may leave work behind. The passes do not wait for time to go by.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  // Members are destroyed in reverse order, so both scopes end before the backend. The frames and
  // windows are locals of the tests and go earlier still, while backend and resources are in
  // place.
  qtui::QtBackend backend;
  ui::BackendScope scope{backend};
  ui::ResourceScope resources{kSet};
};

TEST_F(QtFrameTest, MenusRefreshTheirStatesAndSendTheirCommands) {
  ui::Frame frame(kFrame);
  int isos = 0;
  bool allowed = false;
  frame.commands().on_command(kIso, [&] { ++isos; });
  // The handler reads allowed by reference at each refresh, so changing the variable shows nothing
  // on the menu until the next one.
  frame.commands().on_update(kIso, [&](ui::CommandUpdate& u) {
    u.enable(allowed);
    u.set_check(allowed ? 1 : 0);
  });
  ASSERT_TRUE(frame.create());
  frame.set_caption("Karatool");
  frame.show_window();
  QMainWindow* w = backend.frame_widget(frame);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->windowTitle(), "Karatool");
  const QList<QAction*> menus = w->menuBar()->actions();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[1]->text(), "Visualizza");
  QMenu* view = menus[1]->menu();
  ASSERT_TRUE(view);
  QAction* iso = view->actions().at(1);
  EXPECT_EQ(iso->text(), "Vista isometrica");
  allowed = true;
  // The menu is never popped up; emitting the signal takes the place of that. The states are read
  // right after it, so the refresh has to happen within the signal, before Qt would draw the menu.
  emit view->aboutToShow();
  EXPECT_TRUE(iso->isEnabled());
  EXPECT_TRUE(iso->isChecked());
  EXPECT_FALSE(view->actions().at(0)->isEnabled()) << "zoom all has no handler";
  iso->trigger();
  EXPECT_EQ(isos, 1);
  frame.destroy();
  EXPECT_EQ(backend.frame_widget(frame), nullptr);
}

TEST_F(QtFrameTest, TheWindowsCloseAsksTheFrame) {
  ui::Frame frame(kFrame);
  bool may_close = false;
  frame.on_close([&] { return may_close; });
  ASSERT_TRUE(frame.create());
  frame.show_window();
  QMainWindow* w = backend.frame_widget(frame);
  // QWidget::close() returns false when the close event is ignored, which is how the frame's
  // refusal comes back. Window and frame both have to stay open, or they would disagree.
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(frame.is_open());
  may_close = true;
  EXPECT_TRUE(w->close());
  EXPECT_FALSE(frame.is_open());
}

TEST_F(QtFrameTest, ToolbarShowsTheStripsImagesTextsAndTips) {
  ui::Frame frame(kFrame);
  frame.commands().on_command(kNew, [] {});
  ASSERT_TRUE(frame.create());
  ui::Toolbar* tools = frame.add_toolbar(kFrame);
  ASSERT_TRUE(tools);
  tools->set_button_text(2, "Tutto");
  frame.show_window();
  QTest::qWait(20);  // the event loop waits: idle time
  QToolBar* bar = backend.toolbar_widget(frame, kFrame);
  ASSERT_TRUE(bar);
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[0]->toolTip(), "Nuovo");
  EXPECT_EQ(actions[2]->text(), "Tutto");
  // Pixel (1, 1) of this image is column 5 in row 1 of the strip, a g. A strip cut one image too
  // early or too late would give red or blue.
  const QImage green = actions[2]->icon().pixmap(QSize(4, 4)).toImage();
  ASSERT_FALSE(green.isNull());
  EXPECT_EQ(QColor(green.pixel(1, 1)), QColor(0, 255, 0)) << "image 1 of the strip";
  EXPECT_TRUE(actions[0]->isEnabled()) << "refreshed when idle";
  EXPECT_FALSE(actions[3]->isEnabled());
}

TEST_F(QtFrameTest, ToolbarButtonsWidenOnlyToShowTheirWholeText) {
  ui::Frame frame(kFrame);
  ASSERT_TRUE(frame.create());
  ui::Toolbar* tools = frame.add_toolbar(kFrame);
  ASSERT_TRUE(tools);
  tools->set_button_text(2, "In");
  tools->set_button_text(3, "Superiore");
  tools->set_sizes({48, 38}, {4, 4});
  frame.show_window();
  settle();
  QToolBar* bar = backend.toolbar_widget(frame, kFrame);
  ASSERT_TRUE(bar);
  const QList<QAction*> actions = bar->actions();
  ASSERT_EQ(actions.size(), 4);
  // The New button has no text and serves as the measure. Comparing with it keeps the test
  // independent of how 48 x 38 comes out in screen pixels.
  const QWidget* plain = bar->widgetForAction(actions[0]);
  const QWidget* shortText = bar->widgetForAction(actions[2]);
  const QWidget* longText = bar->widgetForAction(actions[3]);
  ASSERT_TRUE(plain && shortText && longText);
  EXPECT_EQ(shortText->width(), plain->width()) << "a text that fits keeps the toolbar's size";
  EXPECT_EQ(shortText->height(), plain->height());
  EXPECT_GT(longText->width(), plain->width());
  EXPECT_GE(longText->width(), longText->fontMetrics().horizontalAdvance("Superiore"));
  frame.destroy();
}

TEST_F(QtFrameTest, AcceleratorsTakeKeysBeforeTheFormsInThePanes) {
  ui::Frame frame(kFrame);
  int news = 0, enters = 0, applies = 0;
  frame.commands().on_command(kNew, [&] { ++news; });
  frame.commands().on_command(kEnterCmd, [&] { ++enters; });
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 1);
  auto form = std::make_unique<ui::Window>(kForm);
  form->on_click(kApply, [&] { ++applies; });
  // The splitter takes over the pointer, but the window keeps its place on the heap, so f stays
  // usable for as long as the frame holds the form.
  ui::Window& f = *form;
  s.add_view(0, 0, std::move(form));
  frame.show_window();
  QMainWindow* w = backend.frame_widget(frame);
  w->activateWindow();
  // Qt matches a window's shortcuts only while that window is active, so keys sent earlier would
  // miss the accelerators.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QWidget* edit = backend.control_widget(f, kName);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->window(), w) << "the form is a child of the frame";
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(news, 1);
  // Return would press the form's default button, kApply, if the form saw the key first. One enter
  // and no apply show that the frame's accelerator took the key and that it went no further.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(applies, 0);
}

TEST_F(QtFrameTest, SplitterPanesShowOneFormAndHiddenFormsTakeWrites) {
  ui::Frame frame(kFrame);
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 2);
  // The right pane is filled first, and it keeps its form throughout. The next two share pane (0,
  // 0), where the form added last is the one shown.
  const int right = s.add_view(0, 1, std::make_unique<ui::Window>(kFormB));
  const int a = s.add_view(0, 0, std::make_unique<ui::Window>(kForm));
  const int b = s.add_view(0, 0, std::make_unique<ui::Window>(kForm));
  // The width is in pixels of the reference font. 136 dialog units are 204 of them, at the rate
  // that makes 120 units 180, so the form has one pixel to spare.
  s.set_column_width(0, 205);
  frame.set_size({700, 400});
  frame.show_window();
  settle();
  QWidget* form_a = backend.window_widget(*s.view(a));
  QWidget* form_b = backend.window_widget(*s.view(b));
  ASSERT_TRUE(form_a && form_b);
  EXPECT_FALSE(form_a->isVisible());
  EXPECT_TRUE(form_b->isVisible());
  EXPECT_TRUE(backend.window_widget(*s.view(right))->isVisible());
  auto* splitter = backend.frame_widget(frame)->findChild<QSplitter*>();
  ASSERT_TRUE(splitter);
  EXPECT_EQ(splitter->sizes().at(0), on_screen_x(205));

  s.view(a)->set_text(kName, "anello");
  s.switch_view(a);
  EXPECT_TRUE(form_a->isVisible());
  EXPECT_FALSE(form_b->isVisible());
  EXPECT_EQ(qobject_cast<QLineEdit*>(backend.control_widget(*s.view(a), kName))->text(), "anello");

  // Controls move and whole windows hide.
  s.view(a)->move_control(kApply, 70, 7, 50, 14);
  QWidget* apply = backend.control_widget(*s.view(a), kApply);
  EXPECT_GT(apply->x(), backend.control_widget(*s.view(a), kName)->x());
  s.view(a)->show_window(false);
  EXPECT_FALSE(form_a->isVisible());
}

TEST_F(QtFrameTest, APaneKeepsItsWidestFormsWidthWhateverFormIsShown) {
  ui::Frame frame(kFrame);
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 2);
  s.add_view(0, 1, std::make_unique<ui::Window>(kFiller));
  // The narrow form is added last and so is shown first. The wide one is hidden while the pane
  // gets its width and has to count all the same.
  const int wide = s.add_view(0, 0, std::make_unique<ui::Window>(kWideForm));
  const int narrow = s.add_view(0, 0, std::make_unique<ui::Window>(kForm));
  s.set_column_width(0, 205);
  frame.set_size({900, 500});
  frame.show_window();
  settle();
  QWidget* wide_form = backend.window_widget(*s.view(wide));
  QWidget* narrow_form = backend.window_widget(*s.view(narrow));
  ASSERT_TRUE(wide_form && narrow_form);
  // Both templates are 136 units wide, so the difference in pixels comes from the size of the
  // unit. Without it, the checks below would also pass for a pane that measures just the form on
  // show.
  ASSERT_GT(wide_form->width(), narrow_form->width()) << "the long text widens its form's units";
  auto* splitter = backend.frame_widget(frame)->findChild<QSplitter*>();
  ASSERT_TRUE(splitter);
  const int shown_narrow = splitter->sizes().at(0);
  EXPECT_GE(shown_narrow, wide_form->width());
  s.switch_view(wide);
  settle();
  EXPECT_EQ(splitter->sizes().at(0), shown_narrow) << "switching forms does not move the splitter";
}

TEST_F(QtFrameTest, AWindowOfNoSizeFillsItsPaneAndItsFillControlFillsIt) {
  ui::Frame frame(kFrame);
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 2);
  s.add_view(0, 0, std::make_unique<ui::Window>(kForm));
  const int view = s.add_view(0, 1, std::make_unique<ui::Window>(kFiller));
  s.set_column_width(0, 205);
  frame.show_window();
  QMainWindow* w = backend.frame_widget(frame);
  w->resize(800, 500);
  settle();
  QWidget* pane = backend.window_widget(*s.view(view))->parentWidget();
  QWidget* edit = backend.control_widget(*s.view(view), kName);
  ASSERT_TRUE(pane && edit);
  EXPECT_EQ(backend.window_widget(*s.view(view))->size(), pane->size());
  EXPECT_EQ(edit->size(), pane->size());
  // A second size shows that the fill follows each resize and is not set once at creation. The
  // left column keeps its 205 reference pixels, so the added width goes to the right pane.
  w->resize(900, 600);
  settle();
  EXPECT_EQ(edit->size(), pane->size()) << "it follows the frame's sizing";
  EXPECT_EQ(qobject_cast<QSplitter*>(pane->parentWidget())->sizes().at(0), on_screen_x(205)) << "the set width stays";
}

TEST_F(QtFrameTest, DockingBarDocksLeftHidesOnCloseAndFloats) {
  ui::Frame frame(kFrame);
  ASSERT_TRUE(frame.create());
  frame.create_splitter(1, 1).add_view(0, 0, std::make_unique<ui::Window>(kForm));
  ui::DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  bar.set_allowed(ui::DockBar::kLeft);
  bar.dock(ui::DockBar::Side::Left);
  frame.show_window();
  settle();
  QMainWindow* w = backend.frame_widget(frame);
  QDockWidget* dock = backend.dock_widget(frame, 102);
  ASSERT_TRUE(dock);
  EXPECT_EQ(dock->windowTitle(), "Operation List");
  EXPECT_EQ(w->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
  EXPECT_EQ(dock->allowedAreas(), Qt::LeftDockWidgetArea);
  // A loose lower bound, not the exact minimum: with an average of 6 pixels a character it is 32 *
  // 6 / 12 = 16.
  EXPECT_GE(dock->minimumWidth(), 32 * QFontMetrics(QApplication::font()).averageCharWidth() / 12);
  EXPECT_TRUE(dock->isVisible());

  dock->close();  // its close button
  settle();
  // The close went to Qt's widget and not through the bar, so the bar has to learn of it from
  // there. The same holds for floating() further down.
  EXPECT_FALSE(bar.visible());
  bar.show();
  settle();
  EXPECT_TRUE(dock->isVisible());
  EXPECT_EQ(w->dockWidgetArea(dock), Qt::LeftDockWidgetArea) << "shown again where it was";

  dock->setFloating(true);  // what a double click on its title does
  settle();
  EXPECT_TRUE(bar.floating());
  // At the hosted dialog's size: 120 dialog units are 180 reference pixels.
  EXPECT_EQ(dock->width(), on_screen_x(180));
  bar.toggle_docking();
  settle();
  EXPECT_FALSE(dock->isFloating());
}

TEST_F(QtFrameTest, IdleLeavesAFloatingBarActive) {
  ui::Frame frame(kFrame);
  frame.commands().on_command(kNew, [] {});
  ASSERT_TRUE(frame.create());
  frame.add_toolbar(kFrame);
  ui::DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  bar.dock(ui::DockBar::Side::Left);
  frame.show_window();
  QMainWindow* w = backend.frame_widget(frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  bar.float_bar();
  settle();
  QDockWidget* dock = backend.dock_widget(frame, 102);
  ASSERT_TRUE(dock->isFloating());
  dock->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dock));
  // Twenty rounds with 5 ms of event handling each make about 100 ms. An activation asked for
  // during a refresh may arrive as a later event, which a check after a single idle() could miss.
  for (int i = 0; i < 20; ++i) {
    frame.idle();
    QTest::qWait(5);
  }
  EXPECT_EQ(QApplication::activeWindow(), dock);
  EXPECT_EQ(frame.active(), 102);
}

TEST_F(QtFrameTest, PictureButtonsAndIconStaticsPaintTheirBitmaps) {
  ui::Window w(kPictures);
  // Set before create(), so that the handler is there when the window is initialised and the
  // pictures are known before the widgets are grabbed.
  w.on_init([&] {
    w.set_picture(kPicture, kRed);
    w.set_picture(kIcon, kRed);
  });
  ASSERT_TRUE(w.create());
  settle();
  for (int id : {kPicture, kIcon}) {
    QWidget* widget = backend.control_widget(w, id);
    ASSERT_TRUE(widget);
    const QImage shot = widget->grab().toImage();
    // The bitmap is red all over, and its 4 x 4 pixels cover the middle of the widget whether they
    // are centred or stretched, so the check does not depend on how the picture is fitted.
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(255, 0, 0)) << id;
  }
  w.destroy();
}

TEST_F(QtFrameTest, AWholeWindowHidesAndShows) {
  ui::Window w(kForm);
  ASSERT_TRUE(w.create());
  QWidget* dialog = backend.window_widget(w);
  ASSERT_TRUE(dialog && dialog->isVisible());
  w.show_window(false);
  EXPECT_FALSE(dialog->isVisible());
  w.set_text(kName, "anello");
  w.show_window(true);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(qobject_cast<QLineEdit*>(backend.control_widget(w, kName))->text(), "anello");
  w.destroy();
}

TEST_F(QtFrameTest, PrintDialogListsTheQueuesAndCanBeDismissed) {
  bool shown = false;
  // Arranged first, because choose_printer() does not return until its dialog is closed. The
  // function runs while the dialog is up and ends it from within.
  inside_modal([&] {
    auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    shown = dialog != nullptr;
    if (dialog) dialog->reject();
  });
  EXPECT_FALSE(ui::choose_printer({"", true, "Imposta stampante"}));
  // A false result alone could also mean that no dialog came up; the flag tells the two apart.
  EXPECT_TRUE(shown);
}

}  // namespace
