// What the two tool pages share: the tools, their finish grades and passes.
#include "plugin/wizard_sheets.h"

#include "app/common/tool_dialog.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "plugin/pages/page_support.h"

using namespace ktrhino;
using namespace plugin_pages;

// Runs the controls of a tool step for one or two tools, with m_fields as the state between the
// controls and the wizard's shared functions. Each click handler reads the controls first and
// writes them back last, so values typed but not yet stored survive the change made in between. A
// derived page supplies the tool records through Slots(). Layout() sets the starting state, and
// CheckNext() collects and checks the fields before the page may be left.
CToolPP::CToolPP(int templateId, wizard::ToolStepFields defaults)
    : CWizardPage(templateId, IDC_STEP_CAPTION), m_fields(std::move(defaults)) {
  m_fields.tool1Description = m_fields.tool2Description = "No Tool Selected...";
  set_exchange([this](ui::DataExchange& dx) { ExchangeTools(dx); });
  for (int tool : {1, 2}) {
    on_click(Ids(tool).select, [this, tool] {
      update_data(true);
      if (ChooseTool(this)) {
        // Slots() is pure virtual in this class, so it must wait for the derived page to exist; a
        // click handler does, a direct call in this constructor would not.
        wizard::TakeTool(m_fields, tool, g_currentTool, Slots());
        EnableToolGroup(tool);
      }
      update_data(false);
    });
    // The four grade radios of a tool need consecutive ids in grade order: for tool 1, g = 2 is
    // the control IDC_FINE1 + 2.
    for (int g = 0; g < 4; ++g) {
      on_click(Ids(tool).grade + g, [this, tool, g] {
        update_data(true);
        wizard::ChooseGrade(m_fields, tool, g);
        enable(Ids(tool).stepover, g == wizard::GRADE_USER);
        enable(Ids(tool).stepoverLabel, g == wizard::GRADE_USER);
        update_data(false);
      });
    }
  }
  on_click(IDC_ONE_TOOL, [this] {
    update_data(true);
    wizard::ChooseOneTool(m_fields);
    for (int id : kSecondToolControls) enable(id, false);
    enable(IDC_SELECT_TOOL2, false);
    for (int id : {IDC_ALLOWANCE_LABEL, IDC_ALLOWANCE}) {
      show(id, false);
      enable(id, false);
    }
    update_data(false);
  });
  on_click(IDC_TWO_TOOLS, [this] {
    update_data(true);
    wizard::ChooseTwoTools(m_fields);
    // Only the Select button and the group come on here; the tool's other controls wait for
    // EnableToolGroup(2), once a tool has been chosen.
    enable(IDC_SELECT_TOOL2);
    enable(IDC_TOOL2_GROUP);
    for (int id : {IDC_ALLOWANCE_LABEL, IDC_ALLOWANCE}) {
      show(id);
      enable(id, !m_fields.tool1Description.empty());
    }
    update_data(false);
  });
}

bool CToolPP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::next);
  return true;
}

void CToolPP::ExchangeTools(ui::DataExchange& dx) {
  dx.radio(IDC_ONE_TOOL, m_fields.toolCount);
  dx.text(IDC_TOOL1_DESCRIPTION, m_fields.tool1Description);
  dx.text(IDC_STEPOVER1, m_fields.stepover1);
  dx.text(IDC_STEPOVER2, m_fields.stepover2);
  dx.text(IDC_TOOL2_DESCRIPTION, m_fields.tool2Description);
  dx.radio(IDC_FINE1, m_fields.grade1);
  dx.radio(IDC_FINE2, m_fields.grade2);
  dx.text(IDC_ALLOWANCE, m_fields.stockAllowance);
  dx.text(IDC_STEP_CAPTION, m_strStepCaption);
}

void CToolPP::Layout() {
  wizard::InitToolStep(m_fields);
  // Emptying the box first keeps a second call from listing the nine numbers twice.
  clear_items(IDC_PASSES);
  for (const char* n : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) add_item(IDC_PASSES, n);
  set_selection(IDC_PASSES, 0);
  enable(IDC_SELECT_TOOL2, false);
  show(IDC_ALLOWANCE_LABEL, false);
  show(IDC_ALLOWANCE, false);
  enable(IDC_TOOLPATH1_GROUP, false);
  enable(IDC_TOOL1_GROUP, true);
  for (int id : kFirstToolControls) enable(id, false);
  for (int id : kSecondToolControls) enable(id, false);
}

const CToolPP::ToolIds& CToolPP::Ids(int tool) {
  static constexpr ToolIds kIds[2] = {
      {IDC_SELECT_TOOL1,
       IDC_FINE1,
       IDC_STEPOVER1,
       IDC_STEPOVER1_LABEL,
       {IDC_TOOLPATH1_GROUP, IDC_TOOL1_GROUP, IDC_TOOL1_DESCRIPTION, IDC_FINE1, IDC_MEDIUM1, IDC_COURSE1,
        IDC_SPECIFY1}},
      {IDC_SELECT_TOOL2,
       IDC_FINE2,
       IDC_STEPOVER2,
       IDC_STEPOVER2_LABEL,
       {IDC_TOOLPATH2_GROUP, IDC_TOOL2_GROUP, IDC_TOOL2_DESCRIPTION, IDC_FINE2, IDC_MEDIUM2, IDC_COURSE2,
        IDC_SPECIFY2}},
  };
  return kIds[tool == 1 ? 0 : 1];
}

void CToolPP::EnableToolGroup(int tool) {
  const ToolIds& ids = Ids(tool);
  for (int id : ids.group) enable(id);
  const bool custom = (tool == 1 ? m_fields.grade1 : m_fields.grade2) == wizard::GRADE_USER;
  // The stepover is open only under the user grade, so it is kept out of the group and follows the
  // stored grade.
  enable(ids.stepover, custom);
  enable(ids.stepoverLabel, custom);
  if (tool != 1) return;
  enable(IDC_PASSES);
  enable(IDC_PASSES_LABEL);
  // toolCount is a zero-based radio index: 0 means one tool, 1 means two.
  const bool two = m_fields.toolCount == 1;
  for (int id : {IDC_ALLOWANCE_LABEL, IDC_ALLOWANCE}) {
    show(id, two);
    enable(id, two);
  }
}

void CToolPP::TakePasses() {
  const int sel = selection(IDC_PASSES);
  m_fields.passes = std::to_string(sel >= 0 ? sel + 1 : 1);
}

bool CToolPP::CheckNext() {
  update_data(true);
  if (!m_fields.tool1Chosen) {
    win::message_box("Error:  You must select a tool before continuing to the next step!", {}, win::MB_OK);
    return false;
  }
  // ExchangeTools() leaves out the passes box, so update_data(true) does not bring its value in;
  // it must be copied before the bounds check gets m_fields.
  TakePasses();
  if (const auto outOfBounds = wizard::CheckToolStepBounds(m_fields, Slots(), kPlugInWizard)) {
    win::message_box(*outOfBounds, {}, win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  return true;
}
