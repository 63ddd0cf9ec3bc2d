/*
 * Feeds texts to CEvaluateMath::Evaluate and compares the return code, value, message and error
 * offset with what is expected. Most tests are tables of Case rows, built by ok and fails and run
 * one at a time by check. Such a table shares one evaluator, so anything a text leaves behind
 * would show up in the next row. The other tests cover the angle mode, the nesting limit, the
 * error state kept between calls, and the random function, whose results can only be bounded.
 */
#include "evaluator/exprcalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using VOLMAR::CEvaluateMath;

// The error pointer decides which fields count: when null only the value is compared, otherwise
// only the message and the offset are.
struct Case {
  std::string text;
  double value;       // expected value when error is null
  const char* error;  // expected message, or null for success
  int where;          // expected error offset
};

Case ok(std::string text, double value) { return {std::move(text), value, nullptr, 0}; }
// The offset counts characters from 0 and includes blanks: "2 3" fails at 2, where the second
// number stands.
Case fails(std::string text, const char* error, int where) { return {std::move(text), 0.0, error, where}; }

// Returns void because the ASSERT macros leave the function with a plain return. A failed ASSERT
// thus ends this one case, and the caller's loop goes on with the next.
void check(CEvaluateMath& eval, const Case& c) {
  SCOPED_TRACE("text: \"" + c.text + "\"");
  double value = 0.0;
  const int rc = eval.Evaluate(c.text.c_str(), &value);
  if (c.error == nullptr) {
    ASSERT_EQ(rc, 0) << eval.what() << " at " << eval.where();
    // NaN is unequal even to itself, so it needs a test of its own. Otherwise the tolerance grows
    // with the expected value but never falls below 1e-12: for 14 it is 1.5e-11, for 0 it is
    // 1e-12.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(value)) << value;
    else
      EXPECT_NEAR(value, c.value, 1e-12 * (std::fabs(c.value) + 1.0));
  } else {
    ASSERT_EQ(rc, 1) << "value " << value;
    EXPECT_STREQ(eval.what(), c.error);
    EXPECT_EQ(eval.where(), c.where);
  }
}

// These are compared character by character with what(), so their spelling has to be exactly that
// of the evaluator.
const char* const kInvalid = "Invalid Syntax.";
const char* const kOperator = "Math operator expected";
const char* const kDivZero = "Division by zero";
const char* const kNoClose = "No closing paren";
const char* const kSyntax = "Syntax Error";
const char* const kTooLong = "Token length to long";
const char* const kNeedsParen = "Function requires an open paren";
const char* const kMissingParen = "Function missing closing paren";
const char* const kUnknown = "Unkown function";
const char* const kOutOfRange = "Result out of range";
const char* const kUndefined = "Result undefined";

