/*
 * Imports fixture drawings and short drawings written inline, and compares the strokes, entities,
 * extents, messages and counters with values worked out by hand. DxfImportTest catches the message
 * boxes and owns the stroke list; inline text goes through a temporary file, so it takes the same
 * path as a drawing on disk. DxfInTest adds hooks that answer the file dialog and calls DXFIn.
 * Entity ids and group numbers come from global counters that run on from import to import, so a
 * test that expects the first numbers again must reset g_documentCounters as well as delete the
 * strokes.
 */
#include "model/dxf_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/document_hooks.h"
#include "model/document_state.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/text_file.h"
#include "tests/model/dxf_test_support.h"
#include "tests/support/clean_model.h"
#include "tests/support/file_dialog_recorder.h"
#include "tests/support/temp_dir.h"

namespace {

using dxftest::EntitiesFile;
using dxftest::Lines;

// An absolute tolerance. The coordinates compared with it are at most some tens of units, where
// the rounding of a double is near 1e-14, so it leaves room for the arc arithmetic and still
// catches real errors.
constexpr double kTol = 1e-9;

std::string Fixture(const std::string& name) { return std::string(KARATOOL_TEST_FIXTURES "/") + name; }

// A failed read marks the test as failed but does not stop it, so the caller goes on with whatever
// bytes then holds.
std::string FixtureBytes(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(win::read_file(Fixture(name), bytes)) << name;
  return bytes;
}

// The order is minimum and maximum axis by axis, not one corner after the other: {0, 10, 0, 0, 1,
// 5} means x 0 to 10, y 0, z 1 to 5.
struct Box {
  double minX, maxX, minY, maxY, minZ, maxZ;
};

void ExpectBox(const CEntity& e, const Box& b) {
  EXPECT_NEAR(e.m_box.minX, b.minX, kTol);
  EXPECT_NEAR(e.m_box.maxX, b.maxX, kTol);
  EXPECT_NEAR(e.m_box.minY, b.minY, kTol);
  EXPECT_NEAR(e.m_box.maxY, b.maxY, kTol);
  EXPECT_NEAR(e.m_box.minZ, b.minZ, kTol);
  EXPECT_NEAR(e.m_box.maxZ, b.maxZ, kTol);
}

void ExpectPoint(const geo_point_2d& p, double x, double y) {
  EXPECT_NEAR(p.x, x, kTol);
  EXPECT_NEAR(p.y, y, kTol);
}

// The kind is asserted first because it decides whether m_line or m_arc holds the geometry. Start
// and end are compared separately, so a line that runs the wrong way fails.
void ExpectLine(const CEntity& e, geo_point_3d s, geo_point_3d t) {
  ASSERT_EQ(e.m_kind, ENTITY_LINE);
  EXPECT_NEAR(e.m_line.start.x, s.x, kTol);
  EXPECT_NEAR(e.m_line.start.y, s.y, kTol);
  EXPECT_NEAR(e.m_line.start.z, s.z, kTol);
  EXPECT_NEAR(e.m_line.end.x, t.x, kTol);
  EXPECT_NEAR(e.m_line.end.y, t.y, kTol);
  EXPECT_NEAR(e.m_line.end.z, t.z, kTol);
}

// A sense of 1 is counter-clockwise and 0 clockwise. The radius needs no check of its own, as it
// follows from start and centre; z is left to ExpectBox.
void ExpectArc(const CEntity& e, geo_point_2d s, geo_point_2d t, geo_point_2d c, int sense) {
  ASSERT_EQ(e.m_kind, ENTITY_ARC);
  ExpectPoint(e.m_arc.start, s.x, s.y);
  ExpectPoint(e.m_arc.end, t.x, t.y);
  ExpectPoint(e.m_arc.centre, c.x, c.y);
  EXPECT_EQ(e.m_sense, sense);
}

// The expected strokes come in two forms. An open one has group 0, no name and kEntityColor; a
// closed one has a group number of its own, a name that begins with "Imported" and kGroupColor.
struct StrokeSpec {
  int closed;
  int group;
  std::string name;
  std::int32_t color;  // of every entity
  std::size_t entities;
};

// The sizes are asserted before anything is indexed. A failed ASSERT leaves only this helper, not
// the test that called it, which is why tests check strokes.size() again before they use Entity().
void ExpectStrokes(const StrokeList& strokes, const std::vector<StrokeSpec>& specs) {
  ASSERT_EQ(strokes.size(), specs.size());
  for (std::size_t i = 0; i < specs.size(); ++i) {
    SCOPED_TRACE("stroke " + std::to_string(i));
    const CStroke& s = *strokes[i];
    EXPECT_EQ(s.m_bClosed, specs[i].closed);
    EXPECT_EQ(s.m_nGroup, specs[i].group);
    EXPECT_EQ(s.m_strName, specs[i].name);
    ASSERT_EQ(s.m_entities.size(), specs[i].entities);
    for (const CEntity* e : s.m_entities) EXPECT_EQ(e->m_color, specs[i].color);
  }
}

class DxfImportTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    // The hook records text and style as "text|style", drops the title and answers OK, so no box
    // waits for a user. It captures this, so it must be taken out again before the fixture is
    // destroyed.
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned style) {
      messages.push_back(std::string(text) + "|" + std::to_string(style));
      return win::IDOK;
    });
  }
  // Takes the hook out first, then deletes the strokes the test left in the list, which the
  // fixture owns.
  void TearDown() override {
    win::set_message_box_hook({});
    DeleteStrokes(strokes);
  }

  // Imports the file; into an empty list after a reset, also checks what any import
  // must give.
  DxfReadResult ImportFile(const std::string& path) {
    // Must be taken before the import, which changes both the list and the counter. Once a test
    // has imported something, the general check runs again only after the strokes are deleted and
    // the counters reset.
    const bool fresh = strokes.empty() && g_nextEntityId == 0;
    const DxfReadResult r = ImportDxfFile(path, strokes, extents);
    if (fresh) {
      EXPECT_EQ(dxftest::CheckImport(r, strokes, extents), "");
    }
    return r;
  }
  // Each call overwrites the same drawing.dxf in the temporary folder, and the last text stays
  // there, so a test can import that path again.
  DxfReadResult Import(const std::string& text) {
    const std::string path = dir.file("drawing.dxf");
    testsupport::write_bytes(path, text);
    return ImportFile(path);
  }
  // Neither index is checked, so a test must have made sure of the stroke and entity counts
  // before.
  const CEntity& Entity(std::size_t stroke, std::size_t entity = 0) { return *strokes[stroke]->m_entities[entity]; }

  // Builds the same "text|style" form that the message box hook records, so the two can be
  // compared as strings.
  static std::string Message(const MessageText& m, unsigned style) {
    return std::string(m.text) + "|" + std::to_string(style);
  }

  testsupport::TempDir dir;
  StrokeList strokes;
  DxfExtents extents = dxftest::EmptyExtents();
  // The boxes shown so far, in their order; a test that imports in a loop clears it before each
  // turn.
  std::vector<std::string> messages;
};

