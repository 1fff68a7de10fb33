#pragma once
// The game's audio manager: the base manager tied to the player's settings. Effects start only while the
// effects setting is on (those already playing keep playing); every frame the music follows the music setting,
// so the settings window's toggle is heard within a frame. It also gives the game's progress events on the bus
// their sounds: a construction finished, a building, loot miner or player stat upgraded, a level loaded.
//
// The settings are read from the game manager's save record; without a game manager a new record's settings
// apply: effects and music on.

#include "audio/BaseAudioManager2D.h"
#include "save/SaveData.h"

namespace game {

class AudioManager final : public BaseAudioManager2D {
public:
    static AudioManager* Instance();

    bool IsAllowedToPlaySounds() const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEvent(const BaseEvent& event) override;

private:
    struct ProgressSounds {   // resolved when the manager is created
        SoundHandle constructionFinished, buildingUpgrade, lootMinerUpgrade, playerUpgrade, levelStart;
    };

    static const Settings& CurrentSettings();

    ProgressSounds m_progressSounds;
};

}  // namespace game
