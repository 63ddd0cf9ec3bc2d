// Test fixture of the macro interpreter: a clean interpreter state, message boxes
// recorded instead of shown, and a run helper that returns what a section printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/message_box.h"
#include "post/macro.h"
#include "tests/support/clean_macro.h"

namespace macrotest {

struct Box {
  std::string text;
  std::string caption;
  unsigned style = 0;
};

class MacroTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    old_ = win::set_message_box_hook([this](std::string_view text, std::string_view caption, unsigned style) {
      boxes_.push_back({std::string(text), std::string(caption), style});
      return win::IDOK;
    });
  }
  void TearDown() override {
    win::set_message_box_hook(old_);
    CleanStateTest::TearDown();
  }

  // Runs a section and returns the bytes its PRINT statements wrote.
  std::string Run(std::string_view section) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    g_macroState.output = f;
    RunMacro(section);
    g_macroState.output = nullptr;
    std::fclose(f);
    std::string out(data, size);
    std::free(data);
    return out;
  }

  // Loads "macro s" followed by the body (so the body starts on line 1) and runs it.
  std::string RunBody(const std::string& body) {
    EXPECT_EQ(LoadMacroText("macro s\r\n" + body), kMacroLoadOk);
    return Run("s");
  }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_) texts.push_back(b.text);
    return texts;
  }

  std::vector<Box> boxes_;

 private:
  win::MessageBoxHook old_;
};

}  // namespace macrotest
