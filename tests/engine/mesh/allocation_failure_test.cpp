// A mesh pass whose allocations fail, one at a time, wherever they are made: on the
// calling (interface) thread or on a worker. The program's operator new is replaced
// here, so this test program runs alone: it counts the allocations of a pass and fails
// the n-th of them, for every n. The model file's read is failed the same way.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <thread>

#include "engine/mesh/pass_memory.h"
#include "model/stl_file.h"
#include "tests/engine/mesh/mesh_support.h"
#include "tests/support/raster_points.h"

namespace {

std::atomic<bool> g_armed{false};
std::atomic<long> g_count{0}, g_failAt{0};
std::atomic<bool> g_failedOnWorker{false};
std::thread::id g_caller;

void* allocate(std::size_t n) {
  if (g_armed.load(std::memory_order_relaxed)) {
    const long k = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
    if (k == g_failAt.load(std::memory_order_relaxed)) {
      g_failedOnWorker = std::this_thread::get_id() != g_caller;
      throw std::bad_alloc();
    }
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace meshtest;
using P = testsupport::RasterPt;

class AllocationFailureTest : public MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    g_caller = std::this_thread::get_id();
    // The message is recorded with the injection off, as a message box would show it.
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned) {
      g_armed = false;
      messages.emplace_back(text);
      return win::IDOK;
    });
    auto* s = new CStroke;
    AddSquare(*s, -1, -1, 11, 6, 1);
    AddSquare(*s, 3, 1, 6, 3, 1.5f);
    model.push_back(s);
    SetEnvelope(0, 0, 0, 10, 5, 2);
    passInput.rasterPixs = 2;
    passInput.floorZ = 0;
    passInput.passNumber = 1;
    passInput.tolerance = 0.01;  // a fine grid too
    passInput.gridThreads = g_meshEngine.gridThreads = 3;
    doc.m_finishOp.tool = BallTool(0.5);
    doc.m_finishOp.stepover = 1;
    doc.m_finishOp.crosswise = 1;
    doc.m_roughOp = doc.m_finishOp;
    doc.m_roughOp.passes = 3;
  }
  void TearDown() override {
    g_armed = false;
    DeleteStrokes(model);
    MeshFixture::TearDown();
  }
  void GiveRecordAList() {
    doc.FreeMeshOperationPaths();
    g_displayLists.clear();
    doc.m_meshOps[1].points = testsupport::RasterPathOf({{1, 2, 3, 1}});
    doc.m_finishOp.points = doc.m_roughOp.points = doc.m_meshOps[1].points;
  }
  // The pass with its n-th allocation failing (0: none); the allocations it made.
  template <class Pass>
  long Run(Pass pass, long failAt, char* result) {
    GiveRecordAList();
    messages.clear();
    g_bProgressCancel = 0;
    g_failedOnWorker = false;
    g_count = 0;
    g_failAt = failAt;
    g_armed = true;
    *result = pass();
    g_armed = false;
    return g_count;
  }
  template <class Pass>
  void FailEveryAllocation(Pass pass) {
    char result = 0;
    Run(pass, 0, &result);  // the windings, kept for the runs that follow
    const long count = Run(pass, 0, &result);
    ASSERT_EQ(result, 1);
    const std::vector<P> whole = testsupport::RasterPtsOf(doc.m_meshOps[1].points);
    ASSERT_GT(count, 20);
    int failed = 0, onWorker = 0;
    for (long k = 1; k <= count; ++k) {
      const long made = Run(pass, k, &result);
      if (made < k) continue;  // this run allocated less: nothing failed
      const bool worker = g_failedOnWorker;
      if (result == 1) {
        // An allocation the pass can do without (a worker thread not started): the
        // same path, nothing said.
        EXPECT_TRUE(messages.empty()) << "allocation " << k;
        EXPECT_EQ(testsupport::RasterPtsOf(doc.m_meshOps[1].points), whole) << "allocation " << k;
        continue;
      }
      ++failed;
      onWorker += worker ? 1 : 0;
      ASSERT_EQ(messages.size(), 1u) << "allocation " << k;
      EXPECT_TRUE(messages[0].rfind(kPassMemoryRanOut.text, 0) == 0 || messages[0] == kGridAllocFailed.text)
          << "allocation " << k << ": " << messages[0];
      // The record as it was before the pass.
      EXPECT_EQ(testsupport::RasterPtsOf(doc.m_meshOps[1].points), (std::vector<P>{{1, 2, 3, 1}})) << k;
      EXPECT_EQ(g_displayLists.find(ToolpathListId(1)), nullptr) << "allocation " << k;
      EXPECT_FALSE(IsProgressWindowOpen());
      EXPECT_EQ(g_pHeightGrid, nullptr);
    }
    EXPECT_GT(failed, count / 2);
    EXPECT_GT(onWorker, 0);
    EXPECT_GT(failed - onWorker, 0);
    doc.FreeMeshOperationPaths();
  }
  StrokeList model;
};

