/*
 * Edits the facets of a stroke list in place and records what the view draws: model with its box,
 * stock, envelope, fixture and toolpaths. The transforms build one matrix, run it over the facets
 * and refresh each facet's box. CompileModelLists later reads those boxes to measure the model, so
 * it has to run again after a transform. The list builders write into records obtained from a
 * DisplayListStore and set their own lighting and colour. ToolpathMapping is prepared by init and
 * then turns toolpath points one by one into drawn positions.
 */
#include "model/placement.h"

#include <cfloat>
#include <cmath>

#include "model/wizard_state.h"

namespace {

// Hands the visitor each facet entity by reference, so it can edit the geometry in place; entities
// of other kinds are passed over.
template <class Visit>
void ForEachFacet(StrokeList& strokes, Visit visit) {
  for (CStroke* stroke : strokes) {
    for (CEntity* e : stroke->m_entities) {
      if (e->m_kind == ENTITY_FACET) visit(*e);
    }
  }
}

// Appends the three axes from the origin, lighting off: X green, Y red, Z blue.
void AppendAxes(DisplayListRecord& r) {
  // Lighting is still off when this returns, so the axes go in after the lit facets, and a list
  // that needs light has to enable it itself.
  r.disable(GlSwitch::lighting);
  const double axes[3][3] = {{kAxisLength, 0, 0}, {0, kAxisLength, 0}, {0, 0, kAxisLength}};
  const float colours[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    r.color(colours[i][0], colours[i][1], colours[i][2]);
    r.begin(GlPrimitive::lines);
    r.vertex(0, 0, 0);
    r.vertex(axes[i][0], axes[i][1], axes[i][2]);
    r.end();
  }
}

// One facet primitive per stroke that has facets: normal, then the three vertices in
// stored order. When `b` is given, the extents are widened by every facet of the
// stroke: its box, and each vertex's distance from the machine axis (squared until
// the end). True when the stroke has a facet.
bool AppendStrokeFacets(DisplayListRecord& r, const CStroke& stroke, ModelExtents* b = nullptr, bool aboutX = false,
                        double* radius2 = nullptr) {
  const std::size_t most = stroke.m_entities.size();
  if (most == 0) return false;
  r.begin(GlPrimitive::triangles, NormalMode::per_triangle);
  const std::size_t v0 = r.vertices.size();
  const std::size_t n0 = r.normals.size();
  // Room for the axes' six vertices that follow the model's facets, so that they do
  // not make the facets' storage move and double.
  win::reserve_large(r.vertices, v0 + 3 * most + 6);
  // Sized for the case that every entity is a facet and trimmed after the loop. With 10 entities
  // of which 7 are facets, 30 vertices and 10 normals are set up and 21 and 7 remain.
  r.vertices.resize(v0 + 3 * most);
  win::resize_large(r.normals, n0 + most);
  // The write pointers are taken only after both resizes, because a resize may move the storage.
  geo_point_3f* v = r.vertices.data() + v0;
  geo_point_3f* n = r.normals.data() + n0;
  // Starts from the caller's running maximum, so one value grows over successive strokes.
  double r2 = radius2 ? *radius2 : 0.0;
  for (const CEntity* e : stroke.m_entities) {
    if (e->m_kind != ENTITY_FACET) continue;
    const FacetGeometry& f = e->m_facet;
    *n++ = f.normal;
    *v++ = f.vertex[0];
    *v++ = f.vertex[1];
    *v++ = f.vertex[2];
    // Without extents to widen, as for the fixture, the facet is only copied.
    if (!b) continue;
    const EntityBox& box = e->m_box;
    if (box.minX < b->minX) b->minX = box.minX;
    if (box.minY < b->minY) b->minY = box.minY;
    if (box.minZ < b->minZ) b->minZ = box.minZ;
    if (box.maxX > b->maxX) b->maxX = box.maxX;
    if (box.maxY > b->maxY) b->maxY = box.maxY;
    if (box.maxZ > b->maxZ) b->maxZ = box.maxZ;
    for (const geo_point_3f& p : f.vertex) {
      // The two coordinates across the axis: (y, z) about X, (x, y) about Z. Vertex (3, 4, 12)
      // gives 16 + 144 = 160 about X and 9 + 16 = 25 about Z.
      const double a = aboutX ? p.y : p.x;
      const double c = aboutX ? p.z : p.y;
      const double d2 = a * a + c * c;
      if (d2 > r2) r2 = d2;
    }
  }
  if (radius2) *radius2 = r2;
  // The distance the normal pointer has advanced is the number of facets written.
  const std::size_t facets = static_cast<std::size_t>(n - (r.normals.data() + n0));
  r.vertices.resize(v0 + 3 * facets);
  r.normals.resize(n0 + facets);
  r.end();
  // A stroke of lines and arcs alone leaves an empty primitive, which is taken out again.
  if (facets == 0) r.commands.pop_back();
  return facets > 0;
}

// The six faces of the box with outward normals: the sides in the second-stroke
// material, the top in the first-stroke one, the bottom in the box-bottom one.
void AppendBox(DisplayListRecord& r, const ModelExtents& b) {
  struct Face {
    const float* material;
    double normal[3];
    double corners[4][3];
  };
  const double x0 = b.minX, x1 = b.maxX, y0 = b.minY, y1 = b.maxY, z0 = b.minZ, z1 = b.maxZ;
  // The corners of each face run counter-clockwise seen from outside, in agreement with its
  // normal; keep that order when editing a row.
  const Face faces[6] = {
      {kMaterialSecondStroke, {1, 0, 0}, {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}},
      {kMaterialSecondStroke, {-1, 0, 0}, {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}},
      {kMaterialSecondStroke, {0, 1, 0}, {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}},
      {kMaterialSecondStroke, {0, -1, 0}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}},
      {kMaterialFirstStroke, {0, 0, 1}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}},
      {kMaterialBoxBottom, {0, 0, -1}, {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}},
  };
  r.enable(GlSwitch::lighting);
  for (const Face& f : faces) {
    r.material(f.material[0], f.material[1], f.material[2], f.material[3]);
    r.begin(GlPrimitive::polygon, NormalMode::per_primitive);
    r.normal(f.normal[0], f.normal[1], f.normal[2]);
    for (const auto& c : f.corners) r.vertex(c[0], c[1], c[2]);
    r.end();
  }
}

