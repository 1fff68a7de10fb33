/*
 * Both ways to play go through Resolved(), which swaps the cached handle when the running
 * manager's id differs from the one it was made for.
 */
#include "audio/SoundCue.h"

namespace game {

void SoundCue::SetId(std::string id) {
    m_id = std::move(id);
    // Forgets the manager, so the next play resolves the new id.
    m_resolvedFor = {};
}

BaseAudioManager2D* SoundCue::Resolved() {
    BaseAudioManager2D* manager = BaseAudioManager2D::InstanceBase();
    if (!manager) return nullptr;
    if (manager->Id() != m_resolvedFor) {
        m_handle = manager->Resolve(m_id);
        m_resolvedFor = manager->Id();
    }
    return manager;
}

bool SoundCue::Play() {
    BaseAudioManager2D* manager = Resolved();
    return manager && manager->PlaySound(m_handle);
}

bool SoundCue::PlayWithCooldown(float cooldown) {
    BaseAudioManager2D* manager = Resolved();
    return manager && manager->PlaySoundWithCooldown(m_handle, cooldown);
}

}  // namespace game
