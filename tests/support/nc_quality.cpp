#include "tests/support/nc_quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>
#include <utility>

namespace alongmove {

namespace {

// The direction of travel from path[k] towards the first point that lies apart from it
// in X, Y and A (A counted as one unit a degree), `step` 1 forwards or -1 backwards;
// false at the path's end.
bool TravelFrom(const std::vector<MovePoint>& path, std::size_t k, int step, double dir[3]) {
  for (std::ptrdiff_t j = std::ptrdiff_t(k) + step; j >= 0 && j < std::ptrdiff_t(path.size()); j += step) {
    const MovePoint& q = path[std::size_t(j)];
    const double d[3] = {q.x - path[k].x, q.y - path[k].y, q.a - path[k].a};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (n < 1e-6) continue;
    for (int i = 0; i < 3; ++i) dir[i] = d[i] / n;
    return true;
  }
  return false;
}

// A row's end, which the row assembly may raise to the next point of its row (it lifts a
// first or last point that stands more than three tolerances below it): the path turns
// there by more than 60 degrees, onto the link to another row.
bool RowEnd(const std::vector<MovePoint>& path, std::size_t k) {
  double back[3], ahead[3];
  if (!TravelFrom(path, k, -1, back) || !TravelFrom(path, k, 1, ahead)) return false;
  const double straight = -(back[0] * ahead[0] + back[1] * ahead[1] + back[2] * ahead[2]);
  return straight <= 0.5;
}

constexpr double kPi = 3.14159265358979323846;

double SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const double l2 = dot(ab, ab);
  const double t = l2 > 0 ? std::clamp(dot(p - a, ab) / l2, 0.0, 1.0) : 0.0;
  return length(p - (a + t * ab));
}

// A reproducible stream of numbers in [0, 1).
class Uniform {
 public:
  explicit Uniform(std::uint64_t seed) : state_(seed) {}
  double operator()() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return double(z >> 11) * (1.0 / 9007199254740992.0);
  }

 private:
  std::uint64_t state_;
};

// Where the tool's tip stands when it touches `p`, whose surface has the unit normal
// `n`, with its axis along `w`: the point of the tool whose outward normal is -n lies
// on p (on the round, or the core's rim for a flat tool).
Vec3 TipTouching(Vec3 p, Vec3 n, Vec3 w, CheckerTool tool) {
  const double rc = std::clamp(tool.cornerRadius, 0.0, tool.radius), inner = tool.radius - rc;
  const Vec3 across = n - dot(n, w) * w;
  const double s = length(across);
  Vec3 contact = rc * w - rc * n;  // from the tip
  if (s > 1e-12) contact = contact - (inner / s) * across;
  return p - contact;
}

// The moves of a path in the model's frame, binned by the cubes their tool may reach.
class MoveBins {
 public:
  MoveBins(const std::vector<MovePoint>& path, const MachineToModel& toModel, CheckerTool tool, double cap)
      : cell_(std::max(tool.radius + cap, 0.05)) {
    const double rc = std::clamp(tool.cornerRadius, 0.0, tool.radius);
    const double grow = tool.radius + cap;
    for (std::size_t k = 0; k + 1 < path.size(); ++k) {
      if (!path[k + 1].checked) continue;
      // The round's centre at a few points along the move: the chord between the ends
      // and how far the move bows from it.
      Vec3 c[9];
      for (int i = 0; i <= 8; ++i) {
        const ToolStance s = toModel(Lerp(path[k], path[k + 1], i / 8.0));
        c[i] = s.tip + rc * unit(s.axis);
      }
      Move m{k, c[0], c[8], 0};
      Vec3 lo = c[0], hi = c[0];
      for (const Vec3& q : c) {
        m.bow = std::max(m.bow, SegmentDistance(q, c[0], c[8]));
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
      }
      const std::uint32_t index = static_cast<std::uint32_t>(moves_.size());
      moves_.push_back(m);
      const double g = grow + m.bow;
      for (long z = key(lo.z - g); z <= key(hi.z + g); ++z)
        for (long y = key(lo.y - g); y <= key(hi.y + g); ++y)
          for (long x = key(lo.x - g); x <= key(hi.x + g); ++x) bins_[pack(x, y, z)].push_back(index);
    }
  }

