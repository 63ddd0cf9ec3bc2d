// Shared pieces of the mesh engine tests (and its benchmark): a document with clean
// engine and wizard state, tools, facets, the plain serial drop that the banded one
// must match bit for bit, and a progress window that records and can press Cancel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/height_grid.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/raster_pass.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "platform/win/progress.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "tests/engine/mesh/reference_fill.h"
#include "tests/support/clean_mesh.h"
#include "tests/support/clean_model.h"
#include "tests/support/tool_records.h"

namespace meshtest {

inline ToolRecord Tool(double bodyRadius, double cornerRadius, double angle = 0.0, double tipRadius = -1.0) {
  return testsupport::MakeTestTool({.diameter = 2 * bodyRadius,
                                    .tipRadius = tipRadius,
                                    .cornerRadius = cornerRadius,
                                    .angle = angle});
}
inline ToolRecord BallTool(double r) { return Tool(r, r); }
inline ToolRecord FlatTool(double r) { return Tool(r, 0.0); }
inline ToolRecord BullNoseTool(double r, double corner) { return Tool(r, corner); }

inline FacetGeometry Tri(geo_point_3f a, geo_point_3f b, geo_point_3f c, geo_point_3f n = {0, 0, 1}) {
  FacetGeometry g;
  g.vertex[0] = a;
  g.vertex[1] = b;
  g.vertex[2] = c;
  g.normal = n;
  return g;
}

inline CEntity* FacetEntity(const FacetGeometry& g) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_FACET;
  e->m_facet = g;
  e->SetFacetBox();
  return e;
}

// The square [x0, x1] x [y0, y1] at height z as two counter-clockwise facets.
inline void AddSquare(CStroke& s, float x0, float y0, float x1, float y1, float z) {
  s.m_entities.push_back(FacetEntity(Tri({x0, y0, z}, {x1, y0, z}, {x1, y1, z})));
  s.m_entities.push_back(FacetEntity(Tri({x0, y0, z}, {x1, y1, z}, {x0, y1, z})));
}

inline std::vector<FacetGeometry> FacetsOf(const StrokeList& strokes) {
  std::vector<FacetGeometry> out;
  for (const CStroke* s : strokes)
    for (const CEntity* e : s->m_entities)
      if (e->m_kind == ENTITY_FACET) out.push_back(e->m_facet);
  return out;
}

// A progress window that records what it shows; pressing Cancel at the n-th pump.
class RecordingProgress : public ProgressView {
 public:
  bool open() override {
    ++opened;
    return true;
  }
  void close() override { ++closed; }
  void set_caption(std::string_view c) override { caption = c; }
  void set_file(std::string_view, bool) override {}
  void set_message(std::string_view m) override { message = m; }
  void set_percent(int p, std::string_view) override {
    percents.push_back(p);
    percentMessages.push_back(message);
  }
  void pump() override {
    ++pumps;
    pumpMessages.push_back(message);
    if (onPump) onPump();
    if (cancelAt > 0 && pumps == cancelAt) ProgressCancelPressed();
  }
  std::function<void()> onPump;
  int opened = 0, closed = 0, pumps = 0, cancelAt = 0;
  std::string caption, message;
  std::vector<int> percents;
  std::vector<std::string> percentMessages;  // the message shown with each percentage
  std::vector<std::string> pumpMessages;
};

class MeshFixture : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    g_bProgressCancel = 0;
    g_displayLists.clear();
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned) {
      messages.emplace_back(text);
      return win::IDOK;
    });
    SetProgressView(&progress);
    passInput = MeshPassInput::Current();
  }
  void TearDown() override {
    CloseProgressWindow();
    SetProgressView(nullptr);
    win::set_message_box_hook({});
    CleanStateTest::TearDown();
    g_bProgressCancel = 0;
  }
  void SetEnvelope(double minX, double minY, double minZ, double maxX, double maxY, double maxZ) {
    doc.SetExtents(minX, minY, minZ, maxX, maxY, maxZ, doc.m_stockRadius);
  }
  // The working tool and the engine's shape for it, as a pass would set them.
  DropTool UseTool(const ToolRecord& t, int shape) {
    doc.m_machTool = t;
    g_nToolShape = shape;
    return MakeDropTool(t);
  }

  CKaratoolDoc doc;
  // What the passes of a test read: the starting values of the wizard, the engine and
  // the settings, for the test to change.
  MeshPassInput passInput;
  RecordingProgress progress;
  std::vector<std::string> messages;
};

// A mesh driver run as the wizard's calculation runs it, on the record of the values
// as they stand now; `left`, when given, gets the record as the driver left it.
template <class Driver>
char RunDriver(Driver driver, CKaratoolDoc& doc, MeshPassInput* left = nullptr) {
  MeshPassInput in = MeshPassInput::Current();
  const char ok = driver(doc, in);
  if (left) *left = in;
  return ok;
}

}  // namespace meshtest
