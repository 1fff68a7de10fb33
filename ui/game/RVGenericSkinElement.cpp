/*
 * Puts a rewarded-ad button on a locked watch skin and counts each finished ad toward unlocking
 * it. Start decides once whether the button is needed, Update keeps its pressable state in step
 * with the completed levels, and OnAdClosed records the watch and removes the button after the
 * unlock. The three share weak references that are looked up again at each use.
 */
#include "ui/game/RVGenericSkinElement.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/skins/SkinSystem.h"
#include "ui/game/UISkinElement.h"

#include <algorithm>
#include <cctype>

namespace game {

void RVGenericSkinElement::Start() {
    m_element = GetComponent<UISkinElement>();
    m_button = GetComponent<engine::Button>();
    const UISkinElement* element = m_element.Get();
    const SkinSystem* system = SkinSystem::Instance();
    if (!element || !element->Data() || !system) return;
    const SkinData& skin = *element->Data();
    if (!skin.HasFlag(SkinFlags::WatchRV) || system->HasUnlockedSkin(element->SkinIndex())) return;
    std::string name = skin.m_name;
    // The character goes through unsigned char because tolower is undefined for negative values. A
    // skin named "Gold" gives "rv_skin_watchcount_gold".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    GameRewardedAdButton& button = GetGameObject().AddComponent<GameRewardedAdButton>();
    button.placement = "rv_skin_watchcount_" + name;
    button.Create([] {}, [this](bool watched) { OnAdClosed(watched); });
    m_adButton = &button;
}

void RVGenericSkinElement::Update() {
    const UISkinElement* element = m_element.Get();
    const SkinSystem* system = SkinSystem::Instance();
    if (!element || !element->Data() || !system) return;
    if (GameRewardedAdButton* ad = m_adButton.Get()) {
        // With 5 levels required, 4 completed keeps the button off and 5 turns it on.
        ad->SetInteractable(system->GetNumLevelsCompleted() >= element->Data()->m_requiredCompletedLevelCount);
    } else if (engine::Button* button = m_button.Get(); button && !button->m_interactable) {
        // Without an ad button, the element's ordinary button is switched back on whenever it is
        // found disabled.
        button->SetInteractable(true);
    }
}

void RVGenericSkinElement::OnAdClosed(bool watched) {
    SkinSystem* system = SkinSystem::Instance();
    const UISkinElement* element = m_element.Get();
    if (!watched || !system || !element) return;
    system->AddRVWatchCount(element->SkinIndex(), "rv_skin_selection_watch_count");
    if (!system->HasUnlockedSkin(element->SkinIndex())) return;
    if (GameRewardedAdButton* ad = m_adButton.Get()) GetWorld().Destroy(*ad);   // at the end of the frame
    // Cleared at once although the destruction waits, so the next Update already takes the
    // ordinary button's branch.
    m_adButton = nullptr;
}

}  // namespace game
