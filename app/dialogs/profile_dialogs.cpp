/*
 * Edits the global parameter set g_machiningParams through a main dialog and the three dialogs its
 * buttons open. Each dialog fills its fields straight from the set when it starts and stores its
 * numbers there on its own OK, once the expression fields have evaluated. The main dialog also
 * mirrors its check boxes and texts in members moved by update_data, so members and set must be
 * brought in step around a sub-dialog. What a sub-dialog stored on OK stays in the set even when
 * the main dialog is cancelled afterwards.
 */
#include "app/dialogs/profile_dialogs.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "model/operation_params.h"
#include "model/profile_codes.h"
#include "platform/ui/services.h"
#include "platform/win/numbers.h"

using namespace operation_dialog;

namespace {

std::string point_text(double x, double y, double z) { return win::format("%.4f, %.4f, %.4f", x, y, z); }

// The index of the checked radio of `ids`, 0 when none.
template <std::size_t N>
int checked_index(const ui::Window& w, const int (&ids)[N]) {
  // Buttons are tried in array order, so the result can serve directly as a lead type and as an
  // index into the picture tables. With nothing checked the 0 stands for LEAD_NONE.
  for (std::size_t i = 0; i < N; ++i)
    if (w.check(ids[i])) return static_cast<int>(i);
  return 0;
}

template <std::size_t N>
void check_index(ui::Window& w, const int (&ids)[N], int index) {
  // A code outside the array is pulled to its nearest end, so the lookup stays in bounds: with
  // four radios, 7 selects index 3 and -1 selects index 0.
  const int chosen = ids[std::clamp(index, 0, static_cast<int>(N) - 1)];
  for (int id : ids) w.set_check(id, id == chosen ? 1 : 0);
}

}  // namespace

// ---- profile

CProfileParamsDlg::CProfileParamsDlg(ui::Window* parent) : CStandardDialog(profile_dialog::kTemplate, parent) {
  using namespace profile_dialog;
  // Only check boxes and texts take part in update_data. Radio buttons and number fields are read
  // from the controls directly, so update_data(false) does not overwrite what the user typed in
  // them.
  set_exchange([this](ui::DataExchange& dx) {
    dx.check(kUseRapids, m_bUseRapids);
    dx.check(kNoEntryPoint, m_bNoEntryPoint);
    dx.check(kReturnSafeZ, m_bReturnSafeZ);
    dx.check(kReturnToStart, m_bReturnToStart);
    dx.text(kToolText, m_strTool);
    dx.text(kStartPoint, m_strStartPoint);
    dx.text(kEntryPoint, m_strEntryPoint);
  });
  // Binding order is also the order of OK's evaluation: when several fields are bad, the one bound
  // first gets the focus. Signed fields keep a negative value, while -2 as start distance becomes
  // 2.0000.
  ExpressionField(kClearanceZ, FieldRule::Signed);
  ExpressionField(kStartDistance, FieldRule::Length);
  ExpressionField(kStock, FieldRule::Signed);
  ExpressionField(kChamferDistance, FieldRule::Length);
  ExpressionField(kChamferDepth, FieldRule::Length);
  on_init([this] { OnInitDialog(); });
  on_click(kSelectTool, [this] { OnSelectTool(); });
  for (int id : {kOffsetLeft, kOffsetRight, kOffsetNone}) on_click(id, [this] { EnableForOffset(OffsetSide()); });
  on_click(kCutDepth, [this] {
    CCutDepthDlg dlg(this);
    RunSubDialog(dlg);
  });
  on_click(kCutWidth, [this] {
    CCutWidthDlg dlg(this);
    RunSubDialog(dlg);
  });
  on_click(kLeads, [this] {
    CApproachRetractDlg dlg(this);
    RunSubDialog(dlg);
  });
  on_ok([this] { OnOK(); });
}

// Reads the radios, not the set, so it reflects a choice that has not been stored yet. No checked
// button counts as no offset.
int CProfileParamsDlg::OffsetSide() const {
  using namespace profile_dialog;
  return check(kOffsetLeft) ? OFFSET_SIDE_LEFT : check(kOffsetRight) ? OFFSET_SIDE_RIGHT : OFFSET_SIDE_NONE;
}

