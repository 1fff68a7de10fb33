#include "engine/physics/SolverSettings.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void UseEngineSolverSettings(btContactSolverInfo& info) {
    // Friction directions kept from step to step: a body pressed against a wall does not creep along it.
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
}

}  // namespace engine
