/*
 * Runs the pocket dialog and its entry and exit sub-dialogs, which share g_machiningParams as
 * their working set. The pocket dialog resets part of that set when constructed, shows it on
 * opening, and on OK checks the input, stores the fields and saves the set as a pocket operation.
 * The sub-dialogs write the chosen method into the set at the moment of the click, so their Cancel
 * has to put the old method back, while their numeric fields are stored on OK. Tables indexed by
 * method supply the names, pictures and enabled controls for both sub-dialogs.
 */
#include "app/dialogs/pocket_dialogs.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "model/document.h"
#include "model/entry_method.h"
#include "model/operation_params.h"
#include "platform/ui/services.h"

using namespace operation_dialog;

namespace {

// The entry methods by radio button (kEntryRadioMethods' order): name, the controls
// enabled besides the radios, picture.
struct EntryLook {
  const char* name;
  std::initializer_list<int> enabled;
  int picture;
};
// The position in this table is the radio index, not the stored EntryMethod code;
// EntryRadioFromMethod and EntryMethodFromRadio translate between the two.
const std::array<EntryLook, 6> kEntryLooks{{
    {"Plunge", {}, 180},
    {"Pre-Drilled Hole", {entry_dialog::kHoleGroup, entry_dialog::kHoleTool, entry_dialog::kSelectHole}, 183},
    {"Curves Ramp", {entry_dialog::kHelixRadiusLabel, entry_dialog::kHelixRadius}, 181},
    {"Straight Ramp", {entry_dialog::kRampAngleLabel, entry_dialog::kRampAngle}, 182},
    {"Helix",
     {entry_dialog::kRampAngleLabel, entry_dialog::kRampAngle, entry_dialog::kHelixRadiusLabel,
      entry_dialog::kHelixRadius},
     184},
    {"Open Side",
     {entry_dialog::kOpenSideGroup, entry_dialog::kOpenSideXLabel, entry_dialog::kOpenSideYLabel,
      entry_dialog::kOpenSideX, entry_dialog::kOpenSideY},
     185},
}};
// The controls that show_look switches on or off. An id listed in kEntryLooks but left out here
// would never change state when the method changes.
constexpr int kEntryControls[] = {entry_dialog::kRampAngleLabel,   entry_dialog::kRampAngle,
                                  entry_dialog::kHelixRadiusLabel, entry_dialog::kHelixRadius,
                                  entry_dialog::kSelectHole,       entry_dialog::kOpenSideX,
                                  entry_dialog::kOpenSideY,        entry_dialog::kHoleTool,
                                  entry_dialog::kHoleGroup,        entry_dialog::kOpenSideGroup,
                                  entry_dialog::kOpenSideXLabel,   entry_dialog::kOpenSideYLabel};

// The exit methods 0 to 2.
const std::array<EntryLook, 3> kExitLooks{{
    {"Straight Up", {}, 188},
    {"Arc Tangent from Wall",
     {exit_dialog::kRadiusLabel, exit_dialog::kRadius, exit_dialog::kLiftLabel, exit_dialog::kLift},
     189},
    {"Perpendicular from Wall", {exit_dialog::kLiftLabel, exit_dialog::kLift}, 187},
}};
constexpr int kExitControls[] = {exit_dialog::kRadiusLabel, exit_dialog::kRadius, exit_dialog::kLift,
                                 exit_dialog::kLiftLabel};

// Walks the full control list, so what the previous method enabled is disabled again unless the
// new look names it too. For "Straight Ramp" the angle and its label come on and the other ten
// entry controls go off. N is deduced from the array, which lets the entry and exit lists differ
// in length.
template <std::size_t N>
void show_look(ui::Window& w, const EntryLook& look, const int (&controls)[N], CPictureButton& picture) {
  for (int id : controls) w.enable(id, std::find(look.enabled.begin(), look.enabled.end(), id) != look.enabled.end());
  picture.LoadBitmaps(look.picture);
  picture.ShowOn(w, kPicture);
}

// Keeps the index inside kExitLooks: 2 stays 2, while 3 or -1 becomes 0, "Straight Up".
int exit_index(std::int32_t code) { return code >= 0 && code < 3 ? code : 0; }

}  // namespace

std::string_view PocketEntryName(std::int32_t code) {
  return kEntryLooks[static_cast<std::size_t>(EntryRadioFromMethod(code))].name;
}

std::string_view PocketExitName(std::int32_t code) {
  return kExitLooks[static_cast<std::size_t>(exit_index(code))].name;
}

// ---- pocket