// A circle of 72 points, 5 degrees apart, about the origin; each point (c, s) placed
// by `place`.
template <class Place>
void AppendCircle(DisplayListRecord& r, double radius, Place place) {
  r.begin(GlPrimitive::line_loop);
  const geo_point_2d origin{0.0, 0.0};
  // The last point lies at 355 degrees; the line loop closes the gap back to 0.
  for (int i = 0; i < 72; ++i) {
    geo_point_2d p;
    geo_polar_point(geo_polar_mode::degrees, &origin, radius, i * 5.0, &p);
    place(p.x, p.y);
  }
  r.end();
}

void AppendLine(DisplayListRecord& r, double x0, double y0, double z0, double x1, double y1, double z1) {
  r.begin(GlPrimitive::lines);
  r.vertex(x0, y0, z0);
  r.vertex(x1, y1, z1);
  r.end();
}

}  // namespace

// ---- Transforms ---------------------------------------------------------------------------

void TransformModel(StrokeList& strokes, const geo_matrix& m, bool normals) {
  ForEachFacet(strokes, [&m, normals](CEntity& e) {
    FacetGeometry& f = e.m_facet;
    geo_transform_point_float(&m, &f.vertex[0], &f.vertex[0]);
    geo_transform_point_float(&m, &f.vertex[1], &f.vertex[1]);
    geo_transform_point_float(&m, &f.vertex[2], &f.vertex[2]);
    // The normal goes through the same point transform as the vertices and is not renormalised, so
    // the flag suits rotations about the origin; RotateModel is the one caller here that sets it.
    if (normals) geo_transform_point_float(&m, &f.normal, &f.normal);
    // Must follow the vertex updates, since the box is derived from them.
    e.SetFacetBox();
  });
}

void ScaleModel(StrokeList& strokes, double factor) { ScaleModelXYZ(strokes, factor, factor, factor); }

void ScaleModelXYZ(StrokeList& strokes, double sx, double sy, double sz) {
  geo_matrix m;
  geo_matrix_identity(&m);
  const geo_point_3d origin{0.0, 0.0, 0.0};
  geo_matrix_scale(sx, sy, sz, &origin, &m);
  TransformModel(strokes, m, false);
}

