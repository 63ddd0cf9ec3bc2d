/*
 * Three dialogs that edit member copies of advanced settings and store them on OK: the limits in
 * the open document, the rotary range, table radius and roughing choices in globals. In each,
 * update_data(false) carries the members to the controls and update_data(true) carries the
 * controls back. Members must therefore be set before the first call, and hold what the user
 * entered only after the second.
 */
#include "app/dialogs/advanced_dialogs.h"

#include "app/dialogs/resource_text.h"
#include "model/document.h"
#include "model/wizard_state.h"
#include "platform/ui/services.h"
#include "platform/win/numbers.h"

using namespace advanced_dialogs;

namespace {

std::string Fixed4(double v) { return win::format("%.4f", v); }

// Leaving for Cancel or for another program checks nothing.
bool Checked(int next) { return next != ui::kFocusNone && next != win::IDCANCEL; }

}  // namespace

// ---- Limits

CAdvancedLimitsDlg::CAdvancedLimitsDlg(ui::Window* parent) : ui::Window(kLimitsTemplate), m_pParentWnd(parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kMaxX, m_maxX);
    dx.text(kMinX, m_minX);
    dx.text(kMaxY, m_maxY);
    dx.text(kMinY, m_minY);
    dx.text(kMaxZ, m_maxZ);
    dx.text(kMinZ, m_minZ);
  });
  on_init([this] { OnInitDialog(); });
  on_ok([this] { OnOK(); });
}

void CAdvancedLimitsDlg::OnInitDialog() {
  // Without an open document the edits show the members' initial texts, and OK checks the limits
  // but stores nothing.
  if (g_pDoc) {
    const CKaratoolDoc& d = *g_pDoc;
    m_minX = Fixed4(d.m_minX);
    m_minY = Fixed4(d.m_minY);
    m_minZ = Fixed4(d.m_minZ);
    m_maxX = Fixed4(d.m_maxX);
    m_maxY = Fixed4(d.m_maxY);
    m_maxZ = Fixed4(d.m_maxZ);
  }
  update_data(false);
}

void CAdvancedLimitsDlg::OnOK() {
  update_data(true);
  struct Axis {
    const char* name;
    const std::string& min;
    const std::string& max;
    int minId;
  };
  const Axis axes[] = {{"X", m_minX, m_maxX, kMinX}, {"Y", m_minY, m_maxY, kMinY}, {"Z", m_minZ, m_maxZ, kMinZ}};
  // All axes are checked before anything is stored. Equal limits pass, so X from 10 to 10 is
  // accepted, while Z from 5 to 2 stops here with the focus on Z's minimum.
  for (const Axis& a : axes)
    if (win::parse_double(a.min) > win::parse_double(a.max)) {
      // The message is a format string given the axis name twice, so a replacement text must not
      // take more than two "%s".
      ui::message_box(win::format(ResourceText(kMinAboveMaxMessage).c_str(), a.name, a.name), {}, win::MB_OK);
      set_focus(a.minId);
      return;
    }
  if (g_pDoc) {
    CKaratoolDoc& d = *g_pDoc;
    d.m_minX = win::parse_double(m_minX);
    d.m_minY = win::parse_double(m_minY);
    d.m_minZ = win::parse_double(m_minZ);
    d.m_maxX = win::parse_double(m_maxX);
    d.m_maxY = win::parse_double(m_maxY);
    d.m_maxZ = win::parse_double(m_maxZ);
  }
  end(win::IDOK);
}

// ---- Rotary

CAdvancedRotaryDlg::CAdvancedRotaryDlg(ui::Window* parent)
    : CAdvancedRotaryDlg(parent, g_pDoc ? g_pDoc->m_stockRadius : 0.0) {}

