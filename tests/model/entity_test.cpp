/*
 * Pins the bytes that entities, strokes and their lists take in an archive, then the small
 * operations on them. The layout tests build the expected bytes by hand, compare them with what an
 * Archive writes, and load them again to see that nothing is lost. The other tests cover clearing
 * by kind, the box of a facet, emptying a stroke and the refusal of wrongly shared objects.
 * Entities made with new pass to a stroke or are deleted by the test that made them.
 */
#include "model/entity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/model/bytes.h"

namespace {

using namespace testbytes;

std::string doubles(std::initializer_list<double> values) {
  std::string out;
  for (double v : values) out += f64(v);
  return out;
}

// The box is worked out per axis from both ends, so it is ordered even where the line runs
// backwards. The caller owns the entity until a stroke takes it.
CEntity* make_line(geo_point_3d a, geo_point_3d b, std::int32_t id) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_LINE;
  e->ClearGeometry(ENTITY_LINE);
  e->m_color = kEntityColor;
  e->m_id = id;
  e->m_line = {a, b};
  e->m_box = {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z),
              std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
  return e;
}

// A new archive for each call, so the class name is written out in full and never as an index to
// an earlier one.
std::string store(Persistent* p) {
  Archive ar;
  ar.write_object(p);
  return ar.data();
}

// Loads one object and checks it used every byte.
template <class T>
T* load(const std::string& bytes) {
  Archive in(bytes);
  T* t = in.read_object<T>(ObjectUse::owned);
  EXPECT_TRUE(in.ok());
  EXPECT_TRUE(in.at_end());
  return t;
}

// A drawing of one stroke holding one line, as the model file stores its strokes.
TEST(Entity, StrokeOfOneLineLayout) {
  StrokeList drawing;
  auto* s = new CStroke;
  s->m_strName = "Imported";
  s->m_nGroup = 3;
  s->m_bClosed = 1;
  s->m_entities.push_back(make_line({1, 2, 3}, {4, 0, -1}, 17));
  drawing.push_back(s);

  Archive ar;
  drawing.Serialize(ar, ObjectUse::owned);
  // The closed flag and the group come before the name, whose length, 8, takes one byte. The box
  // is the lower corner, then the upper: ends (1, 2, 3) and (4, 0, -1) give 1, 0, -1 and 4, 2, 3.
  // The line itself keeps its direction.
  const std::string expected = le16(1) + new_class("CStroke") + le32(1) + le32(3) + hex("08") + "Imported" + le16(1) +
                               new_class("CEntity") + hex("01") + le32(0xFF0000) + le32(17) +
                               doubles({1, 0, -1, 4, 2, 3}) + doubles({1, 2, 3, 4, 0, -1});
  EXPECT_EQ(ar.data(), expected);

  Archive in(ar.data());
  StrokeList back;
  back.Serialize(in, ObjectUse::owned);
  ASSERT_TRUE(in.ok() && in.at_end());
  ASSERT_EQ(back.size(), 1u);
  const CStroke* b = back.front();
  EXPECT_EQ(b->m_strName, "Imported");
  EXPECT_EQ(b->m_nGroup, 3);
  EXPECT_EQ(b->m_bClosed, 1);
  ASSERT_EQ(b->m_entities.size(), 1u);
  const CEntity* e = b->m_entities.front();
  EXPECT_EQ(e->m_kind, ENTITY_LINE);
  EXPECT_EQ(e->m_id, 17);
  EXPECT_EQ(e->m_line.end.z, -1.0);
  EXPECT_EQ(e->m_box.maxX, 4.0);
  DeleteStrokes(drawing);
  DeleteStrokes(back);
  EXPECT_TRUE(back.empty());
}

