// The Qt backend under Qt's offscreen platform: windows built from templates, the
// user's acts on real widgets reaching the window model and back, the services.
#include "platform/qt/qt_backend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/ui/progress_window.h"
#include "platform/ui/sheet.h"
#include "resources/karatool/resources.h"
#include "tests/support/qt_app.h"
#include "tests/support/temp_dir.h"

namespace {

using enum ui::Kind;

constexpr int kDialog = 950, kEdit = 1001, kCheck = 1002, kButton = 1003, kLabel = 1004, kCombo = 1005, kHidden = 1006;

// Number, kind, text, position, size and an optional style for each control.
constexpr ui::ControlTemplate kControls[] = {
    {kEdit, Edit, "", 10, 10, 60, 12},
    {kCheck, Check, "&Metrico", 10, 28, 60, 10},
    {kButton, Button, "&Copia", 80, 10, 40, 14},
    {kLabel, Static, "", 10, 44, 100, 8},
    {kCombo, Combo, "", 10, 58, 80, 40},
    {kHidden, Static, "Nascosto", 100, 58, 30, 8, ui::style::hidden},
    {win::IDOK, Button, "OK", 40, 80, 40, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Annulla", 90, 80, 40, 14},
};
// Both pages use this one table, so the number kEdit occurs twice in the sheet; a control is found
// by its page together with its number.
constexpr ui::ControlTemplate kPageControls[] = {{kEdit, Edit, "", 10, 10, 60, 12}};
constexpr int kPageA = 951, kPageB = 952;
constexpr ui::DialogTemplate kDialogs[] = {
    {kDialog, "Prova Qt", 140, 100, kControls},
    {kPageA, "Punto", 120, 60, kPageControls},
    {kPageB, "Angolo", 120, 80, kPageControls},
};
const ui::ResourceSet kSet{"qt test", kDialogs, {}};

class QtBackendTest : public testsupport::QtApplicationTest {
 protected:
  static void SetUpTestSuite() {
    // A desktop locale with a decimal comma must not reach the numbers.
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);
    // Follows the setenv because a Qt application object takes the locale from the environment
    // when it is constructed; set later, the variable would test nothing.
    QtApplicationTest::SetUpTestSuite();
  }

  // The order of these members matters. The backend is constructed before the scope that refers to
  // it, and as members are destroyed in reverse, the scopes end while it still exists.
  qtui::QtBackend backend;
  ui::BackendScope scope{backend};
  ui::ResourceScope main_set{karatool::resources()};
  ui::ResourceScope resources{kSet};
};

TEST_F(QtBackendTest, NumbersStayInTheCLocale) {
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  // In a locale with a decimal comma strtod would stop at the point and return 2.
  EXPECT_DOUBLE_EQ(std::strtod("2.5", nullptr), 2.5);
}

TEST_F(QtBackendTest, DialogFromTemplateTypesClicksAndReadsBack) {
  ui::Window w(kDialog);
  std::string killed;
  // Runs while the window is being opened, so the combo box already has its two items when the
  // modal part looks at it.
  w.on_init([&] {
    w.add_item(kCombo, "Fresa sferica");
    w.add_item(kCombo, "Fresa piana");
    w.set_selection(kCombo, 0);
  });
  w.on_kill_focus(kEdit, [&](int next) { killed += std::to_string(next) + ";"; });
  w.on_click(kButton, [&] { w.set_text(kLabel, w.text(kEdit) + "!"); });

  // Handed over before run_modal, which does not return until the window closes. The body runs
  // while the window is open and ends it by clicking OK.
  inside_modal([&] {
    auto* edit = qobject_cast<QLineEdit*>(backend.control_widget(w, kEdit));
    auto* check = qobject_cast<QCheckBox*>(backend.control_widget(w, kCheck));
    auto* button = qobject_cast<QPushButton*>(backend.control_widget(w, kButton));
    auto* label = qobject_cast<QLabel*>(backend.control_widget(w, kLabel));
    auto* combo = qobject_cast<QComboBox*>(backend.control_widget(w, kCombo));
    // A cast gives null for a missing widget and for one of another class, so this checks both.
    ASSERT_TRUE(edit && check && button && label && combo);
    EXPECT_EQ(backend.window_widget(w)->windowTitle(), "Prova Qt");
    EXPECT_EQ(check->text(), "&Metrico");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_FALSE(backend.control_widget(w, kHidden)->isVisible());

    QTest::keyClicks(edit, "2.5");
    // The model already has the typed text while the window is still open.
    EXPECT_EQ(w.text(kEdit), "2.5");
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_EQ(w.check(kCheck), 1);
    EXPECT_TRUE(check->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(label->text(), "2.5!");
    // Clicking the check box took the focus from the edit field, and the handler was given the
    // number of the control that received it: "1002;". The click on the button took the focus from
    // the check box and added nothing.
    EXPECT_EQ(killed, std::to_string(kCheck) + ";");

    // The model drives the widgets.
    w.set_text(kEdit, "7.0000");
    EXPECT_EQ(edit->text(), "7.0000");
    w.enable(kButton, false);
    EXPECT_FALSE(button->isEnabled());
    w.set_selection(kCombo, 1);
    EXPECT_EQ(combo->currentIndex(), 1);
    QTest::mouseClick(qobject_cast<QPushButton*>(backend.control_widget(w, win::IDOK)), Qt::LeftButton);
  });
  EXPECT_EQ(w.run_modal(), win::IDOK);
  // The window is closed by now, yet its model still answers with the last values.
  EXPECT_EQ(w.text(kEdit), "7.0000");
  EXPECT_EQ(w.text(kCombo), "Fresa piana");
  EXPECT_EQ(w.check(kCheck), 1);
  // The label changes only when the button is clicked, so setting the edit field to 7.0000 left it
  // alone.
  EXPECT_EQ(w.text(kLabel), "2.5!");
}

TEST_F(QtBackendTest, EnterAndEscGoToTheWindow) {
  for (auto [key, code] : {std::pair{Qt::Key_Escape, win::IDCANCEL}, std::pair{Qt::Key_Return, win::IDOK}}) {
    ui::Window w(kDialog);
    // The key goes to the edit field rather than to a button, so the window has to turn it into
    // Cancel or OK. The capture makes a copy of the structured binding.
    inside_modal([&, key = key] { QTest::keyClick(backend.control_widget(w, kEdit), key); });
    EXPECT_EQ(w.run_modal(), code);
  }
}

TEST_F(QtBackendTest, SheetShowsPagesInTabsAndCreatesThemWhenChosen) {
  ui::Page a(kPageA), b(kPageB);
  ui::Sheet sheet("Definizione");
  sheet.add_page(a);
  sheet.add_page(b);
  inside_modal([&] {
    auto* tabs = backend.window_widget(sheet)->findChild<QTabWidget*>();
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(1), "Angolo");
    // A page that has not been shown has no widgets yet, so those of b are asked for only after
    // its tab is clicked.
    EXPECT_FALSE(b.is_open());
    QTest::keyClicks(backend.control_widget(a, kEdit), "1.25");
    // Clicks the middle of the second tab as a user would, instead of switching the page through
    // the model.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    ASSERT_TRUE(b.is_open());
    EXPECT_EQ(sheet.active_index(), 1);
    QWidget* edit = backend.control_widget(b, kEdit);
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, "90");
    QTest::mouseClick(backend.control_widget(sheet, win::IDOK), Qt::LeftButton);
  });
  EXPECT_EQ(sheet.run_modal(), win::IDOK);
  // The text of the first page outlasts both the change of tab and the closing of the sheet.
  EXPECT_EQ(a.text(kEdit), "1.25");
  EXPECT_EQ(b.text(kEdit), "90");
}