TEST_F(DxfImportTest, ShapesOfADrawingBecomeStrokes) {
  const DxfReadResult r = ImportFile(Fixture("shapes-r2000.dxf"));
  EXPECT_EQ(r.status, DxfStatus::ok);
  EXPECT_TRUE(messages.empty());
  // Only the closed strokes take group numbers, 1 to 3 in file order; the open ones between them
  // use none up. A circle counts as closed with its single entity.
  ExpectStrokes(strokes, {{0, 0, "", kEntityColor, 1},
                          {0, 0, "", kEntityColor, 1},
                          {1, 1, "Imported - Circle", kGroupColor, 1},
                          {1, 2, "Imported", kGroupColor, 4},
                          {0, 0, "", kEntityColor, 3},
                          {1, 3, "Imported", kGroupColor, 2}});
  ASSERT_EQ(strokes.size(), 6u);
  // LINE (0,0,5)-(10,0,1).
  ExpectLine(Entity(0), {0, 0, 5}, {10, 0, 1});
  ExpectBox(Entity(0), {0, 10, 0, 0, 1, 5});
  // ARC about (20,0), radius 3, 30 to 150 degrees: over the top of the circle.
  const double c30 = 3 * std::cos(GEO_PI / 6);
  // c30 is 3 * cos 30, about 2.598, and 3 * sin 30 is 1.5, so the arc starts at (22.598, 1.5) and
  // ends at (17.402, 1.5).
  ExpectArc(Entity(1), {20 + c30, 1.5}, {20 - c30, 1.5}, {20, 0}, 1);
  // The arc passes 90 degrees, so the box reaches the top of the circle at y = 3, above both ends;
  // below, it stops at the ends' y = 1.5.
  ExpectBox(Entity(1), {20 - c30, 20 + c30, 1.5, 3, 0, 0});
  // CIRCLE (5,5) r 2: a full arc from the point at angle 0.
  ExpectArc(Entity(2), {7, 5}, {7, 5}, {5, 5}, 1);
  // Start and end are the same point, yet the box must be that of the whole circle, 5 - 2 to 5 + 2
  // on both axes, and not a single point.
  ExpectBox(Entity(2), {3, 7, 3, 7, 0, 0});
  // The closed square, then the open one without its closing side.
  const geo_point_3d square[] = {{0, 10, 0}, {4, 10, 0}, {4, 14, 0}, {0, 14, 0}};
  // The modulo gives the closing side: for i = 3 the line runs from (0,14) back to (0,10).
  for (std::size_t i = 0; i < 4; ++i) ExpectLine(Entity(3, i), square[i], square[(i + 1) % 4]);
  const geo_point_3d open[] = {{10, 10, 0}, {14, 10, 0}, {14, 14, 0}, {10, 14, 0}};
  // Stops at three sides, as an open polyline gets no line from its last vertex back to the first.
  for (std::size_t i = 0; i < 3; ++i) ExpectLine(Entity(4, i), open[i], open[i + 1]);
  // Two bulge-1 halves of the circle of radius 1 about (21,10): below, then above.
  ExpectArc(Entity(5, 0), {20, 10}, {22, 10}, {21, 10}, 1);
  ExpectBox(Entity(5, 0), {20, 22, 9, 10, 0, 0});
  ExpectArc(Entity(5, 1), {22, 10}, {20, 10}, {21, 10}, 1);
  ExpectBox(Entity(5, 1), {20, 22, 10, 11, 0, 0});
  EXPECT_NEAR(extents.minX, 0, kTol);
  // The largest x is the start of the arc at 22.598 and not 23, the right side of its circle,
  // which the arc from 30 to 150 degrees does not reach.
  EXPECT_NEAR(extents.maxX, 20 + c30, kTol);
  EXPECT_NEAR(extents.minY, 0, kTol);
  EXPECT_NEAR(extents.maxY, 14, kTol);
  EXPECT_NEAR(extents.minZ, 0, kTol);
  // Only the first line leaves z = 0; it runs from z = 5 to z = 1, so it alone sets the upper
  // bound.
  EXPECT_NEAR(extents.maxZ, 5, kTol);
  // This counter holds the number the next closed stroke will take: 1, 2 and 3 are used, so it
  // stands at 4.
  EXPECT_EQ(g_nextGroupNumber, 4);
}

