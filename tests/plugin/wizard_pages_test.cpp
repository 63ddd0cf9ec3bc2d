// The plug-in's wizard windows headless: the chooser, the sheets and their pages on
// the band ring, played by the scripted backend, each page's preview drawn offscreen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/operation_params.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/stl_file.h"
#include "app/common/tool_dialog.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "model/wizard_state.h"
#include "platform/win/launch.h"
#include "platform/ui/progress_window.h"
#include "plugin/wizard_sheets.h"
#include "resources/ktrhino/resources.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/clean_model.h"
#include "tests/support/program_folder.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/tool_records.h"

namespace {

using namespace ktrhino;
using ui::DialogScript;
constexpr int kNext = ui::kNextId, kBack = ui::kBackId;

class WizardPages : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    testsupport::write_bytes(folder.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
    Reload();
    SetDocumentHooks(&GetPlugInDocumentHooks());
  }
  // A new document of the band, as the main command makes one.
  void Reload() {
    doc.DeleteContents();
    doc.LoadSettings();
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl", doc.m_geometry).status,
              StlStatus::ok);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  }
  void TearDown() override {
    SetDocumentHooks(nullptr);
    ScriptedUiTest::TearDown();
  }

  // The sheet of a kind, as the main command opens it after the chooser.
  std::unique_ptr<CWizardSheet> Sheet(int type, int style = RING_ROTARY_ONLY, int side = SIDE_ONE) {
    g_nMachiningType = type;
    g_nRingStyle = style;
    g_nSideMode = side;
    return MakeWizardSheet();
  }
  // Its acts: the sheet's block (played on the sheet; page controls reach the page shown).
  DialogScript& Play(const CWizardSheet& sheet) { return script.on_dialog(std::string(sheet.caption())); }
  // Its acts from the stock page on: the band turned along X on the placement page, then Next.
  DialogScript& PlayFromStockPage(const CWizardSheet& sheet) {
    return Play(sheet).set_text(IDC_Y_VALUE, "90").click(IDC_APPLY_Y).click(kNext);
  }

  double SizeX() const { return doc.m_maxX - doc.m_minX; }
  double SizeY() const { return doc.m_maxY - doc.m_minY; }
  double SizeZ() const { return doc.m_maxZ - doc.m_minZ; }

  ui::ResourceScope resources{ktrhino::resources()};
  testsupport::ProgramFolder folder;
  CKaratoolDoc doc;
};

// A new ball tool in the tool dialog: 1 mm across, 0.5 mm corner.
void DefineTool(ui::ScriptedBackend& script, const char* name) {
  using namespace tool_dialog;
  script.on_dialog(kTemplate)
      .check(kCreateNew)
      .set_text(kDescription, name)
      .set_text(kFluteLength, "10")
      .set_text(kBodyDiameter, "1")
      .set_text(kCornerRadius, "0.5")
      .ok();
}

// The page a sheet shows (the acts' test code runs on the sheet).
ui::Window& Shown(ui::Window& sheet) { return *static_cast<ui::Sheet&>(sheet).active_page(); }

// The band: x and y ±10.45, z ±2.
constexpr double kBandSide = 20.9, kBandWidth = 4.0;

struct ChooserCase {
  std::vector<int> clicks;
  int type, style, side, picture;
  const char* const* description;
  bool sidesEnabled, stylesEnabled;
};

TEST_F(WizardPages, ChooserSetsTheWizardGlobalsPictureAndText) {
  const ChooserCase cases[] = {
      {{}, 0, 0, 0, IDB_3D_MILLING, &kDescription3D, true, false},
      {{IDC_TWO_SIDES}, 0, 0, 1, IDB_3D_MILLING, &kDescription3D, true, false},
      // The side stays 2-sided.
      {{IDC_TWO_SIDES, IDC_ROTARY_MILLING}, 1, 0, 1, IDB_ROTARY_MILLING, &kDescriptionRotary, false, false},
      {{IDC_RING_MILLING}, 2, 0, 0, IDB_RING_STYLE_0, &kDescriptionRing[0], false, true},
      {{IDC_RING_MILLING, IDC_RING_STYLE_2}, 2, 2, 0, IDB_RING_STYLE_2, &kDescriptionRing[2], false, true},
      {{IDC_RING_MILLING, IDC_RING_STYLE_2, IDC_RING_STYLE_1},
       2,
       1,
       0,
       IDB_RING_STYLE_1,
       &kDescriptionRing[1],
       false,
       true},
      {{IDC_RING_MILLING, IDC_RING_STYLE_2, IDC_ROTARY_MILLING, IDC_RING_MILLING},
       2,
       2,
       0,
       IDB_RING_STYLE_2,
       &kDescriptionRing[2],
       false,
       true},
  };
  for (const ChooserCase& c : cases) {
    // A choice of an earlier run.
    g_nMachiningType = MACHINING_RING;
    g_nRingStyle = RING_TWO_FACES_FULL;
    g_nSideMode = SIDE_FRONT_BACK;
    DialogScript& s = script.on_dialog(ktrhino::IDD_WIZARD_TYPE);
    for (int id : c.clicks) s.click(id);
    s.then([&c](ui::Window& w) {
      EXPECT_EQ(w.picture(ktrhino::IDC_CHOOSER_PICTURE), c.picture);
      EXPECT_EQ(w.text(ktrhino::IDC_CHOOSER_TEXT), *c.description);
      EXPECT_EQ(w.enabled(IDC_ONE_SIDE), c.sidesEnabled);
      EXPECT_EQ(w.enabled(IDC_RING_STYLE_0), c.stylesEnabled);
    });
    s.ok();
    CWizardTypeDlg dlg;
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    EXPECT_EQ(g_nMachiningType, c.type) << c.clicks.size();
    EXPECT_EQ(g_nRingStyle, c.style);
    EXPECT_EQ(g_nSideMode, c.side);
  }
}

