// Macro language, statement layer: loading, labels, sections and the statements.
#include <cstdio>
#include <new>
#include <string>

#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "post/macro_internal.h"

namespace {

constexpr std::string_view kPostCaption = "Post Processor Error";
constexpr std::string_view kMacroLoadFailure = "Post Macro Load Failure";
constexpr std::string_view kMacroTooLarge = "Post macro file too large: at most 29999 characters";
constexpr std::string_view kMacroHoldsNul = "Post macro file holds a NUL byte";
static_assert(kMacroProgramSize - 1 == 29999, "the limit named in kMacroTooLarge");
constexpr unsigned kPostBoxStyle = win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL;

void PostBox(std::string_view text) { win::message_box(text, kPostCaption, kPostBoxStyle); }

// There is one token for all readers. A reference to it shows the new token after the next
// GetToken, so text needed later has to be copied first.
MacroToken& Token() { return g_macroState.token; }

bool EndsWithDollar(std::string_view text) { return !text.empty() && text.back() == '$'; }

bool IsWord(const MacroToken& t) { return t.kind == TOK_VARIABLE || t.kind == TOK_KEYWORD; }

bool IsStatementEnd(const MacroToken& t) { return t.id == KW_EOL || t.id == KW_FINISHED; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

void Write(std::string_view text) {
  if (g_macroState.output && !text.empty()) std::fwrite(text.data(), 1, text.size(), g_macroState.output);
}

// ---- Tables and stacks ----------------------------------------------------------------

void ClearLabels() {
  for (auto& l : g_macroState.labelTable) l = LabelEntry{};
}

void ClearSections() {
  for (auto& m : g_macroState.macroTable) m = MacroEntry{};
  g_macroState.macroCount = 0;
}

void ClearStacks() {
  g_macroState.forDepth = 0;
  g_macroState.gosubDepth = 0;
}

// The first free label entry; a label of the same name already there is error 6, a full
// table error 5.
LabelEntry& FindFreeLabel(std::string_view name) {
  for (auto& l : g_macroState.labelTable) {
    // Entries fill from the front, so the first empty name ends the used part, and every name in
    // use has been compared by then.
    if (l.name.empty()) return l;
    if (l.name == name) MacroError(6);
  }
  MacroError(5);
}

const LabelEntry* FindLabel(std::string_view name) {
  // An empty name marks a free entry. Without this test a GOTO at the end of the text would match
  // one and jump to its position.
  if (name.empty()) return nullptr;
  for (const auto& l : g_macroState.labelTable)
    if (l.name == name) return &l;
  return nullptr;
}

// The depth is the index of the next free entry. The limits are tested before the array is
// touched, here and in the other three stack functions.
void PushFor(const MacroForEntry& entry) {
  if (g_macroState.forDepth >= kMacroForDepth) MacroError(10);
  g_macroState.forStack[g_macroState.forDepth++] = entry;
}

MacroForEntry PopFor() {
  if (g_macroState.forDepth <= 0) MacroError(11);
  return g_macroState.forStack[--g_macroState.forDepth];
}

void PushGosub(std::size_t position) {
  if (g_macroState.gosubDepth >= kMacroGosubDepth) MacroError(12);
  g_macroState.gosubStack[g_macroState.gosubDepth++] = position;
}

std::size_t PopGosub() {
  if (g_macroState.gosubDepth <= 0) MacroError(13);
  return g_macroState.gosubStack[--g_macroState.gosubDepth];
}

// ---- Load -----------------------------------------------------------------------------

void ScanLabels() {
  ClearLabels();
  std::size_t saved = g_macroState.position;
  g_macroState.position = 0;
  for (;;) {
    GetToken();
    const MacroToken& t = Token();
    if (t.id == KW_FINISHED) break;
    if (t.kind == TOK_NUMBER) {
      LabelEntry& entry = FindFreeLabel(t.text);
      entry.name = t.text;
      entry.position = g_macroState.position;
    }
    // A comment or line-end token has already moved to the next line; skipping again would lose
    // that line and a label on it.
    if (t.id != KW_EOL && t.kind != TOK_COMMENT) SkipLine();
  }
  g_macroState.position = saved;
}

// A section starts on the line after its header, and text behind the name is not run. Since t
// refers to the shared token, it holds the name after the second GetToken. A keyword does not
// serve as a name.
void ScanSections() {
  MacroState& s = g_macroState;
  s.position = 0;
  while (s.program[s.position] != '\0') {
    GetToken();
    const MacroToken& t = Token();
    if (t.id == KW_FINISHED) break;
    if (TokenIsKeyword(KW_MACRO)) {
      GetToken();
      if (t.kind == TOK_VARIABLE) {
        if (s.macroCount >= kMacroSections) ReportMacroError(kMacroTextSectionsFull);
        MacroEntry& entry = s.macroTable[s.macroCount];
        entry.name = t.text;
        SkipLine();
        entry.position = s.position;
        ++s.macroCount;
      }
      // Anything else: the scan goes on with the token after it.
      continue;
    }
    // A comment or a line end has consumed its line already.
    if (t.kind == TOK_COMMENT || t.id == KW_EOL) continue;
    SkipLine();
  }
  s.position = 0;
}

// Empties the tables and stacks and makes room for a new program.
bool BeginLoad() {
  FreeMacroProgram();
  g_macroState.program.reset(new (std::nothrow) char[kMacroProgramSize]);
  if (!g_macroState.program) {
    PostBox("Not enough memory for the post macro program");
    return false;
  }
  g_macroState.program[0] = '\0';
  return true;
}

// Reads the file's bytes unchanged, one byte more than a program may hold so that a
// longer file shows. Only a regular file is read: a pipe or a device might never end.
bool ReadMacroFile(const std::filesystem::path& path, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  text.resize(kMacroProgramSize);
  text.resize(std::fread(text.data(), 1, text.size(), f));
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The error itself has been shown by the time MacroAbort arrives; a second box then tells that the
// load failed. The tables are emptied so that RunMacro finds no section of a half-scanned program.
MacroLoadResult ScanProgram() {
  try {
    ScanLabels();
    ScanSections();
  } catch (const MacroAbort&) {
    ClearLabels();
    ClearSections();
    g_macroState.position = 0;
    PostBox("Post Initialize Failure");
    return kMacroLoadFailed;
  }
  return kMacroLoadOk;
}

// ---- Statements -----------------------------------------------------------------------

void ExecPrint() {
  MacroState& s = g_macroState;
  const MacroToken& t = Token();
  GetToken();
  if (IsStatementEnd(t)) return;
  bool wroteAny = false;
  bool open = false;  // ended with "," or ";"
  for (;;) {
    bool written = false;
    if (t.kind == TOK_STRING) {
      Write(t.text);
      wroteAny = wroteAny || !t.text.empty();
      written = true;
      GetToken();
    } else if (IsWord(t) && EndsWithDollar(t.text)) {
      int slot = t.kind == TOK_KEYWORD ? t.id : VariableSlot(t.text);
      std::string_view value = GetMacroString(slot);
      Write(value);
      // An empty string variable counts as not written, so a comma behind it adds no delimiter.
      written = !value.empty();
      wroteAny = wroteAny || written;
      GetToken();
    } else {
      PutBackToken();
      float value = 0;
      EvalExpression(value);
      GetToken();
      Write(win::format("%.3f", static_cast<double>(value)));
      written = wroteAny = true;
    }
    if (IsStatementEnd(t)) {
      open = false;
      break;
    }
    if (TokenIs(',')) {
      if (written) Write(s.wordDelimiter);
    } else if (!TokenIs(';')) {
      MacroError(0);
    }
    open = true;
    GetToken();
    if (IsStatementEnd(t)) break;
  }
  if (!open && wroteAny) Write("\r\n");
}

// The statement after THEN is not run here. When the test holds, THEN is taken off and
// RunStatements goes on with the rest of the line; otherwise the line is skipped without looking
// for THEN.
void ExecIf() {
  MacroState& s = g_macroState;
  float left = 0, right = 0;
  EvalExpression(left);
  GetToken();
  const MacroToken& t = Token();
  if (t.kind != TOK_DELIMITER || t.text.size() != 1 ||
      std::string_view("=<>!").find(t.text[0]) == std::string_view::npos)
    MacroError(0);
  char op = t.text[0];
  // The tokenizer delivers "<" and ">" singly. They are joined here into the operator "!",
  // provided that no blank stands between them.
  if (op == '<' && s.program[s.position] == '>') {
    op = '!';
    ++s.position;
  }
  EvalExpression(right);
  bool holds = op == '=' ? left == right : op == '<' ? left < right : op == '>' ? left > right : left != right;
  if (holds) {
    GetToken();
    if (!TokenIsKeyword(KW_THEN)) MacroError(8);
  } else {
    SkipLine();
  }
}

// The limit is evaluated once, before the loop. The position behind it is stored as the body, so
// ExecNext can return there without reading the FOR line again.
void ExecFor() {
  MacroState& s = g_macroState;
  GetToken();
  int variable = VariableSlot(Token().text);
  if (variable < 0) MacroError(4);
  GetToken();
  if (!TokenIs('=')) MacroError(3);
  float start = 0;
  EvalExpression(start);
  s.numbers[variable] = start;
  GetToken();
  if (!TokenIsKeyword(KW_TO)) MacroError(9);
  float limit = 0;
  EvalExpression(limit);
  if (limit < s.numbers[variable]) {
    // Skip the body: on to the first NEXT, whatever the nesting.
    for (;;) {
      GetToken();
      const MacroToken& t = Token();
      if (t.id == KW_FINISHED || TokenIsKeyword(KW_NEXT)) break;
      if (t.text.empty() && t.kind == TOK_DELIMITER) ++s.position;  // a character that starts no token
    }
    return;
  }
  PushFor({variable, limit, s.position});
}

// Closes the FOR opened last. From 1 with limit 3 the variable takes 1, 2 and 3 in the body and
// holds 4 afterwards. Putting the entry back cannot overflow the stack, since it was just taken
// off.
void ExecNext() {
  MacroState& s = g_macroState;
  MacroForEntry entry = PopFor();
  s.numbers[entry.variable] += 1.0f;
  if (s.numbers[entry.variable] <= entry.limit) {
    PushFor(entry);
    s.position = entry.body;
  }
}

// The token's text is looked up as it stands, so GOTO 010 does not find a label written 10.
const LabelEntry& ReadLabel() {
  GetToken();
  const LabelEntry* label = FindLabel(Token().text);
  if (!label) MacroError(7);
  return *label;
}

void ExecGoto() { g_macroState.position = ReadLabel().position; }

void ExecGosub() {
  const LabelEntry& label = ReadLabel();
  // ReadLabel has moved past the label by now, so RETURN resumes with what follows it on the GOSUB
  // line.
  PushGosub(g_macroState.position);
  g_macroState.position = label.position;
}

void ExecReturn() { g_macroState.position = PopGosub(); }

void ExecBlocknum() { SetMacroString(MSTR_BLOCK_NUM, {}); }

// The value of a string assignment: a word ending in "$" names a string variable (a
// system one when longer than two characters, A$ when that is no keyword); any other
// token gives its own text.
void AssignStringValue(int slot) {
  GetToken();
  const MacroToken& t = Token();
  if (IsWord(t) && EndsWithDollar(t.text)) {
    int from = t.kind == TOK_KEYWORD ? t.id : t.text.size() > 2 ? 0 : VariableSlot(t.text);
    // Copied first, because the view may show the very slot being written, as in A$ = A$.
    std::string value(GetMacroString(from));
    SetMacroString(slot, value);
  } else {
    SetMacroString(slot, t.text);
  }
}

// The first letter alone picks the slot, so count = 5 sets C. With a "$" at the end of the name
// the string of that letter is set, which is separate from the number.
void AssignVariable() {
  MacroState& s = g_macroState;
  GetToken();
  std::string name = Token().text;
  int variable = VariableSlot(name);
  if (variable < 0) MacroError(4);
  GetToken();
  if (!TokenIs('=')) MacroError(3);
  if (EndsWithDollar(name)) {
    AssignStringValue(variable);
  } else {
    float value = 0;
    EvalExpression(value);
    s.numbers[variable] = value;
  }
}

// The keyword is still the current token, so its "$" has to be tested before the next GetToken
// replaces it.
void AssignSystemVariable(int id) {
  MacroState& s = g_macroState;
  bool isString = EndsWithDollar(Token().text);
  GetToken();
  if (!TokenIs('=')) MacroError(3);
  if (isString) {
    GetToken();
    SetMacroString(id, Token().text);
  } else {
    float value = 0;
    EvalExpression(value);
    if (id < kMacroNumberSlots) s.numbers[id] = value;
  }
}

// Runs from the current position to END or the end of the text; the header of a following section
// does not stop it. Labels, comments and line ends are passed over.
void RunStatements() {
  MacroState& s = g_macroState;
  const MacroToken& t = Token();
  long executed = 0;
  for (;;) {
    GetToken();
    if (t.id == KW_FINISHED) return;
    // Line ends, comments and labels count too, so a GOTO that jumps to its own line ends here
    // although it does no work.
    if (++executed > s.statementLimit) ReportMacroError(kMacroTextRunaway);
    if (t.kind == TOK_VARIABLE) {
      PutBackToken();
      AssignVariable();
    } else if (t.kind == TOK_KEYWORD) {
      if (t.id >= KW_FIRST_SYSTEM) {
        AssignSystemVariable(t.id);
        continue;
      }
      switch (t.id) {
        case KW_PRINT:
          ExecPrint();
          break;
        case KW_IF:
          ExecIf();
          break;
        case KW_FOR:
          ExecFor();
          break;
        case KW_NEXT:
          ExecNext();
          break;
        case KW_GOTO:
          ExecGoto();
          break;
        case KW_GOSUB:
          ExecGosub();
          break;
        case KW_RETURN:
          ExecReturn();
          break;
        case KW_BLOCKNUM:
          ExecBlocknum();
          break;
        case KW_END:
          return;
        default:
          break;  // THEN, TO, MACRO
      }
    } else if (t.kind == TOK_DELIMITER && t.text.empty()) {
      // The tokenizer stays on such a character, so going on would read it again until the
      // statement limit was reached.
      MacroError(0);  // a character that starts no token
    }
  }
}

}  // namespace

// BeginLoad is called here and again in LoadMacroText. This first call drops the old program even
// when the file cannot be read.
MacroLoadResult LoadMacroFile(const std::filesystem::path& path) {
  if (!BeginLoad()) return kMacroLoadFailed;
  std::string text;
  if (!ReadMacroFile(path, text)) {
    PostBox(kMacroLoadFailure);
    return kMacroLoadFailed;
  }
  return LoadMacroText(text);
}

// The text must not lie in the current program, because BeginLoad frees that before the text is
// read.
MacroLoadResult LoadMacroText(std::string_view text) {
  if (!BeginLoad()) return kMacroLoadFailed;
  // A program is refused whole rather than cut: a section past the limit, or past a
  // NUL byte that would end the text, would vanish without a word.
  const std::string_view refused = text.size() > kMacroProgramSize - 1         ? kMacroTooLarge
                                   : text.find('\0') != std::string_view::npos ? kMacroHoldsNul
                                                                               : std::string_view();
  if (!refused.empty()) {
    PostBox(refused);
    return kMacroLoadFailed;
  }
  text.copy(g_macroState.program.get(), text.size());
  // The tokenizer has no length to go by and stops at this NUL. The largest index is 29999, the
  // last byte of the buffer.
  g_macroState.program[text.size()] = '\0';
  return ScanProgram();
}

// Runs the first section of that name, in any letter case. No program or no such section counts as
// success and writes nothing. Variables keep their values from one run to the next.
MacroRunResult RunMacro(std::string_view section) {
  MacroState& s = g_macroState;
  if (!s.program) return kMacroRunOk;
  for (int i = 0; i < s.macroCount; ++i) {
    if (!SameIgnoringCase(s.macroTable[i].name, section)) continue;
    s.position = s.macroTable[i].position;
    try {
      RunStatements();
    } catch (const MacroAbort&) {
      // The user was told; the run ends here. The caller decides what becomes of the
      // output.
      return kMacroRunFailed;
    }
    return kMacroRunOk;
  }
  return kMacroRunOk;
}

// Variables, output and word delimiter are left as they are; ResetMacroState clears those as well.
void FreeMacroProgram() {
  MacroState& s = g_macroState;
  s.program.reset();
  s.position = 0;
  s.token = MacroToken{};
  ClearLabels();
  ClearSections();
  ClearStacks();
}
