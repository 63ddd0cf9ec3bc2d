/*
 * Checks the STL reader and writer end to end: byte strings are built in memory, written to a
 * temporary folder and loaded with ReadStlFile, then the strokes, status, counters and shown
 * messages are compared. Small builders produce binary and ASCII files, including ones whose
 * count, header or facets are deliberately wrong. The fixture holds the stroke list that reads
 * append to and a message box hook that records messages, so a test that loops over cases empties
 * both where it counts them. Entity ids, the facet count and the append flag are globals shared
 * with the reader, which is why many tests set them before a read. A recording progress view
 * stands in for the loading window and can cancel a read from inside it.
 */
#include "model/stl_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/document_state.h"
#include "platform/win/progress.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "tests/model/bytes.h"
#include "tests/model/write_limit.h"
#include "tests/support/clean_model.h"
#include "tests/support/temp_dir.h"

namespace {

using testbytes::f32;
using testbytes::le32;

// One message box call: its text and its style flags, from which the tests pick out the icon. The
// title is not kept.
struct Shown {
  std::string text;
  unsigned style;
};

// Records what the loading window shows; can press Cancel at a chosen percentage.
class RecordingView : public ProgressView {
 public:
  // The view keeps a reference to the test's list, so the list must outlive the view and each
  // percentage sees the strokes as they are at that moment.
  explicit RecordingView(const StrokeList& strokes) : strokes_(strokes) {}
  bool open() override { return true; }
  void close() override { closed = true; }
  void set_caption(std::string_view c) override { caption = c; }
  void set_file(std::string_view t, bool) override { title = t; }
  void set_message(std::string_view m) override { message = m; }
  // Stores the text with the number of facets already in the last stroke, for example "5%@51".
  // This pins down when a step was shown as well as which step. The last stroke is the one a read
  // without the append flag has just added.
  void set_percent(int, std::string_view text) override {
    const std::size_t facets = strokes_.empty() ? 0 : strokes_.back()->m_entities.size();
    shown.push_back(std::string(text) + "@" + std::to_string(facets));
  }
  void pump() override {
    // The rfind call with position 0 is a "starts with" test on the latest percentage. With
    // cancelAt "10%" it matches "10%@101"; the default "never" matches no percentage text, so the
    // read runs through.
    if (!shown.empty() && shown.back().rfind(cancelAt + "@", 0) == 0) ProgressCancelPressed();
  }
  std::string caption, title, message, cancelAt = "never";
  std::vector<std::string> shown;
  bool closed = false;

 private:
  const StrokeList& strokes_;
};

// Gives each test a temporary folder, an empty stroke list and a log of message boxes. Tests that
// read repeatedly into the list must call DeleteStrokes themselves when they expect one stroke.
class StlFileTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    // The hook captures this fixture and answers OK at once, so a reported error becomes an entry
    // in messages that the test can check.
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned style) {
      messages.push_back({std::string(text), style});
      return win::IDOK;
    });
  }
  void TearDown() override {
    // The progress views are locals of the test bodies and are gone by now, so the registered
    // pointer must be cleared. The hook is removed for the same reason: it points into this
    // fixture.
    SetProgressView(nullptr);
    win::set_message_box_hook({});
    // The list holds raw pointers, so strokes left by the test are freed here. Lists declared
    // inside a test are not covered and need their own DeleteStrokes.
    DeleteStrokes(strokes);
  }

  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = dir.file(name);
    testsupport::write_bytes(path, bytes);
    return path;
  }
  // Writes the bytes and loads them into the shared list. Without the append flag, a second call
  // adds a second stroke instead of replacing the first.
  StlReadResult read(const std::string& name, const std::string& bytes) {
    return ReadStlFile(write(name, bytes), strokes);
  }

  testsupport::TempDir dir;
  StrokeList strokes;
  std::vector<Shown> messages;
};

// A binary file: header, count, then records of normal and three vertices.
std::string binary(std::uint32_t count, const std::vector<FacetGeometry>& facets, std::string header = "test") {
  // Pads the header with blanks, or cuts it, to the fixed 80 bytes, so the count lands at offset
  // 80 whatever text a test passes.
  header.resize(80, ' ');
  // The count is written as given and not taken from the facets, which lets tests claim more or
  // fewer records than follow.
  std::string out = header + le32(count);
  for (const FacetGeometry& g : facets) {
    // The file order is normal first, then the vertices, while FacetGeometry is initialised with
    // the vertices first.
    for (const geo_point_3f& p : {g.normal, g.vertex[0], g.vertex[1], g.vertex[2]})
      out += f32(p.x) + f32(p.y) + f32(p.z);
    // Two closing bytes complete the record: 4 points of 3 floats make 48 bytes, plus 2 gives 50.
    out += std::string(2, '\0');
  }
  return out;
}

