#include "game/shared/IExperienceBar.h"

#include "engine/scene/ProcessState.h"

namespace game {
namespace {

engine::Ref<IExperienceBar>& Registered() {
    static engine::Ref<IExperienceBar> bar = [] {
        engine::ProcessState::AddReset([] { Registered().Reset(); });
        return engine::Ref<IExperienceBar>();
    }();
    return bar;
}

}  // namespace

IExperienceBar* IExperienceBar::Current() { return Registered().Get(); }

void IExperienceBar::Register(IExperienceBar& bar) { Registered() = engine::Ref<IExperienceBar>(&bar); }

void IExperienceBar::Unregister(IExperienceBar& bar) {
    if (Registered().Get() == &bar) Registered().Reset();
}

}  // namespace game
