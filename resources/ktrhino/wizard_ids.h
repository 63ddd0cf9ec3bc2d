// Ids of the plug-in's machining wizard: the templates of the chooser and of the pages
// of the wizard sheets, their controls, the sheets' own buttons and the pictures the
// pages show. The templates, the pages and their tests address every control by these
// names; a number is said here only.
#pragma once

namespace ktrhino {

// ---- Templates ----------------------------------------------------------------------------

inline constexpr int IDD_WIZARD_TYPE = 6018;
inline constexpr int IDD_PLACEMENT = 6063;
inline constexpr int IDD_CUTTING_AREA = 6033;
inline constexpr int IDD_TUBE_STOCK = 6040;
inline constexpr int IDD_CORE = 6037;
inline constexpr int IDD_FACE_TOOLS = 6031;
inline constexpr int IDD_OD_TOOLS = 6030;
inline constexpr int IDD_CALCULATE = 6038;
inline constexpr int IDD_POST = 6039;

// ---- The chooser (IDD_WIZARD_TYPE) --------------------------------------------------------

inline constexpr int IDC_3D_MILLING = 343;
inline constexpr int IDC_ROTARY_MILLING = 344;
inline constexpr int IDC_RING_MILLING = 345;
inline constexpr int IDC_ONE_SIDE = 6064;
inline constexpr int IDC_TWO_SIDES = 6065;
// The ring styles 0, 1 and 2, one radio group in style order.
inline constexpr int IDC_RING_STYLE_0 = 6009;
inline constexpr int IDC_RING_STYLE_1 = 6010;
inline constexpr int IDC_RING_STYLE_2 = 6011;
inline constexpr int IDC_CHOOSER_PICTURE = 141;
inline constexpr int IDC_CHOOSER_TEXT = 6012;

// ---- Controls of several pages ------------------------------------------------------------

// The step caption of the pages (the placement page has its own id) and the preview.
inline constexpr int IDC_STEP_CAPTION = 6053;
inline constexpr int IDC_PLACEMENT_CAPTION = 6066;
inline constexpr int IDC_PREVIEW = 6099;
// The picture of the tube stock and tool pages.
inline constexpr int IDC_PAGE_PICTURE = 141;
// "Apply" of the cutting-area, tube stock and core pages.
inline constexpr int IDC_APPLY = 352;

// The stock of the cutting-area and core pages: three labelled values, the choice of a
// rectangular block and the envelope's limits.
inline constexpr int IDC_RECTANGULAR = 398;
inline constexpr int IDC_STOCK_LABEL_1 = 346;
inline constexpr int IDC_STOCK_VALUE_1 = 347;
inline constexpr int IDC_STOCK_LABEL_2 = 348;
inline constexpr int IDC_STOCK_VALUE_2 = 349;
inline constexpr int IDC_STOCK_LABEL_3 = 350;
inline constexpr int IDC_STOCK_VALUE_3 = 351;
inline constexpr int IDC_ADVANCED = 454;

// The supports of the tube stock and core pages.
inline constexpr int IDC_SUPPORT_WIDTH_LABEL = 401;
inline constexpr int IDC_SUPPORT_WIDTH = 404;
inline constexpr int IDC_SUPPORT_THICKNESS_LABEL = 402;
inline constexpr int IDC_SUPPORT_THICKNESS = 403;
inline constexpr int IDC_SUPPORT_COUNT_LABEL = 406;
inline constexpr int IDC_SUPPORT_COUNT = 407;
inline constexpr int IDC_SUPPORT_ANGLE_LABEL = 408;
inline constexpr int IDC_SUPPORT_ANGLE = 409;
inline constexpr int IDC_INNER_DIAMETER_LABEL = 410;
inline constexpr int IDC_INNER_DIAMETER = 412;

// The margin of the tube stock and OD tool pages.
inline constexpr int IDC_MARGIN_LABEL = 6042;
inline constexpr int IDC_MARGIN = 6043;

// ---- Placement (IDD_PLACEMENT) ------------------------------------------------------------

// Rotate, Move and Scale: one radio group in mode order.
inline constexpr int IDC_ROTATE = 431;
inline constexpr int IDC_MOVE = 432;
inline constexpr int IDC_SCALE = 433;
inline constexpr int IDC_SCALE_INDEPENDENTLY = 493;
// The rows of X, Y and Z: label, value and "Apply", each in axis order.
inline constexpr int IDC_X_LABEL = 336;
inline constexpr int IDC_Y_LABEL = 337;
inline constexpr int IDC_Z_LABEL = 338;
inline constexpr int IDC_X_VALUE = 339;
inline constexpr int IDC_Y_VALUE = 340;
inline constexpr int IDC_Z_VALUE = 341;
inline constexpr int IDC_APPLY_X = 342;
inline constexpr int IDC_APPLY_Y = 343;
inline constexpr int IDC_APPLY_Z = 344;
inline constexpr int IDC_CENTER_MODEL = 434;

// ---- Tube stock (IDD_TUBE_STOCK) ----------------------------------------------------------

inline constexpr int IDC_OUTER_DIAMETER_LABEL = 6044;
inline constexpr int IDC_OUTER_DIAMETER = 6045;
inline constexpr int IDC_RING_THICKNESS_LABEL = 6046;
inline constexpr int IDC_RING_THICKNESS = 6047;
inline constexpr int IDC_TUBE_DIAMETER_LABEL = 6038;
inline constexpr int IDC_TUBE_DIAMETER = 6039;
inline constexpr int IDC_INSERT_SUPPORTS = 501;

// ---- Core and supports (IDD_CORE) ---------------------------------------------------------

inline constexpr int IDC_NO_CORE = 6067;
inline constexpr int IDC_CORE_FILE = 437;
inline constexpr int IDC_BROWSE_CORE = 438;

// ---- Tool pages (IDD_FACE_TOOLS, IDD_OD_TOOLS) --------------------------------------------

inline constexpr int IDC_TOOL_COUNT_GROUP = 6060;
// "Use 1 Tool" and "Use 2 Tools", one radio group.
inline constexpr int IDC_ONE_TOOL = 6013;
inline constexpr int IDC_TWO_TOOLS = 6014;
// Tool 1: its group, "Select Tool", description, toolpath group, the finish grades
// (one radio group in grade order), stepover, passes and finish stock allowance.
inline constexpr int IDC_TOOL1_GROUP = 6017;
inline constexpr int IDC_SELECT_TOOL1 = 6015;
inline constexpr int IDC_TOOL1_DESCRIPTION = 6026;
inline constexpr int IDC_TOOLPATH1_GROUP = 6037;
inline constexpr int IDC_FINE1 = 6018;
inline constexpr int IDC_MEDIUM1 = 6019;
inline constexpr int IDC_COURSE1 = 6020;
inline constexpr int IDC_SPECIFY1 = 6021;
inline constexpr int IDC_STEPOVER1_LABEL = 6022;
inline constexpr int IDC_STEPOVER1 = 6023;
inline constexpr int IDC_PASSES_LABEL = 6035;
inline constexpr int IDC_PASSES = 6024;
inline constexpr int IDC_ALLOWANCE_LABEL = 6036;
inline constexpr int IDC_ALLOWANCE = 6025;
// Tool 2, the same without passes and allowance.
inline constexpr int IDC_TOOL2_GROUP = 6027;
inline constexpr int IDC_SELECT_TOOL2 = 6016;
inline constexpr int IDC_TOOL2_DESCRIPTION = 6034;
inline constexpr int IDC_TOOLPATH2_GROUP = 6038;
inline constexpr int IDC_FINE2 = 6028;
inline constexpr int IDC_MEDIUM2 = 6029;
inline constexpr int IDC_COURSE2 = 6030;
inline constexpr int IDC_SPECIFY2 = 6031;
inline constexpr int IDC_STEPOVER2_LABEL = 6032;
inline constexpr int IDC_STEPOVER2 = 6033;
// The OD page's own: its explanation, the angle range and the tablet radius.
inline constexpr int IDC_OD_EXPLANATION = 6062;
inline constexpr int IDC_START_ANGLE_LABEL = 468;
inline constexpr int IDC_START_ANGLE = 469;
inline constexpr int IDC_END_ANGLE_LABEL = 471;
inline constexpr int IDC_END_ANGLE = 470;
inline constexpr int IDC_TABLET_RADIUS_LABEL = 472;
inline constexpr int IDC_TABLET_RADIUS = 473;

// ---- Calculation (IDD_CALCULATE) ----------------------------------------------------------

inline constexpr int IDC_Z_ZERO_GROUP = 386;
inline constexpr int IDC_Z_ZERO_PICTURE = 387;
// Top of material, bottom of material, model zero: one radio group in that order.
inline constexpr int IDC_TOP_OF_MATERIAL = 377;
inline constexpr int IDC_BOTTOM_OF_MATERIAL = 378;
inline constexpr int IDC_MODEL_ZERO = 379;
inline constexpr int IDC_RAPID_HEIGHT = 376;
inline constexpr int IDC_DUPLICATE_SIDE = 6051;
inline constexpr int IDC_SHOW_TOOLPATH_GROUP = 6049;
inline constexpr int IDC_TOOLPATH = 6048;
inline constexpr int IDC_SHOW_MODEL = 6050;
inline constexpr int IDC_CALCULATE = 6047;

// ---- NC files (IDD_POST) ------------------------------------------------------------------

inline constexpr int IDC_MACHINE = 380;
inline constexpr int IDC_OPERATIONS = 413;
inline constexpr int IDC_CREATE_CNC_FILE = 383;
inline constexpr int IDC_CREATED_FILES = 414;
inline constexpr int IDC_EDIT_FILE = 384;
inline constexpr int IDC_CYCLE_TIME = 385;

// ---- The sheets' own buttons --------------------------------------------------------------

inline constexpr int IDC_PREFERENCES = 6008;
inline constexpr int IDC_HELP = 32651;

// ---- Pictures -----------------------------------------------------------------------------

// The chooser's kinds of machining and ring styles.
inline constexpr int IDB_3D_MILLING = 211;
inline constexpr int IDB_ROTARY_MILLING = 212;
inline constexpr int IDB_RING_STYLE_0 = 6043;
inline constexpr int IDB_RING_STYLE_1 = 6045;
inline constexpr int IDB_RING_STYLE_2 = 6044;
// The tube stock page.
inline constexpr int IDB_TUBE_STOCK = 6050;
// The face tool page by ring style, the OD tool page by kind of machining.
inline constexpr int IDB_FACE_TOOLS_STYLE_1 = 6056;
inline constexpr int IDB_FACE_TOOLS_STYLE_2 = 6055;
inline constexpr int IDB_OD_TOOLS_3D = 6059;
inline constexpr int IDB_OD_TOOLS_ROTARY = 6057;
inline constexpr int IDB_OD_TOOLS_STYLE_0 = 6049;
inline constexpr int IDB_OD_TOOLS_STYLE_1 = 6053;
inline constexpr int IDB_OD_TOOLS_STYLE_2 = 6054;
// The Z zero of the calculation page.
inline constexpr int IDB_Z_ZERO = 6051;

// The pages find a row of radios or buttons by its first id and a place in the row.
static_assert(IDC_ROTARY_MILLING == IDC_3D_MILLING + 1 && IDC_RING_MILLING == IDC_3D_MILLING + 2);
static_assert(IDC_RING_STYLE_1 == IDC_RING_STYLE_0 + 1 && IDC_RING_STYLE_2 == IDC_RING_STYLE_0 + 2);
static_assert(IDC_MOVE == IDC_ROTATE + 1 && IDC_SCALE == IDC_ROTATE + 2);
static_assert(IDC_APPLY_Y == IDC_APPLY_X + 1 && IDC_APPLY_Z == IDC_APPLY_X + 2);
static_assert(IDC_MEDIUM1 == IDC_FINE1 + 1 && IDC_COURSE1 == IDC_FINE1 + 2 && IDC_SPECIFY1 == IDC_FINE1 + 3);
static_assert(IDC_MEDIUM2 == IDC_FINE2 + 1 && IDC_COURSE2 == IDC_FINE2 + 2 && IDC_SPECIFY2 == IDC_FINE2 + 3);
static_assert(IDC_BOTTOM_OF_MATERIAL == IDC_TOP_OF_MATERIAL + 1 && IDC_MODEL_ZERO == IDC_TOP_OF_MATERIAL + 2);

}  // namespace ktrhino
