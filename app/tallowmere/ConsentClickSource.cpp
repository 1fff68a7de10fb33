/*
 * Each Collect moves one tap along: find the button, let it settle, press, release a frame later,
 * then look again. The answer counts as given only when the button is gone after a press; until
 * then the press is repeated. Only then does StepAside give up the inner source.
 */
#include "app/tallowmere/ConsentClickSource.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIConsentWindow.h"

namespace game {
namespace {

const engine::RectTransform* OpenButton(bool accept) {
    engine::World* world = engine::World::CurrentOrNull();
    const UIConsentWindow* window = world ? world->FindObjectOfType<UIConsentWindow>() : nullptr;
    if (!window) return nullptr;
    const engine::Button* button = accept ? window->m_buttonAccept.Get() : window->m_buttonDecline.Get();
    if (!button || !button->IsActiveAndEnabled()) return nullptr;
    return button->GetComponent<engine::RectTransform>();
}

}  // namespace

std::unique_ptr<engine::InputSource> ConsentClickSource::StepAside() {
    return m_answered ? std::move(m_inner) : nullptr;
}

void ConsentClickSource::Collect(int frame, std::vector<engine::InputEvent>& out) {
    if (m_inner) m_inner->Collect(frame, out);
    if (m_answered) return;
    // The release comes before the look for the button, so the finger lifts even if the press
    // already closed the window.
    if (m_releaseAt == frame) {
        out.push_back({engine::InputEvent::Type::PointerUp, m_tapPosition});
        m_releaseAt = -1;
        return;
    }
    if (m_seenSince < 0 && frame % kLookEvery != 0) return;
    const engine::RectTransform* button = OpenButton(m_accept);
    if (!button) {
        // Without an earlier press a missing button only restarts the settling wait.
        m_answered = m_tapped;
        m_seenSince = -1;
        return;
    }
    if (m_seenSince < 0) {
        m_seenSince = frame;
        m_nextTapAt = frame + kSettleFrames;
    }
    // A button first seen at frame 45 is pressed at 75, released at 76 and, if still there,
    // pressed again at 135.
    if (frame < m_nextTapAt || m_releaseAt >= 0) return;
    const engine::UIRect rect = button->ScreenRect();
    m_tapPosition = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    engine::Log::Info("Consent dialog: scripted tap on \"{}\" at ({:.0f}, {:.0f})", m_accept ? "accept" : "decline",
                      m_tapPosition.x, m_tapPosition.y);
    out.push_back({engine::InputEvent::Type::PointerDown, m_tapPosition});
    m_releaseAt = frame + 1;
    m_nextTapAt = frame + kRetryFrames;
    m_tapped = true;
}

}  // namespace game
