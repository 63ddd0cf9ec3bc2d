// Re-machining: the areas a larger tool left in the corners of a region.
#pragma once

struct ll_list;

// Appends to `regions` the areas left by the previous tool (offset distance
// `previousOffset`) as regions (lists of loops, the boundary first) to be cleared with
// the current one (offset distance `offset`); the boundary list and the island list
// are those of the region (boundary clockwise, islands counter-clockwise) and stay
// unchanged.
void BuildRemachineRegions(ll_list* boundary, ll_list* islands, double previousOffset, double offset,
                           ll_list* regions);
