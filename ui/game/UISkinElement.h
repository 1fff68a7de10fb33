#pragma once
// One skin in the skin window: its icon, name, price, required level and watch count, and groups of objects shown
// by its state (locked, unlocked, equipped, buyable, watchable, level-locked). The highlighted element grows
// smoothly; the price dims when the skin cannot be bought now.

#include "engine/content/FieldsFwd.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

struct SkinData;

class UISkinElement final : public engine::Component {
public:
    static void Describe(engine::Fields<UISkinElement>& f);
    std::vector<engine::Ref<engine::Image>> m_skinIconImages;
    std::vector<engine::Ref<engine::GameObject>> m_equippedObjs;
    std::vector<engine::Ref<engine::GameObject>> m_lockObjs;
    std::vector<engine::Ref<engine::GameObject>> m_unlockedObjs;
    std::vector<engine::Ref<engine::GameObject>> m_buyObjs;
    std::vector<engine::Ref<engine::GameObject>> m_adObjs;
    std::vector<engine::Ref<engine::GameObject>> m_levelRequiredObjs;
    engine::Ref<engine::GameObject> m_objToScale;
    float m_maxScale = 1.25f;          // of the default scale, while highlighted
    float m_minScale = 1.f;
    float m_scaleSmoothTime = 0.1f;    // seconds
    engine::Ref<engine::Button> m_button;
    engine::Ref<engine::Text> m_textCostCoins;
    engine::Ref<engine::Text> m_textSkinName;
    engine::Ref<engine::Text> m_textLevelRequired;
    engine::Ref<engine::Text> m_textRVWatchCount;
    engine::Ref<engine::CanvasGroup> m_buyCanvasGroup;
    float m_cantBuyAlphaValue = 0.3f;
    engine::Ref<engine::GameObject> m_disableIfMaxRVIsOne;
    engine::Color m_textCostCoinsCannotBuyColor {1.f, 0.f, 0.f, 1.f};

    void Create(int index, const SkinData& skinData, std::function<void(UISkinElement&)> onClicked);

    int SkinIndex() const { return m_skinIndex; }
    const SkinData* Data() const { return m_skinData; }
    bool Unlocked() const { return m_unlocked; }
    void SetUnlocked(bool unlocked);
    bool Equipped() const { return m_equipped; }
    void SetEquipped(bool equipped);
    bool Selected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool ShowLevelRequired() const { return m_showLevelRequired; }
    void SetShowLevelRequired(bool show);
    bool RVactive() const { return m_rvActive; }
    void SetRVactive(bool active);

    void Update() override;

private:
    void RefreshWatchCount();

    int m_skinIndex = -1;
    const SkinData* m_skinData = nullptr;   // the skin table outlives every window
    float m_targetScaleFactor = 1.f;
    engine::Vector3 m_defaultScale {1.f};
    engine::Vector3 m_scaleVelocity {0.f};
    std::function<void(UISkinElement&)> m_onClicked;
    engine::Color m_costDefaultColor = engine::Color::White();
    bool m_unlocked = false;
    bool m_equipped = false;
    bool m_selected = false;
    bool m_showLevelRequired = false;
    bool m_rvActive = false;
    int m_shownWatchCount = -1;   // the watch text is made again only when the count moves
    engine::Subscription m_clicked;
};

}  // namespace game
