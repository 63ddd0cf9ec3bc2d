// The pocket dialog on the Qt backend (offscreen platform): an expression typed into
// "Passata laterale" and confirmed with Enter reaches the stored parameter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/dialogs/operation_dialog_common.h"
#include "app/dialogs/pocket_dialogs.h"
#include "model/operation_params.h"
#include "platform/qt/qt_backend.h"
#include "resources/karatool/resources.h"
#include "tests/support/clean_model.h"
#include "tests/support/qt_app.h"

namespace {

// Runs the pocket dialog modally on real Qt widgets and checks what keys and fonts do to the field
// text, the window and the stored values. The fixture points the global current operation at its
// own member and gives the global tool a radius of 1.0, so the step-over opens as 1.0000. Each
// test hands its keystrokes to inside_modal before calling DoModal, because DoModal returns only
// once the dialog has closed.
class PocketDialogQtTest : public testsupport::QtApplicationTest {
 protected:
  void SetUp() override {
    QtApplicationTest::SetUp();
    g_currentTool.bodyRadius = g_currentTool.tipRadius = 1.0;
    g_currentTool.bodyDiameter = 2.0;
    SetToolText(g_currentTool.description, "Piana 2");
    g_pCurOperation = &operation;
  }
  void TearDown() override {
    g_pCurOperation = nullptr;
    operation.DeleteContents();
  }

  qtui::QtBackend backend;
  ui::BackendScope scope{backend};
  ui::ResourceScope resources{karatool::resources()};
  COperation operation;
};

TEST_F(PocketDialogQtTest, AnExpressionConfirmedWithEnterIsStored) {
  OperationList document;
  CPocketParamsDlg dlg(nullptr, &document);
  std::string shown;
  inside_modal([&] {
    auto* edit = qobject_cast<QLineEdit*>(backend.control_widget(dlg, operation_dialog::kStepover));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "1.0000");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "2*0.75");
    EXPECT_EQ(dlg.text(operation_dialog::kStepover), "2*0.75");
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter has rewritten 2*0.75 as 1.5000 by now; the text is copied out while the widget is at
    // hand.
    shown = edit->text().toStdString();
  });
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(shown, "1.5000");
  EXPECT_DOUBLE_EQ(g_machiningParams.stepover, 1.5);
  double saved = 0;
  for (const CParameter* p : operation.m_params)
    if (p->m_id == PRM_STEPOVER) saved = p->m_dValue;
  EXPECT_DOUBLE_EQ(saved, 1.5);
}

bool small_buttons() { return true; }

// With small toolbar buttons the dialogs show the desktop's font at 10/8 of its size,
// the whole window scaled with it.
TEST_F(PocketDialogQtTest, SmallButtonsScaleTheDesktopFont) {
  OperationList document;
  QSize sizes[2];
  double points[2] = {};
  // The loop value is both the switch and the array index: slot 0 is the reference without a
  // query, slot 1 the enlarged dialog.
  for (int small : {0, 1}) {
    CStandardDialog::SetSmallButtonsQuery(small ? small_buttons : nullptr);
    CPocketParamsDlg dlg(nullptr, &document);
    inside_modal([&] {
      QWidget* window = backend.window_widget(dlg);
      ASSERT_TRUE(window);
      sizes[small] = window->size();
      points[small] = window->font().pointSizeF();
      // Escape closes the dialog; without it DoModal would not return.
      QTest::keyClick(backend.control_widget(dlg, operation_dialog::kStepover), Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  }
  // The query is static and would otherwise stay set for later tests.
  CStandardDialog::SetSmallButtonsQuery(nullptr);
  EXPECT_DOUBLE_EQ(points[0], QApplication::font().pointSizeF());
  // A 9 point desktop font, for example, gives 11.25 points.
  EXPECT_NEAR(points[1], QApplication::font().pointSizeF() * 10 / 8, 0.01);
  EXPECT_GT(sizes[1].width(), sizes[0].width());
  EXPECT_GT(sizes[1].height(), sizes[0].height());
}

}  // namespace
