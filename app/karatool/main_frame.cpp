/*
 * Builds the main window and switches what it shows. OnCreate makes the toolbar, the status bar
 * and the two docking bars, then OnCreateClient fills a splitter with the step views in column 0
 * and the 3-D view in column 1. The view ids returned by the splitter are kept by step number, and
 * both ShowStepView and the lookup given to the step code go through them. Commands are bound in
 * the constructor, before the windows exist, so their handlers fetch the bars when they run and
 * check for null.
 */
#include "app/karatool/main_frame.h"

#include "app/view/operation_tree.h"
#include "app/view/view_window_binding.h"
#include "platform/win/program_folder.h"
#include "wizard/step_views.h"
#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/step_view.h"

namespace karatool {

namespace {

constexpr int kMainToolBarId = 0xE800;
// Buttons of toolbar 128 that show a text, and the strings of their texts.
constexpr int kTextButtons[] = {0, 2, 3, 4, 6, 7, 8, 9, 11};
// Text i belongs to the button kTextButtons[i], not to button i: button 4 stands at index 3 and
// takes string 616.
constexpr int kFirstButtonText = 613;

// The step views are added in this order (step numbers), step 1 last so that it is
// the one shown at the end.
constexpr int kAddOrder[kStepCount] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1};

}  // namespace

CViewPane::CViewPane(CKaratoolView& view) : ui::Window(kViewForm), view_(view) {
  BindViewWindow(*this, kViewControl, view_);
}

CMainFrame::CMainFrame(CKaratoolView& view) : ui::Frame(IDR_MAINFRAME), m_view(view) {
  // -1 means that the step has no view yet; ShowStepView and StepView do nothing for a negative
  // id.
  m_stepViewIds.fill(-1);
  BindCommands();
}

CMainFrame::~CMainFrame() {
  // The lookup captures this frame, so it is emptied before the windows are destroyed.
  SetStepWindowLookup({});
  m_view.SetRedrawHandler({});
  destroy();
}

bool CMainFrame::OnCreate() {
  if (!create()) return false;
  set_caption("Karatool");
  if (!CreateMainToolBar()) return false;
  create_status_bar();
  set_idle_message("Pronto");

  CDockingDialogBar& bar = add_dock_bar<CDockingDialogBar>(kOperationBarId, "Operation List");
  m_wndDockingBar = &bar;
  if (!bar.Create(std::make_unique<COperationTreeDlg>())) return false;
  bar.set_allowed(ui::DockBar::kLeft);
  bar.dock(ui::DockBar::Side::Left);
  // The operation list starts hidden; OnViewOperationList toggles it.
  bar.show(false);

  ui::DockBar& commandBar = add_dock_bar(kCommandBarId, "Comandi");
  if (!commandBar.create(std::make_unique<ui::Window>(kCommandBarId))) return false;
  commandBar.set_allowed(ui::DockBar::kTop | ui::DockBar::kBottom);
  commandBar.dock(ui::DockBar::Side::Bottom);

  win::init_program_folder();
  InitStandardViews();
  return OnCreateClient();
}

bool CMainFrame::CreateMainToolBar() {
  ui::Toolbar* bar = add_toolbar(IDR_MAINFRAME);
  if (!bar) return false;
  g_nViewType = VIEW_ISOMETRIC;
  for (int i = 0; i < static_cast<int>(std::size(kTextButtons)); ++i)
    bar->set_button_text(kTextButtons[i], ui::load_string(kFirstButtonText + i));
  bar->set_sizes({48, 38}, {16, 15});
  MeasureButtons();
  return true;
}

// The main toolbar is taken to be the first in the frame's list, so CreateMainToolBar has to add
// it before another toolbar is added.
ui::Toolbar* CMainFrame::MainToolBar() const { return toolbars().empty() ? nullptr : toolbars().front().get(); }

bool CMainFrame::OnCreateClient() {
  CSwitchSplitterWnd& splitter = create_splitter<CSwitchSplitterWnd>(1, 2);
  m_wndSplitter = &splitter;
  m_viewPane = std::make_unique<CViewPane>(m_view);
  // Without the 3-D view the start fails, whereas a step view that cannot be added just leaves its
  // negative id in the table.
  if (splitter.AddView(0, 1, *m_viewPane) < 0) return false;
  // Ids are filed by step number, not by order of adding: step 2 is added first but goes to index
  // 1, and step 1, added last, to index 0.
  for (int step : kAddOrder)
    m_stepViewIds[static_cast<std::size_t>(step - 1)] = splitter.AddView(0, 0,
                                                                         CreateStepView(step, kStepForms[step - 1]));
  splitter.set_column_width(0, kWizardPaneWidth, 0);
  SetStepWindowLookup([this](int n) { return StepView(n); });
  return true;
}