void MoveModel(StrokeList& strokes, int axis, double distance) {
  geo_matrix m;
  geo_matrix_identity(&m);
  if (axis >= 0 && axis <= 2) {
    geo_matrix_translate(axis == 0 ? distance : 0.0, axis == 1 ? distance : 0.0, axis == 2 ? distance : 0.0, &m);
  }
  TransformModel(strokes, m, false);
}

void RotateModel(StrokeList& strokes, int axis, double degrees) {
  geo_matrix m;
  geo_matrix_identity(&m);
  // The number is cast without a range check, so the caller must pass 0, 1 or 2.
  geo_matrix_rotate(static_cast<geo_rotate_axis>(axis), degrees, nullptr, nullptr, &m);
  TransformModel(strokes, m, true);
}

// ---- Lists ----------------------------------------------------------------------------------

const float (&StrokeMaterial(std::size_t index))[4] {
  if (index == 0) return kMaterialFirstStroke;
  if (index == 1) return kMaterialSecondStroke;
  return kMaterialFurtherStrokes;
}

bool CompileModelLists(DisplayListStore& store, int listId, const StrokeList& strokes, int machiningType,
                       ModelExtents* extents) {
  const bool firstOnly = listId == LIST_MODEL_FIRST_STROKE;
  // The first-stroke id only selects what is compiled; the result replaces LIST_MODEL, and box and
  // extents then cover that stroke alone.
  const int id = firstOnly ? LIST_MODEL : listId;
  // The limits start inverted, so the first facet sets both the minimum and the maximum on each
  // axis.
  ModelExtents b{DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX, 0.0};
  double radius2 = 0.0;
  bool any = false;

  DisplayListRecord& r = store.compile(id);
  r.enable(GlSwitch::light0);
  r.enable(GlSwitch::light1);
  r.enable(GlSwitch::lighting);
  r.material(kMaterialFirstStroke);
  const std::size_t count = firstOnly ? (strokes.empty() ? 0 : 1) : strokes.size();
  for (std::size_t i = 0; i < count; ++i) {
    r.material(StrokeMaterial(i));
    // The call stands left of the "or" so that it runs for every stroke; with `any` first, strokes
    // after the first one with facets would be skipped.
    any = AppendStrokeFacets(r, *strokes[i], &b, machiningType != MACHINING_3D, &radius2) || any;
  }
  AppendAxes(r);

  DisplayListRecord& box = store.compile(LIST_MODEL_BOX);
  // Without a facet the limits are still inverted and describe no box.
  if (any) {
    b.radius = std::sqrt(radius2);
    AppendBox(box, b);
  }
  AppendAxes(box);
  if (any && extents) *extents = b;
  return any;
}

void CompileStockLists(DisplayListStore& store, const StockOutline& s) {
  DisplayListRecord& env = store.compile(LIST_ENVELOPE);
  env.disable(GlSwitch::lighting);
  env.color(0, 1, 0);
  // Bottom and top rectangles; the four upright edges follow as separate lines.
  for (double z : {s.minZ, s.maxZ}) {
    env.begin(GlPrimitive::line_loop);
    env.vertex(s.maxX, s.maxY, z);
    env.vertex(s.maxX, s.minY, z);
    env.vertex(s.minX, s.minY, z);
    env.vertex(s.minX, s.maxY, z);
    env.end();
  }
  env.begin(GlPrimitive::lines);
  for (double x : {s.maxX, s.minX}) {
    for (double y : {s.maxY, s.minY}) {
      env.vertex(x, y, s.minZ);
      env.vertex(x, y, s.maxZ);
    }
  }
  env.end();

  DisplayListRecord& stock = store.compile(LIST_STOCK);
  stock.disable(GlSwitch::lighting);
  stock.color(0, 1, 0);
  const double R = s.stockRadius;
  if (s.machiningType != MACHINING_3D) {
    // Sine goes to Y and cosine to Z, so the circle starts at (x, 0, R), where the line below
    // joins the two ends.
    for (double x : {s.minX, s.maxX}) AppendCircle(stock, R, [&](double c, double sn) { stock.vertex(x, sn, c); });
    AppendLine(stock, s.minX, 0, R, s.maxX, 0, R);
  } else {
    for (double z : {s.minZ, s.maxZ}) AppendCircle(stock, R, [&](double c, double sn) { stock.vertex(c, sn, z); });
    // Joins the circles at their 180 degree points, (-R, 0).
    AppendLine(stock, -R, 0, s.minZ, -R, 0, s.maxZ);
  }
  const double R2 = s.stockRadius2;
  if (R2 > 0.0 && s.machiningType > MACHINING_3D) {
    for (double x : {s.minX, s.maxX}) AppendCircle(stock, R2, [&](double c, double sn) { stock.vertex(x, sn, c); });
    AppendLine(stock, s.minX, 0, R2, s.maxX, 0, R2);
    // Radial lines tie the inner cylinder to the outer one at both ends: with radii 20 and 50,
    // from (x, 0, 20) to (x, 0, 50).
    for (double x : {s.minX, s.maxX}) AppendLine(stock, x, 0, R2, x, 0, R);
  }
}

