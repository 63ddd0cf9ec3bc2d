/*
 * Tests the host's mesh, text and identifier helpers on small values that can be worked out by
 * hand. The mesh tests start from the same five vertices, add faces, and then compare the face
 * indices or normals that result. The text tests go from bytes to wide text and back, including
 * bytes that are not valid UTF-8.
 */
#include "platform/host/on_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Faces as their four indices.
std::vector<std::array<int, 4>> faces(const ON_Mesh& m) {
  std::vector<std::array<int, 4>> out;
  // A triangle shows here with its third index repeated as the fourth, for example 0 1 4 4.
  for (const ON_MeshFace& f : m.m_F) out.push_back({f.vi[0], f.vi[1], f.vi[2], f.vi[3]});
  return out;
}

// The unit square in z = 0 as vertices 0 (0,0) 1 (1,0) 2 (1,1) 3 (0,1), and a point
// above it (4).
ON_Mesh square_and_apex() {
  ON_Mesh m;
  m.AddVertex(0, 0, 0);
  m.AddVertex(1, 0, 0);
  m.AddVertex(1, 1, 0);
  m.AddVertex(0, 1, 0);
  m.AddVertex(0, 0, 2);
  return m;
}

TEST(OnMesh, QuadsBecomeTwoTrianglesInTheirPlace) {
  ON_Mesh m = square_and_apex();
  ASSERT_TRUE(m.AddTriangle(0, 1, 4));
  ASSERT_TRUE(m.AddQuad(0, 1, 2, 3));
  ASSERT_TRUE(m.AddTriangle(3, 0, 4));
  EXPECT_EQ(m.QuadCount(), 1);
  EXPECT_EQ(m.TriangleCount(), 2);
  // Computed beforehand so that the conversion has normals to drop.
  EXPECT_TRUE(m.ComputeFaceNormals());
  EXPECT_TRUE(m.ConvertQuadsToTriangles());
  // The quad 0 1 2 3 is cut along the diagonal from 0 to 2, and both halves keep its winding. The
  // last triangle moves from place 2 to place 3.
  EXPECT_EQ(faces(m), (std::vector<std::array<int, 4>>{{0, 1, 4, 4}, {0, 1, 2, 2}, {0, 2, 3, 3}, {3, 0, 4, 4}}));
  EXPECT_EQ(m.QuadCount(), 0);
  EXPECT_FALSE(m.HasFaceNormals()) << "normals of the old faces are dropped";
  EXPECT_FALSE(m.ConvertQuadsToTriangles()) << "no quad left";
}

TEST(OnMesh, FaceNormalsAreUnitNormalsOfTheWinding) {
  ON_Mesh m = square_and_apex();
  m.AddTriangle(0, 1, 2);  // counter-clockwise seen from +z
  m.AddTriangle(0, 2, 1);  // clockwise
  // The edges (1, 0, 0) and (0, 0, 2) have the cross product (0, -2, 0), which has length 2 and is
  // scaled to (0, -1, 0).
  m.AddTriangle(0, 1, 4);  // in the plane y = 0, normal (0, -1, 0)
  m.AddQuad(0, 1, 2, 3);
  m.AddTriangle(0, 1, 1);  // no area
  // Succeeds in spite of the face without area, which gets a zero vector.
  ASSERT_TRUE(m.ComputeFaceNormals());
  ASSERT_TRUE(m.HasFaceNormals());
  const ON_3fVector expected[] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, 0, 1}, {0, 0, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(m.m_FN[i], expected[i]) << "face " << i;
  EXPECT_FALSE(ON_Mesh().ComputeFaceNormals());
}

TEST(OnMesh, FacesNameExistingVertices) {
  ON_Mesh m = square_and_apex();
  // There are five vertices, so 4 is the highest index allowed.
  EXPECT_FALSE(m.AddTriangle(0, 1, 5));
  EXPECT_FALSE(m.AddQuad(-1, 0, 1, 2));
  EXPECT_EQ(m.FaceCount(), 0);
  m.m_F.Append({{0, 1, 9, 9}});  // written directly
  EXPECT_FALSE(m.IsValid());
  // Index 9 lies beyond the five vertices; the face must get a zero normal without that vertex
  // being read.
  m.ComputeFaceNormals();
  EXPECT_EQ(m.m_FN[0], (ON_3fVector{0, 0, 0}));
}

TEST(OnText, PathsSurviveBothConversions) {
  EXPECT_EQ(host::widen("gioielli/anello \xc3\xa8"), L"gioielli/anello \u00e8");
  EXPECT_EQ(host::narrow(L"anello \u00e8 \u20ac"), "anello \xc3\xa8 \xe2\x82\xac");
  // Bytes that are no UTF-8 (a Latin-1 name, a cut character, an overlong form).
  for (const std::string bytes : {"caf\xe9/", "cut \xe2\x82", "\xc0\xaf", "\xed\xa0\x80"})
    EXPECT_EQ(host::narrow(host::widen(bytes)), bytes);
}

TEST(OnUuid, TextHasTheUsualForm) {
  // Of the last eight bytes, two form the fourth group of the text and six the fifth.
  const ON_UUID id{0x103c829d, 0x90a2, 0x4822, {0x96, 0x65, 0x5c, 0xef, 0xd1, 0x60, 0xc0, 0x4b}};
  EXPECT_EQ(ON_UuidToString(id), "103c829d-90a2-4822-9665-5cefd160c04b");
  EXPECT_EQ(ON_UuidToString(ON_nil_uuid), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
