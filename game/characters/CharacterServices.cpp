/*
 * Keeps one process-wide set of source functions and forwards each query to the matching one.
 * Results are not cached, so each call asks the source again and sees the game's present state.
 */
#include "game/characters/CharacterServices.h"

#include "engine/scene/ProcessState.h"

namespace game {
namespace {

CharacterServices::Sources& Current() {
    static CharacterServices::Sources sources = [] {
        // Registered once, on first use. The callback enters Current() again, which is allowed
        // only after this initialiser has finished, so it must not run during registration.
        engine::ProcessState::AddReset([] { Current() = {}; });
        return CharacterServices::Sources();
    }();
    return sources;
}

}  // namespace

// Replaces the whole set: a source left empty in the argument becomes unset even if it was set
// before.
void CharacterServices::SetSources(Sources sources) { Current() = std::move(sources); }

std::optional<CharacterTuning> CharacterServices::Tuning() {
    const Sources& s = Current();
    // Calling an empty std::function would throw, hence the test first.
    return s.tuning ? s.tuning() : std::nullopt;
}

CharacterTuning CharacterServices::TuningOrDefaults() { return Tuning().value_or(CharacterTuning{}); }

SaveData* CharacterServices::SaveRecord() {
    const Sources& s = Current();
    return s.saveRecord ? s.saveRecord() : nullptr;
}

std::optional<CharacterLevel> CharacterServices::Level() {
    const Sources& s = Current();
    return s.level ? s.level() : std::nullopt;
}

ICharacterHud* CharacterServices::Hud() {
    const Sources& s = Current();
    return s.hud ? s.hud() : nullptr;
}

}  // namespace game
