// Public interface of the Exprcalc library: the arithmetic expression evaluator that
// lets numeric fields accept text such as 2*PI, (3+4)/2 or SIN(30).
//
// Programs build a VOLMAR::CEvaluateMath in their own memory (on the stack or as a
// member), call Evaluate and, after a failure, read what() and where():
//
//     VOLMAR::CEvaluateMath eval;            // degree mode
//     double value;
//     if (eval.Evaluate("2*PI", &value) == 0) { ... value ... }
//     else { show eval.what(), put the caret at eval.where() }
//
// Two window classes on the window layer (platform/ui) come with it: CExpressionEdit,
// an edit field that replaces the expression typed into it by its value when it loses
// the focus, and CEvalDialog, a modeless dialog whose lower-case edit fields are such
// fields.
//
// The order of the data members and the order of the virtual operations are shared
// with the programs built against this library: never reorder, insert or remove them.
// A derived class may override any virtual operation; overriding UserConsts and
// UserFunctions adds constants and functions to the language.
#pragma once

#include <cstddef>
#include <list>
#include <memory>

#include "platform/ui/window.h"
#include "platform/win/state_reset.h"

#define EXPRCALC_API __attribute__((visibility("default")))

namespace VOLMAR {

class EXPRCALC_API CEvaluateMath {
 public:
  // The only exception the evaluator throws; Evaluate catches it and returns 1.
  class EXPRCALC_API CMathError {};

  // Degree mode; no message and offset 0 until the first failure.
  CEvaluateMath();
  CEvaluateMath(const CEvaluateMath& other);
  CEvaluateMath& operator=(const CEvaluateMath& other);

  // --- Virtual operations, in table order ---

  // Evaluates text into *result. Returns 0 on success, 1 on an error, which what()
  // and where() then describe (*result may hold a partial value).
  virtual int Evaluate(const char* text, double* result);
  // Moves the position past blanks (the blank character only).
  virtual void RemoveWhiteSpace();
  // Skips blanks, stores the class of the current character in m_nTokenClass and
  // returns it (TOKEN_END ... TOKEN_OTHER).
  virtual int ClassifyToken();
  // Reads the name at the position and evaluates the constant or call it starts.
  virtual void Function(double* result);
  // Given an upper-case name: non-zero when the constant is known and stored in
  // *result. The library's own knows none.
  virtual int UserConsts(const char* name, double* result);
  // Given an upper-case name and its arguments: non-zero when the function is known
  // and its value stored in *result. The library's own knows none.
  virtual int UserFunctions(const char* name, double* args, int count, double* result);

 protected:
  // The grammar levels: operands, parentheses, sign, powers, products, sums.
  virtual void Level6(double* result);
  virtual void Level5(double* result);
  virtual void Level4(double* result);
  virtual void Level3(double* result);
  virtual void Level2(double* result);
  virtual void Level1(double* result);

 public:
  // Message and character offset of the last error.
  const char* what() const;
  int where() const;

  // Records message at the current position and throws CMathError. User functions
  // may call it to report their own errors.
  [[noreturn]] void Error(const char* message);

  enum TokenClass { TOKEN_END = 0, TOKEN_OPERATOR = 1, TOKEN_NUMBER = 2, TOKEN_NAME = 3, TOKEN_OTHER = 4 };
  enum AngleMode { ANGLE_DEGREES = 0, ANGLE_RADIANS = 1 };

  int m_nAngleMode;        // unit of trigonometric arguments and inverse results
  int m_nTokenClass;       // class of the character at the position
  const char* m_pszStart;  // start of the text being evaluated
  const char* m_pszPos;    // current position in the text
  const char* m_pszWhat;   // message of the last error
  int m_nWhere;            // offset of the last error from the start of the text

