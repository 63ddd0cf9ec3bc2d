// Ids of the wizard's step forms and of their controls: the forms' ids in the order of
// the step numbers, the ids every form shares, then one namespace per form (the
// stock forms also share one). Included by the forms' templates, the step views and
// the tests, so that every id is said once.
#pragma once

// Ids every step form shares.
inline constexpr int IDC_STEP_NEXT = 115;
inline constexpr int IDC_STEP_BACK = 334;
inline constexpr int IDC_STEP_TITLE = 335;
// Step 1's "Avanti ->", enabled by opening a model.
inline constexpr int IDC_STEP1_NEXT = 323;

namespace step_ids {

// The forms, by step number.
inline constexpr int kModelForm = 198;            // step 1
inline constexpr int kPlacementForm = 200;        // step 2
inline constexpr int kTypeForm = 201;             // step 3
inline constexpr int kBlockStockForm = 202;       // step 4
inline constexpr int kRoughingForm = 203;         // step 5
inline constexpr int kFinishingForm = 204;        // step 6
inline constexpr int kRotaryFinishingForm = 205;  // step 7
inline constexpr int kRingFinishingForm = 206;    // step 8
inline constexpr int kCalculationForm = 207;      // step 9
inline constexpr int kNcFilesForm = 208;          // step 10
inline constexpr int kRingStockForm = 252;        // step 11
inline constexpr int kToolForm = 269;             // step 12
inline constexpr int kRingToolForm = 274;         // step 13
inline constexpr int kTubeStockForm = 277;        // step 14
// Size of a step form in dialog units.
inline constexpr int kFormWidth = 135;
inline constexpr int kFormHeight = 290;

// Step 1: the model file.
namespace model {
inline constexpr int kTitle = 324, kHint = 327;
inline constexpr int kFileName = 180, kFileIcon = 2235, kSelectFile = 189;
inline constexpr int kSizeCaption = 325, kSizeX = 318, kSizeY = 319, kSizeZ = 320;
inline constexpr int kUnitsGroup = 326, kInches = 321, kMillimetres = 322;
inline constexpr int kMouseIcon = 2236, kMouseHint = 328;
inline constexpr int kMouseRotateXZ = 329, kMouseRotateY = 330, kMousePan = 331, kMouseZoom = 332;
inline constexpr int kButton2 = 426;  // hidden
inline constexpr int kNext = IDC_STEP1_NEXT;
}  // namespace model

// Step 3: the machining type.
namespace type {
inline constexpr int kPicture = 141;
inline constexpr int kType3D = 343, kTypeRotary = 344, kTypeRing = 345;
inline constexpr int kOneSide = 6064, kFrontBack = 6065;
inline constexpr int kRingRotary = 495, kRingPartial = 496, kRingFull = 497;
}  // namespace type

// Step 2: turn, move or scale.
namespace placement {
inline constexpr int kPicture = 141;
inline constexpr int kTurn = 431, kMove = 432, kScale = 433;
// The mode radios are one run: Turn + mode is a mode's radio.
static_assert(kMove == kTurn + 1 && kScale == kTurn + 2);
inline constexpr int kNonUniform = 493;
inline constexpr int kXLabel = 336, kXValue = 339, kApplyX = 342;
inline constexpr int kYLabel = 337, kYValue = 340, kApplyY = 343;
inline constexpr int kZLabel = 338, kZValue = 341, kApplyZ = 344;
inline constexpr int kCentre = 434, kSaveStl = 399;
}  // namespace placement

// What the stock forms of steps 4, 11 and 14 share.
namespace stock {
inline constexpr int kRectangular = 398;
inline constexpr int kLabel1 = 346, kLength = 347, kLabel2 = 348, kWidth = 349, kLabel3 = 350, kHeight = 351;
inline constexpr int kReset = 353, kApply = 352;
// The supports of the ring stocks.
inline constexpr int kCountLabel = 406, kCount = 407, kAngleLabel = 408, kAngle = 409;
inline constexpr int kSupportWidthLabel = 401, kSupportWidth = 404;
inline constexpr int kSupportThicknessLabel = 402, kSupportThickness = 403;
inline constexpr int kInnerDiameterLabel = 410, kInnerDiameter = 412;
}  // namespace stock

// Step 4: block or cylinder.
namespace block_stock {
inline constexpr int kAdvanced = 457;
inline constexpr int kDepthHint = 359, kWholeModel = 355, kUpperHalf = 356, kToValue = 357;
inline constexpr int kBaseLabel = 360, kBase = 358;
inline constexpr int kCutToBoundary = 503;
}  // namespace block_stock

// Step 14: tube.
namespace tube_stock {
inline constexpr int kPicture = 189, kSizeGroup = 6063;
inline constexpr int kOuterDiameterLabel = 6044, kOuterDiameter = 6045, kThicknessLabel = 6046, kThickness = 6047;
inline constexpr int kTubeDiameterLabel = 6038, kTubeDiameter = 6039, kMarginLabel = 6042, kMargin = 6043;
inline constexpr int kUseSupports = 501;
}  // namespace tube_stock

// Step 11: two-sided ring.
namespace ring_stock {
inline constexpr int kAdvanced = 454;
inline constexpr int kCoreCheck = 405, kCoreFile = 437, kBrowse = 438, kNoCore = 472;
inline constexpr int kShowFixture = 473, kSplit = 494;
}  // namespace ring_stock

// Steps 5 to 8: the older roughing and finishing forms.
namespace older {
inline constexpr int kCreateRoughing = 354, kCreateFinishing = 364;
inline constexpr int kToolDescription = 361, kSelectTool = 362;
inline constexpr int kStepoverLabel = 231, kStepover = 232, kDepthLabel = 233, kDepth = 234;
inline constexpr int kAllowanceLabel = 235, kAllowance = 236;
inline constexpr int kAdvancedRoughing = 457, kAdvancedRotary = 466;
inline constexpr int kStrategyGroup = 375, kParallel = 365, kCrossed = 366;
inline constexpr int kDirectionGroup = 373, kDirection1 = 367, kDirection2 = 368;
inline constexpr int kRotaryOffsetLabel = 436, kRotaryOffset = 435;
}  // namespace older

// Steps 12 and 13: one or two tools.
namespace tool {
inline constexpr int kCountGroup = 6060, kOneTool = 6013, kTwoTools = 6014;
// The first tool; its grades "Fine", "Media", "Grossolana", "Specifica" in that order.
inline constexpr int kTool1Group = 6017, kSelect1 = 6015, kDescription1 = 6026;
inline constexpr int kGrade1Group = 6037, kGrade1 = 6018, kGrade1Medium = 6019, kGrade1Coarse = 6020,
                     kGrade1Custom = 6021;
inline constexpr int kStepover1Label = 6022, kStepover1 = 6023;
inline constexpr int kPassesLabel = 6035, kPasses = 6024, kAllowanceLabel = 6036, kAllowance = 6025;
// The second tool.
inline constexpr int kTool2Group = 6027, kSelect2 = 6016, kDescription2 = 6034;
inline constexpr int kGrade2Group = 6038, kGrade2 = 6028, kGrade2Medium = 6029, kGrade2Coarse = 6030,
                     kGrade2Custom = 6031;
inline constexpr int kStepover2Label = 6032, kStepover2 = 6033;
// "Sgrossatura avanzata" of the ring faces' step.
inline constexpr int kRoughingDialog = 6061;
}  // namespace tool

// Step 9: the calculation.
namespace calculation {
inline constexpr int kSafeHeight = 376, kSafeHeightIcon = 2239;
inline constexpr int kMarginLabel = 436, kMargin = 435;
inline constexpr int kZZeroGroup = 386, kZZeroIcon = 387, kZZeroTop = 377, kZZeroBottom = 378, kZZeroModel = 380;
// The Z-zero group's controls, and its radios.
inline constexpr int kZZeroControls[] = {kZZeroGroup, kZZeroIcon, kZZeroTop, kZZeroBottom, kZZeroModel};
inline constexpr int kZZeroRadios[] = {kZZeroTop, kZZeroBottom, kZZeroModel};
inline constexpr int kRotaryDialog = 474, kTablePicture = 189;
inline constexpr int kStartAngleLabel = 468, kStartAngle = 469, kEndAngleLabel = 471, kEndAngle = 470;
inline constexpr int kTableRadiusLabel = 472, kTableRadius = 473;
inline constexpr int kDuplicate = 500, kAdvancedRotary = 502;
inline constexpr int kRoughing = 354, kFinishing = 364, kRotaryFinishing = 356;
inline constexpr int kSimulation = 184, kCalculate = 379, kRunning = 396;
inline constexpr int kToolpaths = 412, kShowModel = 185, kUnwrap = 186;
}  // namespace calculation

// Step 10: the NC files.
namespace nc_files {
inline constexpr int kPostIcon = 2238, kMachine = 380, kPassList = 413;
inline constexpr int kRoughAndFinish = 393, kFacesAndCore = 394, kSingleFile = 395;
inline constexpr int kCreate = 383, kCreatedList = 414, kEdit = 384, kTime = 385;
}  // namespace nc_files

}  // namespace step_ids
