/*
 * Create fills the display, starts the timer and takes the pause; Update runs the timer down and
 * asks the UI manager to close the pop-up, and StartClose gives the pause back.
 */
#include "ui/game/UIRewardReceived.h"

#include "core/TimeScaleManager.h"
#include "engine/content/Fields.h"
#include "ui/framework/UIManager.h"
#include "ui/game/UIRewardDisplay.h"

namespace game {

void UIRewardReceived::Describe(engine::Fields<UIRewardReceived>& f) {
    f("m_rewardDisplay", &UIRewardReceived::m_rewardDisplay)("m_closeTime", &UIRewardReceived::m_closeTime);
}

void UIRewardReceived::Create(const Reward& reward) {
    if (UIRewardDisplay* display = m_rewardDisplay.Get()) display->SetData(reward);
    m_closeTimer.Start(m_closeTime);
    // A second Create while the pop-up is open shows the new reward and restarts the time, but
    // takes no second pause, since StartClose releases one.
    if (!m_paused) TimeScaleManager::Pause();
    m_paused = true;
}

void UIRewardReceived::Update() {
    if (m_closeTimer.State() != TimerState::Running) return;
    m_closeTimer.UpdateUnscaled();
    if (!m_closeTimer.Elapsed()) return;
    m_closeTimer.Stop();
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

void UIRewardReceived::StartClose(FinalAction finalAction) {
    if (m_paused) {
        m_paused = false;
        TimeScaleManager::Unpause();
    }
    UIElement::StartClose(finalAction);
}

std::string UIRewardReceived::TemplateProblem(const engine::Template&, int) const {
    // Written as a negation so that NaN is refused too; a plain test for less than 0 would let it
    // through.
    if (!(m_closeTime >= 0)) return "m_closeTime must be a number of seconds, 0 or more";
    return UITemplateCheck::FirstUnset({{"m_rewardDisplay", UITemplateCheck::IsSet(m_rewardDisplay)}});
}

}  // namespace game
