// State the machining wizard's steps share with the core (the readers and the engine
// read it, the steps write it). One struct so that a test can start from a clean state.
#pragma once

#include <string>

struct WizardState {
  // Set by the model step around its import: the STL reader adds the facets to the
  // first stroke of the drawing instead of a new one.
  unsigned char stlAppend = 0;
  // The model step's file name field: the title of the STL file read last.
  std::string modelFileName;
  // Kind of machining: 0 3-D milling (XYZ), 1 rotary milling about X, 2 ring milling;
  // the face pass drivers set 3 and 4 while a face pass runs.
  int machiningType = 0;
  // 3-D milling: 0 one side, 1 front and back.
  int sideMode = 0;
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
  // Start angle of the rotary passes, degrees (ring style 1 only).
  double rotaryStartAngle = 0.0;

  void reset() { *this = WizardState{}; }
};

extern WizardState g_wizard;
extern unsigned char& g_bStlAppend;
extern int& g_nMachiningType;
extern unsigned char& g_bRectangularStock;
extern double& g_dStockWidth;
extern unsigned char& g_bNoAngleRange;
extern double& g_dRotaryStartAngle;
extern int& g_nSideMode;
extern double& g_dZOrigin;
extern double& g_dStockTopZ;
