#include "model/dxf_import.h"

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "kernel/geo_arc.h"
#include "model/document_hooks.h"
#include "model/document_state.h"
#include "model/number_text.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/text_file.h"

namespace {

// Flags of a POLYLINE (group 70): closed, and the kinds whose vertices are given in
// world coordinates (3-D polyline, polygon mesh, polyface mesh).
constexpr int kPolylineClosed = 1;
constexpr int kPolylineWorldVertices = 8 | 16 | 64;

// A value that is not a finite number stays NaN or infinite here; it reaches the
// geometry it feeds, and the finished entity is refused (entity_is_sound).
double number(const std::string& value) { return ParseNumberOrNaN(value); }

// Groups base, base + 10, base + 20 are the x, y and z of a point.
bool take_point(const DxfPair& pair, int base, geo_point_3d& p) {
  if (pair.code == base)
    p.x = number(pair.value);
  else if (pair.code == base + 10)
    p.y = number(pair.value);
  else if (pair.code == base + 20)
    p.z = number(pair.value);
  else
    return false;
  return true;
}

// The extrusion direction (groups 210, 220, 230) gives the plane of an arc, a circle
// or a 2-D polyline: the world XY plane, the same plane seen from below (the x axis of
// the entity's own coordinates then runs along world -x), or any other plane.
enum class Plane { xy, mirrored, tilted, invalid };

struct Extrusion {
  geo_point_3d direction{0.0, 0.0, 1.0};
  bool take(const DxfPair& pair) { return take_point(pair, 210, direction); }
  Plane plane() const {
    const geo_point_3d& n = direction;
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(length > GEO_TOL) || !std::isfinite(length)) return Plane::invalid;
    if (std::fabs(n.x) > GEO_PARAM_TOL * length || std::fabs(n.y) > GEO_PARAM_TOL * length) return Plane::tilted;
    return n.z > 0.0 ? Plane::xy : Plane::mirrored;
  }
};

// Seen from below, x and z change sign (written so that 0 stays +0, never "-0").
geo_point_3d to_world(geo_point_3d p, Plane plane) {
  if (plane == Plane::mirrored) {
    p.x = 0.0 - p.x;
    p.z = 0.0 - p.z;
  }
  return p;
}

geo_point_2d to_world(geo_point_2d p, Plane plane) {
  if (plane == Plane::mirrored) p.x = 0.0 - p.x;
  return p;
}

DxfEntityResult plane_failure(Plane plane) {
  return {plane == Plane::tilted ? DxfEntityStatus::off_plane : DxfEntityStatus::refused, false};
}

bool all_finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Finite geometry and box, and an arc whose ends lie off its centre (a radius lost
// to rounding beside very large coordinates counts as none).
bool entity_is_sound(const CEntity& e) {
  const EntityBox& b = e.m_box;
  if (!all_finite({b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ})) return false;
  if (e.m_kind == ENTITY_LINE) {
    const LineGeometry& g = e.m_line;
    return all_finite({g.start.x, g.start.y, g.start.z, g.end.x, g.end.y, g.end.z});
  }
  const ArcGeometry& g = e.m_arc;
  return all_finite({g.start.x, g.start.y, g.end.x, g.end.y, g.centre.x, g.centre.y}) &&
         std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y) > GEO_TOL &&
         std::hypot(g.end.x - g.centre.x, g.end.y - g.centre.y) > GEO_TOL;
}

CEntity* make_line(const geo_point_3d& start, const geo_point_3d& end, std::int32_t color) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_LINE;
  e->m_color = color;
  e->m_line = {start, end};
  e->SetLineBox();
  return e;
}

CEntity* make_arc(const geo_point_2d& start, const geo_point_2d& end, const geo_point_2d& centre, int sense,
                  std::int32_t color) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_ARC;
  e->m_color = color;
  e->m_sense = sense;
  e->m_arc = {start, end, centre};
  e->SetArcBox();
  return e;
}

// Appends the entities when every one is sound; otherwise deletes them all.
DxfEntityResult append_all(const std::vector<CEntity*>& made, bool closed, CGeometryList& list) {
  for (const CEntity* e : made) {
    if (entity_is_sound(*e)) continue;
    for (CEntity* d : made) delete d;
    return {DxfEntityStatus::refused, false};
  }
  for (CEntity* e : made) list.push_back(e);
  return {DxfEntityStatus::read, closed};
}