TEST_F(QtBackendTest, MessageBoxAnswersWithTheButtonPressed) {
  std::string text, title;
  inside_modal([&] {
    // message_box hands out no window, so the box is found as the application's active modal
    // widget.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_TRUE(box);
    // Copied out because the box is closed by the time the texts are compared.
    text = box->text().toStdString();
    title = box->windowTitle().toStdString();
    for (QAbstractButton* b : box->buttons())
      if (b->text() == "&No") b->click();
  });
  EXPECT_EQ(win::message_box("Continuare?", "Attenzione", win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
  EXPECT_EQ(text, "Continuare?");
  EXPECT_EQ(title, "Attenzione");
}

TEST_F(QtBackendTest, SaveDialogGivesThePathWithTheDefaultExtension) {
  testsupport::TempDir dir;
  inside_modal([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    // The request's filter pairs a description with a pattern, separated by bars; the dialog shows
    // just the description, which in Qt's form contains the pattern.
    EXPECT_EQ(dialog->nameFilters(), QStringList{"STL File (*.stl)"});
    // This is the object name that Qt's own file dialog gives its name field.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    // Typed without an extension, so that the default one has to be added: anello becomes
    // anello.stl.
    name->setText("anello");
    // Called by name because accept is a protected slot of QFileDialog.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  ui::FileDialogRequest save;
  save.save = true;
  save.filter = "STL File (*.stl)|*.stl||";
  save.default_ext = "stl";
  save.folder = dir.path().string();
  save.overwrite_prompt = true;
  EXPECT_EQ(ui::choose_file(save), dir.file("anello.stl"));
}

TEST_F(QtBackendTest, ProgressWindowFillsTheBarAndRefusesOtherWindows) {
  ui::Window other(kDialog);
  int copies = 0;
  other.on_click(kButton, [&] { ++copies; });
  ASSERT_TRUE(other.create());

  ui::ProgressWindow view;
  // The view is registered by address and is a local variable, so the registration is taken back
  // before the test ends.
  SetProgressView(&view);
  ASSERT_EQ(CreateCalcProgressWindow("Calcolo"), 1);
  SetCalcProgressPercent(50);
  QWidget* top = backend.window_widget(view.window());
  ASSERT_TRUE(top && top->isVisible());
  const QRect screen = top->screen()->geometry();
  // A centred window has twice its left edge plus its width equal to the screen's width. The
  // tolerance covers rounding: 301 wide on a screen of 800, it starts at 249 or 250 and gives 799
  // or 801.
  EXPECT_NEAR(top->x() * 2 + top->width(), screen.width(), 2);

  const QImage bar = backend.control_widget(view.window(), 613)->grab().toImage();
  const int y = bar.height() / 2;
  // At 50 percent the point a quarter of the way along is filled, and the one at three quarters
  // still has the background colour.
  EXPECT_EQ(bar.pixelColor(bar.width() / 4, y), QColor(0, 0, 255));
  EXPECT_EQ(bar.pixelColor(bar.width() * 3 / 4, y), QColor(192, 192, 192));

  auto* button = backend.control_widget(other, kButton);
  QTest::mouseClick(button, Qt::LeftButton);
  // The other window is open and its button enabled, but the click must not reach it while
  // progress is shown.
  EXPECT_EQ(copies, 0);
  QTest::mouseClick(backend.control_widget(view.window(), 2), Qt::LeftButton);
  EXPECT_EQ(g_bProgressCancel, 1);
  CloseProgressWindow();
  SetProgressView(nullptr);

  // The same click counts again once the progress window is closed, so the refusal was tied to
  // that window.
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(copies, 1);
  // The click handler refers to copies, which goes out of scope before the window object; the
  // window is closed while both still exist.
  other.destroy();
}

}  // namespace
