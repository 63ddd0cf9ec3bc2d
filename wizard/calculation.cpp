#include "wizard/calculation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/raster_pass.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document_hooks.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/progress.h"
#include "wizard/mesh_records.h"
#include "wizard/step_graph.h"
#include "wizard/step_graph.h"

namespace wizard {

CalculationRun g_calculationRun;

namespace {

constexpr int kAxisX = 0, kAxisY = 1;

bool& g_running = g_calculationRun.running;

// Marks the run and gives the passes the caller's texts while it lasts.
struct RunningMark {
  explicit RunningMark(const MeshPassTexts& texts) : previous(g_meshEngine.texts) {
    g_running = true;
    g_meshEngine.texts = &texts;
  }
  ~RunningMark() {
    g_running = false;
    g_meshEngine.texts = previous;
    ReleaseSweepStorage();
  }
  const MeshPassTexts* previous;
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
};

// Holds the views' repaints back while the passes run: each pass changes what the
// view would show (its toolpath, the model turned for side 2), and painting it, with
// its display lists compiled, would keep the interface thread from the next pass
// while the workers wait. The view is brought up to date once, when the hold goes.
class ViewUpdatesHeld {
 public:
  ViewUpdatesHeld() { GetDocumentHooks().hold_view_updates(true); }
  ~ViewUpdatesHeld() { release(); }
  void release() {
    if (std::exchange(held_, false)) GetDocumentHooks().hold_view_updates(false);
  }
  ViewUpdatesHeld(const ViewUpdatesHeld&) = delete;
  ViewUpdatesHeld& operator=(const ViewUpdatesHeld&) = delete;

 private:
  bool held_ = true;
};

double number(const std::string& text) {
  const double v = win::parse_double(text);
  return std::isfinite(v) ? v : 0.0;
}

// A record of 3-D milling cut with the model turned for side 2.
bool is_side_two(int type, int n) {
  return (type == MESHOP_TOOL1 || type == MESHOP_TOOL2) && MeshOperationSide(type, n) == 2;
}

MeshOperation& record(CKaratoolDoc& doc, int n) { return doc.m_meshOps[static_cast<std::size_t>(n)]; }

// Lets go of the toolpath of every record, wherever it is held, keeping the records
// themselves.
void free_record_paths(CKaratoolDoc& doc) {
  for (int n = 1; n < kMeshOpSlots; ++n) {
    record(doc, n).points.reset();
    record(doc, n).name.clear();
  }
  doc.m_toolpathPoints.fill(nullptr);
  for (MeshOperation* running : {&doc.m_roughOp, &doc.m_finishOp, &doc.m_rotaryFinishOp}) running->points.reset();
}

// What a pass may change and a failed pass puts back.
struct PassSnapshot {
  SavedExtents extents;
  double floorZ, topZ;
  int machiningType;
  static PassSnapshot Of(const CKaratoolDoc& doc) {
    return {SavedExtents::Of(doc), g_dFloorZ, g_dTopZ, g_nMachiningType};
  }
  void RestoreTo(CKaratoolDoc& doc) const {
    extents.RestoreTo(doc);
    g_dFloorZ = floorZ;
    g_dTopZ = topZ;
    g_nMachiningType = machiningType;
  }
};

// The record a pass runs on: the wizard's values, the settings and the engine's as they
// stand, for record n under the caption.
MeshPassInput pass_input(int n, std::string_view caption, unsigned char trim) {
  MeshPassInput in = MeshPassInput::Current();
  in.passNumber = n;
  in.trimFloorPoints = trim == 1;
  in.passCaption = caption;
  return in;
}

// What a pass's record brings back once its driver has run, the one place the run
// writes it: the last record filled, the floor and support thickness it stood on, its
// caption and trim switch, round stock for the ring faces, and the subdivision angle
// as the unwrap took it.
void keep_pass_values(const MeshPassInput& in) {
  g_nPassNumber = in.passNumber;
  g_bTrimFloorPoints = in.trimFloorPoints ? 1 : 0;
  g_strPassCaption = in.passCaption;
  g_dFloorZ = in.floorZ;
  g_dSupportThickness = in.supportThickness;
  if (in.roundStock) g_bRectangularStock = 0;
  g_camSettings.Degrees = in.subdivisionDegrees;
}

class Run {
 public:
  Run(CKaratoolDoc& doc, CalculationState& state) : doc_(doc), state_(state) {}

