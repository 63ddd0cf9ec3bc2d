// The dialogs the program lends to the wizard and the dialogs' base: the steps'
// advanced dialogs, the preferences command and the dialogs' font by button size.
#include <gtest/gtest.h>

#include "app/dialogs/advanced_dialogs.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/dialogs/standard_dialog.h"
#include "app/karatool/karatool_ids.h"
#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "tests/app/karatool/program_fixture.h"
#include "wizard/placement_step.h"
#include "wizard/steps/step_view.h"

namespace {

using namespace karatool;
using namespace step_ids;
namespace ad = advanced_dialogs;

const std::string kBand = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

class ProgramDialogsTest : public testsupport::ProgramTest {};

// Without a choice on step 3 the machining stays 3-D, so the wizard goes 1, 3, 2, 4 and ends on
// the block step.
TEST_F(ProgramDialogsTest, AvanzatiOfTheBlockStepOpensTheLimitsOnTheEnvelope) {
  // Queued before the click, because the file dialog opens and ends inside it.
  script.answer_file(kBand);
  ASSERT_TRUE(step(1).user_click(model::kSelectFile));
  ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(4));
  // The script waits for the template's id: it has to be set before the click, which returns only
  // after the modal dialog has closed.
  script.on_dialog(ad::kLimitsTemplate).set_text(ad::kMaxX, "30").ok();
  ASSERT_TRUE(step(4).user_click(block_stock::kAdvanced));
  EXPECT_DOUBLE_EQ(app.Document().m_maxX, 30.0);
  // A minimum above its maximum is refused and the envelope stays.
  script.expect_message("La X minima non può essere maggiore della X massima.");
  // 40 lies above the maximum of 30 stored by the first dialog. The refused OK leaves the dialog
  // open, so the script needs the cancel to end it.
  script.on_dialog(ad::kLimitsTemplate).set_text(ad::kMinX, "40").ok().cancel();
  ASSERT_TRUE(step(4).user_click(block_stock::kAdvanced));
  EXPECT_DOUBLE_EQ(app.Document().m_maxX, 30.0);
}

TEST_F(ProgramDialogsTest, TheCalculationStepsAvanzatiShowsWithTheAngleFieldsAndFillsThem) {
  ui::Window& nine = step(9);
  // Shown first and hidden second, so that hiding is seen as a change from visible.
  for (const bool ring : {true, false}) {
    g_stepForms.calculation.angleFieldsShown = ring;
    ShowCalculationFields();
    EXPECT_EQ(nine.visible(calculation::kRotaryDialog), ring);
    EXPECT_EQ(nine.visible(ad::kStartAngle), ring);
  }
  // The loop ended with the fields hidden; they have to be visible again before a user can type
  // into them.
  g_stepForms.calculation.angleFieldsShown = true;
  ShowCalculationFields();
  // Goes straight to step 9 without walking the wizard, so no model is needed.
  app.Frame().ShowStepView(9);
  ASSERT_TRUE(nine.user_text(ad::kStartAngle, "-30"));
  ASSERT_TRUE(nine.user_text(ad::kEndAngle, "45"));
  ASSERT_TRUE(nine.user_text(ad::kTableRadius, "40"));
  // The dialog opens with what the fields hold; its OK writes the fields.
  script.on_dialog(ad::kRotaryTemplate)
      .expect_text(ad::kStartAngle, "-30.0000")
      .expect_text(ad::kEndAngle, "45.0000")
      .expect_text(ad::kTableRadius, "40.0000")
      .set_text(ad::kEndAngle, "50")
      .ok();
  ASSERT_TRUE(nine.user_click(calculation::kRotaryDialog));
  EXPECT_EQ(nine.text(ad::kEndAngle), "50.0000");
  EXPECT_EQ(nine.text(ad::kStartAngle), "-30.0000");
  // OK writes the number behind the field as well as its text; with a range of -30 to 50 the flag
  // for no range is 0.
  EXPECT_DOUBLE_EQ(g_dRotaryEndAngle, 50.0);
  EXPECT_EQ(g_bNoAngleRange, 0);
  // Cancel leaves the fields as they were.
  script.on_dialog(ad::kRotaryTemplate).set_text(ad::kEndAngle, "70").cancel();
  // The click succeeds although the dialog is cancelled; only the 50 kept in the field shows that
  // 70 was dropped.
  ASSERT_TRUE(nine.user_click(calculation::kRotaryDialog));
  EXPECT_EQ(nine.text(ad::kEndAngle), "50.0000");
}

