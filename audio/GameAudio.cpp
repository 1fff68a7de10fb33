/*
 * Lets content files name the sound table and the two audio components, by tying each name string
 * to its C++ type in the library.
 */
#include "audio/GameAudio.h"

#include "audio/AudioManager.h"
#include "audio/ButtonSoundHandler.h"
#include "audio/SoundTable.h"
#include "engine/content/ContentLibrary.h"

namespace game {

void RegisterGameAudioContent(engine::ContentLibrary& library) {
    library.RegisterDataType<SoundTable>("SoundTable");
    library.Components().Register<AudioManager>("AudioManager");
    library.Components().Register<ButtonSoundHandler>("ButtonSoundHandler");
}

}  // namespace game