// The x values shift with k, so a loaded facet tells which record it came from: triangle(1) has
// its first vertex at x = 1. The small whole numbers are exact as floats and can be compared with
// equality.
FacetGeometry triangle(float k) { return {{{k, 0, 0}, {k + 1, 0, 0}, {k, 1, 2}}, {0, 0, 1}}; }

std::vector<FacetGeometry> triangles(int n) {
  std::vector<FacetGeometry> out;
  for (int i = 0; i < n; ++i) out.push_back(triangle(static_cast<float>(i)));
  return out;
}

// One complete facet of 94 bytes with its lines indented by blanks, so the tests that use it also
// depend on leading blanks being skipped.
const char* const kFacet =
    "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 2\n endloop\nendfacet\n";

// Wraps a body in the solid and endsolid lines. The body has to end with a line end, or endsolid
// would run on from its last line.
std::string ascii(const std::string& body) { return "solid t\n" + body + "endsolid t\n"; }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// ---- the outside models

TEST_F(StlFileTest, FixturesLoadWithTheirFacetsAndExtentsSaveAndLoadBackIdentical) {
  struct Case {
    const char* file;
    std::uint32_t facets;
    EntityBox extents;
  };
  const Case cases[] = {
      {"band-binary.stl", 5616, {-10.45, -10.45, -2, 10.45, 10.45, 2}},
      {"band-ascii.stl", 5616, {-10.45, -10.45, -2, 10.45, 10.45, 2}},
      {"dome-binary.stl", 2188, {-10, -10, 0, 10, 10, 8.9916}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    DeleteStrokes(strokes);
    // Restarting the counters makes the ids of each file begin at 1, which the loop over the
    // entities relies on.
    g_documentCounters.reset();
    g_nFacetCount = 0;
    const StlReadResult r = ReadStlFile(std::string(KARATOOL_TEST_FIXTURES "/") + c.file, strokes);
    // A failed assertion leaves the test here, before the lines below dereference the stroke.
    ASSERT_EQ(r.status, StlStatus::ok);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(r.stroke, strokes.front());
    EXPECT_EQ(r.facets, c.facets);
    EXPECT_EQ(r.stroke->m_entities.size(), c.facets);
    EXPECT_EQ(g_nFacetCount, static_cast<std::int32_t>(c.facets));
    EXPECT_EQ(g_wizard.modelFileName, std::filesystem::path(c.file).stem().string());

    // Starts inside out, with huge minimums and hugely negative maximums, so the first facet's box
    // replaces all six values.
    EntityBox box{1e9, 1e9, 1e9, -1e9, -1e9, -1e9};
    std::int32_t id = 0;
    for (const CEntity* e : r.stroke->m_entities) {
      EXPECT_EQ(e->m_kind, ENTITY_FACET);
      EXPECT_EQ(e->m_color, 0xFF0000);
      EXPECT_EQ(e->m_id, ++id);  // 1, 2, 3, ... after a reset
      box = {std::min(box.minX, e->m_box.minX), std::min(box.minY, e->m_box.minY), std::min(box.minZ, e->m_box.minZ),
             std::max(box.maxX, e->m_box.maxX), std::max(box.maxY, e->m_box.maxY), std::max(box.maxZ, e->m_box.maxZ)};
    }
    // The tolerance is needed because a limit such as 10.45 has no exact float value.
    EXPECT_NEAR(box.minX, c.extents.minX, 1e-4);
    EXPECT_NEAR(box.minY, c.extents.minY, 1e-4);
    EXPECT_NEAR(box.minZ, c.extents.minZ, 1e-4);
    EXPECT_NEAR(box.maxX, c.extents.maxX, 1e-4);
    EXPECT_NEAR(box.maxY, c.extents.maxY, 1e-4);
    EXPECT_NEAR(box.maxZ, c.extents.maxZ, 1e-4);

    const std::string saved = dir.file("saved.stl");
    ASSERT_EQ(WriteStlFile(saved, strokes), StlStatus::ok);
    // 80 header bytes, 4 count bytes and 50 per facet: 5616 facets give 84 + 280800 = 280884
    // bytes.
    EXPECT_EQ(std::filesystem::file_size(saved), 84 + 50 * c.facets);
    StrokeList back;
    ASSERT_EQ(ReadStlFile(saved, back).status, StlStatus::ok);
    ASSERT_EQ(back.front()->m_entities.size(), c.facets);
    // Compares the raw bytes of geometry and box, so a change in the last bit of one float fails.
    // For the ASCII model this also means that the parsed floats survive being saved as binary.
    for (std::size_t i = 0; i < c.facets; ++i) {
      const CEntity* a = r.stroke->m_entities[i];
      const CEntity* b = back.front()->m_entities[i];
      ASSERT_EQ(std::memcmp(&a->m_facet, &b->m_facet, sizeof a->m_facet), 0) << i;
      ASSERT_EQ(std::memcmp(&a->m_box, &b->m_box, sizeof a->m_box), 0) << i;
    }
    DeleteStrokes(back);
  }
}

// ---- which form

TEST_F(StlFileTest, FormIsChosenByTheFirst80Bytes) {
  // "solid" and "facet" in the first 80 bytes: ASCII.
  const StlReadResult shortName = read("short.stl", ascii(kFacet));
  EXPECT_EQ(shortName.status, StlStatus::ok);
  EXPECT_EQ(shortName.facets, 1u);

  // A 100-character solid name pushes "facet" out of them: read as binary, whose
  // count (text bytes) is far beyond the records, so the file is reported damaged.
  const StlReadResult longName = read("long.stl", "solid " + std::string(100, 'n') + "\n" + kFacet + "endsolid\n");
  // The first 80 bytes are "solid " and 74 letters n. The count field is then "nnnn", 0x6E6E6E6E
  // or 1852730990 records, while the whole file has 210 bytes.
  EXPECT_EQ(longName.status, StlStatus::bad_data);
  EXPECT_EQ(messages.back().text, kStlDamaged.text);

  // A binary header "solid" NUL ... "facet": text stops at a NUL, so it stays binary.
  std::string header("solid", 5);
  // The NUL is appended as a counted string, because a literal that starts with one would be taken
  // as empty.
  header += std::string(1, '\0') + "facet";
  const StlReadResult nul = read("nul.stl", binary(2, triangles(2), header));
  EXPECT_EQ(nul.status, StlStatus::ok);
  EXPECT_EQ(nul.facets, 2u);
}

// ---- ASCII lines and numbers

TEST_F(StlFileTest, AsciiKeywordsBlanksTabsCaseAndLineEnds) {
  struct Case {
    const char* what;
    std::string text;
    std::uint32_t facets;
  };
  // Compare the two indented cases: leading blanks are skipped but leading tabs are not, so the
  // tabbed vertex lines go unrecognised and the facet ends without vertices. The last case shows
  // that facets after endsolid are ignored.
  const Case cases[] = {
      {"blank-indented",
       ascii("   facet normal 0 0 1\n      vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 2\n    endfacet\n"), 1},
      // The form is told by "solid" and "facet" in exact case; the keywords in any case.
      {"capitals", "solid facets\n" + ascii("FACET NORMAL 0 0 1\nVERTEX 0 0 0\nVertex 1 0 0\nvErTeX 0 1 2\nENDFACET\n"),
       1},
      {"tab-indented vertices", ascii("facet normal 0 0 1\n\tvertex 0 0 0\n\tvertex 1 0 0\n\tvertex 0 1 2\nendfacet\n"),
       0},
      {"CR LF",
       "solid t\r\n" + repeat("facet normal 0 0 1\r\nvertex 0 0 0\r\nvertex 1 0 0\r\nvertex 0 1 2\r\nendfacet\r\n", 2),
       2},
      {"CR only", "solid t\r" + repeat("facet normal 0 0 1\rvertex 0 0 0\rvertex 1 0 0\rvertex 0 1 2\rendfacet\r", 2),
       2},
      {"no endsolid, no last line end",
       std::string("solid t\n") + kFacet + "facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 2\nendfacet", 2},
      {"byte 0xFF on a line", ascii(std::string(kFacet) + "\xFF\n" + kFacet), 2},
      {"endsolid ends it", ascii(std::string(kFacet) + "endsolid t\n" + kFacet), 1},
  };
  for (const Case& c : cases) {
    DeleteStrokes(strokes);
    messages.clear();
    const StlReadResult r = read("t.stl", c.text);
    EXPECT_EQ(r.facets, c.facets) << c.what;
    // With no facets the stroke pointer is null, so the size check below must be skipped.
    if (c.facets == 0) {
      EXPECT_EQ(r.stroke, nullptr) << c.what;  // reported empty, nothing kept
      continue;
    }
    EXPECT_EQ(r.stroke->m_entities.size(), c.facets) << c.what;
  }
}

// Lines crossing the buffer's end come out whole; a line keeps 511 characters, even
// one longer than the whole buffer, and the next line follows it intact.
TEST_F(StlFileTest, LinesAcrossTheBufferAndOverlongLines) {
  // 700 characters exceed the 511 kept but can span two buffers of 512; the 3000 of the next
  // string span several.
  const std::string longer(700, 'a');
  const std::string huge = std::string(3000, 'b') + "tail";
  std::string text;
  // These lines take 15 bytes each up to number 9 and 16 after that. Byte 512 therefore falls
  // inside the line of vertex 32, which starts at byte 502, and the first buffer ends in mid-line.
  for (int i = 0; i < 40; ++i) text += "  vertex " + std::to_string(i) + " 2 3\n";
  // CR LF must count as a single line end, or an empty line would appear before "last". That final
  // line has no line end and must still be returned, which makes 43 lines.
  text += longer + "\n" + huge + "\r\nlast";
  testsupport::write_bytes(dir.file("lines.txt"), text);
  std::FILE* f = std::fopen(dir.file("lines.txt").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  StlLineReader reader(f, 512);
  std::vector<std::string> lines;
  // The view owns no text, so each line is copied into a string before the next read.
  std::string_view line;
  while (reader.ReadStlLine(line)) lines.emplace_back(line);
  std::fclose(f);
  ASSERT_EQ(lines.size(), 43u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(lines[i], "vertex " + std::to_string(i) + " 2 3");
  EXPECT_EQ(lines[40], longer.substr(0, 511));
  EXPECT_EQ(lines[41], huge.substr(0, 511));
  EXPECT_EQ(lines[42], "last");
  // The position counts raw file bytes, including line ends, skipped blanks and the characters cut
  // from overlong lines.
  EXPECT_EQ(reader.position(), text.size());
  EXPECT_FALSE(reader.failed());
}

TEST_F(StlFileTest, NumbersInAllTheirForms) {
  struct Case {
    const char* text;
    double value;
  };
  // The parser steps over whatever precedes the number, be it the keyword or a stray letter as in
  // "x7". A line without a number gives 0 rather than an error.
  const Case cases[] = {
      {"vertex 1.5", 1.5},    {"vertex -2", -2},    {"vertex .5", 0.5}, {"vertex +.5", 0.5},    {"vertex +3", 3},
      {"vertex 1.25e2", 125}, {"vertex 2E-1", 0.2}, {"vertex", 0},      {"vertex -.25", -0.25}, {"vertex x7", 7},
  };
  for (const Case& c : cases) {
    std::string_view line = c.text;
    EXPECT_DOUBLE_EQ(ParseStlNumber(line), c.value) << c.text;
  }
  // These spellings, including those of older Microsoft C runtimes, must come out as non-finite
  // values. Read as 0 or 1 they would pass for ordinary coordinates.
  for (const char* text :
       {"vertex nan", "vertex -inf", "vertex INF", "vertex 1.#INF", "vertex -1.#IND", "vertex 1.#QNAN"}) {
    std::string_view line = text;
    EXPECT_FALSE(std::isfinite(ParseStlNumber(line))) << text;
  }

  // Number, skip, number: the token after a number is dropped up to the next blank.
  std::string_view line = "vertex 1.5abc 2 -3";
  std::vector<double> values;
  // Both calls advance the view. The first parse yields 1.5 and leaves "abc 2 -3", the skip drops
  // "abc", and the next rounds yield 2 and -3.
  for (int i = 0; i < 3; ++i) {
    values.push_back(ParseStlNumber(line));
    SkipStlToken(line);
  }
  EXPECT_EQ(values, (std::vector<double>{1.5, 2, -3}));
  EXPECT_TRUE(line.empty());
}

TEST_F(StlFileTest, AsciiFacetGeometryNormalAndBox) {
  const StlReadResult r = read("g.stl",
                               ascii("facet normal 0 -1 0\nvertex 1 2 3\nvertex -4 5 .5\nvertex 7 +.5 -6\nendfacet\n"));
  ASSERT_EQ(r.facets, 1u);
  const CEntity* e = r.stroke->m_entities.front();
  EXPECT_EQ(e->m_facet.normal.y, -1.0f);
  EXPECT_EQ(e->m_facet.vertex[1].z, 0.5f);
  EXPECT_EQ(e->m_facet.vertex[2].y, 0.5f);
  // The box comes from the three vertices: x is 1, -4 and 7, so the minimum is -4; z is 3, 0.5 and
  // -6, so it spans -6 to 3.
  EXPECT_EQ(e->m_box.minX, -4);
  EXPECT_EQ(e->m_box.maxY, 5);
  EXPECT_EQ(e->m_box.minZ, -6);
  EXPECT_EQ(e->m_box.maxZ, 3);
}

// Broken facets are dropped, never shared or half-built, and the file is reported
// damaged; the good facets around them load.
TEST_F(StlFileTest, BrokenAsciiFacetsAreDropped) {
  const std::string good = kFacet;
  struct Case {
    const char* what;
    std::string body;
    std::uint32_t facets;
    StlStatus status;
  };
  // A stray endfacet loses no geometry and leaves the status ok, unlike a stray vertex. The value
  // 1e39 fits a double but exceeds the float maximum of about 3.4e38, so the range has to be
  // checked for float; 1e999 overflows even a double. Each case keeps at least one good facet, so
  // a stroke exists to inspect.
  const Case cases[] = {
      {"vertex outside a facet", "vertex 1 2 3\n" + good, 1, StlStatus::bad_data},
      {"endfacet outside a facet", good + "endfacet\nendfacet\n" + good, 2, StlStatus::ok},
      {"two vertices", "facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nendfacet\n" + good, 1, StlStatus::bad_data},
      {"facet without endfacet", "facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n" + good, 1,
       StlStatus::bad_data},
      {"file ends inside a facet", good + "facet normal 0 0 1\nvertex 0 0 0\n", 1, StlStatus::bad_data},
      {"nan vertex", "facet normal 0 0 1\nvertex nan 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n" + good, 1,
       StlStatus::bad_data},
      {"vertex beyond float", "facet normal 0 0 1\nvertex 1e39 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n" + good, 1,
       StlStatus::bad_data},
      {"infinite normal", "facet normal 0 0 1e999\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n" + good, 1,
       StlStatus::bad_data},
  };
  for (const Case& c : cases) {
    DeleteStrokes(strokes);
    messages.clear();
    g_documentCounters.reset();
    const StlReadResult r = read("b.stl", ascii(c.body));
    EXPECT_EQ(r.status, c.status) << c.what;
    ASSERT_EQ(r.stroke->m_entities.size(), c.facets) << c.what;
    for (std::uint32_t i = 0; i < c.facets; ++i) {
      // Dropped facets must not use up an id, otherwise a gap would show here.
      EXPECT_EQ(r.stroke->m_entities[i]->m_id, static_cast<std::int32_t>(i + 1)) << c.what;  // consecutive, distinct
    }
    EXPECT_EQ(g_nFacetCount, static_cast<std::int32_t>(c.facets)) << c.what;  // the facets loaded
    EXPECT_EQ(messages.size(), c.status == StlStatus::ok ? 0u : 1u) << c.what;
  }
}

// The vertex index wraps after three: 9 9 9 overwrites 0 0 0 in slot 0, and the facet is still
// accepted.
TEST_F(StlFileTest, FourthVertexReplacesTheFirst) {
  const StlReadResult r =
      read("v4.stl", ascii("facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nvertex 9 9 9\nendfacet\n"));
  ASSERT_EQ(r.facets, 1u);
  EXPECT_EQ(r.stroke->m_entities.front()->m_facet.vertex[0].x, 9.0f);
}

// ---- binary

TEST_F(StlFileTest, BinaryCountsAndShortFiles) {
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t facets;
    StlStatus status;
  };
  // 84 + 3 * 50 = 234 bytes; one case below cuts off the last byte, leaving 233.
  const std::string three = binary(3, triangles(3));
  // A file too short for its count is refused as a whole: losing one byte of the third record
  // loads none of the three. Extra records after the count are ignored without a complaint.
  const Case cases[] = {
      {"count 0", binary(0, {}), 0, StlStatus::empty},
      {"count beyond the records", binary(0xFFFFFFFFu, triangles(2)), 0, StlStatus::bad_data},
      {"last record cut", three.substr(0, three.size() - 1), 0, StlStatus::bad_data},
      {"records beyond the count", binary(2, triangles(3)), 2, StlStatus::ok},
      {"shorter than 84 bytes", std::string(83, 'x'), 0, StlStatus::bad_data},
      {"empty", "", 0, StlStatus::bad_data},
  };
  for (const Case& c : cases) {
    DeleteStrokes(strokes);
    g_nFacetCount = 0;
    const StlReadResult r = read("c.stl", c.bytes);
    EXPECT_EQ(r.status, c.status) << c.what;
    // A damaged file keeps its stroke, empty or not; a file without facets adds none.
    if (c.status == StlStatus::empty) {
      EXPECT_TRUE(strokes.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(strokes.size(), 1u) << c.what;
    EXPECT_EQ(r.stroke->m_entities.size(), c.facets) << c.what;
    EXPECT_EQ(g_nFacetCount, static_cast<std::int32_t>(c.facets)) << c.what;
  }
  const StlReadResult two = read("two.stl", binary(2, triangles(2)));
  const CEntity* e = two.stroke->m_entities.back();
  // triangle(1) is recognised by its x of 1, which shows that the reader advances by exactly 50
  // bytes per record.
  EXPECT_EQ(e->m_facet.vertex[0].x, 1.0f);  // the second record
  EXPECT_EQ(e->m_facet.vertex[2].z, 2.0f);
  EXPECT_EQ(e->m_facet.normal.z, 1.0f);
}

// A file without a single facet is no model: it is reported as empty, never loaded as
// nothing.
TEST_F(StlFileTest, FileWithoutFacetsIsReportedEmpty) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Several of these texts are also damaged, yet with no facet loaded the status is empty and not
  // bad_data, and one message appears rather than two. The last case has "solid" and "facet" in
  // its binary header, so its records are read as text and yield nothing.
  const Case cases[] = {
      {"binary count 0", binary(0, {})},
      {"binary count 0 with records after it", binary(0, triangles(2))},
      {"ASCII facet without vertices", ascii("facet normal 0 0 1\nendfacet\n")},
      {"ASCII facet without its end", ascii("facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n")},
      {"ASCII facet of two vertices", ascii("facet normal 0 0 1\nvertex 0 0 0\nvertex 1 0 0\nendfacet\n")},
      {"ASCII cut inside the first facet", "solid t\n" + std::string(kFacet).substr(0, 40)},
      {"ASCII header, binary data", binary(3, triangles(3), "solid part facet normals")},
  };
  for (const Case& c : cases) {
    DeleteStrokes(strokes);
    messages.clear();
    g_documentCounters.reset();
    g_nFacetCount = 0;
    const StlReadResult r = read("e.stl", c.bytes);
    EXPECT_EQ(r.status, StlStatus::empty) << c.what;
    EXPECT_EQ(r.facets, 0u) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].text, "Il file STL non contiene alcun triangolo.") << c.what;
    // The mask isolates the icon bits, so the check does not depend on the other style flags.
    EXPECT_EQ(messages[0].style & win::MB_ICONMASK, win::MB_ICONSTOP) << c.what;
    // After the reset the counter stands at 0, so abandoned facets must not have taken an id.
    EXPECT_EQ(g_nextEntityId, 0) << c.what;
    EXPECT_TRUE(strokes.empty()) << c.what;
    EXPECT_EQ(r.stroke, nullptr) << c.what;
  }
}

// A count the file is too short for is refused before anything is read or sized by
// it (a sparse file claiming four billion facets must not take gigabytes).
TEST_F(StlFileTest, BinaryCountIsCheckedAgainstTheFileSizeFirst) {
  // Ten records make 584 bytes and 11 need 634, so 11 is the smallest count to refuse. The largest
  // needs 214748364834 bytes; computed in 32 bits that would wrap to 34 and wrongly pass the
  // check.
  for (std::uint32_t count : {11u, 1000u, 0xFFFFFFFFu}) {
    DeleteStrokes(strokes);
    messages.clear();
    const StlReadResult r = read("sparse.stl", binary(count, triangles(10)));
    EXPECT_EQ(r.status, StlStatus::bad_data) << count;
    ASSERT_NE(r.stroke, nullptr);
    EXPECT_EQ(r.stroke->m_entities.size(), 0u) << count;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, kStlDamaged.text);
  }
  // The same records under their true count load.
  EXPECT_EQ(read("ten.stl", binary(10, triangles(10))).status, StlStatus::ok);
}