struct SheetCase {
  int type, style;
  const char* title;
  std::vector<int> pages;
  const std::type_info& sheet;  // the sheet's class
};

TEST_F(WizardPages, SheetsHoldTheirPagesNumberedInOrder) {
  const SheetCase cases[] = {
      {0,
       0,
       "3 Axis Wizard",
       {IDD_PLACEMENT, IDD_CUTTING_AREA, IDD_OD_TOOLS, IDD_CALCULATE, IDD_POST},
       typeid(CThreeAxisWizard)},
      {1,
       2,
       "Rotary Wizard",
       {IDD_PLACEMENT, IDD_CUTTING_AREA, IDD_OD_TOOLS, IDD_CALCULATE, IDD_POST},
       typeid(CODCuttingWizard)},
      {2,
       0,
       "Ring Tube Wizard",
       {IDD_PLACEMENT, IDD_TUBE_STOCK, IDD_OD_TOOLS, IDD_CALCULATE, IDD_POST},
       typeid(CRingTubeWizard)},
      {2,
       1,
       "3-Sided Ring Wizard",
       {IDD_PLACEMENT, IDD_CORE, IDD_FACE_TOOLS, IDD_OD_TOOLS, IDD_CALCULATE, IDD_POST},
       typeid(CThreeSidedWizard)},
      {2,
       2,
       "Ring Tube Wizard",
       {IDD_PLACEMENT, IDD_CORE, IDD_FACE_TOOLS, IDD_OD_TOOLS, IDD_CALCULATE, IDD_POST},
       typeid(CTwoSidesFullODWizard)},
  };
  for (const SheetCase& c : cases) {
    std::unique_ptr<CWizardSheet> sheet = Sheet(c.type, c.style);
    ASSERT_TRUE(sheet);
    const CWizardSheet& made = *sheet;
    EXPECT_EQ(typeid(made), c.sheet) << c.title;
    EXPECT_EQ(sheet->caption(), c.title);
    ASSERT_EQ(sheet->page_count(), static_cast<int>(c.pages.size()));
    const int n = sheet->page_count();
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(sheet->page(i).template_id(), c.pages[static_cast<std::size_t>(i)]);
      EXPECT_EQ(dynamic_cast<CWizardPage&>(sheet->page(i)).m_strStepCaption,
                "Step " + std::to_string(i + 1) + " of " + std::to_string(n));
    }
    EXPECT_EQ(g_bRectangularStock, c.type == MACHINING_3D ? 1 : 0);
    Play(*sheet)
        .expect_text(ktrhino::IDC_PLACEMENT_CAPTION, "Step 1 of " + std::to_string(n))
        .expect_text(ktrhino::IDC_PREFERENCES, "Preferences")
        .expect_text(ktrhino::IDC_HELP, "Help")
        .click(ktrhino::IDC_PREFERENCES)
        .cancel();
    script.on_dialog("Preferences").cancel();
    EXPECT_EQ(sheet->DoModal(), win::IDCANCEL);
  }
  EXPECT_EQ(Sheet(MACHINING_FACE_SIDE1), nullptr);
}

// The sheets' Help opens the plug-in folder's help document with the desktop's viewer,
// and says when the document is missing or no viewer starts.
TEST_F(WizardPages, HelpOpensThePlugInFoldersHelpDocument) {
  std::vector<std::vector<std::string>> launched;
  bool viewerStarts = true;
  win::set_launch_hook([&](const std::vector<std::string>& argv, std::string* error) {
    launched.push_back(argv);
    if (!viewerStarts && error) *error = "xdg-open: No such file or directory";
    return viewerStarts;
  });
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_TWO_FACES_PARTIAL);
  Play(*sheet).click(ktrhino::IDC_HELP).cancel();
  EXPECT_EQ(sheet->DoModal(), win::IDCANCEL);
  EXPECT_TRUE(launched.empty());
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "The help file " + folder.file("KARATOOL.HTML") + " does not exist.");

  testsupport::write_bytes(folder.file("KARATOOL.HTML"), "<html lang=\"it\"></html>");
  sheet = Sheet(MACHINING_3D);
  Play(*sheet).click(ktrhino::IDC_HELP).cancel();
  EXPECT_EQ(sheet->DoModal(), win::IDCANCEL);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", folder.file("KARATOOL.HTML")}));
  EXPECT_EQ(script.messages().size(), 1u);

  viewerStarts = false;
  sheet = Sheet(MACHINING_ROTARY);
  Play(*sheet).click(ktrhino::IDC_HELP).cancel();
  EXPECT_EQ(sheet->DoModal(), win::IDCANCEL);
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[1].text,
            "No program of the desktop can open the help:\nxdg-open: No such file or directory");
  win::set_launch_hook({});
}