void CProfileParamsDlg::OnInitDialog() {
  using namespace profile_dialog;
  MachiningParams& p = g_machiningParams;
  // A new operation starts from fixed defaults, but clearanceZ, startDistance, returnToSafeZ and
  // the start and entry points are not reset: they keep what the set held before. An operation
  // being edited skips the block, otherwise its loaded values would be lost.
  if (!m_bPreloaded) {
    p.pocketReservedInt = p.cutterCompensation = p.profileReservedInt = p.offsetSide = p.leadInType = p.leadOutType = 0;
    p.closedSide = p.closedDirection = p.returnToStart = p.linkChains = p.extraSidePasses = p.retractBetweenPasses = 0;
    p.chordSimplification = p.arcFitting = p.noEntryPoint = 0;
    p.keepMoveKinds = p.useRapids = 1;
    p.profileReservedDouble = p.zTop = p.zBottom = p.maxCutDepth = p.chamferDistance = p.chamferDepth = 0.0;
    p.leadInDistance = p.leadInAngle = p.leadInRadius = 0.0;
    p.leadOutDistance = p.leadOutAngle = p.leadOutRadius = 0.0;
    p.levelLift = p.finishStock = p.stepover = 0.0;
    // These five have no field in any of the four dialogs, so a new operation gets exactly these
    // values and a preloaded one keeps its own.
    p.chordTolerance = 0.0001;
    p.arcTolerance = 0.00008;
    p.arcMaxRadius = 200.0;
    p.arcMinRadius = 0.01;
    p.arcMinLength = 0.01;
  }

  ShowValue(kClearanceZ, p.clearanceZ);
  ShowValue(kStartDistance, p.startDistance);
  ShowValue(kStock, p.finishStock);
  ShowValue(kChamferDistance, p.chamferDistance);
  ShowValue(kChamferDepth, p.chamferDepth);
  // The members set from here on become visible only with update_data(false) below, unlike the
  // number fields above, which are written at once.
  m_strStartPoint = point_text(p.startX, p.startY, p.startZ);
  m_strEntryPoint = point_text(p.entryX, p.entryY, p.entryZ);
  m_strTool = CurrentToolText();
  m_bUseRapids = p.useRapids;
  m_bReturnSafeZ = p.returnToSafeZ;
  m_bReturnToStart = p.returnToStart;
  m_bNoEntryPoint = p.noEntryPoint;

  // A code that is neither left nor right shows as none, so some button of the group is checked
  // whatever the set holds.
  check_radio(kCompLeft, kCompNone,
              p.cutterCompensation == COMPENSATION_LEFT    ? kCompLeft
              : p.cutterCompensation == COMPENSATION_RIGHT ? kCompRight
                                                           : kCompNone);
  check_radio(kOffsetLeft, kOffsetNone,
              p.offsetSide == OFFSET_SIDE_LEFT    ? kOffsetLeft
              : p.offsetSide == OFFSET_SIDE_RIGHT ? kOffsetRight
                                                  : kOffsetNone);
  check_radio(kInside, kOutside, p.closedSide == CLOSED_SIDE_OUTSIDE ? kOutside : kInside);
  check_radio(kClockwise, kCounterClockwise,
              p.closedDirection == CLOSED_COUNTER_CLOCKWISE ? kCounterClockwise : kClockwise);
  EnableForOffset(p.offsetSide);
  update_data(false);
  set_focus(kSelectTool);
}

void CProfileParamsDlg::EnableForOffset(int offsetSide) {
  using namespace profile_dialog;
  // The two closed-curve choices exclude each other. A closed chain with a left offset enables
  // inside/outside and disables the directions; without an offset it is the reverse; an open chain
  // disables both pairs.
  const bool closed = m_bClosedCurve != 0, offset = offsetSide != OFFSET_SIDE_NONE;
  enable(kClosedGroup, closed);
  for (int id : {kInside, kOutside}) enable(id, closed && offset);
  for (int id : {kClockwise, kCounterClockwise}) enable(id, closed && !offset);
  for (int id : {kStockLabel, kStock}) enable(id, offset);
  // The enabled state set here is more than display: OnOK tests it to decide whether the chamfer
  // values are stored or saved as 0.
  const bool chamfer = offset && g_currentTool.type == kChamferToolType;
  for (int id : {kChamferDistanceLabel, kChamferDistance, kChamferDepthLabel, kChamferDepth}) enable(id, chamfer);
}

void CProfileParamsDlg::OnSelectTool() {
  CToolDialog tools(this);
  tools.DoModal();
  // The dialog's result is not looked at; the current tool is simply read again. Fetching the
  // controls first matters, because update_data(false) would otherwise put the old check box
  // states back over the user's changes.
  update_data(true);
  m_strTool = CurrentToolText();
  // The stepover follows the tool: a body radius of 6 gives a stepover of 6 and replaces a side
  // step entered earlier in the cut width dialog. A radius of 0 leaves it alone.
  if (g_currentTool.bodyRadius > 0) g_machiningParams.stepover = g_currentTool.bodyRadius;
  update_data(false);
  // A chamfer tool chosen or given up changes which fields apply.
  EnableForOffset(OffsetSide());
}

