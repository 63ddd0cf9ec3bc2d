// The ring fixtures of the mesh tests placed for rotary and face work (ring axis along
// X): the band about the axis, and the dome as a ring head standing off it, as a
// signet or a setting does, so that it is not round about the axis.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kernel/geo_3d.h"
#include "model/placement.h"
#include "model/stl_file.h"

namespace meshtest {

// The band's axis (Z in the file) turned onto X.
inline void LoadBandOnAxis(StrokeList& model) {
  ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl", model).status, StlStatus::ok);
  RotateModel(model, 1, 90.0);
}

// The dome's plate 9 mm above the axis, then turned 40 degrees about it and moved 2.5
// along it, so that no mirror or turn of the frames can hide a mistake.
inline void LoadDomeAsRingHead(StrokeList& model) {
  ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/dome-binary.stl", model).status, StlStatus::ok);
  geo_matrix m;
  geo_matrix_identity(&m);
  geo_matrix_translate(2.5, 0.0, 9.0, &m);
  geo_matrix_rotate(geo_rotate_axis::x, 40.0, nullptr, nullptr, &m);
  TransformModel(model, m, true);
}

}  // namespace meshtest
