// One fuzzing step of the expression evaluator, shared by the bounded fuzz test and
// the libFuzzer target: the bytes up to the first NUL are evaluated as one expression.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "evaluator/exprcalc.h"

namespace evaltest {

// What holds for any text: Evaluate answers 0 or 1, and a failure has a message and a
// position inside the text (or just past its end), and a success has a finite value.
// Returns the first fault found ("" when none).
inline std::string EvaluateAndCheck(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\0'));
  VOLMAR::CEvaluateMath eval;
  double value = 0.0;
  const int rc = eval.Evaluate(text.c_str(), &value);
  if (rc == 0) return std::isfinite(value) ? std::string() : "success with a value that is not finite";
  if (rc != 1) return "answer " + std::to_string(rc);
  if (eval.what() == nullptr || *eval.what() == '\0') return "failure without a message";
  if (eval.where() < 0 || static_cast<std::size_t>(eval.where()) > text.size()) return "position outside the text";
  return {};
}

}  // namespace evaltest
