#include "model/stock_meshes.h"

#include <cmath>

#include "kernel/geo_3d.h"
#include "kernel/geo_arc.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/win/numbers.h"

namespace {

geo_point_3f ToFloat(const geo_point_3d& p) {
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

void AddFacet(CStroke& target, const geo_point_3d& a, const geo_point_3d& b, const geo_point_3d& c,
              const geo_point_3d& normal) {
  FacetGeometry g;
  g.vertex[0] = ToFloat(a);
  g.vertex[1] = ToFloat(b);
  g.vertex[2] = ToFloat(c);
  g.normal = ToFloat(normal);
  target.m_entities.push_back(NewFacet(g));
}

// Two facets over the quadrilateral p0 p1 p2 p3, wound counter-clockwise about the normal.
void AddQuad(CStroke& target, const geo_point_3d& p0, const geo_point_3d& p1, const geo_point_3d& p2,
             const geo_point_3d& p3, const geo_point_3d& normal) {
  const geo_point_3d u{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  const geo_point_3d v{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
  geo_point_3d w;
  geo_cross_product(&u, &v, &w);
  if (w.x * normal.x + w.y * normal.y + w.z * normal.z >= 0.0) {
    AddFacet(target, p0, p1, p2, normal);
    AddFacet(target, p0, p2, p3, normal);
  } else {
    AddFacet(target, p0, p2, p1, normal);
    AddFacet(target, p0, p3, p2, normal);
  }
}

geo_point_3d UnitDifference(const geo_point_3d& a, const geo_point_3d& b) {
  const geo_point_3d d{a.x - b.x, a.y - b.y, a.z - b.z};
  geo_point_3d n;
  geo_normalize_3d(&d, &n);
  return n;
}

// The support fields as the steps type them. False when the count is not whole
// supports from 0 to kMaxSupports (a count is never converted from a value an int
// cannot hold); a negative count is none.
struct SupportFields {
  double offset = 0.0;
  int count = 0;
  double width = 0.0;
  double thickness = 0.0;
};

bool ReadSupportFields(std::string_view offset, std::string_view count, std::string_view width,
                       std::string_view thickness, SupportFields* out) {
  const double n = win::parse_double(count);
  if (!std::isfinite(n) || n >= kMaxSupports + 1.0) return false;
  out->offset = win::parse_double(offset);
  out->count = n < 0.0 ? 0 : static_cast<int>(n);
  out->width = win::parse_double(width);
  out->thickness = win::parse_double(thickness);
  return true;
}

// One support: the box rIn <= x <= rOut, |y| <= width/2, |z| <= thickness (top, bottom
// and the two sides; the radial ends stay open), turned about Z by `degrees`.
void AddSupport(CStroke& target, double rIn, double rOut, double width, double thickness, double degrees) {
  geo_matrix m;
  geo_matrix_identity(&m);
  geo_matrix_rotate(geo_rotate_axis::z, degrees, nullptr, nullptr, &m);
  const auto at = [&m](double x, double y, double z) {
    geo_point_3d p{x, y, z};
    geo_transform_point(&m, &p, &p);
    return p;
  };
  const double h = width / 2.0, t = thickness;
  const geo_point_3d c[8] = {at(rIn, -h, -t), at(rOut, -h, -t), at(rOut, h, -t), at(rIn, h, -t),
                             at(rIn, -h, t),  at(rOut, -h, t),  at(rOut, h, t),  at(rIn, h, t)};
  AddQuad(target, c[4], c[5], c[6], c[7], at(0, 0, 1) /* top */);
  AddQuad(target, c[0], c[3], c[2], c[1], at(0, 0, -1) /* bottom */);
  AddQuad(target, c[3], c[7], c[6], c[2], at(0, 1, 0) /* side +y */);
  AddQuad(target, c[0], c[1], c[5], c[4], at(0, -1, 0) /* side -y */);
}

}  // namespace

CStroke* StockTargetStroke(StrokeList& geometry) {
  if (geometry.size() <= 1) {
    geometry.push_back(new CStroke);
  }
  return geometry.back();
}

bool BuildStockFaces(StrokeList& geometry, const StockSource& s, bool rectangular) {
  const geo_point_3d up{0, 0, 1}, down{0, 0, -1};
  if (rectangular) {
    CStroke& target = *StockTargetStroke(geometry);
    const geo_point_3d a{s.maxX, s.maxY, 0}, b{s.maxX, s.minY, 0}, c{s.minX, s.maxY, 0}, d{s.minX, s.minY, 0};
    for (const geo_point_3d& n : {up, down}) {
      AddFacet(target, a, b, c, n);
      AddFacet(target, b, d, c, n);
    }
    return true;
  }
  if (!(s.stockRadius > 0.0)) return false;
  CStroke& target = *StockTargetStroke(geometry);
  const geo_point_2d centre{s.stockOffsetX, 0.0};
  const geo_point_3d mid{centre.x, centre.y, 0.0};
  for (int i = 0; i <= 62; i += 2) {
    geo_point_2d p, q;
    geo_polar_point(geo_polar_mode::degrees, &centre, s.stockRadius, (i - 1) * 5.625, &p);
    geo_polar_point(geo_polar_mode::degrees, &centre, s.stockRadius, (i + 1) * 5.625, &q);
    const geo_point_3d p3{p.x, p.y, 0.0}, q3{q.x, q.y, 0.0};
    AddFacet(target, mid, p3, q3, up);
    AddFacet(target, mid, p3, q3, down);
  }
  return true;
}

bool BuildCoreAndSupports(StrokeList& geometry, const StockSource& s, bool rectangular, const CoreFileChoice& core,
                          std::string_view offsetText, std::string_view countText, std::string_view widthText,
                          std::string_view thicknessText) {
  SupportFields f;
  if (!ReadSupportFields(offsetText, countText, widthText, thicknessText, &f)) return false;
  double offset = f.offset;
  int count = f.count;
  geo_point_2d centre{s.stockOffsetX, 0.0};
  if (rectangular) {
    count = 4;
    offset = 0.0;
    centre = {0.0, 0.0};
  } else if (!(s.stockRadius > 0.0)) {
    return false;
  }
  const double rIn = s.stockRadius2;
  if (count > 0 && !(rIn > 0.0)) return false;

  if (!core.none) {
    // The core always arrives as a stroke of its own.
    const unsigned char append = g_bStlAppend;
    g_bStlAppend = 0;
    const std::size_t before = geometry.size();
    const StlReadResult read = ReadStlFile(core.text, geometry);
    g_bStlAppend = append;
    if (read.status != StlStatus::ok) {
      // The reader told the user; a core that did not load whole is not machined around.
      if (geometry.size() > before) {
        CStroke* partial = geometry.back();
        geometry.remove(partial);
        delete partial;
      }
      return false;
    }
  }

  CStroke& target = *StockTargetStroke(geometry);
  BuildStockFaces(geometry, s, rectangular);

  for (int k = 0; k < count; ++k) {
    double angle = 0.0, rOut = 0.0;
    if (rectangular) {
      static const double kAngles[4] = {90.0, 180.0, 270.0, 0.0};
      const double reach[4] = {s.maxY, std::fabs(s.minX), std::fabs(s.minY), s.maxX};
      angle = kAngles[k];
      rOut = reach[k];
    } else {
      angle = k * 360.0 / count + offset;
      const geo_point_2d origin{0.0, 0.0};
      geo_segment ray{origin, origin};
      geo_polar_point(geo_polar_mode::degrees, &origin, 100.0, angle, &ray.end);
      const geo_circle circle{centre, s.stockRadius};
      geo_point_2d p1, p2;
      int hits = 0;
      if (!geo_intersect_circle_segment(&circle, &ray, &p1, &p2, &hits) || hits < 1) continue;
      rOut = std::hypot(p1.x, p1.y);
    }
    if (!(rOut > rIn)) continue;  // the support would not reach beyond the core
    AddSupport(target, rIn, rOut, f.width, f.thickness, angle);
  }
  return true;
}

bool BuildTubeSupports(StrokeList& geometry, double stockWidth, std::string_view offsetText, std::string_view countText,
                       std::string_view widthText, std::string_view thicknessText, std::string_view innerDiameterText) {
  SupportFields f;
  if (!ReadSupportFields(offsetText, countText, widthText, thicknessText, &f)) return false;
  const double rI = win::parse_double(innerDiameterText) / 2.0;
  const double rO = rI + f.thickness;
  if (!(rI > 0.0) || !(rO > 0.0)) return false;
  const double L = stockWidth / 2.0;

  // The support's width in whole degrees of the outer circle; a support as wide as the
  // whole circle is the whole circle.
  const double degrees = std::floor(f.width / (2.0 * GEO_PI * rO) * 360.0 + 0.5);
  const int n = !(degrees > 0.0) ? 0 : degrees > 360.0 ? 360 : static_cast<int>(degrees);
  const double offset = f.offset - n / 2.0;

  CStroke& target = *StockTargetStroke(geometry);
  if (n == 0) return true;
  const geo_point_2d origin{0.0, 0.0};
  // The point of the circle of radius r at angle a, at x: (x, q, p) for the circle point (p, q).
  const auto at = [&origin](double r, double a, double x) {
    geo_point_2d p;
    geo_polar_point(geo_polar_mode::degrees, &origin, r, a, &p);
    return geo_point_3d{x, p.y, p.x};
  };
  const geo_point_3d left{-1, 0, 0}, right{1, 0, 0};
  for (int d = 0; d < f.count; ++d) {
    const double start = d * 360.0 / f.count + offset;
    for (int j = 0; j < n; ++j) {
      const double a = start + j, b = a + 1.0;
      const geo_point_3d ia0 = at(rI, a, -L), ia1 = at(rI, a, L), ib0 = at(rI, b, -L), ib1 = at(rI, b, L);
      const geo_point_3d oa0 = at(rO, a, -L), oa1 = at(rO, a, L), ob0 = at(rO, b, -L), ob1 = at(rO, b, L);
      AddQuad(target, oa0, oa1, ob1, ob0, UnitDifference(oa0, ia0));  // outer strip
      AddQuad(target, ia0, ia1, ib1, ib0, UnitDifference(ia0, oa0));  // inner strip
      AddQuad(target, ia0, oa0, ob0, ib0, left);                      // end at -L
      AddQuad(target, ia1, oa1, ob1, ib1, right);                     // end at +L
      if (j == 0) AddQuad(target, ia0, ia1, oa1, oa0, UnitDifference(oa0, ob0));
      if (j == n - 1) AddQuad(target, ib0, ib1, ob1, ob0, UnitDifference(ob0, oa0));
    }
  }
  return true;
}

bool RemoveStockStroke(StrokeList& geometry) {
  if (geometry.size() != 2) return false;
  CStroke* last = geometry.back();
  geometry.remove(last);
  delete last;
  return true;
}
