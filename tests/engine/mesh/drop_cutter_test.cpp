#include "engine/mesh/drop_cutter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>

#include "engine/mesh/height_grid.h"
#include "engine/mesh/mesh_state.h"
#include "tests/engine/mesh/mesh_support.h"

namespace {

using namespace meshtest;

class DropCutterTest : public MeshFixture {
 protected:
  // A grid over [lo, hi]^2 with `steps` steps per axis, filled from the facets.
  HeightGridFrame Fill(const DropTool& tool, const std::vector<FacetGeometry>& facets, double lo, double hi,
                       int steps) {
    SetEnvelope(lo, lo, -10, hi, hi, 10);
    doc.m_dRasterStep = (hi - lo) / steps;
    double step = (hi - lo) / steps;
    EXPECT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &step), 0);
    const HeightGridFrame g = CurrentHeightGrid(doc);
    FillHeightGrid(g, tool, Prepared(tool, facets), 2, [](double) { return false; });
    return g;
  }
  std::vector<FacetGeometry> Square(float x0, float x1, float z) {
    return {Tri({x0, x0, z}, {x1, x0, z}, {x1, x1, z}), Tri({x0, x0, z}, {x1, x1, z}, {x0, x1, z})};
  }
};

// Horizontal distance of (x, y) from the square [a, b]^2.
double DistanceFromSquare(double x, double y, double a, double b) {
  const double dx = std::max({a - x, 0.0, x - b}), dy = std::max({a - y, 0.0, y - b});
  return std::hypot(dx, dy);
}

TEST_F(DropCutterTest, BallOverSquareRestsOnItAndRollsOffItsEdges) {
  const DropTool tool = UseTool(BallTool(1.0), SHAPE_BALL);
  const HeightGridFrame g = Fill(tool, Square(0, 4, 2), -2, 6, 32);
  int beyond = 0;
  for (std::uint64_t k = 0; k < (g.nx + 1ull) * (g.ny + 1ull); ++k) {
    const RasterPoint& c = g.cells[k];
    const double d = DistanceFromSquare(c.x, c.y, 0, 4);
    if (d == 0) {
      EXPECT_EQ(c.z, 2.0) << c.x << " " << c.y;
    } else if (d < 1) {
      EXPECT_NEAR(c.z, 1 + std::sqrt(1 - d * d), 1e-12) << c.x << " " << c.y;
      ++beyond;
    } else if (d > 1) {
      EXPECT_EQ(c.z, -1000000.0) << c.x << " " << c.y;
    }
  }
  EXPECT_GT(beyond, 100);
}

TEST_F(DropCutterTest, BullNoseOverSquareStandsOnItAndNeverBelowItsCorner) {
  const DropTool tool = UseTool(BullNoseTool(1.0, 0.25), SHAPE_BULL_NOSE);
  const HeightGridFrame g = Fill(tool, Square(0, 4, 2), -2, 6, 32);
  for (std::uint64_t k = 0; k < (g.nx + 1ull) * (g.ny + 1ull); ++k) {
    const RasterPoint& c = g.cells[k];
    const double d = DistanceFromSquare(c.x, c.y, 0, 4);
    if (d <= 0.75) {
      EXPECT_EQ(c.z, 2.0) << c.x << " " << c.y;  // the flat of the tool is over the square
    } else if (d < 1) {
      // The corner's true height; the edge contact may stand higher, never lower.
      EXPECT_GE(c.z, 2 - 0.25 + std::sqrt(0.0625 - (d - 0.75) * (d - 0.75)) - 1e-12);
    } else if (d > 1) {
      EXPECT_EQ(c.z, -1000000.0);
    }
  }
}

// On a plate z = s x, a tool whose contact lies inside the plate stands at: flat,
// the uphill rim of its tip; ball, rc (sqrt(1 + s^2) - 1) above the axis point; bull-nose,
// its corner circle's uphill point plus that lift of the corner.
TEST_F(DropCutterTest, EachShapeOverATiltedPlate) {
  const double s = 0.5, lift = std::sqrt(1 + s * s);
  struct Case {
    ToolRecord tool;
    int shape;
    double expected;  // at x = 1, y = 0.5
  } cases[] = {
      {FlatTool(0.5), SHAPE_FLAT, s * (1 + 0.5)},
      {BallTool(0.5), SHAPE_BALL, s * 1 + 0.5 * (lift - 1)},
      {BullNoseTool(0.5, 0.2), SHAPE_BULL_NOSE, s * (1 + 0.3) + 0.2 * (lift - 1)},
  };
  const std::vector<FacetGeometry> plate = {Tri({-4, -4, -2}, {4, -4, 2}, {4, 4, 2}),
                                            Tri({-4, -4, -2}, {4, 4, 2}, {-4, 4, -2})};
  for (const Case& c : cases) {
    const DropTool tool = UseTool(c.tool, c.shape);
    DropFacet f[2];
    RasterPoint cell;
    cell.x = 1;
    cell.y = 0.5;
    for (int k = 0; k < 2; ++k) {
      PrepareDropFacet(tool, plate[k], &f[k]);
      DropOnCell(tool, f[k], &cell);
    }
    EXPECT_NEAR(cell.z, c.expected, 1e-12) << "shape " << c.shape;
  }
}

