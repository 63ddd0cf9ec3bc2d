/*
 * Drives the tool dialog with scripted user steps and checks three results: what its fields show,
 * what ends up in the global g_currentTool, and what is written to the tool database file. Each
 * test queues its steps with script.on_dialog before calling DoModal, which plays them, and the
 * callbacks given to then look at the window between two steps. The fixture resets the shared
 * globals first and works in a temporary program folder, so a test starts without a database
 * unless it writes one. Expected values mostly follow from the records built by tool(), whose
 * sizes are fixed multiples of the diameter.
 */
#include "app/common/tool_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/cam_settings.h"
#include "platform/win/numbers.h"
#include "platform/win/program_folder.h"
#include "resources/karatool/resources.h"
#include "tests/support/clean_model.h"
#include "tests/support/program_folder.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_records.h"

namespace {

using namespace tool_dialog;

// Builds a metric carbide record from a few sizes. Flute length is 3 x diameter and height 2 x
// diameter, so a 0.5 tool shows 1.50000 and 1.00000, and a 6 tool has a flute length of 18. The
// tip diameter counts for conical tools only; the others pass a tip radius of -1, and the tests
// read back half the body diameter for them.
ToolRecord tool(int type, double diameter, const std::string& description, double corner = 0, double angle = 0,
                double tipDiameter = 0) {
  // The texts go in by position: feed, speed, tool number, diameter offset, length offset,
  // description. Changing their order breaks the field checks in the first test, which expects 7,
  // 8 and 9 in the three number fields.
  return testsupport::MakeTestTool({.type = type,
                                    .diameter = diameter,
                                    .tipRadius = type == TOOL_CONICAL ? tipDiameter / 2 : -1,
                                    .cornerRadius = corner,
                                    .angle = angle,
                                    .fluteLength = 3 * diameter,
                                    .height = 2 * diameter,
                                    .flutes = 2,
                                    .material = TOOL_CARBIDE,
                                    .texts = {"0.01", "20000 RPM", "7", "8", "9", description},
                                    .millimetres = true,
                                    .feedMode = FEED_PER_MINUTE});
}

class ToolDialogTest : public testsupport::ScriptedUiTest {
 protected:
  // googletest builds a new fixture for each test, but globals such as g_currentTool and g_units
  // outlive it, so they are reset here.
  void SetUp() override { testsupport::ResetAllState(); }

  // A database of flat tools 1, 3, 6, a ball 0.5 and a conical tool.
  void write_database() {
    ToolDatabase db;
    for (double d : {1.0, 3.0, 6.0}) db.Insert(tool(TOOL_FLAT, d, "Piana " + win::format("%g", d)));
    db.Insert(tool(TOOL_BALL, 0.5, "Sferica 0.5", 0.25));
    // After the description come corner radius 0, angle 10 and tip diameter 0.1. The record holds
    // the tip as a radius, 0.05, while the dialog shows the diameter, 0.10000.
    db.Insert(tool(TOOL_CONICAL, 3, "Incisore", 0, 10, 0.1));
    ASSERT_TRUE(db.Write(path()));
  }
  std::string path() const { return dir.file("Karatool.tdb"); }
  // Reads the file afresh on each call, so it shows what the dialog has really written, even while
  // the dialog is still open.
  ToolDatabase database() const {
    ToolDatabase db;
    db.Read(path());
    return db;
  }
  // Joins text and style as "text|style", so that one comparison covers the wording, the box style
  // and the number of messages.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const ui::MessageRecord& m : script.messages()) out.push_back(m.text + "|" + std::to_string(m.style));
    return out;
  }
  // The fields of a dialog that shows no tool: dimensions `zero`, numbers 1, the
  // standard feed and speed, `flutes`, the feed-units radio given, per tooth.
  static void expect_blank_tool(const ui::Window& w, const char* zero, const char* flutes, int feedUnits) {
    EXPECT_EQ(w.item_count(kToolList), 0);
    for (int id : {kAngle, kCornerRadius, kBodyDiameter, kHeight, kFluteLength, kTipDiameter})
      EXPECT_EQ(w.text(id), zero);
    EXPECT_EQ(w.text(kDescription), "");
    for (int id : {kToolNumber, kDiameterOffset, kLengthOffset}) EXPECT_EQ(w.text(id), "1");
    EXPECT_EQ(w.text(kFeed), "0.002");
    EXPECT_EQ(w.text(kSpeed), "5000 RPM");
    EXPECT_EQ(w.text(kFlutes), flutes);
    // checked_radio gives the id of the button that is checked within the range, so the expected
    // value is a control id and not an index.
    EXPECT_EQ(w.checked_radio(kFeedInches, kFeedMillimetres), feedUnits);
    EXPECT_EQ(w.checked_radio(kFeedPerTooth, kFeedPerSecond), kFeedPerTooth);
  }
  std::vector<std::string> items(const ui::Window& w, int id) const {
    std::vector<std::string> out;
    for (int i = 0; i < w.item_count(id); ++i) out.push_back(w.item(id, i));
    return out;
  }

