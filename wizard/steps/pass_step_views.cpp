// Steps 13, 12, 9 and 10: the tool steps, the calculation and the NC files.
#include <algorithm>

#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/ui/services.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/progress.h"
#include "post/macro.h"
#include "wizard/mesh_records.h"
#include "wizard/step_graph.h"
#include "wizard/step_views.h"
#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/step_form_ids.h"
#include "wizard/stock_steps.h"

// Takes the wizard from the choice of tools through the calculation to the NC files. Each view
// binds its controls to members in its constructor; handlers read the form with update_data(true),
// let the functions of namespace wizard work on that state and the document, then write it back
// with update_data(false) or Show(). Next on a tool step appends machining records and prepares a
// later view through its global pointer before GoTo; Back on a tool step removes records. Next and
// Back do nothing while a calculation runs.
PassStepDialogs g_passStepDialogs;

namespace {

// Dereferences the global unchecked, so a document must exist before any handler or initialisation
// that uses it.
CKaratoolDoc& doc() { return *g_pDoc; }

void say(const MessageText& message) { win::message_box(message.text, {}, win::MB_OK); }

using namespace step_ids::tool;
using namespace step_ids::calculation;
using namespace step_ids::nc_files;
// These stay disabled until EnableToolGroup(1). kSelect1 is left out because it is the button that
// starts the choice.
constexpr int kFirstToolControls[] = {kGrade1Group,  kDescription1, kGrade1,         kGrade1Medium,
                                      kGrade1Coarse, kGrade1Custom, kStepover1Label, kStepover1,
                                      kPasses,       kPassesLabel,  kAllowanceLabel, kAllowance};
// Unlike the first list, this one holds its own group, kTool2Group. kSelect2 is not in it, so
// callers must switch that button themselves.
constexpr int kSecondToolControls[] = {kGrade2Group,  kTool2Group,   kDescription2,   kGrade2,   kGrade2Medium,
                                       kGrade2Coarse, kGrade2Custom, kStepover2Label, kStepover2};

// The bitmaps: the rotary set-up beside the angle fields, safe height beside its field,
// Z zero in its group, the post processor beside the NC files step's machine list.
constexpr int kRotarySetUpBitmap = 276, kSafeHeightBitmap = 239, kZZeroBitmap = 229, kPostBitmap = 238;
constexpr int kHiddenChecks[] = {kRoughing, kFinishing, kRotaryFinishing};

}  // namespace

// ---- Tool steps ------------------------------------------------------------------------------

