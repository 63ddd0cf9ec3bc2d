// Document hooks that record every call as a line of text and answer file dialogs
// from a queue, and a fixture with a temporary program folder and recorded message
// boxes.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "model/cam_settings.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/document_state.h"
#include "model/operation_params.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "tests/support/clean_model.h"
#include "platform/win/program_folder.h"
#include "tests/support/program_folder.h"

namespace testdoc {

// Each recorded line is the method name followed by its arguments, so a test can compare the whole
// sequence, order included, with a list of strings. The query view_type leaves no line.
class RecordingHooks : public DocumentHooks {
 public:
  void clear_operation_tree() override { calls.push_back("clear_operation_tree"); }
  void show_step_view(int step) override { calls.push_back("show_step_view " + std::to_string(step)); }
  bool import_stl() override {
    calls.push_back("import_stl");
    // No import takes place here. A test that reaches this hook sees only what the document does
    // around the call.
    return false;
  }
  void reset_display() override { calls.push_back("reset_display"); }
  void show_model_size(const std::string& x, const std::string& y, const std::string& z) override {
    calls.push_back("show_model_size " + x + " " + y + " " + z);
  }
  void fit_standard_views() override { calls.push_back("fit_standard_views"); }
  void clear_drag_state() override { calls.push_back("clear_drag_state"); }
  int view_type() override { return viewType; }
  void set_view_type(int type) override {
    // The type is kept as well as recorded, so a later view_type() returns what the document set
    // last.
    viewType = type;
    calls.push_back("set_view_type " + std::to_string(type));
  }
  void restore_fitted_extents(int type) override { calls.push_back("restore_fitted_extents " + std::to_string(type)); }
  void setup_view_projection() override { calls.push_back("setup_view_projection"); }
  void apply_view_transform(double x, double y, double z, double scale) override {
    // %g drops trailing zeros, so a scale of 1.0 appears as "1" in the expected lines.
    calls.push_back(win::format("apply_view_transform %g %g %g %g", x, y, z, scale));
  }
  void update_all_views() override { calls.push_back("update_all_views"); }
  void repaint() override { calls.push_back("repaint"); }
  std::optional<std::string> ask_open_file(const FileDialogRequest& r) override {
    // The full request is stored for checks of folder, file name and extension, while the call
    // line carries only the filter.
    requests.push_back(r);
    calls.push_back("ask_open_file " + r.filter);
    return answer();
  }
  std::optional<std::string> ask_save_file(const FileDialogRequest& r) override {
    requests.push_back(r);
    calls.push_back("ask_save_file " + r.filter);
    return answer();
  }
  void estimate_cycle_time() override { calls.push_back("estimate_cycle_time"); }
  void edit_machine_config(const std::string& name, const std::string& path) override {
    calls.push_back("edit_machine_config " + name + " " + path);
  }
  void edit_machine_list() override { calls.push_back("edit_machine_list"); }

  // Dialog answers in order; an empty string is a dismissed dialog.
  std::deque<std::string> answers;
  std::vector<std::string> calls;
  std::vector<FileDialogRequest> requests;
  int viewType = 0;

 private:
  // Each dialog takes one answer from the front. An empty string is used up and dismisses that
  // dialog; an exhausted queue dismisses every further one. With {"a.cfg", ""} the first dialog
  // returns the path and the second returns nothing.
  std::optional<std::string> answer() {
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    if (a.empty()) return std::nullopt;
    return a;
  }
};

// Hooks and message boxes are process-wide, so SetUp points them at this fixture and TearDown
// detaches them. A derived fixture that holds a document must destroy it before calling this
// TearDown.
class DocumentFixture : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    SetDocumentHooks(&hooks);
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned style) {
      // Text and style are joined with a bar, as in "text|16"; the second argument of the hook is
      // dropped.
      messages.push_back(std::string(text) + "|" + std::to_string(style));
      return win::IDOK;
    });
  }
  void TearDown() override {
    SetDocumentHooks(nullptr);
    // The hook captures this, so it may not stay installed after the fixture is gone.
    win::set_message_box_hook({});
    CleanStateTest::TearDown();
  }

  testsupport::ProgramFolder folder;
  // The reference points into folder, so folder must be declared, and thus constructed, first.
  const testsupport::TempDir& dir = folder.dir();
  RecordingHooks hooks;
  std::vector<std::string> messages;
};

// Entities of the drawing.
inline CEntity* Line(double x1, double y1, double x2, double y2, std::int32_t id = 0) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_LINE;
  e->m_color = kEntityColor;
  e->m_id = id;
  e->m_line.start = {x1, y1, 0};
  e->m_line.end = {x2, y2, 0};
  // The box needs its minimum before its maximum, whichever way the line is drawn: from x 5 to x 2
  // it still runs from 2 to 5.
  e->m_box = {std::min(x1, x2), std::min(y1, y2), 0, std::max(x1, x2), std::max(y1, y2), 0};
  return e;
}

// An arc from start to end about the centre; sense 1 counter-clockwise, 0 clockwise.
inline CEntity* Arc(geo_point_2d start, geo_point_2d end, geo_point_2d centre, int sense) {
  // Only the geometry and the sense are filled in; id, colour and box stay as the constructor left
  // them.
  auto* e = new CEntity;
  e->m_kind = ENTITY_ARC;
  e->m_sense = sense;
  e->m_arc.start = start;
  e->m_arc.end = end;
  e->m_arc.centre = centre;
  return e;
}

// The triangle lies in the plane z = 0 and reaches 1 to each side of (x, y). Its box is computed
// from the vertices, so SetFacetBox comes after they are set.
inline CEntity* Facet(float x, float y) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_FACET;
  e->m_facet.vertex[0] = {x - 1, y - 1, 0};
  e->m_facet.vertex[1] = {x + 1, y - 1, 0};
  e->m_facet.vertex[2] = {x, y + 1, 0};
  e->SetFacetBox();
  return e;
}

// The stroke stores the given pointers, not copies, so a test can later compare entities by
// address.
inline CStroke* StrokeOf(std::initializer_list<CEntity*> entities, std::string name = {}) {
  auto* s = new CStroke;
  for (CEntity* e : entities) s->m_entities.push_back(e);
  s->m_strName = std::move(name);
  return s;
}

}  // namespace testdoc
