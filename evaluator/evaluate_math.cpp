// The expression evaluator: a pre-scan of the text, then recursive descent over six
// grammar levels (sums, products, powers, sign, parentheses, operands), all in doubles.

#include "evaluator/exprcalc.h"

#include "platform/win/numbers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace VOLMAR {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Longest number or name, in characters.
constexpr int kMaxToken = 99;
// Deepest nesting of parentheses the pre-scan lets through; every level costs the
// recursion a handful of stack frames.
constexpr int kMaxNesting = 100;
constexpr int kMaxArgs = 3;

constexpr const char* kInvalidSyntax = "Invalid Syntax.";
constexpr const char* kOperatorExpected = "Math operator expected";
constexpr const char* kDivisionByZero = "Division by zero";
constexpr const char* kNoClosingParen = "No closing paren";
constexpr const char* kSyntaxError = "Syntax Error";
constexpr const char* kTokenTooLong = "Token length to long";
constexpr const char* kNeedsOpenParen = "Function requires an open paren";
constexpr const char* kMissingClosingParen = "Function missing closing paren";
constexpr const char* kUnknownFunction = "Unkown function";
// A result no field can hold: an infinity (1E308*10, EXP(1000), LN(0)) or not a number
// (LN(-1), ASIN(2)).
constexpr const char* kOutOfRange = "Result out of range";
constexpr const char* kUndefined = "Result undefined";

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char to_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_number_char(char c) { return is_digit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// Characters the language never uses.
bool is_forbidden(char c) { return c != '\0' && std::strchr("!\"#$%&,:;<=>?@[\\]_`{|}~", c) != nullptr; }

// Case-insensitive comparison of the first n characters at p with an upper-case word.
bool starts_with_word(const char* p, const char* word, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (to_upper(p[i]) != word[i]) return false;
  return true;
}

// Whether one of the built-in function names starts at p, which has `remaining`
// characters up to the end of the text.
bool starts_function_name(const char* p, std::size_t remaining) {
  static const char* const kFour[] = {"ACOS", "ACSC", "ACTG", "ASEC", "ASIN", "ATAN"};
  static const char* const kThree[] = {"ABS", "COS", "COT", "CSC", "EXP", "INT", "LOG",
                                       "RND", "SEC", "SGN", "SIN", "SQR", "TAN"};
  if (remaining >= 5 && starts_with_word(p, "ROUND", 5)) return true;
  if (remaining >= 4)
    for (const char* w : kFour)
      if (starts_with_word(p, w, 4)) return true;
  if (remaining >= 3)
    for (const char* w : kThree)
      if (starts_with_word(p, w, 3)) return true;
  return remaining >= 2 && starts_with_word(p, "LN", 2);
}

}  // namespace

CEvaluateMath::CEvaluateMath()
    : m_nAngleMode(ANGLE_DEGREES),
      m_nTokenClass(TOKEN_END),
      m_pszStart(nullptr),
      m_pszPos(nullptr),
      m_pszWhat(""),
      m_nWhere(0) {}

CEvaluateMath::CEvaluateMath(const CEvaluateMath& other) = default;
CEvaluateMath& CEvaluateMath::operator=(const CEvaluateMath& other) = default;

const char* CEvaluateMath::what() const { return m_pszWhat; }
int CEvaluateMath::where() const { return m_nWhere; }

// Every value the grammar produces passes here: a result that is not finite is an error
// at the place where it arose, never a value handed to the field.
double CEvaluateMath::Finite(double value) {
  if (std::isnan(value)) Error(kUndefined);
  if (std::isinf(value)) Error(kOutOfRange);
  return value;
}

void CEvaluateMath::Error(const char* message) {
  m_nWhere = static_cast<int>(m_pszPos - m_pszStart);
  m_pszWhat = message;
  throw CMathError();
}

int CEvaluateMath::Evaluate(const char* text, double* result) {
  if (text == nullptr) text = "";
  m_pszStart = text;
  m_pszPos = text;
  try {
    CheckSyntax();
    m_pszPos = m_pszStart;
    Level1(result);
    // Level1 stops at the end of the text or at an operator it does not take. A
    // stray ")" right at the end is tolerated; anything else left over is an error,
    // never silently dropped.
    if (ClassifyToken() != TOKEN_END) {
      if (*m_pszPos == '(') Error(kOperatorExpected);
      if (*m_pszPos == ')') {
        ++m_pszPos;
        if (ClassifyToken() == TOKEN_END) return 0;
      }
      Error(kSyntaxError);
    }
  } catch (const CMathError&) {
    return 1;
  }
  return 0;
}