CToolStepView::CToolStepView(int step, int form, wizard::ToolStepFields defaults)
    : CStepView(step, form), m_fields(std::move(defaults)) {
  // The title is not exchanged: other steps write it into the control.
  set_exchange([this](ui::DataExchange& dx) {
    // toolCount is the index of the pressed radio, not a number of tools: 0 means one tool, 1
    // means two.
    dx.radio(kOneTool, m_fields.toolCount);
    dx.text(kDescription1, m_fields.tool1Description);
    dx.text(kStepover1, m_fields.stepover1);
    dx.text(kStepover2, m_fields.stepover2);
    dx.text(kDescription2, m_fields.tool2Description);
    dx.radio(kGrade1, m_fields.grade1);
    dx.radio(kGrade2, m_fields.grade2);
    dx.text(kAllowance, m_fields.stockAllowance);
    dx.text(kPasses, m_fields.passes);
  });
  on_init([this] {
    if (!m_fields.title.empty()) set_text(IDC_STEP_TITLE, m_fields.title);
    // Emptied first so that a second initialisation does not list the numbers twice.
    clear_items(kPasses);
    for (const char* n : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) add_item(kPasses, n);
  });
  on_click(kSelect1, [this] { OnSelectTool(1); });
  on_click(kSelect2, [this] { OnSelectTool(2); });
  // Relies on each tool's four grade ids being consecutive: 6018 + 3 = 6021 is kGrade1Custom and
  // 6028 + 3 = 6031 is kGrade2Custom.
  for (int g = 0; g < 4; ++g) {
    on_click(kGrade1 + g, [this, g] { OnGrade(1, g); });
    on_click(kGrade2 + g, [this, g] { OnGrade(2, g); });
  }
  on_click(kOneTool, [this] { OnOneTool(); });
  on_click(kTwoTools, [this] { OnTwoTools(); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [this] { OnBack(); });
}

// Leaves the tools' own controls disabled until a tool is chosen. A full two-faced ring offers a
// single tool, so the count choice, the second tool, the allowance and the passes are hidden
// rather than disabled.
void CToolStepView::OnInitialUpdate() {
  wizard::InitToolStep(m_fields);
  if (has_control(kPasses)) set_selection(kPasses, 0);
  const bool fullRing = g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_FULL;
  if (!fullRing) {
    enable(kSelect2, false);
    show(kAllowanceLabel, false);
    show(kAllowance, false);
    enable(kTool1Group, true);
    for (int id : kFirstToolControls) enable(id, false);
    for (int id : kSecondToolControls) enable(id, false);
    enable(kSelect2, false);
    if (g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL) g_bNoAngleRange = 0;
  } else {
    for (int id : {kOneTool, kTwoTools, kCountGroup, kTool1Group, kSelect2, kAllowanceLabel, kAllowance, kPasses,
                   kPassesLabel, kTool2Group})
      show(id, false);
    for (int id : kFirstToolControls) enable(id, false);
    for (int id : kSecondToolControls) show(id, false);
  }
  // Comes last so that the controls end up showing m_fields as InitToolStep left them.
  update_data(false);
}

// Works on the fields and the document's slots only; the controls keep their old text until the
// next update_data(false).
void CToolStepView::OnNewDocument() { wizard::ForgetTools(m_fields, Slots()); }

// Reads the grade and tool count from m_fields, so those must be current before the call. It
// changes only which controls can be used or seen; the caller shows the values with
// update_data(false).
void CToolStepView::EnableToolGroup(int tool) {
  if (tool == 1) {
    for (int id : {kGrade1Group, kTool1Group, kDescription1, kGrade1, kGrade1Medium, kGrade1Coarse, kGrade1Custom})
      enable(id, true);
    // The stepover can be typed only under GRADE_USER; under other grades the field is locked.
    enable(kStepover1, m_fields.grade1 == wizard::GRADE_USER);
    enable(kStepover1Label, m_fields.grade1 == wizard::GRADE_USER);
    enable(kPasses, true);
    enable(kPassesLabel, true);
    // The allowance goes with a pair of tools: toolCount 1 shows and enables it, 0 hides and
    // disables it.
    const bool two = m_fields.toolCount == 1;
    for (int id : {kAllowanceLabel, kAllowance}) {
      show(id, two);
      enable(id, two);
    }
  } else {
    for (int id : {kGrade2Group, kTool2Group, kDescription2, kGrade2, kGrade2Medium, kGrade2Coarse, kGrade2Custom})
      enable(id, true);
    enable(kStepover2, m_fields.grade2 == wizard::GRADE_USER);
    enable(kStepover2Label, m_fields.grade2 == wizard::GRADE_USER);
  }
}

void CToolStepView::OnSelectTool(int tool) {
  if (wizard::CalculationRunning()) return;
  // Read before the dialog opens, so that the update_data(false) at the end does not overwrite
  // what was typed with older values.
  update_data(true);
  if (!g_passStepDialogs.chooseTool || !g_passStepDialogs.chooseTool(this)) return;
  // TakeTool works on m_fields, which EnableToolGroup then reads, so the two must stay in this
  // order.
  wizard::TakeTool(m_fields, tool, g_currentTool, Slots());
  EnableToolGroup(tool);
  update_data(false);
}

void CToolStepView::OnGrade(int tool, int grade) {
  update_data(true);
  wizard::ChooseGrade(m_fields, tool, grade);
  const bool user = grade == wizard::GRADE_USER;
  enable(tool == 1 ? kStepover1 : kStepover2, user);
  enable(tool == 1 ? kStepover1Label : kStepover2Label, user);
  update_data(false);
}

// The second tool's controls are disabled but stay visible, while the allowance disappears.
void CToolStepView::OnOneTool() {
  update_data(true);
  wizard::ChooseOneTool(m_fields);
  for (int id : kSecondToolControls) enable(id, false);
  enable(kSelect2, false);
  for (int id : {kAllowanceLabel, kAllowance}) {
    show(id, false);
    enable(id, false);
  }
  update_data(false);
}

// Opens only the second group and its select button. The description and grades of that tool wait
// for EnableToolGroup(2), which runs once a tool has been picked.
void CToolStepView::OnTwoTools() {
  update_data(true);
  wizard::ChooseTwoTools(m_fields);
  enable(kTool2Group, true);
  enable(kSelect2, true);
  for (int id : {kAllowanceLabel, kAllowance}) {
    show(id, true);
    enable(id, !m_fields.tool1Description.empty());
  }
  update_data(false);
}

// Tests the fields by themselves first, then against the step's tool slots. The first failure
// shows its message and ends the check, so at most one message appears. Both OnNext methods call
// this before they append records.
bool CToolStepView::CheckNext() {
  update_data(true);
  if (const auto refused = wizard::CheckToolStepNext(m_fields)) {
    say(*refused);
    return false;
  }
  if (const auto outOfBounds = wizard::CheckToolStepBounds(m_fields, Slots(), kKaratoolWizard)) {
    win::message_box(*outOfBounds, {}, win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  return true;
}

CSideLRFaceTool::CSideLRFaceTool() : CToolStepView(13, step_ids::kRingToolForm, wizard::FaceToolStepDefaults()) {
  on_click(kRoughingDialog, [this] { OnRoughing(); });
}

void CSideLRFaceTool::OnInitialUpdate() {
  CToolStepView::OnInitialUpdate();
  show(kRoughingDialog, true);
}

void CSideLRFaceTool::OnRoughing() {
  if (wizard::CalculationRunning() || !g_wizardDialogs.roughing) return;
  g_wizardDialogs.roughing(this);
}

// The reference leads into the document, so a tool written through it lands in m_faceTool, apart
// from the rotary step's m_rotaryTool.
CToolStepView::ToolSlots& CSideLRFaceTool::Slots() { return doc().m_faceTool; }

void CSideLRFaceTool::OnNext() {
  if (wizard::CalculationRunning() || !CheckNext()) return;
  CSideODTool* rotary = g_pSideODTool;
  // Keeps the call below valid when there is no rotary view; whatever is written to it is dropped
  // on return.
  wizard::ToolStepFields ignored;
  if (wizard::AppendFaceRecords(doc(), m_fields, rotary ? rotary->m_fields : ignored) == 0) {
    say(wizard::kRecordsFull);
    return;
  }
  if (rotary) {
    // The rotary step is made ready from here, before it is shown. Its second tool opens only when
    // two tools were chosen for a partial ring.
    rotary->EnableToolGroup(1);
    if (m_fields.toolCount == 1 && g_nRingStyle == RING_TWO_FACES_PARTIAL) {
      rotary->EnableToolGroup(2);
      rotary->enable(kTool2Group, true);
      rotary->enable(kSelect2, true);
    }
    // Must follow EnableToolGroup(1), which shows the allowance again when the rotary step's own
    // toolCount is 1.
    for (int id : {kAllowanceLabel, kAllowance}) {
      rotary->show(id, false);
      rotary->enable(id, false);
    }
    // Needs its own call: the exchange leaves the title out, so update_data(false) would not write
    // it.
    rotary->set_text(IDC_STEP_TITLE, rotary->m_fields.title);
    rotary->update_data(false);
  }
  if (g_pSideBar10) {
    // CSideBar9::OnNext replaces this title only for MACHINING_3D, so it lasts through step 9 for
    // a ring.
    g_pSideBar10->m_strTitle = kTitleNcAfterFaces;
    g_pSideBar10->update_data(false);
  }
  GoTo(STEP_TOOLS);
}

void CSideLRFaceTool::OnBack() {
  if (wizard::CalculationRunning()) return;
  RemoveRecordsOnBack(doc(), STEP_FACE_TOOLS);
  if (TwoSidedRing()) {
    // Kept across the turn and the rebuild, so that RingStockApply starts from the radius that
    // held before them.
    const double radius = doc().m_stockRadius;
    RotateModel(doc().m_geometry, 1, 90.0);
    // Built after the turn because the list is made from the geometry as it stands at this call.
    doc().BuildModelDisplayList(LIST_MODEL, doc().m_geometry);
    doc().m_stockRadius = radius;
    RingStockApply(doc(), g_stepForms.ring);
  }
  GoTo(BackStep(STEP_FACE_TOOLS));
}

CSideODTool::CSideODTool() : CToolStepView(12, step_ids::kToolForm, wizard::RotaryToolStepDefaults()) {
  g_pSideODTool = this;
}

CToolStepView::ToolSlots& CSideODTool::Slots() { return doc().m_rotaryTool; }

void CSideODTool::OnNext() {
  if (wizard::CalculationRunning() || !CheckNext()) return;
  // Records are appended only for the two radio positions, 0 and 1. A result of 0 is reported as a
  // full table and the step stays.
  if ((m_fields.toolCount == 0 || m_fields.toolCount == 1) && wizard::AppendRotaryRecords(doc(), m_fields) == 0) {
    say(wizard::kRecordsFull);
    return;
  }
  // Asked for after the append, so the layout is worked out from a document that already has the
  // new records.
  if (g_pSideBar9) g_pSideBar9->TakeLayout(wizard::CalculationLayoutAfterTools(doc()));
  GoTo(STEP_CALCULATION);
}

void CSideODTool::OnBack() {
  if (wizard::CalculationRunning()) return;
  RemoveRecordsOnBack(doc(), STEP_TOOLS);
  GoTo(BackStep(STEP_TOOLS));
}

// ---- Calculation -------------------------------------------------------------------------------

CSideBar9::CSideBar9() : CStepView(STEP_CALCULATION, step_ids::kCalculationForm) {
  g_pSideBar9 = this;
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_STEP_TITLE, m_strTitle);
    dx.text(kSafeHeight, m_strSafeHeight);
    dx.text(kMargin, m_strMargin);
    dx.radio(kZZeroTop, m_nZZero);
    dx.text(kStartAngle, m_strStartAngle);
    dx.text(kEndAngle, m_strEndAngle);
    dx.text(kTableRadius, m_strTableRadius);
    dx.check(kDuplicate, m_bDuplicate);
    dx.check(kSimulation, m_bSimulation);
    dx.check(kShowModel, m_bModel);
  });
  // The radio ids are not consecutive (377, 378, 380), so the handlers go through kZZeroRadios and
  // pass on the index; k = 2 is kZZeroModel.
  for (int k = 0; k < 3; ++k) on_click(kZZeroRadios[k], [this, k] { OnZZero(k); });
  on_click(kCalculate, [this] { OnCalculate(); });
  on_click(kRotaryDialog, [this] { OnRotary(); });
  on_sel_change(kToolpaths, [this] { OnToolpath(); });
  on_click(kSimulation, [this] { OnShowSimulation(); });
  on_click(kShowModel, [this] { OnShowModel(); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [this] { OnBack(); });
}

// The combo is refilled before its row is selected, as the index refers to the new entries. The
// closing update_data(false) replaces any text typed since the last update_data(true) with the
// members' values.
void CSideBar9::Show() {
  clear_items(kToolpaths);
  for (const std::string& e : m_state.entries) add_item(kToolpaths, e);
  set_selection(kToolpaths, m_state.selected);
  enable(kToolpaths, m_state.comboEnabled);
  enable(IDC_STEP_NEXT, m_state.nextEnabled);
  enable(kCalculate, m_state.calculateEnabled);
  update_data(false);
}

void CSideBar9::OnInitialUpdate() {
  set_picture(kTablePicture, kRotarySetUpBitmap);
  set_picture(kSafeHeightIcon, kSafeHeightBitmap);
  set_picture(kZZeroIcon, kZZeroBitmap);
  m_nZZero = 0;
  m_strSafeHeight = win::format("%.4f", doc().m_startDist);
  // Stores the height with the basis it belongs to, so that a later Refresh can tell it from a
  // typed one.
  m_safeHeight.Set(wizard::CurrentSafeHeightBasis(doc(), 0), m_strSafeHeight);
  // The top of the model; a new document has none, and the extents of the model that
  // went must not shift the next one's NC.
  g_dZOrigin = doc().m_geometry.empty() ? 0.0 : doc().m_maxZ;
  m_bSimulation = 0;
  show(kUnwrap, false);
  wizard::ResetCalculationStep(m_state);
  m_strMargin = win::format("%.4f", g_camSettings.RotaryOffset);
  Show();
}

void CSideBar9::OnStepShown() {
  update_data(true);
  // Set after update_data(true), which would otherwise put the control's old text back into the
  // member.
  m_strMargin = win::format("%.4f", g_camSettings.RotaryOffset);
  const bool oneSide = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE;
  // The choice of Z zero is open only for 3-D milling from one side.
  for (int id : kZZeroRadios) enable(id, oneSide);
  const wizard::SafeHeightBasis basis = wizard::CurrentSafeHeightBasis(doc(), m_nZZero);
  // A height the stock steps wrote is the program's, not one the user typed.
  if (g_stepForms.calculation.safeHeight != m_strWrittenHeight) {
    // Reached when the shared text changed since this view last wrote it: after writing 5.0000,
    // finding 8.0000 there makes 8.0000 the new height.
    m_strSafeHeight = g_stepForms.calculation.safeHeight;
    m_safeHeight.Set(basis, m_strSafeHeight);
  }
  m_strSafeHeight = m_safeHeight.Refresh(basis, m_strSafeHeight);
  // Both copies get the same text, so the next visit finds a difference only if something else
  // wrote the shared field in between.
  g_stepForms.calculation.safeHeight = m_strWrittenHeight = m_strSafeHeight;
  if (oneSide && !g_camSettings.UseFixedClearHt) wizard::TakeZOrigin(doc(), m_nZZero);
  Show();
}

void CSideBar9::NewModel() {
  wizard::ResetCalculationStep(m_state);
  // Follows the reset, so that nothing the reset does to the state can undo the enabling.
  m_state.calculateEnabled = true;
  for (int id : kHiddenChecks) enable(id, true);
  Show();
}

void CSideBar9::TakeLayout(const wizard::CalculationStepLayout& layout) {
  m_strTitle = layout.title;
  for (int id : kZZeroControls) show(id, layout.showZZero);
  show(kMarginLabel, layout.showMargin);
  show(kMargin, layout.showMargin);
  for (int id : kHiddenChecks) show(id, false);
  // Show() is not needed here, because the layout touches neither the combo's entries nor the
  // button states.
  update_data(false);
}

void CSideBar9::OnZZero(int choice) {
  if (wizard::CalculationRunning()) return;
  update_data(true);
  m_nZZero = choice;
  const wizard::SafeHeightBasis basis = wizard::CurrentSafeHeightBasis(doc(), choice);
  // A new Z zero discards even a typed height: the value is computed afresh and stored with its
  // basis as the program's own.
  m_strSafeHeight = wizard::ComputedSafeHeight(basis);
  m_safeHeight.Set(basis, m_strSafeHeight);
  // Parsed from the text, so that the document holds the number the field shows.
  doc().m_clearanceZ = win::parse_double(m_strSafeHeight);
  wizard::TakeZOrigin(doc(), choice);
  update_data(false);
}

void CSideBar9::OnCalculate() {
  if (wizard::CalculationRunning()) return;
  update_data(true);
  // A typed height stays: it is what the user asked for.
  m_strSafeHeight = m_safeHeight.Refresh(wizard::CurrentSafeHeightBasis(doc(), m_nZZero), m_strSafeHeight);
  wizard::CalculationInputs in{m_strSafeHeight, m_bDuplicate != 0, m_strStartAngle, m_strEndAngle, m_strTableRadius};
  // Lives until the method returns, so it covers both the calculation and the refilling of the
  // combo.
  ui::WaitCursor wait;
  wizard::RunCalculation(doc(), in, m_state);
  // Runs whatever the outcome, since m_state carries the entries and button states to display.
  Show();
}

void CSideBar9::OnRotary() {
  if (wizard::CalculationRunning() || !g_wizardDialogs.rotary) return;
  update_data(true);
  // The dialog opens with the range and radius the fields hold, as "Calcolo" would
  // take them, and its OK writes them back into the fields.
  g_dRotaryStartAngle = win::parse_double(m_strStartAngle);
  g_dRotaryEndAngle = win::parse_double(m_strEndAngle);
  g_dRotaryRadius = win::parse_double(m_strTableRadius);
  // Like the three values above, this is written before the dialog opens and stays so after a
  // Cancel; only the fields keep their text.
  g_bNoAngleRange = 0;
  if (!g_wizardDialogs.rotary(this)) return;
  // The text takes four decimals even if the angle was left alone: -60.0 comes back as -60.0000.
  m_strStartAngle = win::format("%.4f", g_dRotaryStartAngle);
  m_strEndAngle = win::format("%.4f", g_dRotaryEndAngle);
  m_strTableRadius = win::format("%.4f", g_dRotaryRadius);
  update_data(false);
}

void CSideBar9::OnToolpath() {
  update_data(true);
  // A negative row, meaning nothing is selected, is taken as row 0.
  wizard::SelectToolpathEntry(doc(), m_state, std::max(0, selection(kToolpaths)));
}

void CSideBar9::OnShowSimulation() {
  update_data(true);
  // Stored in the document before the views are updated, so that the redraw can see it.
  doc().m_bShowSimulation = static_cast<std::uint8_t>(m_bSimulation);
  GetDocumentHooks().update_all_views();
}

void CSideBar9::OnShowModel() {
  update_data(true);
  doc().m_bShowModel = static_cast<std::uint8_t>(m_bModel);
  GetDocumentHooks().update_all_views();
}

void CSideBar9::OnNext() {
  if (wizard::CalculationRunning()) return;
  update_data(true);
  if (CSideBar10* ten = g_pSideBar10) {
    ten->enable(kRoughAndFinish, false);
    // For a ring the control is left as it is; only the types below MACHINING_RING lose it.
    if (g_nMachiningType < MACHINING_RING) ten->enable(kFacesAndCore, false);
    if (g_nMachiningType == MACHINING_3D) ten->m_strTitle = kTitleNc7;
    ten->SetPasses(wizard::ComputedPassNames(doc()));
  }
  // Taken again so that the origin matches the radio just read, even where OnStepShown left it
  // alone because of UseFixedClearHt or a job that is not one-sided.
  wizard::TakeZOrigin(doc(), m_nZZero);
  GoTo(STEP_NC_FILES);
}

void CSideBar9::OnBack() {
  if (wizard::CalculationRunning()) return;
  // Step 10 lists passes of the calculation being left, so its lists are emptied before the step
  // changes.
  if (g_pSideBar10) g_pSideBar10->ClearLists();
  wizard::CalculationBack(doc(), m_state);
  Show();
  GoTo(BackStep(STEP_CALCULATION));
}

// ---- NC files ---------------------------------------------------------------------------------

CSideBar10::CSideBar10() : CStepView(STEP_NC_FILES, step_ids::kNcFilesForm) {
  g_pSideBar10 = this;
  set_exchange([this](ui::DataExchange& dx) { dx.text(IDC_STEP_TITLE, m_strTitle); });
  on_sel_change(kPassList, [this] { OnPassSelection(); });
  // Keeps m_state level with the control, because Show() selects the machine again from m_state.
  on_sel_change(kMachine, [this] { m_state.machine = selection(kMachine); });
  on_sel_change(kCreatedList, [this] { m_state.createdSelection = selection(kCreatedList); });
  on_click(kCreate, [this] { OnCreate(); });
  on_click(kEdit, [this] { OnEdit(); });
  on_click(kTime, [this] { OnTime(); });
  on_click(IDC_STEP_BACK, [this] { OnBack(); });
}

void CSideBar10::Show() {
  clear_items(kMachine);
  for (const std::string& m : m_state.machines) add_item(kMachine, m);
  set_selection(kMachine, m_state.machine);
  // Read before the list is cleared, which loses the selection. Rows are restored by index if they
  // still exist: with rows 0 and 4 chosen and three passes left, only row 0 is selected again.
  const std::vector<int> chosen = selected_items(kPassList);
  clear_items(kPassList);
  for (const std::string& p : m_state.passes) add_item(kPassList, p);
  for (int row : chosen)
    if (row < item_count(kPassList)) set_selected(kPassList, row, true);
  clear_items(kCreatedList);
  for (const CreatedNcFiles::Row& r : m_state.created.rows()) add_item(kCreatedList, r.text);
  set_selection(kCreatedList, m_state.createdSelection);
  enable(kCreate, m_state.createEnabled);
  enable(kCreatedList, m_state.createdEnabled);
  enable(kEdit, m_state.createdEnabled);
  enable(kTime, m_state.timeEnabled);
  update_data(false);
}

void CSideBar10::OnInitialUpdate() {
  set_picture(kPostIcon, kPostBitmap);
  wizard::FillMachineList(m_state);
  Show();
}

void CSideBar10::SetPasses(std::vector<std::string> names) {
  // Emptied before Show() runs, so that it finds no chosen rows and does not carry an old
  // selection over to the new names.
  clear_items(kPassList);
  wizard::SetComputedPasses(m_state, std::move(names));
  wizard::ProposeMachine(m_state, doc());
  Show();
}

void CSideBar10::ClearLists() {
  clear_items(kPassList);
  wizard::ClearNcFilesLists(m_state);
  Show();
}

void CSideBar10::OnPassSelection() {
  // State and control are set together; otherwise the next Show() would disable the button again.
  m_state.createEnabled = true;
  enable(kCreate, true);
}

void CSideBar10::OnCreate() {
  if (wizard::CalculationRunning()) return;
  // The job list holds the passes of the document until the file is written: a later
  // start's model waits until then, as during any long task.
  const LongTaskScope task;
  update_data(true);
  // A negative index means no machine is selected, and the name is then empty.
  const std::string machine = m_state.machine >= 0 ? wizard::SelectedMachine(m_state) : std::string();
  wizard::ChosenJobs chosen = wizard::JobsOfSelectedRows(doc(), selected_items(kPassList));
  // Leaves before the macro is loaded, so there is nothing to free on this path.
  if (chosen.refused) return;
  wizard::LoadMachineMacro(machine);
  if (!g_passStepDialogs.postJobs || !g_passStepDialogs.postJobs(chosen.jobs)) {
    // Frees the macro loaded just above when the dialog is missing or cancelled. After OK it stays
    // loaded for WriteNcFile.
    FreeMacroProgram();
    return;
  }
  wizard::WriteNcFile(doc(), m_state, chosen.jobs, machine);
  Show();
}

void CSideBar10::OnEdit() {
  update_data(true);
  // Read from the control again, so that the file edited is the row selected now, even if no
  // selection event came first.
  m_state.createdSelection = selection(kCreatedList);
  wizard::EditCreatedFile(m_state);
}

void CSideBar10::OnTime() {
  update_data(true);
  m_state.createdSelection = selection(kCreatedList);
  wizard::EstimateCreatedFile(m_state);
}

void CSideBar10::OnBack() {
  if (wizard::CalculationRunning()) return;
  // Nothing is cleared here; the lists stay until step 9's Next or Back, or step 1's Next,
  // replaces or empties them.
  GoTo(STEP_CALCULATION);
}
