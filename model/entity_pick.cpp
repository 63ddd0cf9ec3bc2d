#include "kernel/geo_arc.h"
#include "model/entity.h"

void CEntity::GetCcwArc(geo_point_2d& start, geo_point_2d& end) const {
  start = m_sense == 0 ? m_arc.end : m_arc.start;
  end = m_sense == 0 ? m_arc.start : m_arc.end;
}

bool CEntity::HitTest(double x, double y, double scale) const {
  if (!(scale > 0.0)) return false;
  const double h = 4.0 / scale;
  const geo_segment diagonals[2] = {{{x - h, y - h}, {x + h, y + h}}, {{x - h, y + h}, {x + h, y - h}}};
  switch (m_kind) {
    case ENTITY_LINE: {
      const geo_segment line{{m_line.start.x, m_line.start.y}, {m_line.end.x, m_line.end.y}};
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
