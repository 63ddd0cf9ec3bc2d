/*
 * Drives a document through construction, reset, picking, file opening, saving, view and machine
 * commands, and checks its state together with the hook calls it makes. Dialog answers are queued
 * before a command runs; afterwards the tests read the recorded calls, requests and message texts.
 * Entity and group counters, display lists and settings are globals, so several tests give them
 * odd values first to prove that the document resets them. File tests write small STL and model
 * files into the fixture's temporary folder. Many checks compare stroke pointers, which shows
 * whether an object was kept, borrowed or replaced.
 */
#include "model/document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win/display_lists.h"
#include "platform/win/launch.h"
#include "tests/model/bytes.h"
#include "tests/model/document_recorder.h"
#include "tests/support/raster_points.h"
#include "tests/model/write_limit.h"

namespace {

using testbytes::f32;
using testbytes::le32;
using namespace testdoc;

// A binary STL file of `facets` triangles of which the file holds `present`.
std::string binary_stl(std::uint32_t facets, std::uint32_t present) {
  // A binary STL starts with an 80-byte header and a 32-bit facet count, and each facet takes 50
  // bytes. With facets = 5 and present = 2 the file has 184 bytes where its count calls for 334,
  // which makes it a cut file.
  std::string b(80, ' ');
  b += le32(facets);
  for (std::uint32_t i = 0; i < present; ++i) {
    // The normal is (0, 0, 1) and the corners are (0, 0, 0), (1, 0, 0) and (0, 1, i). Two facets
    // therefore span 1 in X, Y and Z, which the measuring checks rely on.
    for (float v : {0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, static_cast<float>(i)}) b += f32(v);
    // The two attribute bytes that close each facet record.
    b += "  ";
  }
  return b;
}

using DocumentTest = DocumentFixture;

TEST_F(DocumentTest, ConstructionSetsTheGlobalsAndDefaults) {
  // The globals get values other than the defaults, so the checks below pass only if the
  // constructor sets them.
  g_nextEntityId = 50;
  g_nextGroupNumber = 7;
  g_bNoGroupedPicks = 1;
  g_szCommandPrompt = "Line: ";
  {
    CKaratoolDoc doc;
    EXPECT_EQ(g_pDoc, &doc);
    EXPECT_EQ(g_nextEntityId, 0);
    EXPECT_EQ(g_nextGroupNumber, 1);
    EXPECT_EQ(g_bNoGroupedPicks, 0);
    EXPECT_EQ(g_szCommandPrompt, "Command: ");
    EXPECT_EQ(doc.m_formatMarker, 0.1);
    EXPECT_EQ(doc.m_scale, 1.0);
    EXPECT_EQ(doc.m_bShowModel, 1);
    // The flags are 0 or 1, so a sum of 0 means that each is off.
    EXPECT_EQ(doc.m_bShowStock + doc.m_bShowToolpath + doc.m_bShowSimulation + doc.m_bShowUnwrapped, 0);
    EXPECT_EQ(doc.m_nMeshOps, 0);
    for (const MeshOperation& m : doc.m_meshOps) EXPECT_EQ(m.points, nullptr);
    for (const RasterPath& l : doc.m_toolpathPoints) EXPECT_EQ(l, nullptr);
  }
  // Leaving the block destroyed the document, which must also withdraw the global pointer to
  // itself.
  EXPECT_EQ(g_pDoc, nullptr);
}

TEST_F(DocumentTest, NewDocumentEmptiesAndShowsStepOne) {
  CKaratoolDoc doc;
  doc.m_geometry.push_back(StrokeOf({Line(0, 0, 1, 1)}));
  // The operation gets a parameter so that the reset has nested contents to release.
  doc.AddOperation()->m_params.push_back(new CParameter(1, 1));
  doc.m_scale = 3;
  doc.m_rotX = 20;
  doc.m_panX = 4;
  doc.m_bShowStock = doc.m_bShowToolpath = doc.m_bShowUnwrapped = 1;
  g_nextEntityId = 9;
  g_nextGroupNumber = 4;
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(g_nextEntityId, 0);
  EXPECT_EQ(g_nextGroupNumber, 1);
  EXPECT_TRUE(doc.m_geometry.empty());
  EXPECT_TRUE(doc.m_operations.empty());
  EXPECT_EQ(doc.m_scale, 1.0);
  EXPECT_EQ(doc.m_rotX, 0);
  EXPECT_EQ(doc.m_panX, 0);
  EXPECT_EQ(doc.m_header[0], 8000);
  EXPECT_EQ(doc.m_header[1], 8000);
  EXPECT_EQ(doc.m_bShowStock + doc.m_bShowToolpath + doc.m_bShowUnwrapped, 0);
  EXPECT_EQ(doc.m_startDist, 0.1);  // the settings were read
  // The tree is cleared before the display is reset, and the step view is shown last.
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"clear_operation_tree", "reset_display", "show_step_view 1"}));
}

