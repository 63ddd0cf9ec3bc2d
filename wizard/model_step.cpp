/*
 * Loads a model, sets up its view, converts units and checks the model before the wizard goes on.
 * Opening raises the model-loaded flag; going on lowers it and clears the document's rotations. A
 * unit change comes in two parts: ChangeUnits converts the settings and returns a factor, and
 * ConvertModel scales the geometry by it, so the user can be asked in between.
 */
#include "wizard/model_step.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document_hooks.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"

namespace {
constexpr double kToInches = 0.03937007874015748;
constexpr double kToMillimetres = 25.4;
}  // namespace

bool ModelLoaded(const CKaratoolDoc& doc) {
  for (const CStroke* s : doc.m_geometry)
    for (const CEntity* e : s->m_entities)
      if (e->m_kind == ENTITY_FACET) return true;
  return false;
}

void PresentOpenedModel(CKaratoolDoc& doc) {
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.fit_standard_views();
  hooks.set_view_type(3);
  hooks.setup_view_projection();
  doc.m_rotX = -60;
  doc.m_rotY = 0;
  doc.m_rotZ = 30;
  doc.m_scale = 1.0;
  doc.m_panX = doc.m_panY = 0;
  hooks.apply_view_transform(doc.m_rotX, doc.m_rotY, doc.m_rotZ, doc.m_scale);
  doc.m_header[0] = doc.m_header[1] = 8000;
  doc.m_bModelLoaded = 1;
  hooks.update_all_views();
  // The angles are cleared only after the views were updated with -60, 0, 30, so the isometric
  // turn reaches the view but does not stay in the document.
  doc.m_rotX = doc.m_rotY = doc.m_rotZ = 0;
}

bool OpenModelFile(CKaratoolDoc& doc) {
  DocumentHooks& hooks = GetDocumentHooks();
  g_bStlAppend = 1;
  hooks.set_wait_cursor(true);
  // OpenStlFile takes back whatever a failed or cancelled read added, so the model
  // loaded before stays as it was.
  const std::string fileName = g_wizard.modelFileName;
  const bool read = doc.OpenStlFile(doc.m_geometry);
  if (!read) g_wizard.modelFileName = fileName;
  if (read) PresentOpenedModel(doc);
  hooks.set_wait_cursor(false);
  g_bStlAppend = 0;
  // Answers for the drawing, not for this read: after a failed read it is still true when an
  // earlier model is present.
  return ModelLoaded(doc);
}

double ChangeUnits(CKaratoolDoc& doc, int units) {
  units = units == UNITS_INCH ? UNITS_INCH : UNITS_MM;
  if (units == g_units) return 0.0;
  const double f = units == UNITS_INCH ? kToInches : kToMillimetres;
  g_units = units;
  CamSettings& s = g_camSettings;
  for (double* length : {&s.Tolerance, &s.FixedClearHt, &s.RotaryOffset, &s.FinishStock, &s.StepoverFine,
                         &s.StepoverMedium, &s.StepoverCourse, &s.rasterStep, &doc.m_startDist})
    *length *= f;
  // The resolution counts per unit of length, so it goes the other way and its product with
  // rasterStep is unchanged: going to inches, 10 becomes 254.
  s.RasterPixs /= f;
  return f;
}

std::string_view ConvertModelQuestion(const WizardProgram& program, int units) {
  return units == UNITS_INCH ? program.convertToInches : program.convertToMillimetres;
}

// The factor must not be the 0 that ChangeUnits returns for an unchanged unit, which would
// collapse the model to a point.
void ConvertModel(CKaratoolDoc& doc, double factor) {
  ScaleModel(doc.m_geometry, factor);
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  doc.SetModifiedFlag();
  GetDocumentHooks().update_all_views();
}

double ModelDistanceFromOrigin(const CKaratoolDoc& doc) {
  double far = 0.0;
  for (double v : {doc.m_minX, doc.m_maxX, doc.m_minY, doc.m_maxY, doc.m_minZ, doc.m_maxZ})
    far = std::max(far, std::fabs(v));
  return far;
}

bool ModelStepNext(CKaratoolDoc& doc, const WizardProgram& program) {
  if (g_wizard.modelFileName.empty() || !ModelLoaded(doc)) {
    win::message_box(program.noFileChosen, {}, win::MB_OK);
    return false;
  }
  const double far = ModelDistanceFromOrigin(doc);
  // In inches the limit is 1000 / 25.4, about 39.37; a distance exactly at the limit passes
  // without a question.
  const double limit = g_units == UNITS_MM ? kFarFromOriginMm : kFarFromOriginMm / 25.4;
  if (far > limit) {
    const std::string distance = win::format("%.3f %s", far, g_units == UNITS_MM ? "mm" : "in");
    const std::string question = win::format(std::string(program.modelFarFromOrigin).c_str(), distance.c_str());
    if (win::message_box(question, {}, win::MB_YESNO | win::MB_ICONWARNING) != win::IDYES) return false;
  }
  // Runs after both checks, so a refusal leaves flag and rotations as they were. When the flag is
  // already down, the rotations are left alone.
  if (doc.m_bModelLoaded == 1) {
    doc.m_bModelLoaded = 0;
    doc.m_rotX = doc.m_rotY = doc.m_rotZ = 0;
  }
  return true;
}
