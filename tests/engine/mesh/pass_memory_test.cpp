// The memory check before a pass: what the pass will allocate against the smallest of
// the limits on the process, and a message that names what makes the pass large.
#include "engine/mesh/pass_memory.h"

#include <gtest/gtest.h>

#include "platform/win/memory_status.h"
#include "tests/engine/mesh/mesh_support.h"

namespace {

using namespace meshtest;

constexpr std::uint64_t kGB = 1024ull * 1024ull * 1024ull;
constexpr std::uint64_t kNoLimit = std::uint64_t{1} << 47;

class PassMemoryTest : public MeshFixture {
 protected:
  void TearDown() override {
    DeleteStrokes(model);
    win::set_memory_status_hook({});
    MeshFixture::TearDown();
  }
  // A plate at z = 1 over [0, w] x [0, h], in n x n squares.
  void Plate(float w, float h, int n) {
    auto* s = new CStroke;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        AddSquare(*s, w * float(i) / float(n), h * float(j) / float(n), w * float(i + 1) / float(n),
                  h * float(j + 1) / float(n), 1);
    model.push_back(s);
  }
  void Limit(std::uint64_t phys, std::uint64_t virt, std::uint64_t data) {
    win::set_memory_status_hook([=] {
      win::MemoryStatus s;
      s.availPhys = phys;
      s.availVirtual = virt;
      s.availData = data;
      s.availPageFile = phys + 32 * kGB;  // swap is not memory a pass can work in
      return s;
    });
  }
  StrokeList model;
};

TEST_F(PassMemoryTest, AGridOfThirtyGigabytesIsRefusedByTheSmallestLimit) {
  // 1,100 mm square at a stepover of 0.04 and 25 points per mm: 27,501 x 27,501 cells
  // of 40 bytes, 30.25 GB. A flat tool of radius 1 needs no finer grid at the default
  // tolerance (its samples may lie 0.5 sqrt(8 x 1 x 0.001) = 0.045 apart).
  Plate(1100, 1100, 1);
  SetEnvelope(0, 0, 0, 1100, 1100, 2);
  doc.m_finishOp.tool = FlatTool(1);
  doc.m_finishOp.stepover = 0.04;
  passInput.rasterPixs = 25;
  passInput.tolerance = 0.001;
  passInput.passNumber = 1;
  passInput.tool = MakeDropTool(FlatTool(1));
  const PassMemory estimate = EstimatePassMemory(doc, passInput, SWEEP_ROWS, 0.04, model, nullptr, 0, 0);
  EXPECT_NEAR(estimate.grid, 27501.0 * 27501.0 * 40.0, 1.0);
  EXPECT_EQ(estimate.fineGrid, 0.0);
  struct Case {
    const char* limit;
    std::uint64_t phys, virt, data;
  } cases[] = {
      {"available memory", 24 * kGB, kNoLimit, UINT64_MAX},
      {"address space", 64 * kGB, 24 * kGB, UINT64_MAX},
      {"data limit", 64 * kGB, kNoLimit, 24 * kGB},
  };
  for (const Case& c : cases) {
    messages.clear();
    Limit(c.phys, c.virt, c.data);
    EXPECT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 0) << c.limit;
    EXPECT_EQ(g_pHeightGrid, nullptr);
    ASSERT_EQ(messages.size(), 1u) << c.limit;
    EXPECT_EQ(messages[0].rfind(kPassMemoryRefused.text, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find("disponibili 24.0 GB"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("La griglia del percorso"), std::string::npos) << messages[0];
    EXPECT_EQ(doc.m_meshOps[1].points, nullptr);
  }
}

TEST_F(PassMemoryTest, MessageNamesWhatMakesThePassLarge) {
  struct Case {
    const char* cause;
    double cornerRadius;
    float farX;  // a facet there, 0: none
    std::uint64_t limit;
    std::vector<std::string> named;
  } cases[] = {
      // A ball of 0.01 at Tolerance 0.0001 is checked every sqrt(2 x 0.01 x 0.0001) =
      // 0.0014 mm along the rows: the grid along the passes divides each 0.04 mm step 29
      // times, (1500 x 29) x 750 cells of 40 bytes, 1.3 GB over 60 x 60 mm.
      {"tiny corner radius", 0.01, 0, kGB, {"raggio di raccordo dell'utensile (0.01)", "Tolleranza 0.0001"}},
      // One facet a million mm away makes the envelope a million mm wide.
      {"far facet", 0.5, 1e6f, 7 * kGB, {"1 triangoli lontani", "1e+06 x 60"}},
  };
  for (const Case& c : cases) {
    DeleteStrokes(model);
    Plate(60, 60, 20);  // 800 facets
    double maxX = 60;
    if (c.farX > 0) {
      model[0]->m_entities.push_back(FacetEntity(Tri({c.farX, 0, 1}, {c.farX + 1, 0, 1}, {c.farX, 1, 1})));
      maxX = c.farX + 1;
    }
    SetEnvelope(0, 0, 0, maxX, 60, 2);
    doc.m_finishOp.tool = BallTool(c.cornerRadius);
    doc.m_finishOp.stepover = 0.08;
    passInput.rasterPixs = 25;
    passInput.tolerance = 0.0001;
    Limit(c.limit, kNoLimit, UINT64_MAX);
    messages.clear();
    EXPECT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 0) << c.cause;
    ASSERT_EQ(messages.size(), 1u) << c.cause;
    for (const std::string& part : c.named)
      EXPECT_NE(messages[0].find(part), std::string::npos) << c.cause << ": " << messages[0];
  }
}

}  // namespace