TEST_F(DocumentTest, OpenDocumentResetsAndRunsTheViewsImport) {
  CKaratoolDoc doc;
  doc.m_geometry.push_back(StrokeOf({Line(0, 0, 1, 1)}));
  doc.AddOperation();
  g_nextGroupNumber = 5;
  // The path does not exist and is not needed: the document only resets itself and hands over to
  // the import hook. The result is true although the hook returns false.
  EXPECT_TRUE(doc.OnOpenDocument("/nowhere/ignored.mdl"));
  EXPECT_TRUE(doc.m_geometry.empty());
  EXPECT_TRUE(doc.m_operations.empty());
  EXPECT_EQ(g_nextGroupNumber, 1);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"clear_operation_tree", "import_stl"}));
}

TEST_F(DocumentTest, HitTestCrossScalesWithTheView) {
  // A vertical line at x = 2 is reached by the cross of half-size 4 / scale.
  struct Case {
    double x, scale;
    // At scale 2 the cross reaches 2, so from x = 0.5 it gets to 2.5 and hits, from -0.5 only to
    // 1.5. At scale 1 it reaches 4: -1.9 gets to 2.1, -2.1 to 1.9. At scale 1000 the reach is
    // 0.004, and 1.9 stays short of the line.
    bool hit;
  } cases[] = {{0.5, 2.0, true}, {-0.5, 2.0, false}, {-1.9, 1.0, true}, {-2.1, 1.0, false}, {1.9, 1000, false}};
  std::unique_ptr<CEntity> line(Line(2, -5, 2, 5));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(line->HitTest(c.x, 0, c.scale), c.hit);
  }
  std::unique_ptr<CEntity> facet(Facet(0, 0));
  // Facets are not picked by the cross, even with the point inside the triangle.
  EXPECT_FALSE(facet->HitTest(0, 0, 1));
  EXPECT_FALSE(line->HitTest(2, 0, 0));  // no view scale, no cross
}

TEST_F(DocumentTest, HitTestOfArcsFollowsTheirSense) {
  // Upper half circle of radius 10 about the origin: counter-clockwise from (10, 0)
  // to (-10, 0), or clockwise from (-10, 0) to (10, 0). Neither reaches (0, -10).
  for (int sense : {1, 0}) {
    SCOPED_TRACE(sense);
    std::unique_ptr<CEntity> arc(sense ? Arc({10, 0}, {-10, 0}, {0, 0}, 1) : Arc({-10, 0}, {10, 0}, {0, 0}, 0));
    EXPECT_TRUE(arc->HitTest(0, 10, 1));
    // The point lies on the full circle but on the half that is not drawn, so a test of the radius
    // alone would hit here.
    EXPECT_FALSE(arc->HitTest(0, -10, 1));
    // The cross reaches 4 from the centre and the arc is 10 away.
    EXPECT_FALSE(arc->HitTest(0, 0, 1));
  }
}

TEST_F(DocumentTest, FindStrokeAtReturnsTheFirstInListOrder) {
  CKaratoolDoc doc;
  // The mesh comes first in the list and covers the origin, yet must be passed over because it
  // holds only facets.
  CStroke* mesh = StrokeOf({Facet(0, 0)});
  // The line through the origin is the second entity, so the search has to look beyond the first
  // one of a stroke.
  CStroke* first = StrokeOf({Line(5, 5, 6, 6), Line(-1, 0, 1, 0)}, "first");
  CStroke* second = StrokeOf({Line(0, -1, 0, 1)}, "second");
  CStroke* third = StrokeOf({Line(10, -1, 10, 1)}, "third");
  for (CStroke* s : {mesh, first, second, third}) doc.m_geometry.push_back(s);
  EXPECT_EQ(doc.FindStrokeAt(0, 0, 1), first);  // first and second both pass the point
  EXPECT_EQ(doc.FindStrokeAt(10, 0, 1), third);
  EXPECT_EQ(doc.FindStrokeAt(50, 50, 1), nullptr);
}

