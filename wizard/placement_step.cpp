/*
 * Carries out two wizard steps: choosing the kind of machining, then placing the model and
 * preparing its stock. The choosing functions write the machining type, ring style and
 * rectangular-stock globals, and the later functions branch on them, so the choice has to be made
 * before PlacementNext runs. Placement edits change the document's geometry directly, then rebuild
 * the model's display list and redraw the views. PlacementNext turns the resulting extents and
 * radii into field texts, applies the stock except for the tube kind, and asks the step graph
 * where to go.
 */
#include "wizard/placement_step.h"

#include <cmath>
#include <filesystem>

#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document_hooks.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/program_folder.h"
#include "platform/win/profile.h"
#include "wizard/stock_steps.h"
#include "wizard/step_graph.h"

namespace {

// A style other than the two two-faced ones gets the rotary picture, so an unexpected value still
// yields a valid one.
int ring_picture(int style) {
  return style == RING_TWO_FACES_PARTIAL ? kPictureRingPartial
         : style == RING_TWO_FACES_FULL  ? kPictureRingFull
                                         : kPictureRingRotary;
}

void update_views() { GetDocumentHooks().update_all_views(); }

}  // namespace

// ---- Machining type

void MachiningTypeInit(MachiningTypeForm& form) {
  // The globals and the form are reset together, because the step's radios are drawn from both.
  g_nMachiningType = MACHINING_3D;
  g_nRingStyle = RING_ROTARY_ONLY;
  g_nSideMode = SIDE_ONE;
  form = MachiningTypeForm{};
}

// A type that is neither 3-D nor rotary is handled as ring milling. The ring style is left alone
// by all three branches, so it survives a detour through another type.
void ChooseMachiningType(MachiningTypeForm& form, int type, RingStockForm& ringStock) {
  ringStock.heightShown = true;
  switch (type) {
    case MACHINING_3D:
      g_nMachiningType = MACHINING_3D;
      form.picture = kPicture3D;
      form.sidesEnabled = true;
      form.ringStylesEnabled = false;
      g_bRectangularStock = 1;
      break;
    case MACHINING_ROTARY:
      g_nMachiningType = MACHINING_ROTARY;
      form.picture = kPictureRotary;
      form.sidesEnabled = false;
      form.ringStylesEnabled = false;
      g_bRectangularStock = 0;
      break;
    default:
      g_nMachiningType = MACHINING_RING;
      form.sidesEnabled = false;
      form.ringStylesEnabled = true;
      // The picture is derived from the kept ring style, so coming back to ring milling shows the
      // style chosen earlier.
      form.picture = ring_picture(form.ringStyle);
      g_bRectangularStock = 0;
      ringStock.rectangular = 0;
      break;
  }
}

void ChooseRingStyle(MachiningTypeForm& form, int style) {
  // Clamps to the known styles: -1 becomes RING_ROTARY_ONLY and 3 becomes RING_TWO_FACES_FULL.
  style = style < RING_ROTARY_ONLY ? RING_ROTARY_ONLY : style > RING_TWO_FACES_FULL ? RING_TWO_FACES_FULL : style;
  form.ringStyle = style;
  g_nRingStyle = style;
  form.picture = ring_picture(style);
}

