#include "plugin/wizard_sheets.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "app/common/core_services.h"
#include "app/common/help_document.h"
#include "app/common/tool_dialog.h"
#include "app/dialogs/advanced_dialogs.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/gl/context.h"
#include "platform/ui/services.h"
#include "platform/ui/view_window.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/launch.h"
#include "platform/win/program_folder.h"
#include "post/macro.h"
#include "resources/ktrhino/resources.h"
#include "wizard/mesh_records.h"
#include "wizard/placement_step.h"
#include "wizard/stock_steps.h"
#include "wizard/wizard_program.h"

const char* const kDescription3D =
    "3D Milling - This style creates toolpath for either 1 side or 2 sided parts.  If 2 sided is selected, the X "
    "axis is considered the rotation axis and Z zero is the center of rotation.";
const char* const kDescriptionRotary =
    "Rotary Milling - This style creates toolpath around the rotation of the X axis only.  The X axis is considered "
    "the rotation axis and Z zero is the center of rotation.";
const char* const kDescriptionRing[3] = {
    "Rotary Only - This style of Ring creation only creates toolpath for cutting around the full outside diameter "
    "of the ring.  There are no side operations.  The material is either Tube or Bar.",
    "Partial Rotary + Both Faces - This style of Ring creation first cuts the partial OD by flipping the fixture "
    "vertical.  Then after the partial OD is compelted, the fixture is positioned horizontally so both sides can be "
    "cut.  No core is required.  Material is flat tablet stock.",
    "Both Faces + Full Rotary - This style of Ring creation uses two setups to make this style of ring.  Both sides "
    "are cut leaving a core in the center so the ring can be placed on a ring arbor fixture for the OD cuts.  "
    "Material is flat tablet stock.",
};

namespace {

using namespace ktrhino;

CKaratoolDoc& doc() { return *g_pDoc; }

void say(const MessageText& message) { win::message_box(message.text, {}, win::MB_OK); }

// The shared calculation's Back empties the combo to the desktop program's entry 0;
// the page shows its own.
std::string English(const std::string& entry) {
  return entry == wizard::kHideToolpathItalian ? std::string(wizard::kHideToolpath) : entry;
}

// Stock labels: the shared forms carry the desktop program's; the pages show these.
std::string EnglishLabel(const std::string& label) {
  static const std::map<std::string, std::string, std::less<>> words{
      {kLabelLengthX, "Length(X):"},        {kLabelWidthY, "Width(Y):"},     {kLabelLengthZ, "Height(Z):"},
      {kLabelMaxDiameter, "Maximum Dia.:"}, {kLabelThickness, "Thickness:"}, {kLabelMinDiameter, "Minimum Dia.:"},
      {kLabelOffsetX, "X Shift:"},
  };
  const auto it = words.find(label);
  return it != words.end() ? it->second : label;
}

// The three stock labels of a page's form, in the pages' words.
template <class Form>
void EnglishLabels(Form& form) {
  for (std::string* l : {&form.label1, &form.label2, &form.label3}) *l = EnglishLabel(*l);
}

CPreviewGLWnd* g_currentPreview = nullptr;

constexpr const char* kOldestFileUnlisted = "The list of files created holds ten files: \"%s\" is no longer listed.";

// The shared core hooks, with the document's repaints sent to the page's preview.
class PlugInHooks final : public CoreDocumentHooks {
 public:
  PlugInHooks() : CoreDocumentHooks(kCycleTimeTextsEnglish) {}
  void update_all_views() override { repaint(); }
  void repaint() override {
    if (g_currentPreview) g_currentPreview->Repaint();
  }
  void set_wait_cursor(bool wait) override {
    if (wait)
      cursor_ = std::make_unique<ui::WaitCursor>();
    else
      cursor_.reset();
  }

 private:
  std::unique_ptr<ui::WaitCursor> cursor_;
};

// The model list compiled again for a page's preview; the stock (envelope and stock
// radius) stays as the earlier pages left it.
void CompileModelKeepingStock(CKaratoolDoc& d, int listId) {
  const wizard::SavedExtents saved = wizard::SavedExtents::Of(d);
  d.BuildModelDisplayList(listId, d.m_geometry);
  saved.RestoreTo(d);
}

// The three labelled stock fields and "Use Rectangular Region" of the cutting-area and
// core pages.
template <class Form>
void ExchangeStockFields(ui::DataExchange& dx, Form& form) {
  dx.text(346, form.label1);
  dx.text(350, form.label3);
  dx.text(351, form.height);
  dx.text(347, form.length);
  dx.text(349, form.width);
  dx.text(348, form.label2);
  dx.check(398, form.rectangular);
}

// "%.2f mm" or "%.3f" and the inch sign, by the document's unit.
std::string UnitText(double v) { return g_units == 1 ? win::format("%.2f mm", v) : win::format("%.3f \"", v); }
std::string UnitField(double v) { return g_units == 1 ? win::format("%.2f", v) : win::format("%.3f", v); }

}  // namespace

DocumentHooks& GetPlugInDocumentHooks() {
  static PlugInHooks hooks;
  return hooks;
}

// ---- Chooser ------------------------------------------------------------------------------------

