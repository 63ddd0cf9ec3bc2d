// A view in a pane of the scripted backend with the program's dialogs, the view
// commands and a command bar in memory: interactive editing driven by synthetic
// clicks, headless.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "app/view/operation_tree.h"
#include "app/view/view_commands.h"
#include "app/view/view_hooks.h"
#include "app/view/view_window_binding.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/document_state.h"
#include "model/operation_params.h"
#include "model/wizard_state.h"
#include "platform/ui/resources.h"
#include "resources/karatool/resources.h"
#include "tests/support/clean_model.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/tool_records.h"

namespace viewtest {

constexpr int kPane = 971, kView = 81;
inline constexpr ui::ControlTemplate kControls[] = {{kView, ui::Kind::View, "", 0, 0, 200, 100}};
// The operation list's window as the program's frame holds it.
inline constexpr ui::ControlTemplate kTreeControls[] = {{operation_tree::kTree, ui::Kind::Tree, "", 4, 4, 143, 258}};
// A command bar of its own: the prompt and the edit field for typed points.
constexpr int kBar = 973, kBarPrompt = 10, kBarEdit = 11;
inline constexpr ui::ControlTemplate kBarControls[] = {{kBarPrompt, ui::Kind::Static, "Command: ", 2, 2, 100, 10},
                                                       {kBarEdit, ui::Kind::Edit, "", 104, 2, 80, 10}};
inline constexpr ui::DialogTemplate kDialogs[] = {{kPane, "", 200, 100, kControls},
                                                  {operation_tree::kTemplate, "", 151, 266, kTreeControls},
                                                  {kBar, "", 190, 14, kBarControls}};
inline const ui::ResourceSet kSet{"view commands test", kDialogs, {}};

// The program's file dialogs: answers in order, none dismisses.
class FileAnswers : public DocumentHooks {
 public:
  std::optional<std::string> ask_open_file(const FileDialogRequest&) override { return next(); }
  std::optional<std::string> ask_save_file(const FileDialogRequest&) override { return next(); }
  std::optional<std::string> next() {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<std::optional<std::string>> answers;
};

inline CStroke* Single(CEntity* e) {
  auto* s = new CStroke;
  s->m_entities.push_back(e);
  return s;
}

inline CEntity* Line(double x1, double y1, double x2, double y2, std::int32_t colour = kEntityColor) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_LINE;
  e->m_color = colour;
  e->m_id = g_nextEntityId++;
  e->m_line = {{x1, y1, 0}, {x2, y2, 0}};
  e->SetLineBox();
  return e;
}

// Counter-clockwise from start to end about the centre (sense 1).
inline CEntity* Arc(geo_point_2d start, geo_point_2d end, geo_point_2d centre, std::int32_t colour = kEntityColor) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_ARC;
  e->m_color = colour;
  e->m_id = g_nextEntityId++;
  e->m_sense = 1;
  e->m_arc = {start, end, centre};
  e->SetArcBox();
  return e;
}

inline ToolRecord MillTool(double radius) {
  return testsupport::MakeTestTool({.type = TOOL_FLAT,
                                    .diameter = 2 * radius,
                                    .fluteLength = 10,
                                    .flutes = 2,
                                    .texts = {"300", "12000", "1", "1", "1", "Fresa 2"},
                                    .millimetres = true,
                                    .feedMode = FEED_PER_MINUTE});
}

class ViewCommandsTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    InitStandardViews();
    g_nViewType = VIEW_TOP;
    DeleteAllDisplayLists();
    g_currentTool = MillTool(1.0);
    g_pCommandBar = &bar;
    SetDocumentHooks(&hooks);
    BindViewWindow(pane, kView, view);
    ASSERT_TRUE(pane.create());
  }
  void TearDown() override {
    pane.destroy();
    view.ClearSelection();
    g_pCommandBar = nullptr;
    g_pCurOperation = nullptr;
    doc.DeleteAllGeometry();
    SetDocumentHooks(nullptr);
    DeleteAllDisplayLists();
    ScriptedUiTest::TearDown();
  }

  // The drawing's box, fitted and shown in the standard view.
  void Show(double minX, double minY, double maxX, double maxY, int type = VIEW_TOP) {
    doc.SetExtents(minX, minY, 0, maxX, maxY, 0, -1000000.0);
    doc.OnStandardView(type);
    script.view_paint(pane, kView);
  }
  void Click(int x, int y, unsigned keys = 0) {
    script.view_press(pane, kView, ui::MouseButton::Left, x, y, keys);
    script.view_release(pane, kView, ui::MouseButton::Left, x, y, keys);
  }
  void RightClick(int x, int y) {
    script.view_press(pane, kView, ui::MouseButton::Right, x, y);
    script.view_release(pane, kView, ui::MouseButton::Right, x, y);
  }
  // A window selection from one corner to the other (pixels).
  void Window(int x1, int y1, int x2, int y2) {
    script.view_press(pane, kView, ui::MouseButton::Left, x1, y1);
    script.view_move(pane, kView, (x1 + x2) / 2, (y1 + y2) / 2, ui::mouse::left);
    script.view_move(pane, kView, x2, y2, ui::mouse::left);
    script.view_release(pane, kView, ui::MouseButton::Left, x2, y2);
  }
  // The pixel of a world point of the drawing's plane under the view's present map.
  std::pair<int, int> Pixel(double x, double y) {
    double px = 0, py = 0;
    view.GetPickingMap().ToDevice(x, y, px, py);
    return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
  }
  // The first pixel of exactly that colour, scanning rows from the top; (-1, -1) none.
  std::pair<int, int> FindColour(int r, int g, int b) {
    int w = 0, h = 0;
    const auto px = script.view_pixels(pane, kView, &w, &h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              4;
        if (px[i] == r && px[i + 1] == g && px[i + 2] == b) return {x, y};
      }
    return {-1, -1};
  }
  int CountColour(int r, int g, int b) {
    int w = 0, h = 0, n = 0;
    const auto px = script.view_pixels(pane, kView, &w, &h);
    for (std::size_t i = 0; i + 3 < px.size(); i += 4)
      if (px[i] == r && px[i + 1] == g && px[i + 2] == b) ++n;
    return n;
  }
  bool Selected(const CStroke* s) const {
    return std::find(view.m_selection.begin(), view.m_selection.end(), s) != view.m_selection.end();
  }

  ui::ResourceScope viewResources{kSet};
  ui::ResourceScope programResources{karatool::resources()};
  CKaratoolDoc doc;
  CKaratoolView view;
  FileAnswers files;
  ViewDocumentHooks hooks{view, &files};
  ui::Window pane{kPane};
  TextCommandBar bar;
  CViewCommands commands{view};
};

}  // namespace viewtest
