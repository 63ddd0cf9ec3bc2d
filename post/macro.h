// The macro language of the post-processor: a small line-oriented language of the BASIC
// kind in which machine makers write the blocks of an NC program that do not come from
// toolpaths (program start, tool change, program end and custom sections).
//
// One program is loaded at a time; the whole interpreter is module-wide state, kept in
// g_macroState so that tests can start clean with reset().
//
// How the NC writer drives it:
//   LoadMacroFile(path);                       // once per NC file; kMacroLoadOk or kMacroLoadFailed
//   g_macroState.output = <the open NC file>;  // PRINT writes here
//   g_macroState.wordDelimiter = <delimiter>;  // written between items separated by ","
//   SetMacroString(MSTR_..., text);            // the system strings the writer owns
//   RunMacro("start"); ... RunMacro("tool"); ... RunMacro("stop");
//   FreeMacroProgram();
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// Sizes of the program and its tables.
inline constexpr std::size_t kMacroProgramSize = 30000;  // bytes, NUL included
inline constexpr int kMacroNumberSlots = 73;             // A..Z, then numeric system variables
inline constexpr int kMacroStringSlots = 128;            // A$..Z$, then string system variables
inline constexpr std::size_t kMacroStringMax = 255;      // characters of one string slot
inline constexpr int kMacroLabels = 100;
inline constexpr int kMacroSections = 73;
inline constexpr int kMacroForDepth = 25;
inline constexpr int kMacroGosubDepth = 24;
// Statements one run may execute before it is stopped as a runaway macro.
inline constexpr long kMacroStatementLimit = 10'000'000;

// Load results.
enum MacroLoadResult : int {
  kMacroLoadOk = 0,
  kMacroLoadFailed = 16,
};

// Token kinds.
enum MacroTokenKind : int {
  TOK_NONE = 0,
  TOK_DELIMITER = 1,
  TOK_VARIABLE = 2,
  TOK_NUMBER = 3,
  TOK_KEYWORD = 4,
  TOK_STRING = 5,
  TOK_COMMENT = 6,
};

// Statement keyword ids, and the two ids only the tokenizer gives.
enum MacroKeywordId : int {
  KW_PRINT = 1,
  KW_IF = 2,
  KW_THEN = 3,
  KW_FOR = 4,
  KW_NEXT = 5,
  KW_TO = 6,
  KW_GOTO = 7,
  KW_GOSUB = 8,
  KW_RETURN = 9,
  KW_EOL = 10,       // line end
  KW_FINISHED = 11,  // end of the text
  KW_END = 12,
  KW_MACRO = 13,
  KW_BLOCKNUM = 14,
  KW_FIRST_SYSTEM = 26,  // system variables: 26..72 numeric, 26..123 strings
};

// String system variables the system itself fills (slot = keyword id).
enum MacroStringId : int {
  MSTR_TOOL_NUM = 32,       // "nc_tool_num$": "T" + tool number text       (writer, each tool job)
  MSTR_TOOL_DOFFSET = 33,   // "nc_tool_doffset$": "D" + diameter offset     (writer, each tool job)
  MSTR_TOOL_LOFFSET = 34,   // "nc_tool_loffset$": "H" + length offset       (writer, each tool job)
  MSTR_BLOCK_NUM = 35,      // "nc_block_num$": emptied by BLOCKNUM
  MSTR_SPINDLE_RPM = 36,    // "nc_spindle_rpm$": "S" + speed, whole number  (writer, each tool job)
  MSTR_FEED = 37,           // "nc_feed$": core mill feed rate text          (writer, at the start)
  MSTR_RPLANE = 46,         // "nc_rplane$": stock top Z + start distance    (writer, at the start)
  MSTR_CLEAR_HEIGHT = 70,   // "nc_clear_height$": Z letter + clearance      (writer, at the start)
  MSTR_CORE_Z = 122,        // "nc_core_z$": stock top Z                     (writer, at the start)
  MSTR_CORECAVITY_Z = 123,  // "nc_corecavity_z$": stock top Z - cavity depth (writer, at the start)
};

