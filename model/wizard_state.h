// State the machining wizard's steps share with the core (the readers and the engine
// read it, the steps write it). One struct so that a test can start from a clean state.
#pragma once

#include <string>

#include "platform/win/state_reset.h"

// The codes of g_nMachiningType, g_nRingStyle, g_nSideMode and g_nDepthMode. The
// globals stay plain ints (the steps, the engine and the plug-in store and compare
// them as such); these name their values.
enum MachiningType : int {
  MACHINING_3D = 0,          // 3-D milling (XYZ)
  MACHINING_ROTARY = 1,      // rotary milling about X
  MACHINING_RING = 2,        // ring milling: left and right faces plus rotary
  MACHINING_FACE_SIDE1 = 3,  // set by the face pass drivers while side 1 runs
  MACHINING_FACE_SIDE2 = 4,  // the same, side 2
};

enum RingStyle : int {
  RING_ROTARY_ONLY = 0,
  RING_TWO_FACES_PARTIAL = 1,  // two faces with a partial rotation (start and end angle)
  RING_TWO_FACES_FULL = 2,     // two faces with a full rotation
};

enum SideMode : int {
  SIDE_ONE = 0,         // 3-D milling of one side
  SIDE_FRONT_BACK = 1,  // side 2 is machined with the model turned 180 degrees about X
};

enum DepthMode : int {
  DEPTH_WHOLE_MODEL = 0,
  DEPTH_UPPER_HALF = 1,
  DEPTH_TYPED_BASE = 2,  // down to a typed base
};

struct WizardState {
  // Set by the model step around its import: the STL reader adds the facets to the
  // first stroke of the drawing instead of a new one.
  unsigned char stlAppend = 0;
  // The model step's file name field: the title of the STL file read last.
  std::string modelFileName;
  // Kind of machining (MachiningType): 3-D, rotary or ring milling; the face pass
  // drivers set the face sides while a face pass runs.
  int machiningType = MACHINING_3D;
  // 3-D milling (SideMode): one side, or front and back.
  int sideMode = SIDE_ONE;
  // Z origin of one-sided 3-D milling, chosen in the calculation step.
  double zOrigin = 0;
  // Top of the stock as the two-sided ring stock step set it (the NC writer's stock top).
  double stockTopZ = 0;

  // 1 rectangular stock box, 0 cylindrical stock.
  unsigned char rectangularStock = 1;
  // Length of the stock along the ring axis.
  double stockWidth = 0.0;
  // 1: rotary passes use no start and end angle.
  unsigned char noAngleRange = 1;
  // Start angle of the rotary passes, degrees (RING_TWO_FACES_PARTIAL only).
  double rotaryStartAngle = 0.0;
  double rotaryEndAngle = 0.0;
  // Ring milling (RingStyle): rotary only, or two faces with a partial or a full
  // rotation.
  int ringStyle = RING_ROTARY_ONLY;
  // Radius of the rotary stock (the table radius for RING_TWO_FACES_PARTIAL).
  double rotaryRadius = 0.0;
  // Face roughing machines the left and the right side, and the bezel (the advanced
  // roughing dialog sets them).
  unsigned char roughLeft = 1;
  unsigned char roughBezel = 1;
  unsigned char roughRight = 1;
  // Side 2 of face roughing reuses the toolpath of side 1.
  unsigned char duplicateSide = 0;
  // The core-and-supports stock and the thickness of its supports.
  unsigned char coreAndSupports = 0;
  double supportThickness = 0.0;
  // Top height of mesh machining: the model's maximum Z when the placement step is left
  // forward after the machining-type step.
  double topZ = 0.0;
  // Depth of 3-D milling (DepthMode): the whole model, the upper half, or down to a
  // typed base.
  int depthMode = DEPTH_WHOLE_MODEL;
  // Tool steps: 0 one tool, 1 two tools.
  int twoTools = 0;
  // The two-sided ring stock step shows the fixture.
  int showFixture = 0;
  // Floor height of mesh machining; cells below it are raised to it when fillToFloor is 1.
  double floorZ = 0.0;
  unsigned char fillToFloor = 1;
  // Mesh passes keep at most a lead of RotaryOffset along the floor at each row end.
  unsigned char trimFloorPoints = 0;
  // The record whose toolpath is being computed (1 to 9).
  int passNumber = 0;
  // Message of the progress window while a pass runs.
  std::string passCaption;

  // Every value back to its start: a new document starts the wizard afresh.
  void reset() { *this = WizardState{}; }
};

extern WizardState g_wizard;
// Puts the wizard's values back as the program starts (g_wizard.reset()); a new
// document does the same.
void ResetWizardState();
inline constexpr StateReset kWizardReset{&ResetWizardState, &ResetWizardState};
extern unsigned char& g_bStlAppend;
extern int& g_nMachiningType;
extern unsigned char& g_bRectangularStock;
extern double& g_dStockWidth;
extern unsigned char& g_bNoAngleRange;
extern double& g_dRotaryStartAngle;
extern int& g_nSideMode;
extern double& g_dZOrigin;
extern double& g_dStockTopZ;
extern double& g_dRotaryEndAngle;
extern int& g_nRingStyle;
extern double& g_dRotaryRadius;
extern unsigned char& g_bRoughLeft;
extern unsigned char& g_bRoughRight;
extern unsigned char& g_bRoughBezel;
extern unsigned char& g_bDuplicateSide;
extern unsigned char& g_bCoreAndSupports;
extern double& g_dSupportThickness;
extern double& g_dTopZ;
extern int& g_nDepthMode;
extern int& g_bTwoTools;
extern int& g_bShowFixture;
extern double& g_dFloorZ;
extern unsigned char& g_bFillToFloor;
extern unsigned char& g_bTrimFloorPoints;
extern int& g_nPassNumber;
extern std::string& g_strPassCaption;
