// The expression field and the modeless dialog built on it.

#include "evaluator/exprcalc.h"

#include <string>

#include "platform/win/message_box.h"
#include "platform/win/numbers.h"

namespace VOLMAR {

namespace {

constexpr const char* kParseError = "Parse Error";

// An expression field: an edit control with the lower-case style. The style bit alone
// would also catch lists, combos and labels that carry the same bit for their own
// purposes.
bool is_expression_field(const ui::Control* c) {
  return c != nullptr && c->kind == ui::Kind::Edit && (c->style & ui::style::lower_case) != 0;
}

// The expression fields' state. `reporting` is set while a field reports its bad
// expression. The box and the focus going back to that field take the focus from
// whatever field held it; that field must not report in turn, or two fields holding
// bad text would take the focus from each other for ever.
struct ExpressionFieldState {
  bool reporting = false;
  void reset() { *this = ExpressionFieldState{}; }
};

ExpressionFieldState g_fieldState;
bool& g_reporting = g_fieldState.reporting;

enum class Outcome { Empty, Valid, Failed };

// Evaluates the text of field `id` in degree mode; a value replaces the text, "%.4f".
// An empty text stays empty; after a failure `eval` tells what and where.
Outcome evaluate_field(ui::Window& window, int id, CEvaluateMath& eval) {
  const std::string text = window.text(id);
  if (text.empty()) return Outcome::Empty;
  double value = 0.0;
  if (eval.Evaluate(text.c_str(), &value) != 0) return Outcome::Failed;
  window.set_text(id, win::format("%.4f", value));
  return Outcome::Valid;
}

}  // namespace

// ---- expression field ----

CExpressionEdit::CExpressionEdit() = default;

CExpressionEdit::~CExpressionEdit() {
  if (m_pLink) *m_pLink = nullptr;
}

int CExpressionEdit::SubclassDlgItem(unsigned int id, ui::Window* parent) {
  const int nID = static_cast<int>(id);
  if (parent == nullptr || parent->control(nID) == nullptr || parent->control(nID)->kind != ui::Kind::Edit) return 0;
  if (m_pLink) *m_pLink = nullptr;
  m_pLink = std::make_shared<CExpressionEdit*>(this);
  m_pParent = parent;
  m_nID = nID;
  parent->on_kill_focus(nID, [link = m_pLink](int next) {
    if (CExpressionEdit* edit = *link) edit->OnKillFocus(next);
  });
  return 1;
}

void CExpressionEdit::ResetState() { g_fieldState.reset(); }

int CExpressionEdit::GetDlgCtrlID() const { return m_nID; }

ui::Window* CExpressionEdit::GetParent() const { return m_pParent; }

void CExpressionEdit::OnKillFocus(int next) {
  // The window's own handlers of the focus loss have run before this one.
  if (m_pParent == nullptr || next == ui::kFocusNone || next == win::IDCANCEL || g_reporting) return;
  CEvaluateMath eval;
  if (evaluate_field(*m_pParent, m_nID, eval) != Outcome::Failed) return;

  g_reporting = true;
  const std::shared_ptr<CExpressionEdit*> link = m_pLink;
  win::message_box(eval.what(), kParseError, win::MB_OK);
  // The box may have run while the window closed or the field went away.
  if (*link == this && m_pParent->is_open()) {
    m_pParent->set_focus(m_nID);
    m_pParent->set_edit_selection(m_nID, eval.where(), eval.where());
  }
  g_reporting = false;
}

// ---- dialog ----

CEvalDialog::CEvalDialog() : ui::Window(0), m_bValid(1) {}

CEvalDialog::~CEvalDialog() {
  for (CExpressionEdit* edit : m_editList) delete edit;
  m_editList.clear();
}

int CEvalDialog::Create(unsigned int templateId, ui::Window* parent) {
  set_template_id(static_cast<int>(templateId));
  const std::shared_ptr<bool> alive = alive_;
  if (!ui::Window::create(parent)) return 0;
  // Its initialisation may have closed (and so deleted) the dialog.
  if (!*alive || !is_open()) return 1;
  // A dialog is created once (its window's end deletes it): the list starts empty.
  for (const ui::Control& c : controls()) {
    if (!is_expression_field(&c)) continue;
    auto* edit = new CExpressionEdit;
    edit->SubclassDlgItem(static_cast<unsigned int>(c.id), this);
    m_editList.push_back(edit);
  }
  return 1;
}

bool CEvalDialog::create(ui::Window* parent) { return Create(static_cast<unsigned int>(template_id()), parent) != 0; }

void CEvalDialog::OnOK() {
  m_bValid = 1;
  const int id = focus();
  if (!is_expression_field(control(id))) return;
  CEvaluateMath eval;
  if (evaluate_field(*this, id, eval) != Outcome::Failed) return;
  // The field, losing the focus, reports the error and takes the focus back.
  const std::shared_ptr<bool> alive = alive_;
  set_focus_window();
  if (!*alive) return;
  set_edit_selection(id, eval.where(), eval.where());
  m_bValid = 0;
}

void CEvalDialog::OnCancel() {
  const int id = focus();
  if (is_expression_field(control(id))) set_text(id, "");
}

void CEvalDialog::PostNcDestroy() {
  ui::Window::post_close();
  delete this;
}

void CEvalDialog::command(int id) {
  if (id != win::IDOK && id != win::IDCANCEL) {
    ui::Window::command(id);
    return;
  }
  // Handlers bound to OK or Cancel replace the dialog's own.
  if (fire(id, ui::Event::Clicked)) return;
  if (id == win::IDOK)
    OnOK();
  else
    OnCancel();
}

void CEvalDialog::post_close() { PostNcDestroy(); }

}  // namespace VOLMAR
