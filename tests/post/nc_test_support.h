// Shared pieces of the NC output tests: a clean post-processor state, tools, wizard
// passes of hand-made points and a capture of what is written into a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/cam_settings.h"
#include "model/document.h"
#include "model/raster_point.h"
#include "model/tool_record.h"
#include "model/wizard_state.h"
#include "post/macro.h"
#include "post/nc_emitter.h"
#include "tests/support/clean_macro.h"
#include "tests/support/clean_model.h"
#include "tests/support/clean_post.h"
#include "tests/support/raster_points.h"
#include "tests/support/tool_records.h"

namespace nctest {

using Pt = testsupport::RasterPt;

// A millimetre tool fed in millimetres per minute (or in `mode`).
inline ToolRecord PerMinuteTool(const char* feed, const char* number = "1", const char* speed = "10000",
                                int mode = FEED_PER_MINUTE) {
  return testsupport::MakeTestTool({.flutes = 2,
                                    .texts = {feed, speed, number, number, number, ""},
                                    .millimetres = true,
                                    .feedMode = mode});
}

// Collects what a function writes into a FILE.
template <class F>
std::string Capture(F&& write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&data, &size);
  write(f);
  std::fclose(f);
  std::string out(data, size);
  std::free(data);
  return out;
}

// A wizard pass with its own path of the points.
inline void SetPass(MeshOperation& op, int type, const std::string& name, const ToolRecord& tool,
                    const std::vector<Pt>& pts) {
  op.type = type;
  op.tool = tool;
  op.name = name;
  op.points = testsupport::RasterPathOf(pts);
}

// Every state the NC output reads, back to its start; millimetres.
class PostStateTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    g_units = UNITS_MM;
  }
  void TearDown() override {
    CleanStateTest::TearDown();
    g_units = UNITS_MM;
  }
};

}  // namespace nctest