CWizardTypeDlg::CWizardTypeDlg() : ui::Window(IDD_WIZARD_TYPE) {
  set_exchange([this](ui::DataExchange& dx) { dx.text(IDC_CHOOSER_TEXT, m_strDescription); });
  on_init([this] {
    g_nRingStyle = 0;
    g_nSideMode = 0;
    g_nMachiningType = 0;
    check_radio(IDC_3D_MILLING, IDC_RING_MILLING, IDC_3D_MILLING);
    check_radio(IDC_ONE_SIDE, IDC_TWO_SIDES, IDC_ONE_SIDE);
    check_radio(IDC_RING_STYLE_0, IDC_RING_STYLE_0 + 2, IDC_RING_STYLE_0);
    enable(IDC_ONE_SIDE);
    enable(IDC_TWO_SIDES);
    for (int i = 0; i < 3; ++i) enable(IDC_RING_STYLE_0 + i, false);
    Show(kChooserPicture3D, kDescription3D);
  });
  on_click(IDC_3D_MILLING, [this] { OnMachiningType(0); });
  on_click(IDC_ROTARY_MILLING, [this] { OnMachiningType(1); });
  on_click(IDC_RING_MILLING, [this] { OnMachiningType(2); });
  for (int i = 0; i < 3; ++i) on_click(IDC_RING_STYLE_0 + i, [this, i] { OnRingStyle(i); });
  on_click(IDC_ONE_SIDE, [] { g_nSideMode = 0; });
  on_click(IDC_TWO_SIDES, [] { g_nSideMode = 1; });
}

void CWizardTypeDlg::Show(int picture, const char* description) {
  set_picture(IDC_CHOOSER_PICTURE, picture);
  m_strDescription = description;
  update_data(false);
}

void CWizardTypeDlg::OnMachiningType(int type) {
  g_nMachiningType = type;
  check_radio(IDC_3D_MILLING, IDC_RING_MILLING, IDC_3D_MILLING + type);
  enable(IDC_ONE_SIDE, type == 0);
  enable(IDC_TWO_SIDES, type == 0);
  for (int i = 0; i < 3; ++i) enable(IDC_RING_STYLE_0 + i, type == 2);
  const int style = std::clamp(g_nRingStyle, 0, 2);
  if (type == 0) Show(kChooserPicture3D, kDescription3D);
  if (type == 1) Show(kChooserPictureRotary, kDescriptionRotary);
  if (type == 2) Show(kChooserPictureRing[style], kDescriptionRing[style]);
  g_bRectangularStock = type == 0 ? 1 : 0;
}

void CWizardTypeDlg::OnRingStyle(int style) {
  g_nRingStyle = style;
  check_radio(IDC_RING_STYLE_0, IDC_RING_STYLE_0 + 2, IDC_RING_STYLE_0 + style);
  Show(kChooserPictureRing[style], kDescriptionRing[style]);
}

// ---- Preview ----------------------------------------------------------------------------------------

CPreviewGLWnd::CPreviewGLWnd() : m_view(std::make_unique<CKaratoolView>()) {}

CPreviewGLWnd::~CPreviewGLWnd() {
  if (g_currentPreview == this) g_currentPreview = nullptr;
}

CPreviewGLWnd* CPreviewGLWnd::Current() { return g_currentPreview; }

void CPreviewGLWnd::Create(ui::Window& page, int left) {
  m_page = &page;
  // The orientation records the preview is fitted with (the host has no view of ours).
  InitStandardViews();
  g_rcViewClient = {left, 0, 550, 300};
  // Paints and sizes only: the preview takes no mouse or keys.
  page.on_view(IDC_PREVIEW, [this](const ui::ViewEvent& e) {
    if (e.kind == ui::ViewEventKind::Paint && e.context) {
      // The host's window layer owns the contexts and makes this one current; the one
      // the plug-in made current last may have gone with an earlier page.
      gl::forget_current_context();
      m_view->OnPaint(*e.context);
    }
    if (e.kind == ui::ViewEventKind::Size) m_view->OnSize(e.x, e.y);
  });
}

void CPreviewGLWnd::Activate() {
  g_currentPreview = this;
  Refit();
  CKaratoolDoc& d = doc();
  d.m_rotX = -60;
  d.m_rotY = 0;
  d.m_rotZ = 30;
  d.m_scale = 1.0;
  d.m_panX = d.m_panY = 0;
  Repaint();
}

void CPreviewGLWnd::Refit() {
  m_view->FitStandardViews();
  g_nViewType = VIEW_ISOMETRIC;
  m_view->RestoreFittedExtents(VIEW_ISOMETRIC);
  m_view->SetupViewProjection();
}

void CPreviewGLWnd::Repaint() {
  if (m_page && m_page->is_open()) ui::update_view(*m_page, IDC_PREVIEW);
}

// ---- Pages ------------------------------------------------------------------------------------------

CWizardPage::CWizardPage(int templateId, int captionId) : ui::Page(templateId), m_captionId(captionId) {}

void CWizardPage::SetButtons(unsigned flags) {
  if (sheet()) sheet()->set_wizard_buttons(flags);
}

void CWizardPage::ShowStepCaption() { set_text(m_captionId, m_strStepCaption); }

// Placement -----------------------------------------------------------------------------------------

