#pragma once
// What content may name from the animation module.

namespace engine {

class ComponentRegistry;
class ContentLibrary;

void RegisterAnimationComponents(ComponentRegistry& registry);   // Animator
void RegisterAnimationDataTypes(ContentLibrary& library);        // AnimationClip, AnimatorController

}  // namespace engine
