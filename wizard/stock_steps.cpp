/*
 * Works out the stock of the block, ring and tube steps and carries it between the form fields,
 * the document and the globals that later steps read. Fill functions turn the envelope into text;
 * Apply functions read the text back, rebuild and redraw; the checks leave the document unchanged.
 * The Next functions store width, radius and clearance height and return the step to open.
 * g_bRectangularStock must be set before a block or ring stock is filled or applied, since it
 * decides what the three sizes mean.
 */
#include "wizard/stock_steps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document_hooks.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/program_folder.h"
#include "wizard/mesh_records.h"
#include "wizard/placement_step.h"
#include "wizard/step_graph.h"

namespace {

void update_views() { GetDocumentHooks().update_all_views(); }

// Grows or shrinks [lo, hi] about its centre to `size`.
void resize_about_centre(double& lo, double& hi, double size) {
  // Half the difference goes on each side, so the centre stays: [0, 10] resized to 16 gives d = 3
  // and [-3, 13]. A smaller size makes d negative and pulls both ends in.
  const double d = (size - (hi - lo)) / 2;
  hi += d;
  lo -= d;
}

// Compiles list 1 again from the whole drawing (which measures the extents), keeping
// the stock radius.
void recompile_keeping_radius(CKaratoolDoc& doc) {
  // Saved across the call because measuring the drawing may replace the radius set from the
  // fields.
  const double radius = doc.m_stockRadius;
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  doc.m_stockRadius = radius;
}

// The reader names the model step's file after what it read; the fixture and the core
// are not the model.
class KeepModelFileName {
 public:
  // Takes a copy that the destructor puts back however the scope is left, early returns included,
  // so the object must exist before the reader runs.
  KeepModelFileName() : name_(g_wizard.modelFileName) {}
  ~KeepModelFileName() { g_wizard.modelFileName = name_; }

 private:
  std::string name_;
};

std::string file_name_of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string clearance_text(CKaratoolDoc& doc, double top, bool fixedAllowed) {
  // With the fixed height allowed and switched on, top and m_startDist play no part.
  if (fixedAllowed && g_camSettings.UseFixedClearHt) {
    doc.m_clearanceZ = g_camSettings.FixedClearHt;
    return FieldText(g_camSettings.FixedClearHt);
  }
  const std::string text = FieldText(doc.m_startDist + top);
  // Read back from the text, so the document holds the value the field shows, including any
  // rounding by FieldText. With m_startDist 5 and top 20 both are 25.
  doc.m_clearanceZ = FieldValue(text);
  return text;
}

double floor_by_depth_mode(const CKaratoolDoc& doc, const BlockStockForm& form, double floor) {
  switch (g_nDepthMode) {
    case DEPTH_WHOLE_MODEL:
      // The floor is lifted to the envelope's bottom but not lowered: with m_minZ at -10, a floor
      // of -12 becomes -10 and one of -4 stays.
      return floor < doc.m_minZ ? doc.m_minZ : floor;
    case DEPTH_UPPER_HALF:
      // The middle of the Z range: from 0 to 20 it is 10.
      return doc.m_maxZ - (doc.m_maxZ - doc.m_minZ) / 2;
    default:
      return FieldValue(form.baseHeight);
  }
}

// Block labels and the envelope's sizes, in step 4's or step 11's fields.
template <class Form>
void fill_block_fields(const CKaratoolDoc& doc, Form& form) {
  form.label1 = kLabelLengthX;
  form.label2 = kLabelWidthY;
  form.label3 = kLabelLengthZ;
  // The fields hold extents, not positions: X from -5 to 45 shows as 50. That is why applying them
  // can only resize about the present centre.
  form.length = FieldText(doc.m_maxX - doc.m_minX);
  form.width = FieldText(doc.m_maxY - doc.m_minY);
  form.height = FieldText(doc.m_maxZ - doc.m_minZ);
}

}  // namespace

// ---- Step 4