CPocketParamsDlg::CPocketParamsDlg(ui::Window* parent, const OperationList* operations)
    : CStandardDialog(pocket_dialog::kTemplate, parent), m_pOperations(operations) {
  using namespace pocket_dialog;
  // The reset hits the shared set during construction, so a caller that edits an existing
  // operation must load its values after constructing the dialog and before DoModal, or they are
  // zeroed here.
  MachiningParams& p = g_machiningParams;
  p.dbl207 = p.rampAngle = p.helixRadius = p.exitRadius = p.exitLift = 0.0;
  p.chordTolerance = p.arcTolerance = p.arcMaxRadius = p.arcMinRadius = p.arcMinLength = 0.0;
  p.remachineRadius = p.cutAngle = 0.0;
  p.cutMethod = p.chordSimplification = p.arcFitting = p.pocketStyle = p.pocketReservedInt = 0;
  // The dialog opens with "A&scendente" checked.
  p.cutDirection = CUT_DIRECTION_CLIMB;

  // Checks and plain texts travel through update_data. The numeric fields registered below are
  // handled apart, by ShowValue, EvaluateExpressionFields and ReadField.
  set_exchange([this](ui::DataExchange& dx) {
    dx.check(kUseRapids, m_bUseRapids);
    dx.check(kSegmentation, m_bSegmentation);
    dx.text(kEntryName, m_strEntryName);
    dx.text(kExitName, m_strExitName);
    dx.text(kToolText, m_strTool);
  });
  ExpressionField(kClearanceZ, FieldRule::Signed);
  ExpressionField(kStartDistance, FieldRule::Length);
  ExpressionField(kStepover, FieldRule::Length);
  ExpressionField(kStock, FieldRule::Signed);
  ExpressionField(kFinishCut, FieldRule::Signed);
  ExpressionField(kZTop, FieldRule::Signed);
  ExpressionField(kZBottom, FieldRule::Signed);
  ExpressionField(kMaxCutDepth, FieldRule::Length);
  on_init([this] { OnInitDialog(); });
  on_click(kSelectTool, [this] { OnSelectTool(); });
  on_click(kEntrySelect, [this] { OnEntry(); });
  on_click(kExitSelect, [this] { OnExit(); });
  on_ok([this] { OnOK(); });
}

template <class F>
void CPocketParamsDlg::Refresh(F change) {
  // Reading first keeps what the user has changed since the last exchange. Without it the
  // write-back would restore old members: a rapids check cleared by the user would come back
  // ticked.
  update_data(true);
  change();
  update_data(false);
}

void CPocketParamsDlg::OnInitDialog() {
  using namespace pocket_dialog;
  MachiningParams& p = g_machiningParams;
  m_picture.LoadBitmaps(kPocketPicture);
  m_picture.ShowOn(*this, kPicture);
  // Any style other than 0 selects the re-machining radio; OnOK stores 2 for it.
  check_radio(kFull, kRemachine, p.pocketStyle == 0 ? kFull : kRemachine);
  check_radio(kConventional, kClimb, p.cutDirection == CUT_DIRECTION_CONVENTIONAL ? kConventional : kClimb);
  ShowValue(kClearanceZ, p.clearanceZ);
  ShowValue(kStartDistance, p.startDistance);
  // Clearance and start distance above come from the shared set in both cases. The other fields
  // take stored values only for a preloaded operation; a new one starts from the tool's radius and
  // zeros, and its entry and exit methods are reset in the shared set as well, since the names
  // below are derived from them.
  if (m_bPreloaded) {
    ShowValue(kStepover, p.stepover);
    ShowValue(kStock, p.finishStock);
    ShowValue(kFinishCut, p.bottomFinishCut);
    ShowValue(kZTop, p.zTop);
    ShowValue(kZBottom, p.zBottom);
    ShowValue(kMaxCutDepth, p.maxCutDepth);
    m_bUseRapids = p.useRapids;
    m_bSegmentation = p.boundarySegmentation;
  } else {
    ShowValue(kStepover, CurrentToolRadius());
    for (int id : {kStock, kFinishCut, kZTop, kZBottom}) ShowValue(id, 0.0);
    ShowValue(kMaxCutDepth, CurrentToolRadius());
    p.entryMethod = ENTRY_PLUNGE;
    p.exitMethod = 0;
  }
  m_strTool = CurrentToolText();
  m_strEntryName = PocketEntryName(p.entryMethod);
  m_strExitName = PocketExitName(p.exitMethod);
  // Sends the checks and the three strings to the controls, so it has to follow their assignment.
  update_data(false);
  set_focus(kSelectTool);
}

