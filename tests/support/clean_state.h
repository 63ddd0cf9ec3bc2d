// A clean start for every test: each layer puts all of its process-wide state back
// with one reset, given as its row of a reset list (platform/win/state_reset.h), the
// rows the programs' own reset lists are made of. A test program links only some
// layers, so its list is made of the rows the layer headers its tests include register
// (clean_model.h, clean_engine.h, clean_mesh.h, clean_post.h, clean_macro.h,
// clean_steps.h, or clean_program.h for the desktop program's whole list), each row
// once; ResetAllState() runs their start resets as a program's start does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win/state_reset.h"

namespace testsupport {

inline std::vector<StateReset>& StateResets() {
  static std::vector<StateReset> resets;
  return resets;
}

// Adds rows of a reset list, leaving out those already there; a layer header defines
// one as an inline variable.
struct RegisteredReset {
  explicit RegisteredReset(ResetList rows) {
    std::vector<StateReset>& resets = StateResets();
    for (const StateReset& row : rows)
      if (std::none_of(resets.begin(), resets.end(), [&row](const StateReset& r) { return r.atStart == row.atStart; }))
        resets.push_back(row);
  }
  explicit RegisteredReset(const StateReset& row) : RegisteredReset(ResetList(&row, 1)) {}
};

// Every registered layer back to the state the program starts with.
inline void ResetAllState() { RunResets(StateResets(), ResetOccasion::ProgramStart); }

// Resets every registered layer as it is built: a fixture member declared before the
// objects a program builds at its start, so that they start from a clean state.
struct CleanStart {
  CleanStart() { ResetAllState(); }
};

// The base fixture: every registered layer reset before and after each test.
class CleanStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
};

}  // namespace testsupport