CRotMoveScalePP::CRotMoveScalePP() : CWizardPage(IDD_PLACEMENT, IDC_PLACEMENT_CAPTION) {
  m_form.xLabel = "X axis";
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_PLACEMENT_CAPTION, m_strStepCaption);
    dx.text(339, m_form.x);
    dx.text(340, m_form.y);
    dx.text(341, m_form.z);
    dx.radio(431, m_form.mode);
    dx.text(336, m_form.xLabel);
    dx.check(493, m_form.nonUniform);
  });
  on_init([this] {
    m_preview.Create(*this, 200);
    SetMode(m_form.mode);
  });
  on_set_active([this] {
    SetButtons(ui::wizard::next);
    doc().m_bShowModel = 1;
    doc().m_bShowStock = 0;
    doc().BuildModelDisplayList(LIST_MODEL, doc().m_geometry);
    m_preview.Activate();
    return true;
  });
  for (int m = 0; m < 3; ++m)
    on_click(431 + m, [this, m] {
      update_data(true);
      SetMode(m);
    });
  for (int a = 0; a < 3; ++a) on_click(342 + a, [this, a] { OnApply(a); });
  on_click(434, [this] { OnCenter(); });
  on_wizard_next([this] { return OnNext(); });
}

void CRotMoveScalePP::Fill() {
  m_form.xLabel = m_form.xLabel == "Scala" ? "Scale" : "X axis";
  enable(434, m_form.centreEnabled);
  show(493, m_form.nonUniformShown);
  for (int id : {337, 340, 343, 338, 341, 344}) enable(id, m_form.yzEnabled);
  update_data(false);
}

void CRotMoveScalePP::SetMode(int mode) {
  PlacementSetMode(m_form, mode);
  Fill();
}

void CRotMoveScalePP::OnApply(int axis) {
  update_data(true);
  if (PlacementApply(doc(), m_form, axis, kPlugInWizard)) m_preview.Repaint();
}

void CRotMoveScalePP::OnCenter() {
  if (win::message_box(kPlugInWizard.centreQuestion, kPlugInWizard.centreCaption, win::MB_YESNO) != win::IDYES) return;
  CentreModel(doc());
  m_preview.Repaint();
}

int CRotMoveScalePP::OnNext() {
  update_data(true);
  const CKaratoolDoc& d = doc();
  const double x = d.m_maxX - d.m_minX;
  if (g_nMachiningType == 2 && (x > d.m_maxY - d.m_minY || x > d.m_maxZ - d.m_minZ) &&
      win::message_box(kPlugInWizard.ringNotAligned, {}, win::MB_YESNO) == win::IDYES)
    return -1;
  g_dTopZ = d.m_maxZ;
  g_dFloorZ = d.m_minZ;
  return 0;
}

// Cutting area --------------------------------------------------------------------------------------

CMatFacePP::CMatFacePP() : CWizardPage(IDD_CUTTING_AREA, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    ExchangeStockFields(dx, m_form);
  });
  on_init([this] {
    m_form.rectangular = g_bRectangularStock;
    if (g_nMachiningType == 0) {
      show(398);
      enable(398);
    }
    m_preview.Create(*this, 200);
    // The plug-in's stock is the whole model: no depth below it.
    BlockStockSetDepthMode(m_form, 0);
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::next);
    CKaratoolDoc& d = doc();
    d.m_bShowModel = 1;
    d.m_bShowStock = 1;
    CompileModelKeepingStock(d, LIST_MODEL);
    // The fields are filled from the document as it now stands, so the page's Apply
    // writes what the user sees.
    update_data(true);
    Fill();
    Apply();
    m_preview.Activate();
    return true;
  });
  on_click(352, [this] {
    update_data(true);
    Apply();
  });
  on_click(398, [this] {
    update_data(true);
    g_bRectangularStock = m_form.rectangular;
    Fill();
    Apply();
  });
  on_click(454, [this] {
    CAdvancedLimitsDlg dlg;
    dlg.DoModal();
    Fill();
    Apply();
  });
  on_wizard_next([this] { return OnNext(); });
  on_wizard_back([this] { return OnBack(); });
}

void CMatFacePP::Fill() {
  BlockStockFill(doc(), m_form);
  EnglishLabels(m_form);
  const bool third = g_bRectangularStock || g_nMachiningType != 0;
  show(350, third);
  show(351, third);
  show(454, g_bRectangularStock != 0);
  update_data(false);
}

void CMatFacePP::Apply() {
  BlockStockApply(doc(), m_form);
  update_data(false);
  m_preview.Repaint();
}

int CMatFacePP::OnNext() {
  // The stock goes to the passes as it stands; the floor and the filling below it are
  // the placement page's and the settings' (Apply has fitted the floor to the stock).
  update_data(true);
  g_dStockWidth = FieldValue(m_form.width);
  g_dRotaryRadius = FieldValue(m_form.length) / 2;
  doc().m_stockRadius2 = 0;
  doc().m_bShowStock = 0;
  return 0;
}

int CMatFacePP::OnBack() {
  if (g_nMachiningType == 0)
    RemoveTrailingMeshOperations(doc(), {1, 2});
  else
    RemoveTrailingMeshOperations(doc(), {5, 8});
  return 0;
}

// Tube stock -----------------------------------------------------------------------------------------

