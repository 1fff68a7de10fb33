#pragma once
// A sound id a component plays again and again (a click, a footstep): resolved against the running audio manager
// the first time it plays, and again only when that manager changes, so a play costs no string lookup. An empty
// or unknown id plays nothing; without a manager nothing plays.
//
//   SoundCue m_clickSound {"button_click"};
//   m_clickSound.Play();

#include "audio/BaseAudioManager2D.h"
#include "engine/scene/Object.h"

#include <string>

namespace game {

class SoundCue {
public:
    SoundCue() = default;
    explicit SoundCue(std::string id) : m_id(std::move(id)) {}

    const std::string& Id() const { return m_id; }
    void SetId(std::string id);

    bool Play();
    bool PlayWithCooldown(float cooldown);

private:
    BaseAudioManager2D* Resolved();

    std::string m_id;
    SoundHandle m_handle;
    engine::ObjectId m_resolvedFor;   // the manager m_handle belongs to
};

}  // namespace game
