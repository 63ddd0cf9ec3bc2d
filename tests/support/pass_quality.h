// One wizard pass's NC file measured against the model: the mesh as the machine holds
// it for the pass, the file's moves turned into the model's frame, and the checks of
// tests/support/along_move_check.h and tests/support/nc_quality.h on them (how deep the
// tool reaches into the part along the moves, how high the points stand above the
// exact drop, the material left on the surface the tool can reach). Shared by the
// end-to-end tests and the benchmarks.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/mesh/mesh_drivers.h"
#include "model/document.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "tests/support/along_move_check.h"
#include "tests/support/nc_moves.h"
#include "tests/support/nc_quality.h"

namespace testsupport {

// The A axis turns the part the right-handed way about +X: the point of the model at
// A degrees from +Z towards +Y comes under the tool.
inline constexpr double kASign = 1.0;

inline bool IsFacePass(int type) {
  return type == MESHOP_FACE1_TOOL1 || type == MESHOP_FACE2_TOOL1 || type == MESHOP_FACE1_TOOL2 ||
         type == MESHOP_FACE2_TOOL2;
}
inline bool IsRotaryPass(int type) { return type == MESHOP_ROTARY_TOOL1 || type == MESHOP_ROTARY_TOOL2; }
inline bool IsRoughingPass(int type) {
  return type == MESHOP_TOOL1 || type == MESHOP_FACE1_TOOL1 || type == MESHOP_FACE2_TOOL1 ||
         type == MESHOP_ROTARY_TOOL1;
}

// The model's facets (its first stroke) as the machine holds it for a pass of this
// kind: 3-D side 2 turned half a turn about X; the faces turned a quarter turn about
// Y the way the face drivers turn it, face 2 then half a turn about X (where both the
// flipped emitter and the second face's roughing put it); rotary passes on the model
// itself, turned by A.
inline std::vector<alongmove::Triangle> MachineMesh(const CKaratoolDoc& doc, int type, int record) {
  StrokeList copy;
  StrokeList first;
  first.push_back(doc.m_geometry.front());
  CopyModelTriangles(first, copy);
  first.clear();
  const bool face = IsFacePass(type);
  if (face) RotateModel(copy, 1, 90.0);
  const bool turned = (type == MESHOP_TOOL1 || type == MESHOP_TOOL2 || face) && MeshOperationSide(type, record) == 2;
  std::vector<alongmove::Triangle> mesh;
  for (const CStroke* s : copy)
    for (const CEntity* e : s->m_entities) {
      if (e->m_kind != ENTITY_FACET) continue;
      alongmove::Triangle t;
      for (std::size_t k = 0; k < 3; ++k) {
        const geo_point_3f& v = e->m_facet.vertex[k];
        t[k] = turned ? alongmove::Vec3{v.x, -double(v.y), -double(v.z)} : alongmove::Vec3{v.x, v.y, v.z};
      }
      mesh.push_back(t);
    }
  DeleteStrokes(copy);
  return mesh;
}

// A machine point of a pass of this kind in the model's frame: rotary passes turned by
// A; one-sided 3-D milling writes Z from the chosen origin.
inline alongmove::MachineToModel PassToModel(int type) {
  const bool rotary = IsRotaryPass(type);
  const double zOrigin = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE ? g_dZOrigin : 0.0;
  return [rotary, zOrigin](const alongmove::MovePoint& p) {
    if (rotary) return alongmove::StanceTurnedAboutX(p, kASign);
    alongmove::ToolStance s = alongmove::ThreeAxisStance(p);
    s.tip.z += zOrigin;
    return s;
  };
}

// Every figure of one pass's file.
struct PassQuality {
  std::size_t lines = 0;  // lines of the NC file
  alongmove::AlongMoveReport along;
  alongmove::AboveDropReport aboveDrop;
  alongmove::MaterialLeftReport left;
  std::string Describe() const {
    return std::to_string(lines) + " lines; " + (along.moves ? along.Describe() + "; " : "") + aboveDrop.Describe() +
           "; " + left.Describe();
  }
};

struct PassQualityOptions {
  bool alongMoves = true;    // the depth along the moves measured (the costliest figure)
  double sampleStep = 0.02;  // along the moves, for the depth
  double air = 1.0;          // points this high above the drop are not on the surface
  alongmove::MaterialLeftOptions left;
};

// The NC file `program` of record `record` of the document measured: the tool of the
// pass grown by its allowance for the depth (a roughing pass leaves its allowance), the
// bare tool for the heights and the material left.
inline PassQuality MeasurePassFile(const CKaratoolDoc& doc, int record, std::string_view program,
                                   const PassQualityOptions& options = {}) {
  const MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(record)];
  PassQuality q;
  q.lines = static_cast<std::size_t>(std::count(program.begin(), program.end(), '\n'));
  const NcMoves moves = ReadNcMoves(program);
  const std::vector<alongmove::Triangle> mesh = MachineMesh(doc, op.type, record);
  const alongmove::CheckerTool tool{op.tool.bodyRadius, op.tool.cornerRadius};
  const alongmove::MachineToModel toModel = PassToModel(op.type);
  const double allowance = IsRoughingPass(op.type) ? op.stockAllowance : 0.0;
  if (options.alongMoves)
    q.along = alongmove::AlongMoveChecker(mesh, tool, allowance)
                  .CheckMoves(moves.points, toModel, {.sampleStep = options.sampleStep});
  const alongmove::AlongMoveChecker bare(mesh, tool, 0.0);
  q.aboveDrop = alongmove::HeightsAboveDrop(bare, moves.points, toModel, options.air, true);
  q.left = alongmove::MaterialLeft(bare, moves.points, toModel,
                                   IsRotaryPass(op.type) ? alongmove::AxisAwayFromX : alongmove::AxisUp, options.left);
  return q;
}

}  // namespace testsupport