TEST_F(WizardPages, PlacementTurnsMovesScalesAndCentresTheModel) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  script.answer_message(win::IDNO);
  Play(*sheet)
      .expect_text(IDC_X_VALUE, "90.0000")
      .click(IDC_APPLY_X)  // about X: the band stands up
      .then([this](ui::Window&) {
        EXPECT_NEAR(SizeY(), kBandWidth, 1e-3);
        EXPECT_NEAR(SizeZ(), kBandSide, 1e-3);
      })
      .click(IDC_MOVE)
      .expect_text(IDC_X_VALUE, "0.0000")
      .click(IDC_APPLY_X)
      .then([this](ui::Window&) { EXPECT_NEAR(SizeZ(), kBandSide, 1e-3); })
      .set_text(IDC_X_VALUE, "5")
      .click(IDC_APPLY_X)
      .then([this](ui::Window&) { EXPECT_NEAR(doc.m_minX, -kBandSide / 2 + 5, 1e-3); })
      .click(IDC_CENTER_MODEL)  // centring asked and refused
      .then([this](ui::Window&) { EXPECT_NEAR(doc.m_minX, -kBandSide / 2 + 5, 1e-3); })
      .click(IDC_SCALE)
      .then([](ui::Window& w) {
        EXPECT_EQ(Shown(w).text(IDC_X_LABEL), "Scale");
        EXPECT_FALSE(Shown(w).enabled(IDC_Y_VALUE));
      })
      .set_text(IDC_X_VALUE, "2")
      .click(IDC_APPLY_X)
      .then([this](ui::Window&) {
        EXPECT_NEAR(SizeX(), 2 * kBandSide, 1e-3);
        EXPECT_NEAR(SizeY(), 2 * kBandWidth, 1e-3);
      })
      .cancel();
  sheet->DoModal();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_NE(script.messages()[0].text.find("center the model about X0Y0Z0"), std::string::npos);
}

TEST_F(WizardPages, ARingAlongZIsQuestionedAndOneAlongXIsNot) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_ROTARY_ONLY);
  script.answer_message(win::IDYES);  // "Do you want to rotate the model?": stay
  Play(*sheet)
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 0); })
      .set_text(IDC_Y_VALUE, "90")
      .click(IDC_APPLY_Y)
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 1); })
      .cancel();
  sheet->DoModal();
  EXPECT_EQ(script.messages().size(), 1u);
  EXPECT_NEAR(g_dTopZ, kBandSide / 2, 1e-3);
  EXPECT_NEAR(g_dFloorZ, -kBandSide / 2, 1e-3);
}

// The stock pages refuse what the program's stock steps refuse, in English and naming
// the field; the page stays. The band's O.D. is 20.9 mm once it stands along X.
TEST_F(WizardPages, StockPagesRefuseValuesNamingTheFieldInEnglish) {
  const std::string tube =
      "Error: the \"Ring Tube Diameter\" must be a number larger than the ring's O.D. (20.900 mm) and at most "
      "300.000 mm.";
  const std::string margin = "Error: the \"Margin\" must be a number from 0 to 50.000 mm.";
  auto size = [](const char* label) {
    return "Error: \"" + std::string(label) + "\" must be a number above 0 and at most 1000.000 mm.";
  };
  struct Case {
    int type, style, field;
    const char* text;
    std::string message;
  };
  const Case cases[] = {
      {MACHINING_RING, RING_ROTARY_ONLY, IDC_TUBE_DIAMETER, "1e6", tube},
      {MACHINING_RING, RING_ROTARY_ONLY, IDC_TUBE_DIAMETER, "1e308", tube},
      {MACHINING_RING, RING_ROTARY_ONLY, IDC_TUBE_DIAMETER, "10", tube},
      {MACHINING_RING, RING_ROTARY_ONLY, IDC_MARGIN, "-5", margin},
      {MACHINING_RING, RING_ROTARY_ONLY, IDC_MARGIN, "1e308", margin},
      {MACHINING_3D, RING_ROTARY_ONLY, IDC_STOCK_VALUE_1, "1e9", size("Length(X)")},
      {MACHINING_3D, RING_ROTARY_ONLY, IDC_STOCK_VALUE_2, "-5", size("Width(Y)")},
      {MACHINING_ROTARY, RING_ROTARY_ONLY, IDC_STOCK_VALUE_1, "1e9", size("Maximum Dia.")},
      {MACHINING_RING, RING_TWO_FACES_PARTIAL, IDC_STOCK_VALUE_1, "1e9", size("Cut-Out Diameter")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.field) + " " + c.text);
    Reload();
    const std::size_t before = script.messages().size();
    std::unique_ptr<CWizardSheet> sheet = Sheet(c.type, c.style);
    PlayFromStockPage(*sheet)
        .set_text(c.field, c.text)
        .click(kNext)
        .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 1); })
        .cancel();
    sheet->DoModal();
    ASSERT_EQ(script.messages().size(), before + 1);
    EXPECT_EQ(script.messages()[before].text, c.message);
  }
}