  ui::ResourceScope resources{karatool::resources()};
  testsupport::ProgramFolder folder;
  // Must stay below folder: members are initialised in the order of their declaration, and this
  // reference binds to a directory that folder provides.
  const testsupport::TempDir& dir = folder.dir();
};

TEST_F(ToolDialogTest, OpensOnTheFirstToolOfTheFirstType) {
  write_database();
  const std::string before = testsupport::read_bytes(path());
  g_units = UNITS_MM;
  // The current tool is a flat one, yet the dialog is expected to open on the ball type. This
  // shows that the opening selection does not follow the current tool.
  g_currentTool = tool(TOOL_FLAT, 4, "corrente");
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .then([&](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Parametri utensile");
        // The position in this list is also the tool type: 0 ball, 1 flat, 2 conical. Other tests
        // rely on it when they pass a TOOL_ constant to select(kType, ...).
        EXPECT_EQ(items(w, kType), (std::vector<std::string>{"Fresa sferica", "Fresa piana", "Fresa conica"}));
        EXPECT_EQ(w.selection(kType), 0);
        EXPECT_EQ(items(w, kToolList), std::vector<std::string>{"Sferica 0.5"});
        EXPECT_EQ(w.selection(kToolList), 0);
        EXPECT_EQ(w.picture(kPicture), 172);
        EXPECT_EQ(w.focus(), kPicture);
        // The first tool's values.
        EXPECT_EQ(w.text(kBodyDiameter), "0.50000");
        EXPECT_EQ(w.text(kCornerRadius), "0.25000");
        // A ball tool has no tip size of its own here, so the field shows the body diameter, 0.5.
        EXPECT_EQ(w.text(kTipDiameter), "0.50000");
        EXPECT_EQ(w.text(kFluteLength), "1.50000");
        EXPECT_EQ(w.text(kHeight), "1.00000");
        EXPECT_EQ(w.text(kAngle), "0.00000");
        EXPECT_EQ(w.text(kDescription), "Sferica 0.5");
        EXPECT_EQ(w.text(kToolNumber), "7");
        EXPECT_EQ(w.text(kDiameterOffset), "8");
        EXPECT_EQ(w.text(kLengthOffset), "9");
        EXPECT_EQ(w.text(kFeed), "0.01");
        EXPECT_EQ(w.text(kSpeed), "20000 RPM");
        EXPECT_EQ(w.text(kFlutes), "2");
        EXPECT_EQ(w.checked_radio(kFeedInches, kFeedMillimetres), kFeedMillimetres);
        // 450 is the button expected for a record whose feed mode is FEED_PER_MINUTE, the mode
        // tool() sets.
        EXPECT_EQ(w.checked_radio(kFeedPerTooth, kFeedPerSecond), 450);
        EXPECT_EQ(w.check(kMetric), 1);
        for (int id = kUnitFirst; id <= kUnitLast; ++id) EXPECT_EQ(w.text(id), "mm");
        // Materials padded to 51 characters, HSS chosen.
        EXPECT_EQ(w.item(kMaterial, 0), "HSS" + std::string(48, ' '));
        EXPECT_EQ(w.item(kMaterial, 1), "Carbide" + std::string(44, ' '));
        EXPECT_EQ(w.selection(kMaterial), 0);
        // Until a new tool is defined, the fields and their labels are disabled.
        for (int id : {kDescription, kBodyDiameter, kCornerRadius, kAngle, kTipDiameter, kHeight, kFluteLength,
                       kToolNumber, kDiameterOffset, kLengthOffset, kFlutes, kFeed, kSpeed, kMetric, kMaterial, 145,
                       215, kUnitFirst, kUnitLast})
          EXPECT_FALSE(w.enabled(id)) << id;
        EXPECT_TRUE(w.enabled(kToolList));
      })
      .set_text(kBodyDiameter, "9")  // refused: disabled
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  // The one refused step is the set_text on the body diameter. The scripted window turns down
  // input to a disabled control, as a user could not type there either.
  EXPECT_EQ(script.refused().size(), 1u);
  // Cancel writes nothing and changes no tool.
  EXPECT_EQ(testsupport::read_bytes(path()), before);
  EXPECT_EQ(ToolTextView(g_currentTool.description), "corrente");
  EXPECT_EQ(dlg.tools().size(), 0u);  // the lists are freed
}

