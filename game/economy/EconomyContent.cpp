/*
 * Ties the economy's component classes to the type names that content JSON uses for them. The
 * caller passes in the content library, and its component registry receives one entry per class.
 * This has to run before content naming these types is loaded, which is why the test fixtures call
 * it in their constructors.
 */
#include "game/economy/EconomyContent.h"

#include "engine/content/ContentLibrary.h"
#include "game/economy/BuildingTrigger.h"
#include "game/economy/ConstructionDisplay.h"
#include "game/economy/ConstructionTrigger.h"
#include "game/economy/DestroyTimer.h"
#include "game/economy/EffectPool.h"
#include "game/economy/FakeChild.h"
#include "game/economy/Loot.h"
#include "game/economy/LootCollectedText.h"
#include "game/economy/LootHolder.h"
#include "game/economy/LootMiner.h"
#include "game/economy/LootMinerDisplay.h"
#include "game/economy/MinionInput.h"
#include "game/economy/Resource.h"
#include "game/economy/ResourceHitter.h"
#include "game/economy/RigidbodyDisabler.h"
#include "game/economy/SequentialChildColliderEnabler.h"
#include "game/economy/SquashEffect.h"
#include "game/economy/TreeObject.h"

namespace game {

void RegisterEconomyContent(engine::ContentLibrary& content) {
    engine::ComponentRegistry& components = content.Components();
    // The string is what an object's JSON gives as "type", as in {"type": "Loot"}. It is separate
    // from the class name, so renaming a class leaves content working, while changing the string
    // breaks content that still uses the old one.
    components.Register<Loot>("Loot");
    components.Register<LootHolder>("LootHolder");
    components.Register<FakeChild>("FakeChild");
    components.Register<DestroyTimer>("DestroyTimer");
    components.Register<RigidbodyDisabler>("RigidbodyDisabler");
    components.Register<LootCollectedText>("LootCollectedText");
    components.Register<Resource>("Resource");
    components.Register<ResourceHitter>("ResourceHitter");
    components.Register<TreeObject>("TreeObject");
    components.Register<SequentialChildColliderEnabler>("SequentialChildColliderEnabler");
    components.Register<ConstructionTrigger>("ConstructionTrigger");
    components.Register<ConstructionDisplay>("ConstructionDisplay");
    // Registered separately from ConstructionDisplay because content names it as a type of its
    // own.
    components.Register<ConstructionDisplayElement>("ConstructionDisplayElement");
    components.Register<BuildingTrigger>("BuildingTrigger");
    components.Register<EffectPool>("EffectPool");
    components.Register<SquashEffect>("SquashEffect");
    components.Register<LootMiner>("LootMiner");
    components.Register<LootMinerDisplay>("LootMinerDisplay");
    components.Register<MinionInput>("MinionInput");
}

}  // namespace game
