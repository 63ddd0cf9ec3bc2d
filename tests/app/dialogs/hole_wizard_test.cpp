// The hole wizard: the pages' checks, the navigation between them and the record.
#include "app/dialogs/hole_wizard.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/app/dialogs/edit_dialogs_fixture.h"

namespace {

using namespace hole_wizard;

// Scripts the chain of wizard pages from start through pattern and definition to cycle, and checks
// the messages, the page order and the g_holeWizard record. Later pages run inside the DoModal of
// the start page, so one call to Run plays the whole chain and returns its final result. Scripts
// for the pages must be queued before that call. The record outlives a run, which lets a second
// run reopen with the last values, and is reset where a test or table case needs a blank start.
// This list collects the hide and show events of the pages in order.
std::vector<std::pair<int, bool>> g_shown;

// Holds the helpers that queue a page's steps with valid defaults, so that a test spells out only
// what it changes. They all go through backend_, which normally points to the fixture's script and
// is redirected for one table case at a time by CaseBackend.
class HoleWizardTest : public testsupport::EditDialogTest {
 protected:
  void SetUp() override {
    g_holeWizard.reset();
    g_shown.clear();
    // The hook belongs to the page class and not to a window, so it would stay in force after the
    // test; TearDown takes it out again.
    CHoleWizardPage::SetShowHook([](ui::Window& w, bool shown) { g_shown.emplace_back(w.template_id(), shown); });
  }
  void TearDown() override {
    CHoleWizardPage::SetShowHook(nullptr);
    EditDialogTest::TearDown();
  }

  // The backend the helpers script: the fixture's, or one of a table's case.
  ui::ScriptedBackend& sb() { return *backend_; }
  // Start page "Avanti" with the circular method.
  void Start() { sb().on_dialog(kStartTemplate).click(kNext); }
  // A pattern page typed with valid values unless the case changes them.
  ui::DialogScript& Pattern(const char* holes = "12", const char* spacing = "30", const char* diameter = "20",
                            const char* omit = "") {
    // The defaults make a full circle, 12 holes at 30 degrees being 360. The script is returned so
    // the caller can append further fields and the closing click.
    return sb()
        .on_dialog(kPatternTemplate)
        .set_text(kHoleCount, holes)
        .set_text(kSpacing, spacing)
        .set_text(kBoltDiameter, diameter)
        .set_text(kOmitList, omit);
  }
  // The defaults pass the page's checks, including the non-zero start distance that keeps the
  // collision warning away.
  ui::DialogScript& Definition(const char* diameter = "3", const char* start = "1", const char* depth = "5") {
    return sb()
        .on_dialog(kDefinitionTemplate)
        .set_text(kPrimaryDiameter, diameter)
        .set_text(kStartDistance, start)
        .set_text(kNominalDepth, depth);
  }
  // The result is that of the whole chain: OK on the cycle page or Cancel on a later page comes
  // back through the start page.
  int Run() {
    CHoleWizardStartDlg start;
    return start.DoModal();
  }
  // Joins caption and text, so one comparison also tells an error from a warning.
  std::vector<std::string> Texts() {
    std::vector<std::string> v;
    for (const ui::MessageRecord& m : sb().messages()) v.push_back(m.caption + ": " + m.text);
    return v;
  }

  // A backend of its own for one case of a table.
  struct CaseBackend {
    // Redirects the helpers to a fresh backend, so scripts, messages and problems of one table
    // case do not mix with the next. It has to exist before the case queues its first page.
    explicit CaseBackend(HoleWizardTest& t) : test(t) { test.backend_ = &backend; }
    ~CaseBackend() {
      // Checked here, at the end of each case, because the case's backend is destroyed together
      // with this object.
      EXPECT_TRUE(backend.problems().empty());
      test.backend_ = &test.script;
    }
    HoleWizardTest& test;
    ui::ScriptedBackend backend;
    // Declared after the backend it refers to: members are built in this order and destroyed in
    // reverse, so the scope ends while the backend still exists.
    ui::BackendScope scope{backend};
  };