TEST_F(DxfImportTest, OldStylePolylinesWithBulges) {
  ImportFile(Fixture("shapes-r12.dxf"));
  EXPECT_TRUE(messages.empty());
  // The third stroke mixes an arc and a line in one open polyline: a bulge belongs to the side
  // that begins at its vertex and to no other.
  ExpectStrokes(strokes, {{0, 0, "", kEntityColor, 1},
                          {1, 1, "Imported", kGroupColor, 4},
                          {0, 0, "", kEntityColor, 2},
                          {0, 0, "", kEntityColor, 1}});
  ASSERT_EQ(strokes.size(), 4u);
  ExpectLine(Entity(0), {0, 0, 0}, {10, 0, 0});
  const geo_point_3d square[] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}};
  for (std::size_t i = 0; i < 4; ++i) ExpectLine(Entity(1, i), square[i], square[(i + 1) % 4]);
  ExpectArc(Entity(2, 0), {10, 0}, {12, 0}, {11, 0}, 1);
  // The half circle about (11,0) runs below its chord, so y goes from -1 to 0.
  ExpectBox(Entity(2, 0), {10, 12, -1, 0, 0, 0});
  ExpectLine(Entity(2, 1), {12, 0, 0}, {12, 2, 0});
  ExpectArc(Entity(3), {1, 0}, {0, 1}, {0, 0}, 1);
  // A quarter of the circle of radius 1 from angle 0 to 90. It crosses no further axis point, so
  // its ends alone give the box.
  ExpectBox(Entity(3), {0, 1, 0, 1, 0, 0});
}

