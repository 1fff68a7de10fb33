#pragma once
// How the engine sets up Bullet's constraint solver: the physics world uses it, and so do benchmarks that step a
// raw Bullet world beside it.

struct btContactSolverInfo;

namespace engine {

void UseEngineSolverSettings(btContactSolverInfo& info);

}  // namespace engine
