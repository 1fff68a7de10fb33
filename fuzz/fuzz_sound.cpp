// Sound content from any bytes: a clip description (synth or notes) or a sound table must give a clean
// ContentError or assets that render within their bounds; a table that loads is played through the game's audio
// manager, every id once, for a few headless frames.
#include "audio/AudioManager.h"
#include "audio/GameAudio.h"
#include "audio/SoundTable.h"
#include "engine/app/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/ProcessState.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetPrinting(false);
    engine::ProcessState::ResetAll();
    engine::Engine engine;
    engine.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOptions {.useDevice = false, .capture = {}, .mixUnheard = true}));
    engine::ContentLibrary& content = engine.Content();
    engine::RegisterAudioDataTypes(content);
    engine::RegisterAudioComponents(content.Components());
    game::RegisterGameAudioContent(content);
    content.AddSource("clips/tick", "clips/tick.json",
                      R"({"data": "AudioClip", "values": {"synth": {"frequency": 1200, "sustain": 0.01}}})");
    content.AddSource("audio", "audio.json", R"({"object": {"name": "Audio",
        "components": [{"type": "AudioManager", "m_soundTable": "input"}]}})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (content.AddSource("input", "input.json", text)) return 0;
    if (content.CompileAll()) return 0;
    if (!content.Find<game::SoundTable>("input")) return 0;
    engine::Instantiate(*content.FindTemplate("audio"));
    game::AudioManager& audio = *game::AudioManager::Instance();
    for (const game::SoundData& entry : content.Find<game::SoundTable>("input")->m_dataArray) {
        audio.PlaySound(entry.m_ID);
        audio.StartLoopSound(entry.m_ID);
    }
    engine.Frame();
    return 0;
}
