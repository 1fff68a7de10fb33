#pragma once
// What content may name from the game's audio module: the SoundTable data type and the AudioManager and
// ButtonSoundHandler components. The engine's audio types (AudioClip, AudioSource) are registered apart.

namespace engine {
class ContentLibrary;
}

namespace game {

void RegisterGameAudioContent(engine::ContentLibrary& library);

}  // namespace game