void CMainFrame::ShowStepView(int n) {
  if (n < 1 || n > kStepCount) return;
  const int id = m_stepViewIds[static_cast<std::size_t>(n - 1)];
  if (id < 0 || !m_wndSplitter) return;
  // Only a Back straight after a calculation puts the extents back.
  if (n == 9 && g_pSideBar9) g_pSideBar9->ForgetSavedExtents();
  m_wndSplitter->SwitchView(id);
}

// Null when n lies outside 1 to kStepCount, when the step has no view or while there is no
// splitter.
ui::Window* CMainFrame::StepView(int n) const {
  const int id = StepViewId(n);
  return id >= 0 && m_wndSplitter ? m_wndSplitter->GetView(id) : nullptr;
}

int CMainFrame::StepViewId(int n) const {
  return n >= 1 && n <= kStepCount ? m_stepViewIds[static_cast<std::size_t>(n - 1)] : -1;
}

void CMainFrame::OnViewOperationList() {
  if (CDockingDialogBar* bar = OperationBar()) {
    bar->show(!bar->visible());
    // Showing or hiding the bar changes the room left for the splitter, so the layout is computed
    // again.
    recalc_layout();
  }
}

void CMainFrame::MeasureButtons() {
  const ui::Toolbar* bar = MainToolBar();
  // The state is derived from the button width: 23 counts as small, 39 and 48 do not. Without a
  // toolbar it is 0.
  m_bSmallButtons = bar && bar->button_size().cx < 24 ? 1 : 0;
  g_bSmallButtons = m_bSmallButtons;
}

void CMainFrame::OnLargeButtons() {
  ui::Toolbar* bar = MainToolBar();
  if (!bar) return;
  // Names the size to switch to, the opposite of the current one. It is read before the toolbar is
  // reloaded, since MeasureButtons then overwrites the state: from 48 wide the first call goes to
  // 23, the next to 39.
  const bool large = m_bSmallButtons != 0;
  if (large) {
    bar->load(IDR_LARGE_TOOLBAR);
    bar->set_sizes({39, 37}, {32, 30});
  } else {
    bar->load(IDR_MAINFRAME);
    bar->set_sizes({23, 22}, {16, 15});
  }
  m_nPaletteBitmap = CPaletteBar::Bitmap(large);
  m_nStyleBarBitmap = CStyleBar::Bitmap(large);
  m_bTopViewChecked = true;
  MeasureButtons();
  recalc_layout();
}

void CMainFrame::BindCommands() {
  ui::CommandTable& c = commands();
  c.on_command(ID_VIEW_OPERATION_LIST, [this] { OnViewOperationList(); });
  c.on_update(ID_VIEW_OPERATION_LIST, [this](ui::CommandUpdate& u) {
    const CDockingDialogBar* bar = OperationBar();
    u.set_check(bar && bar->visible() ? 1 : 0);
  });
  c.on_command(ID_VIEW_LARGE_BUTTONS, [this] { OnLargeButtons(); });
  c.on_update(ID_VIEW_LARGE_BUTTONS, [this](ui::CommandUpdate& u) {
    // Measured again here so that the check mark follows the toolbar's present width.
    MeasureButtons();
    u.set_check(m_bSmallButtons == 0 ? 1 : 0);
  });
  c.on_update(ID_VIEW_TOP, [this](ui::CommandUpdate& u) {
    if (m_bTopViewChecked) u.set_check();
  });
  // The style bar's snap modes select its combo's entries 0 to 3.
  c.on_range(CStyleBar::kFirstSnapCommand, CStyleBar::kFirstSnapCommand + 3,
             [this](int id) { m_wndStyleBar.OnSnapCommand(id); });
  c.on_update_range(CStyleBar::kFirstSnapCommand, CStyleBar::kFirstSnapCommand + 3,
                    [this](ui::CommandUpdate& u) { u.set_check(m_wndStyleBar.IsSnapChecked(u.id()) ? 1 : 0); });
}

}  // namespace karatool