CMatODPP::CMatODPP() : CWizardPage(IDD_TUBE_STOCK, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(6039, m_form.tubeDiameter);
    dx.text(6043, m_form.margin);
    dx.text(6047, m_form.thickness);
    dx.text(6045, m_form.outerDiameter);
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    dx.check(501, m_form.useSupports);
    dx.text(404, m_form.supportWidth);
    dx.text(403, m_form.supportThickness);
    dx.text(409, m_form.angle);
    dx.text(407, m_form.count);
    dx.text(412, m_form.innerDiameter);
  });
  on_init([this] {
    m_preview.Create(*this, 225);
    set_picture(141, 6050);
    TubeStockInit(m_form);
    m_form.tubeDiameter = UnitField(33.0);
    for (int id : {401, 404, 402, 403, 410, 412, 406, 407, 408, 409, 352}) enable(id, false);
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::next);
    CKaratoolDoc& d = doc();
    d.m_bShowModel = 1;
    d.m_bShowStock = 0;
    CompileModelKeepingStock(d, LIST_MODEL);
    update_data(true);
    Refresh();
    m_preview.Activate();
    return true;
  });
  on_click(501, [this] {
    update_data(true);
    for (int id : {401, 404, 402, 403, 410, 412, 406, 407, 408, 409, 352}) enable(id, m_form.useSupports != 0);
    Apply();
  });
  on_click(352, [this] {
    update_data(true);
    Apply();
  });
  on_wizard_next([this] { return OnNext(); });
  on_wizard_back([this] { return OnBack(); });
}

void CMatODPP::Refresh() {
  // The read-outs follow the document at every activation; the margin follows the
  // setting (the preferences may have changed it).
  const CKaratoolDoc& d = doc();
  m_form.thickness = UnitText(d.m_maxX - d.m_minX);
  m_form.outerDiameter = UnitText(2 * d.m_stockRadius);
  m_form.margin = UnitField(g_camSettings.RotaryOffset);
  update_data(false);
}

void CMatODPP::Apply() {
  TubeStockApply(doc(), m_form);
  update_data(false);
  m_preview.Repaint();
}

void CMatODPP::OnSettingsChanged() {
  update_data(true);
  m_form.margin = UnitField(g_camSettings.RotaryOffset);
  update_data(false);
}

int CMatODPP::OnNext() {
  update_data(true);
  TubeStockNext(m_form);
  return 0;
}

int CMatODPP::OnBack() {
  RemoveTrailingMeshOperations(doc(), {5, 8});
  return 0;
}

// Core and supports ----------------------------------------------------------------------------------

CCorePP::CCorePP() : CWizardPage(IDD_CORE, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    dx.text(404, m_form.supportWidth);
    dx.text(403, m_form.supportThickness);
    dx.text(409, m_form.angle);
    dx.text(407, m_form.count);
    dx.text(437, m_form.coreFileName);
    dx.text(412, m_form.innerDiameter);
    ExchangeStockFields(dx, m_form);
    dx.check(6067, m_form.noCore);
  });
  on_init([this] {
    g_bRectangularStock = 0;
    m_preview.Create(*this, 200);
    m_form.coreAndSupports = 1;
    m_form.angle = "0.0";
    m_form.count = "6";
    RingStockInit(doc(), m_form);
    m_form.noCore = g_nRingStyle == 1 ? 1 : 0;
    RingStockNoCore(doc(), m_form);
    if (g_nRingStyle == 1) {
      m_form.coreFileName = "None";
      m_form.innerDiameter = "18.0";
      doc().m_stockRadius2 = 9.0;
    }
    enable(437, m_form.coreFileEnabled);
    enable(438, m_form.coreFileEnabled);
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::next);
    CKaratoolDoc& d = doc();
    d.m_bShowModel = 1;
    if (!m_turned) {
      // The ring stands on its face while its tablet is defined.
      const double x = d.m_maxZ - std::abs(d.m_minZ);
      TurnModelAboutY(d, 90.0, LIST_MODEL);
      d.m_stockOffsetX = x / 2;
      m_turned = true;
      m_form.label1 = "Cut-Out Diameter:";
      m_form.length = FieldText(2 * d.m_stockRadius);
      m_form.label2 = "Material Thickness:";
      m_form.width = FieldText(d.m_maxZ - d.m_minZ);
      m_form.label3 = "X Shift:";
      m_form.height = FieldText(d.m_stockOffsetX);
      update_data(false);
    }
    update_data(true);
    Apply();
    m_preview.Activate();
    return true;
  });
  on_click(352, [this] {
    update_data(true);
    Apply();
  });
  on_click(398, [this] {
    update_data(true);
    g_bRectangularStock = m_form.rectangular;
    RingStockRectangular(doc(), m_form);
    for (int id : {406, 407, 408, 409}) enable(id, !m_form.rectangular);
    EnglishLabels(m_form);
    update_data(false);
    m_preview.Repaint();
  });
  on_click(6067, [this] {
    update_data(true);
    RingStockNoCore(doc(), m_form);
    enable(437, !m_form.noCore);
    enable(438, !m_form.noCore);
    if (m_form.noCore) {
      m_form.coreFileName = "None";
      m_form.innerDiameter = "18.0";
      // The core goes at once: the preview and the passes never see one while the box
      // is ticked.
      Apply();
      doc().m_stockRadius2 = 9.0;
    }
    update_data(false);
  });
  on_click(438, [this] {
    win::FileDialogRequest request;
    request.default_ext = "stl";
    request.filter = "STL File (*.stl)|*.stl||";
    request.folder = g_szAppDir + kCoresFolder;
    if (const std::optional<std::string> path = ui::choose_file(request)) {
      update_data(true);
      RingStockChooseCore(doc(), m_form, *path);
      update_data(false);
      m_preview.Repaint();
    }
  });
  on_wizard_next([this] { return OnNext(); });
  on_wizard_back([this] { return OnBack(); });
}

