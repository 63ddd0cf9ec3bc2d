// Stand-ins for the depth levels, the entry moves and the re-machining regions until
// they are built: the pocket is cut at its single height with plunge entries, and a
// re-machining pocket clears its whole region again with the current tool.
#include "engine/pocket_levels.h"
#include "engine/pocket_process.h"
#include "engine/remachine.h"

int g_entryWarningArmed = 1;
ll_list* g_preDrillList = nullptr;

void ExpandDepthLevels() {}

void StartSingleContourAtExtreme(ll_list*) {}

void AddPreDrilledHoles() {}

void BuildRemachineRegions(ll_list* boundary, ll_list* islands, double, double, ll_list* regions) {
  if (!boundary || !boundary->count || !regions) return;
  ll_list* region = ll_create_list();
  CopyLoopList(boundary, region);
  CopyLoopList(islands, region);
  ll_add_list_item(regions, LL_TAIL, region, 0);
}
