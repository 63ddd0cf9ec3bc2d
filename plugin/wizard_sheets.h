// The plug-in's machining wizard: the chooser of the kind of machining, the five
// wizard sheets and their pages, and the preview each page with a model shows. The
// pages hold no machining logic of their own: they call the wizard's shared functions
// (wizard/), which the desktop program's steps call too, and show what those leave.
// The chooser is in wizard_chooser.cpp, the sheets in wizard_sheets.cpp, the preview and
// the pages' base in pages/wizard_page.cpp and each page in a file of its own in pages/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/view/karatool_view.h"
#include "model/document_hooks.h"
#include "platform/ui/sheet.h"
#include "wizard/calculation.h"
#include "wizard/nc_files.h"
#include "wizard/step_forms.h"
#include "wizard/tool_steps.h"

// ---- The chooser -------------------------------------------------------------------------

// Descriptions of the choices.
extern const char* const kDescription3D;
extern const char* const kDescriptionRotary;
extern const char* const kDescriptionRing[3];

class CWizardTypeDlg : public ui::Window {
 public:
  CWizardTypeDlg();
  // win::IDOK or win::IDCANCEL; -1 when the dialog cannot be shown.
  int DoModal() { return run_modal(nullptr); }
  std::string m_strDescription;

 private:
  void OnInitDialog();
  void Show(int picture, const char* description);
  void OnMachiningType(int type);
  void OnRingStyle(int style);
};

// ---- The preview ------------------------------------------------------------------------------

// The plug-in's own state back as it starts: no preview shows the model.
void ResetPlugInState();

// The small GL view of a page: the document's model, chosen toolpath and stock seen
// from a fixed oblique direction. It draws with the view code the plug-in carries and
// only into its own view control's context.
class CPreviewGLWnd {
 public:
  CPreviewGLWnd();
  ~CPreviewGLWnd();
  // Binds the page's view control (the page's initialisation creates the preview).
  void Create(ui::Window& page, int left);
  bool created() const { return m_page != nullptr; }
  // The activation of the page: projection of the preview's standard view fitted to
  // the document, the document's view turned to (-60, 0, 30), scale 1, no pan.
  void Activate();
  // The projection fitted again to the document as it now stands (a page's Apply may
  // have grown the stock around the model).
  void Refit();
  void Repaint();
  CKaratoolView& view() { return *m_view; }
  // The preview of the page shown last (what the document's repaints reach).
  static CPreviewGLWnd* Current();

 private:
  std::unique_ptr<CKaratoolView> m_view;
  ui::Window* m_page = nullptr;
};

// ---- The pages ----------------------------------------------------------------------------------

// The sheet calls a page's OnSetActive when it shows the page (false refuses it), and
// its OnWizardNext and OnWizardBack for Next and Back: 0 goes to the neighbouring page,
// -1 keeps the page, any other value is the template id of the page to go to. A page
// that does not override them accepts and goes on.
class CWizardPage : public ui::Page {
 public:
  CWizardPage(int templateId, int captionId);
  std::string m_strStepCaption;
  // The sheet's Preferences changed the settings: a page showing one follows them.
  virtual void OnSettingsChanged() {}
  virtual bool OnSetActive() { return true; }
  virtual int OnWizardNext() { return 0; }
  virtual int OnWizardBack() { return 0; }
  // Shows the step caption in the page's caption control.
  void ShowStepCaption();

 protected:
  void SetButtons(unsigned flags);
  int m_captionId;
};

class CRotMoveScalePP : public CWizardPage {
 public:
  CRotMoveScalePP();
  PlacementForm m_form;
  CPreviewGLWnd m_preview;
  bool OnSetActive() override;
  int OnWizardNext() override;

 private:
  void OnInitDialog();
  void Fill();
  void SetMode(int mode);
  void OnApply(int axis);
  void OnCenter();
};

class CMatFacePP : public CWizardPage {
 public:
  CMatFacePP();
  BlockStockForm m_form;
  CPreviewGLWnd m_preview;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void OnInitDialog();
  void Fill();
  void Apply();
};

class CMatODPP : public CWizardPage {
 public:
  CMatODPP();
  TubeStockForm m_form;
  CPreviewGLWnd m_preview;
  void OnSettingsChanged() override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void OnInitDialog();
  void Refresh();
  void Apply();
};

class CCorePP : public CWizardPage {
 public:
  CCorePP();
  RingStockForm m_form;
  CPreviewGLWnd m_preview;
  // The model stands turned for this page (turned back by Next, Back to placement).
  bool m_turned = false;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void OnInitDialog();
  void Apply();
  // The fields without a core: no core file, the plug-in's 18 mm inner diameter.
  void TakeNoCoreFields();
};

// What the two tool pages share: the tools, their finish grades and passes.
class CToolPP : public CWizardPage {
 public:
  CToolPP(int templateId, wizard::ToolStepFields defaults);
  wizard::ToolStepFields m_fields;
  bool OnSetActive() override;

