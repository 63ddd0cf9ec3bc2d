// The wizard's first steps in the program's frame on the scripted backend: a user
// opens a ring, chooses a machining kind, places the ring and defines its stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/karatool/karatool_ids.h"
#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "tests/app/karatool/program_fixture.h"
#include "tests/support/tool_records.h"
#include "wizard/steps/step_view.h"

namespace {

using namespace karatool;
using namespace step_ids;

const std::string kBand = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

class WizardStepsUiTest : public testsupport::ProgramTest {
 protected:
  // Step 1: the band opened, then Next.
  void OpenBand() {
    script.answer_file(kBand);
    ASSERT_TRUE(step(1).user_click(model::kSelectFile));
    ASSERT_TRUE(step(1).enabled(IDC_STEP1_NEXT));
    EXPECT_EQ(step(1).text(model::kFileName), "band-binary");
    EXPECT_EQ(step(1).text(model::kSizeX), "X: 20.9000");
    ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
    ASSERT_EQ(shown(), &step(3));
  }
};

TEST_F(WizardStepsUiTest, ARingOfStyleTwoIsPlacedInItsStockAndTurnedBack) {
  OpenBand();
  ASSERT_TRUE(step(3).user_click(type::kTypeRing));
  EXPECT_TRUE(step(3).enabled(type::kRingFull));
  ASSERT_TRUE(step(3).user_click(type::kRingFull));
  // The band lies with its axis along Z: the step changes, then the warning.
  script.expect_message("Il modello non sembra correttamente ruotato.", false);
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(2));
  EXPECT_EQ(g_nMachiningType, 2);
  EXPECT_EQ(g_nRingStyle, 2);
  // Turned 90 degrees about Y: the axis along X.
  ASSERT_TRUE(step(2).user_text(placement::kYValue, "90"));
  ASSERT_TRUE(step(2).user_click(placement::kApplyY));
  EXPECT_NEAR(doc().m_maxX - doc().m_minX, 4.0, 1e-4);
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(11));
  ui::Window& eleven = step(11);
  EXPECT_EQ(eleven.text(stock::kLabel1), "Diametro max.:");
  EXPECT_EQ(eleven.text(ring_stock::kCoreCheck), "Creazione nucleo e supporti");
  EXPECT_EQ(eleven.check(ring_stock::kCoreCheck), 1);
  EXPECT_EQ(eleven.text(stock::kInnerDiameter), "10.0000");
  EXPECT_EQ(doc().m_geometry.size(), 2u);
  // A wider stock: the ring stands upright inside it.
  ASSERT_TRUE(eleven.user_text(stock::kLength, "26"));
  ASSERT_TRUE(eleven.user_click(stock::kApply));
  EXPECT_DOUBLE_EQ(doc().m_stockRadius, 13.0);
  EXPECT_EQ(doc().m_geometry.size(), 2u);
  EXPECT_NEAR(doc().m_maxX, 13.0, 1e-4);
  // Back and again: one generated stroke.
  ASSERT_TRUE(eleven.user_click(IDC_STEP_BACK));
  ASSERT_EQ(shown(), &step(2));
  EXPECT_EQ(doc().m_geometry.size(), 1u);
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  EXPECT_EQ(doc().m_geometry.size(), 2u);
  ASSERT_TRUE(eleven.user_click(IDC_STEP_NEXT));
  EXPECT_EQ(shown(), &step(13));
  EXPECT_NEAR(doc().m_maxX - doc().m_minX, 4.0, 1e-4);  // turned back: the axis along X
}

TEST_F(WizardStepsUiTest, ThreeAxisMillingDefinesABlockAndTheUnitsConvertOnce) {
  ASSERT_TRUE(step(1).user_click(model::kInches));  // inches already: nothing asked
  EXPECT_TRUE(script.messages().empty());
  script.answer_message(win::IDNO);
  ASSERT_TRUE(step(1).user_click(model::kMillimetres));
  ASSERT_TRUE(step(1).user_click(model::kMillimetres));
  EXPECT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(g_units, 1);
  OpenBand();
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(2));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(4));
  EXPECT_EQ(step(4).text(stock::kLabel1), "Lunghezza(X):");
  EXPECT_EQ(step(4).text(stock::kLength), "20.9000");
  EXPECT_TRUE(step(4).visible(block_stock::kWholeModel));
  ASSERT_TRUE(step(4).user_click(block_stock::kToValue));
  EXPECT_TRUE(step(4).enabled(block_stock::kBase));
  ASSERT_TRUE(step(4).user_click(IDC_STEP_BACK));
  EXPECT_EQ(shown(), &step(2));
  // Scale refused: a message and nothing scaled.
  ASSERT_TRUE(step(2).user_click(placement::kScale));
  ASSERT_TRUE(step(2).user_text(placement::kXValue, "0"));
  script.expect_message("Una scala di 0 non è ammessa: il modello non è stato scalato.");
  ASSERT_TRUE(step(2).user_click(placement::kApplyX));
  EXPECT_NEAR(doc().m_maxZ - doc().m_minZ, 4.0, 1e-4);
}