void CCorePP::Apply() {
  RingStockApply(doc(), m_form);
  update_data(false);
  // The tablet, core and supports may reach beyond the model the view was fitted to.
  if (m_preview.created()) m_preview.Refit();
  m_preview.Repaint();
}

int CCorePP::OnNext() {
  update_data(true);
  CalculationFields ignored;
  RingStockNext(doc(), m_form, ignored);
  g_bCoreAndSupports = 1;
  m_turned = false;
  return 0;
}

int CCorePP::OnBack() {
  // The placement page shows the model as the user left it there.
  RingStockBack(doc(), m_form);
  m_turned = false;
  return 0;
}

// Tool pages ---------------------------------------------------------------------------------------

namespace {
constexpr int kFirstToolControls[] = {6037, 6026, 6018, 6019, 6020, 6021, 6022, 6023, 6024, 6035, 6036, 6025};
constexpr int kSecondToolControls[] = {6038, 6027, 6034, 6028, 6029, 6030, 6031, 6032, 6033};
}  // namespace

CToolPP::CToolPP(int templateId, wizard::ToolStepFields defaults)
    : CWizardPage(templateId, IDC_STEP_CAPTION), m_fields(std::move(defaults)) {
  m_fields.tool1Description = m_fields.tool2Description = "No Tool Selected...";
  set_exchange([this](ui::DataExchange& dx) {
    dx.radio(6013, m_fields.toolCount);
    dx.text(6026, m_fields.tool1Description);
    dx.text(6023, m_fields.stepover1);
    dx.text(6033, m_fields.stepover2);
    dx.text(6034, m_fields.tool2Description);
    dx.radio(6018, m_fields.grade1);
    dx.radio(6028, m_fields.grade2);
    dx.text(6025, m_fields.stockAllowance);
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::next);
    return true;
  });
  on_click(6015, [this] {
    update_data(true);
    if (ChooseTool(this)) {
      wizard::TakeTool(m_fields, 1, g_currentTool, Slots());
      EnableToolGroup(1);
    }
    update_data(false);
  });
  on_click(6016, [this] {
    update_data(true);
    if (ChooseTool(this)) {
      wizard::TakeTool(m_fields, 2, g_currentTool, Slots());
      EnableToolGroup(2);
    }
    update_data(false);
  });
  on_click(6013, [this] {
    update_data(true);
    wizard::ChooseOneTool(m_fields);
    for (int id : kSecondToolControls) enable(id, false);
    enable(6016, false);
    for (int id : {6036, 6025}) {
      show(id, false);
      enable(id, false);
    }
    update_data(false);
  });
  on_click(6014, [this] {
    update_data(true);
    wizard::ChooseTwoTools(m_fields);
    enable(6016);
    enable(6027);
    for (int id : {6036, 6025}) {
      show(id);
      enable(id, !m_fields.tool1Description.empty());
    }
    update_data(false);
  });
  for (int g = 0; g < 4; ++g) {
    on_click(6018 + g, [this, g] {
      update_data(true);
      wizard::ChooseGrade(m_fields, 1, g);
      enable(6023, g == wizard::GRADE_USER);
      enable(6022, g == wizard::GRADE_USER);
      update_data(false);
    });
    on_click(6028 + g, [this, g] {
      update_data(true);
      wizard::ChooseGrade(m_fields, 2, g);
      enable(6033, g == wizard::GRADE_USER);
      enable(6032, g == wizard::GRADE_USER);
      update_data(false);
    });
  }
}

void CToolPP::Layout() {
  wizard::InitToolStep(m_fields);
  clear_items(6024);
  for (const char* n : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) add_item(6024, n);
  set_selection(6024, 0);
  enable(6016, false);
  show(6036, false);
  show(6025, false);
  enable(6037, false);
  enable(6017, true);
  for (int id : kFirstToolControls) enable(id, false);
  for (int id : kSecondToolControls) enable(id, false);
}

void CToolPP::EnableToolGroup(int tool) {
  if (tool == 1) {
    for (int id : {6037, 6017, 6026, 6018, 6019, 6020, 6021}) enable(id);
    enable(6023, m_fields.grade1 == wizard::GRADE_USER);
    enable(6022, m_fields.grade1 == wizard::GRADE_USER);
    enable(6024);
    enable(6035);
    const bool two = m_fields.toolCount == 1;
    for (int id : {6036, 6025}) {
      show(id, two);
      enable(id, two);
    }
  } else {
    for (int id : {6038, 6027, 6034, 6028, 6029, 6030, 6031}) enable(id);
    enable(6033, m_fields.grade2 == wizard::GRADE_USER);
    enable(6032, m_fields.grade2 == wizard::GRADE_USER);
  }
}

void CToolPP::TakePasses() {
  const int sel = selection(6024);
  m_fields.passes = std::to_string(sel >= 0 ? sel + 1 : 1);
}

bool CToolPP::CheckNext() {
  update_data(true);
  if (!m_fields.tool1Chosen) {
    win::message_box("Error:  You must select a tool before continuing to the next step!", {}, win::MB_OK);
    return false;
  }
  TakePasses();
  if (const auto outOfBounds = wizard::CheckToolStepBounds(m_fields, Slots(), kPlugInWizard)) {
    win::message_box(*outOfBounds, {}, win::MB_OK | win::MB_ICONWARNING);
    return false;
  }
  return true;
}

