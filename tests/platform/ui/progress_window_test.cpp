/*
 * Drives the progress window through the free functions a computation calls, and checks what the
 * user sees and what Cancel does. The functions act on the view registered with SetProgressView.
 * Scripted user acts are only queued; they play when a percent call pumps messages, so a test
 * queues them beforehand. Closing depends on the window: the calculation window stays up after
 * Cancel, the roughing window goes at once.
 */
#include "platform/ui/progress_window.h"

#include <gtest/gtest.h>

#include "resources/karatool/resources.h"
#include "tests/support/scripted_ui.h"

namespace {

constexpr int kProgress = 251, kCancel = 2, kBar = 613, kFileLabel = 614, kFile = 615, kPercent = 616, kMessage = 617;

class ProgressWindowTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override { SetProgressView(&view); }
  void TearDown() override {
    // Close while the view is still registered, then unregister it, because view is a member that
    // dies with the fixture.
    CloseProgressWindow();
    SetProgressView(nullptr);
    ScriptedUiTest::TearDown();
  }
  ui::Window& w() { return view.window(); }

  ui::ResourceScope resources{karatool::resources()};
  ui::ProgressWindow view;
};

TEST_F(ProgressWindowTest, LoadingWindowShowsFilePercentAndPatches) {
  ASSERT_TRUE(CreateProgressWindow("anello"));
  SetProgressCaption("Open STL File");
  EXPECT_TRUE(w().is_open());
  EXPECT_FALSE(w().is_modal());
  EXPECT_TRUE(w().centered());
  EXPECT_EQ(w().caption(), "Open STL File");
  EXPECT_EQ(w().focus(), kCancel);
  EXPECT_EQ(w().text(kFile), "anello");
  EXPECT_TRUE(w().visible(kFileLabel));
  EXPECT_EQ(w().text(kPercent), "0%");
  EXPECT_EQ(w().value(kBar), 0);

  // The message line is built from this global, so it is set before the percent call that
  // refreshes the text.
  g_nPatchCount = 1200;
  SetProgressPercent(35);
  EXPECT_EQ(w().text(kPercent), "35%");
  EXPECT_EQ(w().value(kBar), 35);
  EXPECT_EQ(w().text(kMessage), "1200 Patches");
  EXPECT_EQ(script.pumps(), 1);

  CloseProgressWindow();
  EXPECT_FALSE(w().is_open());
}

TEST_F(ProgressWindowTest, CalculationWindowHidesTheFileLineAndStaysOpenOnCancel) {
  ASSERT_EQ(CreateCalcProgressWindow("Creazione percorso"), 1);
  EXPECT_EQ(w().caption(), "Importazione STL");
  EXPECT_FALSE(w().visible(kFileLabel));
  EXPECT_FALSE(w().visible(kFile));
  EXPECT_EQ(w().text(kMessage), "Creazione percorso");

  script.on_dialog(kProgress).click(kCancel);
  SetCalcProgressPercent(10);
  EXPECT_EQ(g_bProgressCancel, 1);
  EXPECT_EQ(g_pocketCancel, 1);
  EXPECT_TRUE(w().is_open());
  CloseProgressWindow();
  EXPECT_FALSE(w().is_open());
}

TEST_F(ProgressWindowTest, RoughingAndLoadingWindowsCloseAtOnceOnCancelOrEsc) {
  for (bool esc : {false, true}) {
    ASSERT_EQ(CreateRoughProgressWindow("Sgrossatura"), 1);
    // On the second pass this also shows that the 1 left by the first pass is cleared.
    EXPECT_EQ(g_bProgressCancel, 0);
    if (esc)
      script.on_dialog(kProgress).cancel();
    else
      script.on_dialog(kProgress).click(kCancel);
    SetCalcProgressPercent(5);
    EXPECT_EQ(g_bProgressCancel, 1);
    EXPECT_FALSE(w().is_open());
    SetCalcProgressPercent(50);  // no window left to update
    EXPECT_EQ(w().value(kBar), 5);
    // This stays true although the window is gone, so the caller still has to end with
    // CloseProgressWindow.
    EXPECT_TRUE(IsProgressWindowOpen());
    CloseProgressWindow();
  }
}

TEST_F(ProgressWindowTest, OtherWindowsRefuseTheUserWhileAWindowIsOpen) {
  static constexpr ui::ControlTemplate kButtons[] = {{1, ui::Kind::Button, "Calcolo", 0, 0, 40, 14}};
  constexpr int kStepId = 700;
  static constexpr ui::DialogTemplate kStep[] = {{kStepId, "Passo", 60, 30, kButtons}};
  const ui::ResourceSet set{"step", kStep, {}};
  ui::ResourceScope scope(set);
  ui::Window step(kStepId);
  int computations = 0;
  step.on_click(win::IDOK, [&] { ++computations; });
  ASSERT_TRUE(step.create());

  ASSERT_EQ(CreateCalcProgressWindow("Calcolo"), 1);
  // The first click plays in the percent call's pump and is refused, as the open progress window
  // blocks step. The second waits for a later pump, and by the end just one click has counted.
  script.on_dialog(kStepId).click(win::IDOK).next_pump().click(win::IDOK);
  SetCalcProgressPercent(10);
  EXPECT_EQ(computations, 0);
  EXPECT_EQ(script.refused().size(), 1u);

  // A window the computation opens itself still answers the user.
  ui::Window question(kStepId);
  script.on_dialog(kStepId).click(win::IDOK);
  EXPECT_EQ(question.run_modal(), win::IDOK);

  CloseProgressWindow();
  ui::pump();
  EXPECT_EQ(computations, 1);
  step.destroy();
}

TEST_F(ProgressWindowTest, NoTemplateNoWindowAndTheComputationGoesOn) {
  ui::ProgressWindow missing(ui::ProgressWindow::Layout{.dialog = 6005});
  SetProgressView(&missing);
  EXPECT_EQ(CreateCalcProgressWindow("Calcolo"), 0);
  SetCalcProgressPercent(10);
  EXPECT_EQ(script.pumps(), 0);
  // missing is local and ends before TearDown closes the window, so the fixture's view goes back
  // first.
  SetProgressView(&view);
}

}  // namespace
