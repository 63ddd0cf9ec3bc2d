// Macro language, lower layer: keyword table, state, tokenizer, expressions, errors.
#include <cmath>
#include <cstring>

#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "post/macro_internal.h"

// Searched from the top to the entry with the empty name, which therefore stays last. Names are
// lower-case because LookUpKeyword folds the text first. String and numeric system variables share
// an id range but index two arrays, so the "$" matters: nc_curr_x$ is string 28, while number 28
// is nc_curr_z.
const MacroKeyword g_macroKeywords[158] = {
    // Statements.
    {"print", KW_PRINT},
    {"if", KW_IF},
    {"then", KW_THEN},
    {"goto", KW_GOTO},
    {"for", KW_FOR},
    {"next", KW_NEXT},
    {"to", KW_TO},
    {"gosub", KW_GOSUB},
    {"return", KW_RETURN},
    {"end", KW_END},
    {"macro", KW_MACRO},
    {"blocknum", KW_BLOCKNUM},
    // String system variables.
    {"nc_header$", 26},
    {"nc_program_number$", 27},
    {"nc_curr_x$", 28},
    {"nc_curr_y$", 29},
    {"nc_curr_z$", 30},
    {"nc_curr_loc$", 31},
    {"nc_tool_num$", 32},
    {"nc_tool_doffset$", 33},
    {"nc_tool_loffset$", 34},
    {"nc_block_num$", 35},
    {"nc_spindle_rpm$", 36},
    {"nc_feed$", 37},
    {"nc_spindle_dir$", 38},
    {"nc_can_cancel$", 39},
    {"nc_start_x$", 40},
    {"nc_start_y$", 41},
    {"nc_start_z$", 42},
    {"nc_end_x$", 43},
    {"nc_end_y$", 44},
    {"nc_end_z$", 45},
    {"nc_rplane$", 46},
    {"nc_peck1$", 47},
    {"nc_peck2$", 48},
    {"nc_peck3$", 49},
    {"nc_tap_pitchi$", 50},
    {"nc_tap_pitchd$", 51},
    {"nc_hel_num_pass$", 52},
    {"nc_hel_in_out$", 53},
    {"nc_hel_zpitch$", 54},
    {"nc_hel_dir$", 55},
    {"nc_hel_lead$", 56},
    {"nc_cut_comp_dist$", 57},
    {"nc_cut_comp_reg$", 58},
    {"nc_tool_next$", 59},
    {"nc_tap_feed_ipm$", 60},
    {"nc_tooldesc$", 61},
    {"nc_tool_dia$", 62},
    {"nc_opr_desc$", 63},
    {"nc_spindle_rpm_$", 64},
    {"nc_rotation_ang$", 65},
    {"nc_fix_off$", 66},
    {"nc_hole_depth$", 67},
    {"nc_hole_depth_r$", 68},
    {"nc_bore_shift$", 69},
    {"nc_clear_height$", 70},
    {"nc_sequ_num$", 71},
    {"nc_wkplane$", 72},
    {"nc_tool_rad$", 73},
    {"nc_mach_start_x$", 74},
    {"nc_mach_start_y$", 75},
    {"nc_mach_start_z$", 76},
    {"nc_coolanton$", 77},
    {"nc_coolantoff$", 78},
    {"nc_coolantoff_prev$", 79},
    {"nc_p1$", 80},
    {"nc_p2$", 81},
    {"nc_p3$", 82},
    {"nc_p4$", 83},
    {"nc_p5$", 84},
    {"nc_p6$", 85},
    {"nc_p7$", 86},
    {"nc_p8$", 87},
    {"nc_p9$", 88},
    {"nc_p10$", 89},
    {"nc_peck_perc$", 90},
    {"nc_peck_retract_type$", 91},
    {"nc_hole_cen_x$", 92},
    {"nc_hole_cen_y$", 93},
    {"nc_hole_cen_z$", 94},
    {"nc_hole_rad$", 95},
    {"nc_arc_rad$", 96},
    {"nc_peck_times$", 97},
    {"nc_peck_amount$", 98},
    {"nc_stk_width$", 99},
    {"nc_stk_length$", 100},
    {"nc_stk_height$", 101},
    {"nc_stk_base_x$", 102},
    {"nc_stk_base_y$", 103},
    {"nc_stk_base_z$", 104},
    {"nc_stk_base_loc$", 105},
    {"nc_tool_type$", 106},
    {"nc_tool_len$", 107},
    {"nc_tool_tipang$", 108},
    {"nc_tool_corrad$", 110},
    {"nc_tool_taper$", 111},
    {"nc_tool_body_dia$", 112},
    {"nc_tool_body_incang$", 113},
    {"nc_tool_total_len$", 114},
    {"nc_cv_tool$", 115},
    {"nc_cv_tool_color$", 109},
    {"nc_stock_wid$", 116},
    {"nc_stock_len$", 117},
    {"nc_stock_thk$", 118},
    {"nc_stock_bp_x$", 119},
    {"nc_stock_bp_y$", 120},
    {"nc_stock_bp_z$", 121},
    {"nc_core_z$", 122},
    {"nc_corecavity_z$", 123},
    // Numeric system variables.
    {"nc_curr_x", 26},
    {"nc_curr_y", 27},
    {"nc_curr_z", 28},
    {"nc_movement", 29},
    {"nc_start_x", 30},
    {"nc_start_y", 31},
    {"nc_start_z", 32},
    {"nc_end_x", 33},
    {"nc_end_y", 34},
    {"nc_end_z", 35},
    {"nc_rplane", 36},
    {"nc_tool_num", 37},
    {"nc_tool_next", 38},
    {"nc_spindle_rpm", 39},
    {"nc_feed", 40},
    {"nc_peck1", 41},
    {"nc_peck2", 42},
    {"nc_peck3", 43},
    {"nc_tap_pitchi", 44},
    {"nc_tap_pitchd", 45},
    {"nc_peck_perc", 46},
    {"nc_peck_retract_type", 47},
    {"nc_clear_height", 48},
    {"nc_tool_change", 49},
    {"nc_rotation_ang", 50},
    {"nc_tool_dia", 51},
    {"nc_tool_rad", 52},
    {"nc_tap_feed_ipm", 53},
    {"nc_hel_num_pass", 54},
    {"nc_hel_in_out", 55},
    {"nc_hel_zpitch", 56},
    {"nc_hel_dir", 57},
    {"nc_hel_lead", 58},
    {"nc_hole_depth", 59},
    {"nc_hole_depth_r", 60},
    {"nc_bore_shift", 61},
    {"nc_mach_start_x", 62},
    {"nc_mach_start_y", 63},
    {"nc_mach_start_z", 64},
    {"nc_temp", 65},
    {"nc_hole_cen_x", 66},
    {"nc_hole_cen_y", 67},
    {"nc_hole_cen_z", 68},
    {"nc_hole_rad", 69},
    {"nc_arc_rad", 70},
    {"nc_peck_times", 71},
    {"nc_peck_amount", 72},
    {"", 0},
};