CLRFaceToolPP::CLRFaceToolPP() : CToolPP(IDD_FACE_TOOLS, wizard::FaceToolStepDefaults()) {
  on_init([this] {
    Layout();
    set_picture(141, g_nRingStyle == 1 ? 6056 : 6055);
    update_data(false);
  });
  on_wizard_next([this] { return OnNext(); });
  on_wizard_back([this] { return OnBack(); });
}

CToolPP::ToolSlots& CLRFaceToolPP::Slots() { return doc().m_faceTool; }

int CLRFaceToolPP::OnNext() {
  if (!CheckNext()) return -1;
  wizard::ToolStepFields ignored;
  if (wizard::AppendFaceRecords(doc(), m_fields, ignored) == 0) {
    say(wizard::kRecordsFull);
    return -1;
  }
  return 0;
}

int CLRFaceToolPP::OnBack() {
  RemoveRecordsOnBack(doc(), 13);
  return 0;
}

CODToolPP::CODToolPP() : CToolPP(IDD_OD_TOOLS, wizard::RotaryToolStepDefaults()) {
  auto base = [this](ui::DataExchange& dx) {
    dx.text(6043, m_strMargin);
    dx.text(470, m_strEndAngle);
    dx.text(469, m_strStartAngle);
    dx.text(473, m_strTabletRadius);
  };
  on_init([this] {
    m_strMargin = FieldText(g_camSettings.RotaryOffset);
    Layout();
    const bool ring = g_nMachiningType == 2;
    const int style = ring ? g_nRingStyle : -1;
    set_picture(141, g_nMachiningType == 0   ? 6059
                     : g_nMachiningType == 1 ? 6057
                     : style == 0            ? 6049
                     : style == 1            ? 6053
                                             : 6054);
    for (int id : {468, 469, 470, 471, 472, 473, 6062, 6042, 6043}) show(id, false);
    if (style == 1) {
      for (int id : {468, 469, 470, 471, 472, 473}) show(id);
      // The OD page starts with the face page's last tool.
      doc().m_rotaryTool[0] = doc().m_faceTool[g_bTwoTools ? 1 : 0];
      m_fields.tool1Description = doc().m_rotaryTool[0].description;
      m_fields.tool1Chosen = true;
      EnableToolGroup(1);
    } else if (style == 2) {
      for (int id : {6013, 6014, 6060, 6017, 6016, 6036, 6025, 6024, 6035, 6027}) show(id, false);
      for (int id : kSecondToolControls) show(id, false);
      show(6062);
      show(6042);
      show(6043);
    }
    update_data(false);
  });
  on_kill_focus(473, [this](int) {
    update_data(true);
    if (FieldValue(m_strTabletRadius) < g_dRotaryRadius) {
      win::message_box("The Tablet Radius must be equal or larger than the Ring Radius", {}, win::MB_OK);
      m_strTabletRadius = FieldText(g_dRotaryRadius);
      update_data(false);
      set_focus(473);
    }
  });
  auto tools = std::move(base);
  set_exchange([this, tools](ui::DataExchange& dx) {
    dx.radio(6013, m_fields.toolCount);
    dx.text(6026, m_fields.tool1Description);
    dx.text(6023, m_fields.stepover1);
    dx.text(6033, m_fields.stepover2);
    dx.text(6034, m_fields.tool2Description);
    dx.radio(6018, m_fields.grade1);
    dx.radio(6028, m_fields.grade2);
    dx.text(6025, m_fields.stockAllowance);
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    tools(dx);
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::next);
    // The margin as the tube page or the preferences left it.
    m_strMargin = FieldText(g_camSettings.RotaryOffset);
    update_data(false);
    return true;
  });
  on_wizard_next([this] { return OnNext(); });
  on_wizard_back([this] { return OnBack(); });
}

CToolPP::ToolSlots& CODToolPP::Slots() { return doc().m_rotaryTool; }

void CODToolPP::OnSettingsChanged() {
  update_data(true);
  m_strMargin = FieldText(g_camSettings.RotaryOffset);
  update_data(false);
}

int CODToolPP::OnNext() {
  if (!CheckNext()) return -1;
  if (g_nMachiningType == 2 && g_nRingStyle == 1) {
    g_dRotaryStartAngle = FieldValue(m_strStartAngle);
    g_dRotaryEndAngle = FieldValue(m_strEndAngle);
    g_dRotaryRadius = FieldValue(m_strTabletRadius);
  }
  // The margin is taken only where the page shows it.
  if (visible(6043)) g_camSettings.RotaryOffset = FieldValue(m_strMargin);
  if (wizard::AppendRotaryRecords(doc(), m_fields) == 0) {
    say(wizard::kRecordsFull);
    return -1;
  }
  // With one tool the plug-in's OD record is the rotary finishing one whenever the
  // ring style is 2, whatever the passes.
  if (g_nMachiningType != 0 && g_nRingStyle == 2 && m_fields.toolCount == 0)
    doc().m_meshOps[static_cast<std::size_t>(doc().m_nMeshOps)].type = MESHOP_ROTARY_TOOL2;
  return 0;
}

int CODToolPP::OnBack() {
  if (g_nMachiningType == 2) RemoveRecordsOnBack(doc(), 12);
  return 0;
}

// Calculation ---------------------------------------------------------------------------------------

