// The drawing's persistent classes: an element (CEntity), a list of elements
// (CGeometryList) and a named group of elements (CStroke).
//
// Ownership: a stroke owns the entities of its list and frees them when it is deleted;
// code that moves entities to another owner takes them off the list first. A window
// selection's stroke only lists entities of the drawing: DeleteBorrowingStroke frees it.
// Lists of strokes (the drawing, a toolpath) are ObjectList<CStroke>; DeleteStrokes
// empties one completely.
//
// Stream layouts (schema 1 each):
//   CEntity        kind (BYTE), colour (int32), id (int32), then by kind:
//                  line:  box (6 doubles), start x y z, end x y z (doubles)
//                  arc:   box, sense (int32), start x y, end x y, centre x y (doubles)
//                  facet: box, vertices 1 to 3 (x y z floats), normal (x y z floats)
//                  other kinds: nothing more
//   CStroke        closed (int32), group (int32), name (string), the entity list
//   CGeometryList  the list encoding alone
#pragma once

#include <cstdint>
#include <string>

#include "kernel/geo_line.h"
#include "kernel/geo_point.h"
#include "model/archive.h"

enum EntityKind : std::uint8_t {
  ENTITY_LINE = 1,
  ENTITY_ARC = 2,  // a full circle when start and end are equal
  ENTITY_FACET = 4,
};

// Colours (0x00BBGGRR): single entities and mesh facets, entities of a group.
inline constexpr std::int32_t kEntityColor = 0xFF0000;
inline constexpr std::int32_t kGroupColor = 0x00FF00;

// The smallest and the largest of three facet coordinates.
inline double Min3(float a, float b, float c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
inline double Max3(float a, float b, float c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

struct EntityBox {
  double minX, minY, minZ, maxX, maxY, maxZ;
};

struct LineGeometry {
  geo_point_3d start, end;
};

// In the XY plane; the sense is CEntity::m_sense.
struct ArcGeometry {
  geo_point_2d start, end, centre;
};

struct FacetGeometry {
  geo_point_3f vertex[3];
  geo_point_3f normal;
};

class CEntity final : public Persistent {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(Archive& ar) override;

  // Zeroes the box and the geometry of the given kind (for an arc also the sense);
  // any other kind changes nothing.
  void ClearGeometry(std::uint8_t kind);
  // The box of a facet: per axis the smallest and largest vertex coordinate (Min3, Max3).
  void SetFacetBox();
  // The box of a line: per axis the smaller and larger end coordinate.
  void SetLineBox();
  // The box of an arc: that of the part of the circle it sweeps as its sense runs
  // (GetArcExtents) in x and y, z 0.
  void SetArcBox();
  // The x and y extents of an arc as its sense runs; equal ends give the whole circle.
  void GetArcExtents(geo_box& box) const;

  // The pick test: true when the entity crosses a diagonal of the cross of half-size
  // 4 / scale at the point (a constant size on the screen). Lines and arcs (the arc
  // as its sense runs) can be hit, facets never.
  bool HitTest(double x, double y, double scale) const;
  // An arc as the kernel's counter-clockwise arc: a clockwise arc is taken from its
  // end to its start.
  void GetCcwArc(geo_point_2d& start, geo_point_2d& end) const;

  // Entities come from a pool: a model holds one per facet, hundreds of thousands.
  static void* operator new(std::size_t size);
  static void operator delete(void* p) noexcept;

  std::uint8_t m_kind = 0;  // EntityKind; other values are kept as they are
  std::int32_t m_color = 0;
  std::int32_t m_id = 0;
  std::int32_t m_sense = 0;  // arcs: 1 counter-clockwise from start to end, 0 clockwise
  EntityBox m_box{};
  union {
    LineGeometry m_line{};
    ArcGeometry m_arc;
    FacetGeometry m_facet;
  };
};

class CGeometryList final : public Persistent, public ObjectList<CEntity> {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  // The entities as an owned list.
  void Serialize(Archive& ar) override { ObjectList<CEntity>::Serialize(ar, ObjectUse::owned); }
  using ObjectList<CEntity>::Serialize;
};

class CStroke final : public Persistent {
 public:
  static const PersistentClass kClass;
  const PersistentClass& GetRuntimeClass() const override { return kClass; }
  void Serialize(Archive& ar) override;
  // Lets go of the entities: the failed load that created them deletes them itself.
  void ReleaseOwned() override { m_entities.clear(); }

  CStroke() = default;
  // Deletes every entity still on the list.
  ~CStroke() override;
  // One owner per entity: a stroke is not copied.
  CStroke(const CStroke&) = delete;
  CStroke& operator=(const CStroke&) = delete;

  // Deletes every entity and empties the list; the stroke stays.
  void DeleteEntities();

  CGeometryList m_entities;
  std::int32_t m_bClosed = 0;
  std::int32_t m_nGroup = 0;
  std::string m_strName;
};

using StrokeList = ObjectList<CStroke>;

// A new facet entity of the geometry: single-entity colour, its box from the vertices
// and the next entity id.
CEntity* NewFacet(const FacetGeometry& geometry);

// Deletes every stroke of the list with its entities and empties the list.
void DeleteStrokes(StrokeList& strokes);

// Deletes a stroke whose list only borrows entities other strokes own (a window
// selection's stroke around one entity of the drawing); the entities stay.
void DeleteBorrowingStroke(CStroke* stroke);
