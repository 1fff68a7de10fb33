#pragma once
// Gold for the time the game was closed. At start-up it works out, once, what the time since the last save is
// worth; in the next frame it runs, it opens the offer window with that amount, which the player claims as it is
// or multiplied by watching a rewarded ad. A clock set backwards, a record never saved and a short absence pay
// nothing.

#include "engine/content/FieldsFwd.h"
#include "engine/scene/Component.h"
#include "game/flow/GameServices.h"
#include "game/shared/NumberFormat.h"

#include <optional>

namespace game {

class IdleGold final : public engine::Component, public IIdleGold {
public:
    static void Describe(engine::Fields<IdleGold>& f);
    int m_goldPerOfflineHour = 30;
    int m_rvMultiplier = 3;       // the offer's ad multiplies the gold by this
    int m_minTimeMinutes = 5;     // an absence shorter than this pays nothing

    // IIdleGold
    void Create() override;

    // The gold an absence of `span` pays: minutes × the rate per minute (single precision), truncated toward zero
    // and held within 32 bits; none below one gold or below the minimum time.
    static std::optional<int> GoldFor(TimeSpan span, int goldPerOfflineHour, int minTimeMinutes);
    // Pays a claimed amount to the player, as a pick-up would be, and saves.
    static void Pay(int gold);

    bool IsPending() const { return m_pending; }
    int PendingGold() const { return m_pendingGold; }
    TimeSpan PendingTimePassed() const { return m_pendingTimePassed; }

    void Update() override;

private:
    bool m_pending = false;
    int m_pendingGold = 0;
    TimeSpan m_pendingTimePassed {0};
};

}  // namespace game