void CEvaluateMath::CheckSyntax() {
  // Set when a known name has been seen in this text; every later letter passes.
  bool nameSeen = false;
  int depth = 0;
  for (;;) {
    RemoveWhiteSpace();
    const char c = *m_pszPos;
    if (c == '\0') return;
    if (is_forbidden(c)) Error(kInvalidSyntax);
    if (c == '.' && m_pszPos[1] == '.') Error(kInvalidSyntax);
    if (c == '(' && ++depth > kMaxNesting) Error(kInvalidSyntax);
    if (c == ')' && depth > 0) --depth;
    if (is_letter(c) && !nameSeen) {
      const std::size_t remaining = std::strlen(m_pszPos);
      if (starts_function_name(m_pszPos, remaining)) {
        nameSeen = true;
      } else {
        // A constant: PI, E (also the exponent of a number) or one a derived class
        // knows. Names are letters only here, since "%" never passes this scan.
        char name[kMaxToken + 1];
        std::size_t n = 0;
        while (n <= kMaxToken && is_letter(m_pszPos[n])) {
          if (n < kMaxToken) name[n] = to_upper(m_pszPos[n]);
          ++n;
        }
        if (n > kMaxToken) Error(kInvalidSyntax);
        name[n] = '\0';
        double unused = 0.0;
        if (std::strcmp(name, "PI") != 0 && std::strcmp(name, "E") != 0 && !UserConsts(name, &unused))
          Error(kInvalidSyntax);
        nameSeen = true;
      }
    }
    ++m_pszPos;
  }
}

void CEvaluateMath::RemoveWhiteSpace() {
  while (*m_pszPos == ' ' || *m_pszPos == '\t') ++m_pszPos;
}

int CEvaluateMath::ClassifyToken() {
  RemoveWhiteSpace();
  const char c = *m_pszPos;
  if (c == '\0')
    m_nTokenClass = TOKEN_END;
  else if (std::strchr("+-/*()^;", c))
    m_nTokenClass = TOKEN_OPERATOR;
  else if (is_digit(c) || c == '.')
    m_nTokenClass = TOKEN_NUMBER;
  else if (is_letter(c) || c == '%')
    m_nTokenClass = TOKEN_NAME;
  else
    m_nTokenClass = TOKEN_OTHER;
  return m_nTokenClass;
}

int CEvaluateMath::UserConsts(const char*, double*) { return 0; }

int CEvaluateMath::UserFunctions(const char*, double*, int, double*) { return 0; }

// Sums.
void CEvaluateMath::Level1(double* result) {
  Level2(result);
  if (m_nTokenClass != TOKEN_END && m_nTokenClass != TOKEN_OPERATOR) Error(kOperatorExpected);
  ClassifyToken();
  while (*m_pszPos == '+' || *m_pszPos == '-') {
    const char op = *m_pszPos++;
    double operand = 0.0;
    Level2(&operand);
    *result = Finite(op == '+' ? *result + operand : *result - operand);
  }
}

// Products.
void CEvaluateMath::Level2(double* result) {
  Level3(result);
  if (m_nTokenClass != TOKEN_END && m_nTokenClass != TOKEN_OPERATOR) Error(kOperatorExpected);
  ClassifyToken();
  while (*m_pszPos == '*' || *m_pszPos == '/') {
    const char op = *m_pszPos++;
    double operand = 0.0;
    Level3(&operand);
    if (op == '*') {
      *result = Finite(*result * operand);
    } else {
      if (operand == 0.0) Error(kDivisionByZero);
      *result = Finite(*result / operand);
    }
  }
}

// Powers, left to right.
void CEvaluateMath::Level3(double* result) {
  Level4(result);
  if (m_nTokenClass != TOKEN_END && m_nTokenClass != TOKEN_OPERATOR) Error(kOperatorExpected);
  ClassifyToken();
  while (*m_pszPos == '^') {
    ++m_pszPos;
    double exponent = 0.0;
    Level4(&exponent);
    *result = Finite(std::pow(*result, exponent));
  }
}

// Sign.
void CEvaluateMath::Level4(double* result) {
  ClassifyToken();
  const char sign = *m_pszPos;
  if (sign == '-' || sign == '+') ++m_pszPos;
  Level5(result);
  if (sign == '-') *result = -*result;
  ClassifyToken();
}

// Parentheses.
void CEvaluateMath::Level5(double* result) {
  ClassifyToken();
  if (*m_pszPos == '(') {
    ++m_pszPos;
    Level1(result);
    RemoveWhiteSpace();
    if (*m_pszPos != ')') Error(kNoClosingParen);
    ++m_pszPos;
  } else {
    Level6(result);
  }
  ClassifyToken();
}

// Operands: numbers and names.
void CEvaluateMath::Level6(double* result) {
  switch (ClassifyToken()) {
    case TOKEN_NUMBER: {
      // Room for the "0" put before a leading point.
      char token[kMaxToken + 2];
      int n = 0;
      const char* const first = m_pszPos;
      const int lead = *first == '.' ? 1 : 0;
      if (lead) token[n++] = '0';
      int read = 0;
      while (is_number_char(*m_pszPos)) {
        const char c = *m_pszPos;
        if ((c == '+' || c == '-') && m_pszPos[-1] != 'e' && m_pszPos[-1] != 'E') break;
        if (read == kMaxToken) Error(kTokenTooLong);
        token[n++] = c;
        ++read;
        ++m_pszPos;
      }
      // The whole token must be one number: "1.2.3" or "1e" is not read as a prefix.
      std::size_t used = 0;
      *result = win::parse_double(std::string_view(token, static_cast<std::size_t>(n)), &used);
      if (used != static_cast<std::size_t>(n)) {
        m_pszPos = first + (used - lead);
        Error(kSyntaxError);
      }
      Finite(*result);  // 1E999
      break;
    }
    case TOKEN_NAME:
      Function(result);
      break;
    default:
      Error(kSyntaxError);
  }
  ClassifyToken();
}

