// Registers the mesh engine's row of the reset list with the clean start (clean_state.h).
#pragma once

#include "engine/mesh/mesh_state.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kMeshStateReset{kMeshEngineReset};

}  // namespace testsupport
