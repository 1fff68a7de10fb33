/*
 * Fills one skin's element from its table entry and then shows whatever state the window gives it.
 * Create has to come first: it stores the skin data, writes the fixed texts and puts the object
 * groups in their starting state. The setters then switch those groups on and off, while Update
 * polls the skin system for the watch count and for whether the skin can be bought. Selection is
 * just a flag, and Update turns it into a gradual change of scale.
 */
#include "ui/game/UISkinElement.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shared/NumberFormat.h"
#include "game/shared/SkinTable.h"
#include "game/skins/SkinSystem.h"

#include <limits>

namespace game {
namespace {

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool show) {
    for (const engine::Ref<engine::GameObject>& object : objects) {
        if (engine::GameObject* o = object.Get(); o && o->ActiveSelf() != show) o->SetActive(show);
    }
}

void ShowObject(const engine::Component* component, bool show) {
    if (component && component->GetGameObject().ActiveSelf() != show) component->GetGameObject().SetActive(show);
}

}  // namespace

void UISkinElement::Describe(engine::Fields<UISkinElement>& f) {
    using E = UISkinElement;
    f("m_skinIconImages", &E::m_skinIconImages)("m_equippedObjs", &E::m_equippedObjs)("m_lockObjs", &E::m_lockObjs)(
        "m_unlockedObjs", &E::m_unlockedObjs)("m_buyObjs", &E::m_buyObjs)("m_adObjs", &E::m_adObjs)(
        "m_levelRequiredObjs", &E::m_levelRequiredObjs)("m_objToScale", &E::m_objToScale)("m_maxScale", &E::m_maxScale)(
        "m_minScale", &E::m_minScale)("m_scaleSmoothTime", &E::m_scaleSmoothTime)("m_button", &E::m_button)(
        "m_textCostCoins", &E::m_textCostCoins)("m_textSkinName", &E::m_textSkinName)(
        "m_textLevelRequired", &E::m_textLevelRequired)("m_textRVWatchCount", &E::m_textRVWatchCount)(
        "m_buyCanvasGroup", &E::m_buyCanvasGroup)("m_cantBuyAlphaValue", &E::m_cantBuyAlphaValue)(
        "m_disableIfMaxRVIsOne", &E::m_disableIfMaxRVIsOne)("m_textCostCoinsCannotBuyColor",
                                                             &E::m_textCostCoinsCannotBuyColor);
}

void UISkinElement::Create(int index, const SkinData& skinData, std::function<void(UISkinElement&)> onClicked) {
    m_skinIndex = index;
    m_skinData = &skinData;
    m_onClicked = std::move(onClicked);
    for (const engine::Ref<engine::Image>& image : m_skinIconImages) {
        if (engine::Image* i = image.Get()) i->SetSprite(skinData.m_icon);
    }
    ShowAll(m_lockObjs, true);
    m_selected = false;
    // The current scale becomes the base that both scale factors multiply, so Create has to run
    // while the object still has its normal size.
    if (engine::GameObject* scaled = m_objToScale.Get()) m_defaultScale = scaled->GetTransform().LocalScale();
    if (engine::Button* button = m_button.Get()) {
        m_clicked = button->OnClick.Subscribe([this] {
            if (m_onClicked) m_onClicked(*this);
        });
    }
    if (engine::Text* cost = m_textCostCoins.Get()) {
        cost->SetText(FormatLongNumber(skinData.m_costCoins));
        ShowObject(cost, skinData.m_costCoins > 0);
        // Update swaps this text's colour each frame, so the original has to be kept here to
        // return to.
        m_costDefaultColor = cost->GetColor();
    }
    const SkinSystem* system = SkinSystem::Instance();
    if (engine::Text* level = m_textLevelRequired.Get()) {
        // The offset changes the shown number, not the requirement: 4 completed levels with an
        // offset of 1 read "LVL 5".
        const int offset = system ? system->m_requiredLevelOffset : 0;
        level->SetText("LVL " + std::to_string(skinData.m_requiredCompletedLevelCount + offset));
        ShowObject(level, skinData.m_requiredCompletedLevelCount > 0);
    }
    if (engine::Text* name = m_textSkinName.Get()) name->SetText(skinData.m_name);
    ShowAll(m_buyObjs, skinData.HasFlag(SkinFlags::BuyWithCoins));
    ShowAll(m_adObjs, skinData.HasFlag(SkinFlags::WatchRV));
    if (engine::GameObject* one = m_disableIfMaxRVIsOne.Get()) one->SetActive(skinData.GetRVWatchCount() != 1);
    m_targetScaleFactor = m_minScale;
}

