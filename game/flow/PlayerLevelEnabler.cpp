/*
 * Compares the level on the experience bar with a minimum and switches objects and colliders to
 * match. Start fills in the label, gathers the colliders, then calls Update so the state is right
 * at once. Update asks again each time it runs, so a level-up needs no event, and it writes only
 * to entries whose state differs.
 */
#include "game/flow/PlayerLevelEnabler.h"

#include "engine/content/Fields.h"
#include "game/shared/IExperienceBar.h"

namespace game {

void PlayerLevelEnabler::Describe(engine::Fields<PlayerLevelEnabler>& f) {
    f("m_minPlayerLevel", &PlayerLevelEnabler::m_minPlayerLevel)("m_textMesh", &PlayerLevelEnabler::m_textMesh)
     ("m_levelTextFormat", &PlayerLevelEnabler::m_levelTextFormat)
     ("m_objectsToEnable", &PlayerLevelEnabler::m_objectsToEnable)
     ("m_objectsToDisable", &PlayerLevelEnabler::m_objectsToDisable)
     ("m_collidersToEnable", &PlayerLevelEnabler::m_collidersToEnable)
     ("m_collidersToDisable", &PlayerLevelEnabler::m_collidersToDisable);
}

// A configured collider stands for its whole object. Unset entries are skipped; an object listed
// twice is gathered twice, and the repeat then finds its state already set.
void PlayerLevelEnabler::Gather(const std::vector<engine::Ref<engine::Collider>>& from,
                                std::vector<engine::Ref<engine::Collider>>& into) {
    std::vector<engine::Collider*> found;
    for (const auto& collider : from) {
        if (!collider) continue;
        found.clear();
        collider->GetGameObject().GetComponents(found);
        for (engine::Collider* c : found) into.emplace_back(c);
    }
}

void PlayerLevelEnabler::Start() {
    if (engine::TextRenderer* text = m_textMesh.Get()) {
        std::string shown = m_levelTextFormat;
        const std::string number = std::to_string(m_minPlayerLevel);
        // Replaces every "{0}", resuming after the inserted number: "LEVEL {0}" with a minimum of
        // 2 becomes "LEVEL 2".
        for (size_t at = shown.find("{0}"); at != std::string::npos; at = shown.find("{0}", at + number.size())) {
            shown.replace(at, 3, number);
        }
        text->m_text = shown;
    }
    Gather(m_collidersToEnable, m_collEnable);
    Gather(m_collidersToDisable, m_collDisable);
    Update();
}

bool PlayerLevelEnabler::IsOpen() const {
    const IExperienceBar* bar = IExperienceBar::Current();
    // The bar's index counts from 0, so a minimum of 2 opens at index 1. Without a bar the part
    // stays closed.
    return bar && bar->CurrentLevelIndex() >= m_minPlayerLevel - 1;
}

void PlayerLevelEnabler::Update() {
    const bool open = IsOpen();
    for (const auto& ref : m_objectsToEnable) {
        if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf() != open) object->SetActive(open);
    }
    for (const auto& ref : m_objectsToDisable) {
        // These must be the opposite of open, so equality means a switch is due. Keep the lists
        // disjoint: an object in both would be switched twice on every update.
        if (engine::GameObject* object = ref.Get(); object && object->ActiveSelf() == open) object->SetActive(!open);
    }
    for (const auto& ref : m_collEnable) {
        if (engine::Collider* c = ref.Get(); c && c->Enabled() != open) c->SetEnabled(open);
    }
    for (const auto& ref : m_collDisable) {
        if (engine::Collider* c = ref.Get(); c && c->Enabled() == open) c->SetEnabled(!open);
    }
}

}  // namespace game
