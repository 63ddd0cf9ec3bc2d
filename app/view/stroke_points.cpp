/*
 * Flattens the lines and arcs of a stroke into polylines: StrokeRuns walks the entities in order,
 * joins each to the previous run when their ends meet, and leaves arcs to AppendArcPoints, which
 * picks enough chords for the tolerance.
 */
#include "app/view/stroke_points.h"

#include <algorithm>
#include <cmath>

bool IsFullCircle(const CEntity& arc) {
  return arc.m_arc.start.x == arc.m_arc.end.x && arc.m_arc.start.y == arc.m_arc.end.y;
}

void AppendArcPoints(const CEntity& arc, double z, double tolerance, std::vector<geo_point_3d>& out) {
  const ArcGeometry& g = arc.m_arc;
  const double r = std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y);
  const double a0 = std::atan2(g.start.y - g.centre.y, g.start.x - g.centre.x);
  const double a1 = std::atan2(g.end.y - g.centre.y, g.end.x - g.centre.x);
  double sweep = 2 * GEO_PI;
  if (!IsFullCircle(arc)) {
    // A nonzero m_sense runs counter-clockwise. The difference is brought into the range above 0
    // up to 2 pi: from 170 to -170 degrees it is -340, which becomes 20.
    sweep = arc.m_sense ? a1 - a0 : a0 - a1;
    while (sweep <= 0) sweep += 2 * GEO_PI;
    while (sweep > 2 * GEO_PI) sweep -= 2 * GEO_PI;
  }
  // The chord of angle step s lies r (1 - cos(s / 2)) from the arc.
  double step = GEO_PI / 2;
  // With r = 10 and tolerance 0.01 the step is about 0.0894 rad, so a full circle gets 71 chords.
  if (r > 0 && tolerance > 0 && tolerance < r) step = std::min(step, 2 * std::acos(1 - tolerance / r));
  const int n = std::max(1, static_cast<int>(std::ceil(sweep / step)));
  const double dir = arc.m_sense ? 1.0 : -1.0;
  for (int i = 1; i < n; ++i) {
    const double a = a0 + dir * sweep * i / n;
    out.push_back({g.centre.x + r * std::cos(a), g.centre.y + r * std::sin(a), z});
  }
  // The stored end is used, not a computed one, so rounding cannot break the join to the next
  // entity.
  out.push_back({g.end.x, g.end.y, z});
}

std::vector<std::vector<geo_point_3d>> StrokeRuns(const CStroke& stroke, double tolerance) {
  std::vector<std::vector<geo_point_3d>> runs;
  auto meets = [](const geo_point_3d& a, const geo_point_3d& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
  };
  for (const CEntity* e : stroke.m_entities) {
    geo_point_3d start;
    if (e->m_kind == ENTITY_LINE) {
      start = e->m_line.start;
    } else if (e->m_kind == ENTITY_ARC) {
      const double z = runs.empty() ? 0.0 : runs.back().back().z;
      start = {e->m_arc.start.x, e->m_arc.start.y, z};
    } else {
      continue;
    }
    if (runs.empty() || !meets(runs.back().back(), start)) runs.push_back({start});
    std::vector<geo_point_3d>& run = runs.back();
    if (e->m_kind == ENTITY_LINE)
      run.push_back(e->m_line.end);
    else
      AppendArcPoints(*e, start.z, tolerance, run);
  }
  return runs;
}
