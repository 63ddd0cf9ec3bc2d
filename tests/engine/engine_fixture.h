// Shared helpers of the engine tests: a fixture that starts every test with clean
// engine state, builders for loops, and independent geometry (areas, distances,
// sampling) to check results against.
#pragma once

#include "engine/paths/engine_state.h"
#include "kernel/path_segment.h"
#include "engine/offset/pocket_process.h"
#include "kernel/ll_list.h"
#include "model/cam_settings.h"
#include "model/operation_params.h"
#include "tests/support/clean_engine.h"
#include "tests/support/clean_model.h"
#include "tests/support/clean_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine_test {

inline constexpr double kPi = 3.141592653589793;

using EngineTest = testsupport::CleanStateTest;

// The distance within which offset points are one, as the settings have it by default
// (OffsetPointCloseAccy).
inline const double kCloseAccuracy = CamSettings{}.OffsetPointCloseAccy;

inline geo_point_3d P3(double x, double y, double z = 0.0) { return {x, y, z}; }

inline PathSegment Line(double x1, double y1, double x2, double y2) {
  return {SEG_LINE, P3(x1, y1), P3(x2, y2), P3(0, 0), 1};
}
inline PathSegment Arc(int kind, double x1, double y1, double x2, double y2, double cx, double cy) {
  return {static_cast<std::int16_t>(kind), P3(x1, y1), P3(x2, y2), P3(cx, cy), 1};
}

inline void Append(ll_list* list, const PathSegment& s) {
  auto* copy = static_cast<PathSegment*>(std::malloc(sizeof(PathSegment)));
  *copy = s;
  ll_add_list_item(list, LL_TAIL, copy, 0);
}

inline ll_list* List(std::initializer_list<PathSegment> segments) {
  ll_list* list = ll_create_list();
  for (const PathSegment& s : segments) Append(list, s);
  return list;
}

// A closed polygon of lines through the points, in order.
inline ll_list* Polygon(const std::vector<geo_point_2d>& points) {
  ll_list* list = ll_create_list();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const geo_point_2d& a = points[i];
    const geo_point_2d& b = points[(i + 1) % points.size()];
    Append(list, Line(a.x, a.y, b.x, b.y));
  }
  return list;
}

// A full circle as four quarter arcs from the east point.
inline ll_list* Circle(double cx, double cy, double r, int kind) {
  const geo_point_2d east{cx + r, cy}, north{cx, cy + r}, west{cx - r, cy}, south{cx, cy - r};
  const std::vector<geo_point_2d> ccw{east, north, west, south, east}, cw{east, south, west, north, east};
  const auto& order = kind == SEG_ARC_CCW ? ccw : cw;
  ll_list* list = ll_create_list();
  for (int i = 0; i < 4; ++i) Append(list, Arc(kind, order[i].x, order[i].y, order[i + 1].x, order[i + 1].y, cx, cy));
  return list;
}

inline std::vector<PathSegment> Segments(const ll_list* list) {
  std::vector<PathSegment> out;
  if (list)
    for (const ll_node* n = list->head; n; n = n->next) out.push_back(*static_cast<const PathSegment*>(n->value));
  return out;
}

inline std::vector<ll_list*> Loops(const ll_list* loops) {
  std::vector<ll_list*> out;
  if (loops)
    for (const ll_node* n = loops->head; n; n = n->next) out.push_back(static_cast<ll_list*>(n->value));
  return out;
}

inline double Dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Signed sweep of an arc in its own direction, in (0, 2 pi]; ends that coincide give a
// full turn.
inline double Sweep(const PathSegment& s) {
  const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
  const double a1 = std::atan2(s.end.y - s.centre.y, s.end.x - s.centre.x);
  double w = s.kind == SEG_ARC_CCW ? a1 - a0 : a0 - a1;
  while (w <= 1e-12) w += 2 * kPi;
  return w;
}

inline double Radius(const PathSegment& s) { return Dist(s.centre.x, s.centre.y, s.start.x, s.start.y); }

// Signed area enclosed by a closed loop (positive counter-clockwise), arcs exact.
inline double Area(const ll_list* loop) {
  double area = 0.0;
  for (const PathSegment& s : Segments(loop)) {
    area += 0.5 * (s.start.x * s.end.y - s.end.x * s.start.y);
    if (s.kind == SEG_ARC_CW || s.kind == SEG_ARC_CCW) {
      const double w = Sweep(s), r = Radius(s);
      area += (s.kind == SEG_ARC_CCW ? 1 : -1) * 0.5 * r * r * (w - std::sin(w));
    }
  }
  return area;
}

