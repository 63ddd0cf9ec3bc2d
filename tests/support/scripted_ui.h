// Test fixture for windows of the layer: a scripted backend installed for the test,
// the core's messages routed to it, and a check at the end that the script held no
// mistakes (unknown controls, windows left open, acts never played).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/scripted_backend.h"

namespace testsupport {

class ScriptedUiTest : public ::testing::Test {
 protected:
  void TearDown() override {
    std::string all;
    for (const std::string& p : script.problems()) all += p + "\n";
    EXPECT_TRUE(all.empty()) << all;
  }

  ui::ScriptedBackend script;
  ui::BackendScope scope{script};
};

}  // namespace testsupport