// Reads an entity's pairs up to the "0" pair that ends it, which is left to be read
// again. False when the file ended first.
template <class Take>
bool read_entity_pairs(DxfReader& reader, Take take) {
  while (const DxfPair* pair = reader.Next()) {
    if (pair->code == 0) {
      reader.Unread();
      return true;
    }
    take(*pair);
  }
  return false;
}

// ---- Polylines

struct Vertex {
  geo_point_3d p{};
  double bulge = 0.0;
};

// The segment from a vertex to the next point: a line for a bulge of 0, else the arc
// the bulge describes (counter-clockwise for a positive bulge).
CEntity* make_segment(const Vertex& from, const geo_point_3d& to, std::int32_t color) {
  if (std::fabs(from.bulge) <= GEO_TOL) return make_line(from.p, to, color);
  geo_point_3d centre{};
  int sense = 1;
  geo_bulge_center(&from.p, &to, from.bulge, &centre, &sense);
  return make_arc({from.p.x, from.p.y}, {to.x, to.y}, {centre.x, centre.y}, sense, color);
}

// One entity per segment between consecutive vertices and, when closed, from the last
// vertex back to the first with the last vertex's bulge. A segment whose ends coincide
// in x and y (a repeated vertex) gives nothing.
DxfEntityResult append_polyline(std::vector<Vertex> vertices, bool closed, Plane plane, CGeometryList& list) {
  if (plane != Plane::xy && plane != Plane::mirrored) return plane_failure(plane);
  for (Vertex& v : vertices) {
    v.p = to_world(v.p, plane);
    // Seen from below, counter-clockwise turns clockwise.
    if (plane == Plane::mirrored) v.bulge = 0.0 - v.bulge;
  }
  const std::int32_t color = closed ? kGroupColor : kEntityColor;
  std::vector<CEntity*> made;
  bool finite = true;
  auto segment = [&](const Vertex& from, const geo_point_3d& to) {
    // A span that is not a finite number (a value that is not, or one so large that
    // the difference overflows) cannot be compared or measured.
    if (!std::isfinite(to.x - from.p.x) || !std::isfinite(to.y - from.p.y)) finite = false;
    const geo_point_2d a{from.p.x, from.p.y}, b{to.x, to.y};
    if (finite && !geo_points_equal_2d(&a, &b)) made.push_back(make_segment(from, to, color));
  };
  for (std::size_t i = 1; i < vertices.size(); ++i) segment(vertices[i - 1], vertices[i].p);
  if (closed && !vertices.empty()) segment(vertices.back(), vertices.front().p);
  if (!finite) {
    for (CEntity* e : made) delete e;
    return {DxfEntityStatus::refused, false};
  }
  return append_all(made, closed, list);
}

// ---- The strokes

void widen(DxfExtents& x, const EntityBox& b) {
  if (b.minX < x.minX) x.minX = b.minX;
  if (b.maxX > x.maxX) x.maxX = b.maxX;
  if (b.minY < x.minY) x.minY = b.minY;
  if (b.maxY > x.maxY) x.maxY = b.maxY;
  if (b.minZ < x.minZ) x.minZ = b.minZ;
  if (b.maxZ > x.maxZ) x.maxZ = b.maxZ;
}

// Moves the entities read into a new stroke of the list; they take their ids here, in
// order, so that entities left out use none. False, and nothing moved, when the
// document has no ids left for them (or no group number for a closed stroke).
bool append_stroke(CGeometryList& read, bool closed, StrokeList& strokes, DxfExtents& extents) {
  if (EntityIdsLeft() < static_cast<std::int64_t>(read.size()) || (closed && GroupNumbersLeft() < 1)) return false;
  auto* stroke = new CStroke;
  stroke->m_bClosed = closed ? 1 : 0;
  if (closed) {
    stroke->m_nGroup = g_nextGroupNumber++;
    stroke->m_strName = read.size() == 1 ? kDxfCircleName : kDxfStrokeName;
  }
  for (CEntity* e : read) {
    e->m_id = ++g_nextEntityId;
    stroke->m_entities.push_back(e);
    widen(extents, e->m_box);
  }
  read.clear();
  strokes.push_back(stroke);
  return true;
}