CCalculatePP::CCalculatePP(CODToolPP& tools) : CWizardPage(IDD_CALCULATE, IDC_STEP_CAPTION), m_tools(tools) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.radio(377, m_nZZero);
    dx.text(376, m_strRapidHeight);
    dx.check(6050, m_bShowModel);
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    dx.check(6051, m_bDuplicate);
  });
  on_init([this] {
    m_bPreview = true;
    doc().m_bShowModel = 1;
    show(6051, (g_nMachiningType == 0 && g_nSideMode == 1) || (g_nMachiningType == 2 && g_nRingStyle != 0));
    const bool zZero = g_nMachiningType == 0 && g_nSideMode == 0;
    set_picture(387, 6051);
    for (int id : {386, 387, 377, 378, 379}) show(id, zZero);
    m_nZZero = 0;
    g_dZOrigin = doc().m_maxZ;
    // Rapids: above the top of the material for one-sided 3-D milling (its Z zero),
    // above the model for two sides, above the stock radius around the rotary axis.
    if (g_nMachiningType == 0) {
      m_strRapidHeight = wizard::ComputedSafeHeight(wizard::CurrentSafeHeightBasis(doc(), 0));
    } else {
      m_strRapidHeight = g_camSettings.UseFixedClearHt ? FieldText(g_camSettings.FixedClearHt)
                                                       : FieldText(doc().m_startDist + doc().m_stockRadius);
    }
    doc().m_clearanceZ = FieldValue(m_strRapidHeight);
    wizard::ResetCalculationStep(m_state);
    m_preview.Create(*this, 200);
    doc().m_nToolpathList = 0;
    ShowCombo();
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::next);
    doc().m_bShowModel = 1;
    if (m_bPreview) {
      CKaratoolDoc& d = doc();
      CompileModelKeepingStock(d, g_nRingStyle == 0 && g_nMachiningType == 2 ? LIST_MODEL : LIST_MODEL_FIRST_STROKE);
      m_preview.Activate();
    }
    return true;
  });
  for (int k = 0; k < 3; ++k) on_click(377 + k, [this, k] { OnZZero(k); });
  on_click(6050, [this] {
    update_data(true);
    doc().m_bShowModel = static_cast<std::uint8_t>(m_bShowModel);
    m_preview.Repaint();
  });
  on_sel_change(6048, [this] { OnToolpath(); });
  on_click(6047, [this] { OnCalculate(); });
  on_wizard_next([this] { return OnNext(); });
  on_wizard_back([this] { return OnBack(); });
}

void CCalculatePP::ShowCombo() {
  clear_items(6048);
  for (const std::string& e : m_state.entries) add_item(6048, English(e));
  set_selection(6048, m_state.selected);
  enable(6048, m_state.comboEnabled);
  update_data(false);
}

void CCalculatePP::OnZZero(int choice) {
  update_data(true);
  m_nZZero = choice;
  // The main program's heights: with the Z zero at the bottom, rapids clear the top of
  // the material above it.
  if (!g_camSettings.UseFixedClearHt)
    m_strRapidHeight = wizard::ComputedSafeHeight(wizard::CurrentSafeHeightBasis(doc(), choice));
  wizard::TakeZOrigin(doc(), choice);
  doc().m_clearanceZ = FieldValue(m_strRapidHeight);
  update_data(false);
}

void CCalculatePP::OnCalculate() {
  update_data(true);
  wizard::CalculationInputs in{m_strRapidHeight, m_bDuplicate != 0, m_tools.m_strStartAngle, m_tools.m_strEndAngle,
                               m_tools.m_strTabletRadius};
  {
    ui::WaitCursor wait;
    wizard::RunCalculation(doc(), in, m_state, wizard::kPlugInCalculationTexts);
  }
  ShowCombo();
  m_preview.Repaint();
}

void CCalculatePP::OnToolpath() {
  update_data(true);
  wizard::SelectToolpathEntry(doc(), m_state, std::max(0, selection(6048)));
  m_preview.Repaint();
}

int CCalculatePP::OnNext() {
  update_data(true);
  if (item_count(6048) < 2) {
    win::message_box(
        "Error:  You must press the \"Calculate\" button and create toolpath before continuing to the next step!", {},
        win::MB_OK);
    return -1;
  }
  doc().m_clearanceZ = FieldValue(m_strRapidHeight);
  if (g_nMachiningType == 0 && g_nSideMode == 0) wizard::TakeZOrigin(doc(), m_nZZero);
  m_bPreview = false;
  return 0;
}

int CCalculatePP::OnBack() {
  m_bPreview = true;
  doc().m_bShowToolpath = 0;
  wizard::CalculationBack(doc(), m_state);
  ShowCombo();
  return 0;
}

// NC files ----------------------------------------------------------------------------------------

CPostPP::CPostPP() : CWizardPage(IDD_POST, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) { dx.text(IDC_STEP_CAPTION, m_strStepCaption); });
  on_init([this] {
    wizard::FillMachineList(m_state);
    m_state.createEnabled = m_state.createdEnabled = m_state.timeEnabled = false;
  });
  on_set_active([this] {
    SetButtons(ui::wizard::back | ui::wizard::finish);
    // The passes as the calculation left them: a Back and a new Calculate change them.
    wizard::SetComputedPasses(m_state, wizard::ComputedPassNames(doc()));
    Show();
    return true;
  });
  on_sel_change(413, [this] {
    m_state.createEnabled = true;
    enable(383);
  });
  on_sel_change(380, [this] { m_state.machine = selection(380); });
  on_sel_change(414, [this] { m_state.createdSelection = selection(414); });
  on_click(383, [this] { OnCreate(); });
  on_click(384, [this] {
    m_state.createdSelection = selection(414);
    wizard::EditCreatedFile(m_state);
  });
  on_click(385, [this] {
    m_state.createdSelection = selection(414);
    wizard::EstimateCreatedFile(m_state);
  });
}