MachiningTypeNext MachiningTypeStepNext(CKaratoolDoc& doc, const MachiningTypeForm& form) {
  MachiningTypeNext next;
  // Must come before the TwoSidedRing calls below, which read the global and not the form.
  g_nRingStyle = form.ringStyle;
  if (TwoSidedRing()) doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  // PlacementNext shows twice this radius as the minimum diameter, so clearing it makes that field
  // start at zero. The ring style is tested whatever the machining type is.
  if (g_nMachiningType == MACHINING_ROTARY || g_nRingStyle == RING_ROTARY_ONLY) doc.m_stockRadius2 = 0;
  next.placementPicture = g_nMachiningType == MACHINING_3D ? kPicturePlacement3D : kPicturePlacementOther;
  next.advancedShown = g_nMachiningType == MACHINING_RING;
  next.duplicateSideShown = (g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_FRONT_BACK) || TwoSidedRing();
  next.angleFieldsShown = g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL;
  if (g_nMachiningType == MACHINING_RING) {
    // The ring's axis is expected along X, where the model should be thinnest. Extents of 8, 25,
    // 25 pass, 30, 25, 25 give the warning, and so do 20, 25, 15, since exceeding one of the two
    // is enough. Equal extents pass.
    const double x = doc.m_maxX - doc.m_minX;
    next.ringNotAligned = x > doc.m_maxY - doc.m_minY || x > doc.m_maxZ - doc.m_minZ;
  }
  return next;
}

// ---- Placement

void TurnModelAboutY(CKaratoolDoc& doc, double degrees, int listId) {
  RotateModel(doc.m_geometry, 1, degrees);
  // Read after the rotation but before the rebuild and put back afterwards, so a radius set by the
  // rebuild does not replace the one PlacementNext measures with.
  const double radius = doc.m_stockRadius;
  doc.BuildModelDisplayList(listId, doc.m_geometry);
  doc.m_stockRadius = radius;
  update_views();
}

// Passing the form's own mode keeps the selected radio while the values return to that mode's
// defaults.
void PlacementInit(PlacementForm& form) {
  form.heightTaken = 0;
  PlacementSetMode(form, form.mode);
}

void PlacementSetMode(PlacementForm& form, int mode) {
  // A mode outside 0 to 2 falls back to turning.
  form.mode = mode < 0 || mode > 2 ? PLACE_TURN : mode;
  // Scaling sets its own fields, since its labels and enabled rows also depend on the non-uniform
  // check.
  if (form.mode == PLACE_SCALE) {
    form.centreEnabled = false;
    form.nonUniformShown = true;
    PlacementSetScaleFields(form);
    return;
  }
  form.centreEnabled = form.mode == PLACE_MOVE;
  // Each change of mode overwrites the typed values: a number meant as degrees would make no sense
  // as a distance. Turning starts at a quarter turn, moving at 0.
  const std::string value = FieldText(form.mode == PLACE_TURN ? 90.0 : 0.0);
  form.x = form.y = form.z = value;
  form.xLabel = "Asse X";
  form.yzEnabled = true;
  form.nonUniformShown = false;
}

void PlacementSetScaleFields(PlacementForm& form) {
  // Outside scale mode the fields hold degrees or distances, which must not be replaced by 1.
  if (form.mode != PLACE_SCALE) return;
  const std::string one = FieldText(1.0);
  if (form.nonUniform) {
    form.x = form.y = form.z = one;
    form.xLabel = "Asse X";
    form.yzEnabled = true;
  } else {
    // Only X is written. The Y and Z texts keep their former content, which does no harm because
    // their rows are disabled and PlacementApply refuses them for a uniform scale.
    form.x = one;
    form.xLabel = "Scala";
    form.yzEnabled = false;
  }
}