DxfEntityResult read_entity(std::string_view type, DxfReader& reader, CGeometryList& list, bool& known) {
  known = true;
  if (EqualsNoCase(type, "LINE")) return ReadDxfLine(reader, list);
  if (EqualsNoCase(type, "ARC")) return ReadDxfArc(reader, list);
  if (EqualsNoCase(type, "CIRCLE")) return ReadDxfCircle(reader, list);
  if (EqualsNoCase(type, "POLYLINE")) return ReadDxfPolyline(reader, list);
  if (EqualsNoCase(type, "LWPOLYLINE")) return ReadDxfLwPolyline(reader, list);
  known = false;
  return {};
}

}  // namespace

// ---- Reading pairs

bool ReadDxfText(std::FILE* file, std::string& line) {
  if (!win::read_line(file, line)) return false;
  std::erase_if(line, [](char c) { return c == ' ' || c == '\t'; });
  return true;
}

const DxfPair* DxfReader::Next() {
  if (again_) {
    again_ = false;
    return &pair_;
  }
  if (!ReadDxfText(file_, code_) || !ReadDxfText(file_, pair_.value)) return nullptr;
  pair_.code = win::parse_int(code_);
  return &pair_;
}

// ---- Entities

DxfEntityResult ReadDxfLine(DxfReader& reader, CGeometryList& list) {
  geo_point_3d start{}, end{};
  const bool complete = read_entity_pairs(reader, [&](const DxfPair& pair) {
    if (!take_point(pair, 10, start)) take_point(pair, 11, end);
  });
  if (!complete) return {DxfEntityStatus::cut, false};
  return append_all({make_line(start, end, kEntityColor)}, false, list);
}

namespace {

// What ARC and CIRCLE share: centre, radius, angles and plane.
struct CircleFields {
  geo_point_3d centre{};
  double radius = 0.0;
  double startAngle = 0.0;
  double endAngle = 0.0;
  Extrusion extrusion;
};

// Reads the fields; a result other than `read` when the file ended, the plane is not
// usable or the radius is not above 0.
DxfEntityResult read_circle_fields(DxfReader& reader, CircleFields& f) {
  const bool complete = read_entity_pairs(reader, [&](const DxfPair& pair) {
    if (take_point(pair, 10, f.centre) || f.extrusion.take(pair)) return;
    if (pair.code == 40)
      f.radius = number(pair.value);
    else if (pair.code == 50)
      f.startAngle = number(pair.value);
    else if (pair.code == 51)
      f.endAngle = number(pair.value);
  });
  if (!complete) return {DxfEntityStatus::cut, false};
  const Plane plane = f.extrusion.plane();
  if (plane != Plane::xy && plane != Plane::mirrored) return plane_failure(plane);
  if (!(f.radius > GEO_TOL)) return {DxfEntityStatus::refused, false};
  return {};
}

}  // namespace

DxfEntityResult ReadDxfArc(DxfReader& reader, CGeometryList& list) {
  CircleFields f;
  const DxfEntityResult fields = read_circle_fields(reader, f);
  if (fields.status != DxfEntityStatus::read) return fields;
  const Plane plane = f.extrusion.plane();
  const geo_point_2d centre{f.centre.x, f.centre.y};
  geo_point_2d start, end;
  geo_polar_point(geo_polar_mode::degrees, &centre, f.radius, f.startAngle, &start);
  geo_polar_point(geo_polar_mode::degrees, &centre, f.radius, f.endAngle, &end);
  if (plane == Plane::mirrored) {
    // The mirror image of a counter-clockwise arc runs clockwise: taken from its end
    // it is counter-clockwise again.
    return append_all({make_arc(to_world(end, plane), to_world(start, plane), to_world(centre, plane), 1,
                                kEntityColor)},
                      false, list);
  }
  return append_all({make_arc(start, end, centre, 1, kEntityColor)}, false, list);
}

DxfEntityResult ReadDxfCircle(DxfReader& reader, CGeometryList& list) {
  CircleFields f;
  const DxfEntityResult fields = read_circle_fields(reader, f);
  if (fields.status != DxfEntityStatus::read) return fields;
  const geo_point_2d centre = to_world(geo_point_2d{f.centre.x, f.centre.y}, f.extrusion.plane());
  const geo_point_2d start{centre.x + f.radius, centre.y};
  return append_all({make_arc(start, start, centre, 1, kGroupColor)}, true, list);
}

namespace {

// A polyline as it is read: its header values and its vertices so far.
struct PolylineFields {
  int flags = 0;
  Extrusion extrusion;
  std::vector<Vertex> vertices;
  Vertex current;
  bool inVertex = false;  // `current` is a vertex being read