void CProfileParamsDlg::RunSubDialog(CStandardDialog& dlg) {
  update_data(true);
  // Return to safe Z appears here and in the cut depth and cut width dialogs. It is handed over
  // through the set before the sub-dialog runs and fetched back after it. If the sub-dialog is
  // cancelled, the same value comes back. Other unsaved edits of this dialog are not handed over.
  g_machiningParams.returnToSafeZ = m_bReturnSafeZ;
  dlg.DoModal();
  m_bReturnSafeZ = g_machiningParams.returnToSafeZ;
  update_data(false);
}

void CProfileParamsDlg::OnOK() {
  using namespace profile_dialog;
  // Both refusals come before the first write to the set, so a bad expression or a missing tool
  // leaves the parameters unchanged and the dialog open.
  if (!EvaluateExpressionFields()) return;
  update_data(true);
  if (RefusedWithoutTool()) return;
  MachiningParams& p = g_machiningParams;
  // An empty field leaves its target untouched, so clearing one of these three keeps the previous
  // value.
  ReadField(kClearanceZ, p.clearanceZ);
  ReadField(kStartDistance, p.startDistance);
  ReadField(kStock, p.finishStock);
  // Chamfer fields count only while they apply (offset side and chamfer tool): the
  // engine chamfers whenever the distance is not 0.
  p.chamferDistance = p.chamferDepth = 0.0;
  // Because both values were just zeroed, an empty chamfer field means 0 here and not the previous
  // value.
  if (enabled(kChamferDistance)) {
    ReadField(kChamferDistance, p.chamferDistance);
    ReadField(kChamferDepth, p.chamferDepth);
  }
  p.cutterCompensation = check(kCompLeft)    ? COMPENSATION_LEFT
                         : check(kCompRight) ? COMPENSATION_RIGHT
                                             : COMPENSATION_NONE;
  p.offsetSide = OffsetSide();
  // Side and direction are stored even while their radios are disabled, so the set always holds a
  // definite choice for both.
  p.closedSide = check(kOutside) ? CLOSED_SIDE_OUTSIDE : CLOSED_SIDE_INSIDE;
  p.closedDirection = check(kCounterClockwise) ? CLOSED_COUNTER_CLOCKWISE : CLOSED_CLOCKWISE;
  p.useRapids = m_bUseRapids;
  p.returnToSafeZ = m_bReturnSafeZ;
  p.returnToStart = m_bReturnToStart;
  p.noEntryPoint = m_bNoEntryPoint;
  // Saving comes last because it takes the whole set: anything stored after this call would miss
  // the operation.
  SaveOperationParams(OP_PROFILE);
  end(win::IDOK);
}

// ---- cut depth

CCutDepthDlg::CCutDepthDlg(ui::Window* parent) : CStandardDialog(cut_depth_dialog::kTemplate, parent) {
  using namespace cut_depth_dialog;
  // One table drives binding, showing and reading, so a field cannot be shown from one member and
  // stored in another. It is static because the handlers below use it after the constructor has
  // returned.
  static constexpr RecordField<MachiningParams> kFields[] = {
      {kZTop, FieldRule::Signed, &MachiningParams::zTop},
      {kZBottom, FieldRule::Signed, &MachiningParams::zBottom},
      {kMaxCutDepth, FieldRule::Length, &MachiningParams::maxCutDepth},
      {kRetract, FieldRule::Signed, &MachiningParams::levelLift},
  };
  BindFields(kFields);
  on_init([this] {
    const MachiningParams& p = g_machiningParams;
    ShowValues(kFields, p);
    set_check(kSafeZ, p.returnToSafeZ ? 1 : 0);
    m_picture.LoadBitmaps(kBitmap);
    m_picture.ShowOn(*this, kPicture);
  });
  on_ok([this] {
    if (!EvaluateExpressionFields()) return;
    MachiningParams& p = g_machiningParams;
    ReadFields(kFields, p);
    p.returnToSafeZ = check(kSafeZ) ? 1 : 0;
    end(win::IDOK);
  });
}

// ---- cut width

