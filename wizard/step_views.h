// The wizard's step views as the steps reach each other: one pointer per step view
// class, set by its constructor and never cleared (the views live as long as the main
// frame). Only declared here; the classes belong to the program's step views. A new
// document leaves these alone: the views outlive it.
#pragma once

class CSideBar;
class CSideBar2;
class CSideBar4;
class CSideBar5;
class CSideBar6;
class CSideBar7;
class CSideBar8;
class CSideBar9;
class CSideBar10;
class CSide4A;
class CSideODTool;
class CSideRingODMaterial;

struct WizardStepViews {
  CSideBar* sideBar = nullptr;
  CSideBar2* sideBar2 = nullptr;
  CSideBar4* sideBar4 = nullptr;
  CSideBar5* sideBar5 = nullptr;
  CSideBar6* sideBar6 = nullptr;
  CSideBar7* sideBar7 = nullptr;
  CSideBar8* sideBar8 = nullptr;
  CSideBar9* sideBar9 = nullptr;
  CSideBar10* sideBar10 = nullptr;
  CSide4A* side4A = nullptr;
  CSideODTool* sideODTool = nullptr;
  CSideRingODMaterial* sideRingODMaterial = nullptr;
  void reset() { *this = WizardStepViews{}; }
};

extern WizardStepViews g_stepViews;
extern CSideBar*& g_pSideBar;
extern CSideBar2*& g_pSideBar2;
extern CSideBar4*& g_pSideBar4;
extern CSideBar5*& g_pSideBar5;
extern CSideBar6*& g_pSideBar6;
extern CSideBar7*& g_pSideBar7;
extern CSideBar8*& g_pSideBar8;
extern CSideBar9*& g_pSideBar9;
extern CSideBar10*& g_pSideBar10;
extern CSide4A*& g_pSide4A;
extern CSideODTool*& g_pSideODTool;
extern CSideRingODMaterial*& g_pSideRingODMaterial;