TEST_F(ToolDialogTest, WithoutDatabaseOkTakesTheStartingTexts) {
  g_currentTool.reserved = 42;  // kept: the dialog never sets it
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .then([&](ui::Window& w) {
        // With no file to read, the dialog opens with three decimals, one flute and inch units.
        expect_blank_tool(w, "0.000", "1", kFeedInches);
        EXPECT_EQ(w.text(kUnitFirst), "pollici");
      })
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(g_currentTool.reserved, 42);
  // No type was selected, so OK stores the type at list position 0, the ball.
  EXPECT_EQ(g_currentTool.type, TOOL_BALL);
  EXPECT_EQ(ToolTextView(g_currentTool.feed), "0.002");
  EXPECT_EQ(ToolTextView(g_currentTool.speed), "5000 RPM");
  EXPECT_EQ(ToolTextView(g_currentTool.toolNumber), "1");
  EXPECT_EQ(g_currentTool.flutes, 1);
  EXPECT_EQ(g_currentTool.feedUnits, 0);
  EXPECT_EQ(g_currentTool.metric, 0);
  // The database is written on every OK, here empty.
  ASSERT_TRUE(std::filesystem::exists(path()));
  // The file is a plain run of records without a header, so an empty database takes zero bytes.
  EXPECT_EQ(std::filesystem::file_size(path()), 0u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(ToolDialogTest, TypeChangeShowsItsToolsPictureOrDefaults) {
  write_database();
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .select(kType, 1)
      .then([&](ui::Window& w) {
        EXPECT_EQ(items(w, kToolList), (std::vector<std::string>{"Piana 1", "Piana 3", "Piana 6"}));
        EXPECT_EQ(w.selection(kToolList), 0);
        EXPECT_EQ(w.picture(kPicture), 177);
        EXPECT_EQ(w.text(kBodyDiameter), "1.00000");
      })
      .select(kType, 2)
      .then([&](ui::Window& w) {
        EXPECT_EQ(items(w, kToolList), std::vector<std::string>{"Incisore"});
        EXPECT_EQ(w.picture(kPicture), 242);
        EXPECT_EQ(w.text(kTipDiameter), "0.10000");
        EXPECT_EQ(w.text(kAngle), "10.00000");
      })
      .cancel();
  dlg.DoModal();

  // A type without tools shows the defaults, units by the working unit.
  ToolDatabase flats;
  // Only flat tools are in the file now, so choosing the conical type finds an empty list. The
  // second dialog object reads this new file when it runs.
  flats.Insert(tool(TOOL_FLAT, 2, "Piana 2"));
  ASSERT_TRUE(flats.Write(path()));
  g_units = UNITS_MM;
  CToolDialog empty;
  script.on_dialog(kTemplate)
      .select(kType, 2)
      .then([&](ui::Window& w) {
        // These blank fields have five decimals and two flutes, whereas the opening without a
        // database shows three decimals and one flute. The two sets of starting texts are
        // therefore checked separately.
        expect_blank_tool(w, "0.00000", "2", kFeedMillimetres);
        EXPECT_EQ(w.check(kMetric), 1);
        EXPECT_EQ(w.text(kUnitLast), "mm");
      })
      .cancel();
  empty.DoModal();
}

TEST_F(ToolDialogTest, CreateNewEnablesTheFieldsOfTheType) {
  write_database();
  CToolDialog dlg;
  // Angle, height and tip diameter, each followed by the id that is switched together with it.
  // They are enabled for the conical type and stay disabled for a ball tool even while a new tool
  // is being defined.
  const int taper[] = {kAngle, 206, kHeight, 208, kTipDiameter, 207};
  const int always[] = {kDescription, kBodyDiameter, kCornerRadius, kFluteLength, kToolNumber, kFlutes,
                        kFeed,        kSpeed,        kMetric,       kMaterial,    kUnitFirst,  202};
  script.on_dialog(kTemplate)
      .click(kCreateNew)
      .then([&](ui::Window& w) {
        for (int id : always) EXPECT_TRUE(w.enabled(id)) << id;
        for (int id : taper) EXPECT_FALSE(w.enabled(id)) << id;  // a ball tool has none
        EXPECT_FALSE(w.enabled(kToolList));
        // Create New works as a toggle. While it is on, the list is disabled and has no selection
        // (-1); a second click disables the fields again and selects the first tool.
        EXPECT_EQ(w.selection(kToolList), -1);
      })
      .click(kCreateNew)
      .then([&](ui::Window& w) {
        for (int id : always) EXPECT_FALSE(w.enabled(id)) << id;
        EXPECT_TRUE(w.enabled(kToolList));
        EXPECT_EQ(w.selection(kToolList), 0);
      })
      .select(kType, 2)
      .click(kCreateNew)
      .then([&](ui::Window& w) {
        for (int id : taper) EXPECT_TRUE(w.enabled(id)) << id;
      })
      .cancel();
  dlg.DoModal();
}

TEST_F(ToolDialogTest, NewToolIsFiledAfterEqualDiameters) {
  write_database();
  const std::string forty(40, 'n');
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .select(kType, 1)
      .click(kCreateNew)
      .set_text(kDescription, forty)
      .set_text(kBodyDiameter, "3")
      .set_text(kCornerRadius, "0")
      .set_text(kFluteLength, "9")
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // 40 characters are typed and the record keeps the first 29; the same shortened text must come
  // back from the file below.
  EXPECT_EQ(ToolTextView(g_currentTool.description), forty.substr(0, 29));
  // A flat tool's tip radius is worked out from the typed body diameter: 3 / 2 = 1.5.
  EXPECT_EQ(g_currentTool.tipRadius, 1.5);
  const ToolDatabase db = database();
  ASSERT_EQ(db.tools(TOOL_FLAT).size(), 4u);
  EXPECT_EQ(ToolTextView(db.tools(TOOL_FLAT)[1].description), "Piana 3");
  // The list is kept in order of diameter, and a new tool goes behind those of equal size. Among
  // 1, 3 and 6, the new 3 lands at index 2, after "Piana 3" and before "Piana 6".
  EXPECT_EQ(ToolTextView(db.tools(TOOL_FLAT)[2].description), forty.substr(0, 29));
  EXPECT_EQ(ToolTextView(db.tools(TOOL_FLAT)[3].description), "Piana 6");
  // The file keeps its type groups in order: ball, flat, conical.
  const std::string bytes = testsupport::read_bytes(path());
  ASSERT_EQ(bytes.size(), 6 * kToolRecordSize);
  // The type is read at byte 4 of a record. With one ball, four flat tools and one conical, record
  // 0 must be the ball and record 5 the conical tool.
  EXPECT_EQ(static_cast<unsigned char>(bytes[4]), TOOL_BALL);
  EXPECT_EQ(static_cast<unsigned char>(bytes[5 * kToolRecordSize + 4]), TOOL_CONICAL);
}

TEST_F(ToolDialogTest, OkStoresTheTypedHeightAndFluteLength) {
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .select(kType, 2)
      .click(kCreateNew)
      .set_text(kBodyDiameter, "3")
      .set_text(kAngle, "10")
      .set_text(kTipDiameter, "0.2")
      .set_text(kHeight, "5.5")
      .set_text(kFluteLength, "12")
      .set_text(kFlutes, "1")
      .select(kMaterial, 1)
      .click(kMetric)
      .click(kFeedPerRevolution)  // "Per giro"
      .click(kFeedMillimetres)
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // Checks the encoded bytes and not just the struct fields, which pins the record layout: flute
  // length at offset 40, body diameter at 56, angle at 64 and height at 72. A swap of height and
  // flute length would show up here as 12 in place of 5.5.
  const ToolRecordBytes b = EncodeToolRecord(g_currentTool);
  double at72, at40, at56, at64;
  std::memcpy(&at72, b.data() + 72, 8);
  std::memcpy(&at40, b.data() + 40, 8);
  std::memcpy(&at56, b.data() + 56, 8);
  std::memcpy(&at64, b.data() + 64, 8);
  EXPECT_EQ(at72, 5.5);
  EXPECT_EQ(at40, 12.0);
  EXPECT_EQ(at56, 3.0);
  EXPECT_EQ(at64, 10.0);
  EXPECT_EQ(g_currentTool.type, TOOL_CONICAL);
  // Typed as a diameter of 0.2 and stored as a radius. Halving a double is exact here, so
  // comparing with == against 0.1 holds.
  EXPECT_EQ(g_currentTool.tipRadius, 0.1);
  EXPECT_EQ(g_currentTool.bodyRadius, 1.5);
  EXPECT_EQ(g_currentTool.flutes, 1);
  EXPECT_EQ(g_currentTool.material, TOOL_CARBIDE);
  // The metric flag comes from the check box and feedUnits from the inch/millimetre radio buttons.
  // They are separate settings, so the script sets both.
  EXPECT_EQ(g_currentTool.metric, 1);
  EXPECT_EQ(g_currentTool.feedMode, FEED_PER_REVOLUTION);
  EXPECT_EQ(g_currentTool.feedUnits, 1);
  ASSERT_EQ(database().tools(TOOL_CONICAL).size(), 1u);
}

TEST_F(ToolDialogTest, RejectedOkLeavesTheCurrentToolAndTheDialogOpen) {
  // One refused input per row. Radii are compared with half the diameters: 3.5 is over 6 / 2, and
  // 0.6 is over 1 / 2. The fourth row breaks two rules, since its corner 1.5 is over 2 / 2 and its
  // body 2 is not over its tip 4; the corner message must win, which fixes the order of the
  // checks. The same corner message puts the focus on the body diameter for a flat tool but on the
  // corner radius for a conical one.
  struct Case {
    int type;
    const char* D;
    const char* R;
    const char* A;
    const char* d;
    const tool_dialog::Text* message;
    int focus;
  } cases[] = {
      {TOOL_FLAT, "6", "3.5", "", "", &kCornerOverBody, kBodyDiameter},
      {TOOL_CONICAL, "3", "0.6", "10", "1", &kCornerOverTip, kTipDiameter},
      {TOOL_CONICAL, "2", "0", "10", "2", &kBodyNotOverTip, kTipDiameter},
      {TOOL_CONICAL, "2", "1.5", "10", "4", &kCornerOverBody, kCornerRadius},
      {TOOL_CONICAL, "2", "0", "-5", "1", &kNegativeAngle, kAngle},
  };
  write_database();
  const std::string before = testsupport::read_bytes(path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message->text);
    const ToolRecord current = tool(TOOL_BALL, 1, "corrente");
    g_currentTool = current;
    CToolDialog dlg;
    // Kept as a reference because the steps depend on the case: the calls below add to the script
    // that is already queued.
    ui::DialogScript& s = script.on_dialog(kTemplate).select(kType, c.type).click(kCreateNew);
    s.set_text(kBodyDiameter, c.D).set_text(kCornerRadius, c.R);
    // For a flat tool these two fields stay disabled, and typing into them would be refused, so
    // they are filled for conical tools only.
    if (c.type == TOOL_CONICAL) s.set_text(kAngle, c.A).set_text(kTipDiameter, c.d);
    s.click(win::IDOK)
        .then([&](ui::Window& w) {
          EXPECT_TRUE(w.is_open());
          EXPECT_EQ(w.focus(), c.focus);
          EXPECT_EQ(std::memcmp(&g_currentTool, &current, sizeof current), 0);
        })
        .cancel();
    // The fixture's message list keeps growing over the cases, so each case counts from where the
    // previous one ended.
    const std::size_t shown = script.messages().size();
    // The refused OK must leave the dialog open, so it is the later cancel step that ends it and
    // gives IDCANCEL.
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
    ASSERT_EQ(script.messages().size(), shown + 1);
    EXPECT_EQ(script.messages().back().text, c.message->text);
    EXPECT_EQ(script.messages().back().style, static_cast<unsigned>(win::MB_OK));
    EXPECT_EQ(testsupport::read_bytes(path()), before);
  }

  // With R 3.0 the flat tool is accepted and its tip radius becomes the body's.
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .select(kType, 1)
      .click(kCreateNew)
      .set_text(kBodyDiameter, "6")
      .set_text(kCornerRadius, "3.0")
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // The limit is inclusive: a corner of 3.0 equals 6 / 2 and passes, where 3.5 was refused above.
  EXPECT_EQ(g_currentTool.tipRadius, 3.0);
  EXPECT_EQ(g_currentTool.cornerRadius, 3.0);
}

TEST_F(ToolDialogTest, DeleteRemovesTheSelectedToolAndWritesTheFile) {
  write_database();
  CToolDialog dlg;
  script.on_dialog(kTemplate)
      .select(kType, 1)
      .select(kToolList, 1)
      .click(kDelete)
      .then([&](ui::Window& w) {
        EXPECT_EQ(items(w, kToolList), (std::vector<std::string>{"Piana 1", "Piana 6"}));
        EXPECT_EQ(w.selection(kToolList), 0);
        EXPECT_EQ(w.text(kBodyDiameter), "1.00000");
        // Read while the dialog is still open: Delete writes the file at once, so the cancel that
        // follows does not bring "Piana 3" back.
        EXPECT_EQ(database().tools(TOOL_FLAT).size(), 2u);
      })
      .click(kCreateNew)  // no tool selected: nothing to delete
      .click(kDelete)
      .cancel();
  dlg.DoModal();
  const ToolDatabase db = database();
  ASSERT_EQ(db.tools(TOOL_FLAT).size(), 2u);
  EXPECT_EQ(db.tools(TOOL_FLAT)[1].bodyDiameter, 6.0);
  // Five tools less one. The second Delete comes while Create New has cleared the selection, and
  // it must remove nothing.
  EXPECT_EQ(db.size(), 4u);
}

TEST_F(ToolDialogTest, DoubleClickTakesTheTool) {
  write_database();
  CToolDialog dlg;
  script.on_dialog(kTemplate).select(kType, 1).double_click(kToolList, 2);
  // The script has no OK step; the double click itself stores the tool and closes the dialog with
  // IDOK.
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(g_currentTool.type, TOOL_FLAT);
  EXPECT_EQ(g_currentTool.bodyDiameter, 6.0);
  EXPECT_EQ(g_currentTool.tipRadius, 3.0);
  EXPECT_EQ(g_currentTool.fluteLength, 18.0);
  EXPECT_EQ(ToolTextView(g_currentTool.description), "Piana 6");
  EXPECT_EQ(ToolTextView(g_currentTool.toolNumber), "7");
  EXPECT_EQ(g_currentTool.material, TOOL_CARBIDE);
  EXPECT_EQ(g_currentTool.feedMode, FEED_PER_MINUTE);
  EXPECT_EQ(g_currentTool.feedUnits, 1);
  EXPECT_EQ(database().size(), 5u);  // rewritten unchanged
}

TEST_F(ToolDialogTest, MetricCheckSwitchesTheUnitLabels) {
  CToolDialog dlg;
  // Create New has to come first, because the metric check box is disabled until then and the
  // click would be refused.
  script.on_dialog(kTemplate)
      .click(kCreateNew)
      .click(kMetric)
      .then([](ui::Window& w) {
        for (int id = kUnitFirst; id <= kUnitLast; ++id) EXPECT_EQ(w.text(id), "mm");
      })
      .click(kMetric)
      .then([](ui::Window& w) { EXPECT_EQ(w.text(kUnitFirst), "pollici"); })
      .cancel();
  dlg.DoModal();
}

TEST_F(ToolDialogTest, DatabaseThatCannotBeReadIsNeverWrittenOver) {
  // A directory under the database's name exists but cannot be read as a file. This differs from a
  // missing file, for which OK does create a database.
  std::filesystem::create_directory(path());
  CToolDialog dlg;
  script.on_dialog(kTemplate).click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_TRUE(std::filesystem::is_directory(path()));
  EXPECT_TRUE(messages().empty());
}

TEST_F(ToolDialogTest, DatabaseThatCannotBeWrittenIsReportedAndOkStillCloses) {
  // This folder does not exist, so the database is missing when the dialog opens and cannot be
  // created when OK writes it.
  g_szAppDir = dir.folder() + "missing/";
  CToolDialog dlg;
  script.on_dialog(kTemplate).select(kType, 1).click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // The tool is taken over even though the write fails; the message reports the file and does not
  // hold back the choice.
  EXPECT_EQ(g_currentTool.type, TOOL_FLAT);
  EXPECT_EQ(messages(),
            std::vector<std::string>{"Can't Open Tool Data File for Writing.|" + std::to_string(win::MB_ICONSTOP)});
}

}  // namespace
