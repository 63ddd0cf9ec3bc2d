// How a pocket's tool gets down into the material at each entry point: the one
// numbering that PRM_ENTRY_METHOD stores, the pocket engine reads and the entry dialog
// writes. The dialog lists the methods in another order than their codes, so it goes
// through the map below in both directions and never stores its radio index.
#pragma once

#include <array>
#include <cstdint>

enum EntryMethod : std::int32_t {
  ENTRY_PLUNGE = 1,       // straight down; also the fallback of every other method
  ENTRY_CURVED_RAMP = 2,  // an arc in a vertical plane meeting the level tangentially
  ENTRY_HELIX = 3,
  ENTRY_PREDRILLED = 4,  // straight down into holes drilled beforehand
  ENTRY_STRAIGHT_RAMP = 5,
  ENTRY_OPEN_SIDE = 6,  // down outside the material at the open-side point
};

// The entry dialog's radio buttons, top to bottom.
inline constexpr std::array<EntryMethod, 6> kEntryRadioMethods{ENTRY_PLUNGE,        ENTRY_PREDRILLED, ENTRY_CURVED_RAMP,
                                                               ENTRY_STRAIGHT_RAMP, ENTRY_HELIX,      ENTRY_OPEN_SIDE};

// The method of a radio button; an index out of range gives the plunge.
constexpr EntryMethod EntryMethodFromRadio(int index) {
  return index >= 0 && index < static_cast<int>(kEntryRadioMethods.size()) ? kEntryRadioMethods[index] : ENTRY_PLUNGE;
}

// The radio button of a stored code; a code that names no method selects the plunge.
constexpr int EntryRadioFromMethod(std::int32_t code) {
  for (int i = 0; i < static_cast<int>(kEntryRadioMethods.size()); ++i)
    if (kEntryRadioMethods[i] == code) return i;
  return 0;
}

// The methods whose entry moves are built at each entry point (the others descend
// straight at the entry point).
constexpr bool IsRampingEntry(std::int32_t code) {
  return code == ENTRY_CURVED_RAMP || code == ENTRY_HELIX || code == ENTRY_STRAIGHT_RAMP || code == ENTRY_OPEN_SIDE;
}