  ui::ScriptedBackend* backend_ = &script;
};

// Builds an omit list of a chosen length: Numbers(1, 3) gives "1,2,3", and a range with from above
// to gives an empty string.
std::string Numbers(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += (s.empty() ? "" : ",") + std::to_string(i);
  return s;
}

TEST_F(HoleWizardTest, StartPageShowsTheIntroductionAndTheCircularMethod) {
  std::string intro;
  int checked = 0;
  script.on_dialog(kStartTemplate)
      .then([&](ui::Window& w) {
        intro = w.text(kIntroText);
        checked = w.checked_radio(kCircular, kLinear);
      })
      .cancel();
  EXPECT_EQ(Run(), win::IDCANCEL);
  EXPECT_EQ(checked, kCircular);
  EXPECT_EQ(intro.find("The Hole Wizard will step you"), 0u);
  EXPECT_NE(intro.find("Circular method.\r\n\r\nYou can create Straight"), std::string::npos);
  EXPECT_NE(intro.find("\r\n\r\nSelect the hole method and press Next."), std::string::npos);
}

// Next on the linear method opens nothing and leaves the start page open, so the script must
// cancel it. The choice is stored in the record all the same, and the second run, made without a
// reset, shows it.
TEST_F(HoleWizardTest, TheLinearMethodHasNoPageAndIsChosenAgainAtTheNextRun) {
  bool stillOpen = false;
  script.on_dialog(kStartTemplate)
      .click(kLinear)
      .click(kNext)
      .then([&](ui::Window& w) { stillOpen = w.is_open(); })
      .cancel();
  EXPECT_EQ(Run(), win::IDCANCEL);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(g_holeWizard.linearMethod, 1);
  int checked = 0;
  script.on_dialog(kStartTemplate).then([&](ui::Window& w) { checked = w.checked_radio(kCircular, kLinear); }).cancel();
  Run();
  EXPECT_EQ(checked, kLinear);
  EXPECT_EQ(script.opened_windows(), (std::vector<int>{kStartTemplate, kStartTemplate}));
}

// The omit list is checked before the angles and the diameter, and a refusal gives one message,
// not a list of them. With 12 holes, a spacing of 30.01 makes 360.12 and is refused. Fifty omitted
// holes are accepted and fifty-one are not; a trailing comma is allowed.
TEST_F(HoleWizardTest, PatternPageChecksInTheOrderOfItsMessages) {
  struct Case {
    const char* holes;
    const char* spacing;
    const char* diameter;
    std::string omit;
    const char* message;  // null: accepted
    int focus;
  };
  const Case cases[] = {
      {"12", "30", "20", "", nullptr, 0},  // 360
      {"12", "30.01", "20", "", "Number of Holes and Angular Spacing is greater than 360 degrees!", kSpacing},
      {"12", "30.0083", "20", "", nullptr, 0},  // 360.0996 is within the tolerance
      {"12", "30", "0.5", "", nullptr, 0},
      {"12", "30", "0", "", "The Bolt Circle Diameter must be greater than 0.0!", kBoltDiameter},
      {"60", "6", "20", Numbers(1, 50), nullptr, 0},
      {"60", "6", "20", Numbers(1, 51), "Omit List can not have more than 50 items!", kOmitList},
      {"12", "30", "20", "1,2,", nullptr, 0},
      {"12", "30", "20", "0", "Omit List items must be hole numbers from 1 to 12!", kOmitList},
      {"12", "30", "20", "13", "Omit List items must be hole numbers from 1 to 12!", kOmitList},
      {"12", "30", "20", "3,x", "Omit List items must be hole numbers from 1 to 12!", kOmitList},
      {"12", "30", "20", "-2", "Omit List items must be hole numbers from 1 to 12!", kOmitList},
      // The omit list is checked first.
      {"12", "40", "0", "13", "Omit List items must be hole numbers from 1 to 12!", kOmitList},
  };
  for (const Case& c : cases) {
    g_holeWizard.reset();
    CaseBackend local(*this);
    int focus = 0;
    Start();
    auto& page = Pattern(c.holes, c.spacing, c.diameter, c.omit.c_str()).click(kNext);
    // A refused page stays open, so its own script goes on to read the focus and cancel. An
    // accepted one needs a script for the definition page instead. Both ways end in IDCANCEL.
    if (c.message) {
      page.then([&](ui::Window& w) { focus = w.focus(); }).cancel();
    } else {
      sb().on_dialog(kDefinitionTemplate).cancel();
    }
    EXPECT_EQ(Run(), win::IDCANCEL);
    const std::vector<std::string> expected = c.message ? std::vector<std::string>{std::string("Error: ") + c.message}
                                                        : std::vector<std::string>{};
    EXPECT_EQ(Texts(), expected) << c.holes << " " << c.spacing << " " << c.diameter << " " << c.omit;
    if (c.message) {
      EXPECT_EQ(focus, c.focus) << c.message;
      // A refused page writes nothing into the record.
      EXPECT_EQ(g_holeWizard.holeCount, 0);
      EXPECT_EQ(g_holeWizard.omitCount, 0);
    } else {
      // Next has already written the page into the record, and cancelling the following page does
      // not take it back.
      EXPECT_EQ(g_holeWizard.holeCount, std::atoi(c.holes));
    }
  }
}

// Blanks around the numbers are ignored, and the numbers are stored in the order typed.
TEST_F(HoleWizardTest, TheOmitListKeepsItsNumbers) {
  Start();
  Pattern("12", "30", "20", " 3, 7 ,12").click(kNext);
  script.on_dialog(kDefinitionTemplate).cancel();
  Run();
  ASSERT_EQ(g_holeWizard.omitCount, 3);
  EXPECT_EQ(g_holeWizard.omitted[0], 3);
  EXPECT_EQ(g_holeWizard.omitted[1], 7);
  EXPECT_EQ(g_holeWizard.omitted[2], 12);
}

// The hole count, bolt diameter and spacing lose their sign, while the centre and the start angle
// keep it: 360/-12 evaluates to -30 and is shown as 30.0000. The count has no decimals. Moving the
// focus to the omit list triggers the evaluation.
TEST_F(HoleWizardTest, PatternFieldsEvaluateByTheirRule) {
  struct Case {
    int id;
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {kHoleCount, "-6", "6"},          {kHoleCount, "2*3", "6"},          {kCentreX, "-1.5", "-1.5000"},
      {kCentreY, "2*-1", "-2.0000"},    {kBoltDiameter, "-20", "20.0000"}, {kStartAngle, "-45", "-45.0000"},
      {kSpacing, "360/-12", "30.0000"},
  };
  for (const Case& c : cases) {
    std::string shown;
    Start();
    script.on_dialog(kPatternTemplate)
        .set_text(c.id, c.typed)
        .focus(kOmitList)
        .then([&](ui::Window& w) { shown = w.text(c.id); })
        .cancel();
    Run();
    EXPECT_EQ(shown, c.shown) << c.id << " " << c.typed;
  }
}

// The through box starts checked and disables the kind radios, so it is clicked off before a kind
// is chosen. The stored kind counts from one: kKindFirst + 2 gives 3.
TEST_F(HoleWizardTest, FinishClosesTheChainAndTheRecordHoldsWhatWasTyped) {
  Start();
  Pattern("8", "45", "20").set_text(kCentreX, "1.5").set_text(kCentreY, "-2").set_text(kStartAngle, "10").click(kNext);
  Definition("3", "1", "5")
      .set_text(kChamferDistance, "0.5")
      .set_text(kTopZ, "-1")
      .click(kThrough)
      .click(kKindFirst + 2)
      .click(kDefinitionNext);
  script.on_dialog(kCycleTemplate).click(kNewCycle).click(win::IDOK);
  EXPECT_EQ(Run(), win::IDOK);
  const HoleWizardData& d = g_holeWizard;
  EXPECT_EQ(d.holeCount, 8);
  EXPECT_EQ(d.centreX, 1.5);
  EXPECT_EQ(d.centreY, -2.0);
  EXPECT_EQ(d.boltDiameter, 20.0);
  EXPECT_EQ(d.startAngle, 10.0);
  EXPECT_EQ(d.spacing, 45.0);
  EXPECT_EQ(d.holeKind, 3);
  EXPECT_EQ(d.primaryDiameter, 3.0);
  EXPECT_EQ(d.chamferDistance, 0.5);
  EXPECT_EQ(d.startDistance, 1.0);
  EXPECT_EQ(d.topZ, -1.0);
  EXPECT_EQ(d.nominalDepth, 5.0);
  // Each page hid itself while the next one ran; none was shown again.
  EXPECT_EQ(g_shown, (std::vector<std::pair<int, bool>>{
                         {kStartTemplate, false}, {kPatternTemplate, false}, {kDefinitionTemplate, false}}));
}

// Cancels on the last page, the deepest point of the chain. The list of opened windows shows that
// no earlier page was opened a second time on the way out.
TEST_F(HoleWizardTest, CancelOnAnyPageClosesTheChain) {
  Start();
  Pattern().click(kNext);
  Definition().click(kDefinitionNext);
  script.on_dialog(kCycleTemplate).click(win::IDCANCEL);
  EXPECT_EQ(Run(), win::IDCANCEL);
  EXPECT_EQ(script.opened_windows(),
            (std::vector<int>{kStartTemplate, kPatternTemplate, kDefinitionTemplate, kCycleTemplate}));
}

// The pattern script resumes after its Next click only when the definition page has closed through
// Back, so its next step sees the page shown again. It is the same window, not a new one, which is
// why the typed texts are still there.
TEST_F(HoleWizardTest, BackShowsThePageBeforeAgainWithWhatWasTyped) {
  std::string holes, omit;
  bool shownAgain = false;
  Start();
  Pattern("6", "60", "12.5", "2,4")
      .click(kNext)
      .then([&](ui::Window& w) {
        holes = w.text(kHoleCount);
        omit = w.text(kOmitList);
        shownAgain = static_cast<CHoleWizardPage&>(w).PageShown();
      })
      .cancel();
  script.on_dialog(kDefinitionTemplate).click(kBack);
  EXPECT_EQ(Run(), win::IDCANCEL);
  EXPECT_EQ(holes, "6");
  EXPECT_EQ(omit, "2,4");
  EXPECT_TRUE(shownAgain);
  // The definition page does not appear: a page hides itself when it opens the next one, and this
  // one only went back.
  EXPECT_EQ(g_shown, (std::vector<std::pair<int, bool>>{
                         {kStartTemplate, false}, {kPatternTemplate, false}, {kPatternTemplate, true}}));
}

// The first run must finish with OK to fill the record; the second is started without a reset and
// is only looked at. Numbers come back formatted, so 12.5 typed reads 12.5000, while the omit list
// returns as typed.
TEST_F(HoleWizardTest, TheNextRunStartsFromTheLastValues) {
  Start();
  Pattern("6", "60", "12.5", "2,4").set_text(kCentreX, "3").click(kNext);
  Definition("3", "1", "5").click(kThrough).click(kKindFirst + 1).click(kDefinitionNext);
  script.on_dialog(kCycleTemplate).ok();
  ASSERT_EQ(Run(), win::IDOK);

  std::vector<std::string> pattern, definition;
  int through = -1, kind = 0, picture = 0;
  Start();
  script.on_dialog(kPatternTemplate)
      .then([&](ui::Window& w) {
        for (int id : {kHoleCount, kCentreX, kBoltDiameter, kSpacing, kOmitList}) pattern.push_back(w.text(id));
      })
      .click(kNext);
  script.on_dialog(kDefinitionTemplate)
      .then([&](ui::Window& w) {
        for (int id : {kPrimaryDiameter, kStartDistance, kNominalDepth}) definition.push_back(w.text(id));
        through = w.check(kThrough);
        kind = w.checked_radio(kKindFirst, kKindLast);
        picture = w.picture(kDefinitionPicture);
      })
      .cancel();
  // Kind 157 is kKindFirst + 1, the radio clicked in the first run, and 150 is the picture that
  // belongs to it.
  Run();
  EXPECT_EQ(pattern, (std::vector<std::string>{"6", "3.0000", "12.5000", "60.0000", "2,4"}));
  EXPECT_EQ(definition, (std::vector<std::string>{"3.0000", "1.0000", "5.0000"}));
  EXPECT_EQ(through, 0);
  EXPECT_EQ(kind, 157);
  EXPECT_EQ(picture, 150);
}

TEST_F(HoleWizardTest, FirstRunShowsZerosAndSelectsTheHoleCount) {
  std::vector<std::string> shown;
  std::pair<int, int> selection;
  int focus = 0, picture = 0;
  Start();
  script.on_dialog(kPatternTemplate)
      .then([&](ui::Window& w) {
        for (int id : {kHoleCount, kCentreX, kCentreY, kBoltDiameter, kStartAngle, kSpacing, kOmitList})
          shown.push_back(w.text(id));
        focus = w.focus();
        selection = w.edit_selection(kHoleCount);
        picture = w.picture(kPatternPicture);
      })
      .cancel();
  Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"0", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", ""}));
  EXPECT_EQ(focus, kHoleCount);
  // The whole text is selected: it is the single character "0", so the range runs from 0 to 1 and
  // typing replaces it.
  EXPECT_EQ(selection, std::make_pair(0, 1));
  EXPECT_EQ(picture, kPatternBitmap);
}

// Checking through overrides the kind: the radios are disabled and picture 154 is shown. Clearing
// it enables them with the first kind's picture, 151. The pictures do not follow the radio order:
// kKindFirst + 1 shows 150 and kKindFirst + 2 shows 153.
TEST_F(HoleWizardTest, DefinitionPageKindsAndPictures) {
  struct Seen {
    int through, picture;
    bool radiosEnabled;
  };
  // Makes a script step that appends the present state to the given list. The step keeps a
  // reference, so the list must live until Run has played the script.
  auto look = [](std::vector<Seen>& seen) {
    return [&seen](ui::Window& w) {
      seen.push_back({w.check(kThrough), w.picture(kDefinitionPicture), w.enabled(kKindFirst) && w.enabled(kKindLast)});
    };
  };
  std::vector<Seen> seen;
  std::vector<std::string> types;
  Start();
  Pattern().click(kNext);
  script.on_dialog(kDefinitionTemplate)
      .then([&](ui::Window& w) {
        for (int i = 0; i < w.item_count(kHoleType); ++i) types.push_back(w.item(kHoleType, i));
        EXPECT_EQ(w.selection(kHoleType), 0);
        EXPECT_EQ(w.focus(), kHoleType);
      })
      .then(look(seen))
      .click(kThrough)
      .then(look(seen))
      .click(kKindFirst + 1)
      .then(look(seen))
      .click(kKindFirst + 2)
      .then(look(seen))
      .click(kKindLast)
      .then(look(seen))
      .click(kKindFirst)
      .then(look(seen))
      .click(kThrough)
      .then(look(seen))
      .cancel();
  Run();
  EXPECT_EQ(types, (std::vector<std::string>{"Drill", "Peck Drill - Chip Break", "Peck Drill - Full Retract",
                                             "Center Drill", "Spot Drill", "Tap", "Chamfer", "Bore", "Ream"}));
  const Seen expected[] = {{1, 154, false}, {0, 151, true}, {0, 150, true}, {0, 153, true},
                           {0, 152, true},  {0, 151, true}, {1, 154, false}};
  // Stops the test on a wrong count, since the loop below indexes both lists by the same position.
  ASSERT_EQ(seen.size(), std::size(expected));
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].through, expected[i].through) << i;
    EXPECT_EQ(seen[i].picture, expected[i].picture) << i;
    EXPECT_EQ(seen[i].radiosEnabled, expected[i].radiosEnabled) << i;
  }
}

