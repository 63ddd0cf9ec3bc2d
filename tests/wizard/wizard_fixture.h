// A document with recorded hooks and messages in a temporary program folder, and the
// steps' forms, for driving the wizard's shared logic headless.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/win/display_lists.h"
#include "tests/model/document_recorder.h"
#include "wizard/mesh_records.h"
#include "wizard/model_step.h"
#include "wizard/placement_step.h"
#include "wizard/step_graph.h"
#include "wizard/stock_steps.h"

namespace testwizard {

inline std::string Fixture(const char* name) { return std::string(KARATOOL_TEST_FIXTURES) + "/" + name; }

class WizardFixture : public testdoc::DocumentFixture {
 protected:
  void SetUp() override {
    DocumentFixture::SetUp();
    doc.OnNewDocument();
    PlacementSetMode(placement, PLACE_TURN);
    TubeStockInit(tube);
  }
  void TearDown() override {
    doc.DeleteContents();
    DocumentFixture::TearDown();
  }

  // Step 1: opens a model file through the dialog.
  bool Open(const std::string& path) {
    hooks.answers.push_back(path);
    return OpenModelFile(doc);
  }
  // Step 3: the machining type and ring style, then Next.
  MachiningTypeNext ChooseType(int type, int ringStyle = RING_ROTARY_ONLY) {
    MachiningTypeInit(typeForm);
    ChooseMachiningType(typeForm, type, ring);
    if (type == MACHINING_RING) ChooseRingStyle(typeForm, ringStyle);
    return MachiningTypeStepNext(doc, typeForm);
  }
  // Step 2: turns the model about an axis.
  void Turn(int axis, double degrees) {
    PlacementSetMode(placement, PLACE_TURN);
    (axis == 0 ? placement.x : axis == 1 ? placement.y : placement.z) = FieldText(degrees);
    ASSERT_TRUE(PlacementApply(doc, placement, axis, kKaratoolWizard));
  }
  int PlaceNext() { return PlacementNext(doc, placement, {block, ring, tube, calculation}); }

  // Every vertex of the model stroke.
  std::vector<geo_point_3f> ModelVertices() const {
    std::vector<geo_point_3f> v;
    for (const CEntity* e : doc.m_geometry.front()->m_entities)
      for (const geo_point_3f& p : e->m_facet.vertex) v.push_back(p);
    return v;
  }
  std::size_t GeneratedFacets() const {
    return doc.m_geometry.size() < 2 ? 0 : doc.m_geometry.back()->m_entities.size();
  }

  CKaratoolDoc doc;
  MachiningTypeForm typeForm;
  PlacementForm placement;
  BlockStockForm block;
  RingStockForm ring;
  TubeStockForm tube;
  CalculationFields calculation;
};

inline double MaxDistance(const std::vector<geo_point_3f>& a, const std::vector<geo_point_3f>& b) {
  double d = a.size() == b.size() ? 0.0 : 1e300;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    d = std::max({d, std::fabs(double(a[i].x) - b[i].x), std::fabs(double(a[i].y) - b[i].y),
                  std::fabs(double(a[i].z) - b[i].z)});
  return d;
}

}  // namespace testwizard