// A bulge of +-1 from (0,0) to (2,0): half a circle about (1,0), below the chord when
// counter-clockwise, above it when clockwise. Box and pick follow the arc's sense.
TEST_F(DxfImportTest, BulgeGivesHalfCircleInItsSense) {
  // onArc and offArc lie opposite each other on the full circle, one on each side of the chord;
  // only onArc is on the half that was imported.
  struct Case {
    std::string text;
    geo_point_2d end, centre;
    int sense;
    Box box;
    geo_point_2d onArc, offArc;
  };
  // The old form: each vertex is a record of its own. The bulge stands on the first vertex because
  // it shapes the side from there to the next one.
  auto poly = [](std::string_view bulge) {
    return EntitiesFile({"0", "POLYLINE", "66",  "1", "70",     "0",  "0", "VERTEX", "10", "0", "20",
                         "0", "42",       bulge, "0", "VERTEX", "10", "2", "20",     "0",  "0", "SEQEND"});
  };
  // The compact form: the vertices are repeated 10 and 20 pairs in one record, and an extrusion z
  // of -1 turns the plane over.
  auto lw = [](std::string_view bulge, std::string_view extrusionZ) {
    return EntitiesFile({"0",   "LWPOLYLINE", "90", "2",  "70", "0",   "10", "0",   "20", "0",   "42",
                         bulge, "10",         "2",  "20", "0",  "210", "0",  "220", "0",  "230", extrusionZ});
  };
  const Case cases[] = {
      {poly("1"), {2, 0}, {1, 0}, 1, {0, 2, -1, 0, 0, 0}, {1, -1}, {1, 1}},
      {poly("-1"), {2, 0}, {1, 0}, 0, {0, 2, 0, 1, 0, 0}, {1, 1}, {1, -1}},
      {lw("1", "1"), {2, 0}, {1, 0}, 1, {0, 2, -1, 0, 0, 0}, {1, -1}, {1, 1}},
      {lw("-1", "1"), {2, 0}, {1, 0}, 0, {0, 2, 0, 1, 0, 0}, {1, 1}, {1, -1}},
      // Seen from below: x changes sign and the arc turns the other way, so it still
      // passes through the mirror image of (1,-1).
      {lw("1", "-1"), {-2, 0}, {-1, 0}, 0, {-2, 0, -1, 0, 0, 0}, {-1, -1}, {-1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Strokes, extents and counters all start anew, so each case gets the general check in
    // ImportFile as well and its entity is the first of the document.
    DeleteStrokes(strokes);
    extents = dxftest::EmptyExtents();
    g_documentCounters.reset();
    Import(c.text);
    ExpectStrokes(strokes, {{0, 0, "", kEntityColor, 1}});
    // A failed ASSERT in ExpectStrokes does not end this loop, and Entity(0) would read past an
    // empty list.
    if (strokes.size() != 1) continue;
    const CEntity& arc = Entity(0);
    ExpectArc(arc, {0, 0}, c.end, c.centre, c.sense);
    ExpectBox(arc, c.box);
    // A pick that ignored the sense would take the two points alike, or choose the wrong half; the
    // box alone does not show that HitTest follows the arc.
    EXPECT_TRUE(arc.HitTest(c.onArc.x, c.onArc.y, 100));
    EXPECT_FALSE(arc.HitTest(c.offArc.x, c.offArc.y, 100));
  }
}

TEST_F(DxfImportTest, EntitiesSeenFromBelowImportInTheirWorldPlace) {
  ImportFile(Fixture("mirrored-extrusion.dxf"));
  EXPECT_TRUE(messages.empty());
  ExpectStrokes(strokes, {{0, 0, "", kEntityColor, 1}, {1, 1, "Imported - Circle", kGroupColor, 1}});
  ASSERT_EQ(strokes.size(), 2u);
  // The arc about (-5,2) between (-7,2) and (-5,4), counter-clockwise from (-5,4).
  ExpectArc(Entity(0), {-5, 4}, {-7, 2}, {-5, 2}, 1);
  // A quarter turn from angle 90 to 180 about (-5,2) with radius 2, so the box touches the
  // centre's x and y but does not pass them.
  ExpectBox(Entity(0), {-7, -5, 2, 4, 0, 0});
  // The circle starts at its world angle 0, (-2,3), and is counter-clockwise, the same form as the
  // circle in the shapes drawing.
  ExpectArc(Entity(1), {-2, 3}, {-2, 3}, {-3, 3}, 1);
  ExpectBox(Entity(1), {-4, -2, 2, 4, 0, 0});
}

TEST_F(DxfImportTest, PocketWithIslands) {
  ImportFile(Fixture("pocket-islands.dxf"));
  ExpectStrokes(strokes, {{1, 1, "Imported", kGroupColor, 8},
                          {1, 2, "Imported - Circle", kGroupColor, 1},
                          {1, 3, "Imported", kGroupColor, 4}});
  ASSERT_EQ(strokes.size(), 3u);
  // Joins the entity boxes of one stroke. It starts turned inside out, so the first entity
  // replaces all six values: min(1e9, 0) is 0 and max(-1e9, 60) is 60. This holds for coordinates
  // within 1e9 of zero.
  auto strokeBox = [](const CStroke& s) {
    Box b{1e9, -1e9, 1e9, -1e9, 1e9, -1e9};
    for (const CEntity* e : s.m_entities) {
      b = {std::min(b.minX, e->m_box.minX), std::max(b.maxX, e->m_box.maxX), std::min(b.minY, e->m_box.minY),
           std::max(b.maxY, e->m_box.maxY), std::min(b.minZ, e->m_box.minZ), std::max(b.maxZ, e->m_box.maxZ)};
    }
    return b;
  };
  // Compares x and y only; the z values passed in are not looked at.
  auto expectBox = [](const Box& got, const Box& want) {
    EXPECT_NEAR(got.minX, want.minX, kTol);
    EXPECT_NEAR(got.maxX, want.maxX, kTol);
    EXPECT_NEAR(got.minY, want.minY, kTol);
    EXPECT_NEAR(got.maxY, want.maxY, kTol);
  };
  expectBox(strokeBox(*strokes[0]), {0, 60, 0, 40, 0, 0});
  // The box 9 to 21 by 14 to 26 is that of a circle about (15,20) with radius 6.
  expectBox(strokeBox(*strokes[1]), {9, 21, 14, 26, 0, 0});
  expectBox(strokeBox(*strokes[2]), {30, 50, 15, 25, 0, 0});
  int corners = 0;
  for (const CEntity* e : strokes[0]->m_entities) {
    // The straight sides of the outline are skipped; only its rounded corners, of radius 5, are
    // measured.
    if (e->m_kind != ENTITY_ARC) continue;
    ++corners;
    EXPECT_EQ(e->m_sense, 1);
    EXPECT_NEAR(std::hypot(e->m_arc.start.x - e->m_arc.centre.x, e->m_arc.start.y - e->m_arc.centre.y), 5, 1e-7);
  }
  // Without this count the loop would also pass on an outline that lost its arcs, since it would
  // then check nothing.
  EXPECT_EQ(corners, 4);
  // Both islands lie inside the outline, so the extents of the drawing equal the outline's own
  // box.
  expectBox({extents.minX, extents.maxX, extents.minY, extents.maxY, 0, 0}, {0, 60, 0, 40, 0, 0});
}

// ---- DXFIn: dialog, messages, result, extents

class DxfInTest : public DxfImportTest {
 protected:
  void SetUp() override {
    DxfImportTest::SetUp();
    SetDocumentHooks(&hooks);
  }
  void TearDown() override {
    // The hooks are a member of this fixture, so the document must let go of them before the
    // fixture is destroyed.
    SetDocumentHooks(nullptr);
    DxfImportTest::TearDown();
  }
  testsupport::FileDialogRecorder hooks;
};

TEST_F(DxfInTest, AsksForADxfFileAndOnlyWidensTheExtents) {
  hooks.answer = Fixture("shapes-r2000.dxf");
  // Chosen so that some sides already contain the drawing and others do not: -100 and 100 must
  // stay, while maxX grows from 1 to 22.598, minY falls from 5 to 0 and maxZ grows from 0 to 5.
  double minX = -100, maxX = 1, minY = 5, maxY = 100, minZ = 0, maxZ = 0;
  EXPECT_EQ(DXFIn(&strokes, &minX, &maxX, &minY, &maxY, &minZ, &maxZ), 0);
  ASSERT_EQ(hooks.requests.size(), 1u);
  // The dialog request is checked word for word: one request, with this filter and default
  // extension.
  EXPECT_EQ(hooks.requests[0].filter, "DXF File (*.dxf)|*.dxf||");
  EXPECT_EQ(hooks.requests[0].default_ext, "dxf");
  EXPECT_EQ(strokes.size(), 6u);
  EXPECT_EQ(minX, -100);
  EXPECT_NEAR(maxX, 20 + 3 * std::cos(GEO_PI / 6), kTol);
  EXPECT_EQ(minY, 0);
  EXPECT_EQ(maxY, 100);
  EXPECT_EQ(minZ, 0);
  EXPECT_EQ(maxZ, 5);
  // The first entity after a reset has id 1, the next 2, as after an STL load.
  EXPECT_EQ(Entity(0).m_id, 1);
  EXPECT_EQ(Entity(1).m_id, 2);
}

TEST_F(DxfInTest, FailuresShowTheirMessageAndImportNothing) {
  // A folder with a .dxf name: the path exists but can't be read as a file, and it must give the
  // same message as a missing one.
  const std::string folder = dir.file("folder.dxf");
  std::filesystem::create_directory(folder);
  const unsigned stop = win::MB_OK | win::MB_ICONSTOP;
  // Where text is given it is written to case.dxf and path is not used; where it is not, path
  // itself is what the dialog returns.
  struct Case {
    std::string name;
    std::optional<std::string> text;  // none: the path is not a readable file
    std::string path;
    int result;
    std::vector<std::string> messages;
  };
  // Two kinds of outcome. A file that can't be opened or has no entities section gives 1 and a
  // stop message; a section that is there but yields no stroke gives 0 and a warning.
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, dir.file("missing.dxf"), 1, {Message(kDxfOpenFailed, stop)}},
      {"folder", std::nullopt, folder, 1, {Message(kDxfOpenFailed, stop)}},
      {"empty file", "", "", 1, {Message(kDxfNoEntities, stop)}},
      {"header only",
       Lines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1009", "0", "ENDSEC", "0", "EOF"}),
       "",
       1,
       {Message(kDxfNoEntities, stop)}},
      {"cut in the header",
       Lines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1"}),
       "",
       1,
       {Message(kDxfNoEntities, stop)}},
      {"text entities only",
       EntitiesFile({"0", "TEXT", "8", "my layer", "10", "1", "20", "2", "1", "Ring 17"}),
       "",
       0,
       {Message(kDxfNothingImported, win::MB_OK | win::MB_ICONWARNING)}},
      {"empty entities section",
       EntitiesFile({}),
       "",
       0,
       {Message(kDxfNothingImported, win::MB_OK | win::MB_ICONWARNING)}},
      // A layer named like the section is no section.
      {"layer named entities, no section",
       Lines({"0", "SECTION",  "2",  "TABLES", "0", "TABLE",  "2", "LAYER",  "0", "LAYER",
              "2", "ENTITIES", "70", "0",      "0", "ENDTAB", "0", "ENDSEC", "0", "EOF"}),
       "",
       1,
       {Message(kDxfNoEntities, stop)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    hooks.answer = c.path;
    if (c.text) {
      hooks.answer = dir.file("case.dxf");
      testsupport::write_bytes(*hooks.answer, *c.text);
    }
    // The numbers 1 to 6 add up to 21, which is tested below to show that a failed import leaves
    // the caller's extents as they were.
    double minX = 1, maxX = 2, minY = 3, maxY = 4, minZ = 5, maxZ = 6;
    EXPECT_EQ(DXFIn(&strokes, &minX, &maxX, &minY, &maxY, &minZ, &maxZ), c.result);
    EXPECT_EQ(messages, c.messages);
    EXPECT_TRUE(strokes.empty());
    EXPECT_EQ(minX + maxX + minY + maxY + minZ + maxZ, 21);
  }
  messages.clear();
  hooks.answer.reset();  // the dialog dismissed
  // A dismissed dialog counts as success, with no message, and none of the extents are needed, so
  // null pointers will do on this path.
  EXPECT_EQ(DXFIn(&strokes, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(strokes.empty());
}

// The section is found by its own pairs: a layer and a block the user named
// "Entities" come before it, the block holding a circle of its own.
TEST_F(DxfImportTest, LayerAndBlockNamedEntitiesDoNotHideTheSection) {
  // The word also stands under code 8, as the layer of the block, of its circle and of the line
  // itself. EntitiesFile then adds the one real section.
  const std::string text = Lines({"0", "SECTION",  "2",  "TABLES",   "0",  "TABLE",  "2",  "LAYER", "70", "1",
                                  "0", "LAYER",    "2",  "Entities", "70", "0",      "62", "7",     "0",  "ENDTAB",
                                  "0", "ENDSEC",   "0",  "SECTION",  "2",  "BLOCKS", "0",  "BLOCK", "8",  "Entities",
                                  "2", "Entities", "70", "0",        "10", "0",      "20", "0",     "0",  "CIRCLE",
                                  "8", "Entities", "10", "50",       "20", "50",     "40", "9",     "0",  "ENDBLK",
                                  "0", "ENDSEC"}) +
                           EntitiesFile({"0", "LINE", "8", "Entities", "10", "0", "20", "0", "11", "4", "21", "3"});
  const DxfReadResult r = Import(text);
  EXPECT_EQ(r.status, DxfStatus::ok);
  EXPECT_TRUE(messages.empty());
  // Only the section's line, not the block's circle.
  ASSERT_EQ(strokes.size(), 1u);
  // The circle about (50,50) belongs to the block definition and would show up here if reading had
  // begun at the block's name.
  ASSERT_EQ(strokes[0]->m_entities.size(), 1u);
  ExpectLine(Entity(0), {0, 0, 0}, {4, 3, 0});
}

// ---- Damaged files

TEST_F(DxfImportTest, LineEndsAndBlanksDoNotMatter) {
  const std::string lf = FixtureBytes("shapes-r2000.dxf");
  // Puts the given end in place of each '\n' and copies the other characters, so the drawing's
  // content stays the same.
  auto ends = [&lf](std::string_view end) {
    std::string text;
    for (char c : lf) {
      if (c == '\n')
        text += end;
      else
        text += c;
    }
    return text;
  };
  // Blanks vanish anywhere in a line: codes, names and numbers.
  const std::string blanks = EntitiesFile({" 0 ", " L I N E", "8", "my layer", " 1 0", "1 0 . 0", "2 0", " 0", "3 0",
                                           "0", "1 1", "2 0", "2 1", "0", "3 1", "0"});
  ImportFile(Fixture("shapes-r2000.dxf"));
  // The stroke count of the unchanged fixture, against which the versions with other line ends are
  // measured.
  const std::size_t reference = strokes.size();
  const std::string texts[] = {ends("\r\n"), ends("\r"), blanks};
  for (const std::string& text : texts) {
    DeleteStrokes(strokes);
    g_documentCounters.reset();
    Import(text);
    EXPECT_TRUE(messages.empty());
    // The third text is another drawing, so it is told apart by its address in the array. This
    // works because text is a reference; a copy would never match.
    if (&text == &texts[2]) {
      ASSERT_EQ(strokes.size(), 1u);
      // The code "1 0" is 10 and its value "1 0 . 0" is 10.0; "1 1" is 11 and its value "2 0" is
      // 20.
      ExpectLine(Entity(0), {10, 0, 0}, {20, 0, 0});
    } else {
      EXPECT_EQ(strokes.size(), reference);
    }
  }
}

TEST_F(DxfImportTest, ValuesAreReadWhole) {
  // 40 characters: a cut at 31 would drop the exponent and read 1.
  Import(EntitiesFile({"0", "LINE", "10", "1.000000000000000000000000000000000000e1", "11",
                       "-2.00000000000000000000000000000000000E+1"}));
  ASSERT_EQ(strokes.size(), 1u);
  // Without their exponents the two x values would be 1 and -2. The coordinates the file does not
  // give count as 0.
  ExpectLine(Entity(0), {10, 0, 0}, {-20, 0, 0});
}

// An entity with a value that is not a finite number, or one that makes its geometry
// overflow, or a circle without a radius, is left out; the rest of the file imports.
TEST_F(DxfImportTest, EntitiesThatAreNotFiniteAreLeftOut) {
  // Three ways to fail: a value spelled as no finite number, a value too large for a double such
  // as 1e999, and finite values whose geometry overflows, as the chord from -1e308 to 1e308 is
  // 2e308 long. Radii of 0 and -2 are refused too.
  const std::vector<std::string> bad = {
      Lines({"0", "LINE", "10", "nan", "11", "1"}),
      Lines({"0", "LINE", "20", "-INF", "11", "1"}),
      Lines({"0", "LINE", "30", "1e999", "11", "1"}),
      Lines({"0", "LINE", "11", "1.#INF", "21", "1"}),
      Lines({"0", "ARC", "40", "1.#QNAN", "51", "90"}),
      Lines({"0", "ARC", "10", "1", "40", "2", "50", "infinity"}),
      Lines({"0", "CIRCLE", "40", "0"}),
      Lines({"0", "CIRCLE", "40", "-2"}),
      Lines({"0", "CIRCLE", "40", "1", "230", "nan"}),
      Lines({"0", "LWPOLYLINE", "10", "0", "20", "0", "42", "nan", "10", "1", "20", "0"}),
      Lines({"0", "LWPOLYLINE", "10", "-1e308", "20", "0", "42", "1", "10", "1e308", "20", "0"}),
      Lines({"0", "POLYLINE", "70", "1", "0", "VERTEX", "10", "0", "0", "VERTEX", "10", "1", "20", "1e400", "0",
             "SEQEND"}),
  };
  // Placed after the bad entity in each file, to show that reading goes on at the next record.
  const std::string good = Lines({"0", "LINE", "10", "3", "11", "4"});
  for (const std::string& entity : bad) {
    SCOPED_TRACE(entity);
    DeleteStrokes(strokes);
    g_documentCounters.reset();
    messages.clear();
    const DxfReadResult r = Import(Lines({"0", "SECTION", "2", "ENTITIES"}) + entity + good +
                                   Lines({"0", "ENDSEC", "0", "EOF"}));
    // A polyline counts once, however many of its vertices are bad; one bad vertex refuses all of
    // it.
    EXPECT_EQ(r.refused, 1);
    ASSERT_EQ(strokes.size(), 1u);
    ExpectLine(Entity(0), {3, 0, 0}, {4, 0, 0});
    // The refused entity has used up no id, so the good line is still the first.
    EXPECT_EQ(Entity(0).m_id, 1);
    EXPECT_EQ(messages, std::vector<std::string>{Message(kDxfDamaged, win::MB_OK | win::MB_ICONWARNING)});
  }
}

TEST_F(DxfImportTest, EntitiesOutsideTheDrawingPlaneAreLeftOut) {
  // The first circle's extrusion is (1,0,0), so it stands upright on the drawing plane. The second
  // one's is (0,0,1), and it imports.
  const DxfReadResult r = Import(EntitiesFile({"0", "CIRCLE", "40", "1", "210", "1", "220", "0", "230", "0", "0",
                                               "CIRCLE", "40", "1", "230", "1"}));
  // Counted apart from refused: the entity is sound but can't be drawn flat, and it has a message
  // of its own.
  EXPECT_EQ(r.offPlane, 1);
  EXPECT_EQ(strokes.size(), 1u);
  EXPECT_EQ(messages, std::vector<std::string>{Message(kDxfOffPlane, win::MB_OK | win::MB_ICONWARNING)});
}

TEST_F(DxfImportTest, RepeatedVerticesGiveNoNullSegments) {
  // A(0,0) bulge 1, A again bulge 0, B(2,0) bulge 1, B again bulge 1, closed: the
  // line from the second A to B and the closing half circle from B back to A.
  Import(EntitiesFile({"0", "LWPOLYLINE", "70", "1",  "10", "0",  "20", "0",  "42", "1",  "10", "0",  "20",
                       "0", "10",         "2",  "20", "0",  "42", "1",  "10", "2",  "20", "0",  "42", "1"}));
  // Four vertices and a closing side would make five... two sides join a point to itself and
  // vanish even though they carry a bulge, which leaves two entities.
  ExpectStrokes(strokes, {{1, 1, "Imported", kGroupColor, 2}});
  ASSERT_EQ(strokes.size(), 1u);
  ExpectLine(Entity(0, 0), {0, 0, 0}, {2, 0, 0});
  // Counter-clockwise from (2,0) to (0,0) about (1,0), so this half passes above the chord through
  // (1,1).
  ExpectArc(Entity(0, 1), {2, 0}, {0, 0}, {1, 0}, 1);
  // A square that repeats its first vertex at the end has no null closing side.
  DeleteStrokes(strokes);
  Import(EntitiesFile({"0",  "POLYLINE", "70", "1",      "0",  "VERTEX", "10", "0",      "20", "0",
                       "0",  "VERTEX",   "10", "4",      "20", "0",      "0",  "VERTEX", "10", "4",
                       "20", "4",        "0",  "VERTEX", "10", "0",      "20", "0",      "0",  "SEQEND"}));
  // The points (0,0), (4,0), (4,4) and (0,0) give three sides; the closing one would have no
  // length. The counters were not reset, so the group number is 2.
  ExpectStrokes(strokes, {{1, 2, "Imported", kGroupColor, 3}});
  // A polyline of one point gives no stroke at all.
  DeleteStrokes(strokes);
  // The closing side would lead from (5,5) to itself, and the bulge does not turn it into a
  // circle.
  Import(EntitiesFile({"0", "LWPOLYLINE", "70", "1", "10", "5", "20", "5", "42", "1"}));
  EXPECT_TRUE(strokes.empty());
}

TEST_F(DxfImportTest, PolylineWithoutSeqendEndsAtTheNextEntity) {
  const DxfReadResult r = Import(EntitiesFile({"0",  "POLYLINE", "70",     "0",  "0",  "VERTEX", "10", "0", "20",
                                               "0",  "0",        "VERTEX", "10", "5",  "20",     "0",  "0", "LINE",
                                               "10", "7",        "20",     "7",  "11", "8",      "21", "8"}));
  // The next record ends the polyline in an orderly way, so it is kept and no damage is reported,
  // unlike a polyline that the end of the file cuts off.
  EXPECT_EQ(r.refused, 0);
  EXPECT_TRUE(messages.empty());
  ExpectStrokes(strokes, {{0, 0, "", kEntityColor, 1}, {0, 0, "", kEntityColor, 1}});
  ASSERT_EQ(strokes.size(), 2u);
  ExpectLine(Entity(0), {0, 0, 0}, {5, 0, 0});
  ExpectLine(Entity(1), {7, 7, 0}, {8, 8, 0});
}

TEST_F(DxfImportTest, EntityCutByTheEndOfTheFileIsLeftOut) {
  // The line is complete because the record after it has begun. The polyline already has two good
  // vertices, but nothing shows that it ends there.
  const std::string start = Lines({"0",  "SECTION",  "2",  "ENTITIES", "0",  "LINE",   "11", "1",
                                   "0",  "POLYLINE", "70", "1",        "0",  "VERTEX", "10", "0",
                                   "20", "0",        "0",  "VERTEX",   "10", "5",      "20", "0"});
  // Cut before SEQEND, and cut inside the name of the next VERTEX record.
  for (const std::string& text : {start, start + "0\nVERT"}) {
    DeleteStrokes(strokes);
    messages.clear();
    g_documentCounters.reset();
    const DxfReadResult r = Import(text);
    // The section has no ENDSEC, so the import reports the cut, and the one refused entity is the
    // unfinished polyline.
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.refused, 1);
    ExpectStrokes(strokes, {{0, 0, "", kEntityColor, 1}});
    EXPECT_EQ(messages, std::vector<std::string>{Message(kDxfDamaged, win::MB_OK | win::MB_ICONWARNING)});
  }
}

// Compares bit for bit, without a tolerance, so both imports must have done the same arithmetic.
// The ids count too, so both must start from the same counters. Only the geometry that belongs to
// the kind is compared.
bool SameEntity(const CEntity& a, const CEntity& b) {
  if (a.m_kind != b.m_kind || a.m_color != b.m_color || a.m_id != b.m_id || a.m_sense != b.m_sense) return false;
  if (std::memcmp(&a.m_box, &b.m_box, sizeof a.m_box) != 0) return false;
  if (a.m_kind == ENTITY_LINE) return std::memcmp(&a.m_line, &b.m_line, sizeof a.m_line) == 0;
  return std::memcmp(&a.m_arc, &b.m_arc, sizeof a.m_arc) == 0;
}

// A file cut anywhere imports the entities that were complete before the cut, exactly
// as the whole file gives them, and never one short of its end.
TEST_F(DxfImportTest, FileCutAnywhereKeepsTheCompleteEntities) {
  for (const char* name : {"shapes-r2000.dxf", "shapes-r12.dxf"}) {
    SCOPED_TRACE(name);
    const std::string bytes = FixtureBytes(name);
    DeleteStrokes(strokes);
    g_documentCounters.reset();
    ImportFile(Fixture(name));
    StrokeList whole;
    // The swap leaves the fixture's list empty and keeps the full import in whole, which this test
    // deletes itself at the end.
    std::swap(whole, strokes);
    // The offset just behind the name, as ENTITIES has 8 letters and ENDSEC 6. find takes the
    // first match, so the fixture must not hold the word before its section.
    const std::size_t entitiesEnd = bytes.find("ENTITIES") + 8;
    const std::size_t endsecEnd = bytes.find("ENDSEC", entitiesEnd) + 6;
    // Every byte of the section; before it every line end.
    for (std::size_t cut = 0; cut <= endsecEnd + 2; ++cut) {
      // More than 200 bytes before the end of the name, only the empty file and cuts just after a
      // line end are tried, which keeps the number of imports down. The test for cut > 0 also
      // keeps bytes[cut - 1] inside the string.
      if (cut + 200 < entitiesEnd && cut > 0 && bytes[cut - 1] != '\n') continue;
      SCOPED_TRACE("cut at " + std::to_string(cut));
      const std::string text = bytes.substr(0, cut);
      // Ids and group numbers are compared with those of the whole file, so each cut must start
      // counting where that import did.
      g_documentCounters.reset();
      StrokeList part;
      DxfExtents x = dxftest::EmptyExtents();
      std::FILE* f = dxftest::OpenBytes(text);
      ASSERT_NE(f, nullptr);
      const DxfReadResult r = ReadDxfStream(f, part, x);
      std::fclose(f);
      ASSERT_EQ(dxftest::CheckImport(r, part, x), "");
      // The section exists as soon as the last letter of its name is there: a cut after ENTITIE
      // finds none, while a cut right after ENTITIES does, without a line end.
      ASSERT_EQ(r.status, cut < entitiesEnd ? DxfStatus::no_entities : DxfStatus::ok);
      if (r.status == DxfStatus::ok) {
        // In the same way the file counts as complete from the last letter of ENDSEC on, whether
        // or not a line end follows.
        ASSERT_EQ(r.truncated, cut < endsecEnd);
      }
      // What was read must be the beginning of the whole list, stroke for stroke, so the index i
      // means the same stroke in both.
      ASSERT_LE(part.size(), whole.size());
      for (std::size_t i = 0; i < part.size(); ++i) {
        const CStroke& p = *part[i];
        const CStroke& w = *whole[i];
        ASSERT_EQ(p.m_bClosed, w.m_bClosed);
        ASSERT_EQ(p.m_nGroup, w.m_nGroup);
        ASSERT_EQ(p.m_strName, w.m_strName);
        ASSERT_EQ(p.m_entities.size(), w.m_entities.size()) << "stroke " << i;
        for (std::size_t k = 0; k < p.m_entities.size(); ++k)
          ASSERT_TRUE(SameEntity(*p.m_entities[k], *w.m_entities[k]));
      }
      if (cut >= endsecEnd) {
        // Once ENDSEC is there nothing may be missing; before it, a shorter list is allowed.
        ASSERT_EQ(part.size(), whole.size());
      }
      DeleteStrokes(part);
    }
    DeleteStrokes(whole);
  }
}

// ---- Entity ids after STL loads and DXF imports in one document

// The counters never pass their maximum: an import that would need more entity ids
// or group numbers than are left keeps nothing and says so.
TEST_F(DxfImportTest, ImportStopsWhenTheIdsRunOut) {
  const std::string twoLines = EntitiesFile({"0", "LINE", "11", "1", "0", "LINE", "10", "1", "11", "2"});
  const std::string circle = EntitiesFile({"0", "LINE", "11", "1", "0", "CIRCLE", "40", "1"});
  // The two counters count differently. The first holds the last id given, so kMaxDocumentId - 1
  // leaves one; the second holds the number to give next, and at kMaxDocumentId it gives no more.
  const DocumentCounters kFew{kMaxDocumentId - 1, 1};  // one entity id left
  const DocumentCounters kNoGroup{0, kMaxDocumentId};  // no group number left
  struct Case {
    const char* what;
    std::string text;
    DocumentCounters counters;
  };
  // In the last two cases the line alone would fit, as it needs one id and no group. The circle
  // does not, and then the line must not stay either.
  const Case cases[] = {
      {"two lines, one id", twoLines, kFew},
      {"a line and a circle, one id", circle, kFew},
      {"a circle, no group number", circle, kNoGroup},
  };
  const unsigned stop = win::MB_OK | win::MB_ICONSTOP;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteStrokes(strokes);
    messages.clear();
    extents = dxftest::EmptyExtents();
    g_documentCounters = c.counters;
    EXPECT_EQ(Import(c.text).status, DxfStatus::no_ids);
    EXPECT_TRUE(strokes.empty());
    // Both counters stand where they were before the import, so the failed attempt has used up no
    // numbers.
    EXPECT_EQ(g_nextEntityId, c.counters.nextEntityId);
    EXPECT_EQ(g_nextGroupNumber, c.counters.nextGroupNumber);
    EXPECT_EQ(extents.minX, dxftest::EmptyExtents().minX);
    EXPECT_EQ(messages, std::vector<std::string>{Message(kDocumentIdsExhausted, stop)});
  }
  // Exactly enough: the last entity takes the largest id.
  DeleteStrokes(strokes);
  messages.clear();
  // The line takes id kMaxDocumentId - 1 and the circle kMaxDocumentId; the circle also takes the
  // last group number, kMaxDocumentId - 1.
  g_documentCounters = {kMaxDocumentId - 2, kMaxDocumentId - 1};
  EXPECT_EQ(Import(circle).status, DxfStatus::ok);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(Entity(1).m_id, kMaxDocumentId);
  EXPECT_EQ(strokes[1]->m_nGroup, kMaxDocumentId - 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(DxfImportTest, IdsAreNeverReusedAcrossStlAndDxf) {
  const std::string stl = dir.file("two.stl");
  // Two facets, and each becomes one entity with an id of its own.
  testsupport::write_bytes(stl,
                           "solid t\n"
                           "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                           "endloop\nendfacet\n"
                           "facet normal 0 0 1\nouter loop\nvertex 1 0 0\nvertex 1 1 0\nvertex 0 1 0\n"
                           "endloop\nendfacet\nendsolid t\n");
  const std::string dxf = EntitiesFile({"0", "LINE", "11", "1", "0", "CIRCLE", "40", "1"});
  ASSERT_EQ(ReadStlFile(stl, strokes).status, StlStatus::ok);
  Import(dxf);
  ASSERT_EQ(ReadStlFile(stl, strokes).status, StlStatus::ok);
  // Imports the file that Import wrote above once more, into the same list.
  ImportDxfFile(dir.file("drawing.dxf"), strokes, extents);
  std::vector<std::int32_t> ids;
  for (const CStroke* s : strokes)
    for (const CEntity* e : s->m_entities) ids.push_back(e->m_id);
  // Each of the four reads adds two entities at the end of the list: STL 1 and 2, DXF 3 and 4, STL
  // 5 and 6, DXF 7 and 8.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(g_nextEntityId, 8);
}

}  // namespace
