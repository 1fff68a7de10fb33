#pragma once
// A window of three reels: their icons spin for m_duration seconds of real time, then the reels stop one after
// the other at the centre line, m_slotStopDelay apart at the least, and a button under each reel picks that
// reel's centred item. A derived window supplies the items (GetRandomSlotItem) and decides what a pick does
// (ChooseSlotItem: true closes the window through the window manager).
//
// Each reel has two slots: its centre image and its top image (its bottom image with m_reverse, where the reels
// move up); the images of the other row are hidden. A slot that leaves the reel past one end comes back at the
// other with a new random item.

#include "core/Timer.h"
#include "engine/content/FieldsFwd.h"
#include "engine/scene/Ref.h"
#include "engine/time/Event.h"
#include "ui/framework/ISlotItem.h"
#include "ui/framework/Slot.h"
#include "ui/framework/UIWindow.h"

#include <array>
#include <vector>

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class UISlotMachine : public UIWindow {
public:
    enum class State : int32_t { Spinning = 0, Stopped = 1, ChosenBuff = 2 };
    using Slot = game::Slot;
    static constexpr int kReelCount = 3;

    template <class T> static void DescribeSlotMachine(engine::Fields<T>& f) {
        DescribeWindow(f);
        f("m_speed", &UISlotMachine::m_speed)("m_reverse", &UISlotMachine::m_reverse)(
            "m_duration", &UISlotMachine::m_duration)("m_slotStopDelay", &UISlotMachine::m_slotStopDelay)(
            "m_topImages", &UISlotMachine::m_topImages)("m_slotImages", &UISlotMachine::m_slotImages)(
            "m_bottomImages", &UISlotMachine::m_bottomImages)("m_slotButtons", &UISlotMachine::m_slotButtons);
    }
    float m_speed = 2000.f;          // canvas units per second, not negative
    bool m_reverse = false;          // the reels move up
    float m_duration = 1.5f;         // seconds of free spinning, above 0
    float m_slotStopDelay = 0.5f;    // seconds between the stops of two reels
    std::array<engine::Ref<engine::Image>, kReelCount> m_topImages;
    std::array<engine::Ref<engine::Image>, kReelCount> m_slotImages;     // the centre row
    std::array<engine::Ref<engine::Image>, kReelCount> m_bottomImages;
    std::array<engine::Ref<engine::Button>, kReelCount> m_slotButtons;   // button i picks on reel i

    State GetState() const { return m_state; }
    const std::vector<Slot>& GetCurrentSlots() const { return m_slots; }
    // The item centred on a reel once all its slots have stopped, else null.
    const ISlotItem* GetResultSlot(int columnIndex) const;
    bool AllSlotsStopped() const;
    // Spins every reel afresh with new random items (each time the window is enabled).
    virtual void StartSpinning();
    // A pick on a reel while stopped.
    void PickSlot(int columnIndex);

    float TopPositionY() const { return m_topPositionY; }
    float CenterPositionY() const { return m_centerPositionY; }
    float BottomPositionY() const { return m_bottomPositionY; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    std::string TemplateProblem(const engine::Template& source, int node) const override;

protected:
    virtual const ISlotItem* GetRandomSlotItem() = 0;
    // True when the pick is taken; the machine then closes.
    virtual bool ChooseSlotItem(const ISlotItem& item) = 0;
    virtual void OnSlotStopped() {}

private:
    void Spin(float deltaTime);
    void MoveSlot(Slot& slot, float deltaY);
    void StopSlot(Slot& slot);
    void MarkCenterStops();
    void SetReelStopping(int columnIndex);
    bool ReelStopped(int columnIndex) const;
    bool ReelHasSlotOnCenter(int columnIndex) const;
    const Slot* NearestToCenter(int columnIndex) const;
    void SetButtonsVisible(bool visible);

    std::vector<Slot> m_slots;
    float m_topPositionY = 0, m_centerPositionY = 0, m_bottomPositionY = 0;
    State m_state = State::Spinning;
    Timer m_timer;           // free spinning, on real time
    Timer m_slotStopTimer;   // between reel stops, on real time
    int m_slotStopColumn = -1;   // the reel stopping now; -1 before the first and after the last
    double m_lastRealTime = 0;
    std::array<engine::Subscription, kReelCount> m_picks;
};

}  // namespace game
