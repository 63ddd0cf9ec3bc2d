/*
 * Holds the engine's single state and binds the global names to its fields, so a write through
 * either is seen by both. A reset assigns in place, which keeps those references valid.
 */
#include "engine/mesh/mesh_state.h"

#include <new>
#include <type_traits>

#include "platform/win/memory_status.h"

// FreeHeightGridCells runs no destructors, so the cell type must not need one.
static_assert(std::is_trivially_destructible_v<RasterPoint>);

MeshEngineState g_meshEngine;
int& g_nToolShape = g_meshEngine.toolShape;
double& g_dTaperOffset = g_meshEngine.taperOffset;
double& g_dBallTaperDrop = g_meshEngine.ballTaperDrop;
unsigned char& g_bColumnPasses = g_meshEngine.columnPasses;
unsigned char& g_bOptimizeToolPath = g_meshEngine.optimizeToolPath;
RasterPoint*& g_pHeightGrid = g_meshEngine.heightGrid;

void ResetMeshEngineState() { g_meshEngine.reset(); }

void ReleaseSweepStorage() { g_meshEngine.sweepFacets = PreparedFacets(0); }

const MeshPassTexts& MeshTexts() { return g_meshEngine.texts ? *g_meshEngine.texts : kProgramMeshPassTexts; }

RasterPoint* AllocateHeightGridCells(std::size_t cells) {
  // Refuses a count whose size in bytes would wrap round to a small allocation.
  if (cells > std::size_t(-1) / sizeof(RasterPoint)) return nullptr;
  auto* made = static_cast<RasterPoint*>(::operator new[](cells * sizeof(RasterPoint), std::nothrow));
  win::ask_large_pages(made, made ? cells * sizeof(RasterPoint) : 0);
  return made;
}

// RasterPoint has nothing to destroy: the storage goes as it came.
void FreeHeightGridCells(RasterPoint* cells) { ::operator delete[](cells); }
