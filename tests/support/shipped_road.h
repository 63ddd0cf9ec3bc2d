// A ring taken along a road of the wizard as a user would with the program as shipped:
// the program folder's settings (loaded by the caller), the ring placed for the kind of
// machining, the tool steps' proposed values (the Fine stepover, one pass, no
// allowance) with two ball tools, and the calculation at the step's own safe height.
// Shared by the end-to-end tests and the benchmarks.
#pragma once

#include <string>

#include "model/document.h"
#include "model/placement.h"
#include "model/stl_file.h"
#include "model/tool_record.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"
#include "wizard/calculation.h"
#include "wizard/tool_steps.h"

namespace testsupport {

struct ShippedRoad {
  const char* name;
  int machiningType;
  int ringStyle;
  int machineRow;  // of the example machines: 0 the generic 3-axis mill, 1 the rotary mill
};
inline constexpr ShippedRoad kShippedRoads[] = {
    {"one side", MACHINING_3D, RING_ROTARY_ONLY, 0},
    {"rotary", MACHINING_ROTARY, RING_ROTARY_ONLY, 1},
    {"ring style 2", MACHINING_RING, RING_TWO_FACES_FULL, 1},
};

// The ring of the STL file `stl` (its axis along Z) in the document as the steps up to
// the tool steps leave it for the road: lying flat for 3-D milling of one side; for
// rotary and ring milling its axis along X, the stock a millimetre longer than the ring
// and half a millimetre over it. Then the tool steps' records with `tool1` and `tool2`
// (the faces' step first for a ring with faces). False when a step refuses.
inline bool PrepareShippedRoad(CKaratoolDoc& doc, const ShippedRoad& road, const std::string& stl,
                               const ToolRecord& tool1, const ToolRecord& tool2) {
  DeleteStrokes(doc.m_geometry);
  if (ReadStlFile(stl, doc.m_geometry).status != StlStatus::ok) return false;
  g_nMachiningType = road.machiningType;
  g_nRingStyle = road.ringStyle;
  g_nSideMode = SIDE_ONE;
  g_bRectangularStock = 0;
  if (road.machiningType != MACHINING_3D) RotateModel(doc.m_geometry, 1, 90.0);
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  g_dFloorZ = doc.m_minZ;
  g_dTopZ = doc.m_maxZ;
  if (road.machiningType != MACHINING_3D) {
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = doc.m_stockRadius + 0.5;
  }
  wizard::ToolStepFields rotary = wizard::RotaryToolStepDefaults(), face = wizard::FaceToolStepDefaults();
  wizard::InitToolStep(rotary);
  wizard::InitToolStep(face);
  const bool faces = road.ringStyle != RING_ROTARY_ONLY;
  wizard::ToolStepFields& first = faces ? face : rotary;
  ToolRecord(&slots)[2] = faces ? doc.m_faceTool : doc.m_rotaryTool;
  wizard::TakeTool(first, 1, tool1, slots);
  wizard::ChooseTwoTools(first);
  wizard::TakeTool(first, 2, tool2, slots);
  if (wizard::CheckToolStepNext(first)) return false;
  if (faces && wizard::AppendFaceRecords(doc, face, rotary) != 4) return false;
  return wizard::AppendRotaryRecords(doc, rotary) > 0;
}

// The calculation step's Calculate at the step's own safe height, then its Z origin at
// the model's top.
inline bool CalculateAsTheStep(CKaratoolDoc& doc) {
  wizard::CalculationState calc;
  wizard::ResetCalculationStep(calc);
  wizard::CalculationInputs in;
  wizard::SafeHeightField safe;
  in.safeHeight = safe.Refresh(wizard::CurrentSafeHeightBasis(doc, 0), safe.text());
  if (!wizard::RunCalculation(doc, in, calc)) return false;
  wizard::TakeZOrigin(doc, 0);
  return true;
}

}  // namespace testsupport
