// How much of the heaviest end-to-end cases a build runs. The normal build runs every
// road with every setting; the sanitizer build, many times slower, runs a reduced form:
// one road per pass driver and the coarser model only. The choice is made here, once,
// from the build (the tests' KARATOOL_SANITIZE definition); a test names its full
// table and the rows of its reduced form.
#pragma once

#include <initializer_list>
#include <vector>

namespace testsupport {

#ifdef KARATOOL_SANITIZE
inline constexpr bool kReducedEndToEnd = true;
#else
inline constexpr bool kReducedEndToEnd = false;
#endif

// The cases this build runs: all of them, or the reduced ones.
template <class T>
std::vector<T> EndToEndCases(std::initializer_list<T> all, std::initializer_list<T> reduced) {
  return kReducedEndToEnd ? std::vector<T>(reduced) : std::vector<T>(all);
}

}  // namespace testsupport