// A tube leaving less than half a millimetre of metal around the ring is asked about:
// No stays on the page, Yes goes on.
TEST_F(WizardPages, AThinTubeIsAskedAbout) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_ROTARY_ONLY);
  script.answer_message(win::IDNO).answer_message(win::IDYES);
  PlayFromStockPage(*sheet)
      .set_text(IDC_TUBE_DIAMETER, "21.1")
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 1); })
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 2); })
      .cancel();
  sheet->DoModal();
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[0].text,
            "The \"Ring Tube Diameter\" (21.100 mm) leaves only 0.100 mm of material around the ring (O.D. "
            "20.900 mm).\nContinue anyway?");
  EXPECT_NEAR(g_dRotaryRadius, 21.1 / 2, 1e-9);
}

// The stock pages ask as the program's stock steps do when the block or cylinder leaves
// less metal around the band than the radius of the job's tool (1 mm): No stays on the
// page, Yes goes on. The band lies flat for the 3-axis sheet (x and y +-10.45), along X
// for the rotary one (10.45 about X) and stands on its face on the core page (10.45
// about Z).
TEST_F(WizardPages, AStockThinnerThanTheToolsRadiusIsAskedAbout) {
  const auto ask = [](const char* field) {
    return "\"" + std::string(field) +
           "\" (22.700 mm) leaves only 0.900 mm of material around the model, less than the tool's radius (1.000 "
           "mm).\nContinue anyway?";
  };
  struct Case {
    int type, style;
    bool standing;  // turned 90 degrees about Y on the placement page
    const char *length, *width;
    std::string question;  // empty: none
  };
  const Case cases[] = {
      {MACHINING_3D, RING_ROTARY_ONLY, false, "22.7", "30", ask("Length(X)")},
      {MACHINING_3D, RING_ROTARY_ONLY, false, "30", "22.7", ask("Width(Y)")},
      {MACHINING_3D, RING_ROTARY_ONLY, false, "23.1", "23.1", ""},
      {MACHINING_ROTARY, RING_ROTARY_ONLY, true, "22.7", "4", ask("Maximum Dia.")},
      {MACHINING_ROTARY, RING_ROTARY_ONLY, true, "23.1", "4", ""},
      {MACHINING_RING, RING_TWO_FACES_PARTIAL, true, "22.7", nullptr, ask("Cut-Out Diameter")},
      {MACHINING_RING, RING_TWO_FACES_PARTIAL, true, "23.1", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.length);
    Reload();
    const ToolRecord tool = testsupport::MakeTestTool({.diameter = 2.0, .millimetres = true});
    doc.m_rotaryTool[0] = doc.m_faceTool[0] = tool;
    const std::size_t before = script.messages().size();
    std::unique_ptr<CWizardSheet> sheet = Sheet(c.type, c.style);
    DialogScript& s = c.standing ? PlayFromStockPage(*sheet) : Play(*sheet).click(kNext);
    s.set_text(IDC_STOCK_VALUE_1, c.length);
    if (c.width) s.set_text(IDC_STOCK_VALUE_2, c.width);
    if (!c.question.empty()) {
      script.answer_message(win::IDNO).answer_message(win::IDYES);
      s.click(kNext).then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 1); });
    }
    s.click(kNext).then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 2); }).cancel();
    sheet->DoModal();
    ASSERT_EQ(script.messages().size(), before + (c.question.empty() ? 0 : 2));
    if (!c.question.empty()) {
      EXPECT_EQ(script.messages()[before].text, c.question);
      EXPECT_EQ(script.messages()[before + 1].text, c.question);
    }
  }
}

TEST_F(WizardPages, CuttingAreaResizesTheEnvelopeAboutItsCentre) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  Play(*sheet)
      .click(kNext)
      .expect_text(IDC_STOCK_LABEL_1, "Length(X):")
      .set_text(IDC_STOCK_VALUE_1, "10")
      .set_text(IDC_STOCK_VALUE_2, "30")
      .set_text(IDC_STOCK_VALUE_3, "5")
      .click(IDC_APPLY)
      .then([this](ui::Window&) {
        EXPECT_NEAR(doc.m_minX, -5, 1e-3);
        EXPECT_NEAR(doc.m_maxY, 15, 1e-3);
        EXPECT_NEAR(doc.m_minZ, -2.5, 1e-3);
      })
      .cancel();
  sheet->DoModal();
}

// The rapid height by the Z zero: StartDist 0.1 above the top of the band (z 2), the
// floor at its bottom (z -2).
TEST_F(WizardPages, RapidHeightFollowsTheZZeroAndClearsTheMaterial) {
  struct Case {
    int radio;
    const char* height;
    double origin;
  };
  const Case cases[] = {{IDC_TOP_OF_MATERIAL, "0.1000", 2.0},
                        {IDC_BOTTOM_OF_MATERIAL, "4.1000", -2.0},
                        {IDC_MODEL_ZERO, "2.1000", 0.0}};
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  DefineTool(script, "Ball");
  DialogScript& s = Play(*sheet)
                        .click(kNext)
                        .click(kNext)
                        .click(IDC_SELECT_TOOL1)
                        .click(kNext)
                        .expect_text(IDC_RAPID_HEIGHT, "0.1000");
  for (const Case& c : cases)
    s.click(c.radio).expect_text(IDC_RAPID_HEIGHT, c.height).then([this, c](ui::Window&) {
      EXPECT_NEAR(doc.m_clearanceZ, std::stod(c.height), 1e-9);
      EXPECT_NEAR(g_dZOrigin, c.origin, 1e-9);
    });
  s.cancel();
  sheet->DoModal();
}