TEST_F(DocumentTest, SelectInWindowTakesWholeLinesAndArcBoxes) {
  CKaratoolDoc doc;
  CEntity* inside = Line(1, 1, 2, 2);
  CEntity* crossing = Line(1, 1, 20, 1);
  // Chord from (4, 5) to (6, 5) inside the window; the bulge of the long way round
  // leaves it, the short arc over the top stays in.
  CEntity* shortArc = Arc({6, 5}, {4, 5}, {5, 5}, 1);
  // Counter-clockwise from (4, 5) this arc runs through (5, 4), below the window's lower edge at
  // 4.5. Its end points alone lie inside, so the box must include the bulge.
  CEntity* longArc = Arc({4, 5}, {6, 5}, {5, 5}, 1);
  CEntity* clockwiseShort = Arc({4, 5}, {6, 5}, {5, 5}, 0);  // the short arc again, drawn the other way
  CEntity* facet = Facet(5, 5);
  CStroke* a = StrokeOf({inside, crossing});
  CStroke* b = StrokeOf({shortArc, longArc, clockwiseShort, facet});
  doc.m_geometry.push_back(a);
  doc.m_geometry.push_back(b);
  // The window from y 4.5 to 6.5 holds the upper half of the circle of radius 1
  // about (5, 5) but not its lower half; corners in any order select the same.
  using Corners = std::pair<geo_point_2d, geo_point_2d>;
  for (const Corners& w : {Corners{{0, 4.5}, {10, 6.5}}, Corners{{10, 6.5}, {0, 4.5}}, Corners{{0, 6.5}, {10, 4.5}}}) {
    // Every selected entity comes back in a new stroke of its own, even when several come from the
    // same stroke of the drawing.
    StrokeList out;
    ASSERT_TRUE(doc.SelectInWindow(w.first, w.second, out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->m_entities[0], shortArc);
    EXPECT_EQ(out[1]->m_entities[0], clockwiseShort);
    for (CStroke* s : out) {
      EXPECT_EQ(s->m_bClosed, 0);
      EXPECT_EQ(s->m_nGroup, 0);
      EXPECT_TRUE(s->m_strName.empty());
      EXPECT_EQ(s->m_entities.size(), 1u);
      // The new stroke only borrows its entity, which still belongs to the drawing. An ordinary
      // delete could free the entity a second time when the document goes.
      DeleteBorrowingStroke(s);
    }
    EXPECT_EQ(b->m_entities.size(), 4u);
  }
  StrokeList lines;
  // The crossing line starts inside this window but ends at x = 20, so it is left out.
  EXPECT_TRUE(doc.SelectInWindow({0, 0}, {3, 3}, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->m_entities[0], inside);
  // Corners given the other way round select the same.
  StrokeList swapped;
  EXPECT_TRUE(doc.SelectInWindow({3, 0}, {0, 3}, swapped));
  ASSERT_EQ(swapped.size(), 1u);
  EXPECT_EQ(swapped[0]->m_entities[0], inside);
  DeleteBorrowingStroke(lines[0]);
  DeleteBorrowingStroke(swapped[0]);
  StrokeList none;
  // Nothing selected is reported as false.
  EXPECT_FALSE(doc.SelectInWindow({100, 100}, {200, 200}, none));
}

TEST_F(DocumentTest, FreeMeshOperationPathsFreesSharedListsOnce) {
  CKaratoolDoc doc;
  doc.m_nMeshOps = 3;
  // The slots in use count from 1, so the loop fills 1 to 3 and leaves slot 0 alone.
  for (int i = 1; i <= 3; ++i) doc.m_meshOps[i].points = testsupport::BlankRasterPath(std::size_t(i));
  doc.m_toolpathPoints[1] = doc.m_meshOps[2].points;  // shared with slot 2
  doc.m_toolpathPoints[0] = testsupport::BlankRasterPath(4);
  // The copy takes over slot 3's pointer, so the finish operation shares that list too. In all
  // there are four distinct lists to free: those of slots 1 to 3 and toolpath 0.
  doc.m_finishOp = doc.m_meshOps[3];
  doc.FreeMeshOperationPaths();
  EXPECT_EQ(doc.m_nMeshOps, 0);
  for (const MeshOperation& m : doc.m_meshOps) EXPECT_EQ(m.points, nullptr);
  for (const RasterPath& l : doc.m_toolpathPoints) EXPECT_EQ(l, nullptr);
  // A shared pointer has to be cleared in each holder, otherwise it would still point at a freed
  // list.
  EXPECT_EQ(doc.m_finishOp.points, nullptr);
  // The sanitizer build reports a leak or a second delete if the rule is broken.
}

TEST_F(DocumentTest, DeleteContentsLeavesNoReferenceToAFreedStroke) {
  CKaratoolDoc doc;
  CStroke* drawn = StrokeOf({Line(0, 0, 1, 0)});
  doc.m_geometry.push_back(drawn);
  CStroke* fixture = StrokeOf({Facet(0, 0)});
  doc.m_fixture.push_back(fixture);
  COperation* op = doc.AddOperation();
  op->m_geometryRefs.push_back(drawn);
  // An operation can refer to strokes of the fixture as well as of the drawing, and both kinds of
  // reference must be dropped.
  op->m_geometryRefs.push_back(fixture);
  op->m_strokes.push_back(StrokeOf({Line(0, 0, 2, 0)}));
  doc.DeleteContents();
  EXPECT_TRUE(doc.m_geometry.empty());
  EXPECT_TRUE(doc.m_fixture.empty());
  ASSERT_EQ(doc.m_operations.size(), 1u);  // operations stay
  EXPECT_TRUE(op->m_geometryRefs.empty());
  // Strokes in m_strokes belong to the operation itself, so emptying the document does not touch
  // them.
  EXPECT_EQ(op->m_strokes.size(), 1u);
}

TEST_F(DocumentTest, AStrokeLeavingTheDrawingLeavesEveryOperation) {
  CKaratoolDoc doc;
  CStroke* a = StrokeOf({Line(0, 0, 1, 0)});
  CStroke* b = StrokeOf({Line(0, 1, 1, 1)});
  doc.m_geometry.push_back(a);
  doc.m_geometry.push_back(b);
  COperation* op1 = doc.AddOperation();
  COperation* op2 = doc.AddOperation();
  op1->m_geometryRefs.push_back(a);
  op1->m_geometryRefs.push_back(b);
  op2->m_geometryRefs.push_back(a);
  EXPECT_TRUE(doc.RemoveStroke(a));
  // A stroke that is no longer in the drawing is reported with false and changes nothing.
  EXPECT_FALSE(doc.RemoveStroke(a));
  ASSERT_EQ(op1->m_geometryRefs.size(), 1u);
  EXPECT_EQ(op1->m_geometryRefs[0], b);
  EXPECT_TRUE(op2->m_geometryRefs.empty());
  ASSERT_EQ(doc.m_geometry.size(), 1u);
  // RemoveStroke takes the stroke out of the lists without freeing it, so the caller must delete
  // it.
  delete a;
}

TEST_F(DocumentTest, SetExtentsStoresAndRefitsTheViews) {
  CKaratoolDoc doc;
  doc.SetExtents(-1, -2, -3, 4, 5, 6, 7);
  EXPECT_EQ(doc.m_minX, -1);
  EXPECT_EQ(doc.m_minY, -2);
  EXPECT_EQ(doc.m_minZ, -3);
  EXPECT_EQ(doc.m_maxX, 4);
  EXPECT_EQ(doc.m_maxY, 5);
  EXPECT_EQ(doc.m_maxZ, 6);
  EXPECT_EQ(doc.m_stockRadius, 7);
  // Storing new extents refits the views exactly once.
  EXPECT_EQ(hooks.calls, std::vector<std::string>{"fit_standard_views"});
}

TEST_F(DocumentTest, ConvertUnitsConvertsTheRunningTool) {
  CKaratoolDoc doc;
  // g_units names the unit to convert to and has to be set before the call: 0.0625 times 25.4
  // gives 1.5875.
  g_units = UNITS_MM;
  doc.m_machTool.bodyRadius = 0.0625;
  doc.ConvertUnits();
  EXPECT_DOUBLE_EQ(doc.m_machTool.bodyRadius, 1.5875);
}

// ---- File Open

class FileOpenTest : public DocumentFixture {
 protected:
  // Prepares one readable and one cut STL file and a document with a model, an operation that
  // refers to it and used counters, so that both a wrongly reset and a wrongly kept state show up.
  void SetUp() override {
    DocumentFixture::SetUp();
    good = dir.file("ring.stl");
    bad = dir.file("broken.stl");
    testsupport::write_bytes(good, binary_stl(2, 2));
    // The header promises five facets and the file ends after two, so reading fails only after it
    // has begun well.
    testsupport::write_bytes(bad, binary_stl(5, 2));
    doc = std::make_unique<CKaratoolDoc>();
    model = StrokeOf({Facet(0, 0), Facet(1, 1), Facet(2, 2)}, "old model");
    doc->m_geometry.push_back(model);
    op = doc->AddOperation();
    op->m_geometryRefs.push_back(model);
    // The counters are set after the document is built, because its constructor resets them.
    g_nextEntityId = 3;
    g_nextGroupNumber = 4;
    hooks.calls.clear();
  }
  void TearDown() override {
    doc.reset();
    DocumentFixture::TearDown();
  }
  // The stroke is compared by address, so a model that was freed and rebuilt with equal contents
  // would not pass as unchanged.
  void expect_unchanged() {
    ASSERT_EQ(doc->m_geometry.size(), 1u);
    EXPECT_EQ(doc->m_geometry[0], model);
    EXPECT_EQ(model->m_entities.size(), 3u);
    ASSERT_EQ(doc->m_operations.size(), 1u);
    EXPECT_EQ(g_nextEntityId, 3);
    EXPECT_EQ(g_nextGroupNumber, 4);
  }

  std::string good, bad;
  std::unique_ptr<CKaratoolDoc> doc;
  CStroke* model = nullptr;
  COperation* op = nullptr;
};

TEST_F(FileOpenTest, DismissedDialogChangesNothing) {
  hooks.answers = {""};
  doc->OnCommand(ID_FILE_OPEN);
  expect_unchanged();
  // STL first, or a model file saved before.
  EXPECT_EQ(hooks.calls,
            std::vector<std::string>{"ask_open_file STL File (*.stl)|*.stl|Karatool Files (*.mdl)|*.mdl||"});
  // The default extension matches the first filter entry.
  EXPECT_EQ(hooks.requests[0].default_ext, "stl");
}

TEST_F(FileOpenTest, FailedLoadChangesNothing) {
  // A model file is read by the model file reader: a wrong marker, a cut file, none there.
  const std::string wrongMarker = dir.file("other.mdl"), cut = dir.file("cut.MDL");
  // Eight marker bytes and 56 more make 64, the size of a saved empty model, so the length is not
  // what makes this file fail.
  testsupport::write_bytes(wrongMarker, std::string("\x9a\x99\x99\x99\x99\x99\xc9\x3f", 8) + std::string(56, '\0'));
  testsupport::write_bytes(cut, std::string("\x9a\x99\x99\x99\x99\x99\xb9\x3f", 8) + std::string(20, '\0'));
  for (const std::string& path : {bad, dir.file("missing.stl"), wrongMarker, cut, dir.file("missing.mdl")}) {
    SCOPED_TRACE(path);
    hooks.answers = {path};
    // Messages are cleared in each round, so the count of 1 belongs to this path alone.
    messages.clear();
    doc->OnFileOpen();
    expect_unchanged();
    EXPECT_EQ(messages.size(), 1u);  // the reader said why
  }
}

TEST_F(FileOpenTest, OpenReplacesTheModel) {
  hooks.answers = {good};
  doc->OnFileOpen();
  ASSERT_EQ(doc->m_geometry.size(), 1u);
  const CStroke* loaded = doc->m_geometry[0];
  EXPECT_NE(loaded->m_strName, "old model");
  ASSERT_EQ(loaded->m_entities.size(), 2u);
  EXPECT_EQ(loaded->m_entities[0]->m_id, 1);  // ids start again
  // The counter holds the last id given: reset to 0, it reaches 2 after two facets with ids 1 and
  // 2.
  EXPECT_EQ(g_nextEntityId, 2);
  EXPECT_EQ(g_nextGroupNumber, 1);
  EXPECT_TRUE(doc->m_operations.empty());
  EXPECT_EQ(doc->m_header[0], 8000);
  EXPECT_EQ(doc->m_bModelLoaded, 1);
  EXPECT_EQ(doc->GetPathName(), good);
  // An STL file is not a model file, so no model path is set and the next Save has to ask for a
  // name.
  EXPECT_TRUE(doc->GetModelPath().empty());
  // The new model is drawn and measured (its two facets span the unit cube).
  EXPECT_EQ(g_displayLists.find(LIST_MODEL)->triangle_count(), 2u);
  EXPECT_EQ(doc->m_maxZ, 1.0);
  // Resetting the old document leaves calls of its own in front, so only the last two, which come
  // from measuring the new model, are compared.
  const std::vector<std::string> last(hooks.calls.end() - 2, hooks.calls.end());
  EXPECT_EQ(last, (std::vector<std::string>{"show_model_size X: 1.0000 Y: 1.0000 Z: 1.0000", "fit_standard_views"}));
}

TEST_F(FileOpenTest, OpenStlFileTakesBackOnlyWhatAFailedReadAdded) {
  // Into the drawing: a failed read leaves the drawing as it was.
  hooks.answers = {bad};
  // The return value tells that nothing was loaded; the old model, its operation and the counters
  // must all survive.
  EXPECT_FALSE(doc->OpenStlFile(doc->m_geometry));
  expect_unchanged();
  // In the wizard's append mode the facets go into the first stroke; a failure
  // removes only them.
  g_bStlAppend = 1;
  hooks.answers = {bad};
  EXPECT_FALSE(doc->OpenStlFile(doc->m_geometry));
  expect_unchanged();
  hooks.answers = {good};
  EXPECT_TRUE(doc->OpenStlFile(doc->m_geometry));
  // The three old facets stay and the two from the file are added to the same stroke.
  EXPECT_EQ(model->m_entities.size(), 5u);
  EXPECT_EQ(doc->GetPathName(), good);
  hooks.answers = {""};
  EXPECT_FALSE(doc->OpenStlFile(doc->m_geometry));
  EXPECT_EQ(model->m_entities.size(), 5u);
}

// ---- Saving

TEST_F(DocumentTest, SaveWithoutAModelFileAsksAndNeverWritesOverTheStl) {
  CKaratoolDoc doc;
  const std::string stl = dir.file("ring.stl");
  testsupport::write_bytes(stl, binary_stl(1, 1));
  // The document now looks like one opened from an STL file: it has a path name but no model path.
  doc.SetPathName(stl);
  // Dismissed: nothing written.
  hooks.answers = {""};
  // The command's own result is not decisive here; what counts is that a dismissed dialog leaves
  // the model path empty.
  EXPECT_FALSE(doc.OnCommand(ID_FILE_SAVE) && !doc.GetModelPath().empty());
  ASSERT_EQ(hooks.requests.size(), 1u);
  EXPECT_EQ(hooks.requests[0].filter, "Karatool Files (*.mdl)|*.mdl||");
  // The suggested name is that of the STL with its extension exchanged, in the STL's own folder.
  EXPECT_EQ(hooks.requests[0].file_name, "ring.mdl");
  EXPECT_EQ(hooks.requests[0].folder, dir.path().string());
  EXPECT_TRUE(doc.GetModelPath().empty());
  // The user picks the STL file itself: the model goes next to it with ".mdl".
  hooks.answers = {stl};
  EXPECT_TRUE(doc.OnFileSave());
  // The extension is added, not exchanged: ring.stl becomes ring.stl.mdl, and the STL keeps its
  // bytes.
  EXPECT_EQ(doc.GetModelPath(), stl + ".mdl");
  EXPECT_EQ(testsupport::read_bytes(stl), binary_stl(1, 1));
  EXPECT_EQ(testsupport::read_bytes(stl + ".mdl").size(), 64u);
  // From now on Save writes the model file without asking.
  hooks.requests.clear();
  // No answer is queued, so a dialog here would count as dismissed and the save would fail.
  EXPECT_TRUE(doc.OnFileSave());
  EXPECT_TRUE(hooks.requests.empty());
  // Save As asks again.
  hooks.answers = {dir.file("other.MDL")};
  EXPECT_TRUE(doc.OnCommand(ID_FILE_SAVE_AS));
  // An extension in capitals counts as ".mdl", so none is added.
  EXPECT_EQ(doc.GetModelPath(), dir.file("other.MDL"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentTest, FailedSaveKeepsTheOldFile) {
  CKaratoolDoc doc;
  // Twenty strokes are there to take the model file past the limit of 1000 bytes set below, so
  // that writing breaks off part way.
  for (int i = 0; i < 20; ++i) doc.m_geometry.push_back(StrokeOf({Line(i, 0, i, 1)}));
  const std::string path = dir.file("model.mdl");
  testsupport::write_bytes(path, "old");
  bool saved;
  {
    // The limit holds only inside this block, so it is lifted before the old file is read back.
    testsupport::FileSizeLimit limit(1000);
    saved = doc.OnSaveDocument(path);
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(testsupport::read_bytes(path), "old");
  EXPECT_FALSE(doc.OnSaveDocument(dir.file("no/such/folder/model.mdl")));
  // One message for the write that broke off and one for the folder that does not exist.
  EXPECT_EQ(messages, std::vector<std::string>(2, "Impossibile salvare il file Karatool.|16"));
  EXPECT_TRUE(doc.GetModelPath().empty());
  // Only model.mdl is left in the folder; a leftover from the failed write would make the count 2.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// ---- View commands

TEST_F(DocumentTest, ZoomInThenOutReturnsTheScale) {
  CKaratoolDoc doc;
  doc.m_scale = 1.7;
  doc.OnCommand(ID_ZOOM_IN);
  EXPECT_DOUBLE_EQ(doc.m_scale, 1.7 * 1.15);
  doc.OnCommand(ID_ZOOM_OUT);
  // Multiplying by 1.15 and dividing again may differ in the last digits, hence the tolerance.
  EXPECT_NEAR(doc.m_scale, 1.7, 1e-12);
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{"clear_drag_state", "repaint", "clear_drag_state", "repaint"}));
}

// A standard view passes its angles to the view transform and leaves the document's own rotation
// at 0. Scale and pan are reset first, so the transform receives scale 1 although the document
// stood at 2.
TEST_F(DocumentTest, StandardViewsPutTheirOrientationInTheMatrix) {
  struct Case {
    int command, view;
    const char* transform;
  } cases[] = {
      {ID_VIEW_TOP, 0, "apply_view_transform 0 0 0 1"},
      {ID_VIEW_FRONT, 1, "apply_view_transform -90 0 0 1"},
      {ID_VIEW_SIDE, 2, "apply_view_transform -90 0 -90 1"},
      {ID_VIEW_ISOMETRIC, 3, "apply_view_transform -60 0 30 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    CKaratoolDoc doc;
    doc.m_scale = 2;
    doc.m_panX = doc.m_panY = 3;
    hooks.calls.clear();
    doc.OnCommand(c.command);
    const std::string v = std::to_string(c.view);
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"clear_drag_state", "restore_fitted_extents " + v, "set_view_type " + v,
                                        "setup_view_projection", c.transform, "update_all_views"}));
    EXPECT_EQ(doc.m_scale, 1.0);
    EXPECT_EQ(doc.m_panX + doc.m_panY, 0);
    // The angles of the front, side and isometric views add up to -90, -180 and -30, so one left
    // in the document would not cancel out in this sum.
    EXPECT_EQ(doc.m_rotX + doc.m_rotY + doc.m_rotZ, 0);
  }
}

// Unlike the standard view commands, Zoom All keeps the angles in the document's rotation, calls
// no view transform and does not set the view type. It reads the type from the hook, which is why
// the test sets viewType first.
TEST_F(DocumentTest, ZoomAllTakesTheAnglesOfTheViewType) {
  struct Case {
    int view;
    double x, y, z;
  } cases[] = {{0, 0, 0, 0}, {1, -90, 0, 0}, {2, -90, 0, -90}, {3, -60, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    CKaratoolDoc doc;
    hooks.viewType = c.view;
    doc.m_scale = 4;
    doc.m_panY = 2;
    hooks.calls.clear();
    doc.OnCommand(ID_ZOOM_ALL);
    EXPECT_EQ(doc.m_rotX, c.x);
    EXPECT_EQ(doc.m_rotY, c.y);
    EXPECT_EQ(doc.m_rotZ, c.z);
    EXPECT_EQ(doc.m_scale, 1.0);
    EXPECT_EQ(doc.m_panY, 0);
    EXPECT_EQ(hooks.calls,
              (std::vector<std::string>{"clear_drag_state", "restore_fitted_extents " + std::to_string(c.view),
                                        "setup_view_projection", "repaint"}));
  }
}

// ---- Machine files

class LaunchRecorder {
 public:
  // Replaces the program launcher, so no process is started. The argument list is kept as passed,
  // and ok decides the result the document sees.
  LaunchRecorder() {
    win::set_launch_hook([this](const std::vector<std::string>& argv, std::string*) {
      launched.push_back(argv);
      return ok;
    });
  }
  // The hook captures this and must be removed before the recorder goes out of scope.
  ~LaunchRecorder() { win::set_launch_hook({}); }
  std::vector<std::vector<std::string>> launched;
  bool ok = true;
};

// Sets or, with a null value, removes an environment variable for the length of a scope and then
// restores the earlier state. The name is kept as a pointer and has to outlive the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer from getenv may become invalid once the
    // variable is changed.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvVar() {
    // An empty optional means that the variable did not exist before, which is different from an
    // empty value.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(DocumentTest, MacroEditorGetsAnArgumentListNeverAShell) {
  CKaratoolDoc doc;
  // The name holds blanks, a semicolon and a dollar sign, which a shell would split or expand. It
  // must arrive unchanged as one argument.
  const std::string macro = dir.file("Post Processors/a b; rm -rf $HOME.mac");
  struct Case {
    const char* visual;
    const char* editor;
    // VISUAL goes before EDITOR, and xdg-open is used when neither is set. The value is split at
    // blanks: two in a row give no empty argument, and a value of blanks alone counts as unset.
    std::vector<std::string> argv;
  } cases[] = {
      {nullptr, nullptr, {"xdg-open", macro}},
      {nullptr, "nano", {"nano", macro}},
      {"code  --wait", "nano", {"code", "--wait", macro}},
      {"  ", "kate", {"kate", macro}},
  };
  for (const Case& c : cases) {
    // Both variables and the recorder live for one round only, so each case starts from the
    // original environment.
    EnvVar visual("VISUAL", c.visual);
    EnvVar editor("EDITOR", c.editor);
    LaunchRecorder launch;
    hooks.answers = {macro};
    hooks.requests.clear();
    doc.OnCommand(ID_EDIT_MACRO);
    ASSERT_EQ(launch.launched.size(), 1u);
    EXPECT_EQ(launch.launched[0], c.argv);
    ASSERT_EQ(hooks.requests.size(), 1u);
    EXPECT_EQ(hooks.requests[0].filter, "*.mac File (*.mac)|*.mac||");
    EXPECT_EQ(hooks.requests[0].folder, dir.folder() + "Post Processors/");
  }
  EXPECT_TRUE(messages.empty());
  // A dismissed dialog starts nothing; an editor that cannot start is reported.
  LaunchRecorder launch;
  hooks.answers = {""};
  doc.OnEditMacro();
  EXPECT_TRUE(launch.launched.empty());
  // The launcher now reports failure; the message must name the editor tried and the variable it
  // came from.
  launch.ok = false;
  hooks.answers = {macro};
  EnvVar visual("VISUAL", nullptr);
  EnvVar editor("EDITOR", "kate");
  doc.OnEditMacro();
  EXPECT_EQ(messages, std::vector<std::string>{"Impossibile avviare l'editor di testo.\nEditor cercato: kate (da "
                                               "$EDITOR).|16"});
}

TEST_F(DocumentTest, MachineCommandsGoToTheirDialogs) {
  CKaratoolDoc doc;
  // The dialog hook gets the bare file name with its extension and the full path beside it.
  const std::string cfg = dir.folder() + "Post Processors/Mill 3.cfg";
  hooks.answers = {cfg, ""};
  doc.OnCommand(ID_EDIT_MACHINE_CONFIG);
  // The second answer is empty, so the question appears in the calls again but no edit follows it.
  doc.OnCommand(ID_EDIT_MACHINE_CONFIG);  // dismissed
  doc.OnCommand(ID_EDIT_MACHINE_LIST);
  doc.OnCommand(ID_CYCLE_TIME);
  // An unknown command is reported as not handled and reaches no hook, as the complete call list
  // below shows.
  EXPECT_FALSE(doc.OnCommand(12345));
  const std::string ask = "ask_open_file *.cfg File (*.cfg)|*.cfg||";
  EXPECT_EQ(hooks.calls, (std::vector<std::string>{ask, "edit_machine_config Mill 3.cfg " + cfg, ask,
                                                   "edit_machine_list", "estimate_cycle_time"}));
  EXPECT_EQ(hooks.requests[0].folder, dir.folder() + "Post Processors/");
}

}  // namespace