// The entity counter never passes its maximum: a read that would need more ids than
// are left stops with a message instead of overflowing the counter.
TEST_F(StlFileTest, ReadStopsWhenTheEntityIdsRunOut) {
  struct Case {
    const char* what;
    std::string bytes;
    std::uint32_t facets;  // left in the stroke for the caller to take back
  };
  const Case cases[] = {
      {"binary", binary(3, triangles(3)), 0},
      {"ASCII", ascii(repeat(kFacet, 3)), 2},
  };
  for (const Case& c : cases) {
    DeleteStrokes(strokes);
    messages.clear();
    // Leaves two ids for three facets. The binary reader knows its count beforehand and refuses
    // before loading a facet, while the ASCII reader finds facets as it goes and stops after two.
    g_nextEntityId = kMaxDocumentId - 2;
    const StlReadResult r = read("ids.stl", c.bytes);
    EXPECT_EQ(r.status, StlStatus::no_ids) << c.what;
    EXPECT_EQ(r.facets, c.facets) << c.what;
    EXPECT_EQ(g_nextEntityId, kMaxDocumentId - 2 + static_cast<std::int32_t>(c.facets)) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].text, kDocumentIdsExhausted.text) << c.what;
  }
  // Exactly as many ids as facets: the read completes with the last id.
  DeleteStrokes(strokes);
  // The counter holds the last id given out, so the three facets get the maximum minus 2, minus 1
  // and the maximum itself.
  g_nextEntityId = kMaxDocumentId - 3;
  const StlReadResult r = read("ids.stl", binary(3, triangles(3)));
  EXPECT_EQ(r.status, StlStatus::ok);
  EXPECT_EQ(r.stroke->m_entities.back()->m_id, kMaxDocumentId);
}