TEST_F(WizardPages, TubeReadOutsInTheDocumentsUnitRefreshedOnEveryActivation) {
  struct Case {
    int units;
    const char *thickness, *diameter, *margin, *wider, *newMargin;
  };
  const Case cases[] = {{1, "4.00 mm", "20.90 mm", "0.10", "8.00 mm", "0.25"},
                        {0, "4.000 \"", "20.900 \"", "0.100", "8.000 \"", "0.250"}};
  for (const Case& c : cases) {
    g_units = c.units;
    std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_ROTARY_ONLY);
    PlayFromStockPage(*sheet)
        .expect_text(IDC_TUBE_DIAMETER, c.units == 1 ? "33.00" : "33.000")
        .expect_text(IDC_RING_THICKNESS, c.thickness)
        .expect_text(IDC_OUTER_DIAMETER, c.diameter)
        .expect_text(IDC_MARGIN, c.margin)
        .then([](ui::Window& w) { EXPECT_FALSE(Shown(w).enabled(IDC_APPLY)) << "Apply waits for the supports"; })
        .click(kBack)
        .click(IDC_SCALE)
        .check(IDC_SCALE_INDEPENDENTLY)
        .click(IDC_SCALE)
        .set_text(IDC_X_VALUE, "2")
        .click(IDC_APPLY_X)                                            // the ring twice as wide
        .then([](ui::Window&) { g_camSettings.RotaryOffset = 0.25; })  // as the preferences would
        .click(kNext)
        .expect_text(IDC_RING_THICKNESS, c.wider)
        .expect_text(IDC_MARGIN, c.newMargin)
        .cancel();
    sheet->DoModal();
    Reload();
  }
}

TEST_F(WizardPages, CorePageStartsByRingStyleAndBackShowsTheModelAsPlaced) {
  struct Case {
    int style;
    int noCore;
    const char *coreFile, *innerDiameter;
  };
  const Case cases[] = {{1, 1, "None", "18.0"}, {2, 0, "", "10.0"}};
  for (const Case& c : cases) {
    Reload();
    std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, c.style);
    double placedX = 0, placedZ = 0;
    Play(*sheet)
        .set_text(IDC_Y_VALUE, "90")
        .click(IDC_APPLY_Y)  // the ring along X
        .then([&](ui::Window&) {
          placedX = SizeX();
          placedZ = SizeZ();
        })
        .click(kNext)
        .then([&](ui::Window& w) {
          EXPECT_EQ(Shown(w).check(IDC_NO_CORE), c.noCore);
          EXPECT_EQ(Shown(w).text(IDC_INNER_DIAMETER), c.innerDiameter);
          if (c.noCore) {
            EXPECT_EQ(Shown(w).text(IDC_CORE_FILE), c.coreFile);
          }
          EXPECT_NEAR(SizeX(), kBandSide, 0.5) << "the ring lies on its face";
        })
        .click(IDC_APPLY)
        .click(IDC_APPLY)
        .then([this](ui::Window&) { EXPECT_EQ(doc.m_geometry.size(), 2u) << "one generated stroke"; })
        .click(kBack)
        .then([&](ui::Window&) {
          EXPECT_EQ(doc.m_geometry.size(), 1u);
          EXPECT_NEAR(SizeX(), placedX, 1e-3);
          EXPECT_NEAR(SizeZ(), placedZ, 1e-3);
        })
        .click(kNext)
        .then([&](ui::Window& w) {
          EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 1);
          EXPECT_NEAR(SizeX(), kBandSide, 0.5) << "turned again for the core page";
        })
        .cancel();
    sheet->DoModal();
  }
}

// The preview of a page: the model from the fixed oblique direction; white with
// every switch off.
TEST_F(WizardPages, PreviewShowsTheModelFromTheFixedDirection) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  // Pixels that are not the white background, and those of the lit (blue) model.
  auto count = [this](ui::Window& page, bool blueOnly) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = script.view_pixels(page, ktrhino::IDC_PREVIEW, &w, &h);
    EXPECT_GT(w * h, 0);
    int n = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
      n += blueOnly ? px[i + 2] > 60 && px[i] < 40 && px[i + 1] < 40
                    : px[i] < 250 || px[i + 1] < 250 || px[i + 2] < 250;
    return n;
  };
  Play(*sheet)
      .then([&](ui::Window& w) { EXPECT_GT(count(Shown(w), true), 5000) << "the ring is drawn"; })
      .click(kNext)
      .then([&](ui::Window& w) {
        EXPECT_EQ(doc.m_rotX, -60);
        EXPECT_EQ(doc.m_rotY, 0);
        EXPECT_EQ(doc.m_rotZ, 30);
        EXPECT_EQ(doc.m_scale, 1.0);
        doc.m_bShowModel = doc.m_bShowStock = doc.m_bShowToolpath = 0;
        ui::update_view(Shown(w), ktrhino::IDC_PREVIEW);
        EXPECT_EQ(count(Shown(w), false), 0);
      })
      .cancel();
  sheet->DoModal();
}

