/*
 * Keeps the two class-wide events as function-local statics, built on first use. Building one also
 * registers a process-state reset that clears its subscribers.
 */
#include "game/shared/ICharacterStatus.h"

#include "engine/scene/ProcessState.h"

namespace game {

engine::Event<ICharacterStatus&, int, bool>& ICharacterStatus::OnCharDamageTaken() {
    static engine::Event<ICharacterStatus&, int, bool> event = [] {
        // The reset calls the accessor again, so it may run only after this initializer has
        // finished.
        engine::ProcessState::AddReset([] { OnCharDamageTaken().Clear(); });
        return engine::Event<ICharacterStatus&, int, bool>();
    }();
    return event;
}

engine::Event<>& ICharacterStatus::OnEnemyDeath() {
    static engine::Event<> event = [] {
        engine::ProcessState::AddReset([] { OnEnemyDeath().Clear(); });
        return engine::Event<>();
    }();
    return event;
}

}  // namespace game