// The model radius is the lower bound for the table radius, fixed when the dialog is built. The
// other constructor passes 0.0 when no document is open, so then only negative radii are refused.
CAdvancedRotaryDlg::CAdvancedRotaryDlg(ui::Window* parent, double modelRadius)
    : ui::Window(kRotaryTemplate), m_pParentWnd(parent), m_dModelRadius(modelRadius) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kEndAngle, m_endAngle);
    dx.text(kStartAngle, m_startAngle);
    dx.text(kTableRadius, m_tableRadius);
  });
  on_init([this] { OnInitDialog(); });
  // Without the Checked test a wrong entry would raise a message and pull the focus back while the
  // user is trying to cancel.
  on_kill_focus(kStartAngle, [this](int next) {
    if (Checked(next)) CheckAngle(kStartAngle, m_startAngle, -90.0, 0.0, kStartAngleMessage);
  });
  on_kill_focus(kEndAngle, [this](int next) {
    if (Checked(next)) CheckAngle(kEndAngle, m_endAngle, 0.0, 90.0, kEndAngleMessage);
  });
  on_kill_focus(kTableRadius, [this](int next) {
    if (Checked(next)) CheckTableRadius();
  });
  on_ok([this] { OnOK(); });
}

void CAdvancedRotaryDlg::OnInitDialog() {
  m_picture.LoadBitmaps(kRotaryBitmap);
  m_picture.ShowOn(*this, kRotaryPicture);
  // The range the rotary passes use now, once one is set; the table radius as the
  // rotary radius stands.
  if (g_bNoAngleRange == 0) {
    m_startAngle = Fixed4(g_dRotaryStartAngle);
    m_endAngle = Fixed4(g_dRotaryEndAngle);
  }
  if (g_dRotaryRadius > 0.0) m_tableRadius = Fixed4(g_dRotaryRadius);
  update_data(false);
}

bool CAdvancedRotaryDlg::CheckAngle(int id, std::string& member, double low, double high, const MessageText& message) {
  // Read before update_data(true) overwrites the member, so that a refused entry can be undone:
  // with -45.0000 held and 10 typed as the start angle, the edit returns to -45.0000. Both ends of
  // the range are accepted.
  const double remembered = win::parse_double(member);
  // Reads all three edits, so the other two members change as well.
  update_data(true);
  const double value = win::parse_double(member);
  if (value >= low && value <= high) return true;
  ui::message_box(ResourceText(message), {}, win::MB_OK);
  member = Fixed4(remembered);
  update_data(false);
  set_focus(id);
  return false;
}

bool CAdvancedRotaryDlg::CheckTableRadius() {
  update_data(true);
  // A radius equal to the model's passes: with a model radius of 25, 25 is accepted, and 24.9 is
  // refused and replaced by 25.0000.
  if (!(win::parse_double(m_tableRadius) < m_dModelRadius)) return true;
  ui::message_box(ResourceText(kTableRadiusMessage), {}, win::MB_OK);
  m_tableRadius = Fixed4(m_dModelRadius);
  update_data(false);
  set_focus(kTableRadius);
  return false;
}

void CAdvancedRotaryDlg::OnOK() {
  // Enter moves no focus: the field being typed was never left.
  if (!CheckAngle(kStartAngle, m_startAngle, -90.0, 0.0, kStartAngleMessage)) return;
  if (!CheckAngle(kEndAngle, m_endAngle, 0.0, 90.0, kEndAngleMessage)) return;
  if (!CheckTableRadius()) return;
  // Reached only after all three checks, so a refused OK changes no global.
  g_dRotaryStartAngle = win::parse_double(m_startAngle);
  g_dRotaryEndAngle = win::parse_double(m_endAngle);
  // Marks the range as set, which makes OnInitDialog show the stored angles next time.
  g_bNoAngleRange = 0;
  g_dRotaryRadius = win::parse_double(m_tableRadius);
  end(win::IDOK);
}

// ---- Roughing

CAdvancedRoughingDlg::CAdvancedRoughingDlg(ui::Window* parent) : ui::Window(kRoughingTemplate), m_pParentWnd(parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.check(kRoughLeft, m_bRoughLeft);
    dx.check(kRoughBezel, m_bRoughBezel);
    dx.check(kRoughRight, m_bRoughRight);
  });
  on_init([this] {
    m_bRoughLeft = g_bRoughLeft ? 1 : 0;
    m_bRoughBezel = g_bRoughBezel ? 1 : 0;
    m_bRoughRight = g_bRoughRight ? 1 : 0;
    update_data(false);
  });
  on_ok([this] {
    // Without this the members would still hold the values from opening.
    update_data(true);
    g_bRoughLeft = m_bRoughLeft ? 1 : 0;
    g_bRoughBezel = m_bRoughBezel ? 1 : 0;
    g_bRoughRight = m_bRoughRight ? 1 : 0;
    end(win::IDOK);
  });
}
