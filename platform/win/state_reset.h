// The resets of the process-wide state, one list per program. Each layer puts all of
// its state back with one reset (ResetModelState, ResetEngineState ...) and gives it as
// one row; a program lists the rows of the layers it links, each once. The program's
// start runs every row's start reset; a new document runs only the rows' new-document
// resets: the settings, the program folder, the open windows and what the program
// installed outlive a document.
#pragma once

#include <span>

// One layer's row of a reset list.
struct StateReset {
  void (*atStart)();        // all of the layer's state back as the program starts
  void (*atNewDocument)();  // what a new document puts back of it; null when all of it outlives documents
};

enum class ResetOccasion { ProgramStart, NewDocument };

using ResetList = std::span<const StateReset>;

// Runs the list's resets for the occasion, in the list's order.
void RunResets(ResetList list, ResetOccasion occasion);

// The platform layer's state: the progress values and the display lists (their
// generations keep counting, so that no GL context takes a new list for one it
// holds). The program folder is set once by the start and stays.
void ResetPlatformState();
inline constexpr StateReset kPlatformReset{&ResetPlatformState, nullptr};
