// The 3-D finishing pass of one side over a document's model, timed as a benchmark's
// loop: the model's display list built, the wizard's globals set for one side as the
// placement step leaves them (the floor at the model's bottom, the top at its top),
// the raster and chord tolerance given, the finishing record (slot 2) with its tool and
// stepover.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/mesh/raster_pass.h"
#include "model/cam_settings.h"
#include "model/document.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"

namespace benchfinish {

// The finishing record (slot 2) with `tool` at `stepover` calculated as the benchmark's
// iterations over the document's model as the globals stand; its points (empty when the
// pass failed: the benchmark is then skipped).
inline RasterPath TimeFinishPass(benchmark::State& state, CKaratoolDoc& doc, const ToolRecord& tool, double stepover) {
  doc.m_finishOp = MeshOperation{};
  doc.m_finishOp.tool = tool;
  doc.m_finishOp.stepover = stepover;
  doc.m_finishOp.type = MESHOP_TOOL2;
  g_nPassNumber = 2;
  for (auto _ : state)
    if (CalcFinishPass(doc, doc.m_geometry, nullptr, MeshPassInput::Current()) != 1)
      state.SkipWithError("the pass failed");
  return doc.m_meshOps[2].points;
}

// The pass's points (empty when it failed: the benchmark is then skipped).
inline RasterPath RunOneSideFinish(benchmark::State& state, CKaratoolDoc& doc, double rasterPixs, double tolerance,
                                   const ToolRecord& tool, double stepover) {
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  g_units = UNITS_MM;
  g_nMachiningType = MACHINING_3D;
  g_nSideMode = SIDE_ONE;
  g_dFloorZ = doc.m_minZ;
  g_dTopZ = doc.m_maxZ;
  g_camSettings.RasterPixs = rasterPixs;
  g_camSettings.Tolerance = tolerance;
  return TimeFinishPass(state, doc, tool, stepover);
}

}  // namespace benchfinish