TEST(Evaluator, ExpressionsValuesAndErrors) {
  const double pi = 3.141592653589793, e = 2.718281828459045;
  // Some rows pin rules that differ from common notation. Powers group from the left, so "2^3^2"
  // is (2^3)^2 = 64, and a leading sign binds tighter than a power, so "-2^2" is (-2)^2 = 4. An
  // unknown name is invalid syntax at its first letter, but becomes an unknown function once a
  // known one has come before it. A token may have 99 characters; the 100th is refused at offset
  // 99.
  const std::vector<Case> cases = {
      // precedence, associativity, sign
      ok("2+3*4", 14),
      ok("(2+3)*4", 20),
      ok("2^3^2", 64),
      ok("-2^2", 4),
      ok("10/4", 2.5),
      ok(" 7 - 2 - 1 ", 4),
      ok("8/2/2", 2),
      ok("-(2+3)", -5),
      ok("2*-3", -6),
      ok("2^-1", 0.5),
      ok(".5*4", 2),
      ok("+1.25", 1.25),
      // constants, also before or without any function name
      ok("PI", pi),
      ok("E", e),
      ok("2*PI", 2 * pi),
      ok("pi/2", pi / 2),
      ok("ABS(-1)+PI", 4.141592653589793),
      ok("LN(E)", 1),
      // numbers with exponents
      ok("ABS(1.5E-2)", 0.015),
      ok("1.5e-2", 0.015),
      ok("2E3+1", 2001),
      // functions, degree mode
      ok("SIN(30)", 0.5),
      ok("COS(60)", 0.5),
      ok("TAN(45)", 1),
      ok("CSC(30)", 2),
      ok("SEC(60)", 2),
      ok("COT(45)", 1),
      ok("ATAN(1)", 45),
      ok("ACOS(0)", 90),
      ok("ASIN(0.5)", 30),
      ok("ACSC(2)", 30),
      ok("ASEC(2)", 60),
      ok("ACTG(1)", 45),
      ok("sqr(3)", 9),
      ok("Sqr(-3)", 9),
      ok("ABS(-3)+ABS(4)", 7),
      ok("ROUND(2.7)", 2),
      ok("ROUND(-2.7)", -2),
      ok("INT(-2.5)", -2),
      ok("INT(2.9)", 2),
      ok("SGN(-3)", -1),
      ok("SGN(0)", 0),
      ok("SGN(0.1)", 1),
      ok("EXP(1)", e),
      ok("LOG(100)", std::log(100.0)),
      ok("SQR(ABS(-2)+1)", 9),
      // a stray ")" at the very end is tolerated
      ok("5)", 5),
      ok("5) ", 5),
      ok("ABS(2))", 2),
      // errors and where they are found
      fails("1/0", kDivZero, 3),
      fails("2*(3", kNoClose, 4),
      fails("(2+3", kNoClose, 4),
      fails("RND(0.5)", kDivZero, 8),
      fails("CSC(0)", kDivZero, 6),
      fails("COT(0)", kDivZero, 6),
      fails("ACSC(0)", kDivZero, 7),
      fails("ASEC(0)", kDivZero, 7),
      fails("ACTG(0)", kDivZero, 7),
      fails("2 3", kOperator, 2),
      fails("2'", kOperator, 1),
      fails("2(3)", kOperator, 1),
      fails("FOO(2)", kInvalid, 0),
      fails("PIX", kInvalid, 0),
      fails("2;3", kInvalid, 1),
      fails("%DEG", kInvalid, 0),
      fails("30%", kInvalid, 2),
      fails("1..2", kInvalid, 1),
      fails("2*x", kInvalid, 2),
      fails("2)*100", kSyntax, 2),
      fails("2))", kSyntax, 2),
      fails("(1))+1", kSyntax, 4),
      fails("", kSyntax, 0),
      fails("2+", kSyntax, 2),
      fails("()", kSyntax, 1),
      fails("1.2.3", kSyntax, 3),
      fails(std::string(100, '1'), kTooLong, 99),
      ok(std::string(99, '1') + "/1" + std::string(98, '0'), 1.1111111111111111),
      fails("ABS(1)+" + std::string(100, 'X') + "(1)", kTooLong, 106),
      fails("ABS(1)+FOO", kNeedsParen, 10),
      fails("ABS(1)+FOO(2)", kUnknown, 7),
      fails("ABS(2", kMissingParen, 5),
      fails("ABS(2 3)", kOperator, 6),
  };
  CEvaluateMath eval;
  for (const Case& c : cases) check(eval, c);
}

// A result that is not a finite number is an error where it arises, like 1/0, never a
// value handed to a field.
TEST(Evaluator, NonFiniteResultsAreErrors) {
  // An infinite result counts as out of range and a NaN as undefined. The offset is the place
  // reached when the bad value arose, not the end of the text: in "ABS(1)+EXP(710)-1" it is 15,
  // just behind the closing paren of EXP, although the text has 17 characters.
  const std::vector<Case> cases = {
      fails("0^-1", kOutOfRange, 4),
      fails("EXP(1000)", kOutOfRange, 9),
      fails("1E308*10", kOutOfRange, 8),
      fails("LN(0)", kOutOfRange, 5),
      fails("1E400", kOutOfRange, 5),
      fails("1E308+1E308", kOutOfRange, 11),
      fails("-1E308-1E308", kOutOfRange, 12),
      fails("LN(-1)", kUndefined, 6),
      fails("ASIN(2)", kUndefined, 7),
      fails("(-8)^(1/3)", kUndefined, 10),
      fails("ABS(1)+EXP(710)-1", kOutOfRange, 15),
      // the largest results that are still numbers
      ok("1E308*1.5", 1.5e308),
      ok("EXP(709)", std::exp(709.0)),
      ok("2^1023", std::ldexp(1.0, 1023)),
  };
  CEvaluateMath eval;
  for (const Case& c : cases) check(eval, c);
}

