/*
 * Drives the progress window functions against a view that only records the calls made to it. Each
 * test compares that log, so it fixes the order of calls as well as their content. The window
 * state, the percentage and the cancel flags are globals shared by the tests, which is why the
 * fixture closes the window after each one.
 */
#include "platform/win/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the window would show; can press Cancel while events are pumped.
class RecordingView : public ProgressView {
 public:
  bool open() override {
    log.push_back("open");
    return canOpen;
  }
  void close() override { log.push_back("close"); }
  void set_caption(std::string_view c) override { log.push_back("caption " + std::string(c)); }
  void set_file(std::string_view t, bool visible) override {
    log.push_back(std::string(visible ? "file " : "nofile") + std::string(t));
  }
  void set_message(std::string_view m) override { log.push_back("msg " + std::string(m)); }
  void set_percent(int, std::string_view text) override { log.push_back("pct " + std::string(text)); }
  void pump() override {
    log.push_back("pump");
    // Calls back into the progress code while that code is still inside pump, as a click on Cancel
    // handled there would.
    if (cancelOnPump) ProgressCancelPressed();
  }
  std::vector<std::string> log;
  bool canOpen = true;
  bool cancelOnPump = false;
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { SetProgressView(&view); }
  void TearDown() override {
    // Closing comes first, while the view is still set. The pointer is then cleared because the
    // view dies with the fixture.
    CloseProgressWindow();
    SetProgressView(nullptr);
  }
  RecordingView view;
};

TEST_F(ProgressTest, PercentageOnlyGrowsAndEachStepPumps) {
  ASSERT_EQ(CreateCalcProgressWindow("Sgrossatura"), 1);
  // Drops the calls made while opening, so that the log holds only the updates.
  view.log.clear();
  // 3 is below the 5 already shown and the second 7 is no advance, so neither is drawn nor pumps
  // events.
  for (int p : {5, 3, 7, 7}) SetCalcProgressPercent(p);
  EXPECT_EQ(view.log, (std::vector<std::string>{"pct 5%", "pump", "pct 7%", "pump"}));
  CloseProgressWindow();
  EXPECT_FALSE(IsProgressWindowOpen());
  EXPECT_EQ(view.log.back(), "close");
}

TEST_F(ProgressTest, OpeningClearsCancelFlagsAndPercentage) {
  // Leftovers of an earlier cancelled run. If they survived, the new calculation would look
  // cancelled from the start.
  g_bProgressCancel = 1;
  g_pocketCancel = 1;
  g_nProgressPercent = 40;
  ASSERT_EQ(CreateCalcProgressWindow("x"), 1);
  EXPECT_EQ(g_bProgressCancel, 0);
  EXPECT_EQ(g_pocketCancel, 0);
  EXPECT_EQ(g_nProgressPercent, 0);
  EXPECT_EQ(view.log, (std::vector<std::string>{"open", "pct 0%", "nofile", "msg x"}));
}

TEST_F(ProgressTest, RoughWindowClosesAtOnceOnCancelFinishWindowStays) {
  ASSERT_EQ(CreateRoughProgressWindow("r"), 1);
  view.cancelOnPump = true;
  SetCalcProgressPercent(10);
  EXPECT_EQ(g_bProgressCancel, 1);
  EXPECT_EQ(g_pocketCancel, 1);
  EXPECT_EQ(view.log.back(), "close");
  view.log.clear();
  // The rough window closed itself on Cancel, so neither this step nor the later close may reach
  // the view again.
  SetCalcProgressPercent(20);  // no visible effect any more
  CloseProgressWindow();
  EXPECT_TRUE(view.log.empty());

  ASSERT_EQ(CreateCalcProgressWindow("f"), 1);
  view.log.clear();
  SetCalcProgressPercent(10);
  EXPECT_EQ(g_bProgressCancel, 1);
  // The pump pressed Cancel here too, but the log shows no close: this window waits for its caller
  // to close it.
  EXPECT_EQ(view.log, (std::vector<std::string>{"pct 10%", "pump"}));
  CloseProgressWindow();
  EXPECT_EQ(view.log.back(), "close");
}

TEST_F(ProgressTest, StlWindowShowsFileAndPatchCount) {
  ASSERT_TRUE(CreateProgressWindow("ring"));
  SetProgressCaption("Open STL File");
  // The count is shown by the next percentage step, before its pump, and not when it is set.
  g_nPatchCount = 1000;
  SetProgressPercent(5);
  EXPECT_EQ(view.log, (std::vector<std::string>{"open", "pct 0%", "file ring", "caption Open STL File", "pct 5%",
                                                "msg 1000 Patches", "pump"}));
}

TEST_F(ProgressTest, NoWindowMeansNoUpdates) {
  view.canOpen = false;
  EXPECT_EQ(CreateCalcProgressWindow("x"), 0);
  EXPECT_FALSE(IsProgressWindowOpen());
  SetCalcProgressPercent(50);
  CloseProgressWindow();
  // A failed open is the only call. There is not even a close, since nothing was opened.
  EXPECT_EQ(view.log, (std::vector<std::string>{"open"}));
  SetProgressView(nullptr);
  // Without any view, creating a window fails just as it does when the view cannot open.
  EXPECT_FALSE(CreateProgressWindow("ring"));
}

}  // namespace
