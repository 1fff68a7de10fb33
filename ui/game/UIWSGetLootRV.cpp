/*
 * Connects two independent event paths to one sign. Start sets up both: the ad button reports its
 * result to OnAdClosed, while the trigger's enter and exit events both end in SetOpen, which
 * drives the animator. The paths share no state, so a grant does not look at m_isOpen and an ad
 * that closes after the player has stepped out still pays.
 */
#include "ui/game/UIWSGetLootRV.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/animation/Animator.h"
#include "engine/content/DecodeContext.h"
#include "engine/content/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/PlayerInput.h"
#include "game/characters/TriggerEventForwarder.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "ui/game/UIWinScreen.h"

namespace game {

void UIWSGetLootRV::Describe(engine::Fields<UIWSGetLootRV>& f) {
    f("m_lootType", &UIWSGetLootRV::m_lootType)("m_lootCount", &UIWSGetLootRV::m_lootCount)(
        "m_animator", &UIWSGetLootRV::m_animator)("m_rvButtonGetLoot", &UIWSGetLootRV::m_rvButtonGetLoot)(
        "m_lootIcon", &UIWSGetLootRV::m_lootIcon)("m_textLootCount", &UIWSGetLootRV::m_textLootCount)(
        "m_trigger", &UIWSGetLootRV::m_trigger);
}

// Only the two designer values are checked here. The references may stay unset, since Start and
// SetOpen test each one before using it.
void UIWSGetLootRV::Link(engine::DecodeContext& context) {
    if (m_lootType == LootType::Invalid || m_lootType == LootType::Count) context.Fail("m_lootType: expected a loot kind");
    if (m_lootCount <= 0) context.Fail("m_lootCount: expected a positive count");
}

void UIWSGetLootRV::Start() {
    if (GameRewardedAdButton* button = m_rvButtonGetLoot.Get()) {
        button->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
    }
    const GameManagerData* tuning = GameManager::Data();
    // As an unsigned index a negative value would turn huge, so the single size comparison below
    // covers both ends. A kind without an entry leaves the icon's sprite as it was.
    const auto kind = static_cast<size_t>(m_lootType);
    engine::Image* icon = m_lootIcon.Get();
    if (icon && tuning && kind < tuning->m_lootIconsByType.size()) icon->SetSprite(tuning->m_lootIconsByType[kind]);
    if (engine::Text* text = m_textLootCount.Get()) text->SetText(FormatWithNumber("+{0}", m_lootCount));
    if (TriggerEventForwarder* trigger = m_trigger.Get()) {
        m_enter = trigger->OnTriggerEnterEvent.Subscribe([this](engine::Collider& other) { SetOpen(other, true); });
        m_exit = trigger->OnTriggerExitEvent.Subscribe([this](engine::Collider& other) { SetOpen(other, false); });
    }
}

// The component is searched upwards from the collider, so a collider on a child of the player
// counts too. Anything else that enters or leaves changes nothing.
void UIWSGetLootRV::SetOpen(engine::Collider& other, bool open) {
    if (!other.GetGameObject().GetComponentInParent<PlayerInput>()) return;
    m_isOpen = open;
    if (engine::Animator* animator = m_animator.Get()) animator->SetBool("isOpen", open);
}

// Closing the ad early grants nothing, and neither does a missing level or loot holder.
void UIWSGetLootRV::OnAdClosed(bool watched) {
    if (!watched) return;
    const LevelManager* level = LevelManager::Instance();
    ILootHolder* holder = level ? level->PlayerLootHolder() : nullptr;
    if (holder) holder->AddLoot(m_lootType, m_lootCount, true, std::nullopt, std::nullopt, true, true);
}

}  // namespace game