// Indexed by the number passed to MacroError, so moving an entry changes the message of every call
// that uses its number.
const char* const g_macroErrors[15] = {
    "syntax error",
    "unbalanced parentheses",
    "no expression present",
    "equals sign expected",
    "not a variable",
    "Label table full",
    "duplicate label",
    "undefined label",
    "THEN expected",
    "TO expected",
    "too many nested FOR loops",
    "NEXT without FOR",
    "too many nested GOSUBs",
    "RETURN without GOSUB",
    "double qoutes needed",
};

MacroState g_macroState;

MacroState::MacroState() { reset(); }

void ResetMacroState() { g_macroState.reset(); }

// Clears the variables along with the program and tables. The output pointer is dropped without
// closing the file, so closing it is left to the caller.
void MacroState::reset() {
  std::memset(numbers, 0, sizeof numbers);
  std::memset(strings, 0, sizeof strings);
  program.reset();
  position = 0;
  token = MacroToken{};
  for (auto& l : labelTable) l = LabelEntry{};
  for (auto& m : macroTable) m = MacroEntry{};
  macroCount = 0;
  forDepth = 0;
  gosubDepth = 0;
  output = nullptr;
  wordDelimiter.clear();
  statementLimit = kMacroStatementLimit;
}

// Longer text is cut to kMacroStringMax, and a slot out of range is ignored. The text must not lie
// in the slot being written, since memcpy allows no overlap.
void SetMacroString(int slot, std::string_view text) {
  if (slot < 0 || slot >= kMacroStringSlots) return;
  std::size_t n = text.size() < kMacroStringMax ? text.size() : kMacroStringMax;
  // An empty view may carry a null pointer, as in ExecBlocknum, and memcpy must not be given one.
  if (n > 0) std::memcpy(g_macroState.strings[slot], text.data(), n);
  g_macroState.strings[slot][n] = '\0';
}