  // Ends the vertex being read, if any, and begins the next.
  void next_vertex() {
    end_vertex();
    inVertex = true;
  }
  void end_vertex() {
    if (inVertex) vertices.push_back(current);
    current = {};
    inVertex = false;
  }
  DxfEntityResult append(Plane plane, CGeometryList& list) {
    return append_polyline(std::move(vertices), (flags & kPolylineClosed) != 0, plane, list);
  }
};

}  // namespace

DxfEntityResult ReadDxfPolyline(DxfReader& reader, CGeometryList& list) {
  PolylineFields f;
  bool unended = false;
  for (;;) {
    const DxfPair* pair = reader.Next();
    if (!pair) return {DxfEntityStatus::cut, false};
    if (pair->code == 0) {
      const bool vertex = EqualsNoCase(pair->value, "VERTEX");
      // Any record but VERTEX ends the vertices; one other than SEQEND (a file that
      // lacks it) is the next entity and is read again by the caller.
      if (!vertex && !EqualsNoCase(pair->value, "SEQEND")) {
        reader.Unread();
        unended = true;
      }
      if (!vertex) break;
      f.next_vertex();
      continue;
    }
    if (f.inVertex) {  // a VERTEX record; before the first one, the header
      if (!take_point(*pair, 10, f.current.p) && pair->code == 42) f.current.bulge = number(pair->value);
    } else if (pair->code == 70) {
      f.flags = win::parse_int(pair->value);
    } else {
      f.extrusion.take(*pair);
    }
  }
  f.end_vertex();
  DxfEntityResult result = f.append((f.flags & kPolylineWorldVertices) != 0 ? Plane::xy : f.extrusion.plane(), list);
  result.unended = unended;
  return result;
}

DxfEntityResult ReadDxfLwPolyline(DxfReader& reader, CGeometryList& list) {
  PolylineFields f;
  const bool complete = read_entity_pairs(reader, [&](const DxfPair& pair) {
    switch (pair.code) {
      case 10:  // ends the vertex before it and starts the next
        f.next_vertex();
        f.current.p.x = number(pair.value);
        break;
      case 20:
        if (f.inVertex) f.current.p.y = number(pair.value);
        break;
      case 42:
        if (f.inVertex) f.current.bulge = number(pair.value);
        break;
      case 70:
        f.flags = win::parse_int(pair.value);
        break;
      default:
        f.extrusion.take(pair);
        break;
    }
  });
  if (!complete) return {DxfEntityStatus::cut, false};
  f.end_vertex();
  return f.append(f.extrusion.plane(), list);
}

// ---- Files

DxfReadResult ReadDxfStream(std::FILE* file, StrokeList& strokes, DxfExtents& extents) {
  DxfReadResult result;
  DxfReader reader(file);
  // The section starts with its own pairs, "0 SECTION" then "2 ENTITIES": a layer, block
  // or other table entry the user named "Entities" is a group 2 of another record.
  bool sectionStarts = false;
  for (;;) {
    const DxfPair* pair = reader.Next();
    if (!pair || (pair->code == 0 && EqualsNoCase(pair->value, "EOF"))) {
      result.status = DxfStatus::no_entities;
      return result;
    }
    if (sectionStarts && pair->code == 2 && EqualsNoCase(pair->value, "ENTITIES")) break;
    sectionStarts = pair->code == 0 && EqualsNoCase(pair->value, "SECTION");
  }
  CGeometryList read;
  // A polyline that lacked its SEQEND is held until the record that ended it proves
  // complete (the next "0" pair after it, or ENDSEC); a file cut inside a VERTEX
  // record so never gives a polyline short of its last vertices.
  CGeometryList held;
  bool heldClosed = false;
  bool heldAwaitsNext = false;  // the record after it is one the import skips
  // Appends a stroke; when the ids have run out, drops it and ends the import.
  auto add = [&](CGeometryList& list, bool closed) {
    if (append_stroke(list, closed, strokes, extents)) {
      ++result.strokes;
      return;
    }
    for (CEntity* e : list) delete e;
    list.clear();
    result.status = DxfStatus::no_ids;
  };
  auto commit_held = [&] {
    if (!held.empty()) add(held, heldClosed);
    heldAwaitsNext = false;
  };
  auto drop_held = [&] {
    if (held.empty()) return;
    for (CEntity* e : held) delete e;
    held.clear();
    ++result.refused;
  };
  for (;;) {
    const DxfPair* pair = reader.Next();
    if (!pair) {
      result.truncated = true;
      drop_held();
      break;
    }
    if (pair->code != 0) continue;
    if (heldAwaitsNext) commit_held();
    if (EqualsNoCase(pair->value, "ENDSEC") || EqualsNoCase(pair->value, "EOF")) {
      commit_held();
      break;
    }
    bool known = false;
    const DxfEntityResult entity = read_entity(pair->value, reader, read, known);
    if (!known) {
      heldAwaitsNext = !held.empty();
      continue;
    }
    if (entity.status == DxfEntityStatus::cut)
      drop_held();
    else
      commit_held();
    switch (entity.status) {
      case DxfEntityStatus::read:
        if (entity.unended) {
          for (CEntity* e : read) held.push_back(e);
          read.clear();
          heldClosed = entity.closed;
        } else if (!read.empty()) {
          add(read, entity.closed);
        }
        break;
      case DxfEntityStatus::refused:
      case DxfEntityStatus::cut:
        ++result.refused;
        break;
      case DxfEntityStatus::off_plane:
        ++result.offPlane;
        break;
    }
    if (result.status == DxfStatus::no_ids) {
      for (CEntity* e : held) delete e;
      held.clear();
      break;
    }
  }
  return result;
}

