// The main program's resources: dialog templates, its Italian string table and the
// texts of the standard buttons. Install with ui::add_resources(karatool::resources()).
#pragma once

#include <span>

#include "platform/ui/resources.h"

namespace karatool {

const ui::ResourceSet& resources();
// The main frame's menu, prompts, toolbar strips, about box and operation list. The
// program installs it after resources().
const ui::ResourceSet& frame_resources();
// The wizard's step forms of the model, type, placement, stock and older steps.
const ui::ResourceSet& step_form_resources();
// The forms of the tool, calculation and NC files steps. Each step form is in one of
// these two sets only.
const ui::ResourceSet& pass_step_form_resources();

// All four sets of the program installed in their order for the life of the object,
// and removed again in the reverse order.
class ProgramResources {
 private:
  ui::ResourceScope base_{resources()};
  ui::ResourceScope frame_{frame_resources()};
  ui::ResourceScope steps_{step_form_resources()};
  ui::ResourceScope passSteps_{pass_step_form_resources()};
};

// The tables, defined one file per kind.
std::span<const ui::DialogTemplate> dialog_templates();
std::span<const ui::StringEntry> string_table();
std::span<const ui::BitmapTemplate> bitmap_table();
// The pictures of the machining-operation dialogs.
std::span<const ui::BitmapTemplate> operation_bitmap_table();
// The pictures of the drawing and settings dialogs (make_edit_bitmaps.py).
std::span<const ui::BitmapTemplate> edit_bitmap_table();
// The pictures of the wizard's steps (make_step_bitmaps.py).
std::span<const ui::BitmapTemplate> step_bitmap_table();
// Every bitmap of the program: the tables above joined.
std::span<const ui::BitmapTemplate> all_bitmaps();
std::span<const ui::BitmapTemplate> frame_bitmap_table();

}  // namespace karatool
