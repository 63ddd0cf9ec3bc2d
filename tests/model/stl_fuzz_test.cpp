// Damaged STL files, ASCII and binary: no input may crash, hang, give a facet that is
// not finite or report a damaged file as read (the sanitizer build also checks every
// read and write).
#include <gtest/gtest.h>

#include <string>

#include "tests/model/bytes.h"
#include "tests/model/stl_fuzz_one.h"

namespace {

using testbytes::f32;
using testbytes::le32;

// The four facets of the unit tetrahedron at the origin, wound outwards.
const float kTetra[4][3][3] = {
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
    {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
};

std::string Ascii(const std::string& end) {
  std::string text = "solid tetra" + end;
  for (const auto& f : kTetra) {
    text += " facet normal 0 0 0" + end + "  outer loop" + end;
    for (const auto& v : f)
      text += "   vertex " + std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]) + end;
    text += "  endloop" + end + " endfacet" + end;
  }
  return text + "endsolid tetra" + end;
}

std::string Binary(const std::string& header) {
  std::string bytes = header + std::string(80 - header.size(), ' ') + le32(4);
  for (const auto& f : kTetra) {
    bytes += f32(0) + f32(0) + f32(0);
    for (const auto& v : f) bytes += f32(v[0]) + f32(v[1]) + f32(v[2]);
    bytes += std::string(2, '\0');
  }
  return bytes;
}

TEST(StlFuzz, DamagedFilesNeverCrashOrPassAsRead) {
  testsupport::FuzzFolder dir;
  const std::string path = dir.file("fuzz.stl");
  testsupport::FuzzCorpus corpus;
  // The last seed is a binary file whose header starts like an ASCII one.
  corpus.seeds = {Ascii("\n"), Ascii("\r\n"), Binary("tetra"), Binary("solid tetra facet")};
  corpus.words = {"solid", "facet", "normal", "outer", "loop", "vertex", "endloop", "endfacet", "endsolid", "\n"};
  corpus.fields = {80, 81, 82, 83};  // the binary facet count
  corpus.maxSize = 4096;
  const std::string fault = testsupport::RunBoundedFuzz("stl", corpus, 20261217, 3000, [&](const std::string& bytes) {
    return stltest::ReadStlAndCheck(path, bytes);
  });
  EXPECT_EQ(fault, "");
}

}  // namespace
