// Fixture of the machining-operation dialog tests: the program's resources, a clean
// parameter set, an operation being created, and a current tool.
#pragma once

#include <string>
#include <vector>

#include "model/operation.h"
#include "model/operation_params.h"
#include "model/tool_record.h"
#include "resources/karatool/resources.h"
#include "tests/support/clean_model.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/tool_records.h"

namespace dialogtest {

inline ToolRecord Tool(double bodyRadius, const char* description, int type = TOOL_FLAT) {
  return testsupport::MakeTestTool({.type = type, .diameter = 2 * bodyRadius, .texts = {.description = description}});
}

class OperationDialogTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    g_currentTool = Tool(1.0, "Piana 2");
    g_pCurOperation = &operation;
  }
  void TearDown() override {
    g_pCurOperation = nullptr;
    operation.DeleteContents();
    testsupport::ScriptedUiTest::TearDown();
  }

  // The saved value of a parameter of the operation (the last one of that id); NaN
  // or -9999 when the list has none.
  double saved_double(int id) const {
    double v = -9999;
    for (const CParameter* p : operation.m_params)
      if (p->m_id == id) v = p->m_dValue;
    return v;
  }
  int saved_int(int id) const {
    int v = -9999;
    for (const CParameter* p : operation.m_params)
      if (p->m_id == id) v = p->m_nValue;
    return v;
  }
  bool saved() const { return operation.m_params.size() != 0; }
  std::vector<std::string> message_texts() const {
    std::vector<std::string> out;
    for (const ui::MessageRecord& m : script.messages()) out.push_back(m.text);
    return out;
  }

  ui::ResourceScope resources{karatool::resources()};
  COperation operation;
};

}  // namespace dialogtest
