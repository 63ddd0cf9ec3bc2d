/*
 * Checks the machining time estimate from program text up to the message the user sees. Table
 * cases go through a temporary stream into a fresh CycleTimeEstimator, while one test adds lines
 * directly and reads the distance. The fixture tests call EstimateCycleTime on real paths, with
 * the message box and file dialog replaced by hooks that record their input and return prepared
 * answers.
 */
#include "post/cycle_time.h"

#include "platform/win/message_box.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The rewind is needed because writing leaves the stream at its end. Minutes() is read after the
// close, so the estimator must already hold the total.
double minutes_of(const std::string& program) {
  std::FILE* f = std::tmpfile();
  std::fwrite(program.data(), 1, program.size(), f);
  std::rewind(f);
  CycleTimeEstimator estimate;
  EXPECT_TRUE(estimate.AddFile(f));
  std::fclose(f);
  return estimate.Minutes();
}

struct Case {
  const char* what;
  std::string program;
  double minutes;
};

TEST(CycleTime, ProgramsAndTheirMinutes) {
  // The arc's radius is the size of Z. At feed 100 it takes 0.157 minutes; the rapid row expects
  // the same, where the rapid rate of 200 would give half.
  const double quarterTurnAtZ10 = 0.25 * 2.0 * 3.141592653589793 * 10.0;  // 15.708
  // Ignored feeds leave the default of 50 in force, so 20 units take 0.4. In the arc row the arc
  // still moves the position to X10 and sets the feed to 100, which leaves 10/100 for the last
  // line.
  const std::vector<Case> cases = {
      {"first move starts, then 5/100 and 100/100", "G0 X0 Y0 Z5\nG1 Z0 F100\nG1 X100\n", 1.05},
      {"rapid of 10 units at 200 per minute", "G0 X0 Y0 Z0\nG0 X10\n", 0.05},
      {"feed 50 without an F word", "G0 X0 Y0 Z0\nG1 X50\n", 1.0},
      {"a tool line changes nothing", "G0 X0 Y0 Z0\nT1 Y100\nG1 X10 F100\n", 0.1},
      {"block number: modal G10 counts nothing", "G0 X0 Y0 Z0\nN10 G1 X10 F100\nX20\nG1 X30\n", 0.1},
      {"rotary A0 to A90 at Z10", "G0 X0 Y0 Z10 A0\nG1 A90 F100\n", quarterTurnAtZ10 / 100.0},
      {"rotary travel on a rapid move, at the feed", "G0 X0 Y0 Z10 A0 F100\nG0 A90\n", quarterTurnAtZ10 / 100.0},
      {"rotary radius below zero counts its size", "G0 X0 Y0 Z-10 A0\nG1 A90 F100\n", quarterTurnAtZ10 / 100.0},
      {"nothing counts before the first G word", "X0 Y0 Z0\nX10\nG1 X20 F100\nX30\n", 0.1},
      {"a feed of 0 or below is ignored", "G0 X0 Y0 Z0\nG1 X10 F0\nG1 X20 F-5\n", 0.4},
      {"arcs add nothing", "G0 X0 Y0 Z0\nG2 X10 Y0 I5 J0 F100\nG1 X20\n", 0.1},
      {"unknown start coordinates take the current ones", "G0 Z5\nG1 X3 Y4 Z5 F10\n", 0.0},
      {"diagonal move", "G0 X0 Y0 Z0\nG1 X3 Y4 F10\n", 0.5},
      {"last line without a line end keeps its last character", "G0 X0 Y0 Z0\r\nG1 X10 F100", 0.1},
      {"long line read whole", "G0 X0 Y0 Z0\nG1" + std::string(300, ' ') + "X10 F100\n", 0.1},
  };
  for (const Case& c : cases) EXPECT_NEAR(minutes_of(c.program), c.minutes, 1e-9) << c.what;
}

TEST(CycleTime, RotaryTravelIsPartOfTheDistance) {
  CycleTimeEstimator estimate;
  estimate.AddLine("G0 X0 Y0 Z10 A0");
  estimate.AddLine("G1 A90 F100");
  EXPECT_NEAR(estimate.Distance(), 15.708, 5e-4);
}

class CycleTimeMessages : public testing::Test {
 protected:
  void SetUp() override {
    // Both hooks capture this, so TearDown must restore the old ones before the fixture is
    // destroyed.
    oldBox_ = win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned style) {
      messages_.emplace_back(text);
      styles_.push_back(style);
      return win::IDOK;
    });
    oldDialog_ = SetCycleTimeFileDialog([this](const win::FileDialogRequest& request) -> std::optional<std::string> {
      // answer_ is read when the dialog opens, so a test may change it between calls; without a
      // value it acts as a cancelled dialog.
      filters_.emplace_back(request.filter);
      return answer_;
    });
  }
  void TearDown() override {
    win::set_message_box_hook(oldBox_);
    SetCycleTimeFileDialog(oldDialog_);
  }

  testsupport::TempDir dir_;
  std::vector<std::string> messages_, filters_;
  std::vector<unsigned> styles_;
  std::optional<std::string> answer_;
  win::MessageBoxHook oldBox_;
  CycleTimeFileDialog oldDialog_;
};

TEST_F(CycleTimeMessages, GivenFileShowsTheMinutes) {
  const std::string nc = dir_.file("ring.nc");
  testsupport::write_bytes(nc, "G0 X0 Y0 Z5\r\nG1 Z0 F100\r\nG1 X100\r\n");
  EstimateCycleTime(nc);
  EXPECT_TRUE(filters_.empty());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Tempo previsto = 1.050000 minuti.");
  EXPECT_EQ(styles_[0], win::MB_OK | win::MB_ICONINFORMATION);

  EstimateCycleTime(nc, kCycleTimeTextsEnglish);
  EXPECT_EQ(messages_.back(), "Cycle Time = 1.050000 mins.");
}

TEST_F(CycleTimeMessages, MissingFileAsksForOne) {
  const std::string nc = dir_.file("chosen.nc");
  testsupport::write_bytes(nc, "G0 X0 Y0 Z0\nG0 X10\n");
  answer_ = nc;
  // An empty name and a missing file both lead to the dialog, hence two recorded filters.
  EstimateCycleTime("");
  EstimateCycleTime(dir_.file("missing.nc"));
  EXPECT_EQ(filters_, (std::vector<std::string>{"*.* File (*.*)|*.*||", "*.* File (*.*)|*.*||"}));
  EXPECT_EQ(messages_,
            (std::vector<std::string>{"Tempo previsto = 0.050000 minuti.", "Tempo previsto = 0.050000 minuti."}));
}

TEST_F(CycleTimeMessages, CancelOrUnreadableChoiceShowsNotFound) {
  // answer_ has no value yet, so this call is a cancel; the next one picks a file that does not
  // exist.
  EstimateCycleTime("");
  answer_ = dir_.file("missing.nc");
  EstimateCycleTime("");
  EXPECT_EQ(messages_, (std::vector<std::string>{"File non trovato!", "File non trovato!"}));
  EXPECT_EQ(styles_[0], win::MB_OK | win::MB_ICONINFORMATION);
}

}  // namespace