  // One pass: the record copied into its running slot, the driver run on the pass's
  // input record (pass_input), what it changed kept (keep_pass_values). On failure the
  // document is put back as it was before the pass. The working
  // copy of the model goes with the pass, unless `keepWorkMesh` keeps it, after a pass
  // that succeeded, for the next pass over the same copy.
  template <class Driver>
  bool pass(int n, MeshOperation& slot, std::string_view caption, unsigned char trim, Driver driver,
            bool keepWorkMesh = false) {
    const PassSnapshot before = PassSnapshot::Of(doc_);
    slot = record(doc_, n);
    MeshPassInput in = pass_input(n, caption, trim);
    ++passes_;
    bool ok = false;
    try {
      ok = driver(in) != 0;
    } catch (const std::bad_alloc&) {
      // The passes say themselves what they need; this is an allocation of a driver's
      // own set-up (the copy of the model, its unwrapped form).
      DeleteStrokes(doc_.m_workMesh);
      CloseProgressWindow();
      win::message_box(kGridAllocFailed.text, {}, win::MB_OK | win::MB_ICONSTOP);
    }
    keep_pass_values(in);
    if (!ok) {
      DeleteStrokes(doc_.m_workMesh);
      doc_.BuildModelDisplayList(LIST_MODEL_FIRST_STROKE, doc_.m_geometry);
      before.RestoreTo(doc_);
    }
    if (!keepWorkMesh) DeleteStrokes(doc_.m_workMesh);
    return ok;
  }

  void entry(int n, std::string_view text) {
    state_.entries.emplace_back(text);
    if (n < 1 || n >= kMeshOpSlots) return;
    record(doc_, n).name = text;
    // The view shows each finished pass that lies on the model as it stands (side 2
    // and the faces are cut on a turned model: the combo shows them).
    const int type = record(doc_, n).type;
    if (is_side_two(type, n) || IsFacePass(type) || !record(doc_, n).points) return;
    doc_.m_bShowToolpath = 1;
    doc_.m_nToolpathList = ToolpathListId(n);
    state_.selected = static_cast<int>(state_.entries.size()) - 1;
    GetDocumentHooks().update_all_views();
  }

  int passes() const { return passes_; }