void CEvaluateMath::Function(double* result) {
  const char* const nameStart = m_pszPos;
  char name[kMaxToken + 1];
  int n = 0;
  while (is_letter(*m_pszPos) || *m_pszPos == '%') {
    if (n == kMaxToken) Error(kTokenTooLong);
    name[n++] = to_upper(*m_pszPos++);
  }
  name[n] = '\0';

  if (std::strcmp(name, "PI") == 0) {
    *result = kPi;
    return;
  }
  if (std::strcmp(name, "E") == 0) {
    *result = kE;
    return;
  }
  if (std::strcmp(name, "%DEG") == 0 || std::strcmp(name, "%RAD") == 0) {
    m_nAngleMode = name[1] == 'D' ? ANGLE_DEGREES : ANGLE_RADIANS;
    ClassifyToken();
    Level1(result);
    return;
  }
  if (UserConsts(name, result)) {
    Finite(*result);
    return;
  }

  // A call: name ( arg ; arg ; arg )
  RemoveWhiteSpace();
  if (*m_pszPos != '(') Error(kNeedsOpenParen);
  ++m_pszPos;
  double args[kMaxArgs] = {0.0, 0.0, 0.0};
  int count = 0;
  for (;;) {
    Level1(&args[count++]);
    RemoveWhiteSpace();
    if (count == kMaxArgs || *m_pszPos != ';') break;
    ++m_pszPos;
  }
  RemoveWhiteSpace();
  if (*m_pszPos != ')') Error(kMissingClosingParen);
  ++m_pszPos;

  const double x = args[0];
  const double n2 = args[1];
  const bool degrees = m_nAngleMode == ANGLE_DEGREES;
  const double angleIn = degrees ? x * kDegToRad : x;
  const double angleOut = degrees ? kRadToDeg : 1.0;
  auto nonZero = [this](double v) {
    if (v == 0.0) Error(kDivisionByZero);
    return v;
  };

  if (std::strcmp(name, "ABS") == 0) {
    *result = std::fabs(x);
  } else if (std::strcmp(name, "SQR") == 0) {
    *result = x * x;
  } else if (std::strcmp(name, "SGN") == 0) {
    *result = x == 0.0 ? 0.0 : (x < 0.0 ? -1.0 : 1.0);
  } else if (std::strcmp(name, "INT") == 0) {
    *result = std::trunc(x);
  } else if (std::strcmp(name, "ROUND") == 0) {
    if (count == 1) {
      *result = std::trunc(x);
    } else {
      const double scale = std::pow(10.0, n2);
      *result = std::trunc(x * scale) / scale;
    }
  } else if (std::strcmp(name, "RND") == 0) {
    // The remainder of whole numbers, in doubles so that no range is overflowed.
    *result = std::fmod(static_cast<double>(std::rand()), nonZero(std::trunc(x)));
  } else if (std::strcmp(name, "LN") == 0) {
    *result = std::log(x);
  } else if (std::strcmp(name, "LOG") == 0) {
    *result = count == 1 ? std::log(x) : std::log(x) / std::log(n2);
  } else if (std::strcmp(name, "EXP") == 0) {
    *result = std::exp(x);
  } else if (std::strcmp(name, "SIN") == 0) {
    *result = std::sin(angleIn);
  } else if (std::strcmp(name, "COS") == 0) {
    *result = std::cos(angleIn);
  } else if (std::strcmp(name, "TAN") == 0) {
    nonZero(std::cos(angleIn));
    *result = std::tan(angleIn);
  } else if (std::strcmp(name, "CSC") == 0) {
    *result = 1.0 / nonZero(std::sin(angleIn));
  } else if (std::strcmp(name, "SEC") == 0) {
    *result = 1.0 / nonZero(std::cos(angleIn));
  } else if (std::strcmp(name, "COT") == 0) {
    *result = std::cos(angleIn) / nonZero(std::sin(angleIn));
  } else if (std::strcmp(name, "ASIN") == 0) {
    *result = std::asin(x) * angleOut;
  } else if (std::strcmp(name, "ACOS") == 0) {
    *result = std::acos(x) * angleOut;
  } else if (std::strcmp(name, "ATAN") == 0) {
    *result = std::atan(x) * angleOut;
  } else if (std::strcmp(name, "ACSC") == 0) {
    *result = std::asin(1.0 / nonZero(x)) * angleOut;
  } else if (std::strcmp(name, "ASEC") == 0) {
    *result = std::acos(1.0 / nonZero(x)) * angleOut;
  } else if (std::strcmp(name, "ACTG") == 0) {
    *result = std::atan(1.0 / nonZero(x)) * angleOut;
  } else if (!UserFunctions(name, args, count, result)) {
    m_pszPos = nameStart;
    Error(kUnknownFunction);
  }
  Finite(*result);
}

}  // namespace VOLMAR
