// The profile toolpath: cutting along the selected lines and arcs, on the contour or
// offset from it for the tool, in one or several side passes, over the depth levels,
// with lead moves, optionally as a chamfer.
#pragma once

#include "engine/paths/engine_records.h"

#include <cstdint>

struct ll_list;

// The profile engine's working values. The chamfer values: the offset of the tool's axis
// from the contour, and the chamfer tool's half-angle (degrees, from its axis) and tip
// radius, taken from the tool when the profile is computed.
struct ProfileState {
  double chamferOffset = 0.0;
  double chamferToolAngle = 0.0;
  double chamferToolTip = 0.0;
  bool levelsCapped = false;  // set by the emitters when a chain needed more levels than allowed

  void reset() { *this = ProfileState{}; }
};

extern ProfileState g_profileState;

extern double& g_chamferOffset;
extern double& g_chamferToolAngle;
extern double& g_chamferToolTip;

// The profile's steps work on one PathEngineContext, made from the input record;
// the chamfer values above and the engine's working lists are the running profile's.

// Computes the profile of the current operation (parameters loaded with OP_PROFILE).
// Every element of g_engineInput that is a line or an arc is handed back in it; the
// program-wide parameters and g_currentPoint are as before, except that g_currentPoint
// is the toolpath's first point when there is one. Always 0. The work is done by
// ComputeProfileToolpath over the values gathered once.
std::int16_t CreateProfileToolpath();

// The profile engine's records: those of every 2-D engine.
using ProfileInput = PathEngineInput;
using ProfileOutput = PathEngineOutput;

// The profile over records: every line and arc of in.elements is handed back there; the
// toolpath is appended to out.moves; out.params are the parameters as given (the
// chamfer's depth values put back) and out.currentPoint the toolpath's first point, or
// in.currentPoint without a toolpath. The chamfer values come from in.tool. Always 0.
std::int16_t ComputeProfileToolpath(const ProfileInput& in, ProfileOutput& out);

// Appends to `passes` one move list per side pass of the chain's segments (which may be
// simplified, reoriented and offset in place). 1 for a null or empty segment list, else 0.
int BuildProfilePasses(const PathEngineContext& context, ll_list* segments, int closed, ll_list* passes);
