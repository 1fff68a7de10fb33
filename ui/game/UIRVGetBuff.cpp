/*
 * Runs one timed offer from Enable to Close. Enable looks up the buff's numbers and name and
 * starts the countdown; from then on Update advances the timer and hands over to Step, which
 * decides whether the offer still stands, writes the seconds and moves the window to the player's
 * place on the screen. The ad callbacks wired in Awake hold and release that same timer. The
 * endings meet in Close, which leaves the closing itself to the UI manager.
 */
#include "ui/game/UIRVGetBuff.h"

#include "ads/GameRewardedAdButton.h"
#include "engine/content/Fields.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/characters/BuffTrigger.h"
#include "game/characters/CharacterStatus.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerData.h"
#include "game/flow/LevelManager.h"
#include "ui/framework/UIManager.h"

namespace game {

void UIRVGetBuff::Describe(engine::Fields<UIRVGetBuff>& f) {
    DescribeWindow(f);
    f("m_rvButtonGetBuff", &UIRVGetBuff::m_rvButtonGetBuff)("m_textTimeLeft", &UIRVGetBuff::m_textTimeLeft)(
        "m_textBuffName", &UIRVGetBuff::m_textBuffName)("m_buttonClose", &UIRVGetBuff::m_buttonClose);
}

void UIRVGetBuff::Awake() {
    UIWindow::Awake();
    // Step places the window through this, so Awake has to come before Enable for the first
    // placement to work.
    m_transform = GetComponent<engine::RectTransform>();
    if (GameRewardedAdButton* button = m_rvButtonGetBuff.Get()) {
        button->Create([this] { OnAdClicked(); }, [this](bool watched) { OnAdClosed(watched); });
    }
    if (engine::Button* close = m_buttonClose.Get()) m_closeClicked = close->OnClick.Subscribe([this] { Close(); });
}

void UIRVGetBuff::Enable(BuffType buffType) {
    m_buffType = buffType;
    const GameManagerData* tuning = GameManager::Data();
    const auto index = static_cast<size_t>(buffType);
    // Cleared first, so an offer whose pickup can't be found doesn't carry the numbers of an
    // earlier one.
    m_buffData = {};
    // The buff type is the position in both the prefab list and the name list, so their order must
    // follow the enum.
    if (tuning && index < tuning->m_buffTriggerPrefabs.size() && tuning->m_buffTriggerPrefabs[index]) {
        // The numbers are read from the pickup's template without creating a pickup, so the ad
        // grants what the pickup holds.
        if (const auto* pickup = UITemplateCheck::FindOnNode<BuffTrigger>(*tuning->m_buffTriggerPrefabs[index], 0)) {
            m_buffData = pickup->m_buffData;
        }
    }
    if (engine::Text* name = m_textBuffName.Get(); name && tuning && index < tuning->m_buffNames.size()) {
        name->SetText(tuning->m_buffNames[index]);
    }
    m_camera = engine::Camera::Main();
    m_timer.Start(tuning ? tuning->m_rvGetBuffWindowDuration : 10.f);
    m_shownSeconds = -1;
    // Run at once, so the text and the position are right before the first Update.
    Step();
}

void UIRVGetBuff::Update() {
    UIWindow::Update();
    if (IsClosing()) return;
    m_timer.UpdateUnscaled();
    Step();
}

void UIRVGetBuff::Step() {
    const LevelManager* level = LevelManager::Instance();
    const engine::GameObject* player = level ? level->Player() : nullptr;
    if (!player) return;
    if (level->State() != LevelState::Playing || m_timer.Elapsed()) {
        m_timer.Stop();
        Close();
        return;
    }
    // The fraction is cut off: 9.7 s left reads 9, and the last second reads 0.
    const int seconds = static_cast<int>(m_timer.TimeLeft());
    if (engine::Text* text = m_textTimeLeft.Get(); text && seconds != m_shownSeconds) {
        text->SetText(std::to_string(seconds));
        m_shownSeconds = seconds;
    }
    const GameManagerData* tuning = GameManager::Data();
    const engine::Camera* camera = m_camera.Get();
    engine::RectTransform* rect = m_transform.Get();
    if (!camera || !rect) return;
    const float raise = tuning ? tuning->m_rvGetBuffWindowOffsetWorldSpace : 0.f;
    const engine::Vector3 screen =
        camera->WorldToScreenPoint(player->GetTransform().Position() + engine::Vector3(0.f, raise, 0.f));
    // A point behind the camera has no meaningful screen place, so the window stays where it was.
    if (screen.z > 0.f) rect->MoveToScreenPoint({screen.x, screen.y});
}

void UIRVGetBuff::OnAdClicked() {
    // With 3 s left, an ad that is not watched to the end returns the player to an offer of 8 s.
    m_timer.AddTime(kAdExtraTime);
    m_timer.Pause();
}

void UIRVGetBuff::OnAdClosed(bool watched) {
    // Released before the early return, or an ad broken off would leave the offer on screen with
    // its countdown held.
    m_timer.Unpause();
    const LevelManager* level = LevelManager::Instance();
    // Looked up again, since the player may have gone while the ad ran.
    engine::GameObject* player = level ? level->Player() : nullptr;
    if (!watched || !player) return;
    if (CharacterStatus* status = player->GetComponent<CharacterStatus>()) status->SetBuff(m_buffType, m_buffData);
    Close();
}

void UIRVGetBuff::Close() {
    UIManager* manager = UIManager::InstanceBase();
    if (manager && IsActiveAndEnabled() && !IsClosing()) manager->CloseUIElement(this);
}

std::string UIRVGetBuff::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    return UITemplateCheck::FirstUnset({{"m_rvButtonGetBuff", UITemplateCheck::IsSet(m_rvButtonGetBuff)},
                                        {"m_textTimeLeft", UITemplateCheck::IsSet(m_textTimeLeft)},
                                        {"m_textBuffName", UITemplateCheck::IsSet(m_textBuffName)}});
}

}  // namespace game
