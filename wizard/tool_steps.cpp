/*
 * Turns the tool choices typed in a wizard step into the document's mesh records, first for the
 * two faces of a ring, then for the rotary or 3-D passes. The fields hold text as typed, while the
 * chosen tools are held in pairs of slots. CheckToolStepNext must pass first, then
 * CheckToolStepBounds, because the append functions refuse no text: they fall back to 0 or to one
 * pass. Face records come before rotary ones, since AppendFaceRecords also fills slots and fields
 * that AppendRotaryRecords reads. Units, machining type and ring style come from shared globals,
 * and both append functions set g_bTwoTools.
 */
#include "wizard/tool_steps.h"

#include <algorithm>
#include <cmath>

#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "platform/win/numbers.h"
#include "wizard/mesh_records.h"
#include "wizard/step_graph.h"

namespace wizard {

namespace {

double stepover_preset(int grade) {
  switch (grade) {
    case GRADE_FINE:
      return g_camSettings.StepoverFine;
    case GRADE_MEDIUM:
      return g_camSettings.StepoverMedium;
    default:
      return g_camSettings.StepoverCourse;
  }
}

std::string description_of(const ToolRecord& tool) { return std::string(ToolTextView(tool.description)); }

// A stepover text the passes can use: wholly a number above zero.
bool stepover_usable(std::string_view text) {
  const std::optional<double> v = ReadFieldNumber(text);
  return v && *v > 0.0;
}

// Infinity and NaN become 0, so neither reaches a record as a stepover or allowance. The range is
// not looked at here; CheckToolStepBounds does that.
double number(std::string_view text) {
  const double v = win::parse_double(text);
  return std::isfinite(v) ? v : 0.0;
}

// The clamp keeps the result between 0 and kMaxMeshOps even if the document's count is out of
// range.
int free_slots(const CKaratoolDoc& doc) { return kMaxMeshOps - std::clamp(doc.m_nMeshOps, 0, kMaxMeshOps); }

}  // namespace

ToolStepFields FaceToolStepDefaults() {
  ToolStepFields f;
  // -1 is neither the 0 of one tool nor the 1 of two. The checks and AppendFaceRecords compare
  // with 1 and so treat it as one tool, whereas AppendRotaryRecords adds nothing for it.
  f.toolCount = -1;
  f.title = kTitleFaceTools;
  return f;
}

ToolStepFields RotaryToolStepDefaults() { return ToolStepFields{}; }

void InitToolStep(ToolStepFields& fields) {
  // The result can be dereferenced unchecked because GRADE_FINE lies in the range
  // StepoverPresetText accepts.
  fields.stepover1 = fields.stepover2 = *StepoverPresetText(GRADE_FINE);
  fields.toolCount = 0;
  fields.grade1 = fields.grade2 = GRADE_FINE;
  fields.passes = "1";
}

std::optional<std::string> StepoverPresetText(int grade) {
  if (grade < GRADE_FINE || grade > GRADE_COARSE) return std::nullopt;
  // A preset of 0.05 becomes "0.0500". Digits past the fourth decimal are lost to the records too,
  // as the stepover is read back from this text.
  return win::format("%.4f", stepover_preset(grade));
}

// A grade without a preset is still stored, but the stepover text then stays as it was. Any tool
// number other than 1 means the second tool.
void ChooseGrade(ToolStepFields& fields, int tool, int grade) {
  (tool == 1 ? fields.grade1 : fields.grade2) = grade;
  if (const auto preset = StepoverPresetText(grade)) (tool == 1 ? fields.stepover1 : fields.stepover2) = *preset;
}

void TakeTool(ToolStepFields& fields, int tool, const ToolRecord& chosen, ToolRecord (&slots)[2]) {
  const std::size_t k = tool == 1 ? 0 : 1;
  slots[k] = chosen;
  (tool == 1 ? fields.tool1Description : fields.tool2Description) = description_of(chosen);
  (tool == 1 ? fields.tool1Chosen : fields.tool2Chosen) = true;
}

// Text, flags and slots are reset together: CheckToolStepNext goes by the flags alone, and a
// record left in a slot could still be read by the append functions.
void ForgetTools(ToolStepFields& fields, ToolRecord (&slots)[2]) {
  fields.tool1Description = kNoToolSelected;
  fields.tool2Description = kNoToolSelected;
  fields.tool1Chosen = fields.tool2Chosen = false;
  slots[0] = slots[1] = MakeEmptyTool();
}

// The second slot itself is not emptied; with toolCount 0 it goes unread. Going back through
// ChooseTwoTools restores nothing, so the second tool and its stepover must be given again before
// Next passes.
void ChooseOneTool(ToolStepFields& fields) {
  fields.toolCount = 0;
  fields.tool2Description.clear();
  fields.stepover2.clear();
  fields.tool2Chosen = false;
}

void ChooseTwoTools(ToolStepFields& fields) { fields.toolCount = 1; }

// Fractions are dropped, so "2.9" gives 2, while "0.5" gives 1. The cap comes before the cast
// because converting a double too large for an int is undefined.
int PassesFromText(std::string_view text) {
  const double v = win::parse_double(text);
  if (!std::isfinite(v) || v < 1.0) return 1;
  return v >= 1e9 ? 1000000000 : static_cast<int>(v);
}

// Reports the first thing missing. It belongs before CheckToolStepBounds, which measures the slots
// without looking at the chosen flags.
std::optional<MessageText> CheckToolStepNext(const ToolStepFields& fields) {
  if (!fields.tool1Chosen) return kToolRequired;
  const bool two = fields.toolCount == 1;
  if (two && !fields.tool2Chosen) return kSecondToolRequired;
  if (!stepover_usable(fields.stepover1)) return kStepoverNotPositive;
  if (two && !stepover_usable(fields.stepover2)) return kStepoverNotPositive;
  return std::nullopt;
}

namespace {

// Millimetres in the model's units.
double from_mm(double mm) { return g_units == UNITS_MM ? mm : mm / 25.4; }

// The tool's diameter in the model's units.
double diameter_of(const ToolRecord& tool) {
  // Conversion works on a copy, so the slot keeps the units the tool was stored with.
  ToolRecord t = tool;
  ConvertToolUnits(t, g_units);
  return t.bodyDiameter;
}

std::string length_text(double v) { return win::format("%.4f %s", v, g_units == UNITS_MM ? "mm" : "in"); }

}  // namespace

std::optional<std::string> CheckToolStepBounds(const ToolStepFields& fields, const ToolRecord (&slots)[2],
                                               const WizardProgram& program) {
  // Every field is read whole as the stock steps read theirs: a text that is not
  // wholly a number in its range is refused, never read up to where it stops.
  auto text = [](std::string_view pattern) { return std::string(pattern); };
  // "2.5" is refused here, although PassesFromText would read it as 2.
  const std::optional<double> passes = ReadFieldNumber(fields.passes);
  if (!passes || *passes < 1.0 || *passes > kMaxPasses || *passes != std::floor(*passes))
    return win::format(text(program.passesOutOfBounds).c_str(), kMaxPasses);
  const std::string largest = length_text(from_mm(kMaxToolDiameterMm));
  const bool two = fields.toolCount == 1;
  for (int k = 0; k < (two ? 2 : 1); ++k) {
    const double diameter = diameter_of(slots[k]);
    // NaN would slip through both comparisons, hence the separate finite test.
    if (!std::isfinite(diameter) || diameter <= 0.0 || diameter > from_mm(kMaxToolDiameterMm))
      return win::format(text(program.toolDiameterOutOfBounds).c_str(), k + 1,
                         std::string(ToolTextView(slots[k].description)).c_str(), largest.c_str());
    const std::optional<double> typed = ReadFieldNumber(k == 0 ? fields.stepover1 : fields.stepover2);
    if (!typed) return win::format(text(program.stepoverNotANumber).c_str(), k + 1);
    const double stepover = *typed;
    if (stepover < from_mm(kMinStepoverMm))
      return win::format(text(program.stepoverTooSmall).c_str(), k + 1, length_text(from_mm(kMinStepoverMm)).c_str());
    // The limit is the largest diameter allowed for any tool, not that of this one; a stepover
    // equal to it passes.
    if (stepover > from_mm(kMaxToolDiameterMm))
      return win::format(text(program.stepoverTooLarge).c_str(), k + 1, length_text(stepover).c_str(), largest.c_str());
  }
  // With one tool the allowance is not read, since the append functions then write 0 for it. Zero
  // is accepted with two.
  if (two) {
    const std::optional<double> allowance = ReadFieldNumber(fields.stockAllowance);
    if (!allowance || *allowance < 0.0 || *allowance > from_mm(kMaxAllowanceMm))
      return win::format(text(program.allowanceOutOfBounds).c_str(), length_text(from_mm(kMaxAllowanceMm)).c_str());
  }
  return std::nullopt;
}

// Returns the document's record count after the append, or 0 when the record was not taken.
int AppendMeshRecord(CKaratoolDoc& doc, const ToolRecord& tool, double stepover, int grade, int passes,
                     double allowance, int type) {
  MeshOperation op;
  op.tool = tool;
  op.stepover = stepover;
  op.stockAllowance = allowance;
  op.finishGrade = grade;
  op.passes = std::max(passes, 1);
  op.type = type;
  return AppendMeshOperation(doc, op) ? doc.m_nMeshOps : 0;
}

int AppendFaceRecords(CKaratoolDoc& doc, const ToolStepFields& face, ToolStepFields& rotary) {
  const bool two = face.toolCount == 1;
  // Room for the whole set, one record per face and tool, is tested before anything changes. With
  // three slots free, a two-tool choice adds none rather than a partial set.
  if (free_slots(doc) < (two ? 4 : 2)) return 0;
  g_bTwoTools = face.toolCount;
  const int passes = PassesFromText(face.passes);
  const double step1 = number(face.stepover1);
  const double allowance = two ? number(face.stockAllowance) : 0.0;
  AppendMeshRecord(doc, doc.m_faceTool[0], step1, face.grade1, passes, allowance, MESHOP_FACE1_TOOL1);
  AppendMeshRecord(doc, doc.m_faceTool[0], step1, face.grade1, passes, allowance, MESHOP_FACE2_TOOL1);
  doc.m_rotaryTool[0] = doc.m_faceTool[0];
  rotary.tool1Description = description_of(doc.m_faceTool[0]);
  rotary.tool1Chosen = true;
  if (two) {
    const double step2 = number(face.stepover2);
    // The second tool gets a single pass and no allowance; the typed passes and allowance go to
    // the first tool's records.
    AppendMeshRecord(doc, doc.m_faceTool[1], step2, face.grade2, 1, 0.0, MESHOP_FACE1_TOOL2);
    AppendMeshRecord(doc, doc.m_faceTool[1], step2, face.grade2, 1, 0.0, MESHOP_FACE2_TOOL2);
    // The second rotary slot is filled for every ring style, but only RING_TWO_FACES_PARTIAL
    // switches the rotary fields to two tools.
    doc.m_rotaryTool[1] = doc.m_faceTool[1];
    if (g_nRingStyle == RING_TWO_FACES_PARTIAL) {
      rotary.toolCount = 1;
      rotary.stepover1 = face.stepover1;
      rotary.grade1 = face.grade1;
      rotary.tool2Description = description_of(doc.m_faceTool[1]);
      rotary.tool2Chosen = true;
      rotary.stepover2 = face.stepover2;
      rotary.grade2 = face.grade2;
    } else if (g_nRingStyle == RING_TWO_FACES_FULL) {
      // The rotary part is cut with the second face tool only.
      doc.m_rotaryTool[0] = doc.m_faceTool[1];
      // Replaces the first face tool's description set above, so the text matches the slot.
      rotary.tool1Description = description_of(doc.m_faceTool[1]);
      rotary.stepover1 = face.stepover2;
      rotary.grade1 = face.grade2;
    }
  }
  rotary.title = kTitleRotaryToolsAfterFaces;
  return two ? 4 : 2;
}

int AppendRotaryRecords(CKaratoolDoc& doc, const ToolStepFields& rotary) {
  const bool milling = g_nMachiningType == MACHINING_3D;
  const bool twoSides = milling && g_nSideMode == SIDE_FRONT_BACK;
  g_bTwoTools = rotary.toolCount;
  const int passes = PassesFromText(rotary.passes);
  const double step1 = number(rotary.stepover1);
  if (rotary.toolCount == 0) {
    if (free_slots(doc) < (twoSides ? 2 : 1)) return 0;
    // A full two-faced ring cut in one pass is marked as second-tool work, matching the second
    // face tool that AppendFaceRecords put in the first slot. With two or more passes it is marked
    // as first-tool work.
    const int type = milling ? MESHOP_TOOL1
                             : (g_nRingStyle == RING_TWO_FACES_FULL && passes == 1 ? MESHOP_ROTARY_TOOL2
                                                                                   : MESHOP_ROTARY_TOOL1);
    for (int k = 0; k < (twoSides ? 2 : 1); ++k)
      AppendMeshRecord(doc, doc.m_rotaryTool[0], step1, rotary.grade1, passes, 0.0, type);
    return twoSides ? 2 : 1;
  }
  if (rotary.toolCount != 1) return 0;
  if (free_slots(doc) < (twoSides ? 4 : 2)) return 0;
  const double step2 = number(rotary.stepover2);
  const double allowance = number(rotary.stockAllowance);
  // Records run side by side: two sides give tool 1, tool 2, tool 1, tool 2. The face records
  // instead list both faces for one tool before the next.
  for (int k = 0; k < (twoSides ? 2 : 1); ++k) {
    AppendMeshRecord(doc, doc.m_rotaryTool[0], step1, rotary.grade1, passes, allowance,
                     milling ? MESHOP_TOOL1 : MESHOP_ROTARY_TOOL1);
    AppendMeshRecord(doc, doc.m_rotaryTool[1], step2, rotary.grade2, 1, 0.0,
                     milling ? MESHOP_TOOL2 : MESHOP_ROTARY_TOOL2);
  }
  return twoSides ? 4 : 2;
}

CalculationStepLayout CalculationLayoutAfterTools(const CKaratoolDoc& doc) {
  CalculationStepLayout layout;
  layout.showZZero = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE;
  layout.title = CalculationTitle();
  // Depends on the records already appended, so call this after them. For a two-sided ring the
  // margin appears from the third record, otherwise from the second.
  layout.showMargin = doc.m_nMeshOps > (TwoSidedRing() ? 2 : 1);
  return layout;
}

}  // namespace wizard