// The OD page of ring style 2 shows the margin: its Next refuses one beyond any cutter,
// naming it, and takes a sound one.
TEST_F(WizardPages, TheOdPageRefusesAMarginBeyondAnyCutter) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_TWO_FACES_FULL);
  DefineTool(script, "Ball 1");
  DefineTool(script, "Ball 2");
  const std::size_t before = script.messages().size();
  PlayFromStockPage(*sheet)
      .click(kNext)
      .click(IDC_SELECT_TOOL1)
      .click(kNext)
      .click(IDC_SELECT_TOOL1)
      .set_text(IDC_MARGIN, "1e308")
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 3); })
      .set_text(IDC_MARGIN, "0.2")
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(static_cast<ui::Sheet&>(w).active_index(), 4); })
      .cancel();
  sheet->DoModal();
  ASSERT_EQ(script.messages().size(), before + 1);
  EXPECT_EQ(script.messages()[before].text, "Error: the \"Margin\" must be a number from 0 to 50.000 mm.");
  EXPECT_DOUBLE_EQ(g_camSettings.RotaryOffset, 0.2);
}

TEST_F(WizardPages, PostPageListsThePassesOfTheLastCalculationAndSaysAnEleventhFile) {
  std::filesystem::copy(std::string(KARATOOL_TEST_FIXTURES) + "/post/program", folder.dir().folder(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  DefineTool(script, "Ball 1");
  DefineTool(script, "Ball 2");
  DialogScript& s = Play(*sheet)
                        .click(kNext)
                        .click(kNext)
                        .click(IDC_SELECT_TOOL1)
                        .click(kNext)
                        .click(IDC_CALCULATE)
                        .click(kNext)
                        .then([](ui::Window& w) {
                          EXPECT_EQ(Shown(w).item_count(IDC_OPERATIONS), 1);
                          EXPECT_EQ(Shown(w).item(IDC_OPERATIONS, 0), "Side 1 Toolpath - Tool 1");
                        })
                        .click(kBack)
                        .click(kBack)
                        .then([this](ui::Window&) { EXPECT_EQ(doc.m_nMeshOps, 0) << "the tool page's record went"; })
                        .click(IDC_TWO_TOOLS)
                        .click(IDC_SELECT_TOOL2)
                        .click(kNext)
                        .click(IDC_CALCULATE)
                        .click(kNext)
                        .then([](ui::Window& w) {
                          ASSERT_EQ(Shown(w).item_count(IDC_OPERATIONS), 2);
                          EXPECT_EQ(Shown(w).item(IDC_OPERATIONS, 1), "Side 1 Toolpath - Tool 2");
                        });
  for (int i = 0; i < 11; ++i) {
    s.select_items(IDC_OPERATIONS, {0}).click(IDC_CREATE_CNC_FILE);
    script.on_dialog(post_job_dialogs::kJobsTemplate).ok();
    script.answer_file(folder.file("ring" + std::to_string(i) + ".nc"));
  }
  s.then([this](ui::Window& w) {
     EXPECT_EQ(Shown(w).item_count(IDC_CREATED_FILES), 10);
     EXPECT_EQ(Shown(w).item(IDC_CREATED_FILES, 9), "ring10.nc");
     EXPECT_TRUE(std::filesystem::exists(folder.file("ring0.nc")));
   }).cancel();
  script.expect_message("", false);
  sheet->DoModal();
  // Cancel asked about the calculated toolpaths last.
  ASSERT_GE(script.messages().size(), 2u);
  EXPECT_EQ(script.messages().back().text, kDropToolpathsQuestion);
  const std::string& said = script.messages()[script.messages().size() - 2].text;
  EXPECT_NE(said.find("ring0.nc\" is no longer listed"), std::string::npos) << said;
}

// The rotary sheet's NC files page proposes the example machine with a rotary axis;
// Cancel then asks before the calculated toolpaths go, and No keeps the sheet open.
TEST_F(WizardPages, ARotaryJobGetsARotaryMachineAndCancelAsksBeforeItsToolpathsGo) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(KARATOOL_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "KaratoolPost.txt", folder.file("KaratoolPost.txt"), fs::copy_options::overwrite_existing);
  fs::copy(examples / "Post Processors", folder.file("Post Processors"),
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_ROTARY);
  DefineTool(script, "Ball 1");
  bool openAfterNo = false;
  PlayFromStockPage(*sheet)
      .click(kNext)
      .click(IDC_SELECT_TOOL1)
      .click(kNext)
      .click(IDC_CALCULATE)
      .click(kNext)
      .then([](ui::Window& w) {
        const ui::Window& page = Shown(w);
        EXPECT_EQ(page.item(IDC_MACHINE, page.selection(IDC_MACHINE)), "Fresatrice da banco 4 assi (mm)");
      })
      .cancel()
      .then([&](ui::Window& w) { openAfterNo = w.is_open(); })
      .cancel();
  script.expect_message(kDropToolpathsQuestion).answer_message(win::IDNO);
  script.expect_message(kDropToolpathsQuestion).answer_message(win::IDYES);
  EXPECT_EQ(sheet->DoModal(), win::IDCANCEL);
  EXPECT_TRUE(openAfterNo);
}

// Before anything was calculated Cancel asks nothing.
TEST_F(WizardPages, CancelBeforeACalculationAsksNothing) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  Play(*sheet).click(kNext).cancel();
  EXPECT_EQ(sheet->DoModal(), win::IDCANCEL);
  EXPECT_TRUE(script.messages().empty());
}