// A circle is an arc whose start and end are equal; its layout is an arc's.
TEST(Entity, ArcFacetAndOtherKindLayouts) {
  CEntity circle;
  circle.m_kind = ENTITY_ARC;
  circle.m_color = 0x00FF00;
  circle.m_id = 2;
  circle.m_sense = 1;
  // Start (3, 0) about centre (1, 0) gives radius 2, hence a box from -1 to 3 in X and -2 to 2 in
  // Y. The sense is stored between the box and the points.
  circle.m_arc = {{3, 0}, {3, 0}, {1, 0}};
  circle.m_box = {-1, -2, 0, 3, 2, 0};

  CEntity facet;
  facet.m_kind = ENTITY_FACET;
  facet.m_color = kEntityColor;
  facet.m_id = 5;
  // The box is stored as doubles, the vertices and the normal as floats; 1.5 is exact in both.
  facet.m_facet = {{{0, 0, 1}, {2, 0, 1}, {0, 3, 1.5f}}, {0, 0, 1}};
  facet.SetFacetBox();

  CEntity other;
  // For kind 3 only the kind, colour and id are stored, 9 bytes with no box. An archive loads such
  // an entity, though the load of a whole model file refuses it.
  other.m_kind = 3;
  other.m_color = 7;
  other.m_id = 9;

  const std::string head = new_class("CEntity");
  struct Case {
    CEntity* entity;
    std::string bytes;
  };
  const Case cases[] = {
      {&circle, head + hex("02") + le32(0x00FF00) + le32(2) + doubles({-1, -2, 0, 3, 2, 0}) + le32(1) +
                    doubles({3, 0, 3, 0, 1, 0})},
      {&facet, head + hex("04") + le32(0xFF0000) + le32(5) + doubles({0, 0, 1, 2, 3, 1.5}) + f32(0) + f32(0) + f32(1) +
                   f32(2) + f32(0) + f32(1) + f32(0) + f32(3) + f32(1.5f) + f32(0) + f32(0) + f32(1)},
      {&other, head + hex("03") + le32(7) + le32(9)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store(c.entity), c.bytes) << int(c.entity->m_kind);
    CEntity* back = load<CEntity>(c.bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(store(back), c.bytes) << int(c.entity->m_kind);
    delete back;
  }
}

TEST(Entity, GeometryListIsTheListEncodingAlone) {
  CGeometryList list;
  auto* e = new CEntity;
  e->m_kind = 0;
  list.push_back(e);
  EXPECT_EQ(store(&list), new_class("CGeometryList") + le16(1) + new_class("CEntity") + hex("00") + le32(0) + le32(0));
  delete e;
}

TEST(Entity, ClearGeometryByKind) {
  CEntity e;
  // Puts non-zero values back before each call, so that zeros left by an earlier clearing cannot
  // pass for the one under test.
  auto fill = [&e] {
    e.m_box = {1, 1, 1, 2, 2, 2};
    e.m_sense = 1;
    std::memset(static_cast<void*>(&e.m_line), 0x41, sizeof e.m_line);
  };
  fill();
  e.ClearGeometry(ENTITY_LINE);
  EXPECT_EQ(e.m_box.maxZ, 0.0);
  EXPECT_EQ(e.m_line.end.z, 0.0);
  EXPECT_EQ(e.m_sense, 1);  // not a line's field

  fill();
  e.ClearGeometry(ENTITY_ARC);
  EXPECT_EQ(e.m_sense, 0);
  EXPECT_EQ(e.m_arc.centre.y, 0.0);

  fill();
  e.ClearGeometry(ENTITY_FACET);
  EXPECT_EQ(e.m_facet.normal.z, 0.0f);
  EXPECT_EQ(e.m_box.minX, 0.0);

  fill();
  e.ClearGeometry(7);  // no such kind: nothing changes
  EXPECT_EQ(e.m_box.minX, 1.0);
  EXPECT_EQ(e.m_sense, 1);
}

TEST(Entity, FacetBoxIsMinAndMaxPerAxis) {
  CEntity e;
  // The least X, Y and Z come from three different vertices (1, 0 and 2), so copying any one
  // vertex would fail.
  e.m_facet.vertex[0] = {3, -1, 2};
  e.m_facet.vertex[1] = {-4, 5, 2};
  e.m_facet.vertex[2] = {0, 0, -6};
  e.SetFacetBox();
  EXPECT_EQ(e.m_box.minX, -4);
  EXPECT_EQ(e.m_box.minY, -1);
  EXPECT_EQ(e.m_box.minZ, -6);
  EXPECT_EQ(e.m_box.maxX, 3);
  EXPECT_EQ(e.m_box.maxY, 5);
  EXPECT_EQ(e.m_box.maxZ, 2);
}

TEST(Entity, NewStrokeIsEmptyAndDeleteEntitiesKeepsIt) {
  CStroke s;
  EXPECT_TRUE(s.m_entities.empty());
  EXPECT_EQ(s.m_bClosed, 0);
  EXPECT_EQ(s.m_nGroup, 0);
  EXPECT_TRUE(s.m_strName.empty());
  for (int i = 0; i < 3; ++i) s.m_entities.push_back(make_line({0, 0, 0}, {1, 1, 0}, i + 1));
  s.DeleteEntities();
  EXPECT_TRUE(s.m_entities.empty());
}

// An entity list takes only new entities: a second reference to one entity, which
// would give it two owners, or a stroke in its place fails the load.
TEST(Entity, EntityListRefusesSharedOrForeignObjects) {
  const std::string stroke = new_class("CStroke") + le32(0) + le32(0) + hex("00");
  const std::string entity = new_class("CEntity") + hex("00") + le32(0) + le32(1);
  // Classes and objects share one numbering: class CStroke is 1, the first stroke 2, class CEntity
  // 3, the entity 4. Thus 0x8001 starts another object of class 1, and the closing 4 names the
  // first stroke's entity again from the second stroke.
  const std::string twice = le16(2) + stroke + le16(1) + entity + le16(0x8001) + le32(0) + le32(0) + hex("00") +
                            le16(1) + le16(4);
  // Here 0x8001 stands where the stroke's single entity should be, so a well-formed stroke turns
  // up in an entity list.
  const std::string foreign = le16(1) + stroke + le16(1) + le16(0x8001) + le32(0) + le32(0) + hex("00") + le16(0);
  for (const std::string& bytes : {twice, foreign}) {
    Archive in(bytes);
    StrokeList strokes;
    strokes.Serialize(in, ObjectUse::owned);
    EXPECT_FALSE(in.ok());
  }
}

}  // namespace
