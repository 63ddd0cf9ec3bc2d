// The main frame of the desktop program: menu, accelerators and toolbar of resource
// 128, the status bar showing the commands' prompts, a splitter of one row and two
// columns (the wizard's 14 step views on the left, 205 pixels wide, the 3-D view on
// the right) and the docking "Operation List" bar at the left, hidden at start.
#pragma once

#include <array>
#include <memory>

#include "app/common/tool_bars.h"
#include "app/karatool/docking_dialog_bar.h"
#include "app/karatool/karatool_ids.h"
#include "app/karatool/switch_splitter.h"
#include "app/view/karatool_view.h"
#include "platform/ui/frame.h"

namespace karatool {

// The 3-D view's pane: a window holding one view control that shows the view.
class CViewPane : public ui::Window {
 public:
  explicit CViewPane(CKaratoolView& view);
  CKaratoolView& view() { return view_; }

 private:
  CKaratoolView& view_;
};

// 1 while the main toolbar's buttons are small (the dialogs choose their font by it; in
// g_program).
extern int& g_bSmallButtons;

class CMainFrame : public ui::Frame {
 public:
  explicit CMainFrame(CKaratoolView& view);
  ~CMainFrame() override;

  // Creates the window and what it holds: toolbar, docking bar, program folder,
  // standard views, splitter with the views. False when any part fails.
  bool OnCreate();

  // Shows wizard step n (1 to 14) in the left pane; any other n, or a step whose view
  // could not be created, changes nothing.
  void ShowStepView(int n);
  // The step's view and its splitter id (-1 when it could not be created).
  ui::Window* StepView(int n) const;
  int StepViewId(int n) const;
  CViewPane& ViewPane() { return *m_viewPane; }
  // The client area's splitter (null until the client is created).
  CSwitchSplitterWnd* SplitterWnd() const { return m_wndSplitter; }
  // The "Operation List" bar (null until the frame is created).
  CDockingDialogBar* OperationBar() const { return m_wndDockingBar; }
  // The command bar at the bottom: its window holds the prompt and the typed-point field.
  ui::DockBar* CommandBar() const { return dock_bar(kCommandBarId); }
  // The main toolbar (0xE800).
  ui::Toolbar* MainToolBar() const;
  int SmallButtonsFlag() const { return m_bSmallButtons; }

  // 34013: shows the "Operation List" bar when hidden, hides it when shown.
  void OnViewOperationList();
  // 34014: large buttons when small, small when large; the top-view button is left
  // checked.
  void OnLargeButtons();
  // The bars the frame holds without windows, and their bitmaps by button size.
  const CStyleBar& StyleBar() const { return m_wndStyleBar; }
  int StyleBarBitmap() const { return m_nStyleBarBitmap; }
  int PaletteBitmap() const { return m_nPaletteBitmap; }

 private:
  bool CreateMainToolBar();
  bool OnCreateClient();
  void BindCommands();
  void MeasureButtons();

  CKaratoolView& m_view;
  std::unique_ptr<CViewPane> m_viewPane;
  // The splitter and the "Operation List" bar; the frame keeps them.
  CSwitchSplitterWnd* m_wndSplitter = nullptr;
  CDockingDialogBar* m_wndDockingBar = nullptr;
  std::array<int, kStepCount> m_stepViewIds{};
  int m_bSmallButtons = 0;
  CStyleBar m_wndStyleBar;
  int m_nStyleBarBitmap = CStyleBar::kSmallBitmap;
  int m_nPaletteBitmap = CPaletteBar::kSmallBitmap;
  // Set by 34014 on the top-view button (34009); nothing clears it.
  bool m_bTopViewChecked = false;
};

}  // namespace karatool