// The view shows the slot's own storage, so its content changes with the next SetMacroString on
// that slot.
std::string_view GetMacroString(int slot) {
  if (slot < 0 || slot >= kMacroStringSlots) return {};
  return g_macroState.strings[slot];
}

// ---- Tokens -------------------------------------------------------------------------

bool IsWhite(char c) { return c == ' ' || c == '\t'; }

// These characters end a word or number. The point, "$" and "_" are not among them, so 10.5, A$
// and nc_feed$ each stay one token.
bool IsDelimiter(char c) {
  return c == '\0' || IsWhite(c) || IsLineEndChar(c) || std::strchr(";,+-<>/*%^=()", c) != nullptr;
}

// The text stays lower-case when no keyword matches, so variable and section names reach the
// callers in lower case too.
int LookUpKeyword(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const MacroKeyword* k = g_macroKeywords; k->name[0] != '\0'; ++k)
    if (text == k->name) return k->id;
  return 0;
}

namespace {

const char* Program() { return g_macroState.program.get(); }

// Steps over one line end (CR LF, CR or LF) at pos, if there is one.
std::size_t PastLineEnd(const char* p, std::size_t pos) {
  if (p[pos] == '\r') return p[pos + 1] == '\n' ? pos + 2 : pos + 1;
  if (p[pos] == '\n') return pos + 1;
  return pos;
}

}  // namespace

void SkipLine() {
  const char* p = Program();
  if (!p) return;
  std::size_t pos = g_macroState.position;
  while (p[pos] != '\0' && !IsLineEndChar(p[pos])) ++pos;
  g_macroState.position = PastLineEnd(p, pos);
}

int CountLineEnds(std::size_t offset) {
  const char* p = Program();
  if (!p) return 0;
  int lines = 0;
  for (std::size_t i = 0; i < offset && p[i] != '\0'; ++i) {
    // In CR LF the CR is passed over and the LF counts, so "A", CR LF, "B", CR, "C" holds two line
    // ends.
    if (p[i] == '\n' || (p[i] == '\r' && p[i + 1] != '\n')) ++lines;
  }
  return lines;
}

