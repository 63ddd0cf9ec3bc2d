// The drop height at single points of a pass's grid frame: the tool dropped at one
// X, Y (or, around the ring's axis, at one angle) onto the facets near that point
// only. The move refinement (move_refine.h) asks it for the height of the surface
// between the points of a row, where the grid holds no cell.
//
// The facets are sorted into square bins of the plane they are dropped in, each
// facet into every bin its box widened by the tool's reach meets, highest first; a
// point visits the facets of its own bin until the next one lies wholly below the
// height found. A point of the grid gets the height its cell got from the drop.
// Built once per sweep; the queries only read it, from any number of threads.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/height_grid.h"

class SurfaceProbe {
 public:
  // Per facet: its box widened by the tool's reach (x0, y0, x1, y1; none when x0 > x1),
  // and its top.
  using Boxes = WorkerVector<std::array<double, 4>>;
  using Tops = WorkerVector<double>;

  // Over facets prepared for the drop in the grid's own frame (kept alive by the
  // caller while the probe is used).
  // `progress` is asked between the stages of the building: when it stops it, the
  // probe answers nothing and Stopped() says so.
  SurfaceProbe(const DropTool& tool, std::span<const DropFacet> facets, int threads, const WorkProgress& progress = {});
  // Over a model around the ring's axis as FillWrappedGrid drops it: a facet whose
  // highest point at a point's angle lies at or below `skipAtOrBelow` is passed over.
  SurfaceProbe(const DropTool& tool, const WrappedModel& model, double skipAtOrBelow, int threads,
               const WorkProgress& progress = {});
  SurfaceProbe(const SurfaceProbe&) = delete;
  SurfaceProbe& operator=(const SurfaceProbe&) = delete;

  // The lowest tool-tip height at (x, y) of the grid's frame that cuts no facet; a
  // fresh cell's height where no facet is within reach.
  double DropAt(double x, double y) const;
  // DropAt at the n points (x[i], y[i]), into z[i], bit for bit: points that share a
  // bin, as those of a short piece of a move do, walk its facets once together.
  void DropAlong(const double* x, const double* y, double* z, std::size_t n) const;
  bool Stopped() const { return stopped_; }

 private:
  struct Bins {
    double minX = 0, minY = 0, sizeX = 1, sizeY = 1;
    std::uint32_t nx = 0, ny = 0;
    bool wrapY = false;                 // Y is an angle: bins wrap round the turn
    double yPerLength = 1;              // Y units of a bin per unit of its size in X
    WorkerVector<std::uint64_t> start;  // per bin, into `list`; one more at the end
    WorkerVector<std::uint32_t> list;   // facet indices, highest first in each bin
    // Flat facets: those whose face contact's box meets the bin, in the same order.
    WorkerVector<std::uint64_t> faceStart;
    WorkerVector<std::uint32_t> faceList;
    std::uint64_t bin(double x, double y) const;
  };
  // What a flat facet's drop first looks at, kept apart from it so that the facets a
  // point passes over are read from a few bytes each.
  struct Reach {
    double maxZ, minX, minY, maxX, maxY;
  };
  // Sorts the facets into the bins: facet k into every bin its box (x0, y0, x1, y1,
  // widened already) meets, none when x0 > x1; `tops` orders each bin, highest first.
  // `faceBoxes`, when given, are sorted into the face lists alike.
  void build(const Boxes& boxes, const Tops& tops, int threads, const Boxes* faceBoxes = nullptr);
  // Lists the facets in `order` (highest first) into the bins their boxes meet. 1 when
  // the progress report stopped it, else 0.
  int sort_into(const Boxes& boxes, const WorkerVector<std::uint32_t>& order, int threads,
                WorkerVector<std::uint64_t>& start, WorkerVector<std::uint32_t>& list) const;
  // False once the progress report has stopped the building (given 1).
  bool go(int stopped);

  // Flat facets (facets_): what the drop looks at first, and the bins with the face lists.
  void build_flat(const Boxes& boxes, const Tops& tops, int threads);
  double drop_flat(double x, double y) const;
  // The drop at the n points `cells` (x, y set, each a fresh cell) that lie in bin k,
  // worked out together.
  void drop_flat_together(std::uint64_t k, RasterPoint* cells, std::size_t n) const;
  // Where (x, y) of the grid's frame stands in the plane the facets are dropped in.
  void plane_point(double x, double y, double* px, double* py) const;
  double drop_rotary(double x, double y) const;

  DropTool tool_;
  double reach_;
  std::span<const DropFacet> facets_;
  const WrappedModel* model_ = nullptr;
  double skip_ = 0;
  double faceRadius_ = 0;              // ring faces: arc length per radian of the rows
  double faceSign_ = 1;                // ring faces: +1 from the top, -1 from the bottom (turned half a turn)
  std::vector<DropFacet> faceFacets_;  // ring faces: the model's facets in the face's frame
  Tops top_;                           // rotary: each facet's farthest point from the axis
  WorkerVector<Reach> reach_of_;       // flat: each facet's
  Boxes faceBox_;                      // flat: each facet's face contact's box
  Bins bins_;
  WorkProgress progress_;
  bool stopped_ = false;
};
