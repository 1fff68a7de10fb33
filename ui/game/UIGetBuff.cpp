/*
 * Fills the offer window for one buff and carries that offer through to the grant. Enable stores
 * the type, data and callback and must run before the ad can report; OnAdClosed then sets the buff
 * on the player, runs the callback and closes. The close button, Hide and a watched ad all pass
 * through Close, and the cleanup sits in StartClose. The duration text is built by free functions
 * that need no window, which lets them be tested alone.
 */
#include "ui/game/UIGetBuff.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Replaces one placeholder only; the 3 is the length of "{0}". A format without it comes back
// unchanged.
std::string ReplaceFirstArgument(const std::string& format, const std::string& value) {
    std::string text = format;
    if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    return text;
}

// 30 -> "30", 1.5 -> "1.5".
std::string ShortNumber(float value) {
    // Rounds to one decimal, and %g then drops a trailing ".0". For 100 seconds the caller passes
    // 1.6667 minutes: times 10 is 16.667, rounded 17, shown as "1.7".
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", std::round(value * 10.f) / 10.f);
    return buffer;
}

}  // namespace

std::string FormatBuffDuration(float seconds, const std::string& formatSec, const std::string& formatMin) {
    // The comparison is strict, so 60 stays "60" in the seconds format while 90 becomes "1.5" in
    // the minutes format.
    if (seconds > 60.f) return ReplaceFirstArgument(formatMin, ShortNumber(seconds / 60.f));
    return ReplaceFirstArgument(formatSec, ShortNumber(seconds));
}

void UIGetBuff::Describe(engine::Fields<UIGetBuff>& f) {
    DescribeWindow(f);
    f("m_rvButtonGetBuff", &UIGetBuff::m_rvButtonGetBuff)("m_buttonClose", &UIGetBuff::m_buttonClose)(
        "m_imageBuffIcon", &UIGetBuff::m_imageBuffIcon)("m_durationStringFormatSec", &UIGetBuff::m_durationStringFormatSec)(
        "m_durationStringFormatMin", &UIGetBuff::m_durationStringFormatMin)("m_buffDuration", &UIGetBuff::m_buffDuration)(
        "m_titleText", &UIGetBuff::m_titleText)("m_titleStrings", &UIGetBuff::m_titleStrings);
}

void UIGetBuff::Awake() {
    UIWindow::Awake();
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { Close(); });
}

void UIGetBuff::Enable(BuffType type, const BuffData& data, const std::string& rvPlacementName,
                       std::function<void()> onBuffReceived) {
    m_buffType = type;
    m_buffData = data;
    m_onBuffReceived = std::move(onBuffReceived);
    if (GameRewardedAdButton* button = m_rvButtonGetBuff.Get()) {
        button->Create([] {}, [this](bool watched) { OnAdClosed(watched); });
        button->placement = rvPlacementName;
    }
    // The type doubles as an index into both the icons and the titles. Each use checks the size
    // first, so a type past the end leaves the widget as it was.
    const auto index = static_cast<size_t>(type);
    const GameManagerData* tuning = GameManager::Data();
    engine::Image* icon = m_imageBuffIcon.Get();
    if (icon && tuning && index < tuning->m_buffIcons.size()) icon->SetSprite(tuning->m_buffIcons[index]);
    if (engine::Text* duration = m_buffDuration.Get()) {
        duration->SetText(FormatBuffDuration(data.timeLeft, m_durationStringFormatSec, m_durationStringFormatMin));
    }
    if (engine::Text* title = m_titleText.Get(); title && index < m_titleStrings.size()) {
        title->SetText(m_titleStrings[index]);
    }
}

bool UIGetBuff::IsOpenAndEnabled() const { return IsActiveAndEnabled() && !IsClosing(); }

void UIGetBuff::OnAdClosed(bool watched) {
    if (!watched) return;
    const LevelManager* level = LevelManager::Instance();
    engine::GameObject* player = level ? level->Player() : nullptr;
    // The buff is set before the pick-up is told, so the callback already finds it on the player.
    if (CharacterStatus* status = player ? player->GetComponent<CharacterStatus>() : nullptr) {
        status->SetBuff(m_buffType, m_buffData);
    }
    // The pick-up's callback may destroy the pick-up, never this window.
    if (const std::function<void()> received = std::move(m_onBuffReceived)) received();
    // Closing comes last because StartClose empties m_onBuffReceived. The callback was moved into
    // a local first, so it stays alive while it runs whatever happens to the member.
    Close();
}

void UIGetBuff::Close() {
    UIManager* manager = UIManager::InstanceBase();
    // Does nothing on a window that is inactive or already closing, so Close may be called
    // repeatedly.
    if (manager && IsActiveAndEnabled() && !IsClosing()) manager->DeactivateUIElement(this);
}

void UIGetBuff::StartClose(FinalAction finalAction) {
    // The cleanup belongs to the call that begins the closing; a repeated call must not ask for a
    // second interstitial. The base class still receives every finalAction.
    if (!IsClosing()) {
        if (GameRewardedAdButton* button = m_rvButtonGetBuff.Get()) button->Destroy();
        m_onBuffReceived = nullptr;
        if (IAdPacing* pacing = GameManager::AdPacing()) pacing->ShowNowOrNever("inter_window_closed_buff");
    }
    UIWindow::StartClose(finalAction);
}

std::string UIGetBuff::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    if (std::string problem = UITemplateCheck::FirstUnset({{"m_rvButtonGetBuff", UITemplateCheck::IsSet(m_rvButtonGetBuff)},
                                                           {"m_buttonClose", UITemplateCheck::IsSet(m_buttonClose)},
                                                           {"m_imageBuffIcon", UITemplateCheck::IsSet(m_imageBuffIcon)},
                                                           {"m_buffDuration", UITemplateCheck::IsSet(m_buffDuration)}});
        !problem.empty()) {
        return problem;
    }
    // Titles matter only when there is a text to show them. Enable picks them by buff type, so a
    // list of another length would leave types without a title or hold titles without a type.
    if (UITemplateCheck::IsSet(m_titleText) && m_titleStrings.size() != static_cast<size_t>(kBuffTypeCount)) {
        return "m_titleStrings needs one title per buff type (" + std::to_string(kBuffTypeCount) + "), has " +
               std::to_string(m_titleStrings.size());
    }
    return {};
}

}  // namespace game