TEST_F(AllocationFailureTest, FinishingSaysMemoryRanOutWhereverAnAllocationFails) {
  FailEveryAllocation([&] { return CalcFinishPass(doc, model, nullptr, passInput); });
}

TEST_F(AllocationFailureTest, RoughingSaysMemoryRanOutWhereverAnAllocationFails) {
  FailEveryAllocation([&] { return CalcRoughPass(doc, model, nullptr, passInput); });
}

// Reading a model while memory runs out: the program says so and the document stays as
// it was, whichever allocation of the read fails.
TEST_F(AllocationFailureTest, AModelReadThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "karatool-alloc-read.stl";
  {
    std::ofstream out(path, std::ios::binary);
    out << "solid three\n";
    for (int k = 0; k < 3; ++k)
      out << "facet normal 0 0 1\nouter loop\nvertex " << k << " 0 0\nvertex " << k + 1 << " 0 0\nvertex " << k
          << " 1 0\nendloop\nendfacet\n";
    out << "endsolid three\n";
  }
  const std::int32_t facetsBefore = g_nFacetCount, idBefore = g_nextEntityId;
  const std::string name = path.string();
  auto read = [&](long failAt) {
    messages.clear();
    g_count = 0;
    g_failAt = failAt;
    g_armed = true;
    const bool ok = doc.ImportStlFile(name, doc.m_geometry);
    g_armed = false;
    return ok;
  };
  ASSERT_TRUE(read(0));
  const long count = g_count;
  ASSERT_EQ(doc.m_geometry.size(), 1u);
  ASSERT_EQ(doc.m_geometry.front()->m_entities.size(), 3u);
  ASSERT_GT(count, 3);
  DeleteStrokes(doc.m_geometry);
  doc.SetPathName("");
  int refused = 0;
  for (long k = 1; k <= count; ++k) {
    g_nFacetCount = facetsBefore;
    g_nextEntityId = idBefore;
    const bool ok = read(k);
    if (ok) {
      // An allocation the read could do without.
      EXPECT_EQ(doc.m_geometry.size(), 1u) << "allocation " << k;
      DeleteStrokes(doc.m_geometry);
      doc.SetPathName("");
      continue;
    }
    ++refused;
    EXPECT_TRUE(doc.m_geometry.empty()) << "allocation " << k;
    EXPECT_EQ(g_nFacetCount, facetsBefore) << "allocation " << k;
    EXPECT_EQ(g_nextEntityId, idBefore) << "allocation " << k;
    ASSERT_EQ(messages.size(), 1u) << "allocation " << k;
    EXPECT_EQ(messages[0], kStlOutOfMemory.text) << "allocation " << k;
    EXPECT_TRUE(doc.GetPathName().empty()) << "allocation " << k;
    EXPECT_FALSE(IsProgressWindowOpen());
  }
  EXPECT_GT(refused, 0);
  std::filesystem::remove(path);
}

}  // namespace
