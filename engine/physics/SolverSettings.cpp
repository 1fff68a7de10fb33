#include "engine/physics/SolverSettings.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

void UseEngineSolverSettings(btContactSolverInfo& info) {
    // Friction directions kept from step to step: a body pressed against a wall does not creep along it.
    info.m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    // Six passes over the contacts instead of Bullet's ten: with warm starting a tree's trunk of six stacked
    // bodies stands and falls asleep as it does with ten (its top wanders by two centimetres at most), and the
    // solver, most of a busy step, takes about a quarter less.
    info.m_numIterations = 6;
}

}  // namespace engine