  struct Move {
    std::size_t first;  // the move from path[first] to path[first + 1]
    Vec3 c0, c1;        // the round's centre at its ends
    double bow;         // how far the centre strays from the chord between them
  };

  const std::vector<std::uint32_t>* near(const Vec3& p) const {
    const auto it = bins_.find(pack(key(p.x), key(p.y), key(p.z)));
    return it == bins_.end() ? nullptr : &it->second;
  }
  const Move& move(std::uint32_t i) const { return moves_[i]; }

 private:
  long key(double c) const { return static_cast<long>(std::floor(c / cell_)); }
  static std::uint64_t pack(long x, long y, long z) {
    auto part = [](long v) { return static_cast<std::uint64_t>(v + (1L << 20)) & 0x1FFFFFu; };
    return part(x) | part(y) << 21 | part(z) << 42;
  }

  double cell_;
  std::vector<Move> moves_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> bins_;
};

// The least distance from p to the tool along the move from a to b: its least sample
// of nine, then a golden-section search between that sample's neighbours (exact for
// three-axis moves, where the distance is convex along the move).
double DistanceAlongMove(const Vec3& p, const MovePoint& a, const MovePoint& b, const MachineToModel& toModel,
                         CheckerTool tool) {
  auto f = [&](double t) { return DistanceToTool(p, toModel(Lerp(a, b, t)), tool); };
  int best = 0;
  double v[9];
  for (int i = 0; i <= 8; ++i) {
    v[i] = f(i / 8.0);
    if (v[i] < v[best]) best = i;
  }
  double lo = std::max(0, best - 1) / 8.0, hi = std::min(8, best + 1) / 8.0;
  constexpr double kGolden = 0.6180339887498949;
  double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  double f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = f(x2);
    }
  }
  return std::min({v[best], f1, f2});
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  const std::size_t k = std::min(values.size() - 1,
                                 static_cast<std::size_t>(std::ceil(q * double(values.size()))) - (q > 0 ? 1 : 0));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

}  // namespace

Vec3 AxisUp(const Vec3&) { return {0, 0, 1}; }

Vec3 AxisAwayFromX(const Vec3& at) { return unit({0, at.y, at.z}); }

double DistanceToTool(const Vec3& point, const ToolStance& stance, CheckerTool tool) {
  const double rc = std::clamp(tool.cornerRadius, 0.0, tool.radius), inner = tool.radius - rc;
  const Vec3 w = unit(stance.axis), v = point - stance.tip;
  const double h = dot(v, w), d = length(v - h * w);
  // In the plane through the axis: the core's disc |d| <= inner at the round's centre
  // height rc, grown by rc.
  return std::hypot(std::max(d - inner, 0.0), h - rc) - rc;
}

std::string AboveDropReport::Describe() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                "worst %.4f above the drop at point %zu (X%.4f Y%.4f Z%.4f A%.4f), 99%% %.4f; %zu points measured, "
                "%zu in the air, %zu at the floor, %zu row ends",
                worst, worstPoint, worstAt.x, worstAt.y, worstAt.z, worstAt.a, p99, measured, inAir, onFloor, rowEnds);
  return buf;
}

AboveDropReport HeightsAboveDrop(const AlongMoveChecker& checker, const std::vector<MovePoint>& path,
                                 const MachineToModel& toModel, double air, bool passAsPosted) {
  AboveDropReport r;
  r.worst = -std::numeric_limits<double>::infinity();
  std::vector<double> heights;
  // A posted pass's floor: its lowest Z (the bore, the middle plane, the stock's floor, in
  // the machine's frame), where the tool is held however far the drop falls beside the part.
  double floor = -std::numeric_limits<double>::infinity();
  if (passAsPosted) {
    floor = std::numeric_limits<double>::infinity();
    for (const MovePoint& p : path) floor = std::min(floor, p.z);
  }
  for (std::size_t k = 0; k < path.size(); ++k) {
    if (path[k].z <= floor + kFloorBand) {
      ++r.onFloor;
      continue;
    }
    if (passAsPosted && RowEnd(path, k)) {
      ++r.rowEnds;
      continue;
    }
    const double above = -checker.Rise(toModel(path[k]), air);
    if (above >= air) {
      ++r.inAir;
      continue;
    }
    ++r.measured;
    heights.push_back(above);
    if (above > r.worst) {
      r.worst = above;
      r.worstPoint = k;
      r.worstAt = path[k];
    }
  }
  if (!r.measured) r.worst = 0;
  r.p99 = Quantile(std::move(heights), 0.99);
  return r;
}