// The first character after the blanks decides the kind. The start is recorded there, before
// anything can fail, because PutBackToken and the line number of an error message depend on it.
// Without a program the result is the same as at the end of the text.
int GetToken() {
  MacroState& s = g_macroState;
  MacroToken& t = s.token;
  t.kind = TOK_NONE;
  t.id = 0;
  t.text.clear();
  const char* p = Program();
  if (!p) {
    t.kind = TOK_DELIMITER;
    t.id = KW_FINISHED;
    t.start = s.position;
    return t.kind;
  }
  std::size_t pos = s.position;
  while (IsWhite(p[pos])) ++pos;
  t.start = pos;
  const char c = p[pos];

  // Tested before the operators, because strchr also finds the NUL that closes its list and would
  // take the end of the text for an operator.
  if (c == '\0') {  // end of the text: the position stays, every later call ends here too
    t.kind = TOK_DELIMITER;
    t.id = KW_FINISHED;
  } else if (IsLineEndChar(c)) {
    // The text is filled in so that an empty delimiter token is left to mean the end of the text
    // or a character that starts no token.
    t.text = "\r\n";
    t.kind = TOK_DELIMITER;
    t.id = KW_EOL;
    pos = PastLineEnd(p, pos);
  } else if (std::strchr("+-*^/=;(),><!", c) != nullptr) {
    t.text.assign(1, c);
    t.kind = TOK_DELIMITER;
    ++pos;
  } else if (c == '\'') {
    std::size_t end = pos + 1;
    while (p[end] != '\0' && !IsLineEndChar(p[end])) ++end;
    t.text.assign(p + pos + 1, end - pos - 1);
    t.kind = TOK_COMMENT;
    // The line end goes with the comment and no KW_EOL token follows, which the two scans in the
    // loader count on.
    pos = PastLineEnd(p, end);
  } else if (c == '"') {
    // A string has to close on its own line, and there is no way to write a double quote inside
    // it.
    std::size_t end = pos + 1;
    while (p[end] != '\0' && p[end] != '"' && !IsLineEndChar(p[end])) ++end;
    if (p[end] != '"') {
      s.position = pos;
      MacroError(14);
    }
    t.text.assign(p + pos + 1, end - pos - 1);
    t.kind = TOK_STRING;
    pos = end + 1;
  } else if (IsMacroDigit(c) || IsMacroLetter(c)) {
    std::size_t end = pos;
    while (!IsDelimiter(p[end])) ++end;
    t.text.assign(p + pos, end - pos);
    pos = end;
    if (IsMacroDigit(c)) {
      t.kind = TOK_NUMBER;
    } else {
      t.id = LookUpKeyword(t.text);
      t.kind = t.id ? TOK_KEYWORD : TOK_VARIABLE;
    }
  } else {
    // A character that starts no token: an empty token, and the position stays on it.
    t.kind = TOK_DELIMITER;
  }
  s.position = pos;
  return t.kind;
}

// Moves the position alone; the token keeps its content until the next GetToken. One token can be
// given back, not two.
void PutBackToken() { g_macroState.position = g_macroState.token.start; }

bool TokenIs(char delimiter) {
  const MacroToken& t = g_macroState.token;
  // The test of the kind keeps a string such as ";" from passing for a separator.
  return t.kind == TOK_DELIMITER && t.text.size() == 1 && t.text[0] == delimiter;
}

// ---- Errors -------------------------------------------------------------------------