void CompileFixtureList(DisplayListStore& store, const StrokeList& fixture) {
  DisplayListRecord& r = store.compile(LIST_FIXTURE);
  r.enable(GlSwitch::lighting);
  r.material(kMaterialFurtherStrokes);
  for (const CStroke* stroke : fixture) AppendStrokeFacets(r, *stroke);
}

// The line strip is left open: the caller adds the vertices and must then call end().
DisplayListRecord& BeginToolpathList(DisplayListStore& store, int listId) {
  DisplayListRecord& r = store.compile(listId);
  r.disable(GlSwitch::lighting);
  r.color(1, 0, 0);
  r.begin(GlPrimitive::line_strip);
  return r;
}

// ---- Toolpath mapping -------------------------------------------------------------------------

bool ToolpathMapping::init(int listId, int machiningType, double stockRadius, bool noAngleRange, double startAngle) {
  *this = ToolpathMapping{};
  geo_matrix_identity(&before_);
  geo_matrix_identity(&after_);
  switch (machiningType) {
    case MACHINING_ROTARY:
    case MACHINING_RING:
      wrap_ = pre_ = post_ = true;
      // wrap() bends about Z, so the part's X axis is turned onto Z before it and back after it.
      // Together (x, y, z) becomes (x, z sin(y/R), z cos(y/R)): with R = 50, the point (10, 78.54,
      // 50) is a quarter turn round and lands at about (10, 50, 0).
      geo_matrix_rotate(geo_rotate_axis::y, 90.0, nullptr, nullptr, &before_);
      geo_matrix_rotate(geo_rotate_axis::y, -90.0, nullptr, nullptr, &after_);
      if (!noAngleRange) geo_matrix_rotate(geo_rotate_axis::x, -startAngle, nullptr, nullptr, &after_);
      break;
    case MACHINING_FACE_SIDE1:
      // These two lists are wrapped about Z directly, with no turn before or after.
      wrap_ = listId == ToolpathListId(3) || listId == ToolpathListId(4);
      break;
    case MACHINING_FACE_SIDE2:
      if (listId == ToolpathListId(3) || listId == ToolpathListId(4)) {
        wrap_ = pre_ = true;
        // The half turn about Y makes (x, y, z) into (-x, y, -z) before wrapping.
        geo_matrix_rotate(geo_rotate_axis::y, 180.0, nullptr, nullptr, &before_);
      } else if (listId == ToolpathListId(7)) {
        post_ = true;
        // This list is only turned over, (x, y, z) to (x, -y, -z), and needs no stock radius.
        geo_matrix_rotate(geo_rotate_axis::x, 180.0, nullptr, nullptr, &after_);
      }
      break;
    default:
      break;
  }
  radius_ = stockRadius;
  // wrap() divides by the radius, so map() must not be used after a false result; mappings that do
  // not wrap accept any radius.
  return !wrap_ || stockRadius > 0.0;
}

// Takes x as the distance from the Z axis and y as a length along the stock's circumference, so y
// / radius is the angle in radians. With radius 50, y = 157.08 is half a turn.
geo_point_3d ToolpathMapping::wrap(const geo_point_3d& p) const {
  const geo_point_2d origin{0.0, 0.0};
  geo_point_2d q;
  geo_polar_point(geo_polar_mode::radians, &origin, p.x, p.y / radius_, &q);
  return {q.x, q.y, p.z};
}

geo_point_3d ToolpathMapping::map(double x, double y, double z) const {
  geo_point_3d p{x, y, z};
  if (pre_) geo_transform_point(&before_, &p, &p);
  if (wrap_) p = wrap(p);
  if (post_) geo_transform_point(&after_, &p, &p);
  return p;
}
