// A document with a model loaded from a fixture STL and clean wizard, engine and
// settings state, for the tests of the wizard's passes.
#pragma once

#include <string>

#include "platform/win/display_lists.h"
#include "model/placement.h"
#include "model/stl_file.h"
#include "tests/engine/mesh/mesh_support.h"
#include "wizard/tool_steps.h"

namespace wizardtest {

inline ToolRecord BallTool(const char* description, double radius) {
  ToolRecord t = meshtest::BallTool(radius);
  SetToolText(t.description, description);
  SetToolText(t.feed, "600");
  SetToolText(t.speed, "18000");
  SetToolText(t.toolNumber, "1");
  SetToolText(t.diameterOffset, "1");
  SetToolText(t.lengthOffset, "1");
  t.flutes = 2;
  t.metric = 1;
  t.feedUnits = 1;
  t.feedMode = FEED_PER_MINUTE;
  return t;
}

// A progress window that presses Cancel in the pass whose message is `cancelIn`.
class CancellingProgress : public meshtest::RecordingProgress {
 public:
  void set_message(std::string_view m) override {
    RecordingProgress::set_message(m);
    if (!cancelIn.empty() && m == cancelIn) armed = true;
  }
  void pump() override {
    RecordingProgress::pump();
    if (armed) {
      armed = false;
      cancelIn.clear();
      ProgressCancelPressed();
    }
  }
  std::string cancelIn;
  bool armed = false;
};

class WizardFixture : public meshtest::MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    SetProgressView(&cancelling);
    g_camSettings.RasterPixs = 10;
  }

  // The model on the machine as the placement step leaves it: measured, the floor
  // at its bottom, the top at its top.
  void Load(const std::string& name) {
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/" + name, doc.m_geometry).status, StlStatus::ok);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    g_dFloorZ = doc.m_minZ;
    g_dTopZ = doc.m_maxZ;
  }
  // The band for rotary and ring milling (machining type 1 or 2): its axis along X,
  // the stock a millimetre longer than the band and half a millimetre over it.
  void LoadRingAlongX(int machiningType) {
    DeleteStrokes(doc.m_geometry);
    g_nMachiningType = machiningType;
    Load("band-binary.stl");
    RotateModel(doc.m_geometry, 1, 90.0);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = doc.m_stockRadius + 0.5;
  }
  // The tool step's Next with one or two ball tools.
  void ChooseTools(int tools, const char* stepover1 = "0.5", const char* stepover2 = "0.5", const char* passes = "2") {
    wizard::ToolStepFields f = wizard::RotaryToolStepDefaults();
    wizard::InitToolStep(f);
    wizard::TakeTool(f, 1, BallTool("Sferica 1 mm", 0.5), doc.m_rotaryTool);
    if (tools == 2) {
      wizard::ChooseTwoTools(f);
      wizard::TakeTool(f, 2, BallTool("Sferica 0.6 mm", 0.3), doc.m_rotaryTool);
    }
    f.stepover1 = stepover1;
    f.stepover2 = stepover2;
    f.passes = passes;
    ASSERT_FALSE(wizard::CheckToolStepNext(f).has_value());
    ASSERT_GT(wizard::AppendRotaryRecords(doc, f), 0);
  }

  CancellingProgress cancelling;
};

}  // namespace wizardtest