std::string MaterialLeftReport::Describe() const {
  char buf[320];
  std::snprintf(buf, sizeof buf,
                "material left: median %.4f, 95%% %.4f, 99%% %.4f, worst %.4f at (%.3f %.3f %.3f); %zu of %zu samples "
                "reachable, %zu of them uncut",
                median, p95, p99, worst, worstAt.x, worstAt.y, worstAt.z, reachable, samples, uncut);
  return buf;
}

MaterialLeftReport MaterialLeft(const AlongMoveChecker& checker, const std::vector<MovePoint>& path,
                                const MachineToModel& toModel, const AxisAt& axisAt,
                                const MaterialLeftOptions& options) {
  MaterialLeftReport r;
  const std::vector<Triangle>& mesh = checker.Mesh();
  const CheckerTool tool = checker.Tool();
  if (mesh.empty()) return r;
  std::vector<double> area(mesh.size());
  double total = 0;
  for (std::size_t i = 0; i < mesh.size(); ++i)
    area[i] = total += 0.5 * length(cross(mesh[i][1] - mesh[i][0], mesh[i][2] - mesh[i][0]));
  const MoveBins bins(path, toModel, tool, options.cap);
  const double steepest = std::cos(options.maxSlopeDegrees * kPi / 180.0);
  Uniform random(options.seed);
  std::vector<double> left;
  std::vector<std::pair<double, std::uint32_t>> candidates;
  for (std::size_t n = 0; n < options.samples; ++n) {
    // A point uniform over the surface: a facet by area, a point uniform in it.
    const auto facet = std::upper_bound(area.begin(), area.end(), random() * total) - area.begin();
    const Triangle& t = mesh[std::min(mesh.size() - 1, static_cast<std::size_t>(facet))];
    double u = random(), v = random();
    if (u + v > 1) u = 1 - u, v = 1 - v;
    const Vec3 p = t[0] + u * (t[1] - t[0]) + v * (t[2] - t[0]);
    ++r.samples;
    // The facet's normal towards the tool (a facet wound the other way, or one facing
    // away, gets a stance inside the part below and is not reachable).
    Vec3 normal = unit(cross(t[1] - t[0], t[2] - t[0]));
    Vec3 w = axisAt(p), tip = p;
    for (int k = 0; k < 4; ++k) {
      if (dot(normal, w) < 0) normal = -1.0 * normal;
      tip = TipTouching(p, normal, w, tool);
      w = axisAt(tip);
    }
    if (dot(normal, w) < steepest) continue;
    if (checker.Rise({tip, w}, 0.1) > options.reachSlack) continue;
    ++r.reachable;
    // The moves by how near their tool could come (the whole lower end lies within the
    // tool's radius of the round's centre), nearest first.
    double best = options.cap;
    candidates.clear();
    if (const std::vector<std::uint32_t>* near = bins.near(p))
      for (std::uint32_t m : *near) {
        const MoveBins::Move& move = bins.move(m);
        const double bound = SegmentDistance(p, move.c0, move.c1) - move.bow - tool.radius;
        if (bound < best) candidates.push_back({bound, m});
      }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& [bound, m] : candidates) {
      if (bound >= best || best <= 0) break;
      const std::size_t k = bins.move(m).first;
      best = std::min(best, DistanceAlongMove(p, path[k], path[k + 1], toModel, tool));
    }
    if (best >= options.cap) ++r.uncut;
    best = std::clamp(best, 0.0, options.cap);
    if (left.empty() || best > r.worst) {
      r.worst = best;
      r.worstAt = p;
    }
    left.push_back(best);
  }
  r.median = Quantile(left, 0.5);
  r.p95 = Quantile(left, 0.95);
  r.p99 = Quantile(left, 0.99);
  return r;
}

}  // namespace alongmove