// All refusals come before the wait cursor is set and before the geometry is touched, so an early
// return leaves nothing to restore.
bool PlacementApply(CKaratoolDoc& doc, const PlacementForm& form, int axis, const WizardProgram& program) {
  if (axis < 0 || axis > 2) return false;
  const bool uniform = form.mode == PLACE_SCALE && !form.nonUniform;
  if (uniform && axis != 0) return false;
  const std::string& text = axis == 0 ? form.x : axis == 1 ? form.y : form.z;
  const auto value = ReadFieldNumber(text);
  if (!value) {
    win::message_box(win::format(std::string(program.notANumber).c_str(), text.c_str()), {},
                     win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  const double v = *value;
  // A zero factor would collapse the coordinates onto a plane or a point, and no later scale could
  // bring them back.
  if (form.mode == PLACE_SCALE && v == 0.0) {
    win::message_box(program.zeroScale, {}, win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.set_wait_cursor(true);
  switch (form.mode) {
    case PLACE_TURN:
      RotateModel(doc.m_geometry, axis, v);
      break;
    case PLACE_MOVE:
      MoveModel(doc.m_geometry, axis, v);
      break;
    default:
      if (uniform) {
        ScaleModel(doc.m_geometry, v);
      } else {
        // The other two axes get a factor of 1: a value of 2 on axis 1 gives the factors 1, 2, 1.
        ScaleModelXYZ(doc.m_geometry, axis == 0 ? v : 1.0, axis == 1 ? v : 1.0, axis == 2 ? v : 1.0);
      }
      break;
  }
  // The list is compiled from the geometry, so it has to be rebuilt after the change and before
  // the views are redrawn.
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  // The placed model is work of the user's: leaving it is asked about.
  doc.SetModifiedFlag();
  update_views();
  hooks.set_wait_cursor(false);
  return true;
}

// Moves the model by minus the middle of its extent on each axis: X from 10 to 30 is moved by -20
// and ends at -10 to 10. The display list is rebuilt once, after all three moves.
void CentreModel(CKaratoolDoc& doc) {
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.set_wait_cursor(true);
  // Each offset is taken from the extents as they stand at its move; a move along one
  // axis leaves the others' extents as they are.
  MoveModel(doc.m_geometry, 0, -(doc.m_minX + doc.m_maxX) / 2);
  MoveModel(doc.m_geometry, 1, -(doc.m_minY + doc.m_maxY) / 2);
  MoveModel(doc.m_geometry, 2, -(doc.m_minZ + doc.m_maxZ) / 2);
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  doc.SetModifiedFlag();
  update_views();
  hooks.set_wait_cursor(false);
}

namespace {

// The same three fields serve both shapes, so the labels must change together with the values: for
// a cylinder, length holds the maximum diameter, width the thickness and height the minimum
// diameter.
void set_block_labels(BlockStockForm& f, bool block) {
  f.label1 = block ? kLabelLengthX : kLabelMaxDiameter;
  f.label2 = block ? kLabelWidthY : kLabelThickness;
  f.label3 = block ? kLabelLengthZ : kLabelMinDiameter;
}

std::string safe_height(CKaratoolDoc& doc, double top) {
  const std::string text = FieldText(doc.m_startDist + top);
  // The clearance is read back from the formatted text, so the document holds exactly the number
  // the field shows, including its rounding.
  doc.m_clearanceZ = FieldValue(text);
  return text;
}

// The two-sided ring stock step's core fields for ring style r.
void prepare_core(CKaratoolDoc& doc, RingStockForm& ring) {
  ring.supportsEnabled = true;
  // A radius, while the field shows a diameter: 9.0 appears as 18 and 5.0 as 10.
  doc.m_stockRadius2 = g_nRingStyle == RING_TWO_FACES_PARTIAL ? 9.0 : 5.0;
  ring.innerDiameter = FieldText(2 * doc.m_stockRadius2);
  ring.splitShown = false;
  ring.noCoreShown = true;
  ring.coreCheckText = kCoreCheckText;
  ring.coreAndSupports = 1;
  if (g_nRingStyle == RING_TWO_FACES_PARTIAL) {
    g_strCoreFile.assign(kNoCoreText);
    ring.coreFileName = kNoCoreText;
    ring.noCore = 1;
  } else {
    g_strCoreFile.assign(win::profile_get_string(CamSettingsPath(), "PARAMETERS", "CoreFile", "", 125));
    ring.noCore = 0;
    // The field shows the file name alone, while g_strCoreFile keeps the full text from the
    // profile.
    ring.coreFileName = g_strCoreFile.none ? std::string(kNoCoreText)
                                           : std::filesystem::path(g_strCoreFile.text).filename().string();
  }
  RingStockEnableCore(ring);
}

}  // namespace

int PlacementNext(CKaratoolDoc& doc, PlacementForm& form, StockForms forms) {
  const int t = g_nMachiningType;
  const bool twoSided = TwoSidedRing();
  BlockStockForm& block = forms.block;
  RingStockForm& ring = forms.ring;
  if (g_bRectangularStock) {
    // Here the turn comes before measuring, so the block's sizes and the safe height belong to the
    // turned model. The cylinder branch below measures first and turns afterwards.
    if (twoSided) TurnModelAboutY(doc, 90.0, LIST_MODEL);
    set_block_labels(block, true);
    block.length = FieldText(doc.m_maxX - doc.m_minX);
    block.width = FieldText(doc.m_maxY - doc.m_minY);
    block.height = FieldText(doc.m_maxZ - doc.m_minZ);
    block.rectangular = 1;
    ring.label1 = kLabelLengthX;
    ring.label2 = kLabelWidthY;
    ring.label3 = kLabelLengthZ;
    ring.length = block.length;
    ring.width = block.width;
    ring.height = block.height;
    ring.rectangular = 1;
    block.depthShown = t == MACHINING_3D;
    forms.calculation.zZeroShown = t == MACHINING_3D;
    forms.calculation.safeHeight = safe_height(doc, doc.m_maxZ);
  } else {
    block.rectangular = 0;
    set_block_labels(block, false);
    block.length = FieldText(2 * doc.m_stockRadius);
    // In 3-D milling the thickness is measured along Z, otherwise along X.
    block.width = FieldText(t == MACHINING_3D ? doc.m_maxZ - doc.m_minZ : doc.m_maxX - doc.m_minX);
    block.height = FieldText(2 * doc.m_stockRadius2);
    ring.rectangular = 0;
    ring.label1 = kLabelMaxDiameter;
    ring.label2 = kLabelThickness;
    ring.label3 = kLabelOffsetX;
    ring.length = FieldText(2 * doc.m_stockRadius);
    ring.width = FieldText(doc.m_maxX - doc.m_minX);
    // For a model that spans zero in Z this is the middle of its Z extent: 12 and -10 give 1. It
    // has to be taken before the turn, which lays the old Z direction along X, hence the field's
    // label.
    doc.m_stockOffsetX = (doc.m_maxZ - std::fabs(doc.m_minZ)) / 2;
    ring.height = FieldText(doc.m_stockOffsetX);
    doc.m_bShowStock = 0;
    // Must stay below the measurements above, since a quarter turn about Y exchanges the X and Z
    // extents. The radius used for the safe height below survives the turn.
    if (twoSided) TurnModelAboutY(doc, 90.0, LIST_MODEL);
    block.depthShown = false;
    block.rectangularShown = block.advancedShown = t != MACHINING_ROTARY;
    forms.calculation.zZeroShown = t == MACHINING_3D;
    forms.calculation.safeHeight = safe_height(doc, doc.m_stockRadius);
  }
  if (twoSided) prepare_core(doc, ring);
  if (t != MACHINING_RING) {
    doc.m_bShowStock = 1;
    BlockStockApply(doc, block);
  } else if (twoSided) {
    RingStockApply(doc, ring);
  } else {
    doc.m_bShowStock = 0;
    forms.tube.outerDiameter = FieldText(2 * doc.m_stockRadius);
    forms.tube.thickness = FieldText(doc.m_maxX - doc.m_minX);
  }
  update_views();
  // Taken after any turn, so a two-sided ring gives the range of its turned position. Further
  // presses of Next keep the first range until PlacementInit or PlacementBack clears the flag.
  if (!form.heightTaken) {
    g_dTopZ = doc.m_maxZ;
    g_dFloorZ = doc.m_minZ;
    form.heightTaken = 1;
  }
  return NextStep(STEP_PLACEMENT);
}

int PlacementBack(PlacementForm& form) {
  form.heightTaken = 0;
  return BackStep(STEP_PLACEMENT);
}
