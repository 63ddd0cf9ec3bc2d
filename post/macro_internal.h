// The lower layer of the macro interpreter, shared by the tokenizer/evaluator and the
// statement interpreter: tokens, expressions and the error exit.
#pragma once

#include <string>
#include <string_view>

#include "post/macro.h"

// Thrown by MacroError after the user was told; caught only by the load and the run,
// which are the error exits of the interpreter. Never leaves this library.
struct MacroAbort {};

// Errors beyond the language's own table (reported the same way).
inline constexpr std::string_view kMacroTextSectionsFull = "Macro table full";
inline constexpr std::string_view kMacroTextTooComplex = "expression too complex";
inline constexpr std::string_view kMacroTextRunaway = "too many statements executed";
inline constexpr std::string_view kMacroTextDivisionByZero = "division by zero";
inline constexpr std::string_view kMacroTextOverflow = "arithmetic overflow";
inline constexpr std::string_view kMacroTextUndefined = "undefined arithmetic result";
// Nesting of parentheses and powers an expression may use.
inline constexpr int kMacroExpressionDepth = 256;

// Character classes, on the unsigned value of the byte and independent of the locale.
bool IsWhite(char c);
bool IsDelimiter(char c);
inline bool IsMacroLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsMacroDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLineEndChar(char c) { return c == '\r' || c == '\n'; }

// Reads the next token into g_macroState.token; returns its kind (a MacroTokenKind).
int GetToken();
// Puts the current token back, so that the next GetToken reads it again.
void PutBackToken();
// Lower-cases text in place; the id of the keyword of that name, or 0.
int LookUpKeyword(std::string& text);

// Evaluates the expression at the program position; the token after it is put back.
void EvalExpression(float& result);
// The numeric variable named by the first letter of text (error 4 when it is no letter).
float GetVariableValue(std::string_view text);
// Slot 0..25 of the variable named by the first letter of text, or -1.
int VariableSlot(std::string_view text);

// Moves the program position to the start of the next line (or the end of the text).
void SkipLine();
// Number of line ends in the program before offset (CR LF counts once).
int CountLineEnds(std::size_t offset);

// Reports error 0..14 as "<text> in line <n>" and abandons the load or run.
[[noreturn]] void MacroError(int error);
[[noreturn]] void ReportMacroError(std::string_view text);

// Current token tests.
bool TokenIs(char delimiter);
inline bool TokenIsKeyword(int id) { return g_macroState.token.kind == TOK_KEYWORD && g_macroState.token.id == id; }
