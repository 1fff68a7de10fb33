/*
 * Forwards the bar's static functions to a single RegisteredInstance slot, so registering a second
 * bar replaces the first for Current.
 */
#include "game/shared/IExperienceBar.h"

#include "game/shared/RegisteredInstance.h"

namespace game {

IExperienceBar* IExperienceBar::Current() { return RegisteredInstance<IExperienceBar>::Get(); }

void IExperienceBar::Register(IExperienceBar& bar) { RegisteredInstance<IExperienceBar>::Register(bar); }

void IExperienceBar::Unregister(IExperienceBar& bar) { RegisteredInstance<IExperienceBar>::Unregister(bar); }

}  // namespace game