 protected:
  using ToolSlots = ToolRecord[2];
  virtual ToolSlots& Slots() = 0;
  // The fields both tool pages exchange with their controls.
  void ExchangeTools(ui::DataExchange& dx);
  void EnableToolGroup(int tool);
  void Layout();
  // The record's passes: the selected line of the passes box (its index + 1), 1 with none.
  void TakePasses();
  // The check of Next; false (message shown) while no tool is chosen.
  bool CheckNext();

 private:
  // Each tool's controls: its Select button, first grade radio (the four in a row),
  // stepover field and label, and the group enabled once it is chosen.
  struct ToolIds {
    int select, grade, stepover, stepoverLabel;
    int group[7];
  };
  static const ToolIds& Ids(int tool);
};

class CLRFaceToolPP : public CToolPP {
 public:
  CLRFaceToolPP();
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void OnInitDialog();
  ToolSlots& Slots() override;
};

class CODToolPP : public CToolPP {
 public:
  CODToolPP();
  std::string m_strMargin, m_strStartAngle = "-60.0", m_strEndAngle = "60.0", m_strTabletRadius = "29.0";
  void OnSettingsChanged() override;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void OnInitDialog();
  ToolSlots& Slots() override;
};

class CCalculatePP : public CWizardPage {
 public:
  explicit CCalculatePP(CODToolPP& tools);
  wizard::CalculationState m_state;
  CPreviewGLWnd m_preview;
  int m_nZZero = 0;
  std::string m_strRapidHeight;
  int m_bShowModel = 1;
  int m_bDuplicate = 0;
  bool OnSetActive() override;
  int OnWizardNext() override;
  int OnWizardBack() override;

 private:
  void OnInitDialog();
  void ShowCombo();
  void OnZZero(int choice);
  void OnCalculate();
  void OnToolpath();
  CODToolPP& m_tools;
  bool m_bPreview = true;
};

class CPostPP : public CWizardPage {
 public:
  CPostPP();
  wizard::NcFilesState m_state;
  bool OnSetActive() override;

 private:
  void OnInitDialog();
  void Show();
  void OnCreate();
};

// ---- The sheets ------------------------------------------------------------------------------

// Cancel with computed passes: Yes drops them with the wizard.
inline constexpr const char* kDropToolpathsQuestion =
    "The toolpaths calculated will be lost.\nCancel the wizard anyway?";

// A wizard sheet: its pages in order, numbered "Step i of N", with "Preferences" and
// "Help" below them. The five sheets below are the only kinds; each names its title and
// its pages. Cancel after a calculation asks first (kDropToolpathsQuestion).
class CWizardSheet : public ui::Sheet {
 public:
  ~CWizardSheet() override;
  // win::IDOK, win::IDCANCEL or ui::kFinishId; -1 when the sheet cannot be shown.
  int DoModal() { return run_modal(nullptr); }

 protected:
  CWizardSheet(std::string_view title, std::vector<std::unique_ptr<CWizardPage>> pages);

 private:
  void OnInitDialog();
  void OnCancel();
  std::vector<std::unique_ptr<CWizardPage>> m_pages;
};

// 3-D milling (g_nMachiningType 0): "3 Axis Wizard", placement, cutting area, tools,
// calculation, NC files.
class CThreeAxisWizard : public CWizardSheet {
 public:
  CThreeAxisWizard();
};

// Rotary milling (g_nMachiningType 1): "Rotary Wizard", the pages of the 3-axis sheet.
class CODCuttingWizard : public CWizardSheet {
 public:
  CODCuttingWizard();
};

// Ring milling, ring style 0: "Ring Tube Wizard", placement, tube stock, tools,
// calculation, NC files.
class CRingTubeWizard : public CWizardSheet {
 public:
  CRingTubeWizard();
};

// Ring milling, ring style 1: "3-Sided Ring Wizard", placement, core and supports, face
// tools, OD tools, calculation, NC files.
class CThreeSidedWizard : public CWizardSheet {
 public:
  CThreeSidedWizard();
};

// Ring milling, ring style 2: "Ring Tube Wizard", the pages of the 3-sided sheet.
class CTwoSidesFullODWizard : public CWizardSheet {
 public:
  CTwoSidesFullODWizard();
};

// The sheet of the chosen kind of machining (g_nMachiningType, g_nRingStyle); null for
// a kind that has none. The 3-axis sheet starts with a rectangular stock, the others
// with a cylinder.
std::unique_ptr<CWizardSheet> MakeWizardSheet();

// The chooser, then the chosen sheet, on the document of the run.
void RunMachiningWizard();

// The document's calls upward while the plug-in runs: the shared file dialogs, and
// repaints that reach the preview of the page shown.
DocumentHooks& GetPlugInDocumentHooks();
