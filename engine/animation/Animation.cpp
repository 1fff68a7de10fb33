/*
 * Binds the type names that content files write to C++ classes, so each string here must match the
 * one used in content.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/Animator.h"
#include "engine/content/ContentLibrary.h"

namespace engine {

void RegisterAnimationComponents(ComponentRegistry& registry) { registry.Register<Animator>("Animator"); }

void RegisterAnimationDataTypes(ContentLibrary& library) {
    library.RegisterDataType<AnimationClip>("AnimationClip");
    library.RegisterDataType<AnimatorController>("AnimatorController");
}

}  // namespace engine
