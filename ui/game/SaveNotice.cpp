/*
 * Mirrors the save manager's notice on a panel: Start follows the game's manager, or hides the
 * panel if there is none, and each change runs Show again.
 */
#include "ui/game/SaveNotice.h"

#include "engine/content/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "save/manager/SaveDataManager.h"

namespace game {

void SaveNotice::Describe(engine::Fields<SaveNotice>& f) {
    f("m_panel", &SaveNotice::m_panel)("m_text", &SaveNotice::m_text)("m_passingSeconds", &SaveNotice::m_passingSeconds);
}

void SaveNotice::Start() {
    if (GameManager* manager = GameManager::Instance()) {
        Follow(manager->SaveManager());
    } else if (engine::GameObject* panel = m_panel.Get()) {
        panel->SetActive(false);
    }
}

// The subscription's callback captures this component, so it must not outlive it.
void SaveNotice::OnDestroy() { m_changed.Reset(); }

void SaveNotice::Follow(SaveDataManager& save) {
    // Kept as a plain pointer that Show uses unchecked, so the manager must outlive the
    // subscription.
    m_save = &save;
    m_changed = save.OnNoticeChanged().Subscribe([this] { Show(); });
    Show();
}

void SaveNotice::Show() {
    // Stops the previous countdown first: with 8 s each, a notice replaced after 5 s would
    // otherwise vanish 3 s into the new one.
    StopRoutine(m_hide);
    const std::string& text = m_save->NoticeText();
    if (engine::Text* label = m_text.Get()) label->SetText(text);
    if (engine::GameObject* panel = m_panel.Get()) panel->SetActive(!text.empty());
    if (!text.empty() && !m_save->NoticeLasts()) m_hide = StartRoutine(HideAfter(m_passingSeconds));
}

engine::Routine SaveNotice::HideAfter(float seconds) {
    co_await engine::WaitRealtime(seconds);
    if (engine::GameObject* panel = m_panel.Get()) panel->SetActive(false);
}

}  // namespace game