// The tube page's margin reaches the passes: the OD page hides its own margin for a
// ring tube and neither shows nor writes a stale one.
TEST_F(WizardPages, TheTubeMarginSurvivesTheToolPage) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_ROTARY_ONLY);
  DefineTool(script, "Ball 1");
  PlayFromStockPage(*sheet)
      .set_text(IDC_MARGIN, "0.30")
      .click(kNext)
      .click(kBack)
      .set_text(IDC_MARGIN, "0.40")
      .click(kNext)
      .click(IDC_SELECT_TOOL1)
      .click(kNext)
      .then([](ui::Window&) { EXPECT_DOUBLE_EQ(g_camSettings.RotaryOffset, 0.4); })
      .cancel();
  sheet->DoModal();
}

// Every picture the chooser and the pages name is one of the plug-in's own and is
// drawn; the chooser and the pages load them.
TEST_F(WizardPages, EveryPictureOfTheChooserAndThePagesIsDrawn) {
  for (int id : {IDB_3D_MILLING, IDB_ROTARY_MILLING, IDB_RING_STYLE_0, IDB_RING_STYLE_2, IDB_RING_STYLE_1,
                 IDB_OD_TOOLS_STYLE_0, IDB_TUBE_STOCK, IDB_Z_ZERO, IDB_OD_TOOLS_STYLE_1, IDB_OD_TOOLS_STYLE_2,
                 IDB_FACE_TOOLS_STYLE_2, IDB_FACE_TOOLS_STYLE_1, IDB_OD_TOOLS_ROTARY, IDB_OD_TOOLS_3D}) {
    const ui::BitmapTemplate* b = ui::find_bitmap(id);
    ASSERT_NE(b, nullptr) << id;
    EXPECT_EQ(ui::bitmap_pixels(*b).size(), static_cast<std::size_t>(b->width * b->height)) << id;
  }
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  DefineTool(script, "Ball 1");
  Play(*sheet)
      .click(kNext)
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(Shown(w).picture(IDC_PAGE_PICTURE), IDB_OD_TOOLS_3D); })
      .click(IDC_SELECT_TOOL1)
      .click(kNext)
      .then([](ui::Window& w) { EXPECT_EQ(Shown(w).picture(IDC_Z_ZERO_PICTURE), IDB_Z_ZERO); })
      .cancel();
  sheet->DoModal();
}

// "Step n of N" stands in one place on every page: the pages are one size and their
// captions share one rectangle.
TEST_F(WizardPages, TheStepCaptionStandsInOnePlaceOnEveryPage) {
  std::optional<std::array<int, 6>> place;
  for (int id : {IDD_PLACEMENT, IDD_CUTTING_AREA, IDD_TUBE_STOCK, IDD_CORE, IDD_FACE_TOOLS, IDD_OD_TOOLS, IDD_CALCULATE,
                 IDD_POST}) {
    const ui::DialogTemplate* t = ui::find_dialog(id);
    ASSERT_NE(t, nullptr);
    const int caption = id == ktrhino::IDD_PLACEMENT ? ktrhino::IDC_PLACEMENT_CAPTION : ktrhino::IDC_STEP_CAPTION;
    for (const ui::ControlTemplate& c : t->controls) {
      if (c.id != caption) continue;
      const std::array<int, 6> here{t->cx, t->cy, c.x, c.y, c.cx, c.cy};
      if (!place) place = here;
      EXPECT_EQ(here, *place) << id;
      EXPECT_LE(c.y + c.cy, t->cy) << id;
    }
  }
  EXPECT_TRUE(place.has_value());
}

// With one tool the OD record is the rotary finishing one whenever the ring style is 2:
// also with more passes, and on a rotary sheet chosen after ring style 2 was picked.
TEST_F(WizardPages, OneOdToolGivesRotaryFinishingWheneverTheRingStyleIsTwo) {
  struct Case {
    int type, style, passesItem, recordType;
  };
  const Case cases[] = {{1, 2, 2, MESHOP_ROTARY_TOOL2}, {1, 0, 2, MESHOP_ROTARY_TOOL1}, {1, 2, 0, MESHOP_ROTARY_TOOL2}};
  for (const Case& c : cases) {
    Reload();
    std::unique_ptr<CWizardSheet> sheet = Sheet(c.type, c.style);
    DefineTool(script, "Ball 1");
    PlayFromStockPage(*sheet)
        .click(kNext)
        .click(IDC_SELECT_TOOL1)
        .select(IDC_PASSES, c.passesItem)
        .click(kNext)
        .then([&](ui::Window&) {
          ASSERT_EQ(doc.m_nMeshOps, 1);
          EXPECT_EQ(doc.m_meshOps[1].type, c.recordType) << c.style << " " << c.passesItem;
          EXPECT_EQ(doc.m_meshOps[1].passes, c.passesItem + 1);
        })
        .cancel();
    sheet->DoModal();
  }
}