void BlockStockInit(CKaratoolDoc& doc, BlockStockForm& form) {
  fill_block_fields(doc, form);
  // Sets the global mode along with the form, so a choice made for an earlier document does not
  // carry over.
  BlockStockSetDepthMode(form, DEPTH_WHOLE_MODEL);
  form.depthShown = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE;
  form.cutToBoundary = g_bFillToFloor == 1 ? 1 : 0;
  form.cutToBoundaryShown = false;
}

void BlockStockSetDepthMode(BlockStockForm& form, int mode) {
  // A value outside the range from DEPTH_WHOLE_MODEL to DEPTH_TYPED_BASE falls back to the whole
  // model, which keeps the radio button worked out from it inside its group.
  g_nDepthMode = mode < DEPTH_WHOLE_MODEL || mode > DEPTH_TYPED_BASE ? DEPTH_WHOLE_MODEL : mode;
  form.baseEnabled = g_nDepthMode == DEPTH_TYPED_BASE;
}

void BlockStockFill(CKaratoolDoc& doc, BlockStockForm& form) {
  if (g_bRectangularStock) {
    fill_block_fields(doc, form);
  } else {
    form.label1 = kLabelMaxDiameter;
    form.label2 = kLabelThickness;
    form.label3 = kLabelMinDiameter;
    // The fields hold diameters and the document radii: a radius of 25 shows as 50, and
    // BlockStockApply halves it again.
    form.length = FieldText(2 * doc.m_stockRadius);
    // The thickness lies along the axis of the round, which is Z for 3D milling and X otherwise.
    form.width = FieldText(g_nMachiningType == MACHINING_3D ? doc.m_maxZ - doc.m_minZ : doc.m_maxX - doc.m_minX);
    form.height = FieldText(2 * doc.m_stockRadius2);
  }
}

void BlockStockRectangular(CKaratoolDoc& doc, BlockStockForm& form) {
  // Must come first, since BlockStockFill and BlockStockApply both branch on it.
  g_bRectangularStock = form.rectangular ? 1 : 0;
  if (!form.rectangular && g_nMachiningType == MACHINING_3D) {
    // Puts a square envelope centred on the origin around the circle: a radius of 25 gives X and Y
    // from -25 to 25.
    doc.m_minX = doc.m_minY = -doc.m_stockRadius;
    doc.m_maxX = doc.m_maxY = doc.m_stockRadius;
  }
  BlockStockFill(doc, form);
  // A round for 3D milling has just a diameter and a thickness, so the third size is hidden.
  form.heightShown = form.rectangular || g_nMachiningType != MACHINING_3D;
  form.depthShown = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE;
  BlockStockApply(doc, form);
  update_views();
}

void BlockStockReset(CKaratoolDoc& doc, BlockStockForm& form) {
  doc.m_stockRadius2 = 0;
  // Measures the drawing afresh, which drops the sizes applied earlier; the fields are then filled
  // from the result and applied, so form and envelope agree again.
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  update_views();
  BlockStockFill(doc, form);
  BlockStockApply(doc, form);
}

void BlockStockApply(CKaratoolDoc& doc, BlockStockForm& form) {
  const double l = FieldValue(form.length);
  const double w = FieldValue(form.width);
  const double h = FieldValue(form.height);
  // Uses the envelope as it stands before the resizing below; BlockStockNext works the floor out
  // again from the resized one.
  g_dFloorZ = floor_by_depth_mode(doc, form, g_dFloorZ);
  if (g_bRectangularStock) {
    resize_about_centre(doc.m_minX, doc.m_maxX, l);
    resize_about_centre(doc.m_minY, doc.m_maxY, w);
    resize_about_centre(doc.m_minZ, doc.m_maxZ, h);
  } else if (g_nMachiningType == MACHINING_3D) {
    // Here l is a diameter and w the thickness, and h is not used. With l = 50 the radius is 25
    // and X and Y run from -25 to 25.
    resize_about_centre(doc.m_minZ, doc.m_maxZ, w);
    doc.m_stockRadius = l / 2;
    doc.m_minX = doc.m_minY = -doc.m_stockRadius;
    doc.m_maxX = doc.m_maxY = doc.m_stockRadius;
  } else {
    // This round lies along X: w resizes the X range, and l and h are the larger and smaller
    // diameters, halved into the two radii.
    doc.m_stockRadius = l / 2;
    resize_about_centre(doc.m_minX, doc.m_maxX, w);
    doc.m_stockRadius2 = h / 2;
  }
  doc.BuildStockDisplayLists();
  // The stock box is drawn whole at once.
  GetDocumentHooks().refit_view();
  update_views();
}

