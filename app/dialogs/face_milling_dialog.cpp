/*
 * Edits the shared g_machiningParams for a facing. Opening either shows the values already there
 * or first writes facing defaults into part of them; choosing a tool then replaces the stepover
 * and depth fields with its radius. The numbers live in the controls until OK, which evaluates the
 * expressions, insists on a tool, copies the controls into the parameters and saves them last.
 */
#include "app/dialogs/face_milling_dialog.h"

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "engine/pocket/raster_facing.h"
#include "model/operation_params.h"

using namespace operation_dialog;
using namespace face_dialog;

namespace {
// Pocket style of a facing.
constexpr int kFacingStyle = 1;
}  // namespace

CFaceMillingDlg::CFaceMillingDlg(ui::Window* parent) : CStandardDialog(kTemplate, parent) {
  // Just the check box and the tool text go through update_data; the number fields use ShowValue
  // and ReadField.
  set_exchange([this](ui::DataExchange& dx) {
    dx.check(kUseRapids, m_bUseRapids);
    dx.text(kToolText, m_strTool);
  });
  ExpressionField(kClearanceZ, FieldRule::Signed);
  ExpressionField(kStartDistance, FieldRule::Length);
  ExpressionField(kStepover, FieldRule::Length);
  // The raster angle keeps its sign: -30 and 30 are different rows.
  ExpressionField(kCutAngle, FieldRule::Signed);
  ExpressionField(kZTop, FieldRule::Signed);
  ExpressionField(kZBottom, FieldRule::Signed);
  ExpressionField(kMaxCutDepth, FieldRule::Length);
  on_init([this] { OnInitDialog(); });
  on_click(kSelectTool, [this] { OnSelectTool(); });
  on_ok([this] { OnOK(); });
}

void CFaceMillingDlg::OnInitDialog() {
  m_picture.LoadBitmaps(kPocketPicture);
  m_picture.ShowOn(*this, kPicture);
  MachiningParams& p = g_machiningParams;
  if (m_bPreloaded) {
    // A stored method other than one-way is shown as alternating, so the radio pair has a choice
    // checked.
    check_radio(kAlternating, kOneWay, p.cutMethod == FACE_CUT_ONE_WAY ? kOneWay : kAlternating);
    check_radio(kConventional, kClimb, p.cutDirection == CUT_DIRECTION_CONVENTIONAL ? kConventional : kClimb);
    ShowValue(kClearanceZ, p.clearanceZ);
    ShowValue(kStartDistance, p.startDistance);
    ShowValue(kStepover, p.stepover);
    ShowValue(kCutAngle, p.cutAngle);
    ShowValue(kZTop, p.zTop);
    ShowValue(kZBottom, p.zBottom);
    ShowValue(kMaxCutDepth, p.maxCutDepth);
    m_bUseRapids = p.useRapids;
  } else {
    check_radio(kAlternating, kOneWay, kAlternating);
    // Apart from the cut angle, the values cleared here have no field in this dialog and OnOK does
    // not write them. Left alone, values from an earlier operation would be saved with this
    // facing.
    p.dbl207 = p.rampAngle = p.helixRadius = p.exitRadius = p.exitLift = p.cutAngle = 0.0;
    p.chordTolerance = p.arcTolerance = p.arcMaxRadius = p.arcMinRadius = p.arcMinLength = p.remachineRadius = 0.0;
    p.pocketReservedInt = p.chordSimplification = p.arcFitting = 0;
    p.cutMethod = FACE_CUT_ALTERNATING;
    p.pocketStyle = kFacingStyle;
    // "A&scendente" checked, and the parameter saying the same.
    check_radio(kConventional, kClimb, kClimb);
    p.cutDirection = CUT_DIRECTION_CLIMB;
    ShowValue(kClearanceZ, p.clearanceZ);
    ShowValue(kStartDistance, p.startDistance);
    // Stepover and cut depth both start at the tool radius: a radius of 5 proposes 5 for each.
    // They reach the parameters on OK.
    ShowValue(kStepover, CurrentToolRadius());
    for (int id : {kCutAngle, kZTop, kZBottom}) ShowValue(id, 0.0);
    ShowValue(kMaxCutDepth, CurrentToolRadius());
  }
  m_strTool = CurrentToolText();
  update_data(false);
  set_focus(kSelectTool);
}

void CFaceMillingDlg::OnSelectTool() {
  CToolDialog tools(this);
  tools.DoModal();
  // Reads the check box back before the update_data(false) below, which would otherwise undo a
  // change the user had made to it.
  update_data(true);
  ShowValue(kStepover, CurrentToolRadius());
  ShowValue(kMaxCutDepth, CurrentToolRadius());
  m_strTool = CurrentToolText();
  update_data(false);
}

void CFaceMillingDlg::OnOK() {
  // A failed evaluation or a missing tool returns before the parameters are touched, and the
  // dialog stays open.
  if (!EvaluateExpressionFields()) return;
  update_data(true);
  if (RefusedWithoutTool()) return;
  MachiningParams& p = g_machiningParams;
  // Set again here because the preloaded path does not set it on opening.
  p.pocketStyle = kFacingStyle;
  p.cutMethod = check(kAlternating) ? FACE_CUT_ALTERNATING : FACE_CUT_ONE_WAY;
  p.cutDirection = check(kConventional) ? CUT_DIRECTION_CONVENTIONAL : CUT_DIRECTION_CLIMB;
  p.islandsLast = kFaceMillIslandsLast;
  p.useRapids = m_bUseRapids;
  ReadField(kClearanceZ, p.clearanceZ);
  ReadField(kStartDistance, p.startDistance);
  ReadField(kStepover, p.stepover);
  ReadField(kCutAngle, p.cutAngle);
  ReadField(kMaxCutDepth, p.maxCutDepth);
  ReadField(kZTop, p.zTop);
  ReadField(kZBottom, p.zBottom);
  // Must follow the reads above, since it takes no values itself and saves what the parameters
  // hold by now.
  SaveOperationParams(OP_POCKET);
  end(win::IDOK);
}