// Every segment starts where the previous one ends, the first where the last ends.
inline bool IsClosedLoop(const ll_list* loop, double tol = 1e-9) {
  const std::vector<PathSegment> s = Segments(loop);
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const PathSegment& a = s[i];
    const PathSegment& b = s[(i + 1) % s.size()];
    if (Dist(a.end.x, a.end.y, b.start.x, b.start.y) > tol) return false;
  }
  return true;
}

// Points along a segment, ends included.
inline std::vector<geo_point_2d> Sample(const PathSegment& s, int steps = 16) {
  std::vector<geo_point_2d> out;
  const bool arc = s.kind == SEG_ARC_CW || s.kind == SEG_ARC_CCW;
  const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x), w = arc ? Sweep(s) : 0.0;
  for (int i = 0; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    if (!arc) {
      out.push_back({s.start.x + t * (s.end.x - s.start.x), s.start.y + t * (s.end.y - s.start.y)});
    } else {
      const double a = a0 + (s.kind == SEG_ARC_CCW ? t * w : -t * w), r = Radius(s);
      out.push_back({s.centre.x + r * std::cos(a), s.centre.y + r * std::sin(a)});
    }
  }
  return out;
}

// Distance from a point to a straight segment.
inline double PointLineDistance(const geo_point_2d& p, const geo_point_2d& a, const geo_point_2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  t = std::fmax(0.0, std::fmin(1.0, t));
  return Dist(p.x, p.y, a.x + t * dx, a.y + t * dy);
}

// Distance from a point to a polyline (closed: the last point joins the first).
inline double PolylineDistance(const geo_point_2d& p, const std::vector<geo_point_2d>& pts, bool closed) {
  double best = 1e300;
  const std::size_t edges = closed ? pts.size() : pts.size() - 1;
  for (std::size_t i = 0; i < edges; ++i)
    best = std::fmin(best, PointLineDistance(p, pts[i], pts[(i + 1) % pts.size()]));
  return best;
}

// Distance from a point to a segment: lines by the foot of the perpendicular, arcs by
// the circle within their sweep and by their ends outside it.
inline double SegmentDistance(const geo_point_2d& p, const PathSegment& s) {
  const geo_point_2d a{s.start.x, s.start.y}, b{s.end.x, s.end.y};
  if (s.kind != SEG_ARC_CW && s.kind != SEG_ARC_CCW) return PointLineDistance(p, a, b);
  const double a0 = std::atan2(s.start.y - s.centre.y, s.start.x - s.centre.x);
  const double ap = std::atan2(p.y - s.centre.y, p.x - s.centre.x);
  double along = s.kind == SEG_ARC_CCW ? ap - a0 : a0 - ap;
  while (along < 0) along += 2 * kPi;
  if (along <= Sweep(s)) return std::fabs(Dist(p.x, p.y, s.centre.x, s.centre.y) - Radius(s));
  return std::fmin(Dist(p.x, p.y, a.x, a.y), Dist(p.x, p.y, b.x, b.y));
}

inline double LoopDistance(const geo_point_2d& p, const ll_list* loop) {
  double best = 1e300;
  for (const PathSegment& s : Segments(loop)) best = std::fmin(best, SegmentDistance(p, s));
  return best;
}

// A wavy closed contour of n segments about (cx, cy), counter-clockwise: lines, and
// every fifth segment an arc bulging outward whose radius is twice its chord.
inline ll_list* Wavy(int n, double cx, double cy) {
  ll_list* list = ll_create_list();
  std::vector<geo_point_2d> pts;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n, r = 5 + 0.8 * std::sin(6 * t) + 0.3 * std::cos(11 * t);
    pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
  for (int i = 0; i < n; ++i) {
    const geo_point_2d a = pts[i], b = pts[(i + 1) % n];
    if (i % 5 == 0) {
      const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, len = Dist(a.x, a.y, b.x, b.y);
      const double off = std::sqrt(4 * len * len - len * len / 4);
      Append(list, Arc(SEG_ARC_CCW, a.x, a.y, b.x, b.y, mx - (b.y - a.y) / len * off, my + (b.x - a.x) / len * off));
    } else {
      Append(list, Line(a.x, a.y, b.x, b.y));
    }
  }
  return list;
}

}  // namespace engine_test