void CPostPP::Show() {
  clear_items(380);
  for (const std::string& m : m_state.machines) add_item(380, m);
  set_selection(380, m_state.machine);
  const std::vector<int> chosen = selected_items(413);
  clear_items(413);
  for (const std::string& p : m_state.passes) add_item(413, p);
  for (int row : chosen)
    if (row < item_count(413)) set_selected(413, row, true);
  clear_items(414);
  for (const CreatedNcFiles::Row& r : m_state.created.rows()) add_item(414, r.text);
  set_selection(414, m_state.createdSelection);
  enable(383, m_state.createEnabled && !chosen.empty());
  enable(414, m_state.createdEnabled);
  enable(384, m_state.createdEnabled);
  enable(385, m_state.createdEnabled && m_state.timeEnabled);
  update_data(false);
}

void CPostPP::OnCreate() {
  const std::string machine = m_state.machine >= 0 ? wizard::SelectedMachine(m_state) : std::string();
  wizard::ChosenJobs chosen = wizard::JobsOfSelectedRows(doc(), selected_items(413));
  if (chosen.refused || chosen.jobs.empty()) return;
  wizard::LoadMachineMacro(machine);
  if (!EditPostJobs(chosen.jobs)) {
    FreeMacroProgram();
    return;
  }
  const std::vector<CreatedNcFiles::Row> before = m_state.created.rows();
  wizard::WriteNcFile(doc(), m_state, chosen.jobs, machine);
  // The list holds ten files: an eleventh takes the place of the oldest, and the user
  // is told which one left the list (the file itself stays where it was written).
  if (before.size() == CreatedNcFiles::kMaxRows && m_state.created.rows().front().path != before.front().path)
    win::message_box(win::format(kOldestFileUnlisted, before.front().path.c_str()), {}, win::MB_OK);
  Show();
}

// ---- Sheets ---------------------------------------------------------------------------------------

CWizardSheet::CWizardSheet(std::string_view title, std::vector<CWizardPage*> pages) : ui::Sheet(title) {
  set_wizard_mode(true);
  for (CWizardPage* p : pages) {
    m_pages.emplace_back(p);
    add_page(*p);
  }
  const int n = static_cast<int>(m_pages.size());
  for (int i = 0; i < n; ++i)
    m_pages[static_cast<std::size_t>(i)]->m_strStepCaption = win::format("Step %d of %d", i + 1, n);
  add_sheet_button(IDC_PREFERENCES, "Preferences", 50);
  add_sheet_button(IDC_HELP, "Help", 50);
  on_init([this] {
    for (auto& p : m_pages)
      if (p->is_open()) p->update_data(false);
    if (m_pages.front()->is_open()) m_pages.front()->set_text(IDC_PLACEMENT_CAPTION, m_pages.front()->m_strStepCaption);
  });
  on_click(IDC_PREFERENCES, [this] {
    CPreferencesDlg dlg(this);
    dlg.DoModal();
    if (auto* page = dynamic_cast<CWizardPage*>(active_page())) page->OnSettingsChanged();
    if (CPreviewGLWnd* p = CPreviewGLWnd::Current()) p->Repaint();
  });
  on_click(IDC_HELP, [] {
    // The plug-in folder's help document, shown by the desktop's viewer.
    OpenHelpDocument({"Karatool", "The help file %s does not exist.",
                      "No program of the desktop can open the help:\n%s"});
  });
}

CWizardSheet::~CWizardSheet() {
  // The pages go before the sheet's window state.
  if (is_open()) destroy();
}

std::unique_ptr<CWizardSheet> MakeWizardSheet() {
  auto* od = new CODToolPP;
  std::vector<CWizardPage*> pages;
  std::string title;
  if (g_nMachiningType == 0 || g_nMachiningType == 1) {
    title = g_nMachiningType == 0 ? "3 Axis Wizard" : "Rotary Wizard";
    pages = {new CRotMoveScalePP, new CMatFacePP, od};
  } else if (g_nMachiningType == 2 && g_nRingStyle == 0) {
    title = "Ring Tube Wizard";
    pages = {new CRotMoveScalePP, new CMatODPP, od};
  } else if (g_nMachiningType == 2 && (g_nRingStyle == 1 || g_nRingStyle == 2)) {
    title = g_nRingStyle == 1 ? "3-Sided Ring Wizard" : "Ring Tube Wizard";
    pages = {new CRotMoveScalePP, new CCorePP, new CLRFaceToolPP, od};
  } else {
    delete od;
    return nullptr;
  }
  pages.push_back(new CCalculatePP(*od));
  pages.push_back(new CPostPP);
  g_bRectangularStock = g_nMachiningType == 0 ? 1 : 0;
  return std::make_unique<CWizardSheet>(title, std::move(pages));
}

void RunMachiningWizard() {
  CWizardTypeDlg chooser;
  if (chooser.DoModal() != win::IDOK) return;
  if (std::unique_ptr<CWizardSheet> sheet = MakeWizardSheet()) sheet->DoModal();
}
