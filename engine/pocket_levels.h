// Depth levels and entry moves of the pocket: what the pocket driver calls after the
// passes of one region have been built at a single height.
#pragma once

struct ll_list;

// 1 while the entry-method warning may still be shown in the current operation; the
// pocket driver sets it to 1.
extern int g_entryWarningArmed;
// The drilling cycles of the pre-drilled-hole entry (PathMove); created by the pocket
// driver when the entry method is 4, none otherwise.
extern ll_list* g_preDrillList;

// Repeats the moves of g_engineOutput over the depth levels, with the entry moves.
void ExpandDepthLevels();
// Starts a pass that cuts a single contour at an extreme point of that contour.
void StartSingleContourAtExtreme(ll_list* moves);
// Fills g_preDrillList from the entry points of g_engineOutput.
void AddPreDrilledHoles();
