// The plane geometry of lines and arcs: boxes, the counter-clockwise form of an arc
// and the pick test.
#include <algorithm>
#include <cmath>

#include "kernel/geo_arc.h"
#include "model/entity.h"

// Any nonzero sense counts as counter-clockwise; only 0 swaps the ends.
void CEntity::GetCcwArc(geo_point_2d& start, geo_point_2d& end) const {
  start = m_sense == 0 ? m_arc.end : m_arc.start;
  end = m_sense == 0 ? m_arc.start : m_arc.end;
}

void CEntity::GetArcExtents(geo_box& box) const {
  geo_point_2d start, end;
  GetCcwArc(start, end);
  // The radius is measured at the counter-clockwise start alone, which for a clockwise arc is the
  // stored end point.
  const geo_circle circle{m_arc.centre, std::hypot(start.x - m_arc.centre.x, start.y - m_arc.centre.y)};
  geo_arc_extents(&circle, &start, &end, &box);
}

void CEntity::SetArcBox() {
  // An arc is flat, so both z limits are 0.
  geo_box box;
  GetArcExtents(box);
  m_box = {box.min_x, box.min_y, 0.0, box.max_x, box.max_y, 0.0};
}

void CEntity::SetLineBox() {
  const geo_point_3d& s = m_line.start;
  const geo_point_3d& e = m_line.end;
  m_box = {std::min(s.x, e.x), std::min(s.y, e.y), std::min(s.z, e.z),
           std::max(s.x, e.x), std::max(s.y, e.y), std::max(s.z, e.z)};
}

bool CEntity::HitTest(double x, double y, double scale) const {
  // Written as a negated comparison so that a NaN scale is refused along with zero and negative
  // ones, before the division.
  if (!(scale > 0.0)) return false;
  const double h = 4.0 / scale;
  // At scale 2 the half-size is 2, so a pick at (10, 10) tests the segments (8, 8) to (12, 12) and
  // (8, 12) to (12, 8).
  const geo_segment diagonals[2] = {{{x - h, y - h}, {x + h, y + h}}, {{x - h, y + h}, {x + h, y - h}}};
  switch (m_kind) {
    case ENTITY_LINE: {
      const geo_segment line{{m_line.start.x, m_line.start.y}, {m_line.end.x, m_line.end.y}};
      // The kernel call needs somewhere to put the crossing point, but only its yes or no matters
      // here.
      geo_point_2d at;
      for (const geo_segment& d : diagonals)
        if (geo_intersect_segments(&line, &d, &at)) return true;
      return false;
    }
    case ENTITY_ARC: {
      geo_point_2d start, end;
      GetCcwArc(start, end);
      geo_arc arc;
      geo_make_arc(&start, &m_arc.centre, &end, &arc);
      geo_point_2d p1, p2;
      int count = 0;
      for (const geo_segment& d : diagonals)
        if (geo_intersect_arc_segment(&arc, &d, &p1, &p2, &count)) return true;
      return false;
    }
    default:
      return false;
  }
}