// A block or cylinder leaving less metal around the band than the radius of the job's
// tool (1 mm) is asked about on Next: No stays on step 4, Yes goes on to the tools;
// enough metal, or no tool chosen yet, asks nothing. The band lies flat for 3-D
// milling (x and y +-10.45) and along X for rotary milling (10.45 about X).
TEST_F(WizardStepsUiTest, AStockThinnerThanTheToolsRadiusIsAskedAbout) {
  struct Case {
    double toolDiameter;  // 0: no tool chosen yet
    const char *length, *width;
    std::string question;  // empty: none
  };
  const auto ask = [](const char* field, const char* size) {
    return "\"" + std::string(field) + "\" (" + size +
           " mm) lascia solo 0.900 mm di materiale attorno al modello, meno del raggio dell'utensile (1.000 "
           "mm).\nProseguire comunque?";
  };
  const Case block[] = {
      {2.0, "22.7", "30", ask("Lunghezza(X)", "22.700")},
      {2.0, "30", "22.7", ask("Larghezza(Y)", "22.700")},
      {2.0, "23.1", "23.1", ""},
      {0.0, "20.9", "20.9", ""},
  };
  const Case cylinder[] = {
      {2.0, "22.7", "4", ask("Diametro max.", "22.700")},
      {2.0, "23.1", "4", ""},
  };
  const auto play = [this](const Case& c) {
    SCOPED_TRACE(std::string(c.length) + " x " + c.width);
    ASSERT_EQ(shown(), &step(4));
    doc().m_rotaryTool[0] = testsupport::MakeTestTool({.diameter = c.toolDiameter, .millimetres = true});
    ASSERT_TRUE(step(4).user_text(stock::kLength, c.length));
    ASSERT_TRUE(step(4).user_text(stock::kWidth, c.width));
    const std::size_t before = script.messages().size();
    if (!c.question.empty()) {
      script.answer_message(win::IDNO);
      ASSERT_TRUE(step(4).user_click(IDC_STEP_NEXT));
      ASSERT_EQ(script.messages().size(), before + 1);
      EXPECT_EQ(script.messages().back().text, c.question);
      EXPECT_EQ(shown(), &step(4));
      script.answer_message(win::IDYES);
    }
    ASSERT_TRUE(step(4).user_click(IDC_STEP_NEXT));
    EXPECT_EQ(script.messages().size(), before + (c.question.empty() ? 0 : 2));
    EXPECT_EQ(shown(), &step(12));
    ASSERT_TRUE(step(12).user_click(IDC_STEP_BACK));
  };
  // Millimetres, the band as it is.
  script.answer_message(win::IDNO);
  ASSERT_TRUE(step(1).user_click(model::kMillimetres));
  OpenBand();
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  for (const Case& c : block) play(c);
  ASSERT_TRUE(step(4).user_click(IDC_STEP_BACK));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_BACK));
  ASSERT_TRUE(step(3).user_click(type::kTypeRotary));
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(2).user_text(placement::kYValue, "90"));
  ASSERT_TRUE(step(2).user_click(placement::kApplyY));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(step(4).text(stock::kLabel1), "Diametro max.:");
  for (const Case& c : cylinder) play(c);
}

}  // namespace

namespace {

TEST_F(WizardStepsUiTest, OpeningAnotherModelStartsTheWizardAgain) {
  OpenBand();
  ASSERT_TRUE(step(3).user_click(type::kTypeRotary));
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(4));
  MeshOperation record;
  record.type = MESHOP_ROTARY_TOOL1;
  record.points = MakeRasterPath({});
  doc().m_meshOps[1] = record;
  doc().m_nMeshOps = 1;
  script.answer_file(std::string(KARATOOL_TEST_FIXTURES) + "/dome-binary.stl");
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_OPEN));
  EXPECT_EQ(shown(), &step(1));
  EXPECT_EQ(g_nMachiningType, 0);
  EXPECT_EQ(doc().m_nMeshOps, 0);
  EXPECT_EQ(doc().m_meshOps[1].points, nullptr);
  EXPECT_EQ(step(1).text(model::kFileName), "dome-binary");
  EXPECT_TRUE(step(1).enabled(IDC_STEP1_NEXT));
}

}  // namespace

namespace {

// The steps' small icons: each control shows its picture, and each picture is drawn
// (the outline and at least one other colour on the white ground, over a good part of
// the icon).
TEST_F(WizardStepsUiTest, TheStepsShowTheirSmallIcons) {
  struct Icon {
    int step, control, bitmap;
  } icons[] = {{1, model::kFileIcon, 235},
               {1, model::kMouseIcon, 236},
               {9, calculation::kSafeHeightIcon, 239},
               {9, calculation::kZZeroIcon, 229},
               {10, nc_files::kPostIcon, 238}};
  for (const Icon& icon : icons) {
    EXPECT_EQ(step(icon.step).picture(icon.control), icon.bitmap) << icon.bitmap;
    const ui::BitmapTemplate* bitmap = ui::find_bitmap(icon.bitmap);
    ASSERT_NE(bitmap, nullptr) << icon.bitmap;
    const std::vector<std::uint32_t> pixels = ui::bitmap_pixels(*bitmap);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(bitmap->width) * bitmap->height);
    std::set<std::uint32_t> colours(pixels.begin(), pixels.end());
    const auto drawn = std::count_if(pixels.begin(), pixels.end(),
                                     [&](std::uint32_t p) { return p != pixels.front(); });
    EXPECT_GE(colours.size(), 3u) << icon.bitmap;
    EXPECT_GT(drawn, static_cast<long>(pixels.size() / 5)) << icon.bitmap;
  }
}

}  // namespace