int BlockStockNext(CKaratoolDoc& doc, BlockStockForm& form, CalculationFields& calculation) {
  g_bFillToFloor = form.cutToBoundary ? 1 : 0;
  g_dStockWidth = FieldValue(form.width);
  g_dRotaryRadius = FieldValue(form.length) / 2;
  g_dFloorZ = floor_by_depth_mode(doc, form, g_dFloorZ);
  // The clearance starts from the top of the envelope for 3D milling and from the stock's radius
  // for the other kinds; the fixed height from the settings may replace it.
  calculation.safeHeight = clearance_text(doc, g_nMachiningType == MACHINING_3D ? doc.m_maxZ : doc.m_stockRadius, true);
  calculation.angleFieldsShown = g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL;
  return NextStep(STEP_BLOCK_STOCK);
}

std::optional<std::string> CheckStockSizes(const std::string (&labels)[3], const std::string (&values)[3],
                                           bool thirdShown, const WizardProgram& program) {
  const bool mm = g_units == UNITS_MM;
  // The limit is kept in mm and converted to the model's unit; a limit of 254 mm would become 10
  // in.
  const double most = kMaxStockSizeMm * (mm ? 1.0 : 1.0 / 25.4);
  // A hidden third field is skipped, so a value left in it cannot hold the user up. The first
  // field that fails gives the message.
  for (int i = 0; i < (thirdShown ? 3 : 2); ++i) {
    // The third field may be a minimum diameter of 0 or an offset either way.
    const std::optional<double> v = ReadFieldNumber(values[i]);
    // Unreadable text does not fit. The first two sizes must be above 0, and a value equal to the
    // limit is accepted.
    const bool fits = v && (i == 2 ? std::fabs(*v) <= most : *v > 0 && *v <= most);
    if (fits) continue;
    std::string label = labels[i];
    if (!label.empty() && label.back() == ':') label.pop_back();
    const char* unit = mm ? "mm" : "in";
    if (i == 2)
      return win::format(std::string(program.stockOffsetOutOfBounds).c_str(), label.c_str(), most, most, unit);
    return win::format(std::string(program.stockSizeOutOfBounds).c_str(), label.c_str(), most, unit);
  }
  return std::nullopt;
}

bool StockSizesAccepted(const std::string (&labels)[3], const std::string (&values)[3], bool thirdShown,
                        const WizardProgram& program) {
  const std::optional<std::string> refusal = CheckStockSizes(labels, values, thirdShown, program);
  if (refusal) win::message_box(*refusal, {}, win::MB_OK | win::MB_ICONWARNING);
  return !refusal;
}

namespace {

// A check's refusal shown or its question asked; true when Next may go on.
bool answered_yes(const std::optional<StockCheck>& check) {
  // Without a finding the user goes on and sees no box. A plain refusal gives false after OK, and
  // a question gives true on Yes alone.
  if (!check) return true;
  const unsigned style = check->question ? win::MB_YESNO | win::MB_ICONWARNING : win::MB_OK | win::MB_ICONWARNING;
  const int answer = win::message_box(check->message, {}, style);
  return check->question && answer == win::IDYES;
}

// "%.3f mm" or "%.3f in", by the model's unit.
std::string stock_length(double v) { return win::format("%.3f %s", v, g_units == UNITS_MM ? "mm" : "in"); }

double stock_scale() { return g_units == UNITS_MM ? 1.0 : 1.0 / 25.4; }

}  // namespace

