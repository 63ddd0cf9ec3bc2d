// The plug-in's machining wizard: the chooser of the kind of machining, the five
// wizard sheets and their pages, and the preview each page with a model shows. The
// pages hold no machining logic of their own: they call the wizard's shared functions
// (wizard/), which the desktop program's steps call too, and show what those leave.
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

// Pictures and descriptions of the choices.
inline constexpr int kChooserPicture3D = 211;
inline constexpr int kChooserPictureRotary = 212;
inline constexpr int kChooserPictureRing[3] = {6043, 6045, 6044};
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
  void Show(int picture, const char* description);
  void OnMachiningType(int type);
  void OnRingStyle(int style);
};

// ---- The preview ------------------------------------------------------------------------------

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

// A page's OnNext and OnBack answer the sheet: 0 goes to the neighbouring page, -1 keeps
// the page, any other value is the template id of the page to go to.
class CWizardPage : public ui::Page {
 public:
  CWizardPage(int templateId, int captionId);
  std::string m_strStepCaption;
  // The sheet's Preferences changed the settings: a page showing one follows them.
  virtual void OnSettingsChanged() {}

 protected:
  void SetButtons(unsigned flags);
  void ShowStepCaption();
  int m_captionId;
};

class CRotMoveScalePP : public CWizardPage {
 public:
  CRotMoveScalePP();
  PlacementForm m_form;
  CPreviewGLWnd m_preview;

 private:
  void Fill();
  void SetMode(int mode);
  void OnApply(int axis);
  void OnCenter();
  int OnNext();
};

class CMatFacePP : public CWizardPage {
 public:
  CMatFacePP();
  BlockStockForm m_form;
  CPreviewGLWnd m_preview;

 private:
  void Fill();
  void Apply();
  int OnNext();
  int OnBack();
};

class CMatODPP : public CWizardPage {
 public:
  CMatODPP();
  TubeStockForm m_form;
  CPreviewGLWnd m_preview;
  void OnSettingsChanged() override;

 private:
  void Refresh();
  void Apply();
  int OnNext();
  int OnBack();
};

class CCorePP : public CWizardPage {
 public:
  CCorePP();
  RingStockForm m_form;
  CPreviewGLWnd m_preview;
  // The model stands turned for this page (turned back by Next, Back to placement).
  bool m_turned = false;

 private:
  void Apply();
  int OnNext();
  int OnBack();
};

class CToolPP : public CWizardPage {
 public:
  CToolPP(int templateId, wizard::ToolStepFields defaults);
  wizard::ToolStepFields m_fields;

 protected:
  using ToolSlots = ToolRecord[2];
  virtual ToolSlots& Slots() = 0;
  void EnableToolGroup(int tool);
  void Layout();
  // The record's passes: the selected line of the passes box (its index + 1), 1 with none.
  void TakePasses();
  // The check of Next; false (message shown) while no tool is chosen.
  bool CheckNext();
};

class CLRFaceToolPP : public CToolPP {
 public:
  CLRFaceToolPP();

 private:
  ToolSlots& Slots() override;
  int OnNext();
  int OnBack();
};

class CODToolPP : public CToolPP {
 public:
  CODToolPP();
  std::string m_strMargin, m_strStartAngle = "-60.0", m_strEndAngle = "60.0", m_strTabletRadius = "29.0";
  void OnSettingsChanged() override;

 private:
  ToolSlots& Slots() override;
  int OnNext();
  int OnBack();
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

 private:
  void ShowCombo();
  void OnZZero(int choice);
  void OnCalculate();
  void OnToolpath();
  int OnNext();
  int OnBack();
  CODToolPP& m_tools;
  bool m_bPreview = true;
};

class CPostPP : public CWizardPage {
 public:
  CPostPP();
  wizard::NcFilesState m_state;

 private:
  void Show();
  void OnCreate();
};

// ---- The sheets ------------------------------------------------------------------------------

// One wizard sheet: its pages in order, numbered "Step i of N", with "Preferences"
// and "Help" below them.
class CWizardSheet : public ui::Sheet {
 public:
  CWizardSheet(std::string_view title, std::vector<CWizardPage*> pages);
  ~CWizardSheet() override;
  // win::IDOK, win::IDCANCEL or ui::kFinishId; -1 when the sheet cannot be shown.
  int DoModal() { return run_modal(nullptr); }

 private:
  std::vector<std::unique_ptr<CWizardPage>> m_pages;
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
