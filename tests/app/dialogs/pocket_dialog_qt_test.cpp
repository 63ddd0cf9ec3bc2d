// The pocket dialog on the Qt backend (offscreen platform): an expression typed into
// "Passata laterale" and confirmed with Enter reaches the stored parameter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "app/dialogs/operation_dialog_common.h"
#include "app/dialogs/pocket_dialogs.h"
#include "model/operation_params.h"
#include "platform/qt/qt_backend.h"
#include "resources/karatool/resources.h"

namespace {

class PocketDialogQtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "dialogs_qt_tests";
    static char* argv[] = {name, nullptr};
    app = qtui::make_application(argc, argv).release();
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }
  void SetUp() override {
    g_machiningParams.reset();
    g_currentTool = MakeEmptyTool();
    g_currentTool.bodyRadius = g_currentTool.tipRadius = 1.0;
    g_currentTool.bodyDiameter = 2.0;
    SetToolText(g_currentTool.description, "Piana 2");
    g_pCurOperation = &operation;
  }
  void TearDown() override {
    g_pCurOperation = nullptr;
    operation.DeleteContents();
  }

  // Runs `drive` inside the next modal loop; a stuck loop is ended after a while.
  static void inside_modal(std::function<void()> drive) {
    QTimer::singleShot(0, std::move(drive));
    QTimer::singleShot(10000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
  }

  static QApplication* app;
  qtui::QtBackend backend;
  ui::BackendScope scope{backend};
  ui::ResourceScope resources{karatool::resources()};
  COperation operation;
};

QApplication* PocketDialogQtTest::app = nullptr;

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

}  // namespace
