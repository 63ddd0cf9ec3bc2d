// Ids of the main program's frame and application commands, and its step forms in step order.
#pragma once

// The document's commands (open, save, zooms, standard views, utilities).
#include "model/document.h"
// The operation list's dialog.
#include "app/view/operation_tree.h"
#include "wizard/steps/step_form_ids.h"

namespace karatool {

// Resources of the main frame: menu, accelerators, small toolbar (and its strip).
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_LARGE_TOOLBAR = 108;
inline constexpr int kSmallToolbarBitmap = 128;
inline constexpr int kLargeToolbarBitmap = 108;
// The program icon (a bitmap of its own: the toolbar strip has the id 128).
inline constexpr int kProgramIconBitmap = 1128;

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_ABOUT_ICON = 1001;
inline constexpr int IDC_ABOUT_VERSION = 1002;
inline constexpr int IDC_ABOUT_BUILD = 1003;

// Application and frame commands besides the document's.
enum Command : int {
  ID_FILE_NEW = 57600,
  ID_FILE_PRINT_SETUP = 57606,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_PREVIEW = 57609,
  ID_EDIT_UNDO = 57643,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_HELP_FINDER = 57670,
  ID_NEXT_PANE = 57680,
  ID_PREV_PANE = 57681,
  ID_PREFERENCES = 34101,
  ID_ZOOM_WINDOW = 34005,
  ID_ZOOM_PREVIOUS = 34087,
  ID_VIEW_OPERATION_LIST = 34013,
  ID_VIEW_LARGE_BUTTONS = 34014,
  ID_TYPED_POINT = 34090,
  ID_TOOL_PALETTE = 502,
  // Interactive editing of the view: the drawing and machining menus.
  ID_GROUP = 34059,
  ID_UNGROUP = 34061,
  ID_PROPERTIES = 34034,
  ID_LINE_ARC = 34079,
  ID_IMPORT_DXF = 34074,
  ID_IMPORT_STL = 34100,
  ID_PROFILE = 34082,
  ID_POCKET = 34083,
  ID_FACE_MILL = 34084,
  ID_HOLE_WIZARD = 34054,
  ID_TOOL_MANAGER = 34085,
  ID_WRITE_OPERATIONS_NC = 34111,
};

// The 3-D view's pane: a form holding one view control.
inline constexpr int kViewForm = 129;
inline constexpr int kViewControl = 1000;

// The docking "Operation List" bar and the operation tree dialog it hosts.
inline constexpr int kOperationBarId = operation_tree::kTemplate;
// The command bar under the view: the commands' prompt and the field for typed points.
inline constexpr int kCommandBarId = 104;
inline constexpr int IDC_COMMAND_PROMPT = 1010;
inline constexpr int IDC_COMMAND_EDIT = 1011;

// The wizard's step forms in the order of the step numbers 1 to 14.
inline constexpr int kStepCount = 14;
inline constexpr int kStepForms[kStepCount] = {
    step_ids::kModelForm,           step_ids::kPlacementForm,     step_ids::kTypeForm,
    step_ids::kBlockStockForm,      step_ids::kRoughingForm,      step_ids::kFinishingForm,
    step_ids::kRotaryFinishingForm, step_ids::kRingFinishingForm, step_ids::kCalculationForm,
    step_ids::kNcFilesForm,         step_ids::kRingStockForm,     step_ids::kToolForm,
    step_ids::kRingToolForm,        step_ids::kTubeStockForm};
// Width of the wizard pane in pixels.
inline constexpr int kWizardPaneWidth = 205;

}  // namespace karatool
