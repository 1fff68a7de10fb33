/*
 * Spins three reels of two slots each and brings them to rest one by one. Awake measures the reel
 * from its images and builds the slots, so it has to run before StartSpinning, which each enabling
 * of the window calls. From then on Update feeds real time to Spin, which moves the slots, settles
 * those of a stopping reel and starts the next reel's stop. A slot goes from Spinning through
 * Stopping to Stopped; once all have stopped the buttons appear, and PickSlot offers the centred
 * item to the derived class.
 */
#include "ui/framework/UISlotMachine.h"

#include "core/Realtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITemplateCheck.h"

#include <cmath>
#include <limits>

namespace game {
namespace {
// An image resting in an outer row is thus not yet past the end: rows at 150 and -150 give ends at
// 152 and -152.
constexpr float kLineMargin = 2.f;           // the reel's ends lie this far beyond its outer rows
constexpr float kOnCenterTolerance = 0.01f;

float AnchoredY(const engine::Ref<engine::Image>& image) {
    return engine::RectTransform::Require(image->GetGameObject()).AnchoredPosition().y;
}
}  // namespace

void UISlotMachine::Awake() {
    UIWindow::Awake();
    if (!m_topImages[0] || !m_slotImages[0] || !m_bottomImages[0]) return;   // the template check names what is missing
    m_topPositionY = AnchoredY(m_topImages[0]) + kLineMargin;
    m_centerPositionY = AnchoredY(m_slotImages[0]);
    m_bottomPositionY = AnchoredY(m_bottomImages[0]) - kLineMargin;
    // The centre slots come first, then the entering ones, so reel i owns entries i and i + 3.
    m_slots.reserve(2 * kReelCount);
    for (int i = 0; i < kReelCount; ++i) m_slots.emplace_back(*m_slotImages[i], i);
    const auto& entering = m_reverse ? m_bottomImages : m_topImages;
    const auto& unused = m_reverse ? m_topImages : m_bottomImages;
    for (int i = 0; i < kReelCount; ++i) {
        m_slots.emplace_back(*entering[i], i);
        // The hidden row is not animated, but its position was still needed above for the reel's
        // other end.
        unused[i]->GetGameObject().SetActive(false);
    }
    for (int i = 0; i < kReelCount; ++i) {
        if (engine::Button* button = m_slotButtons[i].Get()) m_picks[i] = button->OnClick.Subscribe([this, i] { PickSlot(i); });
    }
    SetButtonsVisible(false);
}

void UISlotMachine::OnEnable() {
    UIWindow::OnEnable();
    StartSpinning();
}

void UISlotMachine::StartSpinning() {
    m_state = State::Spinning;
    m_timer.Start(m_duration, true);
    // An earlier spin can leave this sequence unfinished, as Spin is no longer called once the
    // last slot has stopped.
    m_slotStopTimer.Stop();
    m_slotStopColumn = -1;
    for (Slot& slot : m_slots) {
        slot.SetItem(GetRandomSlotItem());
        slot.State = SlotState::Spinning;
        slot.StopAtCenter = false;
    }
    SetButtonsVisible(false);
    // Taken afresh, so that time spent disabled does not become one huge first step.
    m_lastRealTime = RealtimeSinceStartup();
}

void UISlotMachine::Update() {
    UIWindow::Update();
    if (m_state != State::Spinning) return;
    const double now = RealtimeSinceStartup();
    Spin(static_cast<float>(now - m_lastRealTime));
    m_lastRealTime = now;
}

// The order counts: slots move first, so that StopSlot can compare the positions before and after
// this step. A reel told to stop further down settles in the next call at the earliest.
void UISlotMachine::Spin(float deltaTime) {
    const float deltaY = (m_reverse ? 1.f : -1.f) * m_speed * deltaTime;
    for (Slot& slot : m_slots) {
        if (slot.State != SlotState::Stopped) MoveSlot(slot, deltaY);
    }
    for (Slot& slot : m_slots) {
        if (slot.State == SlotState::Stopping) StopSlot(slot);
    }

    m_timer.UpdateRealTime();
    if (m_timer.Elapsed()) {
        // Stopped so that the marking and the first reel's stop happen once per spin.
        m_timer.Stop();
        MarkCenterStops();
        SetReelStopping(0);
    }
    m_slotStopTimer.UpdateRealTime();
    // Both conditions are needed: the delay runs from the order to stop, and a reel still on its
    // way to the centre holds up the next one. With the default values the reels get their orders
    // at 1.5, 2.0 and 2.5 s at the earliest.
    if (m_slotStopTimer.Elapsed() && m_slotStopColumn >= 0 && ReelStopped(m_slotStopColumn)) {
        if (m_slotStopColumn + 1 < kReelCount) {
            SetReelStopping(m_slotStopColumn + 1);
        } else {
            m_slotStopTimer.Stop();
            m_slotStopColumn = -1;
        }
    }
    if (AllSlotsStopped()) {
        m_state = State::Stopped;
        SetButtonsVisible(true);
    }
}

void UISlotMachine::MoveSlot(Slot& slot, float deltaY) {
    slot.Move(deltaY);
    const float y = slot.PositionY();
    if (y > m_topPositionY) {
        // Any overshoot is dropped: the slot lands exactly on the other end, however far it went
        // past this one. Its item changes only here, at the end of the reel.
        slot.JumpTo(m_bottomPositionY);
    } else if (y < m_bottomPositionY) {
        slot.JumpTo(m_topPositionY);
    } else {
        return;
    }
    slot.SetItem(GetRandomSlotItem());
}

void UISlotMachine::StopSlot(Slot& slot) {
    if (slot.StopAtCenter) {
        const float before = slot.LastPositionY() - m_centerPositionY;
        const float after = slot.PositionY() - m_centerPositionY;
        // The start must lie strictly before the line. Moving down, a step from 12 to -21 crosses
        // and is pulled back to 0; a slot that starts exactly on the line has to go round once
        // more.
        const bool crossed = m_reverse ? (before < 0.f && after >= 0.f) : (before > 0.f && after <= 0.f);
        if (!crossed) return;
        slot.JumpTo(m_centerPositionY);
        slot.State = SlotState::Stopped;
        // Reached only by the marked slot, so it is called once per reel in a spin.
        OnSlotStopped();
        return;
    }
    // The unmarked slot keeps moving until its partner rests on the centre line; stopping earlier
    // could leave it in view beside the result.
    if (!ReelHasSlotOnCenter(slot.ColumnIndex())) return;
    // Out of sight at the reel's end on its own side of the centre.
    slot.JumpTo(slot.PositionY() >= m_centerPositionY ? m_topPositionY : m_bottomPositionY);
    slot.State = SlotState::Stopped;
}

// All reels are marked together when free spinning ends. On the later reels the marked slot may
// still go round and draw new items before its turn, so the mark does not fix the result.
void UISlotMachine::MarkCenterStops() {
    // Per reel the slot that reaches the centre line next: the nearest of those still before it in the
    // direction of motion, or the nearest of all when none is.
    for (int column = 0; column < kReelCount; ++column) {
        Slot* approaching = nullptr;
        Slot* nearest = nullptr;
        for (Slot& slot : m_slots) {
            if (slot.ColumnIndex() != column) continue;
            const float offset = slot.PositionY() - m_centerPositionY;
            const float distance = std::abs(offset);
            if (!nearest || distance < std::abs(nearest->PositionY() - m_centerPositionY)) nearest = &slot;
            const bool before = m_reverse ? offset < 0.f : offset > 0.f;
            if (before && (!approaching || distance < std::abs(approaching->PositionY() - m_centerPositionY))) {
                approaching = &slot;
            }
        }
        if (Slot* chosen = approaching ? approaching : nearest) chosen->StopAtCenter = true;
    }
}

void UISlotMachine::SetReelStopping(int columnIndex) {
    for (Slot& slot : m_slots) {
        if (slot.ColumnIndex() == columnIndex) slot.State = SlotState::Stopping;
    }
    m_slotStopColumn = columnIndex;
    m_slotStopTimer.Start(m_slotStopDelay, true);
}

bool UISlotMachine::ReelStopped(int columnIndex) const {
    for (const Slot& slot : m_slots) {
        if (slot.ColumnIndex() == columnIndex && slot.State != SlotState::Stopped) return false;
    }
    return true;
}

bool UISlotMachine::AllSlotsStopped() const {
    for (const Slot& slot : m_slots) {
        if (slot.State != SlotState::Stopped) return false;
    }
    // Without slots the answer is false; otherwise a machine whose Awake gave up early would show
    // its buttons at once.
    return !m_slots.empty();
}

bool UISlotMachine::ReelHasSlotOnCenter(int columnIndex) const {
    for (const Slot& slot : m_slots) {
        if (slot.ColumnIndex() == columnIndex && slot.State == SlotState::Stopped &&
            std::abs(slot.PositionY() - m_centerPositionY) <= kOnCenterTolerance) {
            return true;
        }
    }
    return false;
}

const Slot* UISlotMachine::NearestToCenter(int columnIndex) const {
    const Slot* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Slot& slot : m_slots) {
        const float distance = std::abs(slot.PositionY() - m_centerPositionY);
        if (slot.ColumnIndex() == columnIndex && distance < best) {
            nearest = &slot;
            best = distance;
        }
    }
    return nearest;
}

