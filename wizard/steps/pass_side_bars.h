// The step views of the tool steps (12 the 3-D and rotary tools, 13 the ring faces'
// tools), of the calculation step (9) and of the NC files step (10). They copy their
// fields to and from their controls and call the shared functions of
// wizard/tool_steps.h, wizard/calculation.h and wizard/nc_files.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "post/nc_writer.h"
#include "wizard/calculation.h"
#include "wizard/nc_files.h"
#include "wizard/steps/step_view.h"
#include "wizard/tool_steps.h"

// The dialogs these steps open; the program installs them (empty: the button does
// nothing, as a dialog left with Cancel).
struct PassStepDialogs {
  // The tool dialog; true on OK, g_currentTool then holds the tool.
  std::function<bool(ui::Window* parent)> chooseTool;
  // The post job dialog on the jobs (the macro file loaded); true on OK, the jobs then
  // as the user left them.
  std::function<bool(std::vector<PostJob>& jobs)> postJobs;
  void reset() { *this = PassStepDialogs{}; }
};
extern PassStepDialogs g_passStepDialogs;

// Both tool steps.
class CToolStepView : public CStepView {
 public:
  CToolStepView(int step, int form, wizard::ToolStepFields defaults);
  void OnInitialUpdate() override;
  // No tool chosen: both descriptions "Nessun utensile selezionato...", the step's tool
  // slots empty.
  void OnNewDocument() override;
  void OnSelectTool(int tool);
  void OnGrade(int tool, int grade);
  void OnOneTool();
  void OnTwoTools();
  virtual void OnNext() = 0;
  virtual void OnBack() = 0;

  wizard::ToolStepFields m_fields;

  // Takes over the first or second tool of the face step (enabling its group).
  void EnableToolGroup(int tool);

 protected:
  using ToolSlots = ToolRecord[2];
  // The document's tool slots of the step.
  virtual ToolSlots& Slots() = 0;
  // The check of Next; false (message shown) when the step stays.
  bool CheckNext();
};

// Step 13: the tools of the ring's faces.
class CSideLRFaceTool : public CToolStepView {
 public:
  CSideLRFaceTool();
  void OnInitialUpdate() override;
  void OnNext() override;
  // "Sgrossatura avanzata": the parts of the ring that roughing machines.
  void OnRoughing();
  void OnBack() override;

 protected:
  ToolSlots& Slots() override;
};

// Step 12: the tools of 3-D milling, rotary milling and the rotary part of a ring.
class CSideODTool : public CToolStepView {
 public:
  CSideODTool();
  void OnNext() override;
  void OnBack() override;

 protected:
  ToolSlots& Slots() override;
};

// Step 9: the calculation.
class CSideBar9 : public CStepView {
 public:
  CSideBar9();
  void OnInitialUpdate() override;
  void OnStepShown() override;
  void OnSettingsChanged() override { OnStepShown(); }
  void OnZZero(int choice);
  void OnCalculate();
  // "Avanzati" beside the angle fields: the rotary dialog on the fields' values.
  void OnRotary();
  void OnToolpath();
  void OnShowSimulation();
  void OnShowModel();
  void OnNext();
  void OnBack();
  // Step 1's Next: a new model; "Calcolo" enabled, the combo at "Hide Toolpath".
  void NewModel();
  // The tool step's Next: title, Z-zero group and margin.
  void TakeLayout(const wizard::CalculationStepLayout& layout);
  // ShowStepView(9) clears the extents-saved mark.
  void ForgetSavedExtents() { m_state.extentsSaved = false; }

  wizard::CalculationState m_state;
  wizard::SafeHeightField m_safeHeight;
  std::string m_strTitle, m_strMargin, m_strStartAngle = "-60.0", m_strEndAngle = "60.0", m_strTableRadius = "29.0";
  std::string m_strSafeHeight = "0.0";
  std::string m_strWrittenHeight;  // the height last written to the stock steps' fields
  int m_nZZero = 0, m_bDuplicate = 0, m_bSimulation = 0, m_bModel = 1;

 private:
  void Show();
};

// Step 10: the NC files.
class CSideBar10 : public CStepView {
 public:
  CSideBar10();
  void OnInitialUpdate() override;
  void OnPassSelection();
  void OnCreate();
  void OnEdit();
  void OnTime();
  void OnBack();
  // Step 9's Next and Back, step 1's Next.
  void SetPasses(std::vector<std::string> names);
  void ClearLists();

  wizard::NcFilesState m_state;
  std::string m_strTitle;

 private:
  void Show();
};
