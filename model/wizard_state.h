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

  void reset() { *this = WizardState{}; }
};

extern WizardState g_wizard;
extern unsigned char& g_bStlAppend;