TEST_F(StlFileTest, BinaryNonFiniteFacetsAreSkipped) {
  std::vector<FacetGeometry> facets = triangles(3);
  // One record is spoilt in a vertex and one in its normal, since either must be enough to drop
  // the facet. The first record stays and the result counts two dropped.
  facets[1].vertex[2].y = std::nanf("");
  facets[2].normal.x = INFINITY;
  const StlReadResult r = read("n.stl", binary(3, facets));
  EXPECT_EQ(r.status, StlStatus::bad_data);
  EXPECT_EQ(r.facets, 1u);
  EXPECT_EQ(r.dropped, 2u);
  EXPECT_EQ(g_nFacetCount, 1);
}

// ---- the loading window

TEST_F(StlFileTest, BinaryProgressMovesInStepsOfFivePercent) {
  RecordingView view(strokes);
  SetProgressView(&view);
  const StlReadResult r = read("thousand.stl", binary(1000, triangles(1000)));
  EXPECT_EQ(r.status, StlStatus::ok);
  // The first step is shown while the stroke is still empty. The steps end at 95, so no 100 % is
  // expected.
  std::vector<std::string> expected{"0%@0"};
  // A step is 50 of 1000 records, and the record numbers count from 0: at 5 % records 0 to 50 are
  // in, giving "5%@51", and at 95 % the entry is "95%@951".
  for (int p = 5; p <= 95; p += 5) expected.push_back(std::to_string(p) + "%@" + std::to_string(p * 10 + 1));
  EXPECT_EQ(view.shown, expected);  // 5 % shown before record 51, 10 % before 101, ...
  EXPECT_EQ(view.caption, kStlProgressCaption);
  EXPECT_EQ(view.title, "thousand");
  EXPECT_EQ(view.message, "1000 Patches");
  EXPECT_TRUE(view.closed);
  EXPECT_FALSE(IsProgressWindowOpen());
}

