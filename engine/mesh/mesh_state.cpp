#include "engine/mesh/mesh_state.h"

MeshEngineState g_meshEngine;
int& g_nToolShape = g_meshEngine.toolShape;
double& g_dTaperOffset = g_meshEngine.taperOffset;
double& g_dBallTaperDrop = g_meshEngine.ballTaperDrop;
unsigned char& g_bColumnPasses = g_meshEngine.columnPasses;
unsigned char& g_bOptimizeToolPath = g_meshEngine.optimizeToolPath;
RasterPoint*& g_pHeightGrid = g_meshEngine.heightGrid;

void ResetMeshEngineState() { g_meshEngine.reset(); }
