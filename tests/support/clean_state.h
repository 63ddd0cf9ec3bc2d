// A clean start for every test: each layer of the core puts all of its process-wide
// state back with one reset. A test program links only some layers, so the resets come
// from the layer headers its tests include (clean_model.h, clean_engine.h,
// clean_mesh.h, clean_post.h, clean_macro.h): each registers its layer once per program,
// and ResetAllState() runs every layer the program registered.
#pragma once

#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

using StateReset = void (*)();

inline std::vector<StateReset>& StateResets() {
  static std::vector<StateReset> resets;
  return resets;
}

// Adds a layer's reset; a layer header defines one as an inline variable.
struct RegisteredReset {
  explicit RegisteredReset(StateReset reset) { StateResets().push_back(reset); }
};

// Every registered layer back to the state the program starts with.
inline void ResetAllState() {
  for (StateReset reset : StateResets()) reset();
}

// The base fixture: every registered layer reset before and after each test.
class CleanStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
};

}  // namespace testsupport