TEST_F(StlFileTest, CancelStopsBinaryAndAsciiReading) {
  RecordingView view(strokes);
  SetProgressView(&view);
  view.cancelAt = "10%";
  const StlReadResult b = read("b.stl", binary(1000, triangles(1000)));
  EXPECT_EQ(b.status, StlStatus::cancelled);
  // The window pumps before record 101, which is still read; the loop stops after it.
  EXPECT_EQ(b.facets, 102u);  // the facets read before the cancel stay
  EXPECT_EQ(g_nFacetCount, 102);
  // Cancelling is the user's own choice, so no message box follows it.
  EXPECT_TRUE(messages.empty());

  // The second read adds its own stroke, and a fresh view starts with an empty record, so the
  // earlier "10%" entries cannot interfere.
  RecordingView view2(strokes);
  SetProgressView(&view2);
  view2.cancelAt = "50%";
  const StlReadResult a = read("a.stl", ascii(repeat(kFacet, 200)));
  EXPECT_EQ(a.status, StlStatus::cancelled);
  // ASCII text states no facet count in advance, so the stop is only bracketed around half of the
  // 200 facets.
  EXPECT_GT(a.facets, 90u);
  EXPECT_LT(a.facets, 110u);
}

TEST_F(StlFileTest, CancelFlagIsClearedAtTheStartOfEveryRead) {
  // If the reader did not clear this flag itself, the leftover value would end the read early.
  g_bProgressCancel = 1;  // left over from an earlier window; no window now
  const StlReadResult r = read("t.stl", binary(30, triangles(30)));
  EXPECT_EQ(r.status, StlStatus::ok);
  EXPECT_EQ(r.facets, 30u);
}

