/*
 * Checks model files byte for byte and the document's behaviour on files it must refuse. Small
 * helpers build the expected bytes piece by piece; the fixture sends documents and bytes through
 * real files, so the tests pass through the same save and load calls as the program. The refusal
 * tests load bad files into a document that already holds something, then look for one message and
 * unchanged contents. The entity and group counters are globals outside the document, so tests set
 * them by hand before saving and check them after loading. The last two tests cross the sizes at
 * which counts and object indices change to their long forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/document_state.h"
#include "tests/support/blocking_fifo.h"
#include "tests/model/bytes.h"
#include "tests/model/document_recorder.h"

namespace {

using namespace testbytes;
using namespace testdoc;

// The length goes in a single byte, so this serves short strings only; an empty one is a lone zero
// byte.
std::string str(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

// The 60-byte header: marker, the two header ints, the counters, the file int and the
// X and Y extents.
std::string header(std::int32_t nextId, std::int32_t nextGroup, double minX = 0, double maxX = 0, double minY = 0,
                   double maxY = 0) {
  // 8 + 5 * 4 + 4 * 8 = 60 bytes, with the counters at offsets 16 and 20 and the extents from 28.
  // There is no Z extent. The casts keep the bits of a negative counter, which the refusal tests
  // write on purpose.
  return f64(0.1) + le32(8000) + le32(8000) + le32(static_cast<std::uint32_t>(nextId)) +
         le32(static_cast<std::uint32_t>(nextGroup)) + le32(0) + f64(minX) + f64(maxX) + f64(minY) + f64(maxY);
}

// The count of entities is not included: the caller adds it after these fields, followed by the
// entities.
std::string stroke_fields(std::int32_t closed, std::int32_t group, const std::string& name) {
  return le32(static_cast<std::uint32_t>(closed)) + le32(static_cast<std::uint32_t>(group)) + str(name);
}

// Kind, colour, id, box and both ends, 1 + 8 + 48 + 48 = 105 bytes, all at Z 0. As the box is
// derived from the ends, a value that is not finite in an end reaches the box too.
std::string line_fields(std::int32_t id, double x1, double y1, double x2, double y2) {
  std::string b = "\x01" + le32(kEntityColor) + le32(static_cast<std::uint32_t>(id));
  for (double v : {std::min(x1, x2), std::min(y1, y2), 0.0, std::max(x1, x2), std::max(y1, y2), 0.0}) b += f64(v);
  for (double v : {x1, y1, 0.0, x2, y2, 0.0}) b += f64(v);
  return b;
}

// A tool with every number zero and every text empty: 8 + 72 + 8 + 6 + 4 = 98 bytes. The second
// integer is the type and the nine doubles are the sizes. An operation stores two tools, one after
// the other.
std::string empty_tool() {
  std::string b = le32(0) + le32(0);
  for (int i = 0; i < 9; ++i) b += f64(0);
  b += le32(0) + le32(0);
  for (int i = 0; i < 6; ++i) b += str("");
  return b + le32(0);
}

class ModelFileTest : public DocumentFixture {
 protected:
  std::string save(CKaratoolDoc& doc) {
    const std::string path = dir.file("model.mdl");
    EXPECT_TRUE(doc.OnSaveDocument(path));
    return testsupport::read_bytes(path);
  }
  // Uses another file name than save, so loading does not overwrite the last saved file.
  bool load(CKaratoolDoc& doc, const std::string& bytes) {
    const std::string path = dir.file("in.mdl");
    testsupport::write_bytes(path, bytes);
    return doc.LoadModelFile(path);
  }
};

TEST_F(ModelFileTest, EmptyDocumentIs64Bytes) {
  CKaratoolDoc doc;
  doc.OnNewDocument();
  // The header and two empty lists, strokes then operations: 60 + 2 + 2 = 64 bytes. A new document
  // starts with entity counter 0 and group number 1.
  EXPECT_EQ(save(doc), header(0, 1) + le16(0) + le16(0));
  EXPECT_EQ(doc.GetModelPath(), dir.file("model.mdl"));
}

TEST_F(ModelFileTest, OneStrokeOfOneLineIs206Bytes) {
  CKaratoolDoc doc;
  doc.OnNewDocument();
  doc.m_geometry.push_back(StrokeOf({Line(1, 2, 4, 6, 1)}));
  // The entity was given its id directly, so the counter, which holds the last id used, has to be
  // moved by hand.
  g_nextEntityId = 1;
  // The arguments go corner by corner, (1, 2, 0) then (4, 6, 0), while the header stores them axis
  // by axis: 1, 4, 2, 6.
  doc.SetExtents(1, 2, 0, 4, 6, 0, 0);
  const std::string expected = header(1, 1, 1, 4, 2, 6) + le16(1) + new_class("CStroke") + stroke_fields(0, 0, "") +
                               le16(1) + new_class("CEntity") + line_fields(1, 1, 2, 4, 6) + le16(0);
  // 60 header, 2 stroke count, 13 class name, 9 stroke fields, 2 entity count, 13 class name, 105
  // line, 2 operation count. Checking the expected size first tells a slip in the helpers from a
  // fault in the writer.
  ASSERT_EQ(expected.size(), 206u);
  const std::string bytes = save(doc);
  EXPECT_EQ(bytes, expected);

  // Read back into an empty document.
  CKaratoolDoc back;
  ASSERT_TRUE(load(back, bytes));
  EXPECT_EQ(g_nextEntityId, 1);
  EXPECT_EQ(g_nextGroupNumber, 1);
  EXPECT_EQ(back.m_header[0], 8000);
  EXPECT_EQ(back.m_minX, 1);
  EXPECT_EQ(back.m_maxX, 4);
  EXPECT_EQ(back.m_minY, 2);
  EXPECT_EQ(back.m_maxY, 6);
  ASSERT_EQ(back.m_geometry.size(), 1u);
  ASSERT_EQ(back.m_geometry[0]->m_entities.size(), 1u);
  const CEntity* line = back.m_geometry[0]->m_entities[0];
  EXPECT_EQ(line->m_kind, ENTITY_LINE);
  EXPECT_EQ(line->m_id, 1);
  EXPECT_EQ(line->m_line.end.y, 6);
  EXPECT_TRUE(messages.empty());
}

TEST_F(ModelFileTest, RefusedFilesLeaveTheDocumentAsItWas) {
  CKaratoolDoc source;
  source.OnNewDocument();
  source.m_geometry.push_back(StrokeOf({Line(0, 0, 1, 1, 1)}));
  source.AddOperation()->m_params.push_back(new CParameter(PRM_STEPOVER, 0.5));
  g_nextEntityId = 1;
  const std::string good = save(source);

  CKaratoolDoc doc;
  CStroke* kept = StrokeOf({Line(5, 5, 6, 6, 9)});
  // The stroke, the extent 42 and the counters 9 and 3 all differ from what the files hold, so
  // anything taken over from a refused file would show.
  doc.m_geometry.push_back(kept);
  doc.m_minX = 42;
  g_nextEntityId = 9;
  g_nextGroupNumber = 3;
  std::string wrongMarker = good;
  wrongMarker.replace(0, 8, f64(0.2));
  // The first case has all its bytes but another marker, and gets its own message. The others are
  // cut short: the first inside the operation's last two counts, after the drawing has been read,
  // the next two bytes into the first extent, the last inside the marker itself.
  struct Case {
    std::string bytes;
    std::string message;
  } cases[] = {
      {wrongMarker, "File Karatool con formato non valido.|16"},
      {good.substr(0, good.size() - 3), "File Karatool danneggiato o incompleto.|16"},
      {good.substr(0, 30), "File Karatool danneggiato o incompleto.|16"},
      {good.substr(0, 5), "File Karatool danneggiato o incompleto.|16"},
  };
  // The same document goes through all the cases, so a change left by one refusal would also fail
  // the next. The messages are cleared each time because exactly one is expected per load.
  for (const Case& c : cases) {
    messages.clear();
    EXPECT_FALSE(load(doc, c.bytes));
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    ASSERT_EQ(doc.m_geometry.size(), 1u);
    EXPECT_EQ(doc.m_geometry[0], kept);
    EXPECT_TRUE(doc.m_operations.empty());
    EXPECT_EQ(doc.m_minX, 42);
    EXPECT_EQ(g_nextEntityId, 9);
    EXPECT_EQ(g_nextGroupNumber, 3);
  }
}

// What no writer produces is refused whole, with the document left as it was:
// coordinates that are not finite, an entity kind the reader does not know, bytes
// after the document, negative counters.
TEST_F(ModelFileTest, ImpossibleValuesAreRefused) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A file of one stroke with one entity and no operations, where only the header and the entity's
  // bytes vary.
  auto drawing = [](const std::string& head, const std::string& entity) {
    return head + le16(1) + new_class("CStroke") + stroke_fields(0, 0, "") + le16(1) + new_class("CEntity") + entity +
           le16(0);
  };
  const std::string good = drawing(header(1, 1), line_fields(1, 0, 0, 1, 1));
  std::string unknownKind = line_fields(1, 0, 0, 1, 1);
  // The first byte of an entity is its kind; the rest remains a complete line.
  unknownKind[0] = '\x03';
  std::string facetNan = "\x04" + le32(kEntityColor) + le32(1);
  for (int i = 0; i < 6; ++i) facetNan += f64(0);
  // Twelve floats, three vertices then the normal; number 4 is the Y of the second vertex. The box
  // stays at zero, so a check of the box alone would let this facet through.
  for (int i = 0; i < 12; ++i) facetNan += f32(i == 4 ? std::nanf("") : 0.0f);
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"extent not finite", drawing(header(1, 1, nan), line_fields(1, 0, 0, 1, 1))},
      {"extent infinite", drawing(header(1, 1, 0, inf), line_fields(1, 0, 0, 1, 1))},
      {"line end infinite", drawing(header(1, 1), line_fields(1, 0, 0, inf, 1))},
      {"line start not a number", drawing(header(1, 1), line_fields(1, nan, 0, 1, 1))},
      {"facet vertex not a number", drawing(header(1, 1), facetNan)},
      {"unknown entity kind", drawing(header(1, 1), unknownKind)},
      {"entity kind 0", drawing(header(1, 1), "\x00" + le32(kEntityColor) + le32(1))},
      {"a byte after the document", good + "x"},
      {"a second document after the first", good + good},
      {"negative entity counter", drawing(header(-1, 1), line_fields(1, 0, 0, 1, 1))},
      {"negative group number", drawing(header(1, -5), line_fields(1, 0, 0, 1, 1))},
  };
  CKaratoolDoc doc;
  ASSERT_TRUE(load(doc, good));  // the same file without the fault loads
  ASSERT_EQ(doc.m_geometry.size(), 1u);
  // The good file left both counters at 1. Other values are set here so that counters taken from a
  // refused file can be told from the ones kept.
  g_nextEntityId = 9;
  g_nextGroupNumber = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    EXPECT_FALSE(load(doc, c.bytes));
    EXPECT_EQ(messages, std::vector<std::string>{"File Karatool danneggiato o incompleto.|16"});
    EXPECT_EQ(doc.m_geometry.size(), 1u);
    EXPECT_EQ(doc.m_minX, 0);
    EXPECT_EQ(g_nextEntityId, 9);
    EXPECT_EQ(g_nextGroupNumber, 3);
  }
}

// A path that cannot be read is reported as not opened, not as a damaged file; a
// named pipe is refused at once rather than waited on.
TEST_F(ModelFileTest, UnreadablePathSaysItCannotBeOpened) {
  // A plain open of a pipe for reading waits until something opens it for writing, so a reader
  // that tried it would hang the test. The check after the loop shows that the pipe was turned
  // down without being opened.
  testsupport::BlockingFifo fifo(dir.path() / "pipe.mdl");
  ASSERT_TRUE(fifo.made());
  CKaratoolDoc doc;
  for (const std::string& path : {dir.file("missing.mdl"), dir.folder(), fifo.path()}) {
    messages.clear();
    EXPECT_FALSE(doc.LoadModelFile(path)) << path;
    EXPECT_EQ(messages, std::vector<std::string>{"Impossibile aprire il file Karatool.|16"}) << path;
  }
  EXPECT_FALSE(fifo.was_opened());
  EXPECT_TRUE(doc.m_geometry.empty());
}

// The counters read are checked (a negative one is refused above); one at its largest
// value is kept, and an import that would pass it stops with a message and adds
// nothing.
TEST_F(ModelFileTest, CounterAtItsMaximumStopsTheNextImport) {
  // Both counters and the id of the only entity stand at the limit, which the reader still
  // accepts.
  const std::string bytes = header(kMaxDocumentId, kMaxDocumentId) + le16(1) + new_class("CStroke") +
                            stroke_fields(0, 0, "") + le16(1) + new_class("CEntity") +
                            line_fields(kMaxDocumentId, 0, 0, 1, 1) + le16(0);
  CKaratoolDoc doc;
  ASSERT_TRUE(load(doc, bytes));
  EXPECT_EQ(g_nextEntityId, kMaxDocumentId);
  EXPECT_EQ(g_nextGroupNumber, kMaxDocumentId);
  messages.clear();
  const std::string stl = dir.file("ring.stl");
  // One facet is enough, since it would need the id after the largest one.
  testsupport::write_bytes(stl,
                           "solid t\nfacet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                           "endfacet\nendsolid t\n");
  EXPECT_FALSE(doc.ImportStlFile(stl, doc.m_geometry));
  EXPECT_EQ(messages, std::vector<std::string>{std::string(kDocumentIdsExhausted.text) + "|16"});
  ASSERT_EQ(doc.m_geometry.size(), 1u);
  EXPECT_EQ(doc.m_geometry[0]->m_entities.size(), 1u);
  EXPECT_EQ(g_nextEntityId, kMaxDocumentId);
}

TEST_F(ModelFileTest, OperationsAndTheirReferencesRoundTrip) {
  CKaratoolDoc doc;
  doc.OnNewDocument();
  CStroke* a = StrokeOf({Line(0, 0, 1, 0, 1), Arc({1, 0}, {-1, 0}, {0, 0}, 0)}, "bordo");
  a->m_bClosed = 1;
  a->m_nGroup = 2;
  CStroke* b = StrokeOf({Line(0, 1, 1, 1, 3)});
  doc.m_geometry.push_back(a);
  doc.m_geometry.push_back(b);
  COperation* op = doc.AddOperation();
  op->m_strName = "Pocket - Full";
  op->m_nKind = OP_POCKET;
  SetToolText(op->m_tool.description, "Piana 2");
  // The references are in the opposite order to the drawing, so the checks below would notice a
  // reader that sorts them or matches them by position.
  op->m_geometryRefs.push_back(b);
  op->m_geometryRefs.push_back(a);
  op->m_strokes.push_back(StrokeOf({Line(0, 0, 0, 1)}));
  g_machiningParams.stepover = 0.4;
  // SaveOperationParams takes no operation: it writes the global machining parameters into the one
  // g_pCurOperation points to. The pointer is set just for this call and cleared afterwards, so it
  // does not outlive the operation.
  g_pCurOperation = op;
  SaveOperationParams(OP_POCKET);
  g_pCurOperation = nullptr;
  const std::string bytes = save(doc);

  CKaratoolDoc back;
  ASSERT_TRUE(load(back, bytes));
  ASSERT_EQ(back.m_geometry.size(), 2u);
  EXPECT_EQ(back.m_geometry[0]->m_strName, "bordo");
  EXPECT_EQ(back.m_geometry[0]->m_bClosed, 1);
  EXPECT_EQ(back.m_geometry[0]->m_entities[1]->m_sense, 0);
  ASSERT_EQ(back.m_operations.size(), 1u);
  const COperation* opBack = back.m_operations[0];
  EXPECT_EQ(opBack->m_strName, "Pocket - Full");
  EXPECT_EQ(ToolTextView(opBack->m_tool.description), "Piana 2");
  // The 34 parameters are those SaveOperationParams stores for a pocket, the stepover of 0.4
  // first.
  EXPECT_EQ(opBack->m_params.size(), 34u);
  EXPECT_EQ(opBack->m_params[0]->m_dValue, 0.4);
  EXPECT_EQ(opBack->m_strokes.size(), 1u);
  ASSERT_EQ(opBack->m_geometryRefs.size(), 2u);
  EXPECT_EQ(opBack->m_geometryRefs[0], back.m_geometry[1]);  // the same objects, not copies
  EXPECT_EQ(opBack->m_geometryRefs[1], back.m_geometry[0]);
  // Written again, the document gives the same bytes.
  EXPECT_EQ(save(back), bytes);
}

TEST_F(ModelFileTest, ReferenceToAStrokeOutsideTheDrawingIsRefused) {
  // A file whose operation refers to a stroke that is not in the drawing.
  const std::string bytes = header(0, 1) + le16(0) + le16(1) + new_class("COperation") + str("Profile") +
                            le32(OP_PROFILE) + empty_tool() + empty_tool() + le16(0) + le16(0) + le16(1) +
                            new_class("CStroke") + stroke_fields(0, 0, "") + le16(0);
  CKaratoolDoc doc;
  EXPECT_FALSE(load(doc, bytes));
  EXPECT_TRUE(doc.m_operations.empty());
  EXPECT_EQ(messages, std::vector<std::string>{"File Karatool danneggiato o incompleto.|16"});
}

// Operation records hold only what the program writes: a known kind, tools of a known
// type with sizes from 0 up, a toolpath within a kilometre of the origin.
TEST_F(ModelFileTest, OperationValuesTheProgramNeverWritesAreRefused) {
  // Sets the size at index sized and leaves the others at 1.0; -1 matches no index, so every size
  // stays valid. The cases below use index 0 for the body radius, 2 for the body diameter and 8
  // for the height.
  auto tool = [](std::int32_t type, double size, int sized) {
    std::string b = le32(0) + le32(static_cast<std::uint32_t>(type));
    for (int i = 0; i < 9; ++i) b += f64(i == sized ? size : 1.0);
    b += le32(2) + le32(0);
    for (int i = 0; i < 6; ++i) b += str("");
    return b + le32(1);
  };
  // The drawing is empty and the operation holds a single toolpath stroke with one entity. The
  // kind, the first tool and that entity are what the cases vary; the second tool stays empty.
  auto file = [](std::int32_t kind, const std::string& tool1, const std::string& path) {
    return header(2, 1) + le16(0) + le16(1) + new_class("COperation") + str("Profile") +
           le32(static_cast<std::uint32_t>(kind)) + tool1 + empty_tool() + le16(0) + le16(1) + new_class("CStroke") +
           stroke_fields(0, 0, "") + le16(1) + new_class("CEntity") + path + le16(0);
  };
  const std::string ball = tool(TOOL_BALL, 1.0, -1);
  const std::string path = line_fields(1, 0, 0, 10, 10);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // 1e300 and 1e308 are finite, so a test for infinities would let them pass; limits on the values
  // are needed. Coordinates are in millimetres, so 2e6 is two kilometres.
  const Case cases[] = {
      {"tool type 0x7FFFFFFF", file(OP_PROFILE, tool(0x7FFFFFFF, 1.0, -1), path)},
      {"tool type -1", file(OP_PROFILE, tool(-1, 1.0, -1), path)},
      {"negative body radius", file(OP_PROFILE, tool(TOOL_FLAT, -0.5, 0), path)},
      {"negative height", file(OP_PROFILE, tool(TOOL_FLAT, -3.0, 8), path)},
      {"body diameter 1e300", file(OP_PROFILE, tool(TOOL_FLAT, 1e300, 2), path)},
      {"operation kind -123456", file(-123456, ball, path)},
      {"operation kind 0", file(0, ball, path)},
      {"toolpath at 1e308", file(OP_PROFILE, ball, line_fields(1, 0, 0, 1e308, 1))},
      {"toolpath at -1e308", file(OP_PROFILE, ball, line_fields(1, -1e308, 0, 1, 1))},
      {"toolpath two kilometres away", file(OP_POCKET, ball, line_fields(1, 0, 2e6, 1, 2e6))},
  };
  // The same file with the values the program writes loads, for each kind.
  for (std::int32_t kind : {OP_POCKET, OP_PROFILE, OP_FACE_MILL}) {
    CKaratoolDoc each;
    ASSERT_TRUE(load(each, file(kind, ball, path))) << kind;
    ASSERT_EQ(each.m_operations.size(), 1u);
    EXPECT_EQ(each.m_operations[0]->m_nKind, kind);
  }
  CKaratoolDoc doc;
  // Face milling is a kind that none of the cases use, so the kind checked after each refusal
  // shows that the old operation is still there.
  ASSERT_TRUE(load(doc, file(OP_FACE_MILL, ball, path)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages.clear();
    EXPECT_FALSE(load(doc, c.bytes));
    EXPECT_EQ(messages, std::vector<std::string>{"File Karatool danneggiato o incompleto.|16"});
    ASSERT_EQ(doc.m_operations.size(), 1u);
    EXPECT_EQ(doc.m_operations[0]->m_nKind, OP_FACE_MILL);
  }
}

TEST_F(ModelFileTest, SeventyThousandFacetsUseTheLongCount) {
  // More than 65,535, the most a 16-bit count could hold. The count is then written as FFFF
  // followed by 32 bits.
  constexpr std::uint32_t kFacets = 70000;
  CKaratoolDoc doc;
  doc.OnNewDocument();
  auto* mesh = new CStroke;
  std::string expected = header(static_cast<std::int32_t>(kFacets), 1) + le16(1) + new_class("CStroke") +
                         stroke_fields(0, 0, "") + hex("FFFF") + le32(kFacets);
  for (std::uint32_t i = 1; i <= kFacets; ++i) {
    // Spreads the facets over a grid of 100 columns; the division is between integers, so facet
    // 250 lies at (50, 2).
    CEntity* f = Facet(static_cast<float>(i % 100), static_cast<float>(i / 100));
    f->m_id = static_cast<std::int32_t>(i);
    f->m_color = kEntityColor;
    mesh->m_entities.push_back(f);
    // Only the first facet spells out its class. The stroke's class and the stroke took indices 1
    // and 2, so CEntity is 3, and later facets name it as 0x8003, low byte first.
    expected += i == 1 ? new_class("CEntity") : hex("0380");
    expected += "\x04" + le32(kEntityColor) + le32(i);
    for (double v : {f->m_box.minX, f->m_box.minY, f->m_box.minZ, f->m_box.maxX, f->m_box.maxY, f->m_box.maxZ})
      expected += f64(v);
    for (const geo_point_3f& p : f->m_facet.vertex) expected += f32(p.x) + f32(p.y) + f32(p.z);
    expected += f32(0) + f32(0) + f32(0);
  }
  expected += le16(0);
  doc.m_geometry.push_back(mesh);
  g_nextEntityId = static_cast<std::int32_t>(kFacets);
  const std::string bytes = save(doc);
  // At 107 bytes a facet the file is about 7.5 million bytes; comparing inside EXPECT_TRUE keeps a
  // mismatch from printing both strings.
  EXPECT_TRUE(bytes == expected);

  CKaratoolDoc back;
  ASSERT_TRUE(load(back, bytes));
  ASSERT_EQ(back.m_geometry.size(), 1u);
  ASSERT_EQ(back.m_geometry[0]->m_entities.size(), kFacets);
  EXPECT_EQ(back.m_geometry[0]->m_entities[kFacets - 1]->m_id, static_cast<std::int32_t>(kFacets));
  EXPECT_EQ(save(back), bytes);
}

TEST_F(ModelFileTest, MoreThan32767ObjectsUseTheLongIndex) {
  // 17,000 strokes of one line each: 34,000 objects. The operation refers to the
  // first stroke (index 2) and the last (index 34,001), and its second parameter names
  // its class by index 34,005.
  constexpr int kStrokes = 17000;
  CKaratoolDoc doc;
  doc.OnNewDocument();
  std::string expected = header(kStrokes, 1) + le16(kStrokes);
  for (int k = 1; k <= kStrokes; ++k) {
    doc.m_geometry.push_back(StrokeOf({Line(k, 0, k, 1, k)}));
    // Class CStroke is index 1 and class CEntity index 3, and each later stroke and line takes one
    // index more. Stroke k is therefore 2k + 1 from the second on, which puts stroke 17,000 at
    // 34,001.
    expected += (k == 1 ? new_class("CStroke") : hex("0180")) + stroke_fields(0, 0, "") + le16(1);
    expected += (k == 1 ? new_class("CEntity") : hex("0380")) + line_fields(k, k, 0, k, 1);
  }
  COperation* op = doc.AddOperation();
  op->m_strName = "Profile";
  op->m_nKind = OP_PROFILE;
  op->m_params.push_back(new CParameter(PRM_INT_12, 1));
  op->m_params.push_back(new CParameter(PRM_DBL_225, 0.5));
  op->m_geometryRefs.push_back(doc.m_geometry.front());
  op->m_geometryRefs.push_back(doc.m_geometry.back());
  expected += le16(1) + new_class("COperation") + str("Profile") + le32(OP_PROFILE) + empty_tool() + empty_tool();
  // The value is stored by the parameter's type: 32 bits for the integer one, a double for the
  // other.
  expected += le16(2) + new_class("CParameter") + le32(PRM_INT_12) + le32(1);
  // After the last line, 34,002, come the operation's class and the operation, 34,003 and 34,004,
  // then class CParameter, 34,005. The short form has 15 bits for an index, so FF7F announces a
  // 32-bit one, whose top bit marks it as a class.
  expected += hex("FF7F") + le32(0x80000000u | 34005) + le32(PRM_DBL_225) + f64(0.5);
  // No toolpath strokes, then two references. Index 2 still fits the short form; 34,001 needs the
  // long one, without the top bit because it names an object.
  expected += le16(0) + le16(2) + le16(2) + hex("FF7F") + le32(34001);
  g_nextEntityId = kStrokes;
  const std::string bytes = save(doc);
  EXPECT_TRUE(bytes == expected);

  CKaratoolDoc back;
  ASSERT_TRUE(load(back, bytes));
  ASSERT_EQ(back.m_geometry.size(), static_cast<std::size_t>(kStrokes));
  const COperation* opBack = back.m_operations[0];
  ASSERT_EQ(opBack->m_geometryRefs.size(), 2u);
  // Comparing pointers shows that both forms of index lead back to the strokes of the drawing
  // rather than to copies.
  EXPECT_EQ(opBack->m_geometryRefs[0], back.m_geometry.front());
  EXPECT_EQ(opBack->m_geometryRefs[1], back.m_geometry.back());
  EXPECT_EQ(opBack->m_params[1]->m_dValue, 0.5);
}

}  // namespace
