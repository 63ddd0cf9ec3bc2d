// Chaining the selected drawing elements (CEntity lines and arcs of g_engineInput) into
// connected chains and turning a chain into oriented path segments; the clean-up of the
// pocket driver's single-segment loops. Shared by the profile and pocket drivers.
//
// Element ends meet when they agree within the context's AssembleGeoAccy in x, y and z
// (PointsWithin).
// Arcs lie at z 0. The elements belong to the document: they move between lists, never
// are copied, changed or freed here.
#pragma once

#include <cstdint>

struct ll_list;
struct PathEngineContext;

// Removes from the list every element that is not a line or an arc (it has no ends to
// chain). Lines and arcs of both senses stay; nothing is freed.
void CleanEngineInput(ll_list* list);

// Makes the element of g_engineInput with the start or end nearest to g_currentPoint
// (squared 3-D distance; the first of equals wins) the head of the list, by moving the
// head to the tail. Nothing for a null or empty list.
void RotateToNearestElement();
// The same by |z - g_currentPoint.z| of the element's ends alone.
void RotateToNearestZ();

// Moves elements from g_engineInput into g_chainList (which must exist) until no more
// can be attached at either end; `closed` tells whether the chain's two free ends meet.
// The first element is the one nearest to g_currentPoint (nearest in height with
// PRM_RETURN_TO_START). Returns 0.
std::int16_t ChainElements(const PathEngineContext& context, int* closed);

// which 1: true when the start of the list's first element meets either end of its
// second (false for a one-element list). Any other which: true when the start of the
// last element of g_chainList meets either end of the element before it (true for a
// one-element chain). The list's current node is kept.
bool ChainEndJoinsAtStart(const PathEngineContext& context, ll_list* list, int which);

// Appends to `out` one segment (mark 1) per element of g_chainList, each running on
// from the previous one; the walk starts at the chain's free end nearer to
// g_currentPoint. A chain of one full circle gives four quarter arcs.
void BuildChainSegments(const PathEngineContext& context, ll_list* out);

// For a list of closed loops: a loop of one full-circle arc becomes four quarter arcs
// from the east point in the arc's sense; any other one-segment loop is removed and
// freed. Loops of two or more segments stay as they are.
void CleanUpLoops(ll_list* loops);