// ---- the target stroke and the counters

TEST_F(StlFileTest, AppendGoesIntoTheFirstStrokeAndIdsContinue) {
  const std::string path = write("one.stl", binary(2, triangles(2)));
  ReadStlFile(path, strokes);
  ReadStlFile(path, strokes);
  EXPECT_EQ(strokes.size(), 2u);  // a new stroke each time

  g_bStlAppend = 1;
  const StlReadResult r = ReadStlFile(write("more.stl", ascii(repeat(kFacet, 3))), strokes);
  EXPECT_EQ(strokes.size(), 2u);
  EXPECT_EQ(r.stroke, strokes.front());
  ASSERT_EQ(r.stroke->m_entities.size(), 5u);
  // The two earlier reads used ids 1 to 4, so the three appended facets get 5, 6 and 7, the last
  // at index 4.
  EXPECT_EQ(r.stroke->m_entities[4]->m_id, 7);  // after ids 1 to 4
  EXPECT_EQ(g_nFacetCount, 7);                  // ASCII: the entity counter

  // The append flag is still set here. An empty list has no first stroke, so the reader must
  // create one.
  StrokeList empty;
  const StlReadResult first = ReadStlFile(path, empty);  // nothing to append to
  EXPECT_EQ(empty.size(), 1u);
  DeleteStrokes(empty);
  EXPECT_EQ(first.facets, 2u);
}

