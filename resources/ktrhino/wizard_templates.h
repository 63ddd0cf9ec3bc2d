// Dialog templates of the plug-in's machining wizard: the chooser, the pages of the
// wizard sheets, and English copies of the tool dialog and the NC job list. Included
// by resources.cpp only.
#pragma once

#include "app/common/tool_dialog.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/post_dialogs/post_job_templates.h"
#include "platform/ui/progress_window.h"
#include "resources/ktrhino/resources.h"
#include "resources/ktrhino/wizard_ids.h"

namespace ktrhino::templates {

using enum ui::Kind;
using ui::kNoId;
namespace st = ui::style;
namespace td = tool_dialog;
namespace pj = post_job_dialogs;
namespace pf = preferences;

// Marks a control that starts greyed out and stays so until code enables it. In kTool every edit
// box starts this way, while the type combo, the "Create a new tool:" check and the tool list are
// usable at once. A control added here without the flag is usable as soon as the dialog opens.
constexpr unsigned kOff = st::disabled;
// Marks a control that is created but not shown, so that it keeps its place in the layout and its
// id can be looked up before it appears. It combines with kOff by a bitwise or; a control carrying
// both has to be shown and enabled before the user can work with it.
constexpr unsigned kHide = st::hidden;

// Every page with a preview has it at the right, at the top.
#define KTRHINO_PREVIEW {IDC_PREVIEW, View, "", 115, 0, 200, 150}

// Every page is as large as the tool pages and shows "Step n of N" in one place, at
// its bottom right.
inline constexpr std::int16_t kPageWidth = 360;
// The height leaves room for the caption row: the caption starts at 190 and is 8 high, so it ends
// at 198, inside 201. In the same way 290 + 65 = 355 stays inside the width of 360. The widest
// control of the tool pages is the picture, which ends at 297 + 60 = 357. Anything placed further
// right or lower than these limits would be cut off.
inline constexpr std::int16_t kPageHeight = 201;
// The caption position is a pair of macros, removed at the end of the page tables together with
// the preview macro, so these names do not reach the file that includes this header. A page table
// added below the #undef lines can no longer use them.
#define KTRHINO_CAPTION_X 290
// The caption row must stay clear of the page contents. The lowest of these is the note on the
// face tool page, which starts at 166 and is 20 high, so it ends at 186, four units above the
// caption. Keep new controls at the left or above 190.
#define KTRHINO_CAPTION_Y 190

// Order matters here, because a radio button belongs to the group opened by the nearest st::group
// before it. That gives four groups: 3D alone, the two side choices, rotary with ring, and the
// three ring styles. The main choices 3D, rotary and ring are therefore split over two groups, and
// the flags alone do not clear 3D when rotary is picked; the dialog's code has to keep them
// exclusive. The indented radios at x 28 are the sub-choices of the one above them. The flag on OK
// closes the last group, so the buttons do not belong to the ring styles.
constexpr ui::ControlTemplate kChooser[] = {
    {kNoId, Static, "Select the wizard...", 7, 7, 150, 8},
    {IDC_3D_MILLING, Radio, "3D Milling Wizard", 14, 22, 120, 10, st::group},
    {IDC_ONE_SIDE, Radio, "1 Side Milling", 28, 35, 110, 10, st::group},
    {IDC_TWO_SIDES, Radio, "2 Sided Milling", 28, 47, 110, 10},
    {IDC_ROTARY_MILLING, Radio, "Rotary Milling Wizard", 14, 62, 120, 10, st::group},
    {IDC_RING_MILLING, Radio, "Ring Milling Wizard", 14, 77, 120, 10},
    {IDC_RING_STYLE_0, Radio, "Rotary Only (1 side, 1 setup)", 28, 90, 170, 10, st::group},
    {IDC_RING_STYLE_1, Radio, "Partial Rotary + Both Faces (3 sides, 1 setup)", 28, 102, 170, 10},
    {IDC_RING_STYLE_2, Radio, "Both Faces + Full Rotary (3 sides, 2 setups)", 28, 114, 170, 10},
    {IDC_CHOOSER_PICTURE, Picture, "", 205, 7, 110, 120},
    {IDC_CHOOSER_TEXT, Edit, "", 7, 132, 308, 40, st::multi_line | st::read_only},
    {win::IDOK, Button, "OK", 210, 178, 50, 14, st::default_button | st::group},
    {win::IDCANCEL, Button, "Cancel", 265, 178, 50, 14},
};

// One value row per axis serves all three operations: the Rotate, Move or Scale radio decides what
// the number typed in a row means, and each row has its own Apply button, so one axis can be
// changed without the others. "Scale independently" sits on the Scale row and starts hidden. The
// left column has to end before the preview at x 115: the check ends at 50 + 62 = 112 and the
// Apply buttons at 81 + 30 = 111. The caption has an id of its own here, not the IDC_STEP_CAPTION
// of the other pages, so code that sets the step text must handle this page separately.
constexpr ui::ControlTemplate kPlacement[] = {
    {kNoId, Static,
     "Rotate, Move or Sale the part around any axis if needed.\n\nNOTE: Selecting \"Center Model\" will move the "
     "model center to X0Y0Z0.",
     7, 7, 105, 48},
    {IDC_ROTATE, Radio, "Rotate", 7, 60, 40, 10, st::group},
    {IDC_MOVE, Radio, "Move", 7, 72, 40, 10},
    {IDC_SCALE, Radio, "Scale", 7, 84, 40, 10},
    {IDC_SCALE_INDEPENDENTLY, Check, "Scale independently", 50, 84, 62, 10, kHide},
    {IDC_X_LABEL, Static, "X axis", 7, 100, 30, 8},
    {IDC_X_VALUE, Edit, "", 38, 98, 40, 12},
    {IDC_APPLY_X, Button, "Apply", 81, 98, 30, 12},
    {IDC_Y_LABEL, Static, "Y axis", 7, 116, 30, 8},
    {IDC_Y_VALUE, Edit, "", 38, 114, 40, 12},
    {IDC_APPLY_Y, Button, "Apply", 81, 114, 30, 12},
    {IDC_Z_LABEL, Static, "Z axis", 7, 132, 30, 8},
    {IDC_Z_VALUE, Edit, "", 38, 130, 40, 12},
    {IDC_APPLY_Z, Button, "Apply", 81, 130, 30, 12},
    {IDC_CENTER_MODEL, Button, "Center Model", 7, 150, 60, 14},
    KTRHINO_PREVIEW,
    {IDC_PLACEMENT_CAPTION, Static, "Steps", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8},
};

// The three stock labels are empty because their wording is set at run time. kCore uses the same
// ids for its labels, values, region check and the Advanced and Apply buttons, so code working by
// id can serve both pages, but renaming or reusing one of these ids affects both. The region check
// starts hidden and disabled, unlike in kCore. Its row from 52 to 62 is kept free above the first
// value box at 68, so showing it moves nothing.
constexpr ui::ControlTemplate kCuttingArea[] = {
    {kNoId, Static,
     "Any tool cutting multiple depth passes will use the material sizes below as a starting point for the first "
     "pass.",
     7, 7, 105, 40},
    {IDC_RECTANGULAR, Check, "Use Rectangular Region", 7, 52, 105, 10, kHide | kOff},
    {IDC_STOCK_LABEL_1, Static, "", 7, 70, 50, 8},
    {IDC_STOCK_VALUE_1, Edit, "", 60, 68, 50, 12},
    {IDC_STOCK_LABEL_2, Static, "", 7, 86, 50, 8},
    {IDC_STOCK_VALUE_2, Edit, "", 60, 84, 50, 12},
    {IDC_STOCK_LABEL_3, Static, "", 7, 102, 50, 8},
    {IDC_STOCK_VALUE_3, Edit, "", 60, 100, 50, 12},
    {IDC_ADVANCED, Button, "Advanced", 7, 120, 50, 14},
    {IDC_APPLY, Button, "Apply", 60, 120, 50, 14},
    KTRHINO_PREVIEW,
    {IDC_STEP_CAPTION, Static, "", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8},
};

// This page writes out its preview instead of using KTRHINO_PREVIEW, because its fields stand two
// to a row and need a wider column. The view starts at 130, not 115, and is 185 wide, not 200, so
// its right edge is still 130 + 185 = 315 as on the other pages. It keeps the id IDC_PREVIEW, so
// drawing code finds it in the same way. The outer diameter and the ring thickness are static
// texts, shown for reading only, and their "0.000 mm" is just a starting text to be replaced; the
// tube, margin and support values are edit boxes.
constexpr ui::ControlTemplate kTubeStock[] = {
    {IDC_PAGE_PICTURE, Picture, "", 7, 7, 60, 40},
    {IDC_OUTER_DIAMETER_LABEL, Static, "O.D.:", 7, 52, 40, 8},
    {IDC_OUTER_DIAMETER, Static, "0.000 mm", 50, 52, 60, 8},
    {IDC_RING_THICKNESS_LABEL, Static, "Thickness:", 7, 63, 40, 8},
    {IDC_RING_THICKNESS, Static, "0.000 mm", 50, 63, 60, 8},
    {IDC_TUBE_DIAMETER_LABEL, Static, "Ring Tube Diameter:", 7, 77, 70, 8},
    {IDC_TUBE_DIAMETER, Edit, "", 78, 75, 45, 12},
    {IDC_MARGIN_LABEL, Static, "Margin:", 7, 93, 70, 8},
    {IDC_MARGIN, Edit, "", 78, 91, 45, 12},
    {IDC_INSERT_SUPPORTS, Check, "Insert Supports", 7, 108, 80, 10},
    {IDC_SUPPORT_WIDTH_LABEL, Static, "Width:", 7, 122, 30, 8},
    {IDC_SUPPORT_WIDTH, Edit, "", 38, 120, 30, 12},
    {IDC_SUPPORT_THICKNESS_LABEL, Static, "Thickness:", 70, 122, 35, 8},
    {IDC_SUPPORT_THICKNESS, Edit, "", 105, 120, 30, 12},
    {IDC_SUPPORT_COUNT_LABEL, Static, "No.:", 7, 138, 30, 8},
    {IDC_SUPPORT_COUNT, Edit, "", 38, 136, 30, 12},
    {IDC_SUPPORT_ANGLE_LABEL, Static, "Angle:", 70, 138, 35, 8},
    {IDC_SUPPORT_ANGLE, Edit, "", 105, 136, 30, 12},
    {IDC_INNER_DIAMETER_LABEL, Static, "ID:", 7, 154, 30, 8},
    {IDC_INNER_DIAMETER, Edit, "", 38, 152, 30, 12},
    {IDC_APPLY, Button, "Apply", 70, 152, 50, 14},
    {IDC_PREVIEW, View, "", 130, 0, 185, 150},
    {IDC_STEP_CAPTION, Static, "", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8},
};

// The support fields carry the same ids as in kTubeStock but are squeezed into 20-unit boxes, so
// that two fit side by side in the group box: the right one ends at 90 + 20 = 110, inside the
// frame's edge at 7 + 106 = 113. The frame runs from 82 to 182 and also encloses the Apply button,
// although that button's id is the one kCuttingArea uses for its stock sizes. "Core File" has an
// id, unlike a fixed label, so its text can be changed while the page is open.
constexpr ui::ControlTemplate kCore[] = {
    {IDC_RECTANGULAR, Check, "Use Rectangular Region", 7, 7, 105, 10},
    {IDC_STOCK_LABEL_1, Static, "", 7, 22, 60, 8},
    {IDC_STOCK_VALUE_1, Edit, "", 68, 20, 45, 12},
    {IDC_STOCK_LABEL_2, Static, "", 7, 36, 60, 8},
    {IDC_STOCK_VALUE_2, Edit, "", 68, 34, 45, 12},
    {IDC_STOCK_LABEL_3, Static, "", 7, 50, 60, 8},
    {IDC_STOCK_VALUE_3, Edit, "", 68, 48, 45, 12},
    {IDC_ADVANCED, Button, "Advanced", 7, 64, 50, 14},
    {kNoId, Group, "Core and Supports", 7, 82, 106, 100},
    {IDC_NO_CORE, Check, "No core", 12, 93, 60, 10},
    {IDC_CORE_FILE, Static, "Core File", 12, 106, 60, 8},
    {IDC_BROWSE_CORE, Button, "Browse", 75, 104, 35, 12},
    {IDC_SUPPORT_WIDTH_LABEL, Static, "Width:", 12, 122, 25, 8},
    {IDC_SUPPORT_WIDTH, Edit, "", 38, 120, 20, 12},
    {IDC_SUPPORT_THICKNESS_LABEL, Static, "Thickness:", 60, 122, 30, 8},
    {IDC_SUPPORT_THICKNESS, Edit, "", 90, 120, 20, 12},
    {IDC_SUPPORT_COUNT_LABEL, Static, "No.:", 12, 138, 25, 8},
    {IDC_SUPPORT_COUNT, Edit, "", 38, 136, 20, 12},
    {IDC_SUPPORT_ANGLE_LABEL, Static, "Angle:", 60, 138, 30, 8},
    {IDC_SUPPORT_ANGLE, Edit, "", 90, 136, 20, 12},
    {IDC_INNER_DIAMETER_LABEL, Static, "ID:", 12, 154, 25, 8},
    {IDC_INNER_DIAMETER, Edit, "", 38, 152, 20, 12},
    {IDC_APPLY, Button, "Apply", 60, 152, 50, 14},
    KTRHINO_PREVIEW,
    {IDC_STEP_CAPTION, Static, "", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8},
};

// The two tool pages share their layout; the OD page adds its margin, angles and
// tablet radius.
#define KTRHINO_TOOL_CONTROLS                                                                          \
  {IDC_ONE_TOOL, Radio, "Use 1 Tool", 14, 18, 60, 10, st::group}, {IDC_TWO_TOOLS, Radio, "Use 2 Tools", 80, 18, 60, 10},   \
      {IDC_TOOL1_GROUP, Group, "Tool 1", 7, 34, 140, 110}, {IDC_SELECT_TOOL1, Button, "Select Tool", 14, 46, 60, 14},             \
      {IDC_TOOL1_DESCRIPTION, Static, "No Tool Selected...", 14, 64, 126, 8}, {IDC_TOOLPATH1_GROUP, Group, "Toolpath", 14, 76, 126, 64},   \
      {IDC_FINE1, Radio, "Fine", 20, 87, 35, 10, st::group}, {IDC_MEDIUM1, Radio, "Medium", 55, 87, 35, 10},            \
      {IDC_COURSE1, Radio, "Course", 90, 87, 35, 10}, {IDC_SPECIFY1, Radio, "Specify", 20, 98, 40, 10},                    \
      {IDC_STEPOVER1_LABEL, Static, "Stepover Distance:", 20, 112, 65, 8}, {IDC_STEPOVER1, Edit, "", 88, 110, 45, 12},              \
      {IDC_PASSES_LABEL, Static, "Number of Passes to Full Depth:", 20, 126, 70, 8},                                    \
      {IDC_PASSES, Combo, "", 95, 124, 38, 80, st::editable},                                                     \
      {IDC_TOOL2_GROUP, Group, "Tool 2", 152, 34, 140, 110}, {IDC_SELECT_TOOL2, Button, "Select Tool", 159, 46, 60, 14},           \
      {IDC_TOOL2_DESCRIPTION, Static, "No Tool Selected...", 159, 64, 126, 8}, {IDC_TOOLPATH2_GROUP, Group, "Toolpath", 159, 76, 126, 64}, \
      {IDC_FINE2, Radio, "Fine", 165, 87, 35, 10, st::group}, {IDC_MEDIUM2, Radio, "Medium", 200, 87, 35, 10},          \
      {IDC_COURSE2, Radio, "Course", 235, 87, 35, 10}, {IDC_SPECIFY2, Radio, "Specify", 165, 98, 40, 10},                  \
      {IDC_STEPOVER2_LABEL, Static, "Stepover Distance:", 165, 112, 65, 8}, {IDC_STEPOVER2, Edit, "", 233, 110, 45, 12},            \
      {IDC_PAGE_PICTURE, Picture, "", 297, 7, 60, 60}, {IDC_STEP_CAPTION, Static, "", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8}

// The shared macro has three radio groups: the tool count, the stepover choice of tool 1 and that
// of tool 2. Each opens with st::group, so picking Course for tool 2 leaves the choice for tool 1
// alone. The tool 2 column repeats the tool 1 column 145 units further right, for example Fine at
// 20 and at 165, so move both together; only tool 1 has a passes combo. That combo's height of 80
// counts its opened list, as in Windows templates, since 124 + 80 would pass the frame's end at
// 140. The macro has no trailing comma, so each use adds one.
constexpr ui::ControlTemplate kFaceTools[] = {
    {kNoId, Group, "Number of Tools to Use", 7, 7, 140, 25},
    KTRHINO_TOOL_CONTROLS,
    {IDC_ALLOWANCE_LABEL, Static, "Leave Finish Stock Allowance:", 7, 150, 100, 8},
    {IDC_ALLOWANCE, Edit, "", 110, 148, 45, 12},
    {kNoId, Static,
     "Select the Tools to use to cut the Left and Right Faces of the Ring.  A Left Face toolpath and a Right Face "
     "toolpath will be calculated for each tool.",
     7, 166, 280, 20},
};

// Several controls share one place, and the page's code picks which are seen. The explanation
// covers the same rectangle as the tool count frame, 7, 7, 140 by 25, and starts hidden; the two
// tool count radios lie inside that rectangle, so they have to go when the explanation is shown.
// The allowance and margin rows both stand at y 150, and the margin box from 70 to 115 overlaps
// the allowance box that starts at 110. Neither pair starts hidden, so one must be hidden at run
// time. The frame has an id here, unlike in kFaceTools, because it has to be reachable.
constexpr ui::ControlTemplate kOdTools[] = {
    {IDC_TOOL_COUNT_GROUP, Group, "Number of Tools to Use", 7, 7, 140, 25},
    KTRHINO_TOOL_CONTROLS,
    {IDC_OD_EXPLANATION, Static,
     "Select the Tool to use to cut the OD of the Ring.  Also set the Margin amount.  The margin is the distance "
     "the tool will cut past the thickness of the ring at the cross-section.",
     7, 7, 140, 25, kHide},
    {IDC_ALLOWANCE_LABEL, Static, "Leave Finish Stock Allowance:", 7, 150, 100, 8},
    {IDC_ALLOWANCE, Edit, "", 110, 148, 45, 12},
    {IDC_MARGIN_LABEL, Static, "Margin:", 7, 150, 60, 8},
    {IDC_MARGIN, Edit, "", 70, 148, 45, 12},
    {IDC_START_ANGLE_LABEL, Static, "Starting Angle:", 7, 166, 55, 8},
    {IDC_START_ANGLE, Edit, "", 62, 164, 35, 12},
    {IDC_END_ANGLE_LABEL, Static, "Ending Angle:", 100, 166, 50, 8},
    {IDC_END_ANGLE, Edit, "", 150, 164, 35, 12},
    {IDC_TABLET_RADIUS_LABEL, Static, "Tablet Radius:", 190, 166, 50, 8},
    {IDC_TABLET_RADIUS, Edit, "", 240, 164, 35, 12},
};
#undef KTRHINO_TOOL_CONTROLS

// The three zero positions form one radio group. They are 68 wide so that they end at 12 + 68 =
// 80, exactly where the picture begins. The rapid height box stands below its label, not beside
// it: the label ends at 82, and a box of 60 next to it would reach 142, well into the preview at
// 115. The toolpath combo starts without entries, so it has to be filled once there is something
// to choose.
constexpr ui::ControlTemplate kCalculate[] = {
    {IDC_Z_ZERO_GROUP, Group, "Machine Z Zero Position", 7, 7, 105, 50},
    {IDC_Z_ZERO_PICTURE, Picture, "", 80, 16, 28, 28},
    {IDC_TOP_OF_MATERIAL, Radio, "Top of Material", 12, 18, 68, 10, st::group},
    {IDC_BOTTOM_OF_MATERIAL, Radio, "Bottom of Material", 12, 30, 68, 10},
    {IDC_MODEL_ZERO, Radio, "Use model zero", 12, 42, 68, 10},
    {kNoId, Static, "Rapid Position Height:", 7, 64, 75, 8},
    {IDC_RAPID_HEIGHT, Edit, "", 7, 74, 60, 12},
    {IDC_DUPLICATE_SIDE, Check, "Duplicate Side 1 for Side 2", 7, 90, 105, 10},
    {IDC_SHOW_TOOLPATH_GROUP, Group, "Show Toolpath", 7, 104, 105, 44},
    {IDC_TOOLPATH, Combo, "", 12, 116, 95, 80},
    {IDC_SHOW_MODEL, Check, "Show Model", 12, 133, 60, 10},
    {IDC_CALCULATE, Button, "Calculate Toolpath", 7, 154, 80, 14},
    KTRHINO_PREVIEW,
    {IDC_STEP_CAPTION, Static, "", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8},
};

// The operations list allows several selections because all highlighted operations go into one
// file, while the list of created files takes one at a time for Edit and Cycle Time. The created
// list and all three buttons start disabled and have to be enabled by code; the machine combo and
// the operations list are usable from the start. With no preview on this page, the two lists
// spread over the width, from 7 to 147 and from 160 to 300.
constexpr ui::ControlTemplate kPost[] = {
    {kNoId, Static,
     "Create the Machine files for the Machine Post Processor by highlighting the Operations you wish to put in one "
     "file and then press the \"Create CNC File\" button.  Once the file has been created, it will appear in the "
     "\"List of Files Create\" box on the right.",
     7, 7, 300, 32},
    {kNoId, Static, "Machine Post Processor:", 7, 44, 90, 8},
    {IDC_MACHINE, Combo, "", 100, 42, 150, 80},
    {kNoId, Static, "List of Operations:", 7, 60, 120, 8},
    {IDC_OPERATIONS, List, "", 7, 70, 140, 90, st::multi_select},
    {IDC_CREATE_CNC_FILE, Button, "Create CNC File", 7, 164, 70, 14, kOff},
    {kNoId, Static, "List of Files Created:", 160, 60, 120, 8},
    {IDC_CREATED_FILES, List, "", 160, 70, 140, 90, kOff},
    {IDC_EDIT_FILE, Button, "Edit", 160, 164, 50, 14, kOff},
    {IDC_CYCLE_TIME, Button, "Cycle Time", 215, 164, 50, 14, kOff},
    {IDC_STEP_CAPTION, Static, "", KTRHINO_CAPTION_X, KTRHINO_CAPTION_Y, 65, 8},
};
#undef KTRHINO_PREVIEW
#undef KTRHINO_CAPTION_X
#undef KTRHINO_CAPTION_Y

// The tool dialog, in English.
constexpr ui::ControlTemplate kTool[] = {
    {td::kTypeLabel, Static, "Type:", 7, 9, 22, 8},
    {td::kType, Combo, "", 32, 7, 125, 60},
    {td::kCreateNew, Check, "Create a new tool:", 7, 24, 150, 10},
    {td::kDescriptionLabel, Static, "Description:", 7, 40, 45, 8, kOff},
    {td::kDescription, Edit, "", 54, 38, 103, 12, kOff},
    {td::kToolList, List, "", 7, 54, 150, 66},
    {td::kPicture, Picture, "", 7, 124, 150, 110},
    {td::kToolGroup, Group, "Tool Parameters", 165, 4, 172, 112},
    {td::kMaterialLabel, Static, "Material:", 171, 17, 38, 8},
    {td::kMaterial, Combo, "", 211, 15, 70, 50, kOff},
    {td::kMetric, Check, "Metric", 289, 16, 44, 10, kOff},
    {td::kFluteLengthLabel, Static, "Flute Length (L):", 171, 32, 82, 8, kOff},
    {td::kFluteLength, Edit, "", 255, 30, 50, 12, kOff},
    {td::kUnitFirst, Static, "inches", 308, 32, 26, 8, kOff},
    {td::kBodyDiameterLabel, Static, "Body Diameter (D):", 171, 46, 82, 8, kOff},
    {td::kBodyDiameter, Edit, "", 255, 44, 50, 12, kOff},
    {td::kUnitFirst + 1, Static, "inches", 308, 46, 26, 8, kOff},
    {td::kCornerRadiusLabel, Static, "Corner Radius (R):", 171, 60, 82, 8, kOff},
    {td::kCornerRadius, Edit, "", 255, 58, 50, 12, kOff},
    {td::kUnitFirst + 2, Static, "inches", 308, 60, 26, 8, kOff},
    {td::kAngleLabel, Static, "Angle (A):", 171, 74, 82, 8, kOff},
    {td::kAngle, Edit, "", 255, 72, 50, 12, kOff},
    {td::kUnitFirst + 3, Static, "inches", 308, 74, 26, 8, kOff},
    {td::kTipDiameterLabel, Static, "Tip Diameter (d):", 171, 88, 82, 8, kOff},
    {td::kTipDiameter, Edit, "", 255, 86, 50, 12, kOff},
    {td::kUnitFirst + 4, Static, "inches", 308, 88, 26, 8, kOff},
    {td::kHeightLabel, Static, "Height (H):", 171, 102, 82, 8, kOff},
    {td::kHeight, Edit, "", 255, 100, 50, 12, kOff},
    {td::kUnitLast, Static, "inches", 308, 102, 26, 8, kOff},
    {kNoId, Group, "Machining Parameters", 165, 120, 172, 146},
    {td::kToolNumberLabel, Static, "Tool Number:", 171, 133, 62, 8, kOff},
    {td::kToolNumber, Edit, "", 235, 131, 45, 12, kOff},
    {td::kDiameterOffsetLabel, Static, "Diameter Offset:", 171, 147, 62, 8, kOff},
    {td::kDiameterOffset, Edit, "", 235, 145, 45, 12, kOff},
    {td::kLengthOffsetLabel, Static, "Length Offset:", 171, 161, 62, 8, kOff},
    {td::kLengthOffset, Edit, "", 235, 159, 45, 12, kOff},
    {td::kFlutesLabel, Static, "Number of Flutes:", 171, 175, 62, 8, kOff},
    {td::kFlutes, Edit, "", 235, 173, 45, 12, kOff},
    {td::kFeedGroup, Group, "Feedrate", 171, 189, 160, 56},
    {td::kFeedInches, Radio, "Inches", 177, 200, 55, 10, st::group},
    {td::kFeedMillimetres, Radio, "Millimeters", 177, 212, 55, 10},
    {td::kFeed, Edit, "", 177, 227, 55, 12, st::group | kOff},
    {td::kFeedPerTooth, Radio, "Per Tooth", 240, 199, 85, 10, st::group},
    {td::kFeedPerTooth + 1, Radio, "Per Revolution", 240, 210, 85, 10},
    {td::kFeedPerTooth + 2, Radio, "Per Minute", 240, 221, 85, 10},
    {td::kFeedPerSecond, Radio, "Per Second", 240, 232, 85, 10},
    {td::kSpeedLabel, Static, "Speed:", 171, 251, 30, 8, st::group | kOff},
    {td::kSpeed, Edit, "", 205, 249, 60, 12, kOff},
    {win::IDOK, Button, "OK", 7, 250, 45, 14, st::default_button},
    {win::IDCANCEL, Button, "Cancel", 56, 250, 45, 14},
    {td::kDelete, Button, "Delete Tool", 105, 250, 52, 14},
};

// The job list of an NC file, in English.
constexpr auto kPostOperations = pj::JobsControls(
    {"Operation List:", "Macro List:", "Delete", "Feedrates", "Edit Tool",
     "NOTE: The macros defined in the post processor can be added to the list of operations, and the order of the "
     "operations changed. Press OK to continue.",
     "OK"});

// The feed percentages and the rotary window of the job list's "Feedrates".
constexpr auto kPostSettings = pj::SettingsControls({"Feedrate Percentage", "Plunge :", "Full Cut :", "Rotary Only",
                                                     "Custom :", "From hour:", "to hour:", "OK", "Cancel"});

// A job's tool data, the job list's "Edit Tool".
constexpr auto kToolParamsEdit = pj::ToolControls({"Description",
                                                   "Tool Number:",
                                                   "Diameter Offset:",
                                                   "Length Offset:",
                                                   "Number of Flutes:",
                                                   "Feedrate",
                                                   "Inches",
                                                   "Millimeters",
                                                   {"Per Tooth", "Per Revolution", "Per Minute", "Per Second"},
                                                   "Speed:",
                                                   "OK",
                                                   "Cancel"});

// The progress window of the passes and of STL loading, in English.
constexpr ui::ProgressWindow::Layout kProgressIds{IDD_PROGRESS,        IDC_PROGRESS_BAR,     IDC_PROGRESS_FILE_LABEL,
                                                  IDC_PROGRESS_FILE,   IDC_PROGRESS_PERCENT, IDC_PROGRESS_MESSAGE,
                                                  win::IDCANCEL,       "Calculating..."};
// Built from the same Layout object type that the progress window takes, so the ids in the
// template and those the window looks up have one source; change an id in kProgressIds, not here.
// The four texts are matched by position, so swapping two of them still compiles but puts them on
// the wrong controls. kProgressIds has to stay above this line, because a constexpr initializer
// needs its value already.
constexpr auto kProgress =
    ui::progress_controls(kProgressIds, {"Import File :", "Percentage Completed :", "Message  :", "Cancel"});

// The preferences of the sheets' "Preferences" button, in English.
constexpr ui::ControlTemplate kPreferences[] = {
    {kNoId, Group, "Units", 7, 4, 90, 36},
    {pf::kInches, Radio, "Inches", 13, 15, 70, 10, st::group},
    {pf::kMillimetres, Radio, "Millimeters", 13, 27, 70, 10},
    {kNoId, Static, "Start Distance:", 7, 50, 80, 8, st::group},
    {pf::kStartDist, Edit, "", 90, 48, 55, 12},
    {pf::kUseFixedClearHt, Check, "Use Fixed Clearance Height", 7, 64, 120, 10},
    {pf::kFixedClearHtLabel, Static, "Fixed Clearance Height:", 7, 80, 80, 8},
    {pf::kFixedClearHt, Edit, "", 90, 78, 55, 12},
    {kNoId, Static, "Tolerance:", 7, 96, 80, 8},
    {pf::kTolerance, Edit, "", 90, 94, 55, 12},
    {kNoId, Static, "Margin:", 7, 112, 80, 8},
    {pf::kMargin, Edit, "", 90, 110, 55, 12},
    {kNoId, Static, "Resolution:", 7, 128, 80, 8},
    {pf::kRasterPixs, Edit, "", 90, 126, 55, 12},
    {kNoId, Static, "Finish Stock:", 7, 144, 80, 8},
    {pf::kFinishStock, Edit, "", 90, 142, 55, 12},
    {pf::kOptimize, Check, "Optimize Toolpaths", 160, 8, 140, 10},
    {pf::kFixNormals, Check, "Fix Surface Normals", 160, 22, 140, 10},
    {pf::kSubDivide, Check, "Subdivide Mesh (rotary only)", 160, 36, 140, 10},
    {pf::kDegreesLabel, Static, "Tolerance:", 172, 52, 50, 8},
    {pf::kDegrees, Edit, "", 224, 50, 45, 12},
    {pf::kDegreesUnit, Static, "degrees", 272, 52, 25, 8},
    {kNoId, Group, "Stepover", 160, 70, 140, 64, st::group},
    {kNoId, Static, "Fine:", 166, 84, 60, 8},
    {pf::kFine, Edit, "", 230, 82, 55, 12},
    {kNoId, Static, "Medium:", 166, 100, 60, 8},
    {pf::kMedium, Edit, "", 230, 98, 55, 12},
    {kNoId, Static, "Course:", 166, 116, 60, 8},
    {pf::kCourse, Edit, "", 230, 114, 55, 12},
    {win::IDOK, Button, "OK", 196, 162, 50, 14, st::default_button | st::group},
    {win::IDCANCEL, Button, "Cancel", 250, 162, 50, 14},
};

}  // namespace ktrhino::templates