TEST_F(DropCutterTest, FlatTipOverPyramidApexStaysOnTheApex) {
  // Apex (0, 0, 3) over the square [-2, 2]^2 at z = 0: faces fall 1.5 per unit.
  const geo_point_3f apex{0, 0, 3}, a{-2, -2, 0}, b{2, -2, 0}, c{2, 2, 0}, d{-2, 2, 0};
  const std::vector<FacetGeometry> pyramid = {Tri(a, b, apex), Tri(b, c, apex), Tri(c, d, apex), Tri(d, a, apex)};
  const DropTool tool = UseTool(FlatTool(0.5), SHAPE_FLAT);
  const HeightGridFrame g = Fill(tool, pyramid, -3, 3, 60);
  int onApex = 0;
  for (std::uint64_t k = 0; k < (g.nx + 1ull) * (g.ny + 1ull); ++k) {
    const RasterPoint& cell = g.cells[k];
    if (std::hypot(cell.x, cell.y) < 0.5) {
      EXPECT_EQ(cell.z, 3.0) << cell.x << " " << cell.y;
      ++onApex;
    }
  }
  EXPECT_GT(onApex, 50);
  // Beside the apex the uphill rim of the tip rests on the face: 3 - 1.5 (1 - 0.5).
  RasterPoint side;
  side.x = 1;
  side.y = 0;
  for (const FacetGeometry& f : pyramid) {
    DropFacet p;
    PrepareDropFacet(tool, f, &p);
    DropOnCell(tool, p, &side);
  }
  EXPECT_NEAR(side.z, 2.25, 1e-12);
}

TEST_F(DropCutterTest, EdgeContactsInClosedForm) {
  // A ridge edge from (0, 0, 1) to (4, 0, 3) under a ball of radius 1: the highest
  // point of the tool's sphere over the cell (2, 0.6) touches the edge where the
  // sphere's slope matches the edge's.
  const DropTool ball = UseTool(BallTool(1.0), SHAPE_BALL);
  const geo_point_3d s{0, 0, 1}, e{4, 0, 3};
  RasterPoint cell;
  cell.x = 2;
  cell.y = 0.6;
  ASSERT_EQ(BallEdgeContact(ball, s, e, &cell), 1);
  // Along the edge, height 1 + t / 2 and sphere sqrt(0.64 - (t - 2)^2): the best t
  // is 2 + 0.8 / sqrt(5), where the tip stands at 2 + 0.4 / sqrt(5) + 1.6 / sqrt(5) - 1.
  EXPECT_NEAR(cell.z, 1 + 2 / std::sqrt(5.0), 1e-12);
  // A flat tip holding the upper end stands on that end; one crossing the edge takes
  // the crossing's height.
  const DropTool flat = UseTool(FlatTool(0.5), SHAPE_FLAT);
  RasterPoint nearEnd;
  nearEnd.x = 4.3;
  nearEnd.y = 0.1;
  ASSERT_EQ(FlatEdgeContact(flat, s, e, &nearEnd), 1);
  EXPECT_EQ(nearEnd.z, 3.0);
  RasterPoint across;
  across.x = 2;
  across.y = 0.3;
  ASSERT_EQ(FlatEdgeContact(flat, s, e, &across), 1);
  EXPECT_NEAR(across.z, 1 + (2 + 0.4) / 2, 1e-12);
  // A cell above both ends is left alone.
  RasterPoint above = across;
  above.z = 5;
  EXPECT_EQ(FlatEdgeContact(flat, s, e, &above), 0);
  EXPECT_EQ(above.z, 5);
}

