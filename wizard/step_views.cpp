/*
 * Defines the table of step views and a global name for each entry. The names are references into
 * the table, so a write through either is seen by both, and resetting the table nulls them all.
 */
#include "wizard/step_views.h"

WizardStepViews g_stepViews;
CSideBar*& g_pSideBar = g_stepViews.sideBar;
CSideBar2*& g_pSideBar2 = g_stepViews.sideBar2;
CSideBar4*& g_pSideBar4 = g_stepViews.sideBar4;
CSideBar5*& g_pSideBar5 = g_stepViews.sideBar5;
CSideBar6*& g_pSideBar6 = g_stepViews.sideBar6;
CSideBar7*& g_pSideBar7 = g_stepViews.sideBar7;
CSideBar8*& g_pSideBar8 = g_stepViews.sideBar8;
CSideBar9*& g_pSideBar9 = g_stepViews.sideBar9;
CSideBar10*& g_pSideBar10 = g_stepViews.sideBar10;
CSide4A*& g_pSide4A = g_stepViews.side4A;
CSideODTool*& g_pSideODTool = g_stepViews.sideODTool;
CSideRingODMaterial*& g_pSideRingODMaterial = g_stepViews.sideRingODMaterial;
