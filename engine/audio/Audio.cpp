/*
 * Registers the component and data type that content can name from audio, each under its own C++
 * type name.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

void RegisterAudioDataTypes(ContentLibrary& library) { library.RegisterDataType<AudioClip>("AudioClip"); }

}  // namespace engine
