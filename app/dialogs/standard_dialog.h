// The bases of the parameter dialogs of interactive editing. Every such dialog gets:
//
// - expression fields: a numeric edit accepts arithmetic (2*PI, 3.5/2) and shows its
//   value "%.4f" when the user leaves it; a length field also turns a negative value
//   positive. OK evaluates every expression field again (Enter moves no focus, so the
//   field holding the focus was never left) and reads the values only when all of
//   them evaluated; after a failure the focus and the caret go to the failed field
//   and the dialog stays open;
// - the dialog font of the toolbar's button size: 10 points while the toolbar shows
//   small buttons, else 8 points (the desktop's own font family).
//
//   class CPocketExitDlg : public CStandardDialog {
//     CPocketExitDlg() : CStandardDialog(186) {
//       ExpressionField(270, FieldRule::Length);  // evaluate, then absolute
//       ExpressionField(271, FieldRule::Signed);  // evaluate only
//       on_ok([this] { if (!EvaluateExpressionFields()) return; ...read...; end(win::IDOK); });
//     }
//   };
//   CPocketExitDlg dlg;
//   dlg.DoModal();
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "evaluator/exprcalc.h"
#include "platform/ui/sheet.h"
#include "platform/ui/window.h"

// What an expression field does with its value when left and on OK.
enum class FieldRule : unsigned char {
  Signed,  // evaluate only (Z levels, angles)
  Length,  // evaluate, then the absolute value "%.4f"
  Count,   // evaluate, then the absolute value as an integer "%d"
};

// The expression fields of one window and the evaluator they share.
class ExpressionFields {
 public:
  explicit ExpressionFields(ui::Window& window);

  // Evaluates the text of edit `id` and shows the value "%.4f". An empty text stays
  // empty (0). A text that does not evaluate stays as typed, the focus goes to the
  // field with the caret where the evaluator stopped, and the result is 1; else 0.
  int EvaluateField(int id);
  // The text read as a number, negated when below 0, written back "%.4f"; an empty
  // field becomes "0.0000".
  void AbsDoubleField(int id);
  // The same as an integer "%d"; an empty field becomes "0".
  void AbsIntField(int id);

  // Makes `id` an expression field: leaving it for anything but Cancel (or another
  // program) evaluates it and applies the rule. Fields are kept in binding order.
  void Bind(int id, FieldRule rule);
  // OK's pass over every bound field in binding order: evaluate and apply the rule to
  // each non-empty one (an empty field stays empty, so that OK leaves its parameter
  // alone). False at the first field that does not evaluate (focus and caret there).
  bool EvaluateAll();

  VOLMAR::CEvaluateMath& evaluator() { return eval_; }
  const VOLMAR::CEvaluateMath& evaluator() const { return eval_; }

 private:
  void Apply(int id, FieldRule rule);
  struct Field {
    int id;
    FieldRule rule;
  };
  ui::Window& window_;
  VOLMAR::CEvaluateMath eval_;  // degree mode
  std::vector<Field> fields_;
};

// The text of edit `id` read as a number (atof); false, value untouched, when empty.
bool ReadNumberField(const ui::Window& window, int id, double& value);
// Writes the value "%.4f" into edit `id`.
void ShowNumberField(ui::Window& window, int id, double value);

// A number field that stands for a member of a record: its id, its rule and the member.
template <class Record>
struct RecordField {
  int id;
  FieldRule rule;
  double Record::*value;
};

// A window with expression fields: the helpers of ExpressionFields on the window.
template <class Base>
class ExpressionFieldWindow : public Base {
 public:
  template <class... Args>
  explicit ExpressionFieldWindow(Args&&... args) : Base(std::forward<Args>(args)...), m_fields(*this) {}

  int EvaluateField(int id) { return m_fields.EvaluateField(id); }
  void AbsDoubleField(int id) { m_fields.AbsDoubleField(id); }
  void AbsIntField(int id) { m_fields.AbsIntField(id); }
  void ExpressionField(int id, FieldRule rule) { m_fields.Bind(id, rule); }
  bool EvaluateExpressionFields() { return m_fields.EvaluateAll(); }
  VOLMAR::CEvaluateMath& Evaluator() { return m_fields.evaluator(); }
  bool ReadField(int id, double& value) const { return ReadNumberField(*this, id, value); }
  void ShowValue(int id, double value) { ShowNumberField(*this, id, value); }
  // The same for each field of a table, in its order.
  template <class Record, std::size_t N>
  void BindFields(const RecordField<Record> (&fields)[N]) {
    for (const RecordField<Record>& f : fields) ExpressionField(f.id, f.rule);
  }
  template <class Record, std::size_t N>
  void ShowValues(const RecordField<Record> (&fields)[N], const Record& record) {
    for (const RecordField<Record>& f : fields) ShowValue(f.id, record.*f.value);
  }
  template <class Record, std::size_t N>
  void ReadFields(const RecordField<Record> (&fields)[N], Record& record) const {
    for (const RecordField<Record>& f : fields) ReadField(f.id, record.*f.value);
  }

 protected:
  ExpressionFields m_fields;
};

class CStandardDialog : public ExpressionFieldWindow<ui::Window> {
 public:
  // Point sizes of the dialog font.
  static constexpr int kSmallButtonsFontPoints = 10;
  static constexpr int kLargeButtonsFontPoints = 8;

  explicit CStandardDialog(int templateId, ui::Window* parent = nullptr);
  ~CStandardDialog() override;

  // Runs the dialog with the font of the present button size; the dialog's result,
  // -1 when its template is not installed (nothing is shown).
  virtual int DoModal();

  int TemplateId() const { return m_nTemplateId; }
  // The point size the last DoModal chose (0 before the first).
  int FontPoints() const { return m_nFontPoints; }

  // The font rule: 10 points while the main toolbar shows small buttons, else 8. The
  // frame tells the dialogs how to learn the button size; without a query the
  // buttons are large, as at start-up.
  static int DialogFontPoints();
  static void SetSmallButtonsQuery(bool (*query)());

 protected:
  int m_nTemplateId;
  ui::Window* m_pParentWnd;
  int m_nFontPoints = 0;
};

class CStandardPropertyPage : public ExpressionFieldWindow<ui::Page> {
 public:
  CStandardPropertyPage(int templateId, int second = 0);
  ~CStandardPropertyPage() override;

  int Second() const { return m_nSecond; }

 protected:
  int m_nSecond;
};