void ReportMacroError(std::string_view text) {
  int line = CountLineEnds(g_macroState.token.start);
  // The view need not end in a NUL, so its length is passed along with it.
  std::string message = win::format("%.*s in line %d", static_cast<int>(text.size()), text.data(), line);
  win::message_box(message, "Post Processor Error", win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
  throw MacroAbort{};
}

void MacroError(int error) {
  if (error < 0 || error > 14) error = 0;
  ReportMacroError(g_macroErrors[error]);
}

// ---- Expressions --------------------------------------------------------------------

int VariableSlot(std::string_view text) {
  // The first letter decides: x and Xval both give 23. Names that start with anything else give
  // -1.
  if (text.empty() || !IsMacroLetter(text[0])) return -1;
  char c = text[0];
  if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
  return c - 'A';
}

float GetVariableValue(std::string_view text) {
  int slot = VariableSlot(text);
  if (slot < 0) MacroError(4);
  return g_macroState.numbers[slot];
}

namespace {

void EvalAddSub(float& result);

// A value of the arithmetic in single precision; one that is not finite is an error on
// its line, so that no "inf" or "nan" ever reaches the NC file.
float Checked(double value) {
  // A value such as 1e39 fits a double but not a float; it turns infinite here and is reported as
  // an overflow.
  const float f = static_cast<float>(value);
  if (std::isnan(f)) ReportMacroError(kMacroTextUndefined);
  if (std::isinf(f)) ReportMacroError(kMacroTextOverflow);
  return f;
}

// The number a number token stands for: its leading digits and point; letters after
// them are ignored.
float NumberValue(std::string_view text) {
  // The scan takes digits and one point, so 12.5mm gives 12.5 and 1.2.3 gives 1.2.
  std::size_t n = 0;
  while (n < text.size() && IsMacroDigit(text[n])) ++n;
  if (n < text.size() && text[n] == '.') {
    ++n;
    while (n < text.size() && IsMacroDigit(text[n])) ++n;
  }
  return Checked(win::parse_double(text.substr(0, n)));
}

// The evaluators below EvalExpression share one rule: on entry the current token is the first of
// their part, on return it is the one behind it. The closing GetToken keeps that rule here.
void EvalPrimitive(float& result) {
  const MacroToken& t = g_macroState.token;
  switch (t.kind) {
    case TOK_VARIABLE:
      result = GetVariableValue(t.text);
      break;
    case TOK_NUMBER:
      result = NumberValue(t.text);
      break;
    case TOK_KEYWORD:
      // Any keyword reads the numeric slot of its id; ids past the numeric slots are
      // string system variables, which have no number.
      if (t.id >= kMacroNumberSlots) MacroError(4);
      result = g_macroState.numbers[t.id];
      break;
    default:
      MacroError(0);
  }
  GetToken();
}

void EvalParen(float& result) {
  if (TokenIs('(')) {
    GetToken();
    EvalAddSub(result);
    if (!TokenIs(')')) MacroError(1);
    GetToken();
  } else {
    EvalPrimitive(result);
  }
}

// One sign is taken and a second one is a syntax error. The sign binds more tightly than "^", so
// -2^2 gives 4.
void EvalUnary(float& result) {
  char op = 0;
  if (TokenIs('+') || TokenIs('-')) {
    op = g_macroState.token.text[0];
    GetToken();
  }
  EvalParen(result);
  if (op == '-') result = -result;
}

// Every level of nesting (a parenthesis or a power) passes here.
void EvalPower(float& result) {
  // Counts the calls now open and so bounds the recursion. The destructor of Level runs on a
  // return and on an error thrown further down, which brings the count back to 0 for the next
  // expression.
  static int depth = 0;
  struct Level {
    Level() {
      if (++depth > kMacroExpressionDepth) {
        // An object whose constructor throws is never destroyed, so this level has to be taken
        // back by hand.
        --depth;
        ReportMacroError(kMacroTextTooComplex);
      }
    }
    ~Level() { --depth; }
  } level;
  EvalUnary(result);
  if (TokenIs('^')) {
    GetToken();
    float exponent = 0;
    // The exponent is itself read as a power, which groups from the right: 2^3^2 is 2^9, or 512.
    EvalPower(exponent);
    // An exponent of zero gives 1 for any base. Checked reports (-8)^0.5 as undefined, and 0^-1,
    // which is infinite, as an overflow.
    result = exponent == 0.0f ? 1.0f : Checked(std::pow(static_cast<double>(result), static_cast<double>(exponent)));
  }
}

float Apply(char op, float left, float right) {
  switch (op) {
    case '+':
      return Checked(left + right);
    case '-':
      return Checked(left - right);
    case '*':
      return Checked(left * right);
    default:
      // Tested ahead of the division, so that 0/0 is reported as a division by zero and not as an
      // undefined result.
      if (right == 0.0f) ReportMacroError(kMacroTextDivisionByZero);
      return Checked(left / right);
  }
}

// Operands joined by the two operators of one level, left to right.
void EvalLevel(float& result, char first, char second, void (*operand)(float&)) {
  operand(result);
  while (TokenIs(first) || TokenIs(second)) {
    char op = g_macroState.token.text[0];
    GetToken();
    float value = 0;
    operand(value);
    // The left part is combined before the next operator is looked at: 10-4-3 becomes 6-3, which
    // is 3.
    result = Apply(op, result, value);
  }
}

void EvalMulDiv(float& result) { EvalLevel(result, '*', '/', EvalPower); }

// Each level takes the next tighter one as its operand, so 2+3*4 reads 3*4 whole and gives 14.
void EvalAddSub(float& result) { EvalLevel(result, '+', '-', EvalMulDiv); }

}  // namespace

void EvalExpression(float& result) {
  GetToken();
  if (g_macroState.token.text.empty()) MacroError(2);
  float value = 0;
  EvalAddSub(value);
  result = value;
  // The evaluators have read one token too far. Giving it back lets the caller fetch THEN, TO or a
  // separator with its own GetToken.
  PutBackToken();
}
