// The pages' base and the preview each page with a model shows; the document's
// repaints reach the preview of the page shown.
#include "plugin/wizard_sheets.h"

#include <memory>

#include "app/common/core_services.h"
#include "model/cam_settings.h"
#include "platform/gl/context.h"
#include "platform/ui/services.h"
#include "platform/ui/view_window.h"
#include "platform/win/display_lists.h"
#include "plugin/pages/page_support.h"

using namespace ktrhino;
using namespace plugin_pages;

namespace {

// The preview that shows the model now; the plug-in's own state.
struct PreviewState {
  CPreviewGLWnd* current = nullptr;
  void reset() { *this = PreviewState{}; }
};
PreviewState g_previewState;
CPreviewGLWnd*& g_currentPreview = g_previewState.current;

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

}  // namespace

DocumentHooks& GetPlugInDocumentHooks() {
  static PlugInHooks hooks;
  return hooks;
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

CWizardPage::CWizardPage(int templateId, int captionId) : ui::Page(templateId), m_captionId(captionId) {
  on_set_active([this] { return OnSetActive(); });
  on_wizard_next([this] { return OnWizardNext(); });
  on_wizard_back([this] { return OnWizardBack(); });
}

void CWizardPage::SetButtons(unsigned flags) {
  if (sheet()) sheet()->set_wizard_buttons(flags);
}

void CWizardPage::ShowStepCaption() { set_text(m_captionId, m_strStepCaption); }

void ResetPlugInState() { g_previewState.reset(); }