namespace {

// The radius of the largest tool chosen so far for the passes that follow the stock
// (the tool steps' slots, the faces' too for a two-sided ring), in the model's unit;
// 0 before any is chosen.
double largest_tool_radius(const CKaratoolDoc& doc) {
  double most = 0.0;
  auto take = [&most](const ToolRecord(&slots)[2]) {
    for (const ToolRecord& slot : slots) {
      // A copy, because ConvertToolUnits changes the record it is given and the document's tools
      // must stay as they are.
      ToolRecord tool = slot;
      ConvertToolUnits(tool, g_units);
      // A NaN or infinite diameter is left out, as it would make the comparison with the stock
      // meaningless. A body diameter of 12 counts as 6.
      if (std::isfinite(tool.bodyDiameter)) most = std::max(most, tool.bodyDiameter / 2);
    }
  };
  take(doc.m_rotaryTool);
  if (TwoSidedRing()) take(doc.m_faceTool);
  return most;
}

// The least metal a stock leaves around the model's sides, and the field (0 to 2) that
// sets it.
struct MetalAround {
  double metal;
  int field;
};

// The model is the drawing's first stroke (a generated stock or core is the second).
std::optional<MetalAround> metal_around(const CKaratoolDoc& doc, const double (&size)[3]) {
  if (doc.m_geometry.empty()) return std::nullopt;
  double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX, reach = 0.0;
  // The round's axis: about X for rotary milling, else about Z through the stock's centre.
  const bool aboutX = g_nMachiningType == MACHINING_ROTARY;
  // For a two-sided ring the third field is the offset of the round along X, so distances are
  // taken from there and not from 0.
  const double centreX = TwoSidedRing() ? size[2] : 0.0;
  bool any = false;
  for (const CEntity* e : doc.m_geometry.front()->m_entities) {
    if (e->m_kind != ENTITY_FACET) continue;
    for (const geo_point_3f& p : e->m_facet.vertex) {
      any = true;
      minX = std::min(minX, double(p.x));
      maxX = std::max(maxX, double(p.x));
      minY = std::min(minY, double(p.y));
      maxY = std::max(maxY, double(p.y));
      reach = std::max(reach, aboutX ? std::hypot(p.y, p.z) : std::hypot(p.x - centreX, double(p.y)));
    }
  }
  if (!any) return std::nullopt;
  // A diameter of 50 with the farthest model point at 22 leaves 25 - 22 = 3. A model that sticks
  // out of the round gives a negative figure. Field 0 is the diameter.
  if (!g_bRectangularStock) return MetalAround{size[0] / 2 - reach, 0};
  // The block keeps its centre (the envelope's) when "Applica" sizes it.
  auto sides = [](double lo, double hi, double centre, double length) {
    // The thinner of the two sides counts: a model from -20 to 18 in a block 50 long and centred
    // on 0 leaves 5 and 7, so the result is 5.
    return std::min(lo - (centre - length / 2), centre + length / 2 - hi);
  };
  const double x = sides(minX, maxX, (doc.m_minX + doc.m_maxX) / 2, size[0]);
  const double y = sides(minY, maxY, (doc.m_minY + doc.m_maxY) / 2, size[1]);
  return x <= y ? MetalAround{x, 0} : MetalAround{y, 1};
}

// A field's label without its colon.
std::string field_name(std::string label) {
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

}  // namespace

std::optional<StockCheck> CheckStockAroundModel(const CKaratoolDoc& doc, const std::string (&labels)[3],
                                                const std::string (&values)[3], const WizardProgram& program) {
  const double radius = largest_tool_radius(doc);
  // Until a tool is chosen there is nothing to compare the metal with, and the step goes on
  // without a question.
  if (!(radius > 0.0)) return std::nullopt;
  double size[3] = {0.0, 0.0, 0.0};
  // A block needs length and width, the round of a two-sided ring also its offset in the third
  // field, and any other round the diameter alone.
  const int used = g_bRectangularStock ? 2 : (TwoSidedRing() ? 3 : 1);
  for (int i = 0; i < used; ++i) {
    const std::optional<double> v = ReadFieldNumber(values[i]);
    if (!v) return std::nullopt;  // the sizes' own check refuses it
    size[i] = *v;
  }
  const std::optional<MetalAround> around = metal_around(doc, size);
  // Metal equal to the tool's radius is enough: with a 12 mm tool, 6 mm passes and 5.9 mm leads to
  // the question.
  if (!around || around->metal >= radius) return std::nullopt;
  const int f = around->field;
  // Negative metal is shown as 0, and the closing true makes this a question that the user may
  // answer with Yes.
  return StockCheck{win::format(std::string(program.stockAroundThin).c_str(), field_name(labels[f]).c_str(),
                                stock_length(size[f]).c_str(), stock_length(std::max(around->metal, 0.0)).c_str(),
                                stock_length(radius).c_str()),
                    true};
}

bool StockAroundModelAccepted(const CKaratoolDoc& doc, const std::string (&labels)[3], const std::string (&values)[3],
                              const WizardProgram& program) {
  return answered_yes(CheckStockAroundModel(doc, labels, values, program));
}

// ---- Step 14

void TubeStockInit(TubeStockForm& form) {
  form.tubeDiameter = FieldText(33.0);
  form.margin = FieldText(g_camSettings.RotaryOffset);
  form.supportsEnabled = false;
}

void TubeStockSupports(CKaratoolDoc& doc, TubeStockForm& form) {
  // Fields and supports follow the check box together: the apply below builds the supports when it
  // is set and removes them when it is cleared.
  form.supportsEnabled = form.useSupports != 0;
  TubeStockApply(doc, form);
}

void TubeStockApply(CKaratoolDoc& doc, TubeStockForm& form) {
  const double margin = FieldValue(form.margin);
  g_camSettings.RotaryOffset = margin;
  // The margin counts on both faces: a thickness of 6 with a margin of 0.5 gives 7.
  g_dStockWidth = FieldValue(form.thickness) + 2 * margin;
  // The old generated stroke goes first, or repeated applies would pile up supports.
  if (doc.m_geometry.size() > 1) doc.RemoveStockStroke();
  if (form.useSupports)
    doc.BuildTubeSupports(form.angle, form.count, form.supportWidth, form.supportThickness, form.innerDiameter);
  recompile_keeping_radius(doc);
  update_views();
}

int TubeStockNext(CKaratoolDoc& doc, TubeStockForm& form, CalculationFields& calculation) {
  // Set before clearance_text, which takes this radius as its top. A tube of 33 gives 16.5 and,
  // with m_startDist 5 and no fixed height in use, a clearance of 21.5.
  g_dRotaryRadius = FieldValue(form.tubeDiameter) / 2;
  g_camSettings.RotaryOffset = FieldValue(form.margin);
  g_dStockWidth = FieldValue(form.thickness) + 2 * g_camSettings.RotaryOffset;
  // The rapids clear the tube, not the ring inside it.
  calculation.safeHeight = clearance_text(doc, g_dRotaryRadius, true);
  return NextStep(STEP_TUBE_STOCK);
}

std::optional<std::string> CheckMargin(std::string_view margin, const WizardProgram& program) {
  const double most = kMaxMarginMm * stock_scale();
  const std::optional<double> v = ReadFieldNumber(margin);
  // A margin of 0 and the limit itself are accepted; text that is not a number is refused.
  if (v && *v >= 0.0 && *v <= most) return std::nullopt;
  return win::format(std::string(program.marginOutOfBounds).c_str(), stock_length(most).c_str());
}

std::optional<StockCheck> CheckTubeStock(const TubeStockForm& form, const WizardProgram& program) {
  const double scale = stock_scale();
  const double ring = FieldValue(form.outerDiameter);
  const std::optional<double> tube = ReadFieldNumber(form.tubeDiameter);
  // The tube must be wider than the ring, so equal diameters are refused. This check and the
  // margin's refuse outright and come before the wall, which is merely asked about.
  if (!tube || *tube <= ring || *tube > kMaxTubeDiameterMm * scale)
    return StockCheck{win::format(std::string(program.tubeOutOfBounds).c_str(), stock_length(ring).c_str(),
                                  stock_length(kMaxTubeDiameterMm * scale).c_str())};
  if (auto refused = CheckMargin(form.margin, program)) return StockCheck{std::move(*refused)};
  // The wall on one side: a tube of 33 around a ring of 30 leaves 1.5.
  const double wall = (*tube - ring) / 2;
  if (wall < kMinStockAroundMm * scale)
    return StockCheck{win::format(std::string(program.tubeWallThin).c_str(), stock_length(*tube).c_str(),
                                  stock_length(wall).c_str(), stock_length(ring).c_str()),
                      true};
  return std::nullopt;
}

bool TubeStockAccepted(const TubeStockForm& form, const WizardProgram& program) {
  return answered_yes(CheckTubeStock(form, program));
}

// ---- Step 11

namespace {

void fill_ring_fields(CKaratoolDoc& doc, RingStockForm& form) {
  if (g_bRectangularStock) {
    fill_block_fields(doc, form);
  } else {
    form.label1 = kLabelMaxDiameter;
    form.label2 = kLabelThickness;
    form.label3 = kLabelOffsetX;
    form.length = FieldText(2 * doc.m_stockRadius);
    form.width = FieldText(doc.m_maxZ - doc.m_minZ);
    // The third size of a round is an offset here, not a diameter as in step 4, so it may be
    // negative.
    form.height = FieldText(doc.m_stockOffsetX);
  }
}

void remove_generated(CKaratoolDoc& doc) {
  // A single stroke is the model itself and must stay.
  if (doc.m_geometry.size() > 1) doc.RemoveStockStroke();
}

}  // namespace

void RingStockInit(CKaratoolDoc& doc, RingStockForm& form) {
  doc.m_stockRadius2 = FieldValue(form.innerDiameter) / 2;
  fill_block_fields(doc, form);
  form.coreFileName = g_strCoreFile.none && g_strCoreFile.text.empty() ? std::string()
                                                                       : file_name_of(g_strCoreFile.text);
  form.rectangular = g_bRectangularStock;
  // Has to follow the assignment of rectangular, because countEnabled depends on it.
  RingStockEnableCore(form);
  // With the core switched off, stock left from an earlier apply is dropped and the extents are
  // measured from the model alone.
  if (!form.coreAndSupports && form.applied) {
    remove_generated(doc);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    update_views();
  }
}

void RingStockEnableCore(RingStockForm& form) {
  const bool on = form.coreAndSupports != 0;
  form.noCoreEnabled = on;
  // The file field needs the core switched on and noCore clear; noCore itself stays available as
  // long as the core is on, so the choice can be undone.
  form.coreFileEnabled = on && !form.noCore;
  form.countEnabled = on && !form.rectangular;
  form.supportsEnabled = on;
}

void RingStockCoreCheck(CKaratoolDoc& doc, RingStockForm& form) {
  RingStockEnableCore(form);
  // Takes the old core away and measures the model alone before RingStockApply builds plain stock
  // faces in its place.
  if (!form.coreAndSupports && form.applied) {
    remove_generated(doc);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    update_views();
  }
  RingStockApply(doc, form);
}

void RingStockRectangular(CKaratoolDoc& doc, RingStockForm& form) {
  doc.m_bShowStock = 0;
  g_bRectangularStock = form.rectangular ? 1 : 0;
  // A block always gets four supports, so its count and angle are not used.
  form.countEnabled = !form.rectangular && form.coreAndSupports;
  remove_generated(doc);
  // Runs after the global has switched, so RingStockApply below reads labels and sizes that belong
  // to the new shape.
  fill_ring_fields(doc, form);
  form.heightShown = true;
  RingStockApply(doc, form);
  // RingStockApply has just set this to 1, so it is cleared afterwards; RingStockInit and
  // RingStockCoreCheck then skip their removal until the next apply.
  form.applied = 0;
}

void RingStockChooseCore(CKaratoolDoc& doc, RingStockForm& form, const std::string& path) {
  g_strCoreFile.assign(path);
  std::string error;
  // A failed write is only reported; the chosen core is still put in the form and applied.
  if (!win::profile_write_string(CamSettingsPath(), "PARAMETERS", "CoreFile", path, &error))
    win::message_box(win::format(std::string(kSettingsNotWritten.text).c_str(), CamSettingsPath().c_str(),
                                 error.c_str()),
                     {}, win::MB_OK | win::MB_ICONWARNING);
  form.coreFileName = file_name_of(path);
  RingStockApply(doc, form);
}

void RingStockNoCore(CKaratoolDoc& doc, RingStockForm& form) {
  if (form.noCore) {
    form.coreFileName = kNoCoreText;
    g_strCoreFile.assign(kNoCoreText);
    form.coreFileEnabled = false;
  } else {
    form.coreFileEnabled = form.coreAndSupports != 0;
    // Radius and field must agree, 10.0 across being 5.0 from the centre, because RingStockApply
    // derives the radius from the field again.
    doc.m_stockRadius2 = 5.0;
    form.innerDiameter = "10.0";
  }
}

void RingStockAfterLimits(CKaratoolDoc& doc, RingStockForm& form) {
  if (!g_bRectangularStock) {
    // For a range that reaches to 0 or below this is its middle: X from -20 to 30 gives an offset
    // of 5 and a radius of 25, which the fields then show as 5 and 50.
    doc.m_stockOffsetX = (doc.m_maxX - std::fabs(doc.m_minX)) / 2;
    doc.m_stockRadius = (doc.m_maxX - doc.m_minX) / 2;
  }
  fill_ring_fields(doc, form);
  RingStockApply(doc, form);
}

void RingStockReset(CKaratoolDoc& doc, RingStockForm& form) {
  doc.m_stockRadius2 = 0;
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  update_views();
  // Ends with the fields, unlike the reset of step 4: the stock is built from them at the next
  // RingStockApply.
  fill_ring_fields(doc, form);
}

bool RingStockShowFixture(CKaratoolDoc& doc, RingStockForm& form, const WizardProgram& program) {
  if (!form.showFixture) {
    // The strokes stay loaded, so showing the fixture again does not read the file a second time.
    g_bShowFixture = 0;
    update_views();
    return false;
  }
  if (!form.fixtureLoaded) {
    const std::string path = win::program_file(kFixtureFileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
      win::message_box(win::format(std::string(program.fixtureMissing).c_str(), path.c_str()), {},
                       win::MB_OK | win::MB_ICONWARNING);
      form.showFixture = 0;
      return false;
    }
    KeepModelFileName keep;
    StrokeList read;
    // Reads into a list of its own, so a failed read leaves the document's fixture as it was.
    const StlReadResult result = ReadStlFile(path, read);
    if (result.status != StlStatus::ok) {
      // The reader has said why.
      DeleteStrokes(read);
      form.showFixture = 0;
      return false;
    }
    DeleteStrokes(doc.m_fixture);
    // The document takes over the strokes; the local list gives up only its pointers, so they must
    // not be deleted here.
    for (CStroke* s : read) doc.m_fixture.push_back(s);
    form.fixtureLoaded = 1;
  }
  g_bShowFixture = 1;
  doc.BuildFixtureDisplayList();
  update_views();
  return true;
}

void RingStockApply(CKaratoolDoc& doc, RingStockForm& form) {
  const double l = FieldValue(form.length);
  const double w = FieldValue(form.width);
  const double h = FieldValue(form.height);
  doc.m_bShowStock = 0;
  doc.m_stockRadius2 = FieldValue(form.innerDiameter) / 2;
  // Removed before anything is built, so a repeated apply replaces the generated stroke and does
  // not add another.
  remove_generated(doc);
  double blockHeight = 0, d = 0;
  if (g_bRectangularStock) {
    resize_about_centre(doc.m_minX, doc.m_maxX, l);
    resize_about_centre(doc.m_minY, doc.m_maxY, w);
    resize_about_centre(doc.m_minZ, doc.m_maxZ, h);
    blockHeight = doc.m_maxZ - doc.m_minZ;
  } else {
    // The thickness grows evenly along Z: a range from 0 to 10 with w = 14 gives d = 2 and -2 to
    // 12. h shifts the round along X and may have either sign.
    d = (w - (doc.m_maxZ - doc.m_minZ)) / 2;
    doc.m_maxZ += d;
    doc.m_minZ -= d;
    doc.m_stockRadius = l / 2;
    doc.m_stockOffsetX = h;
  }
  {
    // The inner scope ends before the lists are compiled and the views updated, so they already
    // find the model's own file name.
    KeepModelFileName keep;
    if (form.coreAndSupports)
      doc.BuildCoreAndSupports(form.angle, form.count, form.supportWidth, form.supportThickness);
    else
      doc.BuildStockFaces();
  }
  recompile_keeping_radius(doc);
  update_views();
  // Takes the top as just measured from the drawing, before the adjustments below.
  g_dStockTopZ = doc.m_maxZ;
  if (g_bRectangularStock) {
    if (blockHeight / 2 > doc.m_maxZ) {
      doc.m_maxZ += blockHeight / 2;
      doc.m_minZ -= blockHeight / 2;
    }
    form.height = FieldText(doc.m_maxZ - doc.m_minZ);
  } else {
    if (d > 0) {
      doc.m_maxZ += d;
      doc.m_minZ -= d;
    }
    form.width = FieldText(doc.m_maxZ - doc.m_minZ);
  }
  // The envelope changed after the lists were compiled: show the one in use.
  doc.BuildStockDisplayLists();
  GetDocumentHooks().refit_view();
  form.nextEnabled = true;
  form.applied = 1;
}

int RingStockNext(CKaratoolDoc& doc, RingStockForm& form, CalculationFields& calculation) {
  if (form.showFixture) {
    // The form's check is cleared along with the global, so the check box and the display still
    // agree when the step is shown again.
    form.showFixture = 0;
    g_bShowFixture = 0;
  }
  form.applied = 0;
  g_dStockWidth = FieldValue(form.width);
  g_dRotaryRadius = FieldValue(form.length) / 2;
  g_bCoreAndSupports = form.coreAndSupports ? 1 : 0;
  // Without a core the thickness is stored as 0, whatever text is left in the field.
  g_dSupportThickness = form.coreAndSupports ? FieldValue(form.supportThickness) : 0.0;
  // The closing false rules out the fixed clearance height, so it is worked out from the stock
  // here. m_maxZ must be read before the model is turned below.
  calculation.safeHeight = clearance_text(doc, g_nMachiningType == MACHINING_3D ? doc.m_maxZ : doc.m_stockRadius,
                                          false);
  calculation.angleFieldsShown = g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL;
  TurnModelAboutY(doc, -90.0, LIST_MODEL_FIRST_STROKE);
  return NextStep(STEP_RING_STOCK);
}

int RingStockBack(CKaratoolDoc& doc, RingStockForm& form) {
  if (form.showFixture) {
    form.showFixture = 0;
    g_bShowFixture = 0;
  }
  if (g_nMachiningType == MACHINING_RING) {
    form.applied = 0;
    // The generated stroke goes before the turn, so that the model is turned alone. Other
    // machining kinds keep both their stock and their position.
    remove_generated(doc);
    TurnModelAboutY(doc, -90.0, LIST_MODEL);
  }
  return BackStep(STEP_RING_STOCK);
}

int FaceToolsBack(CKaratoolDoc& doc, RingStockForm& form) {
  RemoveRecordsOnBack(doc, STEP_FACE_TOOLS);
  if (TwoSidedRing()) {
    // Takes back the turn of -90 made by RingStockNext; RingStockApply then builds the stock again
    // from the fields the form still holds, so step 11 opens with a stock that matches the model's
    // position.
    TurnModelAboutY(doc, 90.0, LIST_MODEL);
    RingStockApply(doc, form);
  }
  return BackStep(STEP_FACE_TOOLS);
}
