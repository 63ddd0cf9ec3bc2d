// Registers the mesh engine's reset with the clean start (clean_state.h).
#pragma once

#include "engine/mesh/mesh_state.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kMeshStateReset{&ResetMeshEngineState};

}  // namespace testsupport