TEST_F(StlFileTest, UnopenableFileChangesNothing) {
  // The second path is a folder: it exists but is no readable file, and must fail in the same way
  // as a missing one.
  for (const std::string& path : {dir.file("missing.stl"), dir.folder()}) {
    messages.clear();
    const StlReadResult r = ReadStlFile(path, strokes);
    EXPECT_EQ(r.status, StlStatus::open_failed) << path;
    EXPECT_EQ(r.stroke, nullptr);
    EXPECT_TRUE(strokes.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Impossibile aprire il file STL.");
    EXPECT_EQ(messages[0].style & win::MB_ICONMASK, win::MB_ICONSTOP);
  }
  // The model name must be set after a successful open, or a failed load would rename the current
  // model.
  EXPECT_EQ(g_wizard.modelFileName, "");
}

// ---- the writer

TEST_F(StlFileTest, WriterSavesOnlyFacets) {
  auto* mesh = new CStroke;
  for (const FacetGeometry& g : triangles(12)) {
    auto* e = new CEntity;
    e->m_kind = ENTITY_FACET;
    e->m_facet = g;
    mesh->m_entities.push_back(e);
  }
  auto* lines = new CStroke;
  auto* line = new CEntity;
  line->m_kind = ENTITY_LINE;
  lines->m_entities.push_back(line);
  // From here the list owns both strokes and TearDown frees them with their entities.
  strokes.push_back(mesh);
  strokes.push_back(lines);

  const std::string path = dir.file("out.stl");
  ASSERT_EQ(WriteStlFile(path, strokes), StlStatus::ok);
  const std::string bytes = testsupport::read_bytes(path);
  // 84 + 12 * 50 = 684: the line entity takes neither a record nor a place in the count.
  ASSERT_EQ(bytes.size(), 684u);
  EXPECT_EQ(bytes.substr(0, 80), "BINARY" + std::string(74, ' '));
  EXPECT_EQ(bytes.substr(80, 4), le32(12));
  // The writer ends a record with two blanks where the test's builder puts two NULs, so just the
  // 48 geometry bytes are taken from the builder.
  EXPECT_EQ(bytes.substr(84, 50), binary(1, {triangle(0)}).substr(84, 48) + "  ");
  // The last record starts at 84 + 11 * 50 = 634.
  EXPECT_EQ(bytes.substr(634, 48), binary(1, {triangle(11)}).substr(84, 48));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "File completo!");
  EXPECT_EQ(messages[0].style, win::MB_OK);
}

