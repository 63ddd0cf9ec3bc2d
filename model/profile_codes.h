// The codes of the profile's own parameters: the lead moves (PRM_LEAD_IN_TYPE,
// PRM_LEAD_OUT_TYPE), the side the tool runs on (PRM_OFFSET_SIDE,
// PRM_CUTTER_COMPENSATION) and how a closed chain is cut (PRM_CLOSED_SIDE,
// PRM_CLOSED_DIRECTION). The profile dialogs write them, the profile engine and the
// operation tree read them; each int keeps its stored type.
#pragma once

#include <cstdint>

// PRM_LEAD_IN_TYPE and PRM_LEAD_OUT_TYPE, in the order of the approach and retract
// dialog's radio buttons.
inline constexpr std::int32_t LEAD_NONE = 0;           // "Nessuna"
inline constexpr std::int32_t LEAD_PERPENDICULAR = 1;  // "Perpendicolare": straight, perpendicular onto the path
inline constexpr std::int32_t LEAD_TANGENT_LINE = 2;   // "Linea tangente": straight, along the path's tangent
inline constexpr std::int32_t LEAD_TANGENT_ARC = 3;    // "Arco tangente": an arc meeting the path tangentially

// PRM_OFFSET_SIDE: the tool's axis offset from the contour, or on it. The engine takes
// the value as its offset side (1 the right-hand normal of the direction of travel).
inline constexpr std::int32_t OFFSET_SIDE_NONE = 0;
inline constexpr std::int32_t OFFSET_SIDE_LEFT = 1;    // the dialog's left button
inline constexpr std::int32_t OFFSET_SIDE_RIGHT = -1;  // the dialog's right button

// PRM_CUTTER_COMPENSATION: the machine's own radius compensation.
inline constexpr std::int32_t COMPENSATION_NONE = 0;
inline constexpr std::int32_t COMPENSATION_LEFT = 1;
inline constexpr std::int32_t COMPENSATION_RIGHT = 2;

// PRM_CLOSED_SIDE: the side of a closed chain an offset profile cuts on.
inline constexpr std::int32_t CLOSED_SIDE_INSIDE = 0;
inline constexpr std::int32_t CLOSED_SIDE_OUTSIDE = 1;

// PRM_CLOSED_DIRECTION: the direction a closed chain is cut in without an offset.
inline constexpr std::int32_t CLOSED_CLOCKWISE = 0;
inline constexpr std::int32_t CLOSED_COUNTER_CLOCKWISE = 1;