// The checks run diameter, start distance, depth. A zero start distance only warns: No returns to
// that field, and Yes goes on, so a zero depth then adds a second message. Negative entries pass
// because they turn positive first, -3 being stored as 3.
TEST_F(HoleWizardTest, DefinitionPageChecks) {
  struct Case {
    const char* diameter;
    const char* start;
    const char* depth;
    int answer;  // to the start-distance warning (0: none shown)
    std::vector<std::string> messages;
    bool accepted;
    int focus;
  };
  const std::string noDiameter = "Error: The Primary Diameter must be greater than 0.0!";
  const std::string noStart =
      "Warning: The Starting Distance is set at 0.0.  This could cause a collision.  \nDo you wish to continue!";
  const std::string noDepth = "Error: The Nominal Depth must be greater than 0.0!";
  const Case cases[] = {
      {"3", "1", "5", 0, {}, true, 0},
      {"0", "1", "5", 0, {noDiameter}, false, kPrimaryDiameter},
      {"3", "0", "5", win::IDNO, {noStart}, false, kStartDistance},
      {"3", "0", "5", win::IDYES, {noStart}, true, 0},
      {"3", "1", "0", 0, {noDepth}, false, kNominalDepth},
      {"3", "0", "0", win::IDYES, {noStart, noDepth}, false, kNominalDepth},
      {"-3", "-1", "-5", 0, {}, true, 0},  // lengths turn positive
  };
  for (const Case& c : cases) {
    g_holeWizard.reset();
    CaseBackend local(*this);
    int focus = 0;
    // The answer is queued ahead because the warning appears while Run is playing the script.
    if (c.answer) sb().answer_message(c.answer);
    Start();
    Pattern().click(kNext);
    auto& page = Definition(c.diameter, c.start, c.depth).click(kDefinitionNext);
    if (c.accepted)
      sb().on_dialog(kCycleTemplate).cancel();
    else
      page.then([&](ui::Window& w) { focus = w.focus(); }).cancel();
    Run();
    EXPECT_EQ(Texts(), c.messages) << c.diameter << " " << c.start << " " << c.depth;
    // The accepted cases all come to a diameter of 3, and a refused page leaves the 0.0 of the
    // reset, even when the diameter itself was valid.
    EXPECT_EQ(g_holeWizard.primaryDiameter, c.accepted ? 3.0 : 0.0) << c.diameter << " " << c.start << " " << c.depth;
    if (!c.accepted) {
      EXPECT_EQ(focus, c.focus);
    }
  }
}

}  // namespace