void UISkinElement::SetUnlocked(bool unlocked) {
    // The buy objects are hidden on the change from locked to unlocked. Create alone shows them,
    // so setting the skin back to locked does not bring them back.
    if (unlocked && !m_unlocked) ShowAll(m_buyObjs, false);
    m_unlocked = unlocked;
    ShowAll(m_lockObjs, !unlocked);
    ShowAll(m_unlockedObjs, unlocked);
}

void UISkinElement::SetEquipped(bool equipped) {
    m_equipped = equipped;
    ShowAll(m_equippedObjs, equipped);
}

void UISkinElement::SetShowLevelRequired(bool show) {
    m_showLevelRequired = show;
    ShowAll(m_levelRequiredObjs, show);
}

void UISkinElement::SetRVactive(bool active) {
    m_rvActive = active;
    // The level lock takes precedence over the ad objects. It is read at the moment of this call,
    // so SetShowLevelRequired has to run before it.
    ShowAll(m_adObjs, active && !m_showLevelRequired);
}

void UISkinElement::RefreshWatchCount() {
    engine::Text* text = m_textRVWatchCount.Get();
    const SkinSystem* system = SkinSystem::Instance();
    if (!text || !system || !m_skinData) return;
    const int needed = m_skinData->GetRVWatchCount();
    ShowObject(text, needed != 0);
    const int watched = system->GetRVWatchCount(m_skinIndex);
    // The shown count starts at -1, so a first count of 0 out of 3 still differs and writes "0/3".
    // A skin that needs no ads has its text hidden above and stops here.
    if (watched == m_shownWatchCount || needed == 0) return;
    m_shownWatchCount = watched;
    text->SetText(std::to_string(watched) + "/" + std::to_string(needed));
}

void UISkinElement::Update() {
    if (!m_skinData) return;
    RefreshWatchCount();
    if (engine::GameObject* scaled = m_objToScale.Get()) {
        m_targetScaleFactor = m_selected ? m_maxScale : m_minScale;
        engine::Transform& t = scaled->GetTransform();
        // The velocity is kept in a member because SmoothDamp continues from it on the next frame.
        // With a default scale of 1 and the factor 1.25 the target is 1.25. Unscaled time keeps
        // the growth running when the game's time scale is zero.
        t.SetLocalScale(engine::SmoothDamp(t.LocalScale(), m_defaultScale * m_targetScaleFactor, m_scaleVelocity,
                                           m_scaleSmoothTime, std::numeric_limits<float>::infinity(),
                                           engine::Time::Current().UnscaledDeltaTime()));
    }
    const SkinSystem* system = SkinSystem::Instance();
    // Without a skin system the skin counts as not buyable, so the price takes the warning colour
    // and the buy group is dimmed.
    const bool canBuy = system && system->CanBuySkinWithCoins(m_skinIndex);
    if (engine::Text* cost = m_textCostCoins.Get()) cost->SetColor(canBuy ? m_costDefaultColor : m_textCostCoinsCannotBuyColor);
    if (engine::CanvasGroup* group = m_buyCanvasGroup.Get()) group->SetAlpha(canBuy ? 1.f : m_cantBuyAlphaValue);
}

}  // namespace game