 protected:
  // Pre-scan of the whole text for characters and names the language never accepts.
  void CheckSyntax();
  // The value itself when finite; otherwise an error at the current position.
  double Finite(double value);
};

// The layout shared with callers: the table pointer, then the six members in order.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(CEvaluateMath, m_nAngleMode) == sizeof(void*));
static_assert(offsetof(CEvaluateMath, m_nTokenClass) == offsetof(CEvaluateMath, m_nAngleMode) + sizeof(int));
static_assert(offsetof(CEvaluateMath, m_pszStart) == sizeof(void*) + 2 * sizeof(int));
static_assert(offsetof(CEvaluateMath, m_pszPos) == offsetof(CEvaluateMath, m_pszStart) + sizeof(void*));
static_assert(offsetof(CEvaluateMath, m_pszWhat) == offsetof(CEvaluateMath, m_pszPos) + sizeof(void*));
static_assert(offsetof(CEvaluateMath, m_nWhere) == offsetof(CEvaluateMath, m_pszWhat) + sizeof(void*));
static_assert(sizeof(CEvaluateMath) == offsetof(CEvaluateMath, m_nWhere) + alignof(void*));
#pragma GCC diagnostic pop

// An edit control of a window that evaluates its text when it loses the focus:
// "2*3" becomes "6.0000" (degree mode, "%.4f"). A bad expression shows a "Parse
// Error" box with the evaluator's message, then the focus returns to the field with
// the caret where the evaluator stopped. The text stays as typed when the focus goes
// to the Cancel button (id 2) or leaves the program, and an empty field stays empty.
//
//     auto edit = std::make_unique<VOLMAR::CExpressionEdit>();
//     edit->SubclassDlgItem(1001, &dialog);   // after the dialog opened
//
// Destroy the object before the window object it is attached to (its destruction
// detaches it; the control stays a plain edit).
class EXPRCALC_API CExpressionEdit {
 public:
  CExpressionEdit();
  virtual ~CExpressionEdit();
  CExpressionEdit(const CExpressionEdit&) = delete;
  CExpressionEdit& operator=(const CExpressionEdit&) = delete;

  // Attaches the object to the edit control `id` of the open window `parent`, whose
  // focus loss it handles from then on, after the window's own handlers of that
  // control. Non-zero on success; zero when the window has no edit control `id`.
  int SubclassDlgItem(unsigned int id, ui::Window* parent);
  // The control and its window, 0 and null while detached.
  int GetDlgCtrlID() const;
  ui::Window* GetParent() const;

  // The focus left the field for `next`: a control id of the window, or
  // ui::kFocusNone (it left the program), ui::kFocusOther or ui::kFocusWindow.
  void OnKillFocus(int next);

  // Puts the library's state back as the program starts: no field reporting its bad
  // expression.
  static void ResetState();

 private:
  ui::Window* m_pParent = nullptr;
  int m_nID = 0;
  // Shared with the handler bound on the window; cleared when the object detaches.
  std::shared_ptr<CExpressionEdit*> m_pLink;
};

// The library's row of a reset list: its state outlives a document.
inline constexpr StateReset kExprcalcReset{&CExpressionEdit::ResetState, nullptr};

// A modeless dialog whose expression fields, the edit controls with the lower-case
// style (ui::style::lower_case), evaluate their text: when they lose the focus (see
// CExpressionEdit), and on Enter (OnOK). Esc empties the focused expression field
// (OnCancel). Neither closes the dialog: a derived dialog or the owner destroys its
// window, and then the object deletes itself, so it is always allocated with new:
//
//     auto* dlg = new VOLMAR::CEvalDialog;
//     if (!dlg->Create(IDD_CALCULATOR, parent)) delete dlg;
//     ...
//     dlg->destroy();                          // deletes dlg
class EXPRCALC_API CEvalDialog : public ui::Window {
 public:
  CEvalDialog();
  ~CEvalDialog() override;

  // Opens the dialog from the template `templateId` of the installed resources and
  // attaches a CExpressionEdit to every expression field. Non-zero on success.
  virtual int Create(unsigned int templateId, ui::Window* parent = nullptr);
  // Enter: evaluates the focused expression field into its value; m_bValid tells
  // whether that succeeded (1 too when no expression field had the focus).
  virtual void OnOK();
  // Esc: empties the focused expression field.
  virtual void OnCancel();

  // Opening through the window layer's create() attaches the fields as well.
  bool create(ui::Window* parent = nullptr) override;

  // Outcome of the last OnOK: 1 valid, empty or no expression field; 0 failed. 1
  // before the first.
  int m_bValid;

 protected:
  // The edit objects made by Create, in window order; the dialog owns them.
  std::list<CExpressionEdit*> m_editList;

  // The window has closed: the object deletes itself.
  virtual void PostNcDestroy();
  void command(int id) override;
  void post_close() override;
};

}  // namespace VOLMAR