 private:
  CKaratoolDoc& doc_;
  CalculationState& state_;
  int passes_ = 0;
};

// How the run computes a record of each kind of pass, one row per kind in the kinds'
// order: the running slot the record is copied into, whether its rows keep only a
// lead of their floor, its driver, and the texts it shows (the progress caption and
// the combo entry). The second texts are 3-D milling's for side 2 and rotary
// finishing's with no rotary roughing before it. Kinds without a driver are computed
// otherwise: 3-D milling by run_three_axis, face 2 by face 1's driver, which fills the
// record after its own (`records`) with the face 2 row's entry.
using PassText = std::string_view CalculationTexts::*;
struct PassRun {
  MeshOperationType kind;
  MeshOperation CKaratoolDoc::*slot = nullptr;
  unsigned char trim = 0;
  char (*driver)(CKaratoolDoc&, MeshPassInput&) = nullptr;
  PassText caption = nullptr, entry = nullptr;
  PassText secondCaption = nullptr, secondEntry = nullptr;
  int records = 1;
  bool roundStock = false;  // the driver works on round stock
};
constexpr PassRun kPassRuns[] = {
    {.kind = MESHOP_TOOL1,
     .slot = &CKaratoolDoc::m_roughOp,
     .caption = &CalculationTexts::side1Tool1Caption,
     .entry = &CalculationTexts::side1Tool1Entry,
     .secondCaption = &CalculationTexts::side2Tool1Caption,
     .secondEntry = &CalculationTexts::side2Tool1Entry},
    {.kind = MESHOP_TOOL2,
     .slot = &CKaratoolDoc::m_finishOp,
     .caption = &CalculationTexts::side1Tool2Caption,
     .entry = &CalculationTexts::side1Tool2Entry,
     .secondCaption = &CalculationTexts::side2Tool2Caption,
     .secondEntry = &CalculationTexts::side2Tool2Entry},
    {.kind = MESHOP_FACE1_TOOL1,
     .slot = &CKaratoolDoc::m_roughOp,
     .driver = &CalcFaceRoughing,
     .caption = &CalculationTexts::face1Tool1Caption,
     .entry = &CalculationTexts::face1Tool1Entry,
     .records = 2},
    {.kind = MESHOP_FACE2_TOOL1, .entry = &CalculationTexts::face2Tool1Entry},
    {.kind = MESHOP_ROTARY_TOOL1,
     .slot = &CKaratoolDoc::m_roughOp,
     .driver = &CalcRotaryRoughing,
     .caption = &CalculationTexts::rotaryTool1Caption,
     .entry = &CalculationTexts::rotaryTool1Entry},
    {.kind = MESHOP_FACE1_TOOL2,
     .slot = &CKaratoolDoc::m_finishOp,
     .trim = 1,
     .driver = &CalcFaceFinishing,
     .caption = &CalculationTexts::face1Tool2Caption,
     .entry = &CalculationTexts::face1Tool2Entry,
     .records = 2,
     .roundStock = true},
    {.kind = MESHOP_FACE2_TOOL2, .entry = &CalculationTexts::face2Tool2Entry},
    {.kind = MESHOP_ROTARY_TOOL2,
     .slot = &CKaratoolDoc::m_rotaryFinishOp,
     .trim = 1,
     .driver = &CalcRotaryFinishing,
     .caption = &CalculationTexts::rotaryTool2Caption,
     .entry = &CalculationTexts::rotaryTool2Entry,
     .secondCaption = &CalculationTexts::rotaryAloneCaption,
     .secondEntry = &CalculationTexts::rotaryAloneEntry},
};
static_assert(KindRowsComplete(kPassRuns), "every kind of pass has one run, in the kinds' order");
// Every kind has its entry, and a running slot exactly when it has a caption; the
// second texts come in pairs; the records a driver fills after its own are kinds with
// no running slot of their own.
static_assert(
    [] {
      for (std::size_t i = 0; i < std::size(kPassRuns); ++i) {
        const PassRun& r = kPassRuns[i];
        if (!r.entry || !r.slot != !r.caption || !r.secondCaption != !r.secondEntry) return false;
        for (int k = 1; k < r.records; ++k)
          if (i + std::size_t(k) >= std::size(kPassRuns) || kPassRuns[i + std::size_t(k)].slot) return false;
      }
      return true;
    }(),
    "a kind of pass's run lacks a text or a running slot");

const PassRun& pass_run(int kind) { return kPassRuns[MeshOperationKindOf(kind) - kMeshOperationKinds]; }

// Record n computed by its kind's driver, and its entries (the second texts when
// `second`).
bool run_kind(CKaratoolDoc& doc, Run& run, int n, const PassRun& row, const CalculationTexts& t, bool second) {
  if (!run.pass(n, doc.*row.slot, t.*(second ? row.secondCaption : row.caption), row.trim, [&](MeshPassInput& in) {
        if (row.roundStock) in.roundStock = true;
        return row.driver(doc, in);
      }))
    return false;
  run.entry(n, t.*(second ? row.secondEntry : row.entry));
  for (int k = 1; k < row.records; ++k) run.entry(n + k, t.*pass_run(row.kind + k).entry);
  return true;
}

// The side whose working copy of the model the previous pass left (0: none).
enum KeptCopy { kNoCopy = 0, kSideOneCopy = 1, kSideTwoCopy = 2 };

// Whether a pass over side `from` leaves its copy for the next pass, over side `to`:
// the passes only read the copy and the model does not change during a calculation,
// so a copy serves the same side again, and side 1's plain copy serves side 2 once
// turned. Fixed normals swap vertices by the side's own up, so a fixed side-1 copy is
// not turned but made afresh.
bool copy_serves(KeptCopy from, KeptCopy to) {
  return from == to || (from == kSideOneCopy && to == kSideTwoCopy && g_camSettings.FixSurfNormals != 1);
}

// Turns the working copy over for side 2, the windings the passes found for it carried
// over: a rotation keeps which side of each facet faces out, so they need not be
// worked out again for the turned copy.
void turn_over(StrokeList& mesh) {
  const int threads = g_meshEngine.gridThreads;
  const std::vector<const FacetGeometry*> facets = FacetGeometries(FiniteFacets(mesh, mesh.size(), threads), threads);
  const std::optional<FacetOrientationCache::Digest> before = FacetOrientationCache::DigestOf(facets, threads);
  RotateModel(mesh, kAxisX, 180.0);
  if (before) g_meshEngine.orientations.Turned(*before, facets, threads);
}

// The working copy of the model for a 3-D pass: turned for side 2, where the extents
// are the saved ones mirrored and the floor and top are exchanged and negated. A copy
// the previous pass kept serves when it can (copy_serves).
void set_up_side(CKaratoolDoc& doc, const SavedExtents& saved, bool sideTwo, KeptCopy kept) {
  const KeptCopy side = sideTwo ? kSideTwoCopy : kSideOneCopy;
  if (kept != kNoCopy && copy_serves(kept, side)) {
    if (kept != side) turn_over(doc.m_workMesh);
  } else {
    DeleteStrokes(doc.m_workMesh);
    CopyModelTriangles(doc.m_geometry, doc.m_workMesh);
    if (sideTwo) turn_over(doc.m_workMesh);
    if (g_camSettings.FixSurfNormals == 1) FixTriangleNormals(doc.m_workMesh);
  }
  if (!sideTwo) return;
  doc.BuildModelDisplayList(LIST_MODEL_FIRST_STROKE, doc.m_workMesh);
  doc.m_minX = saved.box.minX;
  doc.m_maxX = saved.box.maxX;
  doc.m_maxY = -saved.box.minY;
  doc.m_minY = -saved.box.maxY;
  doc.m_maxZ = -saved.box.minZ;
  doc.m_minZ = -saved.box.maxZ;
  doc.m_stockRadius = saved.stockRadius;
  const double floor = g_dFloorZ, top = g_dTopZ;
  g_dFloorZ = -top;
  g_dTopZ = -floor;
}

void tear_down_side_two(CKaratoolDoc& doc, const SavedExtents& saved) {
  doc.BuildModelDisplayList(LIST_MODEL_FIRST_STROKE, doc.m_geometry);
  saved.RestoreTo(doc);
  const double floor = g_dFloorZ, top = g_dTopZ;
  g_dFloorZ = -top;
  g_dTopZ = -floor;
}

bool run_three_axis(CKaratoolDoc& doc, CalculationState& state, Run& run, const CalculationTexts& t) {
  g_nPassNumber = 0;
  bool ok = true;
  const int last = std::min(doc.m_nMeshOps, kMeshOpSlots - 1);
  auto is_pass = [&](int n) { return record(doc, n).type == MESHOP_TOOL1 || record(doc, n).type == MESHOP_TOOL2; };
  KeptCopy kept = kNoCopy;
  for (int n = 1; n <= last && ok; ++n) {
    const int type = record(doc, n).type;
    if (!is_pass(n)) continue;
    const bool rough = type == MESHOP_TOOL1;
    const bool sideTwo = is_side_two(type, n);
    int next = n + 1;
    while (next <= last && !is_pass(next)) ++next;
    const KeptCopy side = sideTwo ? kSideTwoCopy : kSideOneCopy;
    const bool keep = next <= last &&
                      copy_serves(side, is_side_two(record(doc, next).type, next) ? kSideTwoCopy : kSideOneCopy);
    const PassRun& row = pass_run(type);
    const std::string_view caption = t.*(sideTwo ? row.secondCaption : row.caption);
    MeshOperation& slot = doc.*row.slot;
    ok = run.pass(
        n, slot, caption, row.trim,
        [&](const MeshPassInput& in) -> char {
          set_up_side(doc, state.saved, sideTwo, kept);
          // The side's floor, as set_up_side turned it for side 2; the run's own stays.
          MeshPassInput onSide = in;
          onSide.floorZ = g_dFloorZ;
          const int passes = std::max(1, slot.passes);
          slot.levelDepth = rough ? (doc.m_maxZ - std::max(onSide.floorZ, doc.m_minZ)) / passes
                                  : (doc.m_maxZ - doc.m_minZ) / passes;
          const char done = rough ? CalcRoughPass(doc, doc.m_workMesh, nullptr, onSide)
                                  : CalcFinishPass(doc, doc.m_workMesh, nullptr, onSide);
          if (done && sideTwo) tear_down_side_two(doc, state.saved);
          return done;
        },
        keep);
    kept = ok && keep ? side : kNoCopy;
    if (ok) run.entry(n, t.*(sideTwo ? row.secondEntry : row.entry));
  }
  return ok;
}

bool run_rotary(CKaratoolDoc& doc, Run& run, const CalculationTexts& t) {
  if (g_nMachiningType == MACHINING_ROTARY) g_bNoAngleRange = 1;
  if (doc.m_nMeshOps < 1) return true;
  if (!run_kind(doc, run, 1, pass_run(MESHOP_ROTARY_TOOL1), t, false)) return false;
  if (g_bTwoTools != 1 || doc.m_nMeshOps < 2) return true;
  return run_kind(doc, run, 2, pass_run(MESHOP_ROTARY_TOOL2), t, false);
}

bool run_ring_faces(CKaratoolDoc& doc, Run& run, const CalculationTexts& t) {
  g_nPassNumber = 0;
  bool rotaryRoughed = false;
  for (int n = 1; n <= std::min(doc.m_nMeshOps, kMeshOpSlots - 1); ++n) {
    const int type = record(doc, n).type;
    if (!MeshOperationKindOf(type) || !pass_run(type).driver) continue;
    const PassRun& row = pass_run(type);
    // Rotary finishing stands alone with no rotary roughing before it, but on a partial ring.
    const bool alone = row.kind == MESHOP_ROTARY_TOOL2 && g_nRingStyle != RING_TWO_FACES_PARTIAL && !rotaryRoughed;
    if (!run_kind(doc, run, n, row, t, alone)) return false;
    if (row.kind == MESHOP_ROTARY_TOOL1) rotaryRoughed = true;
    n += row.records - 1;
  }
  return true;
}

// Turns the model (m_geometry) and compiles list 1 from it, keeping the extents and
// stock radius the document has.
void turn_model(CKaratoolDoc& doc, int axis, double degrees, int listId) {
  const SavedExtents keep = SavedExtents::Of(doc);
  RotateModel(doc.m_geometry, axis, degrees);
  doc.BuildModelDisplayList(listId, doc.m_geometry);
  keep.RestoreTo(doc);
}

int record_type(const CKaratoolDoc& doc, int n) {
  return n >= 1 && n < kMeshOpSlots ? doc.m_meshOps[static_cast<std::size_t>(n)].type : 0;
}

}  // namespace

SavedExtents SavedExtents::Of(const CKaratoolDoc& doc) { return {DocumentBox::Of(doc), doc.m_stockRadius}; }

void SavedExtents::RestoreTo(CKaratoolDoc& doc) const {
  box.RestoreTo(doc);
  doc.m_stockRadius = stockRadius;
}

SafeHeightBasis CurrentSafeHeightBasis(const CKaratoolDoc& doc, int zChoice) {
  const bool tube = g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_ROTARY_ONLY;
  return {g_camSettings.UseFixedClearHt,
          g_camSettings.FixedClearHt,
          doc.m_startDist,
          doc.m_maxZ,
          g_dFloorZ,
          tube ? g_dRotaryRadius : doc.m_stockRadius,
          g_nMachiningType,
          g_nSideMode,
          zChoice};
}

std::string ComputedSafeHeight(const SafeHeightBasis& b) {
  double h = b.startDist + (b.machiningType == MACHINING_3D ? b.maxZ : b.stockRadius);
  if (b.useFixed) {
    h = b.fixedHeight;
  } else if (b.machiningType == MACHINING_3D && b.sideMode == SIDE_ONE) {
    if (b.zChoice == 0) h = b.startDist;
    if (b.zChoice == 1) h = b.startDist + (b.maxZ - b.floorZ);
  }
  return win::format("%.4f", h);
}

const std::string& SafeHeightField::Refresh(const SafeHeightBasis& basis, const std::string& shown) {
  if (shown != text_) {
    text_ = shown;
    typed_ = true;
  }
  if (!(typed_ && basis_ && *basis_ == basis)) {
    text_ = ComputedSafeHeight(basis);
    typed_ = false;
  }
  basis_ = basis;
  return text_;
}

void SafeHeightField::Set(const SafeHeightBasis& basis, std::string text) {
  text_ = std::move(text);
  basis_ = basis;
  typed_ = false;
}

void ResetCalculationStep(CalculationState& state) {
  state.entries.assign(1, std::string(kHideToolpath));
  state.selected = 0;
  state.comboEnabled = false;
  state.nextEnabled = false;
}

bool CalculationRunning() { return g_running; }

bool RunCalculation(CKaratoolDoc& doc, const CalculationInputs& inputs, CalculationState& state,
                    const CalculationTexts& texts) {
  if (g_running) return false;
  RunningMark running(texts.pass);
  g_bDuplicateSide = inputs.duplicateSide ? 1 : 0;
  if (g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL) {
    g_dRotaryStartAngle = number(inputs.startAngle);
    g_dRotaryEndAngle = number(inputs.endAngle);
    g_bNoAngleRange = 0;
    g_dRotaryRadius = number(inputs.tableRadius);
  } else {
    // The whole turn: an earlier partial ring's window must not shift the A axis of
    // the NC file (its writer adds the start angle).
    g_bNoAngleRange = 1;
    g_dRotaryStartAngle = 0.0;
    g_dRotaryEndAngle = 0.0;
  }
  doc.m_clearanceZ = number(inputs.safeHeight);
  doc.m_nToolpathList = 0;
  state.entries.assign(1, std::string(texts.hideAtStart));
  state.selected = 0;
  state.extentsSaved = true;
  state.saved = SavedExtents::Of(doc);
  free_record_paths(doc);
  DeleteToolpathDisplayLists();

  ViewUpdatesHeld viewHeld;
  Run run(doc, state);
  bool ok = false;
  if (g_nMachiningType == MACHINING_3D)
    ok = run_three_axis(doc, state, run, texts);
  else if (g_nMachiningType == MACHINING_ROTARY || g_nRingStyle == RING_ROTARY_ONLY)
    ok = run_rotary(doc, run, texts);
  else
    ok = run_ring_faces(doc, run, texts);
  ok = ok && run.passes() > 0;
  viewHeld.release();
  if (!ok) {
    doc.m_nToolpathList = 0;
    doc.m_bShowToolpath = 0;
    state.entries.assign(1, std::string(g_nMachiningType == MACHINING_3D ? texts.hideAfterThreeAxisFailure
                                                                         : texts.hideAfterFailure));
    state.selected = 0;
    g_nPassNumber = 0;
  }
  state.comboEnabled = ok;
  state.nextEnabled = ok;
  state.calculateEnabled = !ok;
  // Computed passes are work the document has not saved yet.
  if (ok) doc.SetModifiedFlag();
  // A pass that cuts nothing is no success to keep quiet about: the NC step would
  // write a program that only changes tools.
  if (const std::vector<std::string> empty = EmptyPassNames(doc); ok && !empty.empty()) {
    std::string names;
    for (const std::string& name : empty) names += name + "\n";
    names.pop_back();
    win::message_box(win::format(std::string(texts.emptyPasses).c_str(), names.c_str()), {},
                     win::MB_OK | win::MB_ICONWARNING);
  }
  // The last pass may have left the view showing the model turned for it, with the
  // stock: the view shows what the combo says, as if its entry had been chosen.
  if (ok)
    SelectToolpathEntry(doc, state, state.selected);
  else
    GetDocumentHooks().update_all_views();
  return ok;
}

void SelectToolpathEntry(CKaratoolDoc& doc, CalculationState& state, int entry) {
  doc.m_bShowStock = 0;
  const int previous = doc.m_nToolpathList > 0 ? ToolpathSlot(doc.m_nToolpathList) : 0;
  const int prevType = record_type(doc, previous);
  const bool ring = g_nMachiningType == MACHINING_RING &&
                    (g_nRingStyle == RING_TWO_FACES_PARTIAL || g_nRingStyle == RING_TWO_FACES_FULL);
  state.selected = entry;
  if (entry <= 0) {
    doc.m_bShowToolpath = 0;
    doc.m_nToolpathList = 0;
    if (previous > 0 && is_side_two(prevType, previous))
      turn_model(doc, kAxisX, -180.0, LIST_MODEL);
    else if (previous > 0 && IsFacePass(prevType))
      turn_model(doc, kAxisY, -90.0, LIST_MODEL_FIRST_STROKE);
  } else if (g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_FRONT_BACK) {
    if (previous > 0 && is_side_two(prevType, previous)) turn_model(doc, kAxisX, -180.0, LIST_MODEL);
    if (is_side_two(record_type(doc, entry), entry)) turn_model(doc, kAxisX, 180.0, LIST_MODEL);
    doc.m_bShowToolpath = 1;
    doc.m_nToolpathList = ToolpathListId(entry);
  } else if (ring) {
    const SavedExtents keep = SavedExtents::Of(doc);
    const bool face = IsFacePass(record_type(doc, entry));
    if (previous > 0 && IsFacePass(prevType)) RotateModel(doc.m_geometry, kAxisY, -90.0);
    if (face) RotateModel(doc.m_geometry, kAxisY, 90.0);
    doc.m_bShowToolpath = 1;
    doc.m_nToolpathList = ToolpathListId(entry);
    doc.BuildModelDisplayList(face ? LIST_MODEL : LIST_MODEL_FIRST_STROKE, doc.m_geometry);
    keep.RestoreTo(doc);
  } else {
    doc.m_bShowToolpath = 1;
    doc.m_nToolpathList = ToolpathListId(entry);
  }
  GetDocumentHooks().update_all_views();
}

void CalculationBack(CKaratoolDoc& doc, CalculationState& state) {
  state.entries.assign(1, std::string(kHideToolpathItalian));
  state.comboEnabled = false;
  DeleteToolpathDisplayLists();
  SelectToolpathEntry(doc, state, 0);
  if (state.extentsSaved) {
    state.saved.RestoreTo(doc);
    state.extentsSaved = false;
  }
  RemoveRecordsOnBack(doc, STEP_CALCULATION);
  state.calculateEnabled = true;
  state.nextEnabled = false;
  doc.m_bShowToolpath = 0;
  doc.m_bShowModel = 1;
  GetDocumentHooks().update_all_views();
}

void TakeZOrigin(const CKaratoolDoc& doc, int zChoice) {
  if (g_nMachiningType != MACHINING_3D || g_nSideMode != SIDE_ONE) return;
  g_dZOrigin = zChoice == 0 ? doc.m_maxZ : zChoice == 1 ? g_dFloorZ : 0.0;
}

std::vector<std::string> EmptyPassNames(const CKaratoolDoc& doc) {
  std::vector<std::string> names;
  for (int n = 1; n <= std::min(g_nPassNumber, kMeshOpSlots - 1); ++n) {
    const MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(n)];
    // A side the user chose not to rough has no toolpath at all.
    if (op.points && !PassHasCuttingMoves(op)) names.push_back(op.name);
  }
  return names;
}

std::vector<std::string> ComputedPassNames(const CKaratoolDoc& doc) {
  std::vector<std::string> names;
  for (int n = 1; n <= std::min(g_nPassNumber, kMeshOpSlots - 1); ++n)
    names.push_back(doc.m_meshOps[static_cast<std::size_t>(n)].name);
  return names;
}

}  // namespace wizard
