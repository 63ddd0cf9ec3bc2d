#include "engine/mesh/mesh_state.h"

#include <new>
#include <type_traits>

static_assert(std::is_trivially_destructible_v<RasterPoint>);

MeshEngineState g_meshEngine;
int& g_nToolShape = g_meshEngine.toolShape;
double& g_dTaperOffset = g_meshEngine.taperOffset;
double& g_dBallTaperDrop = g_meshEngine.ballTaperDrop;
unsigned char& g_bColumnPasses = g_meshEngine.columnPasses;
unsigned char& g_bOptimizeToolPath = g_meshEngine.optimizeToolPath;
RasterPoint*& g_pHeightGrid = g_meshEngine.heightGrid;

void ResetMeshEngineState() { g_meshEngine.reset(); }

RasterPoint* AllocateHeightGridCells(std::size_t cells) {
  if (cells > std::size_t(-1) / sizeof(RasterPoint)) return nullptr;
  return static_cast<RasterPoint*>(::operator new[](cells * sizeof(RasterPoint), std::nothrow));
}

// RasterPoint has nothing to destroy: the storage goes as it came.
void FreeHeightGridCells(RasterPoint* cells) { ::operator delete[](cells); }