TEST_F(StlFileTest, WriterFailuresKeepTheOldFile) {
  auto* mesh = new CStroke;
  // 100 facets need 84 + 5000 = 5084 bytes, well past the limit of 1000 set below, so the writing
  // is bound to fail part-way.
  for (int i = 0; i < 100; ++i) {
    auto* e = new CEntity;
    e->m_kind = ENTITY_FACET;
    mesh->m_entities.push_back(e);
  }
  strokes.push_back(mesh);

  EXPECT_EQ(WriteStlFile(dir.file("no/such/folder/x.stl"), strokes), StlStatus::open_failed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Impossibile aprire in scrittura il file STL.");
  EXPECT_EQ(messages[0].style & win::MB_ICONMASK, win::MB_ICONSTOP);

  // A file size limit makes the writes fail part-way.
  const std::string path = write("old.stl", "old contents");
  StlStatus status;
  {
    // The limit lives in its own block so that it ends before the checks go back to the files.
    testsupport::FileSizeLimit limit(1000);
    status = WriteStlFile(path, strokes);
  }
  EXPECT_EQ(status, StlStatus::write_failed);
  // The old contents can survive a half-finished write because the target is not overwritten until
  // the new data is complete.
  EXPECT_EQ(testsupport::read_bytes(path), "old contents");
  EXPECT_EQ(messages.back().text, "Impossibile scrivere il file STL.");  // the file was created, the writing failed
  // The single entry is old.stl, so neither failed save may leave a file or folder behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

}  // namespace