struct MacroKeyword {
  const char* name;  // lower case; empty name ends the table
  unsigned char id;
};
// The 157 keywords in table order, then the end entry.
extern const MacroKeyword g_macroKeywords[158];
// Error texts by error number 0..14.
extern const char* const g_macroErrors[15];

struct MacroToken {
  std::string text;  // words are lower case; strings and comments without their marks
  int kind = TOK_NONE;
  int id = 0;             // keyword id, KW_EOL, KW_FINISHED, else 0
  std::size_t start = 0;  // program position where the token begins
};

struct LabelEntry {
  std::string name;          // empty: free
  std::size_t position = 0;  // just after the label's number
};

struct MacroEntry {
  std::size_t position = 0;  // first character of the line after the header
  std::string name;          // lower case
};

struct MacroForEntry {
  int variable = 0;  // 0..25 for A..Z
  float limit = 0;
  std::size_t body = 0;  // where the loop body starts
};

struct MacroState {
  // Variable stores. They start empty with the process and keep their values across
  // loads and runs: a value set by one section or NC file is seen by the next.
  float numbers[kMacroNumberSlots];
  char strings[kMacroStringSlots][kMacroStringMax + 1];

  // The loaded program: kMacroProgramSize bytes, NUL-terminated; null when none.
  std::unique_ptr<char[]> program;
  std::size_t position = 0;  // where the next token is read (offset into program)
  MacroToken token;          // the current token

  LabelEntry labelTable[kMacroLabels];
  MacroEntry macroTable[kMacroSections];
  int macroCount = 0;

  MacroForEntry forStack[kMacroForDepth];
  int forDepth = 0;
  std::size_t gosubStack[kMacroGosubDepth];
  int gosubDepth = 0;

  // Filled by the NC writer before it runs sections.
  std::FILE* output = nullptr;  // the open NC file; PRINT writes nothing while null
  std::string wordDelimiter;    // from the machine configuration ("", " ", "\t" or a text)

  // Runaway guard: statements one run may execute.
  long statementLimit = kMacroStatementLimit;

  MacroState();
  // Everything back to the state at process start: no program, empty stores and tables.
  void reset();
};

extern MacroState g_macroState;
// Puts the macro state back as the program starts (g_macroState.reset()).
void ResetMacroState();

// The tables and stores under their established names.
inline float (&g_macroNumbers)[kMacroNumberSlots] = g_macroState.numbers;
inline char (&g_macroStrings)[kMacroStringSlots][kMacroStringMax + 1] = g_macroState.strings;
inline LabelEntry (&g_labelTable)[kMacroLabels] = g_macroState.labelTable;
inline MacroEntry (&g_macroTable)[kMacroSections] = g_macroState.macroTable;
inline int& g_macroCount = g_macroState.macroCount;

// String slots (0..127); text longer than 255 characters is cut. Out-of-range slots are
// ignored (set) or empty (get).
void SetMacroString(int slot, std::string_view text);
std::string_view GetMacroString(int slot);

// Loads a macro file and finds its labels and sections; frees the previous program
// first. Returns kMacroLoadOk, or kMacroLoadFailed after telling the user (the section
// table is then empty, so every RunMacro does nothing).
MacroLoadResult LoadMacroFile(const std::filesystem::path& path);
// The same for a program already in memory (what the file read would have stored).
MacroLoadResult LoadMacroText(std::string_view text);

// Run results.
enum MacroRunResult : int {
  kMacroRunOk = 0,
  kMacroRunFailed = 1,
};

// Runs the section of that name (any case) until END or the end of the text. An error
// is shown to the user and ends the run with kMacroRunFailed; a name no section bears
// does nothing. Returns kMacroRunOk otherwise.
MacroRunResult RunMacro(std::string_view section);

// Releases the program and empties the label and section tables and both stacks.
void FreeMacroProgram();