TEST_F(DropCutterTest, TaperedFlatConeTouchesASteepWallAboveItsTip) {
  // A 45-degree cone (tan 1) from a tip of radius 0.25 to a body of radius 2. A wall
  // edge at x = 1 rising to z = 5: the cone's side at distance 1 stands 0.75 above the
  // tip, so the tip stays at 5 - 0.75 although the tip circle does not reach the wall.
  g_dTaperOffset = 0.25;
  const DropTool cone = UseTool(Tool(2.0, 0.0, 45.0, 0.25), SHAPE_TAPERED_FLAT);
  const geo_point_3d s{1, -3, 5}, e{1, 3, 5};
  RasterPoint cell;
  cell.x = 0;
  cell.y = 0;
  ASSERT_EQ(FlatEdgeContact(cone, s, e, &cell), 1);
  EXPECT_NEAR(cell.z, 5 - 0.75, 1e-12);
}

TEST_F(DropCutterTest, FacetsWoundDownwardsTouchLikeTheirUpwardTwins) {
  // The tool comes from above: a facet wound clockwise (a mirrored or inverted mesh)
  // holds it up exactly as the same facet wound counter-clockwise, for every shape,
  // over its face, beside its edges and at its corner.
  const FacetGeometry up = Tri({0, 0, 1}, {1, 0, 1.5f}, {0, 1, 1.25f});
  const FacetGeometry down = Tri({0, 0, 1}, {0, 1, 1.25f}, {1, 0, 1.5f});
  const FacetGeometry reversed = Tri({0, 1, 1.25f}, {1, 0, 1.5f}, {0, 0, 1});
  ASSERT_LT(FacetNormal(down).z, 0);
  for (auto [tool, shape] : {std::pair{FlatTool(0.5), SHAPE_FLAT}, std::pair{BullNoseTool(0.5, 0.1), SHAPE_BULL_NOSE},
                             std::pair{BallTool(0.5), SHAPE_BALL}}) {
    const DropTool t = UseTool(tool, shape);
    for (const auto& [x, y] : {std::pair{0.2, 0.2}, std::pair{1.2, 0.1}, std::pair{-0.3, -0.3}}) {
      double z[3];
      int k = 0;
      for (const FacetGeometry& g : {up, down, reversed}) {
        DropFacet f;
        PrepareDropFacet(t, g, &f);
        RasterPoint cell;
        cell.x = x;
        cell.y = y;
        EXPECT_EQ(DropOnCell(t, f, &cell), 1);
        z[k++] = cell.z;
      }
      EXPECT_GT(z[0], 0.4);
      EXPECT_EQ(z[1], z[0]) << shape << " at " << x << " " << y;
      EXPECT_NEAR(z[2], z[0], 1e-12) << shape << " at " << x << " " << y;
    }
  }
}

TEST_F(DropCutterTest, NormalsComeFromTheVertexOrderNotTheFile) {
  const DropTool t = UseTool(BullNoseTool(0.5, 0.1), SHAPE_BULL_NOSE);
  // A counter-clockwise facet tilted up towards +x, with the file's normal zero,
  // flipped or right: the same contact every time.
  double z[3];
  const geo_point_3f normals[3] = {{0, 0, 0}, {0.5f, 0, -1}, {-0.447f, 0, 0.894f}};
  for (int k = 0; k < 3; ++k) {
    const FacetGeometry f = Tri({-2, -2, 0}, {2, -2, 2}, {0, 2, 1}, normals[k]);
    DropFacet p;
    PrepareDropFacet(t, f, &p);
    RasterPoint cell;
    cell.x = 0;
    cell.y = -0.5;
    DropOnCell(t, p, &cell);
    z[k] = cell.z;
  }
  EXPECT_GT(z[0], -1000000.0);
  EXPECT_EQ(z[1], z[0]);
  EXPECT_EQ(z[2], z[0]);
}

TEST_F(DropCutterTest, FacetsWithNonFiniteVerticesAreRefused) {
  const DropTool t = UseTool(BallTool(0.5), SHAPE_BALL);
  const FacetGeometry bad = Tri({0, 0, 1}, {1, 0, NAN}, {0, 1, 1});
  DropFacet f;
  PrepareDropFacet(t, bad, &f);
  EXPECT_FALSE(f.usable);
  RasterPoint cell;
  EXPECT_EQ(DropOnCell(t, f, &cell), 0);
  EXPECT_EQ(cell.z, -1000000.0);
}

TEST_F(DropCutterTest, DropCutterUsesTheDocumentsTool) {
  UseTool(BallTool(1.0), SHAPE_BALL);
  CEntity* e = FacetEntity(Tri({0, 0, 2}, {4, 0, 2}, {4, 4, 2}));
  RasterPoint cell;
  cell.x = 3;
  cell.y = 1;
  EXPECT_EQ(DropCutter(doc, *e, &cell), 1);
  EXPECT_EQ(cell.z, 2.0);
  RasterPoint lower = cell;
  lower.z = 2.5;  // never lowered
  EXPECT_EQ(DropCutter(doc, *e, &lower), 0);
  EXPECT_EQ(lower.z, 2.5);
  delete e;
}