// The cutting area's Next hands the stock to the passes and leaves the floor and the
// filling below it as they were.
TEST_F(WizardPages, CuttingAreaNextKeepsTheFloorAndTheFilling) {
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_3D);
  double floor = 0;
  Play(*sheet)
      .click(kNext)
      .set_text(IDC_STOCK_VALUE_1, "30")
      .set_text(IDC_STOCK_VALUE_2, "24")
      .then([&](ui::Window&) {
        floor = doc.m_minZ - 1.0;
        g_dFloorZ = floor;
        g_bFillToFloor = 0;
      })
      .click(kNext)
      .then([&](ui::Window&) {
        EXPECT_EQ(g_dFloorZ, floor);
        EXPECT_EQ(g_bFillToFloor, 0);
        EXPECT_DOUBLE_EQ(g_dStockWidth, 24.0);
        EXPECT_DOUBLE_EQ(g_dRotaryRadius, 15.0);
      })
      .cancel();
  sheet->DoModal();
}

// The core page: ticking "No core" takes the core away at once, and Apply fits the
// preview to the tablet's supports however far they reach.
TEST_F(WizardPages, NoCoreDrawsNoCoreAndApplyRefitsThePreview) {
  // The settings with a core file.
  std::string settings = plugintest::SettingsText(UNITS_MM);
  settings.insert(settings.find("\r\n") + 2, "CoreFile=" + std::string(KARATOOL_TEST_FIXTURES) + "/core-id17.stl\r\n");
  testsupport::write_bytes(folder.file("KaratoolCAM.INI"), settings);
  Reload();
  ASSERT_FALSE(g_strCoreFile.none);
  std::unique_ptr<CWizardSheet> sheet = Sheet(MACHINING_RING, RING_TWO_FACES_FULL);
  // Pixels of the preview's outermost rows and columns that are not white (with the
  // view fitted, only the axes reach them).
  auto border = [this](ui::Window& page) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = script.view_pixels(page, ktrhino::IDC_PREVIEW, &w, &h);
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (x > 1 && y > 1 && x < w - 2 && y < h - 2) continue;
        const std::size_t i = 4 * static_cast<std::size_t>(y * w + x);
        n += px[i] < 250 || px[i + 1] < 250 || px[i + 2] < 250;
      }
    return n;
  };
  // The core file's facets and those the page generates with it.
  StrokeList core;
  ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/core-id17.stl", core).status, StlStatus::ok);
  const std::size_t coreFacets = core.front()->m_entities.size();
  DeleteStrokes(core);
  std::size_t withCore = 0;
  int axes = 0;
  PlayFromStockPage(*sheet)
      .then([&](ui::Window& w) {
        EXPECT_EQ(Shown(w).check(IDC_NO_CORE), 0);
        ASSERT_EQ(doc.m_geometry.size(), 2u);
        withCore = doc.m_geometry.back()->m_entities.size();
      })
      .check(IDC_NO_CORE)
      .then([&](ui::Window&) {
        ASSERT_EQ(doc.m_geometry.size(), 2u);
        EXPECT_EQ(doc.m_geometry.back()->m_entities.size() + coreFacets, withCore) << "no core while ticked";
      })
      .then([&](ui::Window& w) { axes = border(Shown(w)); })
      .set_text(IDC_STOCK_VALUE_1, "80")
      .click(IDC_APPLY)
      .then([&](ui::Window& w) { EXPECT_LE(border(Shown(w)), axes) << "the tablet is cut off"; })
      .cancel();
  sheet->DoModal();
}

// The plug-in's own progress window: English, the passes' caption "Calculating...",
// no file line in a calculation, Cancel sets the cancel byte.
TEST_F(WizardPages, ThePlugInsProgressWindowSpeaksEnglish) {
  ui::ProgressWindow view(ktrhino::progress_layout());
  SetProgressView(&view);
  ui::Window& w = view.window();
  ASSERT_EQ(CreateCalcProgressWindow("Creating Left Toolpath - Tool 1"), 1);
  EXPECT_EQ(w.caption(), "STL Import Filter");
  SetProgressCaption("Calcolo in corso...");  // what the passes set
  EXPECT_EQ(w.caption(), "Calculating...");
  EXPECT_FALSE(w.visible(ktrhino::IDC_PROGRESS_FILE));
  EXPECT_EQ(w.text(ktrhino::IDC_PROGRESS_MESSAGE), "Creating Left Toolpath - Tool 1");
  EXPECT_EQ(w.text(win::IDCANCEL), "Cancel");
  script.on_dialog(ktrhino::IDD_PROGRESS).click(win::IDCANCEL);
  SetCalcProgressPercent(10);
  EXPECT_EQ(w.text(ktrhino::IDC_PROGRESS_PERCENT), "10%");
  EXPECT_EQ(g_bProgressCancel, 1);
  CloseProgressWindow();
  SetProgressView(nullptr);
}

}  // namespace
