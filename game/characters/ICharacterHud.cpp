#include "game/characters/ICharacterHud.h"

#include "engine/scene/ProcessState.h"

namespace game {
namespace {

engine::Ref<ICharacterHud>& Registered() {
    static engine::Ref<ICharacterHud> hud = [] {
        engine::ProcessState::AddReset([] { Registered().Reset(); });
        return engine::Ref<ICharacterHud>();
    }();
    return hud;
}

}  // namespace

ICharacterHud* ICharacterHud::Instance() { return Registered().Get(); }

void ICharacterHud::Register(ICharacterHud& hud) { Registered() = engine::Ref<ICharacterHud>(&hud); }

void ICharacterHud::Unregister(ICharacterHud& hud) {
    if (Registered().Get() == &hud) Registered().Reset();
}

}  // namespace game