CCutWidthDlg::CCutWidthDlg(ui::Window* parent) : CStandardDialog(cut_width_dialog::kTemplate, parent) {
  using namespace cut_width_dialog;
  ExpressionField(kSideStep, FieldRule::Length);
  ExpressionField(kPasses, FieldRule::Count);
  on_init([this] {
    const MachiningParams& p = g_machiningParams;
    ShowValue(kSideStep, p.stepover);
    // The set counts only the additional passes while the user sees the total: 0 extra passes show
    // as 1.
    set_text(kPasses, win::format("%d", p.extraSidePasses + 1));
    set_check(kSafeZ, p.returnToSafeZ ? 1 : 0);
    m_picture.LoadBitmaps(kBitmap);
    m_picture.ShowOn(*this, kPicture2);
  });
  on_ok([this] {
    if (!EvaluateExpressionFields()) return;
    MachiningParams& p = g_machiningParams;
    const std::string passes = text(kPasses);
    // An empty field keeps the present count. Otherwise the text is already evaluated, so 2+1
    // arrives here as 3.
    const int count = passes.empty() ? p.extraSidePasses + 1 : win::parse_int(passes);
    // The range is checked before anything is stored, so a refused count such as 0 or 101 leaves
    // the side step unchanged too.
    if (count < 1 || count > kMaxPasses) {
      ui::message_box(win::format(kPassesOutOfRange, kMaxPasses), {}, win::MB_OK);
      set_focus(kPasses);
      return;
    }
    ReadField(kSideStep, p.stepover);
    // The reverse of the display: 3 passes are stored as 2 extra ones.
    p.extraSidePasses = count - 1;
    p.returnToSafeZ = check(kSafeZ) ? 1 : 0;
    end(win::IDOK);
  });
}

// ---- approach and retract

// A lead's code is the index of its radio button in either group.
namespace approach_dialog {
// Codes and buttons are converted into each other by position alone, so reordering an array
// without the lead constants would silently store the wrong lead. These checks turn that into a
// build error.
static_assert(kApproachRadios[LEAD_NONE] == kApproachNone &&
              kApproachRadios[LEAD_PERPENDICULAR] == kApproachPerpendicular &&
              kApproachRadios[LEAD_TANGENT_LINE] == kApproachLine && kApproachRadios[LEAD_TANGENT_ARC] == kApproachArc);
static_assert(kRetractRadios[LEAD_NONE] == kRetractNone &&
              kRetractRadios[LEAD_PERPENDICULAR] == kRetractPerpendicular &&
              kRetractRadios[LEAD_TANGENT_LINE] == kRetractLine && kRetractRadios[LEAD_TANGENT_ARC] == kRetractArc);
}  // namespace approach_dialog

CApproachRetractDlg::CApproachRetractDlg(ui::Window* parent) : CStandardDialog(approach_dialog::kTemplate, parent) {
  using namespace approach_dialog;
  static constexpr RecordField<MachiningParams> kFields[] = {
      {kApproachDistance, FieldRule::Length, &MachiningParams::leadInDistance},
      {kApproachRadius, FieldRule::Length, &MachiningParams::leadInRadius},
      {kApproachAngle, FieldRule::Signed, &MachiningParams::leadInAngle},
      {kRetractDistance, FieldRule::Length, &MachiningParams::leadOutDistance},
      {kRetractRadius, FieldRule::Length, &MachiningParams::leadOutRadius},
      {kRetractAngle, FieldRule::Signed, &MachiningParams::leadOutAngle},
  };
  BindFields(kFields);
  on_init([this] {
    const MachiningParams& p = g_machiningParams;
    // The radios must be set before ShowPictures, which chooses both pictures from the checked
    // buttons and not from the set.
    check_index(*this, kApproachRadios, p.leadInType);
    check_index(*this, kRetractRadios, p.leadOutType);
    ShowValues(kFields, p);
    ShowPictures();
  });
  for (int id : kApproachRadios) on_click(id, [this] { ShowPictures(); });
  for (int id : kRetractRadios) on_click(id, [this] { ShowPictures(); });
  on_ok([this] {
    if (!EvaluateExpressionFields()) return;
    MachiningParams& p = g_machiningParams;
    p.leadInType = checked_index(*this, kApproachRadios);
    p.leadOutType = checked_index(*this, kRetractRadios);
    // All six values are read whatever lead types are chosen, so a radius typed for an arc is kept
    // when the user switches to none.
    ReadFields(kFields, p);
    end(win::IDOK);
  });
}

void CApproachRetractDlg::ShowPictures() {
  using namespace approach_dialog;
  // The index lies between 0 and 3, which matches the four entries of each picture table; with no
  // button checked the picture for no lead is shown.
  m_approach.LoadBitmaps(kApproachBitmaps[checked_index(*this, kApproachRadios)]);
  m_approach.ShowOn(*this, kPicture);
  m_retract.LoadBitmaps(kRetractBitmaps[checked_index(*this, kRetractRadios)]);
  m_retract.ShowOn(*this, kPicture2);
}