// A tab between the parts of a text is a blank like the space.
TEST(Evaluator, TabIsABlank) {
  const std::vector<Case> cases = {
      ok("\t2\t+\t3\t", 5), ok("2 *\t(\t1 + 2 )", 6),    ok("ABS\t(\t-2\t)", 2),
      ok("\t5)\t", 5),      fails("2\t3", kOperator, 2), fails("\t", kSyntax, 1),
  };
  CEvaluateMath eval;
  for (const Case& c : cases) check(eval, c);
}

TEST(Evaluator, RadianMode) {
  CEvaluateMath eval;
  // The mode affects arguments and results alike: SIN(PI/2) is 1, and ATAN(1) gives pi/4 instead
  // of 45.
  eval.m_nAngleMode = CEvaluateMath::ANGLE_RADIANS;
  const double pi = 3.141592653589793;
  for (const Case& c : {ok("SIN(PI/2)", 1), ok("COS(PI)", -1), ok("ATAN(1)", pi / 4), ok("ACOS(-1)", pi)})
    check(eval, c);
  // Evaluate must leave the caller's setting alone, or a second call would compute in another
  // unit.
  EXPECT_EQ(eval.m_nAngleMode, CEvaluateMath::ANGLE_RADIANS);
}

TEST(Evaluator, NestingDepthIsLimited) {
  CEvaluateMath eval;
  check(eval, ok(std::string(100, '(') + "1" + std::string(100, ')'), 1));
  // The 101st open paren, at offset 100, is refused, so the depth of nesting stays bounded however
  // long the text is.
  check(eval, fails(std::string(5000, '(') + "1" + std::string(5000, ')'), kInvalid, 100));
}

TEST(Evaluator, ErrorStateBeforeAndBetweenEvaluations) {
  CEvaluateMath eval;
  // what() must be usable before the first evaluation, giving an empty string and not null.
  ASSERT_NE(eval.what(), nullptr);
  EXPECT_STREQ(eval.what(), "");
  EXPECT_EQ(eval.where(), 0);
  EXPECT_EQ(eval.m_nAngleMode, CEvaluateMath::ANGLE_DEGREES);

  // A known name in one text lets no unknown name through in the next.
  check(eval, ok("ABS(1)", 1));
  check(eval, fails("FOO(2)", kInvalid, 0));
  check(eval, fails("ABS(1)+FOO(2)", kUnknown, 7));
  // The text before this one knew ABS and then failed, so what a text has learnt must be dropped
  // after a failure as well as after a success.
  check(eval, fails("FOO(2)", kInvalid, 0));

  // The message of the last error stays until the next one; a copy keeps it.
  check(eval, ok("1+1", 2));
  // The message still comes from "FOO(2)", since the success of "1+1" did not clear it. Only the
  // return code tells whether the latest call failed.
  CEvaluateMath copy(eval);
  EXPECT_STREQ(copy.what(), kInvalid);
  EXPECT_EQ(copy.where(), 0);
}

TEST(Evaluator, RandomNumbersAreWholeAndBelowTheLimit) {
  CEvaluateMath eval;
  for (int i = 0; i < 50; ++i) {
    // Starting at -1 makes an output that was never written fail the lower bound.
    double v = -1.0;
    ASSERT_EQ(eval.Evaluate("RND(6.9)", &v), 0);
    EXPECT_EQ(v, std::trunc(v));
    EXPECT_GE(v, 0.0);
    // The fraction of the limit is dropped before use: 6.9 acts as 6, so the results are 0 to 5.
    // In the same way RND(0.5) in the table above has a limit of 0 and reports a division by zero.
    EXPECT_LT(v, 6.0);
  }
  double v = -1.0;
  // A limit far beyond the range of the integer types must still succeed and give no negative
  // number.
  ASSERT_EQ(eval.Evaluate("RND(1E300)", &v), 0);
  EXPECT_GE(v, 0.0);
}

}  // namespace