TEST_F(DropCutterTest, PointOverTriangleIncludesItsOutline) {
  const geo_point_3d a{0, 0, 0}, b{4, 0, 0}, c{0, 4, 0};
  EXPECT_TRUE(IsOverTriangle(1, 1, a, b, c));
  EXPECT_TRUE(IsOverTriangle(2, 0, a, b, c));  // on an edge
  EXPECT_TRUE(IsOverTriangle(4, 0, a, b, c));  // a vertex
  EXPECT_FALSE(IsOverTriangle(3, 3, a, b, c));
  EXPECT_FALSE(IsOverTriangle(-0.1, 1, a, b, c));
  // Without area in XY the outline is a segment.
  const geo_point_3d p{0, 0, 0}, q{2, 2, 1}, r{4, 4, 0};
  EXPECT_TRUE(IsOverTriangle(1, 1, p, q, r));
  EXPECT_FALSE(IsOverTriangle(1, 2, p, q, r));
}

// ---- Facets turned about an axis ------------------------------------------------------

// The drops of `a` and `b` on a lattice of cells around `a`'s box: the heights agree
// within 1e-9 and some cell is touched.
void ExpectSameDrops(const DropTool& tool, const DropFacet& a, const DropFacet& b, const std::string& what) {
  const double reach = DropReach(tool);
  int touched = 0;
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 20; ++j) {
      RasterPoint p, q;
      p.x = q.x = a.minX - reach + (a.maxX - a.minX + 2 * reach) * i / 20;
      p.y = q.y = a.minY - reach + (a.maxY - a.minY + 2 * reach) * j / 20;
      DropOnCell(tool, a, &p);
      DropOnCell(tool, b, &q);
      touched += p.z > -1000000.0 ? 1 : 0;
      EXPECT_NEAR(q.z, p.z, 1e-9) << what << " at " << p.x << " " << p.y;
    }
  EXPECT_GT(touched, 0) << what;
}

TEST_F(DropCutterTest, TurnedFacetsTouchAsTheTurnedTriangles) {
  // A facet prepared with its own normal and edge lengths turned with it, and a facet
  // prepared once and turned about Z, against the turned triangle prepared afresh:
  // facets of both windings, steep and vertical ones, every tool shape.
  const std::pair<ToolRecord, int> tools[] = {{FlatTool(0.4), SHAPE_FLAT},
                                              {BullNoseTool(0.6, 0.15), SHAPE_BULL_NOSE},
                                              {BallTool(0.5), SHAPE_BALL},
                                              {Tool(1.0, 0.0, 20.0, 0.2), SHAPE_TAPERED_FLAT},
                                              {Tool(1.0, 0.3, 15.0, 0.3), SHAPE_TAPERED_BALL},
                                              {Tool(1.0, 0.1, 10.0, 0.3), SHAPE_TAPERED_BULL_NOSE}};
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pos(-6.0, 6.0), size(-1.5, 1.5), turn(-4.0, 4.0);
  for (const auto& [record, shape] : tools) {
    const DropTool tool = UseTool(record, shape);
    for (int n = 0; n < 60; ++n) {
      std::array<geo_point_3d, 3> t;
      t[0] = {pos(rng), pos(rng), pos(rng)};
      for (int k = 1; k < 3; ++k) t[std::size_t(k)] = {t[0].x + size(rng), t[0].y + size(rng), t[0].z + size(rng)};
      if (n % 6 == 5) t[2] = {t[1].x, t[1].y, t[0].z};  // vertical in the model's frame
      const double theta = turn(rng), dy = pos(rng);
      const std::string what = std::to_string(shape) + ", facet " + std::to_string(n);

      // Radially about the ring's axis: the normal turns with the facet.
      geo_point_3d v[3], normal[3];
      WrappedTriangle(WrapKind::rotary, t, theta, dy, v);
      TriangleShape turned = ShapeOfTriangle(t.data());
      WrappedTriangle(WrapKind::rotary, {turned.normal, geo_point_3d{}, geo_point_3d{}}, theta, 0.0, normal);
      turned.normal = normal[0];
      DropFacet fresh, kept;
      PrepareDropTriangle(tool, v, &fresh);
      PrepareDropTriangle(tool, v, &kept, &turned);
      ExpectSameDrops(tool, fresh, kept, "radial, " + what);

      // About Z, as on a ring's face.
      WrappedTriangle(WrapKind::faceTop, t, theta, dy, v);
      DropFacet base, moved;
      PrepareDropTriangle(tool, t.data(), &base);
      PrepareDropTriangle(tool, v, &fresh);
      TurnDropFacet(base, std::cos(theta), -std::sin(theta), dy, &moved);
      ExpectSameDrops(tool, fresh, moved, "about Z, " + what);
    }
  }
}