TEST_F(ProgramDialogsTest, TheFaceToolStepOffersTheRoughingDialog) {
  // The button belongs to step 13 alone of the two tool steps compared: step 12 has the control
  // hidden.
  EXPECT_TRUE(step(13).visible(tool::kRoughingDialog));
  EXPECT_EQ(step(13).text(tool::kRoughingDialog), "Sgrossatura avanzata");
  EXPECT_FALSE(step(12).visible(tool::kRoughingDialog));
  app.Frame().ShowStepView(13);
  // Set to 1 beforehand, so that the 0 after OK can only come from the box unticked in the dialog.
  g_bRoughBezel = 1;
  script.on_dialog(ad::kRoughingTemplate).check(ad::kRoughBezel, 0).ok();
  ASSERT_TRUE(step(13).user_click(tool::kRoughingDialog));
  EXPECT_EQ(g_bRoughBezel, 0);
  // The script leaves this box alone: OK must hand its value back unchanged.
  EXPECT_EQ(g_bRoughLeft, 1);
}

TEST_F(ProgramDialogsTest, PreferencesSavedReachEveryStep) {
  EXPECT_TRUE(app.Frame().commands().query(ID_PREFERENCES).enabled);
  // The start is in inches, so choosing millimetres below is a real change, both when cancelled
  // and when saved.
  ASSERT_EQ(g_units, 0);
  // Cancel: nothing taken over.
  script.on_dialog(preferences::kTemplate).click(preferences::kMillimetres).cancel();
  // The command counts as executed even when its dialog is cancelled, so the result says nothing
  // about saving.
  ASSERT_TRUE(run(ID_PREFERENCES));
  EXPECT_EQ(g_units, 0);
  EXPECT_EQ(step(1).check(model::kInches), 1);
  // OK in millimetres with a new margin: the model step's radios and the calculation
  // step's margin follow.
  script.on_dialog(preferences::kTemplate).click(preferences::kMillimetres).set_text(preferences::kMargin, "0.5").ok();
  ASSERT_TRUE(run(ID_PREFERENCES));
  EXPECT_EQ(g_units, 1);
  EXPECT_EQ(step(1).check(model::kMillimetres), 1);
  EXPECT_EQ(step(1).check(model::kInches), 0);
  // The margin is taken as typed: 0.5 entered together with the change from inches to millimetres
  // stays 0.5 and is not converted.
  EXPECT_DOUBLE_EQ(g_camSettings.RotaryOffset, 0.5);
  EXPECT_EQ(step(9).text(calculation::kMargin), "0.5000");
}

TEST_F(ProgramDialogsTest, DialogFontFollowsTheFramesButtonSize) {
  // Despite its name OnLargeButtons toggles: the flag goes 0, 1, 0. The font size is asked for
  // after each step and must follow at once, with no dialog opened in between.
  ASSERT_EQ(app.Frame().SmallButtonsFlag(), 0);
  EXPECT_EQ(CStandardDialog::DialogFontPoints(), CStandardDialog::kLargeButtonsFontPoints);
  app.Frame().OnLargeButtons();
  ASSERT_EQ(app.Frame().SmallButtonsFlag(), 1);
  EXPECT_EQ(CStandardDialog::DialogFontPoints(), CStandardDialog::kSmallButtonsFontPoints);
  app.Frame().OnLargeButtons();
  EXPECT_EQ(CStandardDialog::DialogFontPoints(), CStandardDialog::kLargeButtonsFontPoints);
}

TEST_F(ProgramDialogsTest, EveryPictureTheStepsShowIsInTheProgramsResources) {
  // The last id is read from the control of step 9, so the check follows whatever picture that
  // step shows at the start.
  for (int id : {kPicture3D, kPictureRotary, kPictureRingRotary, kPictureRingPartial, kPictureRingFull,
                 kPicturePlacementOther, 217, 279, step(9).picture(calculation::kTablePicture)}) {
    const ui::BitmapTemplate* b = ui::find_bitmap(id);
    // Fatal, since the size checks below read through the pointer.
    ASSERT_NE(b, nullptr) << id;
    EXPECT_GT(b->width, 0) << id;
    EXPECT_GT(b->height, 0) << id;
  }
  EXPECT_EQ(step(3).picture(type::kPicture), kPicture3D);
}

}  // namespace
