/*
 * Settings are read anew at each use, so a toggle needs no notification: effects check when they
 * start, the music in Start and on every Update. Awake resolves the progress sounds and then
 * subscribes to their events. OnEvent plays those sounds and leaves other events to the base
 * class.
 */
#include "audio/AudioManager.h"

#include "core/Events.h"
#include "game/flow/GameManager.h"

namespace game {

// Null when there is no manager, and also when the live one is a plain BaseAudioManager2D.
AudioManager* AudioManager::Instance() { return dynamic_cast<AudioManager*>(InstanceBase()); }

// The reference may point into the live record, which goes with the game manager, so read it at
// once and don't keep it.
const Settings& AudioManager::CurrentSettings() {
    static const Settings kNewRecord;
    const SaveData* record = GameManager::SaveRecord();
    return record ? record->m_settings : kNewRecord;
}

bool AudioManager::IsAllowedToPlaySounds() const { return CurrentSettings().sfxOn; }

void AudioManager::Awake() {
    BaseAudioManager2D::Awake();
    m_progressSounds = ProgressSounds {Resolve("construction_finished"), Resolve("building_upgrade"),
                                       Resolve("loot_miner_upgrade"), Resolve("player_upgrade"), Resolve("level_start")};
    for (uint32_t id : {Event_ConstructionFinished::ID, Event_BuildingUpgrade::ID, Event_LootMinerUpgrade::ID,
                        Event_PlayerUpgrade::ID, LoadingScenePrefabEvent::ID}) {
        Listen(id);
    }
}

// Before the base starts the music, so music switched off in the settings never starts.
void AudioManager::Start() {
    SetMusicEnabled(CurrentSettings().musicOn);
    BaseAudioManager2D::Start();
}

void AudioManager::Update() { SetMusicEnabled(CurrentSettings().musicOn); }

void AudioManager::OnEvent(const BaseEvent& event) {
    switch (event.id) {
    case Event_ConstructionFinished::ID: PlaySound(m_progressSounds.constructionFinished); break;
    case Event_BuildingUpgrade::ID: PlaySound(m_progressSounds.buildingUpgrade); break;
    case Event_LootMinerUpgrade::ID: PlaySound(m_progressSounds.lootMinerUpgrade); break;
    case Event_PlayerUpgrade::ID: PlaySound(m_progressSounds.playerUpgrade); break;
    case LoadingScenePrefabEvent::ID:
        // The event also comes with false, when a level unloads, and then stays silent.
        if (event.As<LoadingScenePrefabEvent>()->newSceneLoaded) PlaySound(m_progressSounds.levelStart);
        break;
    default: BaseAudioManager2D::OnEvent(event); break;
    }
}

}  // namespace game