void CPocketParamsDlg::OnSelectTool() {
  CToolDialog tools(this);
  tools.DoModal();
  // Stepover and cut depth are replaced by the tool's radius whatever was typed and however the
  // tool dialog was closed. A body radius of 0.25 puts 0.25 in both.
  Refresh([this] {
    ShowValue(kStepover, CurrentToolRadius());
    ShowValue(kMaxCutDepth, CurrentToolRadius());
    m_strTool = CurrentToolText();
  });
}

void CPocketParamsDlg::OnEntry() {
  CPocketEntryDlg entry(this);
  entry.DoModal();
  // The result of DoModal is not needed: after OK the set holds the new method, and after Cancel
  // the sub-dialog has restored the old one.
  Refresh([this] { m_strEntryName = PocketEntryName(g_machiningParams.entryMethod); });
}

void CPocketParamsDlg::OnExit() {
  CPocketExitDlg exit(this);
  exit.DoModal();
  Refresh([this] { m_strExitName = PocketExitName(g_machiningParams.exitMethod); });
}

bool CPocketParamsDlg::RemachineRadius(double& radius) const {
  // The list given to the constructor wins over the open document's; with neither, the search
  // fails and radius is left untouched.
  const OperationList* list = m_pOperations ? m_pOperations : g_pDoc ? &g_pDoc->m_operations : nullptr;
  if (!list) return false;
  bool found = false;
  for (const COperation* op : *list) {
    if (op->m_nKind != OP_POCKET) continue;
    found = true;
    // The loop goes on after a match, so each later pocket overwrites the result and the last one
    // counts. A tool of diameter 0.5 with a finish stock of 0.02 gives 0.25 + 0.02 = 0.27. Without
    // a finish-stock parameter the tool's radius stands alone, and the first such parameter ends
    // the inner search.
    radius = op->m_tool.bodyDiameter / 2;
    for (const CParameter* prm : op->m_params)
      if (prm->m_id == PRM_FINISH_STOCK) {
        radius += prm->m_dValue;
        break;
      }
  }
  return found;
}