DxfReadResult ImportDxfFile(const std::filesystem::path& path, StrokeList& strokes, DxfExtents& extents) {
  std::error_code ec;
  std::FILE* file = nullptr;
  // Only regular files: a folder cannot be read and a device or pipe might never end.
  if (std::filesystem::is_regular_file(path, ec)) file = std::fopen(path.c_str(), "rb");
  if (!file) {
    win::message_box(kDxfOpenFailed.text, {}, win::MB_OK | win::MB_ICONSTOP);
    DxfReadResult failed;
    failed.status = DxfStatus::open_failed;
    return failed;
  }
  const std::size_t strokesBefore = strokes.size();
  const DxfExtents extentsBefore = extents;
  const DocumentCounters countersBefore = g_documentCounters;
  DxfReadResult result = ReadDxfStream(file, strokes, extents);
  std::fclose(file);
  if (result.status == DxfStatus::no_ids) {
    // Nothing of a file that could not be imported whole stays.
    while (strokes.size() > strokesBefore) {
      CStroke* added = strokes.back();
      strokes.pop_back();
      delete added;
    }
    result.strokes = 0;
    extents = extentsBefore;
    g_documentCounters = countersBefore;
    win::message_box(kDocumentIdsExhausted.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return result;
  }
  if (result.status == DxfStatus::no_entities) {
    win::message_box(kDxfNoEntities.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return result;
  }
  const bool damaged = result.truncated || result.refused > 0;
  if (damaged) win::message_box(kDxfDamaged.text, {}, win::MB_OK | win::MB_ICONWARNING);
  if (result.offPlane > 0) win::message_box(kDxfOffPlane.text, {}, win::MB_OK | win::MB_ICONWARNING);
  // A section of entities the import does not read (texts, dimensions, block inserts)
  // would otherwise end the import with nothing to show for it.
  if (result.strokes == 0 && !damaged && result.offPlane == 0) {
    win::message_box(kDxfNothingImported.text, {}, win::MB_OK | win::MB_ICONWARNING);
  }
  return result;
}

extern "C" int DXFIn(StrokeList* strokes, double* minX, double* maxX, double* minY, double* maxY, double* minZ,
                     double* maxZ) {
  if (!strokes) return 1;
  const std::optional<std::string> path = GetDocumentHooks().ask_open_file({.filter = std::string(kDxfFilter),
                                                                            .default_ext = std::string(kDxfExtension),
                                                                            .kind = win::FileKind::drawing});
  if (!path) return 0;
  constexpr double inf = std::numeric_limits<double>::infinity();
  DxfExtents extents{minX ? *minX : inf,  maxX ? *maxX : -inf, minY ? *minY : inf,
                     maxY ? *maxY : -inf, minZ ? *minZ : inf,  maxZ ? *maxZ : -inf};
  const DxfReadResult result = ImportDxfFile(*path, *strokes, extents);
  if (result.status != DxfStatus::ok) return 1;
  auto put = [](double* out, double value) {
    if (out) *out = value;
  };
  put(minX, extents.minX);
  put(maxX, extents.maxX);
  put(minY, extents.minY);
  put(maxY, extents.maxY);
  put(minZ, extents.minZ);
  put(maxZ, extents.maxZ);
  return 0;
}