TEST_F(DropCutterTest, ABallsBoundsPassOverNoFacetThatWouldRaiseTheCell) {
  // A ball passes a facet over, unworked, when its bounds show that the facet cannot
  // raise the cell. Whatever the facet (a long thin one across the axes, a steep wall,
  // a level one, one above the ball's centre, a turned one), a cell that stands a
  // little below the facet's contact must still be raised to exactly that contact,
  // and one a little above it must stay. (A facet in doubles keeps its box in floats:
  // a turned one is held to a hundredth of a micrometre less.)
  std::vector<std::array<geo_point_3d, 3>> facets = {
      {geo_point_3d{0, 0, 0}, {3, 2.875, 0.375}, {3.03125, 3, 0.40625}},  // long, thin, diagonal
      {geo_point_3d{0, 0, 0}, {2, 0, 0}, {0, 0.0078125, 1.5}},            // nearly vertical
      {geo_point_3d{0, 0, 1}, {1, 0, 1}, {0, 1, 1}},                      // level
      {geo_point_3d{-1, -1, -2}, {1, -1, 0}, {0, 1, -1}},                 // tilted
  };
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> pos(-1.0, 1.0), size(-0.6, 0.6);
  for (int n = 0; n < 40; ++n) {
    std::array<geo_point_3d, 3> t;
    auto single = [](double v) { return double(float(v)); };
    t[0] = {single(pos(rng)), single(pos(rng)), single(pos(rng))};
    for (int k = 1; k < 3; ++k)
      t[std::size_t(k)] = {single(t[0].x + size(rng)), single(t[0].y + size(rng)), single(t[0].z + size(rng))};
    facets.push_back(t);
  }
  for (const double r : {0.3, 0.6}) {
    const DropTool tool = UseTool(BallTool(r), SHAPE_BALL);
    for (std::size_t n = 0; n < facets.size(); ++n) {
      DropFacet f, turned;
      PrepareDropTriangle(tool, facets[n].data(), &f);
      TurnDropFacet(f, std::cos(0.7), std::sin(0.7), 0.25, &turned);
      for (const DropFacet* facet : {&f, &turned}) {
        for (int i = 0; i <= 40; ++i) {
          for (int j = 0; j <= 40; ++j) {
            RasterPoint fresh;
            fresh.x = facet->minX - r + (facet->maxX - facet->minX + 2 * r) * i / 40;
            fresh.y = facet->minY - r + (facet->maxY - facet->minY + 2 * r) * j / 40;
            DropOnCell(tool, *facet, &fresh);
            if (fresh.z == RasterPoint{}.z) continue;
            for (const double delta : {1e-2, 1e-4, facet == &f ? 1e-6 : 1e-4}) {
              RasterPoint below = fresh, above = fresh;
              below.z = fresh.z - delta;
              above.z = fresh.z + delta;
              EXPECT_EQ(DropOnCell(tool, *facet, &below), 1);
              EXPECT_EQ(below.z, fresh.z) << "ball " << r << ", facet " << n << " at " << fresh.x << ", " << fresh.y;
              EXPECT_EQ(DropOnCell(tool, *facet, &above), 0);
            }
          }
        }
      }
    }
    // At the rim: the ball hangs by its side on a small level facet, which stands
    // above the centre of the ball let down a hundredth.
    const double side = 1.0 / 8192;
    const geo_point_3d level[3] = {{0, 0, 1}, {side, 0, 1}, {0, side, 1}};
    DropFacet f;
    PrepareDropTriangle(tool, level, &f);
    RasterPoint cell;
    cell.x = -r * (1 - 1e-7);
    cell.y = 0;
    cell.z = 1 - r + r * std::sqrt(1 - (1 - 1e-7) * (1 - 1e-7)) - 1e-2;
    EXPECT_EQ(DropOnCell(tool, f, &cell), 1) << "ball " << r << " at the rim";
    EXPECT_NEAR(cell.z, 1 - r + r * std::sqrt(1 - (1 - 1e-7) * (1 - 1e-7)), 1e-12);
  }
}

}  // namespace