const ISlotItem* UISlotMachine::GetResultSlot(int columnIndex) const {
    // A column that does not exist passes this test, having no slot that still moves, and then
    // yields null because no nearest slot is found.
    if (!ReelStopped(columnIndex)) return nullptr;
    const Slot* slot = NearestToCenter(columnIndex);
    return slot ? slot->Item() : nullptr;
}

void UISlotMachine::PickSlot(int columnIndex) {
    if (m_state != State::Stopped) return;
    const Slot* slot = NearestToCenter(columnIndex);
    // A refused pick leaves the state at Stopped, so the player can choose again. After an
    // accepted one, further picks are ignored until the next spin.
    if (!slot || !slot->Item() || !ChooseSlotItem(*slot->Item())) return;
    m_state = State::ChosenBuff;
    if (UIManager* manager = UIManager::InstanceBase()) manager->CloseUIElement(this);
}

void UISlotMachine::SetButtonsVisible(bool visible) {
    for (const engine::Ref<engine::Button>& button : m_slotButtons) {
        if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(visible);
    }
}

std::string UISlotMachine::TemplateProblem(const engine::Template& source, int node) const {
    if (std::string problem = UIWindow::TemplateProblem(source, node); !problem.empty()) return problem;
    for (int i = 0; i < kReelCount; ++i) {
        if (!UITemplateCheck::IsSet(m_topImages[i]) || !UITemplateCheck::IsSet(m_slotImages[i]) ||
            !UITemplateCheck::IsSet(m_bottomImages[i]) || !UITemplateCheck::IsSet(m_slotButtons[i])) {
            return "every reel needs its m_topImages, m_slotImages, m_bottomImages and m_slotButtons entry";
        }
    }
    // A negative speed would move the slots against the direction that the crossing test assumes.
    // The negated comparison also rejects a duration that is not a number.
    if (m_speed < 0.f || !(m_duration > 0.f)) return "m_speed must not be negative and m_duration must be above 0";
    return {};
}

}  // namespace game