void CPocketParamsDlg::OnOK() {
  using namespace pocket_dialog;
  // Expressions are evaluated before any field is read; a failure leaves the dialog open.
  if (!EvaluateExpressionFields()) return;
  update_data(true);
  // Both refusals come before anything is stored: the dialog stays as the user left it.
  const bool remachine = check(kRemachine) != 0;
  double radius = 0.0;
  if (remachine && !RemachineRadius(radius)) {
    ui::message_box(kNoPreviousPocket, kWarning, win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
    return;
  }
  if (RefusedWithoutTool()) return;

  MachiningParams& p = g_machiningParams;
  p.pocketStyle = remachine ? 2 : 0;
  // Written for re-machining only; for a full pocket the value already in the set stays.
  if (remachine) p.remachineRadius = radius;
  p.cutDirection = check(kConventional) ? CUT_DIRECTION_CONVENTIONAL : CUT_DIRECTION_CLIMB;
  p.islandsLast = 0;
  p.useRapids = m_bUseRapids;
  ReadField(kClearanceZ, p.clearanceZ);
  ReadField(kStartDistance, p.startDistance);
  ReadField(kStepover, p.stepover);
  ReadField(kMaxCutDepth, p.maxCutDepth);
  ReadField(kStock, p.finishStock);
  ReadField(kFinishCut, p.bottomFinishCut);
  ReadField(kZTop, p.zTop);
  ReadField(kZBottom, p.zBottom);
  // Comes after the last ReadField because it saves the shared set as it stands at this moment.
  SaveOperationParams(OP_POCKET);
  end(win::IDOK);
}

// ---- entry methods

CPocketEntryDlg::CPocketEntryDlg(ui::Window* parent) : CStandardDialog(entry_dialog::kTemplate, parent) {
  using namespace entry_dialog;
  set_exchange([this](ui::DataExchange& dx) { dx.text(kHoleTool, m_strHoleTool); });
  ExpressionField(kRampAngle, FieldRule::Signed);
  ExpressionField(kHelixRadius, FieldRule::Length);
  ExpressionField(kOpenSideX, FieldRule::Signed);
  ExpressionField(kOpenSideY, FieldRule::Signed);
  on_init([this] { OnInitDialog(); });
  // Relies on the radio ids being consecutive and in table order: id 250 minus 247 gives index 3,
  // "Straight Ramp".
  for (int id = kFirstRadio; id <= kLastRadio; ++id)
    on_click(id, [this, id] {
      g_machiningParams.entryMethod = EntryMethodFromRadio(id - kFirstRadio);
      ShowMethod(id - kFirstRadio);
    });
  on_click(kSelectHole, [this] { OnSelectHole(); });
  on_ok([this] { OnOK(); });
  on_cancel([this] { OnCancel(); });
}

void CPocketEntryDlg::ShowMethod(int index) {
  // The index is not range-checked here; it comes from the radio loop, 0 to 5, or from
  // EntryRadioFromMethod.
  show_look(*this, kEntryLooks[static_cast<std::size_t>(index)], kEntryControls, m_picture);
}

void CPocketEntryDlg::OnInitDialog() {
  using namespace entry_dialog;
  const MachiningParams& p = g_machiningParams;
  // Must be taken before a radio click overwrites the method, as OnCancel restores from it.
  m_nSavedMethod = p.entryMethod;
  const int index = EntryRadioFromMethod(p.entryMethod);
  check_radio(kFirstRadio, kLastRadio, kFirstRadio + index);
  ShowMethod(index);
  ShowValue(kRampAngle, p.rampAngle);
  ShowValue(kHelixRadius, p.helixRadius);
  // The open-side point is not kept: the engine enters at the start point.
  ShowValue(kOpenSideX, 0.0);
  ShowValue(kOpenSideY, 0.0);
}

void CPocketEntryDlg::OnSelectHole() {
  // The hole's tool is chosen without changing the operation's tool.
  const ToolRecord saved = g_currentTool;
  const bool savedKnown = g_currentToolFeedKnown;
  CToolDialog tools(this);
  tools.DoModal();
  update_data(true);
  m_strHoleTool = ToolTextView(g_currentTool.description);
  // The copy has to precede the restore, or the hole would receive the operation's tool.
  g_holeTool = g_currentTool;
  g_currentTool = saved;
  g_currentToolFeedKnown = savedKnown;
  update_data(false);
}

void CPocketEntryDlg::OnOK() {
  using namespace entry_dialog;
  if (!EvaluateExpressionFields()) return;
  // The method itself is not read here, because the click on its radio has already stored it.
  ReadField(kRampAngle, g_machiningParams.rampAngle);
  ReadField(kHelixRadius, g_machiningParams.helixRadius);
  end(win::IDOK);
}

void CPocketEntryDlg::OnCancel() {
  // Angle and radius need no restoring, since they are written in OnOK alone.
  g_machiningParams.entryMethod = m_nSavedMethod;
  end(win::IDCANCEL);
}

// ---- exit method

CPocketExitDlg::CPocketExitDlg(ui::Window* parent) : CStandardDialog(exit_dialog::kTemplate, parent) {
  using namespace exit_dialog;
  ExpressionField(kRadius, FieldRule::Length);
  ExpressionField(kLift, FieldRule::Signed);
  on_init([this] { OnInitDialog(); });
  for (int id = kFirstRadio; id <= kLastRadio; ++id)
    on_click(id, [this, id] {
      // Exit codes equal the radio offset, with no translation table: id 267 stores 1.
      g_machiningParams.exitMethod = id - kFirstRadio;
      ShowMethod(id - kFirstRadio);
    });
  on_ok([this] { OnOK(); });
  on_cancel([this] { OnCancel(); });
}

void CPocketExitDlg::ShowMethod(int method) {
  show_look(*this, kExitLooks[static_cast<std::size_t>(exit_index(method))], kExitControls, m_picture);
}

void CPocketExitDlg::OnInitDialog() {
  using namespace exit_dialog;
  const MachiningParams& p = g_machiningParams;
  m_nSavedMethod = p.exitMethod;
  // An unknown code selects the first radio without altering the stored code; a click does that.
  check_radio(kFirstRadio, kLastRadio, kFirstRadio + exit_index(p.exitMethod));
  ShowMethod(p.exitMethod);
  ShowValue(kRadius, p.exitRadius);
  ShowValue(kLift, p.exitLift);
}

void CPocketExitDlg::OnOK() {
  using namespace exit_dialog;
  if (!EvaluateExpressionFields()) return;
  // Both values are read whichever method is selected, including those whose edits it disables.
  ReadField(kRadius, g_machiningParams.exitRadius);
  ReadField(kLift, g_machiningParams.exitLift);
  end(win::IDOK);
}

void CPocketExitDlg::OnCancel() {
  // Undoes the radio clicks, which wrote straight into the shared set.
  g_machiningParams.exitMethod = m_nSavedMethod;
  end(win::IDCANCEL);
}
