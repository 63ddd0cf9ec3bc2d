/*
 * Turns typed arithmetic into formatted numbers inside the edit fields themselves, then lets
 * dialogs read those fields as plain numbers. Bind registers a field and evaluates it when the
 * focus leaves; EvaluateAll repeats this for the registered fields on OK. Both evaluate first and
 * apply the sign rule only to a result. The dialog class adds the font choice before it runs.
 */
#include "app/dialogs/standard_dialog.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/ui/resources.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"

namespace {

bool (*g_smallButtonsQuery)() = nullptr;

}  // namespace

bool ReadNumberField(const ui::Window& window, int id, double& value) {
  const std::string text = window.text(id);
  if (text.empty()) return false;
  value = win::parse_double(text);
  return true;
}

void ShowNumberField(ui::Window& window, int id, double value) { window.set_text(id, win::format("%.4f", value)); }

// ---- expression fields

ExpressionFields::ExpressionFields(ui::Window& window) : window_(window) {
  eval_.m_nAngleMode = VOLMAR::CEvaluateMath::ANGLE_DEGREES;
}

int ExpressionFields::EvaluateField(int id) {
  const std::string text = window_.text(id);
  if (text.empty()) return 0;
  double value = 0.0;
  if (eval_.Evaluate(text.c_str(), &value) != 0) {
    // The text stays as typed; the user goes on where the evaluator stopped.
    if (window_.enabled(id) && window_.visible(id)) window_.set_focus(id);
    // Equal start and end place a caret without selecting anything.
    window_.set_edit_selection(id, eval_.where(), eval_.where());
    return 1;
  }
  ShowNumberField(window_, id, value);
  return 0;
}

void ExpressionFields::AbsDoubleField(int id) {
  double value = 0.0;
  ReadNumberField(window_, id, value);
  ShowNumberField(window_, id, std::fabs(value));
}

void ExpressionFields::AbsIntField(int id) {
  const std::string text = window_.text(id);
  const long value = text.empty() ? 0 : std::labs(static_cast<long>(win::parse_int(text)));
  window_.set_text(id, win::format("%ld", value));
}

void ExpressionFields::Apply(int id, FieldRule rule) {
  if (rule == FieldRule::Length) AbsDoubleField(id);
  if (rule == FieldRule::Count) AbsIntField(id);
}

void ExpressionFields::Bind(int id, FieldRule rule) {
  fields_.push_back({id, rule});
  // The handler keeps a pointer to this object, which therefore must stay at its address for as
  // long as the window can call it.
  window_.on_kill_focus(id, [this, id, rule](int next) {
    // Cancel and leaving the program keep the text as typed.
    if (next == ui::kFocusNone || next == win::IDCANCEL) return;
    // After a failure the rule must not run: it would replace the typed expression with a number.
    if (EvaluateField(id) != 0) return;
    Apply(id, rule);
  });
}

bool ExpressionFields::EvaluateAll() {
  for (const Field& f : fields_) {
    // Without this skip the rule would write 0.0000 or 0 into an empty field, and OK would then
    // overwrite its parameter.
    if (window_.text(f.id).empty()) continue;
    if (EvaluateField(f.id) != 0) return false;
    Apply(f.id, f.rule);
  }
  return true;
}

// ---- dialog

CStandardDialog::CStandardDialog(int templateId, ui::Window* parent)
    : ExpressionFieldWindow(templateId), m_nTemplateId(templateId), m_pParentWnd(parent) {}

CStandardDialog::~CStandardDialog() = default;

int CStandardDialog::DialogFontPoints() {
  const bool small = g_smallButtonsQuery != nullptr && g_smallButtonsQuery();
  return small ? kSmallButtonsFontPoints : kLargeButtonsFontPoints;
}

void CStandardDialog::SetSmallButtonsQuery(bool (*query)()) { g_smallButtonsQuery = query; }

int CStandardDialog::DoModal() {
  if (ui::find_dialog(m_nTemplateId) == nullptr) return -1;
  // The size is asked for on each run, so a dialog object that is shown again follows a changed
  // toolbar.
  m_nFontPoints = DialogFontPoints();
  set_font_points(m_nFontPoints);
  return run_modal(m_pParentWnd);
}

// ---- property page

CStandardPropertyPage::CStandardPropertyPage(int templateId, int second)
    : ExpressionFieldWindow(templateId), m_nSecond(second) {}

CStandardPropertyPage::~CStandardPropertyPage() = default;
