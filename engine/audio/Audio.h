#pragma once
// What content may name from the audio module.

namespace engine {

class ComponentRegistry;
class ContentLibrary;

void RegisterAudioComponents(ComponentRegistry& registry);   // AudioSource
void RegisterAudioDataTypes(ContentLibrary& library);        // AudioClip (synthesised as it loads)

}  // namespace engine
