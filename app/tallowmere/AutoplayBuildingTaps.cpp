/*
 * Passes on the wrapped source's input each frame, then adds its own press or release on the
 * upgrade button of the building window. A tap spans two calls, so its position and release frame
 * are kept between them, and one ready frame paces the taps.
 */
#include "app/tallowmere/AutoplayBuildingTaps.h"

#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/BuildingTrigger.h"
#include "ui/game/GameUIManager.h"
#include "ui/game/UINpcBuilding.h"

namespace game {

void AutoplayBuildingTaps::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    // Comes before the window checks, so a pressed pointer is released even if the window has
    // closed since.
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_readyAt < 0 && frame % kLookEvery != 0) return;
    const GameUIManager* manager = GameUIManager::Instance();
    const UINpcBuilding* window = manager ? manager->NpcBuildingWindow() : nullptr;
    if (!window || window->IsClosing()) {
        m_readyAt = -1;
        return;
    }
    // A window first seen on frame 120 gets its press on 150 at the earliest, the release on 151
    // and the next press no sooner than 180.
    if (m_readyAt < 0) m_readyAt = frame + kSettleFrames;
    const engine::Button* upgrade = window->m_buttonUpgrade.Get();
    if (frame < m_readyAt || m_releaseAt >= 0 || window->IsPlayingAnimation() || !upgrade || !window->CanUpgrade() ||
        !upgrade->IsInteractable()) {
        return;
    }
    const auto* rect = upgrade->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const engine::UIRect area = rect->ScreenRect();
    m_tapPosition = {area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
    m_readyAt = frame + kSettleFrames;
    const BuildingTrigger* building = window->Building();
    engine::Log::Info("Autoplay: upgrading {} from level {}", building ? building->m_buildingName : "a building",
                      building ? building->UpgradeLevel() + 1 : 0);
}

}  // namespace game
